#pragma once
// The three countries played by fixed rules: rebels (98), natives
// (97) and pirates (96). They are at war with everybody. The computer
// players own their rules and plug them in through FixedRuleCountryHooks;
// until then each replaced operation does what the plain country does.
#include <string_view>

#include "core/time/GameDate.h"
#include "country/object/Country.h"

namespace qz {

class CRebelCountry;
class CNativeCountry;
class CPirateCountry;

// Each entry replaces the operation whole; it may run the plain country's
// operation itself (country.CCountry::OnTimerMonth(event)). Unset: the plain
// country's operation.
struct FixedRuleCountryHooks {
  int (*rebelTimerMonth)(CRebelCountry& rebels, CQZEvent& event) = nullptr;
  int (*rebelChangeControl)(CRebelCountry& rebels, CQZEvent& event) = nullptr;
  int (*nativeGameStarted)(CNativeCountry& natives, CQZEvent& event) = nullptr;
  int (*nativeChangeControl)(CNativeCountry& natives, CQZEvent& event) = nullptr;
  int (*nativeTimerMonth)(CNativeCountry& natives, CQZEvent& event) = nullptr;
  i32 (*pirateInit)(CPirateCountry& pirates) = nullptr;
  int (*pirateTickLoop)(CPirateCountry& pirates, CQZEvent& event) = nullptr;
  int (*pirateTimerMonth)(CPirateCountry& pirates, CQZEvent& event) = nullptr;
  // After the base handler has made a fleet of theirs, on every machine.
  void (*pirateFleetCreated)(CPirateCountry& pirates) = nullptr;
};

FixedRuleCountryHooks& GetFixedRuleCountryHooks();

class CRebelCountry : public CCountry {
 public:
  i32 InitCountrySpecifics() override { return 0; }
  int OnProvinceChangeControl(CQZEvent& event) override;
  int OnTimerMonth(CQZEvent& event) override;
  void OnRebelHook() override {}
};

class CNativeCountry : public CCountry {
 public:
  i32 InitCountrySpecifics() override { return 0; }
  int OnGameStarted(CQZEvent& event) override;
  int OnProvinceChangeControl(CQZEvent& event) override;
  int OnTimerMonth(CQZEvent& event) override;
};

class CPirateCountry : public CCountry {
 public:
  i32 InitCountrySpecifics() override;
  int OnTickLoop(CQZEvent& event) override;
  int OnTimerMonth(CQZEvent& event) override;
  int OnCreateFleet(CQZEvent& event) override;

  // Compared with the game date by the pirates' tick handler.
  CGameDate nextSpawnDate;
  u32 lastSpawnProvince = 0;
  // Both are kept by a save under this key, written only when set.
  static constexpr std::string_view kSpawnKey = "piratespawn";
};

}  // namespace qz
