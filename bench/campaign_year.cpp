// A year of the grand campaign at war, run headless as fast as it goes, with
// every computer player at work. A driver of this benchmark's own makes the
// fighting: on the first day it puts twenty pairs of neighbouring countries
// at war and gives each of the forty an army of 10,000 at its capital; on
// the first of every month it sends each of those armies that stands idle
// to the nearest province its country's enemy holds. The figure to keep:
// at least 1,500 game days per second on one core. Counters: game days per
// second, the driven armies' steps, and the battles and sieges fought (each
// combat once, by the kind it began as). The sample world comes from
// $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "SampleGame.h"
#include "app/headless/HeadlessRun.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/DataPath.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Relations.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/requests/RequestBodies.h"
#include "game/GameStart.h"
#include "military/combat/Combat.h"
#include "military/servers/UnitServer.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace {

using namespace qz;

constexpr int kDays = 365;
constexpr int kPairs = 20;
constexpr u32 kArmySize = 10000;
constexpr u32 kLastRealCountry = 94;  // the pirates, natives and rebels come after
constexpr int kStartFrames = 200;

bool TimeRuns() { return GameObject() != nullptr && GameClock() != nullptr && GameClock()->IsRunning(); }

// A land province the other country owns borders one of the country's.
bool Borders(u32 a, u32 b) {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.IsLand() || !p.owner || p.owner->GetCountryId() != a) continue;
    const CProvinceNeighbours& next = p.Neighbours();
    for (int i = 0; i < next.GetLandCount(); ++i) {
      const u32 n = next.At(i).provinceId;
      if (IsMapProvince(n) && GetProvince(n).owner && GetProvince(n).owner->GetCountryId() == b) return true;
    }
  }
  return false;
}

bool Playable(u32 id) {
  const CCountry* country = GetCountry(id);
  return country && country->capital > 0 && IsMapProvince(static_cast<u32>(country->capital));
}

class WarDriver {
 public:
  // Twenty pairs of neighbours at peace go to war, each country with a new
  // army at its capital; false when the world gives fewer pairs.
  bool Begin() {
    std::set<u32> taken;
    for (u32 a = 1; a <= kLastRealCountry && pairs_ < kPairs; ++a) {
      if (taken.contains(a) || !Playable(a)) continue;
      for (u32 b = a + 1; b <= kLastRealCountry; ++b) {
        if (taken.contains(b) || !Playable(b) || GetCountry(a)->relations->IsAtWarWith(b) || !Borders(a, b)) continue;
        DeclareWar(a, b);
        RaiseArmy(a);
        RaiseArmy(b);
        taken.insert(a);
        taken.insert(b);
        ++pairs_;
        break;
      }
    }
    return pairs_ == kPairs;
  }

  // Each idle driven army marches on the nearest province its enemy holds.
  void SendIdleArmies() {
    CUnitServer* server = UnitServer();
    if (!server) return;
    for (const auto& [country, id] : armies_) {
      CUnit* unit = Army(id);
      if (!unit || !unit->Path().empty() || unit->IsFighting() || unit->retreating) continue;
      const u32 target = NearestEnemyHeld(*unit);
      if (target != 0) server->AddDestination(*unit, target, 1);
    }
  }

