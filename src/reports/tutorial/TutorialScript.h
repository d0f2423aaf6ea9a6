#pragma once
// The tutorial's script: "db\tutorial.csv" read into steps. The file's first
// line is a header; every later line is one step of 23 ";"-separated
// fields: the action's keyword, the all-flag, number A, number B, then up to
// 19 arguments whose meaning the action gives (province ids, country tags,
// button names, screen positions or text keys).
//
// The file is the data folder's and may be anything: a line is read field by
// field, missing fields read as empty, fields past the 23rd are ignored, a
// line with an unknown keyword makes no step, and an argument that names no
// button, no country or no map province is left out. Positions are kept as
// written; the screen holds them on the screen when it places the arrows.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

namespace qz {

// The actions, by their ids 0 to 26.
enum TutorialAction : i32 {
  kTutorialShowMessage = 0,
  kTutorialSetNatives,
  kTutorialDiscover,
  kTutorialCheckNumArmies,
  kTutorialCheckNumNavies,
  kTutorialColonization,
  kTutorialNativesCleared,
  kTutorialAlwaysSuccess,
  kTutorialAddArrows,
  kTutorialAddArrowsPos,
  kTutorialAddArrowsPid,
  kTutorialRemoveArrows,
  kTutorialCreateCot,
  kTutorialAddMerchants,
  kTutorialCheckMerchant,
  kTutorialCheckTradeLevel,
  kTutorialSetProvinceIW,
  kTutorialCheckMilAlliance,
  kTutorialDiscoverCapital,
  kTutorialCheckForCities,
  kTutorialCheckForArmies,
  kTutorialDeclareWar,
  kTutorialCheckIfAnyLoadedUnits,
  kTutorialEnableCavalry,
  kTutorialCheckNumTradingPosts,
  kTutorialDisableButtons,
  kTutorialEnableButtons,
  kTutorialActionCount
};

inline constexpr int kTutorialFieldCount = 23;
inline constexpr int kTutorialMaxArguments = 19;
inline constexpr int kTutorialMessageTexts = 4;
inline constexpr const char* kDefaultTutorialFile = "db\\tutorial.csv";

// The keyword of an action id ("" outside 0 to 26), and the id of a keyword
// (-1 when unknown; the case must match).
const char* TutorialKeyword(i32 action);
i32 TutorialActionOfKeyword(std::string_view keyword);

struct CTutorialStep {
  i32 action = 0;
  // Province ids, country ids, button ids or screen coordinates, by action.
  std::vector<i32> arguments;
  u8 all = 0;
  i32 numberA = 0;
  // The four text keys of "ShowMessage", in file order.
  std::vector<std::string> texts;
  i32 numberB = 0;
};

// One step line (without its line end); null for an unknown keyword.
std::unique_ptr<CTutorialStep> ParseTutorialStep(std::string_view line);

// Every step of the file (empty name: "db\tutorial.csv"), in file order; an
// unreadable file gives none.
std::vector<std::unique_ptr<CTutorialStep>> LoadTutorialScript(std::string_view fileName);

}  // namespace qz
