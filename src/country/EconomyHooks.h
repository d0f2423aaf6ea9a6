#pragma once
// What the country's economy reads of records built beside it: the fantasy
// flag of the global game state and the ruler's values. An unset entry
// gives the answer written beside it.
#include "core/Types.h"

namespace qz {

class CCountry;
class CNamedObject;

struct EconomyHooks {
  // Unset: off.
  bool (*fantasy)() = nullptr;
  // The current monarch's MIL, DIP and ADM, capped at 9. Unset: 3.
  i32 (*monarchMil)(const CCountry& country) = nullptr;
  i32 (*monarchAdm)(const CCountry& country) = nullptr;
  // A game message to the local player (type, category, country, two
  // texts). Unset: none.
  void (*postGameMessage)(u32 type, u32 category, u32 countryId, const char* first, const char* second) = nullptr;
  // A unit of the country takes its new technology. Unset: nothing.
  void (*refreshUnit)(CNamedObject* unit) = nullptr;
  // The investment window moves its stability slider to the treasury once
  // stability is at its best. Unset: nothing.
  void (*stabilitySliderToTreasury)() = nullptr;
};

EconomyHooks& GetEconomyHooks();

bool IsFantasy();
i32 MonarchMil(const CCountry& country);
i32 MonarchAdm(const CCountry& country);

}  // namespace qz
