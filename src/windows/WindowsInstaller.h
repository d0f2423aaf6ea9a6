#pragma once
// The information windows' part of the program: the makers of the windows
// this area builds, filled into the main interface's table by window id.
// Ids without a maker keep the interface's plain stand-in.
#include "core/Types.h"

namespace qz {

class CMainInterface;

void InstallWindowsArea();
// The economy windows' makers (treasury, budget, technology, loan offer,
// trade good) and the treasury's stability hook; part of the above.
void InstallEconomyWindows();
// Opens the country window on a country (a missing one: the player's own).
void ShowCountryWindow(CMainInterface& owner, u32 country);

}  // namespace qz
