#pragma once
// The sample-world generator: each file family the game reads is written by
// one step, registered from its own source file. Steps run in ascending
// order; the text database step runs last, so every step can add its keys.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace worldgen {

class WorldModel;  // WorldModel.h: the generated map's provinces

// The texts of "config\text.csv": key -> English text (column 0).
using TextTable = std::map<std::string, std::string>;

struct Context {
  std::filesystem::path root;  // the data folder being written
  TextTable text;
  std::shared_ptr<WorldModel> world;  // set by the map step
  // The name of every map province as "db\province.csv" gives it (index =
  // id; set by the province step), for texts that name places.
  std::vector<std::string> provinceNames;
  // --builtin-coastlines: draw the land from the coarse outlines of
  // MapOutlines.cpp instead of the data set (for the generator's own tests).
  bool builtinCoastlines = false;
  // What each real-world ingredient came from ("coastlines" -> "data set
  // PATH"); printed as it is noted and written to kSourcesFile at the end.
  std::map<std::string, std::string> sources;
  // Statements a step adds to a country's section of the grand campaign
  // (tag -> text), written by the scenario step.
  std::map<std::string, std::string> campaignCountryText;

  // The file for a game name ("db\province.csv"), with its folders created.
  std::filesystem::path Out(const std::string& gameName) const;
  // Adds a key; the first text given for a key stays.
  void AddText(const std::string& key, const std::string& english) { text.emplace(key, english); }
  void NoteSource(const std::string& ingredient, const std::string& source);
};

// The record of sources in the data folder, one "ingredient: source" a line;
// the game never reads it, scripts/test checks it.
inline constexpr const char* kSourcesFile = "worldgen-sources.txt";

struct Step {
  std::string name;
  int order;  // smaller runs first
  std::function<bool(Context&)> run;
};

// Called from a static initialiser in each step's source file.
bool RegisterStep(Step step);
std::vector<Step>& Steps();

// Well-known step orders.
inline constexpr int kOrderMap = 100;
inline constexpr int kOrderProvinces = 200;
inline constexpr int kOrderTables = 300;
inline constexpr int kOrderGraphics = 400;
inline constexpr int kOrderScenarios = 500;
inline constexpr int kOrderText = 1000;

}  // namespace worldgen
