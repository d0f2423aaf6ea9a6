// The unit server on the sample world's grand campaign: a move order across
// Europe's waters, a fleet from the sea off Lisbon to the sea off Stockholm
// (the search, the path event every machine applies, the first step armed;
// then the order is called off again so that each one starts from rest). The
// fleet is the pirates', who know every sea; an army would need war or
// access through every country on its way. And the monthly pass over 2,000
// armies (deletions, attrition, morale). The figures to keep: 100 µs or less
// for a move order, 2 ms or less for the month.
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
#include "military/units/NavalUnit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/TerrainTypes.h"

namespace {

using namespace qz;

constexpr u32 kLisbon = 356;     // Portugal's capital in the campaign
constexpr u32 kStockholm = 267;  // Sweden's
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

// The first sea province beside a coastal one; 0 when none.
u32 SeaBeside(u32 coast) {
  const CProvinceNeighbours& list = ProvinceNeighbours(coast);
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).IsSea()) return id;
  }
  return 0;
}

void BM_MoveOrderAcrossEurope(benchmark::State& state) {
  if (!StartCampaign(state)) return;
  const u32 from = SeaBeside(kLisbon);
  const u32 to = SeaBeside(kStockholm);
  if (from == 0 || to == 0) {
    state.SkipWithError("no sea beside Lisbon or Stockholm");
    return;
  }
  auto* fleet = new CNavalUnit(GetCountry(kExploresEverywhere));
  fleet->IdHolder().SetId(NewObjectId());
  fleet->warships = 10;
  fleet->ResetUpdateState();
  fleet->MoveToProvince(from);
  CUnitServer& server = *UnitServer();
  server.AddDestination(*fleet, to, 1);
  state.counters["steps"] = static_cast<double>(fleet->Path().size());
  if (fleet->Path().empty()) state.SkipWithError("no way from the sea off Lisbon to the sea off Stockholm");
  fleet->CancelAllMovement();
  GetScheduler().Clear();
  for (auto _ : state) {
    server.AddDestination(*fleet, to, 1);
    fleet->CancelAllMovement();
    GetScheduler().Clear();
  }
  delete fleet;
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
