#pragma once
// What the country needs of the areas built after it: the classes of the
// computer player and of the local player's interface, and the parts of a
// unit. Each area fills its entries when it is built; an unset entry gives
// the answer written beside it.
#include "core/Types.h"

namespace qz {

class CCountry;
class CNamedObject;

struct CountryHooks {
  // The computer player's country (controller type 0 on the host), the main
  // interface and the tutorial screen (type 1). Unset: a plain CCountry.
  CCountry* (*newComputerPlayer)() = nullptr;
  CCountry* (*newLocalPlayer)() = nullptr;
  CCountry* (*newTutorialScreen)() = nullptr;
  // Unset: not a tutorial.
  bool (*isTutorial)() = nullptr;
  // Marks a unit as deleted with its country, just before the country
  // deletes it, so that it does not take itself off the country's lists.
  // Unset: nothing to mark.
  void (*markUnitDeleted)(CNamedObject* unit) = nullptr;
};

CountryHooks& GetCountryHooks();

}  // namespace qz
