// The computer players' machinery: a tick scheduled and delivered through
// the scheduler and the router, and one unit notice through 600 subscribed
// ministers (aim: at most 10 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/agents/AIChannels.h"
#include "ai/agents/AIMinister.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "military/units/LandUnit.h"

namespace qz {
namespace {

class BenchAgent : public CAIAgent {
 public:
  BenchAgent() : CAIAgent(nullptr) {}
  CAIAgent* GetOwner() override { return this; }
  void OnTick(u32) override { ++ticks; }
  u64 ticks = 0;
};

class BenchMinister : public CAIMinister {
 public:
  using CAIMinister::CAIMinister;
  void OnArmyMoved(CUnit&) override { ++heard; }
  u64 heard = 0;
};

void BM_TickScheduledAndDelivered(benchmark::State& state) {
  static CGameDate today(0, 0, 1500);
  GetSchedulerHooks().currentDate = [] { return today; };
  InitIdSpace(kNullId);
  BenchAgent agent;
  agent.AssignNewId();
  agent.Start();
  for (auto _ : state) {
    agent.ScheduleTick(0);
    GetScheduler().RouteAllDue();
  }
  benchmark::DoNotOptimize(agent.ticks);
  GetScheduler().Clear();
  GetSchedulerHooks() = {};
}
BENCHMARK(BM_TickScheduledAndDelivered);

void BM_UnitNoticeThroughSixHundredMinisters(benchmark::State& state) {
  ClearChannels();
  BenchAgent king;
  std::vector<std::unique_ptr<BenchMinister>> ministers;
  for (int i = 0; i < 600; ++i) {
    ministers.push_back(std::make_unique<BenchMinister>(&king));
    Subscribe(*ministers.back(), ai_channel::kUnitMoved, false);
  }
  CLandUnit army(nullptr);
  for (auto _ : state) NotifyUnitAgents(ai_channel::kUnitMoved, army);
  benchmark::DoNotOptimize(ministers.front()->heard);
  ministers.clear();
  ClearChannels();
}
BENCHMARK(BM_UnitNoticeThroughSixHundredMinisters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qz
