// The computer's diplomacy: the diplomat's plans and ticks, the relation
// agents' scores and answers, the diplomatic plans' scores, and the
// computer country's answers to offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "../core/KeywordFormatTestSupport.h"
#include "AISaveSupport.h"
#include "KingSupport.h"
#include "ai/agents/AIChannels.h"
#include "ai/diplomacy/AIDiplomacyPlan.h"
#include "ai/diplomacy/AIDiplomat.h"
#include "ai/diplomacy/AIRelationAgent.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "ai/king/KingSave.h"
#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/economy/Loan.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "military/combat/Combat.h"
#include "world/map/WorldNames.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

using DiplomacyRequestRecorder = EventTypeRecorder;

DiplomacyRequestRecorder*& DiplomacyRecorder() {
  static DiplomacyRequestRecorder* recorder = nullptr;
  return recorder;
}

// A plan whose score the test sets and whose request it counts.
class ScoredPlan final : public CAIDiplomacyPlan {
 public:
  ScoredPlan(CAIAgent* owner, f32 score) : CAIDiplomacyPlan(owner), score_(score) {}
  int GetPlanType() const override { return 28; }
  void EvaluatePriority() override { SetPriority(score_); }
  bool CanAct() const override { return true; }
  void Act() override { ++Acted(); }
  static int& Acted() {
    static int acted = 0;
    return acted;
  }

 private:
  f32 score_;
};

class DiplomacyAITest : public KingFixture {
 protected:
  void SetUp() override {
    KingFixture::SetUp();
    ClearDiplomacyLists();
    DiplomacyRecorder() = &host_;
    GetIdSpaceHooks().hostDispatcher = [] { return static_cast<CIdHolder*>(&Holder()); };
    ScoredPlan::Acted() = 0;
    AIRand().Seed(5);
  }
  void TearDown() override {
    GlobalState().aiPeaceful = 0;
    SetTraceSink({});
    ForgetSavedKings();
    GetIdSpaceHooks().hostDispatcher = nullptr;
    DiplomacyRecorder() = nullptr;
    KingFixture::TearDown();
    ClearDiplomacyLists();
  }
  static CIdHolder& Holder() {
    static CIdHolder holder;
    holder.SetOwner(DiplomacyRecorder());
    return holder;
  }
  // Starts England's King, with its diplomat and relation agents.
  // England's running declaration of war on France, with its diplomat.
  CAIDeclareWarPlan* StartDeclaration(CAIDiplomat* diplomat) {
    auto* plan = new CAIDeclareWarPlan(king);
    plan->SetUp(diplomat, 2);
    plan->SetPriority(10.0f);
    diplomat->AddChild(plan);
    plan->Start();
    plan->AddDiplomatReserve(1.0f);
    return plan;
  }
  CAIDiplomat* StartEngland() {
    player->InitCountrySpecifics();
    for (CAIAgent* child : king->Children()) {
      if (auto* diplomat = dynamic_cast<CAIDiplomat*>(child)) return diplomat;
    }
    return nullptr;
  }
  CAIRelationAgent* AgentOf(u32 id) { return dynamic_cast<CAIRelationAgent*>(king->RelationAgent(id)); }
  static void SetRelation(CCountry* a, u32 b, f32 value) { a->relations->At(b)->SetValue(value); }
  u32 Count(u32 type) const { return static_cast<u32>(std::count(host_.types.begin(), host_.types.end(), type)); }
  static CAlliance* AddAlliance(u32 type, std::vector<u32> members) {
    auto* alliance = new CAlliance;
    alliance->Init();
    alliance->SetId(NewObjectId());
    alliance->type = type;
    alliance->members = std::move(members);
    DiplomacyLists().alliances.AddTail(alliance);
    return alliance;
  }
  static std::unique_ptr<CAlliance> Side(std::vector<u32> members) {
    auto side = std::make_unique<CAlliance>();
    side->Init();
    side->SetId(NewObjectId());
    side->type = alliance_type::kWarSide;
    side->members = std::move(members);
    return side;
  }
  static CWar* AddWar(std::vector<u32> attackers, std::vector<u32> defenders) {
    auto* war = new CWar;
    war->SetId(NewObjectId());
    war->SetSide(true, Side(std::move(attackers)));
    war->SetSide(false, Side(std::move(defenders)));
    war->start = today;
    war->end = today;
    DiplomacyLists().wars.AddTail(war);
    RecomputeRelationFlags();
    return war;
  }
  static CPeaceOffer* AddOffer(const CWar& war, u32 from, u32 to) {
    auto* offer = new CPeaceOffer;
    offer->SetId(NewObjectId());
    offer->war = war.GetId();
    offer->from = from;
    offer->to = to;
    DiplomacyLists().peace.AddTail(offer);
    return offer;
  }

