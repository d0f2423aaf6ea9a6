#pragma once
// The interface section of a save game: the local player's cursor, map
// position, map mode, zoom, merchant flag, tutorial step, ten control groups
// and the pressed state of two rows of interface buttons; and the answer
// pop-ups that wait for the player, each as a list of numbers its owner
// writes and reads ("popup = { ... }").
//
// CInterfaceState is the record of those values. The subsystems that own
// them (input, map view, main interface, tutorial) adopt it: the writer
// and the reader both ask the collect hook to bring the record up to date
// first, and the reader hands the record to the apply hook when the
// section ends. Values
// read from a file are clamped to their ranges (mouse on the 800 × 600
// screen, map inside 18,944 × 7,296 pixels, map mode 0 to 10, zoom 0 to 4),
// a control group holds at most kMaxControlGroupSize ids, and a button row
// takes at most one number per button.
#include <array>
#include <vector>

#include "core/Types.h"
#include "core/base/Point.h"
#include "core/objects/ObjectId.h"

namespace qz {

class CStatementReader;
class CListNode;

inline constexpr int kControlGroupCount = 10;
inline constexpr u32 kMaxControlGroupSize = 1000;
// Entries 104 to 111 of the main interface's second button table.
inline constexpr int kReligionButtonFirst = 104;
inline constexpr int kReligionButtonCount = 8;
// Entries 111 to 116 of its first button table.
inline constexpr int kTreasuryButtonFirst = 111;
inline constexpr int kTreasuryButtonCount = 6;

inline constexpr i32 kSavedScreenWidth = 800;
inline constexpr i32 kSavedScreenHeight = 600;
inline constexpr i32 kSavedMapWidth = 18944;
inline constexpr i32 kSavedMapHeight = 7296;
inline constexpr i32 kLastMapMode = 10;
inline constexpr i32 kLastZoom = 4;

struct CInterfaceState {
  CPoint mouse;
  CPoint map;
  i32 mapMode = 0;
  i32 zoom = 0;
  u8 merchant = 0;
  i32 tutorialStep = 0;
  // group1 .. group9, group0 of the file are indices 0 .. 9.
  std::array<std::vector<CObjectId>, kControlGroupCount> controlGroups;
  std::array<u8, kReligionButtonCount> religionButtons{};
  std::array<u8, kTreasuryButtonCount> treasuryButtons{};
  // At most kMaxSavedPopupRecords, each of at most kMaxPopupWords numbers.
  std::vector<std::vector<i32>> answerPopups;
};

inline constexpr std::size_t kMaxSavedPopupRecords = 64;
inline constexpr std::size_t kMaxPopupWords = 32;
inline constexpr const char* kPopupKey = "popup";

struct InterfaceStateHooks {
  // Before the section is written or read: copies the live values into
  // the record.
  void (*collect)(CInterfaceState& state) = nullptr;
  // After the section was read: scrolls the map, recolours it for the map
  // mode, switches the pressed buttons on, sets the tutorial step ...
  void (*apply)(const CInterfaceState& state) = nullptr;
  // The tutorial step is written only in a tutorial.
  bool (*isTutorial)() = nullptr;
};

// The local player's record, one per run.
CInterfaceState& InterfaceState();
InterfaceStateHooks& GetInterfaceStateHooks();

// Reads the section after "interface = {" to its "}": 0; -2 after "unknown
// interface data"; -1 when the file ends inside it.
int ReadInterfaceState(CStatementReader& reader);

// The section's list of pairs.
CListNode* WriteInterfaceState();

}  // namespace qz
