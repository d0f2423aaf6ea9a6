// What the save keeps of the computer's diplomacy, and what it drops of a
// hostile block.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AISaveSupport.h"
#include "DiplomacyAIFixture.h"
#include "ai/agents/AIChannels.h"
#include "ai/king/KingSave.h"
#include "core/base/Diagnostics.h"
#include "core/events/Scheduler.h"

namespace qz::test {
namespace {

// --- what a save keeps --------------------------------------------------------------------------------

template <class Plan>
Plan* PlanUnder(CAIAgent& parent) {
  // Looks at the direct children only and returns the first of the wanted type, or null if there
  // is none.
  for (CAIAgent* child : parent.Children()) {
    if (auto* plan = dynamic_cast<Plan*>(child)) return plan;
  }
  return nullptr;
}

TEST_F(DiplomacyAITest, TheAiBlockKeepsTheDiplomatItsRelationAgentsAndItsPlans) {
  CAIDiplomat* diplomat = StartEngland();
  ASSERT_NE(diplomat, nullptr);
  ASSERT_NE(AgentOf(2), nullptr);
  // These fields get values unlike those of a fresh agent and unlike each other, so one that is
  // dropped or swapped on the way through the save shows up.
  AgentOf(2)->peaceAnswerMode = war_reason::kHistoricalClaim;
  AgentOf(2)->lastContact = CGameDate(4, 4, 1493);
  AgentOf(2)->bestPeaceValue = 7;
  AgentOf(2)->bestPeaceScore = 11;
  // A declaration for a claim and a peace offer with its terms, both
  // waiting for a diplomat.
  auto* war = new CAIDeclareWarPlan(king);
  war->SetUp(diplomat, 2);
  // EvaluateWar records the reason but also sets a priority, which can be -1. The fixed 10 must
  // therefore be set after it.
  war->EvaluateWar(1.0f, war_reason::kHistoricalClaim);
  war->SetPriority(10.0f);
  diplomat->AddChild(war);
  war->Start();
  auto terms = std::make_unique<CPeaceOffer>();
  // No war with this id is in the lists. The terms hold the id as plain data, and it has to come
  // back unchanged.
  terms->war = CObjectId(IdKind::kRunTimeBase, 77);
  terms->from = 1;
  terms->to = 2;
  terms->value = 40;
  terms->provinceCount = 2;
  terms->provinces = {12, 13, 0};
  terms->newOwners = {1, 1, 0};
  terms->cash = 125.5f;
  terms->demanding = 1;
  auto* peace = new CAIPeacePlan(king);
  peace->SetUp(diplomat, 2);
  // The terms move into the plan, and the local pointer is empty from here on.
  peace->SetTerms(std::move(terms));
  peace->SetPriority(100.0f);
  diplomat->AddChild(peace);
  peace->Start();
  ASSERT_TRUE(war->IsStarted());
  ASSERT_TRUE(peace->IsStarted());
  // The id and the number of children are noted now, because the diplomat's pointer must not be
  // used once the King has stopped.
  const CObjectId diplomatId = diplomat->GetId();
  const std::size_t household = diplomat->Children().size();
  // Seeded right before the block is written, so the state in the text is exactly this number. A
  // random draw between the two lines would break the check on State below.
  AIRand().Seed(0xDEADBEEFu);
  const std::string text = WrittenAiBlock();

  ASSERT_EQ(king->warTarget, 2u);
  // Gone, as in a game just loaded whose Kings wait for the block.
  king->Stop();
  // Stopped agents may leave events and listeners behind. The queue is drained, then the scheduler
  // and the channels are emptied, so nothing of the old household can pass for a restored one.
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  ASSERT_TRUE(king->Children().empty());
  ASSERT_EQ(king->RelationAgent(2), nullptr);
  // The target and the random state are spoiled on purpose; their old values can then come only
  // from the text.
  king->warTarget = 0;
  AIRand().Seed(1);
  ASSERT_TRUE(ReadAiBlock(text));
  // Loading takes two steps: ReadAiBlock reads the records, and TakeUpSavedKings hands them to the
  // Kings that wait.
  ASSERT_TRUE(TakeUpSavedKings());
  EXPECT_EQ(king->warTarget, 2u);

  EXPECT_EQ(AIRand().State(), 0xDEADBEEFu);
  // Agents keep their ids across a save, so the old id must lead to the new diplomat.
  CReceiverIdHolder* holder = FindReceiver(diplomatId);
  ASSERT_NE(holder, nullptr);
  auto* taken = dynamic_cast<CAIDiplomat*>(holder->GetOwner());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetParent(), king);
  EXPECT_EQ(taken->Children().size(), household);
  CAIRelationAgent* relation = AgentOf(2);
  ASSERT_NE(relation, nullptr);
  EXPECT_EQ(relation->GetParent(), taken);
  EXPECT_EQ(relation->CountryIdOfT(), 2u);
  EXPECT_EQ(relation->peaceAnswerMode, war_reason::kHistoricalClaim);
  EXPECT_EQ(relation->lastContact, CGameDate(4, 4, 1493));
  EXPECT_EQ(relation->bestPeaceValue, 7);
  EXPECT_EQ(relation->bestPeaceScore, 11);
  // The diplomat's own lookup and the King's table must give the same object, not two agents for
  // one country.
  EXPECT_EQ(taken->AgentOf(2), relation);
  auto* warTaken = PlanUnder<CAIDeclareWarPlan>(*taken);
  ASSERT_NE(warTaken, nullptr);
  EXPECT_EQ(warTaken->GetTarget(), 2u);
  EXPECT_EQ(warTaken->GetReason(), war_reason::kHistoricalClaim);
  EXPECT_FLOAT_EQ(warTaken->GetRankPriority(), 10.0f);
  auto* peaceTaken = PlanUnder<CAIPeacePlan>(*taken);
  ASSERT_NE(peaceTaken, nullptr);
  ASSERT_NE(peaceTaken->Terms(), nullptr);
  EXPECT_EQ(peaceTaken->Terms()->war, CObjectId(IdKind::kRunTimeBase, 77));
  EXPECT_EQ(peaceTaken->Terms()->to, 2u);
  EXPECT_EQ(peaceTaken->Terms()->provinceCount, 2u);
  EXPECT_EQ(peaceTaken->Terms()->provinces[1], 13u);
  EXPECT_FLOAT_EQ(peaceTaken->Terms()->cash, 125.5f);
  EXPECT_EQ(peaceTaken->Terms()->demanding, 1);
  // Written again, the same text.
  EXPECT_EQ(WrittenAiBlock(), text);
}

std::string WordList(const std::vector<i32>& words) {
  std::string text = "{ ";
  for (const i32 word : words) text += std::to_string(word) + " ";
  return text + "}";
}

TEST_F(DiplomacyAITest, AHostileAiBlockLosesItsBadDiplomacyRecordsAndKeepsTheRest) {
  const i32 e = static_cast<i32>(england->GetCountryId());
  // The King #1, its diplomat #2 its only child.
  std::vector<i32> kingWords = {1, 1000, e, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0};
  // A record opens with its own id; its fourth word is the parent's id, and its sixth the number
  // of children, whose ids follow. The diplomat below has parent 1 and 4 children: 3, 4, 5 and 6.
  // The zeros fill up the 41 remaining words of the King's record.
  kingWords.insert(kingWords.end(), 9 + 6 + 3 + 5 + 9 + 9, 0);
  // The diplomat lists relation agents #3, #4, #5 and a peace plan #6.
  const std::vector<i32> diplomatWords = {2, 1004, e, 1, 1, 4, 3, 4, 5, 6, 0};
  // For France: a reason the game does not know (read as none).
  const std::vector<i32> france1 = {3, 1005, e, 2, 1, 0, 0, 2, 9, 3, 1493, 4, 4, 7, 11};
  // France again: it stays out of the King's table.
  const std::vector<i32> france2 = {4, 1005, e, 2, 1, 0, 0, 2, 4, 3, 1500, 0, 0, 0, 0};
  // A country out of range.
  const std::vector<i32> outside = {5, 1005, e, 2, 1, 0, 0, 99, 0, 0, 1500, 0, 0, 0, 0};
  // A peace plan whose terms name nine provinces: it keeps no terms.
  std::vector<i32> peace = {6, 46, e, 2, 1, 0, 0, 0, 1500, 0, 0};
  peace.insert(peace.end(), 5 + 4, 0);
  // The last word but one of this row is the count of nine provinces. The words around it are
  // ordinary, so the count is what costs the plan its terms.
  peace.insert(peace.end(), {2, 0, 1, 4711, 1, 1, 2, 0, 9, 0});
  peace.insert(peace.end(), 3 + 3 + 1 + 6, 0);
  const std::string text = "ai = { value = 5 agents = 9 agent = " + WordList(kingWords) +
                           " agent = " + WordList(diplomatWords) + " agent = " + WordList(france1) +
                           " agent = " + WordList(france2) + " agent = " + WordList(outside) +
                           " agent = " + WordList(peace) + " }";
  // With the other computer players gone, England's King is the one left to take up the block.
  CancelComputerPlayersExcept(player);
  Pump();
  std::vector<std::string> traces;
  SetTraceSink([&traces](const std::string& line) { traces.push_back(line); });
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());
  // The sink holds a reference to the local list of traces, so it is removed before that list goes
  // out of scope.
  SetTraceSink({});