  DiplomacyRequestRecorder host_;
};

// --- scores ----------------------------------------------------------------------------------------

TEST(DiplomacyScoreTest, TheStrengthBandsOfTheirRatios) {
  struct Case {
    f64 a, b;
    i32 band;
  };
  const Case cases[] = {{5, 0, 1}, {1, 1, 0}, {9, 2, 7}, {1.2, 1, 1}, {1.3, 1, 2}, {3.5, 1, 6},
                        {0.7, 1, -1}, {0.4, 1, -4}, {0.1, 1, -7}};
  for (const Case& c : cases) EXPECT_EQ(diplo::StrengthBand(c.a, c.b), c.band) << c.a << "/" << c.b;
}

TEST(DiplomacyScoreTest, TheDiplomatTicksFaster_TheMoreAggressiveTheGame) {
  u32 low4 = 1000, high4 = 0, low0 = 1000, high0 = 0;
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
  EXPECT_EQ(low0, 60u);
  EXPECT_EQ(high0, 191u);
}

TEST(DiplomacyScoreTest, ExchangeOfDiscoveriesScoresOnlyWhenTheyKnowAQuarterMore) {
  EXPECT_EQ(ShareExplorationScore(40, 10, 3), 0.0f);
  EXPECT_EQ(ShareExplorationScore(40, 11, 3), 25.0f);
  EXPECT_EQ(ShareExplorationScore(40, 11, 10), 0.0f);
  int scored = 0;
  for (int roll = 0; roll < 1000; ++roll) scored += ShareExplorationScore(40, 11, roll) > 0.0f ? 1 : 0;
  EXPECT_EQ(scored, 100);
}

TEST(DiplomacyScoreTest, AGiftAsksTheirIncomeAtMostAThirdOfOursAndAtLeast50) {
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
  EXPECT_FLOAT_EQ(atWorst, atZero / 0.5f * -49.5f);
}

