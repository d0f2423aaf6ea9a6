// Colonies in the grand campaign: founding one (the city placed, every
// country's province statistics again, the province's centre of trade
// chosen), and a cancelled construction's walk over 5,000 scheduled events.
// The sample world comes from $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <memory>

#include "SampleGame.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/ObjectId.h"
#include "country/handlers/HandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "game/GameStart.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace {

using namespace qz;

constexpr u32 kScheduled = 5000;
constexpr u32 kSpain = 8;

bool StartColonialCampaign(benchmark::State& state) {
  if (IsGameRunning()) return true;
  if (!bench::LoadSampleWorld(state, "qz-bench-colonies")) return false;
  CreateGameObject("scenarios\\1492.qzg", 1);
  if (!IsGameRunning() || !GetCountry(kSpain)) {
    state.SkipWithError("the campaign did not start");
    return false;
  }
  return true;
}

u32 UnownedLand() {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsLand() && !p.owner && !p.HasSettlement()) return id;
  }
  return 0;
}

void BM_FoundColony(benchmark::State& state) {
  if (!StartColonialCampaign(state)) return;
  CCountry& spain = *GetCountry(kSpain);
  const u32 where = UnownedLand();
  if (where == 0) {
    state.SkipWithError("no unowned land");
    return;
  }
  CProvince& province = GetProvince(where);
  for (auto _ : state) {
    province.ChangeOwner(&spain);
    spain.CreateColony(where);
    state.PauseTiming();
    province.ClearOwnership();
    state.ResumeTiming();
  }
  DeleteGameObject();
}
BENCHMARK(BM_FoundColony)->Unit(benchmark::kMicrosecond);

void BM_CancelOverScheduledEvents(benchmark::State& state) {
  if (!StartColonialCampaign(state)) return;
  GetScheduler().Clear();
  // A busy queue: settlers of every country bound for every province.
  for (u32 i = 0; i < kScheduled; ++i) {
    const u32 type = i % 2 ? CQZEVT_SEND_COLONIST : CQZEVT_SEND_TRADER;
    const u32 country = 1 + i % 98;
    const u32 province = 1 + i % kLastMapProvince;
    CGameDate due = CurrentGameDate();
    due.AddDays(static_cast<i32>(1 + i % 700));
    PostEventAt(std::make_unique<CSendColonistEvent>(type, CountryId(country), 1, province, 0, 0), due);
  }
  u32 province = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ConstructionEventFilter(CountryId(kSpain), CQZEVT_SEND_COLONIST, province));
    province = province % kLastMapProvince + 1;
  }
  state.counters["queued"] = GetScheduler().Count();
  GetScheduler().Clear();
  DeleteGameObject();
}
BENCHMARK(BM_CancelOverScheduledEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
