// The computer's diplomacy: the diplomat's plans and ticks, the relation
// agents' scores, and the diplomatic plans' scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "DiplomacyAIFixture.h"
#include "ai/agents/AIChannels.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"

namespace qz::test {
namespace {

// --- scores ----------------------------------------------------------------------------------------

TEST(DiplomacyScoreTest, TheStrengthBandsOfTheirRatios) {
  struct Case {
    f64 a, b;
    i32 band;
  };
  // A second strength of 0 gives band 1 instead of a division by zero. Otherwise the ratio
  // decides: 9 / 2 = 4.5 falls in band 7 and 0.1 in band -7, while 1.2 and 1.3 lie on either side
  // of the edge between bands 1 and 2.
  const Case cases[] = {{5, 0, 1}, {1, 1, 0}, {9, 2, 7}, {1.2, 1, 1}, {1.3, 1, 2}, {3.5, 1, 6},
                        {0.7, 1, -1}, {0.4, 1, -4}, {0.1, 1, -7}};
  for (const Case& c : cases) EXPECT_EQ(diplo::StrengthBand(c.a, c.b), c.band) << c.a << "/" << c.b;
}

TEST(DiplomacyScoreTest, TheDiplomatTicksFaster_TheMoreAggressiveTheGame) {
  u32 low4 = 1000, high4 = 0, low0 = 1000, high0 = 0;
  // Goes through 3 x 200 = 600 pairs of draws, so the lowest and highest delays come from the full
  // sweep and not from luck.
  for (int draw3 = 0; draw3 < 3; ++draw3) {
    for (int spread = 0; spread < 200; ++spread) {
      const u32 at4 = CAIDiplomat::TickDelay(4, draw3, spread);
      const u32 at0 = CAIDiplomat::TickDelay(0, draw3, spread);
      low4 = std::min(low4, at4);
      high4 = std::max(high4, at4);
      low0 = std::min(low0, at0);
      high0 = std::max(high0, at0);
    }
  }
  EXPECT_EQ(low4, 20u);
  EXPECT_EQ(high4, 63u);
  // At aggressiveness 0 the shortest wait is three times the 20 of aggressiveness 4, and the
  // longest, 191, is about three times 63.
  EXPECT_EQ(low0, 60u);
  EXPECT_EQ(high0, 191u);
}

TEST(DiplomacyScoreTest, ExchangeOfDiscoveriesScoresOnlyWhenTheyKnowAQuarterMore) {
  // A quarter of 40 is 10, and the other side's surplus must be larger than that: 10 scores
  // nothing, while 11 scores 25 if the roll allows it.
  EXPECT_EQ(ShareExplorationScore(40, 10, 3), 0.0f);
  EXPECT_EQ(ShareExplorationScore(40, 11, 3), 25.0f);
  EXPECT_EQ(ShareExplorationScore(40, 11, 10), 0.0f);
  int scored = 0;
  for (int roll = 0; roll < 1000; ++roll) scored += ShareExplorationScore(40, 11, roll) > 0.0f ? 1 : 0;
  // One roll in ten scores, 100 of the 1000; of the two rolls tried above, 3 does and 10 does not.
  EXPECT_EQ(scored, 100);
}

TEST(DiplomacyScoreTest, AGiftAsksTheirIncomeAtMostAThirdOfOursAndAtLeast50) {
  // A third of 900 is 300, so their income of 120 is the smaller and is asked. A third of 300 is
  // 100, which caps the 120. A third of 60 is 20, which is raised to the floor of 50.
  EXPECT_FLOAT_EQ(CAIGiftPlan::WantedMoney(900.0, 120.0), 120.0f);
  EXPECT_FLOAT_EQ(CAIGiftPlan::WantedMoney(300.0, 120.0), 100.0f);
  EXPECT_FLOAT_EQ(CAIGiftPlan::WantedMoney(60.0, 120.0), 50.0f);
}

TEST_F(DiplomacyAITest, ARoyalMarriageAtMinus200TurnsItsPositiveTermsBy49AndAHalf) {
  StartEngland();
  france->religion.stateReligion = england->religion.stateReligion;
  SetRelation(england, 2, 0.0f);
  const f32 atZero = RoyalMarriageScore(*england, *france);  // a x 0.5
  SetRelation(england, 2, -200.0f);
  const f32 atWorst = RoyalMarriageScore(*england, *france);  // a x -49.5
  // Dividing by 0.5 gives back a, which is then scaled to the worst case. The factors used in
  // these tests fit (relation + 2) / 4: 0 gives 0.5, -2 gives 0 and -200 gives -49.5.
  EXPECT_FLOAT_EQ(atWorst, atZero / 0.5f * -49.5f);
}

TEST_F(DiplomacyAITest, ARoyalMarriageTowardsTwiceWedOtherFaithStartsFrom30) {
  StartEngland();
  england->religion.stateReligion = 3;
  france->religion.stateReligion = 5;
  // France already has two dynastic ties, to countries 5 and 6. Together with the differing state
  // religions they make up the negative part of the score.
  france->relations->At(5)->dynasticAlliance = 1;
  france->relations->At(6)->dynasticAlliance = 1;
  SetRelation(england, 2, -2.0f);  // a x 0: only b is left
  EXPECT_FLOAT_EQ(RoyalMarriageScore(*england, *france), -30.0f);
}

TEST_F(DiplomacyAITest, ContactIsDueAfterAYearAtPeaceAndAMonthAtWar) {
  StartEngland();
  CAIRelationAgent* agent = AgentOf(2);
  ASSERT_NE(agent, nullptr);
  struct Case {
    bool war;
    i32 months;
    int due;  // 0 never, 1 sometimes, 2 always
  };
  // At peace the edges are 12 and 24 months, at war 1 and 2. Below the first contact is not due,
  // from the second on it is certain, and between them a roll decides.
  const Case cases[] = {{false, 0, 0}, {false, 11, 0}, {false, 12, 1}, {false, 23, 1}, {false, 24, 2},
                        {true, 0, 0},  {true, 1, 1},   {true, 2, 2}};
  const CGameDate start = today;
  for (const Case& c : cases) {
    england->relations->At(2)->atWar = c.war ? 1 : 0;
    // The line above writes the entry for France directly, so the overall war flag has to be
    // brought into line by hand.
    england->relations->UpdateAtWarFlag();
    // The date is global and each case moves it on. Without this reset the cases would drift
    // further into the future one after the other.
    today = start;
    agent->lastContact = today;
    today.AddMonths(c.months);
    int yes = 0;
    for (int i = 0; i < 200; ++i) yes += agent->IsContactDue() ? 1 : 0;
    // The -1 marks the cases left to chance, which are checked against a range instead of an exact
    // count.
    const int expected = c.due == 0 ? 0 : (c.due == 2 ? 200 : -1);
    if (expected >= 0) {
      EXPECT_EQ(yes, expected) << c.war << " " << c.months;
    } else {
      // The range from 60 to 140 lies evenly about 100, half of the 200 tries. It is wide enough
      // for chance yet shuts out both "never" and "always".
      EXPECT_GT(yes, 60) << c.war << " " << c.months;
      EXPECT_LT(yes, 140) << c.war << " " << c.months;
    }
  }
}

// --- the diplomat's news ------------------------------------------------------------------------------

TEST_F(DiplomacyAITest, TheDiplomatHearsItsSixteenChannelsUntilItStopsOrIsCancelled) {
  const std::vector<int> channels = {17, 18, 19, 20, 23, 24, 25, 27, 28, 14, 29, 30, 31, 32, 33, 34};
  const auto listens = [](CAIAgent* agent, int channel) {
    const std::vector<CAIAgent*> listeners = ChannelListeners(channel);
    return std::find(listeners.begin(), listeners.end(), agent) != listeners.end();
  };
  for (const bool cancel : {false, true}) {
    CAIDiplomat* diplomat = StartEngland();
    ASSERT_NE(diplomat, nullptr);
    // Every channel is tried, not just the sixteen, so listening to one too many fails as surely
    // as missing one.
    for (int channel = 0; channel < kAIChannelCount; ++channel) {
      const bool wanted = std::find(channels.begin(), channels.end(), channel) != channels.end();
      EXPECT_EQ(listens(diplomat, channel), wanted) << "channel " << channel;
    }
    // The King's stop stops its household; a cancel stops the diplomat too.
    if (cancel) {
      diplomat->Cancel();
    } else {
      diplomat->ReleaseAll();
    }
    for (int channel : channels) {
      EXPECT_FALSE(listens(diplomat, channel)) << "channel " << channel << " cancel " << cancel;
    }
    // Clears the household before the second pass, in which StartEngland must find a new diplomat
    // and not the one just stopped.
    king->ReleaseAll();
  }
}

// --- the diplomat's plans ----------------------------------------------------------------------------

TEST_F(DiplomacyAITest, WithThreePlansRunningAFourthIsDeletedUnstarted) {
  CAIDiplomat* diplomat = StartEngland();
  ASSERT_NE(diplomat, nullptr);
  // The count is static and runs on through the whole test program, so the test compares
  // differences.
  const u32 adopted = CAIDiplomat::PlansAdopted();
  for (int i = 0; i < 4; ++i) {
    auto* plan = new ScoredPlan(king, 5.0f);
    plan->SetUp(diplomat, 2);
    plan->EvaluatePriority();
    // The first three are taken and the fourth is refused. A refused plan is deleted inside
    // AdoptPlan, so the pointer must not be used after this line.
    EXPECT_EQ(diplomat->AdoptPlan(plan), i < 3) << i;
  }
  EXPECT_EQ(diplomat->RunningPlans(), 3u);
  EXPECT_EQ(CAIDiplomat::PlansAdopted() - adopted, 3u);
}

TEST_F(DiplomacyAITest, APlanAtAThousandthOrLessMakesNoRequest) {
  CAIDiplomat* diplomat = StartEngland();
  // Diplomats are plentiful, so the score is the one thing that can hold these plans back.
  england->diplomats = 5.0f;
  // The bound itself is refused too: a plan needs more than 0.001.
  for (f32 score : {0.001f, 0.0f, -1.0f}) {
    auto* plan = new ScoredPlan(king, score);
    plan->SetUp(diplomat, 2);
    plan->EvaluatePriority();
    EXPECT_FALSE(diplomat->AdoptPlan(plan)) << score;
  }
  PassDays(5);
  EXPECT_EQ(ScoredPlan::Acted(), 0);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
}

TEST_F(DiplomacyAITest, AnAdoptedPlanActsWhenTheKingGrantsItsDiplomatAndMarksTheContact) {
  CAIDiplomat* diplomat = StartEngland();
  england->diplomats = 2.0f;
  // The country's stock and the King's pool are filled separately; the plan's diplomat is granted
  // out of the King's pool.
  king->AddDiplomatReserve(2.0f);
  ASSERT_NE(AgentOf(2), nullptr);
  // The agent starts with the default date, so any later date must come from the plan's request.
  EXPECT_EQ(AgentOf(2)->lastContact, CGameDate());
  const i32 adopted = today.DayNumber();
  auto* plan = new ScoredPlan(king, 5.0f);
  plan->SetUp(diplomat, 2);
  plan->EvaluatePriority();
  ASSERT_TRUE(diplomat->AdoptPlan(plan));
  PassDays(3);
  EXPECT_EQ(ScoredPlan::Acted(), 1);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
  // The request is made, on one of those three days: no other proposal to
  // that country for a while.
  EXPECT_GE(AgentOf(2)->lastContact.DayNumber(), adopted);
  EXPECT_LE(AgentOf(2)->lastContact.DayNumber(), today.DayNumber());
  // At peace a contact is not due within the first 12 months, and only days have passed since this
  // one.
  EXPECT_FALSE(AgentOf(2)->IsContactDue());
}

TEST_F(DiplomacyAITest, APlanWhoseDiplomatIsTakenAwayIsCancelled) {
  CAIDiplomat* diplomat = StartEngland();
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  ASSERT_EQ(diplomat->RunningPlans(), 1u);
  plan->SubDiplomatReserve(1.0f);
  // The cancelled plan can still be read here. Once days pass it may be deleted, so the test does
  // not touch it after PassDays.
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_FLOAT_EQ(plan->DiplomatsHeld(), 0.0f);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
  // The 200 days are longer than any wait of a declaration, so a check that was still pending
  // would have run by now.
  PassDays(200);
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

TEST_F(DiplomacyAITest, AWeightierPlanTakesTheOnlyDiplomatAndTheWaitingDeclarationEndsWithoutAskingAgain) {
  CAIDiplomat* diplomat = StartEngland();
  england->diplomats = 1.0f;
  king->AddDiplomatReserve(1.0f);
  auto* war = new CAIDeclareWarPlan(king);
  war->SetUp(diplomat, 2);
  war->SetPriority(10.0f);
  ASSERT_TRUE(diplomat->AdoptPlan(war));
  PassDays(1);
  // Makes sure the declaration really has the one diplomat before the rival plan appears;
  // otherwise nothing would be taken from it.
  ASSERT_FLOAT_EQ(war->DiplomatsHeld(), 1.0f);
  ASSERT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
  // A priority of 100 against the declaration's 10 decides who gets the diplomat.
  auto* peace = new ScoredPlan(king, 100.0f);
  peace->SetUp(diplomat, 2);
  peace->EvaluatePriority();
  ASSERT_TRUE(diplomat->AdoptPlan(peace));
  // The pool is empty: the claim waits for the King's next look at its
  // diplomats, which takes the one the declaration holds.
  king->PostResourceTick(ai_resource::kDiplomats);
  PassDays(2);
  EXPECT_EQ(ScoredPlan::Acted(), 1);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
  // The empty queue shows that the declaration ended for good. Had it claimed a diplomat again,
  // its claim would be waiting here and the two plans could take turns for ever.
  EXPECT_TRUE(king->ClaimQueue(ai_resource::kDiplomats).empty());
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

// The due days of the ticks that the agents' heap holds for one agent.
std::vector<i32> TickDays(const CAIAgent& agent) {
  std::vector<i32> days;
  // Walks the agents' pending events and picks the ticks by the receiver's id, so an empty result
  // means that no check is planned for this agent.
  GetScheduler().ForEachAgentEvent([&](CQZEvent& event) {
    if (event.GetType() == CQZEVT_AI_TICK && event.GetBody()->receiver == agent.GetId()) {
      days.push_back(event.GetBody()->due.DayNumber());
    }
  });
  return days;
}

TEST_F(DiplomacyAITest, ADeclarationChecksNothingUntilItsDiplomatArrivesThenWeekly) {
  CAIDiplomat* diplomat = StartEngland();
  auto* waiting = new CAIDeclareWarPlan(king);
  waiting->SetUp(diplomat, 2);
  waiting->SetPriority(10.0f);
  diplomat->AddChild(waiting);
  waiting->Start();
  // The plan has started but holds no diplomat, so it sets itself no tick. Thirty days later that
  // must still be so, without its having given up.
  EXPECT_TRUE(TickDays(*waiting).empty());
  PassDays(30);
  EXPECT_TRUE(TickDays(*waiting).empty());
  EXPECT_TRUE(waiting->IsStarted());
  // A diplomat on the day of the start: the check cannot pass, and the
  // next comes in a week, one at a time.
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  // StartDeclaration has already given the plan its diplomat; this call repeats the arrival to see
  // whether a second check gets planned.
  plan->OnDiplomatArrived();
  // Comparing with a list of one day checks two things at once: the next look is 7 days off, and
  // there is exactly one of it.
  EXPECT_EQ(TickDays(*plan), std::vector<i32>{today.DayNumber() + 7});
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

TEST_F(DiplomacyAITest, ADeclarationNamesItsTargetAsTheKingsRivalAndItsCancelClearsIt) {
  CAIDiplomat* diplomat = StartEngland();
  EXPECT_EQ(king->warTarget, 0u);
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  EXPECT_EQ(king->warTarget, 2u);
  plan->Cancel();
  // Back to 0, the value from before the declaration, which stands for no target.
  EXPECT_EQ(king->warTarget, 0u);
}

TEST_F(DiplomacyAITest, APlanWaitsForAWholeDiplomatAndGivesUpOnMoreUnlessTheKingStillOwesIt) {
  CAIDiplomat* diplomat = StartEngland();
  auto* plan = new ScoredPlan(king, 5.0f);
  plan->SetUp(diplomat, 2);
  diplomat->AddChild(plan);
  plan->Start();
  // Start alone has entered a claim with the King. As long as that record stands, the plan may
  // wait for the rest of its diplomat.
  const CAIBudgetAccount* claim = plan->GetClaim(ai_resource::kDiplomats);
  ASSERT_NE(claim, nullptr);
  // Half a diplomat: it waits for the rest.
  plan->AddDiplomatReserve(0.5f);
  EXPECT_TRUE(plan->IsStarted());
  // 1.1 while the King's record still owes 1.0: it waits.
  plan->AddDiplomatReserve(0.6f);
  EXPECT_TRUE(plan->IsStarted());
  // Owed nothing more, it gives up without acting.
  king->ReleaseClaims(*plan);
  ASSERT_EQ(plan->GetClaim(ai_resource::kDiplomats), nullptr);
  // Adding 0 changes no amount but makes the plan look at its holdings again. It has 0.5 + 0.6 =
  // 1.1 and no claim left, so it cancels itself.
  plan->AddDiplomatReserve(0.0f);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_EQ(ScoredPlan::Acted(), 0);
}

TEST_F(DiplomacyAITest, AGiftWithItsDiplomatButNoMoneyYetWaitsForTheMoney) {
  CAIDiplomat* diplomat = StartEngland();
  england->diplomats = 2.0f;
  auto* gift = new CAIGiftPlan(king);
  gift->SetUp(diplomat, 2);
  diplomat->AddChild(gift);
  gift->Start();
  gift->AddDiplomatReserve(1.0f);
  Pump();
  // The plan keeps its diplomat while it waits for the money, and nothing is sent on a diplomat
  // alone.
  EXPECT_TRUE(gift->IsStarted());
  EXPECT_FLOAT_EQ(gift->DiplomatsHeld(), 1.0f);
  EXPECT_EQ(Count(CQZEVT_SENDGIFT), 0u);
}

TEST_F(DiplomacyAITest, ADeclarationNeverProceedsOnItsFirstDay) {
  CAIDiplomat* diplomat = StartEngland();
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  // Fifty arrivals on the same day, so that a check which merely rarely passes on the first day
  // would very likely be caught.
  for (int i = 0; i < 50; ++i) plan->OnDiplomatArrived();
  EXPECT_TRUE(plan->IsStarted());
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

TEST_F(DiplomacyAITest, AWarTotalBelowZeroAlwaysGivesMinusOne) {
  CAIDiplomat* diplomat = StartEngland();
  // England at war already, with no money and few provinces: the total is
  // far below 0 and every roll of N (at least 80) lies above it.
  AtWar(england, CreateCountry(3));
  england->treasury = 0.0f;
  for (int i = 0; i < 50; ++i) {
    // The plan is not handed to the diplomat, so the test owns it. A new one each round keeps the
    // last result from leaking into the next.
    auto plan = std::make_unique<CAIDeclareWarPlan>(king);
    plan->SetUp(diplomat, 2);
    // The precondition of the test: the claim about -1 is meant for totals below 0, so a setup
    // that drifts above fails here and not in the next check.
    ASSERT_LT(plan->WarTotal(1.0f), 0);
    plan->EvaluateWar(1.0f, war_reason::kOrdinary);
    EXPECT_FLOAT_EQ(plan->GetPriority(), -1.0f);
  }
}

TEST_F(DiplomacyAITest, BankruptciesAndFreshGainsAcrossTheOceanMoveTheWarTotal) {
  CAIDiplomat* diplomat = StartEngland();
  // France at war elsewhere and of no ill repute: the total is the plain sum
  // of the tallies, never cut to -1.
  AtWar(france, CreateCountry(3));
  CProvince& gain = Use(12);
  gain.continent = 2;
  england->ownedProvinces.AddTail(IntToListValue(12));
  gain.owner = england;
  gain.nationalismDate = CGameDate(0, 0, 1480);  // twenty years ago: no burden
  auto plan = std::make_unique<CAIDeclareWarPlan>(king);
  plan->SetUp(diplomat, 2);
  // Taken before any bankruptcy is set and with an old gain, so every case below is a change from
  // this one number.
  const i32 base = plan->WarTotal(1.0f);
  struct Case {
    i16 ourBankruptcy;
    i16 theirBankruptcy;
    i16 gained;
    i32 change;
  };
  // Today is 1500: a bankruptcy in 1496 is within five years, one in 1495
  // not; a gain in 1500, 1494, 1490 and 1485 counts -15, -10, -5 and 0.
  const Case cases[] = {
      {1496, 0, 1480, -15}, {1495, 0, 1480, 0},   {0, 1496, 1480, 25}, {1496, 1496, 1480, 10},
      {0, 0, 1500, -15},    {0, 0, 1494, -10},    {0, 0, 1490, -5},    {0, 0, 1485, 0},
      {1496, 1496, 1500, -5},
  };
  for (const Case& c : cases) {
    // A year of 0 puts the bankruptcy far outside the five years, which serves as "none".
    england->lastBankruptcy = CGameDate(0, 0, c.ourBankruptcy);
    france->lastBankruptcy = CGameDate(0, 0, c.theirBankruptcy);
    gain.nationalismDate = CGameDate(0, 0, c.gained);
    // The tallies simply add up. With both bankrupt in 1496 and a gain in 1500 the change is -15 +
    // 25 - 15 = -5.
    EXPECT_EQ(plan->WarTotal(1.0f), base + c.change) << c.ourBankruptcy << " " << c.theirBankruptcy << " " << c.gained;
  }
  // Province 12 must not keep pointing at England once the test is over.
  gain.owner = nullptr;
}

TEST_F(DiplomacyAITest, TheirMerchantsInOurCentresOfTradeWeighForAndAgainstTrade) {
  CAIDiplomat* diplomat = StartEngland();
  CCOTList& centres = CentresOfTrade();
  // The centres are one list for the whole program, so it is emptied here and again at the end.
  // The base score below is taken while it is empty.
  centres.Clear();
  CAIRefuseTradePlan plan(king);
  plan.SetUp(diplomat, 2);
  plan.EvaluatePriority();
  const f32 base = plan.GetPriority();
  Use(12).owner = england;
  Use(13).owner = france;
  for (const u32 id : {12u, 13u}) {
    auto centre = centres.NewCentre(id);
    ASSERT_NE(centre, nullptr);
    // The slot's index is the country's id, so slot 2 holds the French merchants.
    centre->merchants[2] = std::make_unique<CCOTMerchant>();
    centre->merchants[2]->country = 2;
    ASSERT_TRUE(centres.RegisterCentre(std::move(centre)));
  }
  // Only the centre in our province counts. Refusing: +15 above five of
  // their merchants, +m above three; allowing: +5 for none, +2 below four.
  const std::pair<f32, f32> cases[] = {{0.0f, -7.0f}, {3.0f, -2.0f}, {4.0f, 4.0f}, {5.0f, 5.0f}, {6.0f, 21.0f}};
  // The changes follow from the terms above, with those for allowing counted against refusing. No
  // merchants: -5 - 2 = -7. Three: -2. Four: +4. Five: +5, as 15 needs more than five. Six: 6 + 15
  // = 21.
  for (const auto& [merchants, change] : cases) {
    GetProvince(12).cot->merchants[2]->level = merchants;
    // The centre in France's province stays at 6 throughout. If it counted, each case would be off
    // by its share.
    GetProvince(13).cot->merchants[2]->level = 6.0f;
    plan.EvaluatePriority();
    EXPECT_FLOAT_EQ(plan.GetPriority(), base + change) << merchants;
    CAIAllowTradePlan allow(king);
    allow.SetUp(diplomat, 2);
    allow.EvaluatePriority();
    // Allowing trade is scored as the exact opposite of refusing it, so the two plans cannot both
    // come out above 0.
    EXPECT_FLOAT_EQ(allow.GetPriority(), -(base + change)) << merchants;
  }
  centres.Clear();
  GetProvince(12).owner = nullptr;
  GetProvince(13).owner = nullptr;
}

// --- the diplomat's tick -----------------------------------------------------------------------------

TEST_F(DiplomacyAITest, AVassalNeverReviewsAlliancesAndBreaksFreeOnlyBelow150) {
  CAIDiplomat* diplomat = StartEngland();
  AddAlliance(alliance_type::kVassalization, {2, 1});
  // The vassalage led by France shows in England's relations only after this call.
  RecomputeRelationFlags();
  ASSERT_TRUE(england->relations->IsVassal());
  const u32 before = CAIRelationAgent::ProposalCount();
  diplomat->ReviewAlliances();
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
  // Exactly 150 is still good enough to stay; the tick at 149 is the one that makes a proposal.
  SetRelation(england, 2, 150.0f);
  // The last contact lies a century back, so contact is certain to be due. The missing proposal at
  // 150 can then be put down to the relation alone.
  AgentOf(2)->lastContact = CGameDate(0, 0, 1400);
  diplomat->OnTick(0);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
  SetRelation(england, 2, 149.0f);
  diplomat->OnTick(0);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
}

TEST_F(DiplomacyAITest, WarWearinessCarriesFromOneEnemyToTheNext) {
  CAIDiplomat* diplomat = StartEngland();
  CreateCountry(3);
  AddWar({1}, {2});
  AddWar({3}, {1});
  england->war = today;
  // Ten months into both wars: the first raises the weariness by 50 and
  // takes 18 for the attacking side; the second adds its 50.
  for (CWar* war : {static_cast<CWar*>(DiplomacyLists().wars.GetFirst()->value),
                    static_cast<CWar*>(DiplomacyLists().wars.GetFirst()->next->value)}) {
    war->start = CGameDate(0, 0, 1499);
    // Two months into 1499 is ten months before the start of 1500, which is today.
    war->start.AddMonths(2);
  }
  england->controlledProvinces.AddTail(IntToListValue(12));
  // The total is 82. The first war leaves 50 - 18 = 32, which is carried into the second, where
  // England defends and nothing is taken off.
  EXPECT_EQ(diplomat->ConsiderPeace(), 50 - 18 + 50);
}

TEST_F(DiplomacyAITest, AWarWithTheRebelsWeighsOnTheWearinessThoughNoOneIsAsked) {
  CAIDiplomat* diplomat = StartEngland();
  CreateCountry(98);
  CWar* war = AddWar({1}, {98});
  england->war = today;
  // Ten months into the war on the attacking side: 50 - 18.
  war->start = CGameDate(0, 0, 1499);
  war->start.AddMonths(2);
  england->controlledProvinces.AddTail(IntToListValue(12));
  ASSERT_TRUE(england->IsAtWarWith(98));
  // The King has no relation agent for the rebels, so ConsiderPeace must count their war without
  // an agent to turn to.
  ASSERT_EQ(king->RelationAgent(98), nullptr);
  const u32 before = CAIRelationAgent::ProposalCount();
  // The same 32 as for an attacker's war of ten months against an ordinary country.
  EXPECT_EQ(diplomat->ConsiderPeace(), 50 - 18);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
}

TEST_F(DiplomacyAITest, AStrongerCountryWhoseWarGoesNoBetterThanEvenOffersNoPeace) {
  StartEngland();
  CWar* war = AddWar({2}, {1});
  england->war = today;
  england->diplomats = 2.0f;
  for (u32 id : {1u, 2u}) {
    Use(20 + id);
    GetCountry(id)->capital = static_cast<i32>(20 + id);
    GetProvince(20 + id).owner = GetCountry(id);
    GetProvince(20 + id).controller = GetCountry(id);
    // England has to know both capitals; together with the diplomats above this is what allows an
    // offer of peace at all.
    Know(20 + id, 1);
  }
  england->manpower = 50.0f;
  france->manpower = 1.0f;
  CAIRelationAgent* agent = AgentOf(2);
  // These four assertions rule out the other reasons for silence: the balance can be struck, the
  // score is not above 0, an offer is allowed and contact is due. What remains is England's
  // strength, a manpower of 50 against 1.
  ASSERT_TRUE(agent->WarBalance());
  ASSERT_LE(war->GetWarScore(1, 1, 2), 0);
  ASSERT_TRUE(england->CanOfferPeace(2));
  ASSERT_TRUE(agent->IsContactDue());
  const u32 before = CAIRelationAgent::ProposalCount();
  for (int i = 0; i < 100; ++i) agent->ProposePeace();
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
}

TEST_F(DiplomacyAITest, ABattleAgainstTheRebelsEndsWithoutACrash) {
  CAIDiplomat* diplomat = StartEngland();
  CreateCountry(98);
  diplomat->OnCombatEvent(0, nullptr, 98);
  // Country 96 is not even created here, and no combat object is passed in either call, so the
  // handler has to manage without them.
  diplomat->OnCombatEvent(1, nullptr, 96);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
}

TEST_F(DiplomacyAITest, EnglandPursuesOneHistoricalClaimATickTheFirstEasyTargetOfItsTable) {
  CAIDiplomat* diplomat = StartEngland();
  ASSERT_NE(diplomat, nullptr);
  // England borders on everyone, so no target drops out for want of a common frontier.
  england->neighbourFlags.fill(1);
  today = CGameDate(0, 0, 1560);  // the claim on 52 holds after 1550
  // 73 alone: its claim is considered.
  CreateCountry(73);
  u32 before = CAIRelationAgent::ProposalCount();
  diplomat->PursueHistoricalClaims();
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
  // 52 and 70 as easy: still one claim, the first of the table.
  CreateCountry(52);
  CreateCountry(70);
  ASSERT_TRUE(diplomat->IsEasyTarget(52) && diplomat->IsEasyTarget(70) && diplomat->IsEasyTarget(73));
  before = CAIRelationAgent::ProposalCount();
  diplomat->PursueHistoricalClaims();
  // All three targets are easy, so pursuing each would raise the count by 3. A rise of 1 shows
  // that the pass stops after one claim.
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
}

TEST_F(DiplomacyAITest, TurkeyConsidersNoWarButOnByzantiumWhileItStands) {
  // England's computer player is taken off first, since it is Turkey's that is under test.
  england->DetachComputerPlayer();
  CCountry* turkey = CreateCountry(10);
  CreateCountry(39);
  CreateCountry(32);
  auto* turk = dynamic_cast<CAIPlayer*>(turkey);
  ASSERT_NE(turk, nullptr);
  // StartEngland serves the fixture's own player only, so Turkey is initialised here, after the
  // other countries exist.
  turk->InitCountrySpecifics();
  turkey->neighbourFlags.fill(1);
  const u32 before = CAIRelationAgent::ProposalCount();
  auto* agent32 = dynamic_cast<CAIRelationAgent*>(turk->King()->RelationAgent(32));
  auto* agent39 = dynamic_cast<CAIRelationAgent*>(turk->King()->RelationAgent(39));
  ASSERT_TRUE(agent32 && agent39);
  agent32->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  // Country 39 still stands, so the war on 32 is dropped before it counts as a proposal.
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
  agent39->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
}

TEST_F(DiplomacyAITest, WithTheConsolesPeaceSwitchNoComputerCountryPlansOrDeclaresWar) {
  england->DetachComputerPlayer();
  CCountry* turkey = CreateCountry(10);
  CreateCountry(39);
  auto* turk = dynamic_cast<CAIPlayer*>(turkey);
  ASSERT_NE(turk, nullptr);
  turk->InitCountrySpecifics();
  turkey->neighbourFlags.fill(1);
  auto* agent39 = dynamic_cast<CAIRelationAgent*>(turk->King()->RelationAgent(39));
  ASSERT_NE(agent39, nullptr);
  const u32 before = CAIRelationAgent::ProposalCount();
  GlobalState().aiPeaceful = 1;
  agent39->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  // Not even a historical claim with a high value gets past the switch.
  agent39->ConsiderDeclareWar(war_reason::kHistoricalClaim, 400.0f);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
  GlobalState().aiPeaceful = 0;
  agent39->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  // The same call that was ignored above now counts, so nothing but the switch had held it back.
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
}

TEST_F(DiplomacyAITest, ADeclarationPlannedBeforeThePeaceSwitchIsGivenUp) {
  CAIDiplomat* diplomat = StartEngland();
  StartDeclaration(diplomat);
  ASSERT_EQ(diplomat->RunningPlans(), 1u);
  // The switch is thrown after the plan has started, so the plan's own later check has to notice
  // it.
  GlobalState().aiPeaceful = 1;
  // Past the longest wait of a declaration: its check has run by then.
  PassDays(160);
  GlobalState().aiPeaceful = 0;
  // The test looks through the children instead of keeping the plan's pointer, because the plan
  // may be deleted by now.
  for (CAIAgent* child : diplomat->Children()) EXPECT_EQ(dynamic_cast<CAIDeclareWarPlan*>(child), nullptr);
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

// A vassal's plan to break free leaves the vassalage its overlord leads;
// towards any other country, and for an overlord, it has nothing to leave.
TEST_F(DiplomacyAITest, TheBreakFreePlanActsOnlyTowardsOurOverlord) {
  CAIDiplomat* diplomat = StartEngland();
  CreateCountry(3);
  england->diplomats = 2.0f;
  for (u32 id : {1u, 2u, 3u}) {
    Use(20 + id);
    GetCountry(id)->capital = static_cast<i32>(20 + id);
    GetProvince(20 + id).owner = GetCountry(id);
    Know(20 + id, 1);
  }
  AddAlliance(alliance_type::kVassalization, {2, 1});
  RecomputeRelationFlags();
  ASSERT_TRUE(england->relations->IsVassal());
  // Checks that a diplomat can reach the overlord. Otherwise CanAct could fail for reasons that
  // have nothing to do with the vassalage.
  ASSERT_TRUE(england->CanSendDiplomat(2));
  // The plans are not adopted: the test owns them and calls CanAct and Act itself, so neither
  // priority nor waiting plays a part.
  auto towardsOverlord = std::make_unique<CAIBreakVassalagePlan>(king);
  towardsOverlord->SetUp(diplomat, 2);
  auto towardsOther = std::make_unique<CAIBreakVassalagePlan>(king);
  towardsOther->SetUp(diplomat, 3);
  EXPECT_TRUE(towardsOverlord->CanAct());
  EXPECT_FALSE(towardsOther->CanAct());
  towardsOverlord->Act();
  Pump();
  EXPECT_EQ(Count(CQZEVT_REQ_LEAVE_ALLIANCE), 1u);

  // England as the overlord of 3: no plan of England's towards 3 acts.
  ClearDiplomacyLists();
  AddAlliance(alliance_type::kVassalization, {1, 3});
  // Also wipes the flags of the vassalage just removed, under which England was still a vassal.
  RecomputeRelationFlags();
  ASSERT_TRUE(england->relations->IsOverlordOf(3));
  // The same plan object is asked again, so its answer must come from the present relations and
  // not from what held when it was set up.
  EXPECT_FALSE(towardsOther->CanAct());
}

// T's rating of nothing leaves its term out of the marriage score rather
// than dividing by it.
TEST_F(DiplomacyAITest, ARoyalMarriageLeavesOutTheRatingsTheyHaveNoneOf) {
  StartEngland();
  // The relation scales the positive terms and at -2 would cancel them. At 100 they count, so a
  // faulty rating term would show.
  SetRelation(england, 2, 100.0f);
  england->ratings = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
  france->ratings = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
  const f32 even = RoyalMarriageScore(*england, *france);
  france->ratings = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const f32 none = RoyalMarriageScore(*england, *france);
  // A rating of 2 divided by 0 would make the score infinite.
  EXPECT_TRUE(std::isfinite(none));
  // Equal ratings add nothing to the score, so leaving the terms out altogether must give the same
  // number.
  EXPECT_FLOAT_EQ(none, even);
}

}  // namespace
}  // namespace qz::test
