#pragma once
// The button column of the set-up screens: the single player's set-up and
// both network lobbies show the same ten buttons in the same places.
#include "core/Types.h"

namespace qz {

inline constexpr int kSetupButtonCount = 10;

namespace setup_button {
inline constexpr int kInfo = 0;
inline constexpr int kVictory = 1;
inline constexpr int kOptions = 2;
inline constexpr int kStart = 3;
inline constexpr int kAccept = 4;
inline constexpr int kStrategy = 5;
inline constexpr int kBack = 6;
inline constexpr int kPanelBack = 7;
inline constexpr int kOptionsBack = 8;
inline constexpr int kCancel = 9;
}  // namespace setup_button

struct SetupButtonSpec {
  const char* caption;
  i32 x;
  i32 y;
  bool toggles;  // stays down until another button is pressed
};

// Those at (-100, -100) belong to the panels, which place them.
inline constexpr SetupButtonSpec kSetupButtons[kSetupButtonCount] = {
    {"FEBTN_INFO", 642, 367, true},      {"FEBTN_VICTORY", 642, 412, true}, {"FEBTN_OPTIONS", 642, 458, true},
    {"FEBTN_START", 642, 552, false},    {"FEBTN_ACCEPT", -100, -100, false}, {"FEBTN_STRATEGY", -100, -100, false},
    {"FEBTN_BACK", 642, 504, false},     {"FEBTN_BACK", -100, -100, false}, {"FEBTN_BACK", -100, -100, false},
    {"FEBTN_CANCEL", -100, -100, false},
};

}  // namespace qz
