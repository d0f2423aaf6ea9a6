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

  // The file for a game name ("db\province.csv"), with its folders created.
  std::filesystem::path Out(const std::string& gameName) const;
  // Adds a key; the first text given for a key stays.
  void AddText(const std::string& key, const std::string& english) { text.emplace(key, english); }
};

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