TEST_F(DiplomacyAITest, ARoyalMarriageTowardsTwiceWedOtherFaithStartsFrom30) {
  StartEngland();
  england->religion.stateReligion = 3;
  france->religion.stateReligion = 5;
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
  const Case cases[] = {{false, 0, 0}, {false, 11, 0}, {false, 12, 1}, {false, 23, 1}, {false, 24, 2},
                        {true, 0, 0},  {true, 1, 1},   {true, 2, 2}};
  const CGameDate start = today;
  for (const Case& c : cases) {
    england->relations->At(2)->atWar = c.war ? 1 : 0;
    england->relations->UpdateAtWarFlag();
    today = start;
    agent->lastContact = today;
    today.AddMonths(c.months);
    int yes = 0;
    for (int i = 0; i < 200; ++i) yes += agent->IsContactDue() ? 1 : 0;
    const int expected = c.due == 0 ? 0 : (c.due == 2 ? 200 : -1);
    if (expected >= 0) {
      EXPECT_EQ(yes, expected) << c.war << " " << c.months;
    } else {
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
    king->ReleaseAll();
  }
}

// --- the diplomat's plans ----------------------------------------------------------------------------

TEST_F(DiplomacyAITest, WithThreePlansRunningAFourthIsDeletedUnstarted) {
  CAIDiplomat* diplomat = StartEngland();
  ASSERT_NE(diplomat, nullptr);
  const u32 adopted = CAIDiplomat::PlansAdopted();
  for (int i = 0; i < 4; ++i) {
    auto* plan = new ScoredPlan(king, 5.0f);
    plan->SetUp(diplomat, 2);
    plan->EvaluatePriority();
    EXPECT_EQ(diplomat->AdoptPlan(plan), i < 3) << i;
  }
  EXPECT_EQ(diplomat->RunningPlans(), 3u);
  EXPECT_EQ(CAIDiplomat::PlansAdopted() - adopted, 3u);
}

TEST_F(DiplomacyAITest, APlanAtAThousandthOrLessMakesNoRequest) {
  CAIDiplomat* diplomat = StartEngland();
  england->diplomats = 5.0f;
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
  king->AddDiplomatReserve(2.0f);
  ASSERT_NE(AgentOf(2), nullptr);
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
  EXPECT_FALSE(AgentOf(2)->IsContactDue());
}

TEST_F(DiplomacyAITest, APlanWhoseDiplomatIsTakenAwayIsCancelled) {
  CAIDiplomat* diplomat = StartEngland();
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  ASSERT_EQ(diplomat->RunningPlans(), 1u);
  plan->SubDiplomatReserve(1.0f);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_FLOAT_EQ(plan->DiplomatsHeld(), 0.0f);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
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
  ASSERT_FLOAT_EQ(war->DiplomatsHeld(), 1.0f);
  ASSERT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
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
  EXPECT_TRUE(king->ClaimQueue(ai_resource::kDiplomats).empty());
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

// The due days of the ticks that the agents' heap holds for one agent.
std::vector<i32> TickDays(const CAIAgent& agent) {
  std::vector<i32> days;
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
  EXPECT_TRUE(TickDays(*waiting).empty());
  PassDays(30);
  EXPECT_TRUE(TickDays(*waiting).empty());
  EXPECT_TRUE(waiting->IsStarted());
  // A diplomat on the day of the start: the check cannot pass, and the
  // next comes in a week, one at a time.
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  plan->OnDiplomatArrived();
  EXPECT_EQ(TickDays(*plan), std::vector<i32>{today.DayNumber() + 7});
  EXPECT_EQ(Count(CQZEVT_REQ_SETUP_WAR), 0u);
}

TEST_F(DiplomacyAITest, ADeclarationNamesItsTargetAsTheKingsRivalAndItsCancelClearsIt) {
  CAIDiplomat* diplomat = StartEngland();
  EXPECT_EQ(king->warTarget, 0u);
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
  EXPECT_EQ(king->warTarget, 2u);
  plan->Cancel();
  EXPECT_EQ(king->warTarget, 0u);
}

TEST_F(DiplomacyAITest, APlanWaitsForAWholeDiplomatAndGivesUpOnMoreUnlessTheKingStillOwesIt) {
  CAIDiplomat* diplomat = StartEngland();
  auto* plan = new ScoredPlan(king, 5.0f);
  plan->SetUp(diplomat, 2);
  diplomat->AddChild(plan);
  plan->Start();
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
  EXPECT_TRUE(gift->IsStarted());
  EXPECT_FLOAT_EQ(gift->DiplomatsHeld(), 1.0f);
  EXPECT_EQ(Count(CQZEVT_SENDGIFT), 0u);
}

TEST_F(DiplomacyAITest, ADeclarationNeverProceedsOnItsFirstDay) {
  CAIDiplomat* diplomat = StartEngland();
  CAIDeclareWarPlan* plan = StartDeclaration(diplomat);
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
    auto plan = std::make_unique<CAIDeclareWarPlan>(king);
    plan->SetUp(diplomat, 2);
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
    england->lastBankruptcy = CGameDate(0, 0, c.ourBankruptcy);
    france->lastBankruptcy = CGameDate(0, 0, c.theirBankruptcy);
    gain.nationalismDate = CGameDate(0, 0, c.gained);
    EXPECT_EQ(plan->WarTotal(1.0f), base + c.change) << c.ourBankruptcy << " " << c.theirBankruptcy << " " << c.gained;
  }
  gain.owner = nullptr;
}

TEST_F(DiplomacyAITest, TheirMerchantsInOurCentresOfTradeWeighForAndAgainstTrade) {
  CAIDiplomat* diplomat = StartEngland();
  CCOTList& centres = CentresOfTrade();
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
    centre->merchants[2] = std::make_unique<CCOTMerchant>();
    centre->merchants[2]->country = 2;
    ASSERT_TRUE(centres.RegisterCentre(std::move(centre)));
  }
  // Only the centre in our province counts. Refusing: +15 above five of
  // their merchants, +m above three; allowing: +5 for none, +2 below four.
  const std::pair<f32, f32> cases[] = {{0.0f, -7.0f}, {3.0f, -2.0f}, {4.0f, 4.0f}, {5.0f, 5.0f}, {6.0f, 21.0f}};
  for (const auto& [merchants, change] : cases) {
    GetProvince(12).cot->merchants[2]->level = merchants;
    GetProvince(13).cot->merchants[2]->level = 6.0f;
    plan.EvaluatePriority();
    EXPECT_FLOAT_EQ(plan.GetPriority(), base + change) << merchants;
    CAIAllowTradePlan allow(king);
    allow.SetUp(diplomat, 2);
    allow.EvaluatePriority();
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
  RecomputeRelationFlags();
  ASSERT_TRUE(england->relations->IsVassal());
  const u32 before = CAIRelationAgent::ProposalCount();
  diplomat->ReviewAlliances();
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
  SetRelation(england, 2, 150.0f);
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
    war->start.AddMonths(2);
  }
  england->controlledProvinces.AddTail(IntToListValue(12));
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
  ASSERT_EQ(king->RelationAgent(98), nullptr);
  const u32 before = CAIRelationAgent::ProposalCount();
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
    Know(20 + id, 1);
  }
  england->manpower = 50.0f;
  france->manpower = 1.0f;
  CAIRelationAgent* agent = AgentOf(2);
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
  diplomat->OnCombatEvent(1, nullptr, 96);
  EXPECT_EQ(diplomat->RunningPlans(), 0u);
}