  ASSERT_EQ(king->Children().size(), 1u);
  auto* diplomat = dynamic_cast<CAIDiplomat*>(king->Children()[0]);
  ASSERT_NE(diplomat, nullptr);
  // All four listed children are accounted for. A bad record loses its bad part or its place in
  // the table, and the household keeps its size.
  EXPECT_EQ(diplomat->Children().size(), 4u);
  CAIRelationAgent* relation = AgentOf(2);
  ASSERT_NE(relation, nullptr);
  // Two records claim France; the first one read, #3, keeps the place in the King's table.
  EXPECT_EQ(relation->GetId().id, 3u);
  EXPECT_EQ(relation->peaceAnswerMode, war_reason::kNone);
  // The date of the same record survives, so the unknown reason was replaced on its own and the
  // rest of the record was still read.
  EXPECT_EQ(relation->lastContact, CGameDate(4, 4, 1493));
  auto* plan = PlanUnder<CAIPeacePlan>(*diplomat);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Terms(), nullptr);
  // At least one line for each of four faults: the unknown reason, the second agent for France,
  // country 99 and the nine provinces.
  EXPECT_GE(traces.size(), 4u);
}

TEST_F(DiplomacyAITest, WithoutAComputerCountryTheSaveWritesNoBlock) {
  // With null no player is excepted, so every computer country goes, England's included.
  CancelComputerPlayersExcept(nullptr);
  Pump();
  bool emitted = false;
  // The result 0 is not enough by itself, because the callback would return 0 as well. The flag
  // tells whether it was called at all.
  EXPECT_EQ(WriteComputerPlayers([&](CValueNode* tree) {
              CNodeRef ref(tree);
              emitted = true;
              return 0;
            }),
            0);
  EXPECT_FALSE(emitted);
}

}  // namespace
}  // namespace qz::test
