// The unit server on the sample world's grand campaign: a move order across
// Europe (the search, the path event every machine applies, the first step
// armed; then the order is called off again so that each one starts from
// rest), and the monthly pass over 2,000 armies (deletions, attrition,
// morale). The figures to keep: 100 µs or less for a move order, 2 ms or
// less for the month.
#include <benchmark/benchmark.h>

#include <vector>

#include "SampleGame.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "game/GameStart.h"
#include "military/servers/UnitServer.h"
#include "military/units/LandUnit.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/TerrainTypes.h"

namespace {

using namespace qz;

constexpr u32 kLisbon = 356;  // Portugal's capital in the campaign
constexpr u32 kVienna = 134;  // a province of the Austrian lands, across Europe
constexpr u32 kEngland = 1;

bool StartCampaign(benchmark::State& state) {
  if (!bench::LoadSampleWorld(state, "qz-bench-unit-moves")) return false;
  LoadTerrainTypes();
  CreateGameObject("scenarios\\1492.qzg", 1);
  if (!IsGameRunning() || !GetCountry(kExploresEverywhere) || !UnitServer()) {
    state.SkipWithError("the grand campaign did not start with its unit server");
    return false;
  }
  GetScheduler().Clear();
  return true;
}

void BM_MoveOrderAcrossEurope(benchmark::State& state) {
  if (!StartCampaign(state)) return;
  auto* army = new CLandUnit(GetCountry(kExploresEverywhere));
  army->IdHolder().SetId(NewObjectId());
  army->infantry = 20000;
  army->ResetUpdateState();
  army->MoveToProvince(kLisbon);
  CUnitServer& server = *UnitServer();
  server.AddDestination(*army, kVienna, 1);
  state.counters["steps"] = static_cast<double>(army->Path().size());
  if (army->Path().empty()) state.SkipWithError("no way from Lisbon to Vienna");
  army->CancelAllMovement();
  GetScheduler().Clear();
  for (auto _ : state) {
    server.AddDestination(*army, kVienna, 1);
    army->CancelAllMovement();
    GetScheduler().Clear();
  }
  delete army;
  DeleteGameObject();
}
BENCHMARK(BM_MoveOrderAcrossEurope)->Unit(benchmark::kMicrosecond);

void BM_MonthlyPassOver2000Units(benchmark::State& state) {
  if (!StartCampaign(state)) return;
  CCountry* england = GetCountry(kEngland);
  std::vector<u32> places;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (GetProvince(id).GetOwner() == england) places.push_back(id);
  }
  if (places.empty()) {
    state.SkipWithError("England owns no province");
    return;
  }
  std::vector<CLandUnit*> armies;
  for (int i = 0; i < 2000; ++i) {
    auto* army = new CLandUnit(england);
    army->IdHolder().SetId(NewObjectId());
    army->infantry = 3000;
    army->cavalry = 500;
    army->morale = 0.5f;
    england->units.AddTail(army);
    army->ResetUpdateState();
    army->MoveToProvince(places[static_cast<std::size_t>(i) % places.size()]);
    armies.push_back(army);
  }
  CUnitServer& server = *UnitServer();
  for (auto _ : state) {
    server.MonthlyPass();
    GetScheduler().Clear();
  }
  state.counters["units"] = static_cast<double>(england->units.GetCount());
  DeleteGameObject();
}
BENCHMARK(BM_MonthlyPassOver2000Units)->Unit(benchmark::kMillisecond);

}  // namespace
