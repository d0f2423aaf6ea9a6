#pragma once
// CScenarioInfo: the "header" section that begins every scenario and save
// game: the scenario's name, whether it is a tutorial or a save game, the
// game type, option mode and nine settings it prescribes (-1: not
// prescribed), the option and tutorial files, the id counters of a saved
// game, and the nations a player may choose.
//
// One instance exists from the first header read until the game teardown;
// each header read replaces it. InstallScenarioHeader fills the save-game
// hooks for the header section.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "game/SelectableNation.h"

namespace qz {

class CListNode;
class CStatementReader;

inline constexpr u32 kNationSlots = 99;
inline constexpr u32 kScenarioSettingCount = 9;

// What the header needs of the network session. Unset: no network players.
struct ScenarioInfoHooks {
  // The name of the network player who plays the country; empty for none.
  std::string (*networkPlayerName)(u32 countryId) = nullptr;
};
ScenarioInfoHooks& GetScenarioInfoHooks();

class CScenarioInfo {
 public:
  CScenarioInfo();
  ~CScenarioInfo();
  CScenarioInfo(const CScenarioInfo&) = delete;
  CScenarioInfo& operator=(const CScenarioInfo&) = delete;

  // After "header = {": 0 after the closing brace; -2 after a key that is
  // neither a header key nor a country tag (reported); -1 at the end of the
  // file.
  int Read(CStatementReader& reader);
  // The header as a new list; marks it saved and points the option file at
  // the save's own ".cfg".
  CListNode* Write();
  void DeleteNations();

  // The record of a country id, null when it is no selectable nation.
  CSelectableNation* Nation(u32 countryId) const {
    return countryId < kNationSlots ? nations_[countryId].get() : nullptr;
  }
  const std::vector<u32>& NationOrder() const { return order_; }
  u32 NationCount() const { return static_cast<u32>(order_.size()); }

  std::string name;
  std::string optionFile;
  std::string tutorialFile;
  u8 tutorial = 0;
  u8 saved = 0;
  i32 startYear = 0;
  i32 endYear = 0;
  i32 optionMode = 0;
  // In the order of the keys "set_ai_aggresive" to "set_basevp".
  std::array<i32, kScenarioSettingCount> settings;
  i32 gameType = -1;

 private:
  int ReadNation(CStatementReader& reader, u32 countryId);

  std::array<std::unique_ptr<CSelectableNation>, kNationSlots> nations_;
  std::vector<u32> order_;
};

// The current header; null before the first one is read.
CScenarioInfo* ScenarioInfo();
// Replaces it with a new, empty one (the previous one's nations go first).
CScenarioInfo& ResetScenarioInfo();
void DeleteScenarioInfo();

// The tutorial flag of the current header; false without one.
bool IsTutorial();

// The save-game hooks of the "header" section and the interface's tutorial
// question.
void InstallScenarioHeader();

}  // namespace qz
