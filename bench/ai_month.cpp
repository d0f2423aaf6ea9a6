// The computer players on the all-computer grand campaign, whose war of 1489
// between England and France is still on, and on the neighbours fixture with
// England and Scotland at war: every King started, then one game month of
// their own events (ticks, resource ticks, kills) routed for all computer
// countries (aim: at most 5 ms a month). The sample world comes from
// $QZ_TEST_DATA (or $QZ_DATA).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "SampleGame.h"
#include "ai/colonies/AIColonialAgent.h"
#include "ai/colonies/AIMerchantAgent.h"
#include "ai/agents/AIChannels.h"
#include "ai/colonies/ColoniesInstaller.h"
#include "ai/king/AIKing.h"
#include "ai/king/AIPlayer.h"
#include "ai/economy/KingEconomy.h"
#include "ai/king/KingCensus.h"
#include "core/events/Scheduler.h"
#include "core/time/GameClock.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "os/system/VirtualTickSource.h"
#include "world/rules/PathSearch.h"

namespace {

using namespace qz;

std::vector<CAIPlayer*> ComputerCountries() {
  std::vector<CAIPlayer*> players;
  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (auto* player = dynamic_cast<CAIPlayer*>(GetCountry(id))) players.push_back(player);
  }
  return players;
}

// England and Scotland of the neighbours fixture at war, as a declaration
// leaves them.
void SetNeighboursAtWar() {
  CCountry* england = GetCountry(TagToCountryId("ENG"));
  CCountry* scotland = GetCountry(TagToCountryId("SCO"));
  if (!england || !scotland) return;
  england->SetAtWarWith(scotland->GetCountryId());
  scotland->SetAtWarWith(england->GetCountryId());
  NotifyAgents(ai_channel::kWar, england->GetCountryId(), scotland->GetCountryId());
}

void BM_AIMonth(benchmark::State& state, const char* scenario, bool neighboursWar) {
  if (!bench::LoadSampleWorld(state, "qz-bench-ai-month")) return;
  ResetControllerTypes();
  // The game's own clock, on virtual ticks: the month below sets its date by hand.
  if (!GameClock() && !CGameClock::Start(kClockIntervalMs, std::make_unique<os::VirtualTickSource>())) {
    state.SkipWithError("the game clock did not start");
    return;
  }
  CreateGameObject(scenario, 1);
  if (!IsGameRunning()) {
    // The countries go before the scheduler does at exit, and their units
    // still cancel their events there.
    DeleteGameObject();
    CGameClock::Stop();
    state.SkipWithError("the grand campaign did not start");
    return;
  }
  const std::vector<CAIPlayer*> players = ComputerCountries();
  const auto began = std::chrono::steady_clock::now();
  for (CAIPlayer* player : players) {
    if (!player->ActiveKing()) player->InitCountrySpecifics();
  }
  const double startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  if (neighboursWar) SetNeighboursAtWar();
  const CChannelCounts channelsBefore = ChannelCounts();
  const u64 searchesBefore = CPathSearch::SearchCount();
  u64 routed = 0;
  KingEconomyCounts() = {};
  ColonyCounts() = {};
  const u64 trials = CAIColonialAgent::TrialEvaluations();
  const u64 centres = CAIMerchantAgent::ScoredCentres();
  for (auto _ : state) routed += bench::RouteAgentDays(30);
  const CAICensus census = TakeAICensus();
  state.counters["kings"] = census.kings;
  state.counters["agents"] = census.live;
  state.counters["claims"] = census.claims;
  state.counters["pending"] = census.pending;
  state.counters["proposals"] = census.proposals;
  state.counters["plans_built"] = census.plansAdopted;
  state.counters["plans_deleted"] = census.plansDeleted;
  state.counters["events_a_month"] =
      benchmark::Counter(static_cast<double>(routed), benchmark::Counter::kAvgIterations);
  state.counters["start_all_kings_ms"] = startMs;
  // What the Kings' economy, the builders and the build plans did, a month.
  const CKingEconomyCounts& done = KingEconomyCounts();
  const auto perMonth = [](u32 n) { return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations); };
  state.counters["king_budgets"] = perMonth(done.budgetsSent);
  state.counters["king_boosts"] = perMonth(done.boostPlans + done.stabilityPlans);
  state.counters["king_manufactories"] = perMonth(done.manufactoryPlans);
  state.counters["builder_plans"] = perMonth(done.builderPlans);
  state.counters["build_plans"] = perMonth(done.fleetPlans + done.armyPlans);
  state.counters["units_ordered"] = perMonth(done.unitsOrdered);
  // The colonial and merchant agents: candidates weighed for explorations,
  // centres of trade scored, and what was sent.
  const auto perMonth64 = [](u64 n) { return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations); };
  state.counters["explore_trials"] = perMonth64(CAIColonialAgent::TrialEvaluations() - trials);
  state.counters["centres_scored"] = perMonth64(CAIMerchantAgent::ScoredCentres() - centres);
  const CColonyCounts& sent = ColonyCounts();
  state.counters["settlers_sent"] = perMonth(sent.colonistsSent + sent.tradersSent);
  state.counters["merchants_sent"] = perMonth(sent.merchantsSent);
  // The Generals and Admirals at war: their plans, the path searches and
  // how many listeners hear each unit's step.
  state.counters["ministers"] = census.ministers;
  state.counters["military_plans"] = census.militaryPlans;
  state.counters["path_searches"] = perMonth64(CPathSearch::SearchCount() - searchesBefore);
  const CChannelCounts& channels = ChannelCounts();
  u64 steps = 0;
  u64 heard = 0;
  for (const int channel : {ai_channel::kUnitMoved, ai_channel::kUnitMoved + 1}) {
    steps += channels.raised[channel] - channelsBefore.raised[channel];
    heard += channels.heard[channel] - channelsBefore.heard[channel];
  }
  u64 notices = 0;
  for (int channel = 0; channel < kAIChannelCount; ++channel) notices += channels.heard[channel] - channelsBefore.heard[channel];
  state.counters["unit_steps"] = perMonth64(steps);
  state.counters["notices_per_step"] = steps > 0 ? static_cast<double>(heard) / static_cast<double>(steps) : 0.0;
  state.counters["notices"] = perMonth64(notices);
  DeleteGameObject();
  CGameClock::Stop();
}
BENCHMARK_CAPTURE(BM_AIMonth, campaign_1492, "scenarios\\1492.qzg", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AIMonth, neighbours_war, "scenarios\\neighbours.qzg", true)->Unit(benchmark::kMillisecond);

}  // namespace
