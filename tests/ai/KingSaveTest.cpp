// What a save keeps of the computer players: the block written, read and
// taken up gives back the same Kings, plans, claims, units, events and
// stream, so that writing it again gives the same text; a hostile block
// loses its bad records and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <sstream>
#include <string>
#include <vector>

#include "../core/KeywordFormatTestSupport.h"
#include "AISaveSupport.h"
#include "KingSupport.h"
#include "ai/agents/AIChannels.h"
#include "ai/agents/AITickReceiver.h"
#include "ai/king/KingSave.h"
#include "ai/plans/AIBoostPlans.h"
#include "ai/plans/AIBuildPlan.h"
#include "core/base/Diagnostics.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"

namespace qz::test {
namespace {

class KingSaveTest : public KingFixture {
 protected:
  void TearDown() override {
    SetTraceSink({});
    ForgetSavedKings();
    KingFixture::TearDown();
  }
  static std::string Written() { return WrittenAiBlock(); }
  static bool Read(const std::string& text) { return ReadAiBlock(text); }
  // The King's household and plans gone, its events and listeners dropped:
  // a King as a loaded game makes it, not yet started.
  void Forget() {
    king->Stop();
    Pump();
    GetScheduler().Clear();
    ClearChannels();
    ASSERT_TRUE(king->Children().empty());
  }
  // A boost plan of the King's at priority 100, claiming its 200 ducats.
  CAIBoostPlan* StartBoost() {
    auto* plan = new CAIBoostTradePlan(king);
    plan->SetParent(king);
    plan->SetPriority(100.0f);
    king->AddChild(plan);
    plan->Start();
    return plan;
  }
};

TEST_F(KingSaveTest, AKingTakenUpFromTheSaveIsTheKingThatWasSaved) {
  england->treasury = 150.0f;
  CLandUnit* army = Army(england, Use(12).provinceId, 1000);
  Use(13);
  england->ownedProvinces.AddTail(IntToListValue(13));
  player->InitCountrySpecifics();
  ASSERT_TRUE(king->IsStarted());
  CAIBoostPlan* boost = StartBoost();
  const CObjectId boostId = boost->GetId();
  PassDays(3);
  AIRand().Seed(0xDEADBEEFu);
  const std::string text = Written();
  ASSERT_NE(text.find("agent"), std::string::npos);
  const std::size_t agents = king->Children().size();
  const u32 events = GetScheduler().AgentHeapCount();
  ASSERT_GT(events, 0u);

  Forget();
  AIRand().Seed(1);
  ASSERT_TRUE(Read(text));
  EXPECT_TRUE(SavedKingsPending());
  ASSERT_TRUE(TakeUpSavedKings());
  EXPECT_FALSE(SavedKingsPending());

  EXPECT_TRUE(king->IsStarted());
  EXPECT_EQ(king->Children().size(), agents);
  EXPECT_EQ(GetScheduler().AgentHeapCount(), events);
  EXPECT_EQ(AIRand().State(), 0xDEADBEEFu);
  EXPECT_EQ(army->GetAgent(), king);
  EXPECT_EQ(GetProvince(13).agent, king);
  // The boost plan under its number, with its claim of 200 in the money queue.
  CReceiverIdHolder* holder = FindReceiver(boostId);
  ASSERT_NE(holder, nullptr);
  auto* taken = dynamic_cast<CAIBoostTradePlan*>(holder->GetOwner());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetParent(), king);
  EXPECT_FLOAT_EQ(taken->GetRankPriority(), 100.0f);
  ASSERT_NE(taken->GetClaim(ai_resource::kMoney), nullptr);
  EXPECT_EQ(taken->GetClaim(ai_resource::kMoney)->owner, taken);
  // Written again, the same text: nothing was lost or added.
  EXPECT_EQ(Written(), text);
  // Taken up once.
  EXPECT_FALSE(TakeUpSavedKings());
}

// A build plan offered one province twice holds it twice (its record ends
// with the candidates: a count, then the provinces). The plan taken up from
// such a record holds it twice too, and writes the same record again: the
// game read back goes on as it would have.
TEST_F(KingSaveTest, ABuildPlanHoldingAProvinceTwiceIsTakenUpHoldingItTwice) {
  CProvince& province = Use(12);
  player->InitCountrySpecifics();
  auto* plan = new CAIBuildArmyPlan(king);
  plan->SetParent(king);
  plan->SetPriority(100.0f);
  king->AddChild(plan);
  plan->Start();
  ASSERT_TRUE(plan->Candidates().empty());
  const CObjectId id = plan->GetId();
  std::string text = Written();
  // The plan's record: "agent = { <number> 7 ...", kind 7 a build of armies.
  std::size_t at = 0;
  for (at = text.find("agent = { "); at != std::string::npos; at = text.find("agent = { ", at + 1)) {
    std::istringstream words(text.substr(at + 10, 40));
    i32 number = 0, kind = 0;
    words >> number >> kind;
    if (kind == 7) break;
  }
  ASSERT_NE(at, std::string::npos);
  const std::size_t close = text.find('}', at);
  ASSERT_EQ(text.substr(close - 3, 4), " 0 }");
  const std::string twice = " 2 " + std::to_string(province.provinceId) + " " + std::to_string(province.provinceId);
  text.replace(close - 3, 2, twice);

  Forget();
  ASSERT_TRUE(Read(text));
  ASSERT_TRUE(TakeUpSavedKings());
  CReceiverIdHolder* holder = FindReceiver(id);
  ASSERT_NE(holder, nullptr);
  auto* taken = dynamic_cast<CAIBuildArmyPlan*>(holder->GetOwner());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Candidates(), (std::vector<CProvince*>{&province, &province}));
  EXPECT_EQ(Written(), text);
}