TEST_F(DiplomacyAITest, EnglandPursuesOneHistoricalClaimATickTheFirstEasyTargetOfItsTable) {
  CAIDiplomat* diplomat = StartEngland();
  ASSERT_NE(diplomat, nullptr);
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
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
}

TEST_F(DiplomacyAITest, TurkeyConsidersNoWarButOnByzantiumWhileItStands) {
  england->DetachComputerPlayer();
  CCountry* turkey = CreateCountry(10);
  CreateCountry(39);
  CreateCountry(32);
  auto* turk = dynamic_cast<CAIPlayer*>(turkey);
  ASSERT_NE(turk, nullptr);
  turk->InitCountrySpecifics();
  turkey->neighbourFlags.fill(1);
  const u32 before = CAIRelationAgent::ProposalCount();
  auto* agent32 = dynamic_cast<CAIRelationAgent*>(turk->King()->RelationAgent(32));
  auto* agent39 = dynamic_cast<CAIRelationAgent*>(turk->King()->RelationAgent(39));
  ASSERT_TRUE(agent32 && agent39);
  agent32->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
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
  agent39->ConsiderDeclareWar(war_reason::kHistoricalClaim, 400.0f);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before);
  GlobalState().aiPeaceful = 0;
  agent39->ConsiderDeclareWar(war_reason::kOrdinary, 0.0f);
  EXPECT_EQ(CAIRelationAgent::ProposalCount(), before + 1);
}

TEST_F(DiplomacyAITest, ADeclarationPlannedBeforeThePeaceSwitchIsGivenUp) {
  CAIDiplomat* diplomat = StartEngland();
  StartDeclaration(diplomat);
  ASSERT_EQ(diplomat->RunningPlans(), 1u);
  GlobalState().aiPeaceful = 1;
  // Past the longest wait of a declaration: its check has run by then.
  PassDays(160);
  GlobalState().aiPeaceful = 0;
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
  ASSERT_TRUE(england->CanSendDiplomat(2));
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
  RecomputeRelationFlags();
  ASSERT_TRUE(england->relations->IsOverlordOf(3));
  EXPECT_FALSE(towardsOther->CanAct());
}

// T's rating of nothing leaves its term out of the marriage score rather
// than dividing by it.
TEST_F(DiplomacyAITest, ARoyalMarriageLeavesOutTheRatingsTheyHaveNoneOf) {
  StartEngland();
  SetRelation(england, 2, 100.0f);
  england->ratings = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
  france->ratings = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
  const f32 even = RoyalMarriageScore(*england, *france);
  france->ratings = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const f32 none = RoyalMarriageScore(*england, *france);
  EXPECT_TRUE(std::isfinite(none));
  EXPECT_FLOAT_EQ(none, even);
}

// --- answers -----------------------------------------------------------------------------------------

