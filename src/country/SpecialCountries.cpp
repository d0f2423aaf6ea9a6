#include "country/SpecialCountries.h"

namespace qz {

SpecialCountryHooks& GetSpecialCountryHooks() {
  static SpecialCountryHooks hooks;
  return hooks;
}

int CRebelCountry::OnProvinceChangeControl(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().rebelChangeControl;
  return hook ? hook(*this, event) : CCountry::OnProvinceChangeControl(event);
}

int CRebelCountry::OnTimerMonth(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().rebelTimerMonth;
  return hook ? hook(*this, event) : CCountry::OnTimerMonth(event);
}

int CNativeCountry::OnGameStarted(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().nativeGameStarted;
  return hook ? hook(*this, event) : CCountry::OnGameStarted(event);
}

int CNativeCountry::OnProvinceChangeControl(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().nativeChangeControl;
  return hook ? hook(*this, event) : CCountry::OnProvinceChangeControl(event);
}

int CNativeCountry::OnTimerMonth(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().nativeTimerMonth;
  return hook ? hook(*this, event) : CCountry::OnTimerMonth(event);
}

i32 CPirateCountry::InitCountrySpecifics() {
  auto hook = GetSpecialCountryHooks().pirateInit;
  return hook ? hook(*this) : 0;
}

int CPirateCountry::OnTickLoop(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().pirateTickLoop;
  return hook ? hook(*this, event) : CCountry::OnTickLoop(event);
}

int CPirateCountry::OnTimerMonth(CQZEvent& event) {
  auto hook = GetSpecialCountryHooks().pirateTimerMonth;
  return hook ? hook(*this, event) : CCountry::OnTimerMonth(event);
}

}  // namespace qz
