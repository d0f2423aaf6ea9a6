// The computer players' self-driven ticks and the delay rule they share.
#include <gtest/gtest.h>

#include <memory>

#include "AIAgentSupport.h"
#include "ai/agents/AITickReceiver.h"
#include "core/EventCoreFixture.h"
#include "core/base/GameRand.h"
#include "core/objects/IdSpace.h"

namespace qz::test {
namespace {

// Measures the range of the computer players' random delay, then checks that agents take ids and
// random draws apart from the game's own. The later tests schedule ticks on a recording agent,
// move the date on and let the scheduler route what is due. The agent must have an id before a
// tick can find it, and must be started before a tick does any work.
struct DelayCase {
  i32 base;
  i32 spread;
  i32 aggressiveness;
  i32 low;
  i32 high;
};

class AITick : public EventCoreFixture {};

TEST_F(AITick, RandomDelayShortensBaseAndSpreadByATenthPerUnitOfAggressiveness) {
  // At aggressiveness 5, base 5 loses 25 / 10 = 2 in whole numbers and so does the spread, which
  // leaves 3 plus a draw of 0 to 2, so 3 to 5. At 10 both shrink to 0, and the delay still stays
  // at 1.
  const DelayCase cases[] = {
      {5, 5, 0, 5, 9}, {5, 5, 5, 3, 5}, {1, 2, 5, 1, 1}, {120, 120, 10, 1, 1}, {30, 30, 4, 18, 35}, {30, 30, 0, 30, 59},
  };
  SRand(7);
  for (const DelayCase& c : cases) {
    i32 seenLow = 1 << 30;
    i32 seenHigh = -1;
    for (int i = 0; i < 2000; ++i) {
      const i32 d = RandomDelayAt(c.base, c.spread, c.aggressiveness);
      seenLow = std::min(seenLow, d);
      seenHigh = std::max(seenHigh, d);
    }
    EXPECT_EQ(seenLow, c.low) << c.base << "," << c.spread << " at " << c.aggressiveness;
    EXPECT_EQ(seenHigh, c.high) << c.base << "," << c.spread << " at " << c.aggressiveness;
  }
}

// Agents live on the host alone: their numbers and their draws leave the
// game's shared id counter and its generator as every machine has them.
TEST_F(AITick, AgentsNumberInAKindOfTheirOwnAndDrawTheirDelaysFromTheirOwnStream) {
  const CObjectId shared = CurrentIdSpace();
  SRand(7);
  // Read before the agent exists, so the check at the end covers both the new id and the draws.
  const u32 simState = SimRand().State();
  RecordingAgent agent;
  ASSERT_TRUE(agent.AssignNewId());
  EXPECT_EQ(agent.GetId().kind, IdKind::kAgent);
  EXPECT_EQ(CurrentIdSpace(), shared);
  AIRand().Seed(11);
  const i32 first = RandomDelayAt(30, 30, 0);
  const u32 after = AIRand().State();
  EXPECT_NE(after, 11u);
  // The same seed, the same delay: a saved stream replays it.
  AIRand().Seed(11);
  EXPECT_EQ(RandomDelayAt(30, 30, 0), first);
  EXPECT_EQ(SimRand().State(), simState);
}

TEST_F(AITick, ATickOfZeroDaysArrivesThroughThePumpNeverInsideTheCall) {
  RecordingAgent agent;
  agent.AssignNewId();
  agent.Start();
  agent.ScheduleTick(0, 7);
  EXPECT_TRUE(agent.ticks.empty());
  GetScheduler().RouteAllDue();
  ASSERT_EQ(agent.ticks.size(), 1u);
  EXPECT_EQ(agent.ticks[0], 7u);
}

TEST_F(AITick, TwoTicksArriveInDateOrder) {
  RecordingAgent agent;
  agent.AssignNewId();
  agent.Start();
  agent.ScheduleTick(5, 2);
  agent.ScheduleTick(3, 1);
  EXPECT_EQ(GetScheduler().Count(), 2u);
  // Ten days on both ticks are due in one routing, so only their dates can put 1 before 2.
  today.AddDays(10);
  GetScheduler().RouteAllDue();
  EXPECT_EQ(agent.ticks, (std::vector<u32>{1, 2}));
}

TEST_F(AITick, AnInactiveAgentsTickIsConsumedWithoutWorkAndOtherTypesAreNot) {
  RecordingAgent agent;
  agent.AssignNewId();
  // Handed straight to the agent, past the scheduler: 3 comes back whether or not it is started,
  // and only the recorded tick differs.
  CAITickEvent tick(agent.GetId(), 1);
  EXPECT_EQ(agent.HandleEvent(tick), 3);
  EXPECT_TRUE(agent.ticks.empty());
  agent.Start();
  EXPECT_EQ(agent.HandleEvent(tick), 3);
  EXPECT_EQ(agent.ticks.size(), 1u);
  CPlainEvent other(CQZEVT_GAME_STARTED, agent.GetId());
  EXPECT_EQ(agent.HandleEvent(other), 0);
}

TEST_F(AITick, ATickForADeletedAgentFindsNobody) {
  auto agent = std::make_unique<RecordingAgent>();
  agent->AssignNewId();
  agent->Start();
  agent->ScheduleTick(1);
  agent.reset();
  // The tick falls due after its agent is gone; routing must still empty the queue.
  today.AddDays(2);
  GetScheduler().RouteAllDue();
  EXPECT_TRUE(GetScheduler().IsEmpty());
}

}  // namespace
}  // namespace qz::test