TEST_F(DiplomacyAITest, AnOfferInWhichTheyClaimToWinIsRefusedUnlessTheyLead) {
  StartEngland();
  CWar* war = AddWar({2}, {1});
  CPeaceOffer* offer = AddOffer(*war, 2, 1);
  offer->demanding = 1;
  england->controlledProvinces.AddTail(IntToListValue(12));
  for (i32 score : {0, -1, -5}) {
    offer->value = score;  // seen from France: minus it is 0 or more
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsPeace(offer->GetId())) << score;
  }
}

TEST_F(DiplomacyAITest, AHistoricalClaimsLosingEnemyIsHeardAtMost2PercentInTwoYears) {
  StartEngland();
  CWar* war = AddWar({1}, {2});
  CPeaceOffer* offer = AddOffer(*war, 2, 1);
  offer->provinceCount = 1;
  offer->provinces[0] = 13;
  offer->value = -3;  // France loses
  AgentOf(2)->peaceAnswerMode = war_reason::kHistoricalClaim;
  england->ratings = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  france->ratings = {5.0f, 5.0f, 5.0f, 1.0f, 1.0f};
  Use(12);
  england->ownedProvinces.AddTail(IntToListValue(12));
  GetProvince(12).owner = england;
  GetProvince(12).controller = france;
  int yes = 0;
  for (int i = 0; i < 2000; ++i) {
    AgentOf(2)->bestPeaceValue = 0;
    AgentOf(2)->bestPeaceScore = 0;
    yes += AgentOf(2)->AcceptsPeace(offer->GetId()) ? 1 : 0;
  }
  EXPECT_LE(yes, 2000 * 3 / 100);
}

TEST_F(DiplomacyAITest, AWhitePeaceIsRefusedWhenNothingIsOccupiedAndWeLeadNoSide) {
  StartEngland();
  CWar* war = AddWar({3, 1}, {2});
  CreateCountry(3);
  CPeaceOffer* offer = AddOffer(*war, 2, 1);
  offer->value = -2;
  offer->separateTo = 1;
  england->controlledProvinces.AddTail(IntToListValue(12));
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsPeace(offer->GetId()));
}

TEST_F(DiplomacyAITest, APeaceTermsProvinceWithACityCountsItsFortressFiveAboveItsLevels) {
  StartEngland();
  CProvince& held = Use(12);
  Use(13).owner = france;
  LinkProvinces({{12, 13}});
  france->capital = 0;  // no distance to weigh
  CAIRelationAgent* agent = AgentOf(2);
  // The score less (kept) or plus (given) the province's income, without a
  // city and then with one whose fortress stands at level 2.
  const f32 keptBare = agent->ProvinceScore(held, 2, false) - GetTotalIncome(held);
  const f32 givenBare = agent->ProvinceScore(held, 2, true) + GetTotalIncome(held);
  CityIn(held, 2.0f);
  const f32 keptWalled = agent->ProvinceScore(held, 2, false) - GetTotalIncome(held);
  const f32 givenWalled = agent->ProvinceScore(held, 2, true) + GetTotalIncome(held);
  EXPECT_FLOAT_EQ(keptWalled - keptBare, 15.0f);  // 5 x level 2, and 5 for the fortress itself
  EXPECT_FLOAT_EQ(givenWalled - givenBare, -15.0f);
}

TEST_F(DiplomacyAITest, AHistoricalClaimAsksNoConversionWhileWinningInItsFirst100Months) {
  StartEngland();
  france->major = 1;  // never to be annexed
  england->religion.stateReligion = kCounterReformed;
  france->religion.stateReligion = kProtestant;
  AddWar({1}, {2});
  france->capital = 14;
  Use(14).owner = france;
  GetProvince(14).controller = england;
  ASSERT_TRUE(england->CanDemandConversion(2));
  CAIRelationAgent* agent = AgentOf(2);
  ASSERT_TRUE(agent->WarBalance());
  std::unique_ptr<CPeaceOffer> terms = agent->BuildPeaceTerms();
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms->religion, 1);
  agent->peaceAnswerMode = war_reason::kHistoricalClaim;
  EXPECT_EQ(agent->BuildPeaceTerms(), nullptr);
  today.AddDays(99 * kDaysPerMonth);
  EXPECT_EQ(agent->BuildPeaceTerms(), nullptr);
  today.AddDays(kDaysPerMonth);
  terms = agent->BuildPeaceTerms();
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms->religion, 1);
}

