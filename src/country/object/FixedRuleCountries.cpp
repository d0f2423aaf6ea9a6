#include "country/object/FixedRuleCountries.h"

namespace qz {

FixedRuleCountryHooks& GetFixedRuleCountryHooks() {
  static FixedRuleCountryHooks hooks;
  return hooks;
}

int CRebelCountry::OnProvinceChangeControl(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().rebelChangeControl;
  return hook ? hook(*this, event) : CCountry::OnProvinceChangeControl(event);
}

int CRebelCountry::OnTimerMonth(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().rebelTimerMonth;
  return hook ? hook(*this, event) : CCountry::OnTimerMonth(event);
}

int CNativeCountry::OnGameStarted(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().nativeGameStarted;
  return hook ? hook(*this, event) : CCountry::OnGameStarted(event);
}

int CNativeCountry::OnProvinceChangeControl(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().nativeChangeControl;
  return hook ? hook(*this, event) : CCountry::OnProvinceChangeControl(event);
}

int CNativeCountry::OnTimerMonth(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().nativeTimerMonth;
  return hook ? hook(*this, event) : CCountry::OnTimerMonth(event);
}

i32 CPirateCountry::InitCountrySpecifics() {
  auto hook = GetFixedRuleCountryHooks().pirateInit;
  return hook ? hook(*this) : 0;
}

int CPirateCountry::OnTickLoop(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().pirateTickLoop;
  return hook ? hook(*this, event) : CCountry::OnTickLoop(event);
}

int CPirateCountry::OnTimerMonth(CQZEvent& event) {
  auto hook = GetFixedRuleCountryHooks().pirateTimerMonth;
  return hook ? hook(*this, event) : CCountry::OnTimerMonth(event);
}

int CPirateCountry::OnCreateFleet(CQZEvent& event) {
  const int result = CCountry::OnCreateFleet(event);
  if (auto hook = GetFixedRuleCountryHooks().pirateFleetCreated) hook(*this);
  return result;
}

}  // namespace qz
