// Ten thousand plans started, cancelled and killed leave nothing behind:
// no agent in the receiver registry, no channel cell, no pending tick
// (and nothing for the leak checker).
#include <gtest/gtest.h>

#include <memory>

#include "AIAgentSupport.h"
#include "core/EventCoreFixture.h"
#include "core/objects/IdRegistry.h"
#include "core/objects/IdSpace.h"

namespace qz::test {
namespace {

// A plan that listens to the war channel and keeps itself ticking.
class ChurnPlan : public CAIPlan {
 public:
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return 27; }
  void Start() override {
    CAIPlan::Start();
    Subscribe(*this, ai_channel::kWar, true);
    ScheduleTick(static_cast<u32>(RandomDelayAt(1, 3, 0)));
  }
  void OnTick(u32) override { ScheduleTick(static_cast<u32>(RandomDelayAt(1, 3, 0))); }
};

class AIPlanChurn : public EventCoreFixture {};

TEST_F(AIPlanChurn, TenThousandPlansLeaveNoAgentCellOrTick) {
  ClearChannels();
  const u32 registered = ReceiverRegistry()->GetCount();
  {
    RecordingAgent king;
    king.AssignNewId();
    king.Start();
    for (int round = 0; round < 100; ++round) {
      for (int i = 0; i < 100; ++i) {
        auto plan = std::make_unique<ChurnPlan>(&king);
        CAIPlan* raw = plan.get();
        ASSERT_TRUE(ConsiderPlan(king, std::move(plan)));
        // Every other plan gets a child that fails it.
        if (i % 2 == 0) {
          ASSERT_TRUE(ConsiderPlan(*raw, std::make_unique<ChurnPlan>(&king)));
        }
      }
      today.AddDays(1);
      GetScheduler().RouteAllDue();
      // Cancel the lot: children fail their parents, the rest end directly.
      const std::vector<CAIAgent*> plans = king.Children();
      for (CAIAgent* plan : plans) {
        if (!plan->Children().empty()) {
          plan->Children().front()->Cancel();
        } else {
          plan->Cancel();
        }
      }
      today.AddDays(1);
      GetScheduler().RouteAllDue();
    }
    EXPECT_TRUE(king.Children().empty());
    king.ReleaseAll();
  }
  // The cleared cells go with the next notice; the orphaned ticks fall due
  // within three days and find nobody.
  NotifyAgents(ai_channel::kWar, 1, 2);
  today.AddDays(4);
  GetScheduler().RouteAllDue();
  EXPECT_EQ(ChannelCellCount(), 0u);
  EXPECT_EQ(ReceiverRegistry()->GetCount(), registered);
  EXPECT_TRUE(GetScheduler().IsEmpty());
}

}  // namespace
}  // namespace qz::test