TEST_F(DiplomacyAITest, ACallToArmsFromAFriendIsHeardWithoutARollButNotAgainstNothing) {
  StartEngland();
  CCountry* enemy = CreateCountry(3);
  Use(20);
  enemy->capital = 20;
  GetProvince(20).owner = enemy;
  Know(20, 1);
  CAlliance* alliance = AddAlliance(alliance_type::kMilitary, {2, 1});
  CWar* war = AddWar({3}, {2});
  SetRelation(france, 1, 190.0f);
  ASSERT_TRUE(diplo::KnowsCapitalOf(*england, 3));
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(AgentOf(2)->AcceptsCallToArms(alliance->GetId(), war->GetId(), 3));
  SetRelation(france, 1, 100.0f);
  england->neighbourFlags[3] = 1;
  enemy->ratings = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsCallToArms(alliance->GetId(), war->GetId(), 3));
}

TEST_F(DiplomacyAITest, AnInvitationTwoOverTheLimitLosesAHundredPoints) {
  StartEngland();
  for (u32 id : {3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) CreateCountry(id);
  SetRelation(england, 2, 200.0f);
  SetRelation(france, 1, 200.0f);
  // Aggressiveness 2 without settings: a limit of 6; 6 members are fine,
  // 8 lose 100 points, enough to refuse whatever else is said.
  CAlliance* full = AddAlliance(alliance_type::kMilitary, {2, 3, 4, 5, 6, 7, 8, 9});
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsAllianceInvitation(full->GetId()));
  CAlliance* small = AddAlliance(alliance_type::kMilitary, {2, 3});
  int yes = 0;
  for (int i = 0; i < 50; ++i) yes += AgentOf(2)->AcceptsAllianceInvitation(small->GetId()) ? 1 : 0;
  EXPECT_EQ(yes, 50);
}

TEST_F(DiplomacyAITest, AnOverlordRefusesEveryVassalisation) {
  StartEngland();
  CreateCountry(3);
  AddAlliance(alliance_type::kVassalization, {1, 3});
  RecomputeRelationFlags();
  france->ownedProvinces.AddTail(IntToListValue(12));
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsVassalisation());
}

TEST_F(DiplomacyAITest, AMissingPeaceOfferIsDeclinedAndAForcedPeaceAccepted) {
  StartEngland();
  CWar* war = AddWar({2}, {1});
  CPayloadEvent<CPeaceAnswerBody> missing(CQZEVT_OFFER_PEACE, CountryId(1));
  missing.Body().first = 2;
  missing.Body().alliance = NewObjectId();
  missing.Body().country = 1;
  player->OnOfferPeace(missing);
  CPeaceOffer* offer = AddOffer(*war, 2, 1);
  offer->demanding = 1;
  offer->value = 7;
  CPayloadEvent<CPeaceAnswerBody> forced(CQZEVT_OFFER_PEACE, CountryId(1));
  forced.Body().first = 2;
  forced.Body().alliance = offer->GetId();
  forced.Body().country = 1;
  player->OnOfferPeace(forced);  // England holds nothing
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Count(CQZEVT_REQ_DECLINE_PEACE), 1u);
  EXPECT_EQ(Count(CQZEVT_REQ_ACCEPT_PEACE), 1u);
}

TEST_F(DiplomacyAITest, AnInvitationToAnAllianceOfAnotherTypeIsDeclined) {
  StartEngland();
  SetRelation(england, 2, 200.0f);
  SetRelation(france, 1, 200.0f);
  CAlliance* odd = AddAlliance(3, {2});
  CPayloadEvent<CAllianceRequestBody> invite(CQZEVT_EXEC_INVITE_ALLIANCE, CountryId(1));
  invite.Body().alliance = odd->GetId();
  invite.Body().country = 2;
  player->OnInviteAlliance(invite);
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Count(CQZEVT_REQ_DECLINE_ALLIANCE_OFFER), 1u);
  EXPECT_EQ(Count(CQZEVT_REQ_JOIN_ALLIANCE), 0u);
}

TEST_F(DiplomacyAITest, ANegativeOrEndlessLoanIsDeclined) {
  StartEngland();
  for (f32 amount : {-100.0f, std::numeric_limits<f32>::infinity()}) {
    CLoanEvent offer(CQZEVT_OFFERLOAN, CountryId(1), CountryId(2), amount, 0, today, 1);
    player->OnOfferLoan(offer);
  }
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Count(CQZEVT_REQ_GETLOAN), 0u);
}