  // The driven armies' moves since the last count, and the combats seen.
  void Count() {
    for (auto& [id, location] : locations_) {
      CUnit* unit = Army(id);
      const u32 now = unit ? unit->GetLocation() : location;
      if (now != location) ++steps_;
      location = now;
    }
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (!p.HasCombats()) continue;
      for (CCombat* combat : CombatsIn(p)) {
        if (!seen_.insert({combat->GetId().kind, combat->GetId().id}).second) continue;
        if (IsSiegeKind(combat->Kind())) {
          ++sieges_;
        } else {
          ++battles_;
        }
      }
    }
  }

  int steps() const { return steps_; }
  int battles() const { return battles_; }
  int sieges() const { return sieges_; }

 private:
  static CUnit* Army(const CObjectId& id) {
    CUnit* unit = UnitFromId(id);
    return unit && !unit->deleted ? unit : nullptr;
  }

  static void DeclareWar(u32 attacker, u32 defender) {
    auto war = std::make_unique<CPayloadEvent<CWarSetupBody>>(CQZEVT_EXEC_SETUP_WAR, CountryId(attacker));
    war->Body().war = NewObjectId();
    war->Body().attackerSide = NewObjectId();
    war->Body().defenderSide = NewObjectId();
    war->Body().attacker = attacker;
    war->Body().defender = defender;
    RouteEventEverywhereNow(std::move(war));
  }

  void RaiseArmy(u32 countryId) {
    const CCountry& country = *GetCountry(countryId);
    auto create = std::make_unique<CPayloadEvent<CArmyBody>>(CQZEVT_CREATE_ARMY, CountryId(countryId));
    CArmyBody& body = create->Body();
    body.province = static_cast<u32>(country.capital);
    body.date.date = GameClock()->GetDate();
    body.army = NewObjectId();
    body.construction = NewObjectId();
    body.infantry = kArmySize;
    armies_.emplace_back(countryId, body.army);
    locations_.emplace_back(body.army, body.province);
    RouteEventEverywhereNow(std::move(create));
  }

  // Breadth first over land from the army's province, through provinces its
  // country or an enemy controls, to the first an enemy controls; 0 when
  // none is reached.
  static u32 NearestEnemyHeld(const CUnit& unit) {
    const CCountry* owner = unit.GetOwner();
    const u32 from = unit.GetLocation();
    if (!owner || !IsMapProvince(from)) return 0;
    std::vector<u8> seen(kLastMapProvince + 1, 0);
    std::deque<u32> queue{from};
    seen[from] = 1;
    while (!queue.empty()) {
      const u32 at = queue.front();
      queue.pop_front();
      const CProvinceNeighbours& next = GetProvince(at).Neighbours();
      for (int i = 0; i < next.GetLandCount(); ++i) {
        const u32 n = next.At(i).provinceId;
        if (!IsMapProvince(n) || seen[n]) continue;
        seen[n] = 1;
        const CProvince& p = GetProvince(n);
        if (!p.IsLand() || !p.controller) continue;
        if (owner->IsAtWarWith(p.controller->GetCountryId())) return n;
        if (p.controller == owner) queue.push_back(n);
      }
    }
    return 0;
  }

  int pairs_ = 0;
  std::vector<std::pair<u32, CObjectId>> armies_;
  std::vector<std::pair<CObjectId, u32>> locations_;
  // Combat ids as (kind, number) pairs.
  std::set<std::pair<u32, u32>> seen_;
  int steps_ = 0;
  int battles_ = 0;
  int sieges_ = 0;
};

void RunDay(CHeadlessRun& run) {
  const i32 day = GameClock()->GetDate().DayNumber();
  for (int guard = 0; guard < 50 && TimeRuns() && GameClock()->GetDate().DayNumber() == day; ++guard) {
    run.RunFrames(1, GameClock()->TicksPerDay());
  }
}

void BM_CampaignYearAtWar(benchmark::State& state) {
  if (!bench::UseSampleWorld(state, "qz-bench-campaign-year")) return;
  bench::AskForAllComputerCampaign();

  WarDriver totals;
  int days = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<CHeadlessRun>();
    bool started = run->StartUp();
    for (int i = 0; started && i < kStartFrames && !TimeRuns(); ++i) run->RunFrames(1, 1);
    WarDriver driver;
    if (!TimeRuns() || !driver.Begin()) {
      state.SkipWithError(TimeRuns() ? "fewer than twenty pairs of neighbours" : "the grand campaign did not start");
      break;
    }
    state.ResumeTiming();
    int month = GameClock()->GetDate().month;
    driver.SendIdleArmies();
    for (int day = 0; day < kDays && TimeRuns(); ++day) {
      RunDay(*run);
      driver.Count();
      if (GameClock()->GetDate().month != month) {
        month = GameClock()->GetDate().month;
        driver.SendIdleArmies();
      }
      ++days;
    }
    state.PauseTiming();
    totals = driver;
    run->Finish();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["days/s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
  state.counters["steps"] = totals.steps();
  state.counters["battles"] = totals.battles();
  state.counters["sieges"] = totals.sieges();
}
BENCHMARK(BM_CampaignYearAtWar)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
