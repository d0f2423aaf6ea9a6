// The checks of a loaded scenario and the natives of a fantasy scenario.
#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "country/object/Country.h"
#include "game/GameStart.h"
#include "game/GameStartHooks.h"
#include "game/ScenarioInfo.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr float kFullCityPopulation = 700.0f;
constexpr i32 kCapitalTax = 15;
constexpr i32 kExoticReligion = 7;

bool IsFullCity(const CCity* city) {
  const ProvinceServices& services = GetProvinceServices();
  if (services.cityIsColony) return !services.cityIsColony(city);
  const float population = services.cityPopulation ? services.cityPopulation(city) : 0.0f;
  return population >= kFullCityPopulation;
}

void ClearNatives(CProvince& province) {
  province.SetNatives(0);
  province.nativesMax = 0;
}

void NoNatives(CProvince& province, i32 tax) {
  province.wilderness = 0;
  province.tax = tax;
  province.ferocity = 0.0f;
  province.efficiency = 0.0f;
  province.negotiation = 0;
  province.tolerance = 0;
  province.nativesMax = 0;
  province.SetNatives(0);
}

// The draws in exactly this order: every machine seeds alike and so gets
// the same world.
void DrawNatives(CProvince& province) {
  province.wilderness = Rand() % 10;
  const i32 tax = Rand() % 8;
  province.tax = tax + Rand() % 8 + 6;
  province.ferocity = static_cast<f32>(Rand() % 3 + 1);
  province.efficiency = 1.0f;
  province.negotiation = Rand() % 9 + 1;
  province.tolerance = Rand() % 9 + 1;
  const i32 most = Rand() % 50;
  province.nativesMax = most + Rand() % 50;
  province.SetNatives(province.nativesMax);
}

}  // namespace

bool CheckScenarioOwnership() {
  // A saved game keeps its natives as they were saved: a colony that grew
  // into a full city during play kept them, and clearing them on loading
  // would make the loaded game another than the one saved.
  const CScenarioInfo* info = ScenarioInfo();
  const bool savedGame = info != nullptr && info->saved != 0;
  bool errors = false;
  for (u32 id = 0; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    if (province.owner != nullptr && !province.HasSettlement()) errors = true;
    if (province.owner != nullptr && province.controller == nullptr) errors = true;
    if (province.controller != nullptr && province.owner == nullptr) errors = true;
    if (!savedGame && province.city != nullptr && IsFullCity(province.city)) ClearNatives(province);
  }
  const auto& ownerless = GetGameStartHooks().ownerlessCentreCount;
  if (ownerless && ownerless() != 0) errors = true;
  if (errors) ReportCritical("Scenario files had errors");
  return !errors;
}

void DrawRandomNatives(u32 seed) {
  SRand(seed);
  for (u32 id = 0; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    if (province.IsSea() || province.IsLake()) {
      NoNatives(province, 0);
    } else if (province.IsCapital()) {
      NoNatives(province, kCapitalTax);
    } else {
      DrawNatives(province);
    }
  }
  for (u32 id = 0; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    if (province.city != nullptr && province.religion == kExoticReligion && province.owner != nullptr) {
      province.religion = static_cast<i32>(province.owner->religion.stateReligion);
    }
  }
}

}  // namespace qz