// --- what a save keeps --------------------------------------------------------------------------------

template <class Plan>
Plan* PlanUnder(CAIAgent& parent) {
  for (CAIAgent* child : parent.Children()) {
    if (auto* plan = dynamic_cast<Plan*>(child)) return plan;
  }
  return nullptr;
}

TEST_F(DiplomacyAITest, TheAiBlockKeepsTheDiplomatItsRelationAgentsAndItsPlans) {
  CAIDiplomat* diplomat = StartEngland();
  ASSERT_NE(diplomat, nullptr);
  ASSERT_NE(AgentOf(2), nullptr);
  AgentOf(2)->peaceAnswerMode = war_reason::kHistoricalClaim;
  AgentOf(2)->lastContact = CGameDate(4, 4, 1493);
  AgentOf(2)->bestPeaceValue = 7;
  AgentOf(2)->bestPeaceScore = 11;
  // A declaration for a claim and a peace offer with its terms, both
  // waiting for a diplomat.
  auto* war = new CAIDeclareWarPlan(king);
  war->SetUp(diplomat, 2);
  war->EvaluateWar(1.0f, war_reason::kHistoricalClaim);
  war->SetPriority(10.0f);
  diplomat->AddChild(war);
  war->Start();
  auto terms = std::make_unique<CPeaceOffer>();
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
  peace->SetTerms(std::move(terms));
  peace->SetPriority(100.0f);
  diplomat->AddChild(peace);
  peace->Start();
  ASSERT_TRUE(war->IsStarted());
  ASSERT_TRUE(peace->IsStarted());
  const CObjectId diplomatId = diplomat->GetId();
  const std::size_t household = diplomat->Children().size();
  AIRand().Seed(0xDEADBEEFu);
  const std::string text = WrittenAiBlock();

  ASSERT_EQ(king->warTarget, 2u);
  // Gone, as in a game just loaded whose Kings wait for the block.
  king->Stop();
  Pump();
  GetScheduler().Clear();
  ClearChannels();
  ASSERT_TRUE(king->Children().empty());
  ASSERT_EQ(king->RelationAgent(2), nullptr);
  king->warTarget = 0;
  AIRand().Seed(1);
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());
  EXPECT_EQ(king->warTarget, 2u);

  EXPECT_EQ(AIRand().State(), 0xDEADBEEFu);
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
  peace.insert(peace.end(), {2, 0, 1, 4711, 1, 1, 2, 0, 9, 0});
  peace.insert(peace.end(), 3 + 3 + 1 + 6, 0);
  const std::string text = "ai = { value = 5 agents = 9 agent = " + WordList(kingWords) +
                           " agent = " + WordList(diplomatWords) + " agent = " + WordList(france1) +
                           " agent = " + WordList(france2) + " agent = " + WordList(outside) +
                           " agent = " + WordList(peace) + " }";
  CancelComputerPlayersExcept(player);
  Pump();
  std::vector<std::string> traces;
  SetTraceSink([&traces](const std::string& line) { traces.push_back(line); });
  ASSERT_TRUE(ReadAiBlock(text));
  ASSERT_TRUE(TakeUpSavedKings());
  SetTraceSink({});

  ASSERT_EQ(king->Children().size(), 1u);
  auto* diplomat = dynamic_cast<CAIDiplomat*>(king->Children()[0]);
  ASSERT_NE(diplomat, nullptr);
  EXPECT_EQ(diplomat->Children().size(), 4u);
  CAIRelationAgent* relation = AgentOf(2);
  ASSERT_NE(relation, nullptr);
  EXPECT_EQ(relation->GetId().id, 3u);
  EXPECT_EQ(relation->peaceAnswerMode, war_reason::kNone);
  EXPECT_EQ(relation->lastContact, CGameDate(4, 4, 1493));
  auto* plan = PlanUnder<CAIPeacePlan>(*diplomat);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Terms(), nullptr);
  EXPECT_GE(traces.size(), 4u);
}

TEST_F(DiplomacyAITest, WithoutAComputerCountryTheSaveWritesNoBlock) {
  CancelComputerPlayersExcept(nullptr);
  Pump();
  bool emitted = false;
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
