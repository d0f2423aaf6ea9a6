// The computer country's answers to the offers other countries make it.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "DiplomacyAIFixture.h"
#include "ai/diplomacy/DiplomacySupport.h"
#include "core/events/EventClasses.h"
#include "core/events/Scheduler.h"
#include "core/keywords/StatementReader.h"
#include "country/economy/Loan.h"
#include "country/province/ProvinceEconomy.h"
#include "country/requests/RequestBodies.h"

namespace qz::test {
namespace {

// --- answers -----------------------------------------------------------------------------------------

TEST_F(DiplomacyAITest, AnOfferInWhichTheyClaimToWinIsRefusedUnlessTheyLead) {
  // AgentOf casts what the King holds for a country, so every test here that asks for an agent
  // starts England first and builds its war or alliance afterwards.
  StartEngland();
  CWar* war = AddWar({2}, {1});
  CPeaceOffer* offer = AddOffer(*war, 2, 1);
  offer->demanding = 1;
  // England controls a province, so this is not the position of the forced peace test further
  // down, where England holds nothing and a demand is accepted.
  england->controlledProvinces.AddTail(IntToListValue(12));
  for (i32 score : {0, -1, -5}) {
    offer->value = score;  // seen from France: minus it is 0 or more
    // Twenty tries for each score, because an answer may hang on a roll. SetUp seeds the AI's
    // random numbers, which makes the rolls the same from run to run.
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
  // The mode is set by hand on the agent for France, so no declaration of war has to run first.
  AgentOf(2)->peaceAnswerMode = war_reason::kHistoricalClaim;
  england->ratings = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  france->ratings = {5.0f, 5.0f, 5.0f, 1.0f, 1.0f};
  // Province 12 is England's own but in French hands, which leaves England something to win back
  // and so a reason to fight on.
  Use(12);
  england->ownedProvinces.AddTail(IntToListValue(12));
  GetProvince(12).owner = england;
  GetProvince(12).controller = france;
  int yes = 0;
  for (int i = 0; i < 2000; ++i) {
    // Both fields go back to 0 before each draw, so that all 2000 answers start from the same
    // state and an earlier one cannot sway a later one.
    AgentOf(2)->bestPeaceValue = 0;
    AgentOf(2)->bestPeaceScore = 0;
    yes += AgentOf(2)->AcceptsPeace(offer->GetId()) ? 1 : 0;
  }
  // Two percent of 2000 is 40, while the bound is 2000 * 3 / 100 = 60. The 20 to spare are about
  // three standard deviations of such a count, so the rolls may stray a little without failing the
  // test.
  EXPECT_LE(yes, 2000 * 3 / 100);
}

TEST_F(DiplomacyAITest, AWhitePeaceIsRefusedWhenNothingIsOccupiedAndWeLeadNoSide) {
  StartEngland();
  // The first member leads a side, as in the vassalages of these tests. Country 3 therefore leads
  // the attackers and England merely follows.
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
  // The link makes the province border on France, and it stays the same for all four scores, so it
  // drops out of the differences.
  LinkProvinces({{12, 13}});
  france->capital = 0;  // no distance to weigh
  CAIRelationAgent* agent = AgentOf(2);
  // The score less (kept) or plus (given) the province's income, without a
  // city and then with one whose fortress stands at level 2.
  const f32 keptBare = agent->ProvinceScore(held, 2, false) - GetTotalIncome(held);
  const f32 givenBare = agent->ProvinceScore(held, 2, true) + GetTotalIncome(held);
  // The city comes only after both bare scores are taken. Income is removed with a fresh
  // GetTotalIncome for each score, so even if the city changes the income, the differences below
  // hold nothing but the fortress.
  CityIn(held, 2.0f);
  const f32 keptWalled = agent->ProvinceScore(held, 2, false) - GetTotalIncome(held);
  const f32 givenWalled = agent->ProvinceScore(held, 2, true) + GetTotalIncome(held);
  EXPECT_FLOAT_EQ(keptWalled - keptBare, 15.0f);  // 5 x level 2, and 5 for the fortress itself
  EXPECT_FLOAT_EQ(givenWalled - givenBare, -15.0f);
}

TEST_F(DiplomacyAITest, AHistoricalClaimAsksNoConversionWhileWinningInItsFirst100Months) {
  StartEngland();
  france->major = 1;  // never to be annexed
  // The two state religions must differ for a conversion to be worth demanding; the assertion on
  // CanDemandConversion below checks that this setup is enough.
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
  // The baseline: without the claim the same war yields terms that ask for conversion. The null
  // results that follow therefore come from the answer mode alone.
  EXPECT_EQ(terms->religion, 1);
  agent->peaceAnswerMode = war_reason::kHistoricalClaim;
  EXPECT_EQ(agent->BuildPeaceTerms(), nullptr);
  // The months count from the start of the war, which AddWar set to today. After 99 of them the
  // terms are still withheld.
  today.AddDays(99 * kDaysPerMonth);
  EXPECT_EQ(agent->BuildPeaceTerms(), nullptr);
  // One more month makes 99 + 1 = 100, and the same call gives the terms again: the bar is lifted
  // at 100 months, not after them.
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
  // England has to know where the enemy's capital lies. Know(20, 1) provides it, and the assertion
  // on KnowsCapitalOf catches a setup that fails to.
  Know(20, 1);
  CAlliance* alliance = AddAlliance(alliance_type::kMilitary, {2, 1});
  CWar* war = AddWar({3}, {2});
  // This is France's view of England, since SetRelation works one way. At 190 all twenty calls
  // must be accepted, which a roll would hardly allow.
  SetRelation(france, 1, 190.0f);
  ASSERT_TRUE(diplo::KnowsCapitalOf(*england, 3));
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(AgentOf(2)->AcceptsCallToArms(alliance->GetId(), war->GetId(), 3));
  // At 100 France no longer counts as such a friend, so the war itself is judged. An enemy whose
  // five ratings are all 0 is the "nothing" of the test's name, and being a neighbour does not
  // help.
  SetRelation(france, 1, 100.0f);
  england->neighbourFlags[3] = 1;
  enemy->ratings = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsCallToArms(alliance->GetId(), war->GetId(), 3));
}

TEST_F(DiplomacyAITest, AnInvitationTwoOverTheLimitLosesAHundredPoints) {
  StartEngland();
  for (u32 id : {3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) CreateCountry(id);
  // Both countries think the best of each other, so neither refusal nor consent below can be put
  // down to bad relations.
  SetRelation(england, 2, 200.0f);
  SetRelation(france, 1, 200.0f);
  // Aggressiveness 2 without settings: a limit of 6; 6 members are fine,
  // 8 lose 100 points, enough to refuse whatever else is said.
  CAlliance* full = AddAlliance(alliance_type::kMilitary, {2, 3, 4, 5, 6, 7, 8, 9});
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsAllianceInvitation(full->GetId()));
  // Two members are well under the limit of 6 while the relations are unchanged. Fifty acceptances
  // out of fifty show that size alone caused the refusals above.
  CAlliance* small = AddAlliance(alliance_type::kMilitary, {2, 3});
  int yes = 0;
  for (int i = 0; i < 50; ++i) yes += AgentOf(2)->AcceptsAllianceInvitation(small->GetId()) ? 1 : 0;
  EXPECT_EQ(yes, 50);
}

TEST_F(DiplomacyAITest, AnOverlordRefusesEveryVassalisation) {
  StartEngland();
  CreateCountry(3);
  AddAlliance(alliance_type::kVassalization, {1, 3});
  // AddAlliance leaves the relation flags as they were, unlike AddWar. Without this call England
  // would not yet count as the overlord of country 3.
  RecomputeRelationFlags();
  france->ownedProvinces.AddTail(IntToListValue(12));
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(AgentOf(2)->AcceptsVassalisation());
}

TEST_F(DiplomacyAITest, AMissingPeaceOfferIsDeclinedAndAForcedPeaceAccepted) {
  StartEngland();
  CWar* war = AddWar({2}, {1});
  CPayloadEvent<CPeaceAnswerBody> missing(CQZEVT_OFFER_PEACE, CountryId(1));
  missing.Body().first = 2;
  // The alliance field carries the id of the peace offer. A fresh id belongs to no offer in the
  // list, so the lookup comes back empty.
  missing.Body().alliance = NewObjectId();
  missing.Body().country = 1;
  player->OnOfferPeace(missing);
  CPeaceOffer* offer = AddOffer(*war, 2, 1);
  // The offer makes demands on England, whose hands are empty, so this one is accepted, whereas
  // the first test's demands on an England with a province are refused.
  offer->demanding = 1;
  offer->value = 7;
  CPayloadEvent<CPeaceAnswerBody> forced(CQZEVT_OFFER_PEACE, CountryId(1));
  forced.Body().first = 2;
  forced.Body().alliance = offer->GetId();
  forced.Body().country = 1;
  player->OnOfferPeace(forced);  // England holds nothing
  // The answers travel as events and reach the recorder only when the scheduler routes them, so
  // counting before this call would miss them.
  GetScheduler().RouteAllDue();
  // One of each: the missing offer accounts for the decline and the forced one for the acceptance.
  EXPECT_EQ(Count(CQZEVT_REQ_DECLINE_PEACE), 1u);
  EXPECT_EQ(Count(CQZEVT_REQ_ACCEPT_PEACE), 1u);
}

TEST_F(DiplomacyAITest, AnInvitationToAnAllianceOfAnotherTypeIsDeclined) {
  StartEngland();
  SetRelation(england, 2, 200.0f);
  SetRelation(france, 1, 200.0f);
  // The type is what sets this invitation apart. With relations at 200 both ways, a small military
  // alliance was accepted every time in an earlier test.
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
  // Infinity is greater than 0, so a check of the sign alone would let it pass. The two amounts
  // need two separate grounds for refusal.
  for (f32 amount : {-100.0f, std::numeric_limits<f32>::infinity()}) {
    CLoanEvent offer(CQZEVT_OFFERLOAN, CountryId(1), CountryId(2), amount, 0, today, 1);
    player->OnOfferLoan(offer);
  }
  GetScheduler().RouteAllDue();
  // What counts is that no loan is taken up; the test does not look at how the refusal is sent.
  EXPECT_EQ(Count(CQZEVT_REQ_GETLOAN), 0u);
}

}  // namespace
}  // namespace qz::test