std::string Words(const std::vector<i32>& words) {
  std::string text = "{ ";
  for (const i32 word : words) text += std::to_string(word) + " ";
  return text + "}";
}

i32 Bits(f32 value) { return std::bit_cast<i32>(value); }

TEST_F(KingSaveTest, AHostileBlockLosesItsBadRecordsAndKeepsTheRest) {
  const i32 e = static_cast<i32>(england->GetCountryId());
  // The King #1 with one child, #2; 100 ducats in its money pool.
  std::vector<i32> kingWords = {1, 1000, e, 0, 1, 1, 2, 0, Bits(100.0f), 0, 0, 0, 0};
  kingWords.insert(kingWords.end(), 9 + 6 + 3, 0);          // pending, targets, plan flags
  kingWords.insert(kingWords.end(), {0, 0, 0, 0, 0});       // build plans, armies, fleets, provinces
  kingWords.insert(kingWords.end(), 9 + 9, 0);              // holders, claims
  // A trade boost #2 at priority 100, started 1 January 1500, 200 still needed.
  const std::vector<i32> boost = {2, 19, e, 1, 1, 0, 0, Bits(100.0f), 1500, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, Bits(200.0f)};
  std::vector<i32> nan = boost;
  nan[0] = 3;
  nan.back() = std::bit_cast<i32>(std::numeric_limits<f32>::quiet_NaN());
  const std::string text =
      "ai = { value = 77 agents = 9 agent = " + Words(kingWords) + " agent = " + Words(boost) +
      // A country out of range, a parent that is not there, an unknown kind,
      // its own parent, a number taken twice, a number above the counter, a
      // second King, a record cut short, a NaN.
      " agent = " + Words({5, 19, 99, 1, 1, 0, 0}) + " agent = " + Words({6, 19, e, 8, 1, 0, 0}) +
      " agent = " + Words({7, 12345, e, 1, 1, 0, 0}) + " agent = " + Words({8, 19, e, 8, 1, 0, 0}) +
      " agent = " + Words({2, 20, e, 1, 1, 0, 0}) + " agent = " + Words({99, 19, e, 1, 1, 0, 0}) +
      " agent = " + Words({4, 1000, e, 0, 1, 0, 0}) + " agent = " + Words({9, 19}) + " agent = " + Words(nan) +
      // Events: the good tick; an agent above the counter; an unknown type;
      // a resource out of range; a month out of range.
      " event = " + Words({203, 2, 1500, 0, 5, 0}) + " event = " + Words({203, 4000, 1500, 0, 5, 0}) +
      " event = " + Words({999, 1, 1500, 0, 5, 0}) + " event = " + Words({211, 1, 1500, 0, 5, 42}) +
      " event = " + Words({203, 2, 1500, 12, 5, 0}) +
      // A unit that is not there, a province off the map, a channel out of
      // range, a key nobody knows.
      " unit = " + Words({4712, 99999, 1, 0}) + " land = " + Words({13, 1, 5000, 1}) + " channel = " +
      Words({77, 1}) + " channel = " + Words({19, 2, 4000}) + " unknown = { 1 2 } }";
  // England alone plays by the computer: a King the block does not name
  // would start afresh.
  CancelComputerPlayersExcept(player);
  Pump();
  std::vector<std::string> traces;
  SetTraceSink([&traces](const std::string& line) { traces.push_back(line); });
  ASSERT_TRUE(Read(text));
  ASSERT_TRUE(TakeUpSavedKings());
  SetTraceSink({});

  EXPECT_TRUE(king->IsStarted());
  EXPECT_EQ(king->GetId().id, 1u);
  EXPECT_FLOAT_EQ(king->GetPool(ai_resource::kMoney), 100.0f);
  ASSERT_EQ(king->Children().size(), 1u);
  auto* plan = dynamic_cast<CAIBoostTradePlan*>(king->Children()[0]);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->GetId().id, 2u);
  EXPECT_FLOAT_EQ(plan->MoneyNeeded(), 200.0f);
  EXPECT_EQ(plan->GetStartDate(), CGameDate(0, 0, 1500));
  EXPECT_EQ(AIRand().State(), 77u);
  EXPECT_EQ(GetScheduler().AgentHeapCount(), 1u);
  EXPECT_EQ(GetProvince(13).agent, king);
  EXPECT_EQ(ChannelListeners(19), (std::vector<CAIAgent*>{plan}));
  EXPECT_GE(traces.size(), 10u);
  // Numbers go on after the save's.
  EXPECT_GE(AgentIdCounter(), 9u);
}

TEST_F(KingSaveTest, WithoutABlockTheKingsStartAfresh) {
  EXPECT_FALSE(SavedKingsPending());
  EXPECT_FALSE(TakeUpSavedKings());
  player->InitCountrySpecifics();
  EXPECT_TRUE(king->IsStarted());
}

}  // namespace
}  // namespace qz::test
