// Relation flags, alliance upkeep, war scores and the diplomatic blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "core/objects/NamedObject.h"
#include "core/time/GameClock.h"
#include "country/DiplomacyTestSupport.h"
#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "country/state/GlobalState.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

CRelation& Rel(u32 owner, u32 other) { return *GetCountry(owner)->relations->At(other); }

int Tick(CAlliance& alliance) {
  CFixedBodyEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  return alliance.HandleEvent(tick);
}

class RelationFlags : public DiplomacyTest {
 protected:
  void SetUp() override {
    DiplomacyTest::SetUp();
    for (u32 id : {1u, 2u, 3u, 4u, 5u}) CreateCountry(id);
  }
};

TEST_F(RelationFlags, AlliancesWarsAndOffersSetFlagsBothWays) {
  AddAlliance(alliance_type::kDynastic, {1, 2});
  AddAlliance(alliance_type::kMilitary, {3, 4});
  AddAlliance(alliance_type::kVassalization, {1, 5});
  AddWar({1, 2}, {3});
  auto* offer = new CPeaceOffer;
  offer->from = 3;
  offer->to = 1;
  DiplomacyLists().peace.AddTail(offer);
  RecomputeRelationFlags();

  EXPECT_TRUE(Rel(1, 2).dynasticAlliance && Rel(2, 1).dynasticAlliance);
  EXPECT_TRUE(Rel(3, 4).militaryAlliance && Rel(4, 3).militaryAlliance);
  EXPECT_FALSE(Rel(1, 5).dynasticAlliance || Rel(1, 5).militaryAlliance);  // a vassalization sets nothing
  EXPECT_TRUE(Rel(1, 2).sameWarSide && Rel(2, 1).sameWarSide);
  EXPECT_TRUE(Rel(1, 3).atWar && Rel(3, 1).atWar && Rel(2, 3).atWar && Rel(3, 2).atWar);
  EXPECT_FALSE(Rel(1, 2).atWar);
  EXPECT_TRUE(Rel(1, 3).peaceOffer && Rel(3, 1).peaceOffer);
  EXPECT_FALSE(Rel(1, 1).sameWarSide);

  EXPECT_TRUE(GetCountry(1)->HasTreatyWith(5));  // overlord and vassal
  EXPECT_TRUE(GetCountry(1)->IsOnSameSide(5));
  EXPECT_FALSE(GetCountry(5)->IsOnSameSide(1));  // the vassal is not its overlord's overlord
  EXPECT_TRUE(GetCountry(5)->relations->IsVassal());
  EXPECT_EQ(GetCountry(5)->relations->GetOverlord(), GetCountry(1));
  EXPECT_EQ(GetCountry(1)->relations->FindWarWith(3), DiplomacyLists().wars.GetFirst()->value);
  EXPECT_EQ(GetCountry(1)->relations->FindWarWith(2), nullptr);
}

TEST_F(RelationFlags, ARebuildClearsTheDerivedFlagsButNeverAtWar) {
  AddAlliance(alliance_type::kMilitary, {1, 2});
  AddWar({1}, {3});
  RecomputeRelationFlags();
  ClearDiplomacyLists();
  RecomputeRelationFlags();
  EXPECT_FALSE(Rel(1, 2).militaryAlliance);
  EXPECT_TRUE(Rel(1, 3).atWar);  // peace is made by the peace handlers, not here
}

TEST_F(RelationFlags, BreakingDynasticTiesLeavesOtherTreatiesAndOtherCountries) {
  AddAlliance(alliance_type::kDynastic, {1, 2});
  AddAlliance(alliance_type::kDynastic, {2, 1, 4});
  AddAlliance(alliance_type::kMilitary, {1, 2});
  AddAlliance(alliance_type::kDynastic, {1, 3});
  RecomputeRelationFlags();
  GetCountry(1)->relations->BreakDynasticAlliancesWith(2);
  EXPECT_EQ(DiplomacyLists().alliances.GetCount(), 2u);  // the military one and the one with 3
  EXPECT_FALSE(Rel(1, 2).dynasticAlliance || Rel(2, 1).dynasticAlliance);
  EXPECT_FALSE(Rel(2, 4).dynasticAlliance);  // its marriage went with 1's
  EXPECT_TRUE(Rel(1, 2).militaryAlliance);
  EXPECT_TRUE(Rel(1, 3).dynasticAlliance && Rel(3, 1).dynasticAlliance);
}

// Stands in for the host's managers: the leave requests it is sent.
struct LeaveRecorder : CNamedObject {
  struct Leave {
    CObjectId alliance;
    u32 country;
  };
  int HandleEvent(CQZEvent& event) override {
    if (event.GetType() != CQZEVT_REQ_LEAVE_ALLIANCE) return 3;
    const auto& body = static_cast<CPayloadEvent<CAllianceRequestBody>&>(event).Body();
    leaves.push_back({body.alliance, body.country});
    return 3;
  }
  std::vector<Leave> leaves;
};

LeaveRecorder*& HostRecorder() {
  static LeaveRecorder* recorder = nullptr;
  return recorder;
}

CIdHolder* RecorderHolder() {
  static CIdHolder holder;
  holder.SetOwner(HostRecorder());
  return &holder;
}

TEST_F(RelationFlags, LeavingAlliancesWithACountryAsksToLeaveEveryOneThatHoldsBoth) {
  LeaveRecorder host;
  HostRecorder() = &host;
  GetIdSpaceHooks().hostDispatcher = &RecorderHolder;
  AddAlliance(alliance_type::kDynastic, {1, 2})->SetId({4712, 11});
  AddAlliance(alliance_type::kMilitary, {1, 3})->SetId({4712, 12});
  AddAlliance(alliance_type::kVassalization, {2, 4, 1})->SetId({4712, 13});
  AddAlliance(alliance_type::kMilitary, {2, 3})->SetId({4712, 14});
  GetCountry(1)->relations->LeaveAlliancesWith(2);
  GetIdSpaceHooks().hostDispatcher = nullptr;
  HostRecorder() = nullptr;
  ASSERT_EQ(host.leaves.size(), 2u);
  EXPECT_EQ(host.leaves[0].alliance, (CObjectId{4712, 11}));
  EXPECT_EQ(host.leaves[1].alliance, (CObjectId{4712, 13}));
  EXPECT_EQ(host.leaves[0].country, 1u);
  EXPECT_EQ(host.leaves[1].country, 1u);
}

// Religion codes: 0 protestant, 1 reformed, 2 counter-reformed, 3 catholic,
// 4 orthodox, 5 sunni, 6 shiite, 7 pagan.
TEST_F(RelationFlags, PermanentCasusBelliByFaith) {
  CreateCountry(8);
  struct Case {
    u32 owner, ownerFaith, other, otherFaith;
    bool flag4, expected;
  };
  const Case cases[] = {
      {1, 2, 2, 0, false, true},   // counter-reformed against protestant
      {1, 2, 2, 1, false, true},   // and reformed
      {1, 2, 2, 0, true, false},   // not once flag 4 is set
      {1, 2, 2, 4, false, false},  // orthodox is no target of it
      {1, 3, 2, 0, false, false},  // plain catholic has no quarrel
      {8, 3, 2, 5, false, true},   // country 8 against sunni,
      {8, 3, 2, 6, false, true},   // shiite
      {8, 3, 2, 7, false, true},   // and pagan
      {8, 3, 2, 4, false, false},
      {1, 3, 2, 7, false, false},  // only country 8 holds that claim
      {1, 5, 2, 6, false, true},   // sunni and shiite, both ways
      {1, 6, 2, 5, false, true},
      {1, 5, 2, 5, false, false},
  };
  ProvinceServices saved = GetProvinceServices();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owner << "/" << c.ownerFaith << " against " << c.other << "/" << c.otherFaith
                                    << (c.flag4 ? " flag 4" : ""));
    GetCountry(c.owner)->religion.stateReligion = c.ownerFaith;
    GetCountry(c.other)->religion.stateReligion = c.otherFaith;
    GetProvinceServices().eventFlag = c.flag4 ? [](int f) { return f == 4; } : [](int) { return false; };
    EXPECT_EQ(GetCountry(c.owner)->relations->HasPermanentCasusBelli(c.other), c.expected);
  }
  GetProvinceServices() = saved;
}

TEST_F(RelationFlags, PermanentCasusBelliForLandAndTrade) {
  for (u32 id : {1u, 2u}) GetCountry(id)->religion.stateReligion = 3;
  CRelations& mine = *GetCountry(1)->relations;
  EXPECT_FALSE(mine.HasPermanentCasusBelli(2));

  Rel(2, 1).refusesTrade = 1;  // 2 refuses trade with 1
  EXPECT_TRUE(mine.HasPermanentCasusBelli(2));
  GetCountry(2)->refusesTradeWithAll = 1;  // an embargo on everybody is no offence to 1
  EXPECT_FALSE(mine.HasPermanentCasusBelli(2));
  Rel(2, 1).refusesTrade = 0;
  GetCountry(2)->refusesTradeWithAll = 0;
  Rel(1, 2).refusesTrade = 1;  // 1's own refusal gives 1 nothing
  EXPECT_FALSE(mine.HasPermanentCasusBelli(2));
  Rel(1, 2).refusesTrade = 0;

  GetCountry(1)->nationalProvinces.AddTail(IntToListValue(100));
  GetCountry(2)->ownedProvinces.AddTail(IntToListValue(100));
  EXPECT_TRUE(mine.HasPermanentCasusBelli(2));
  EXPECT_TRUE(Rel(1, 2).holdsNationalProvince);
  EXPECT_FALSE(GetCountry(2)->relations->HasPermanentCasusBelli(1));
  EXPECT_FALSE(mine.HasPermanentCasusBelli(9));  // no such country
}

// The national provinces are matched against every province the other
// holds, whatever their order; ids beyond the map (a hostile save) still
// match their like, and a province let go no longer counts.
TEST_F(RelationFlags, ANationalProvinceIsFoundAmongAllTheOtherHolds) {
  for (u32 id : {1u, 2u}) GetCountry(id)->religion.stateReligion = 3;
  struct Case {
    std::vector<i32> national, held;
    bool expected;
  };
  const Case cases[] = {
      {{3, 7, 1476}, {900, 12, 1476}, true},  // the last map record
      {{3, 7, 11}, {900, 12, 1476, 2}, false},
      {{0}, {0}, true},
      {{5000}, {12, 5000}, true},  // beyond the map on both sides
      {{12}, {5000, 12}, true},
      {{-4}, {12, -4}, true},
      {{4999}, {5000, 12}, false},
      {{}, {12}, false},
      {{12}, {}, false},
  };
  for (const Case& c : cases) {
    CCountry& mine = *GetCountry(1);
    CCountry& theirs = *GetCountry(2);
    mine.nationalProvinces.RemoveAll();
    theirs.ownedProvinces.RemoveAll();
    for (i32 id : c.national) mine.nationalProvinces.AddTail(IntToListValue(id));
    for (i32 id : c.held) theirs.ownedProvinces.AddTail(IntToListValue(id));
    EXPECT_EQ(mine.relations->HasPermanentCasusBelli(2), c.expected) << ::testing::PrintToString(c.national);
  }
  // Given back: the province's cell goes, and with it the claim.
  GetCountry(1)->nationalProvinces.RemoveAll();
  GetCountry(2)->ownedProvinces.RemoveAll();
  GetCountry(1)->nationalProvinces.AddTail(IntToListValue(40));
  GetCountry(2)->ownedProvinces.AddTail(IntToListValue(40));
  EXPECT_TRUE(GetCountry(1)->relations->HasPermanentCasusBelli(2));
  GetCountry(2)->ownedProvinces.Remove(IntToListValue(40));
  EXPECT_FALSE(GetCountry(1)->relations->HasPermanentCasusBelli(2));
  GetCountry(1)->nationalProvinces.RemoveAll();
}

TEST_F(RelationFlags, TreatiesAndWarsAnswerTheirIds) {
  const CObjectId marriage{kDiplomacyIdKind, 1}, league{kDiplomacyIdKind, 2}, fief{kDiplomacyIdKind, 3},
      feud{kDiplomacyIdKind, 4};
  AddAlliance(alliance_type::kDynastic, {1, 2})->SetId(marriage);
  CAlliance* military = AddAlliance(alliance_type::kMilitary, {1, 3, 4});
  military->SetId(league);
  AddAlliance(alliance_type::kVassalization, {1, 5})->SetId(fief);
  AddWar({1}, {2})->SetId(feud);
  RecomputeRelationFlags();

  const CRelations& first = *GetCountry(1)->relations;
  EXPECT_EQ(first.GetDynasticAllianceIdWith(2), marriage);
  EXPECT_EQ(first.GetDynasticAllianceIdWith(3), CObjectId{});
  EXPECT_EQ(first.GetVassalizationIdWith(5), fief);
  EXPECT_EQ(GetCountry(5)->relations->GetVassalizationIdWith(1), fief);
  EXPECT_EQ(GetCountry(4)->relations->GetMilitaryAllianceId(), league);
  EXPECT_EQ(GetCountry(2)->relations->GetMilitaryAllianceId(), CObjectId{});
  EXPECT_EQ(first.FindMilitaryAllianceWith(4), military);
  EXPECT_EQ(first.FindMilitaryAllianceWith(2), nullptr);
  EXPECT_EQ(first.GetWarIdWith(2), feud);
  EXPECT_EQ(GetCountry(2)->relations->GetWarIdWith(1), feud);
  EXPECT_EQ(first.GetWarIdWith(3), CObjectId{});

  for (u32 other : {2u, 3u, 5u}) EXPECT_TRUE(first.IsAlliedWith(other)) << other;
  EXPECT_TRUE(GetCountry(5)->relations->IsAlliedWith(1));  // the vassal to its overlord
  EXPECT_FALSE(GetCountry(2)->relations->IsAlliedWith(3));
}

TEST_F(RelationFlags, TheStartAndEachMonthKeepTheRecords) {
  AddWar({1}, {2});
  RecomputeRelationFlags();
  EXPECT_FALSE(GetCountry(1)->relations->IsAtWarWithAnybody());  // until the game starts
  CFixedBodyEvent started(CQZEVT_GAME_STARTED, IdAll);
  for (u32 id : {1u, 3u}) EXPECT_EQ(GetCountry(id)->relations->HandleEvent(started), 0);
  EXPECT_TRUE(GetCountry(1)->relations->IsAtWarWithAnybody());
  EXPECT_FALSE(GetCountry(3)->relations->IsAtWarWithAnybody());

  GetSchedulerHooks().currentDate = [] { return CGameDate(0, 0, 1500); };
  Rel(1, 3).casusBelli = {{1, 0, CGameDate(0, 0, 1500)}, {0, 0, CGameDate(0, 0, 1501)}, {1, 0, CGameDate(5, 2, 1500)}};
  EXPECT_EQ(GetCountry(1)->relations->GetTemporaryCasusBelliExpiry(3), CGameDate(0, 0, 1500));
  CFixedBodyEvent month(CQZEVT_TIMER_MONTH, IdAll);
  GetCountry(1)->relations->HandleEvent(month);
  GetSchedulerHooks().currentDate = nullptr;
  ASSERT_EQ(Rel(1, 3).casusBelli.size(), 2u);  // the one due today is gone
  EXPECT_EQ(GetCountry(1)->relations->GetTemporaryCasusBelliExpiry(3), CGameDate(5, 2, 1500));
  EXPECT_EQ(GetCountry(1)->relations->GetTemporaryCasusBelliExpiry(4), CGameDate(0, 0, 9999));
}

// A casus belli expired since the month began goes at the month's end. A
// new game's start drops it at once; a loaded game's keeps it, as the game
// that was saved still held it.
TEST_F(RelationFlags, ALoadedGamesStartKeepsACasusBelliExpiredSinceTheMonthBegan) {
  const auto saved = GetGlobalStateHooks().loadedFromSave;
  GetSchedulerHooks().currentDate = [] { return CGameDate(20, 11, 1492); };
  CFixedBodyEvent started(CQZEVT_GAME_STARTED, IdAll);
  CFixedBodyEvent month(CQZEVT_TIMER_MONTH, IdAll);
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "a loaded game" : "a new game");
    GetGlobalStateHooks().loadedFromSave = loaded ? +[] { return true; } : +[] { return false; };
    Rel(1, 3).casusBelli = {{1, 0, CGameDate(15, 11, 1492)}};
    GetCountry(1)->relations->HandleEvent(started);
    EXPECT_EQ(Rel(1, 3).casusBelli.size(), loaded ? 1u : 0u);
    GetCountry(1)->relations->HandleEvent(month);
    EXPECT_TRUE(Rel(1, 3).casusBelli.empty());
  }
  GetSchedulerHooks().currentDate = nullptr;
  GetGlobalStateHooks().loadedFromSave = saved;
}

TEST_F(RelationFlags, AnInactiveAllianceCountsForNoQuery) {
  CAlliance* lonely = AddAlliance(alliance_type::kMilitary, {1});
  EXPECT_FALSE(lonely->IsActive());
  EXPECT_FALSE(lonely->IsMember(1));
  EXPECT_FALSE(GetCountry(1)->relations->IsInMilitaryAlliance());
  lonely->openOffers = 1;
  EXPECT_TRUE(GetCountry(1)->relations->IsInMilitaryAlliance());
}

// The vassalage answers follow each change of an alliance at once: its
// members, its type, its offers, a new one listed and one deleted.
TEST_F(RelationFlags, VassalageAnswersFollowEveryChangeOfTheAlliances) {
  const CRelations& lord = *GetCountry(1)->relations;
  CAlliance* fief = AddAlliance(alliance_type::kVassalization, {1, 5});
  EXPECT_TRUE(lord.IsOverlordOf(5));
  EXPECT_FALSE(lord.IsOverlordOf(4));
  EXPECT_FALSE(GetCountry(5)->relations->IsOverlordOf(1));
  fief->members = {1, 4};
  EXPECT_FALSE(lord.IsOverlordOf(5));
  EXPECT_TRUE(lord.IsOverlordOf(4));
  fief->members.Remove(4);
  EXPECT_FALSE(lord.IsOverlordOf(4));
  EXPECT_FALSE(lord.IsOverlordOf(1)) << "an alliance of one with no offer counts for nothing";
  fief->openOffers = 1;
  EXPECT_TRUE(lord.IsOverlordOf(1));
  fief->members.push_back(3);
  EXPECT_TRUE(lord.IsOverlordOf(3));
  fief->type = alliance_type::kMilitary;
  EXPECT_FALSE(lord.IsOverlordOf(3));
  CAlliance* other = AddAlliance(alliance_type::kVassalization, {2, 3});
  EXPECT_TRUE(GetCountry(2)->relations->IsOverlordOf(3));
  DiplomacyLists().alliances.RemoveAndDelete(other);
  EXPECT_FALSE(GetCountry(2)->relations->IsOverlordOf(3));
}

// A pair is a vassalage only in an active vassal alliance it leads: the
// leader counts as a member of its own, an alliance of one with no offer
// counts for nothing, another kind never.
TEST_F(RelationFlags, VassalageAnswersEveryPairAsTheWalkDoes) {
  AddAlliance(alliance_type::kVassalization, {1, 4, 5});
  AddAlliance(alliance_type::kVassalization, {2});
  AddAlliance(alliance_type::kMilitary, {3, 2});
  struct Case {
    u32 lord;
    u32 vassal;
    bool answer;
  };
  const Case cases[] = {{1, 4, true},  {1, 5, true},  {1, 1, true},  {4, 5, false}, {5, 1, false},
                        {2, 2, false}, {3, 2, false}, {1, 2, false}, {1, 99, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetCountry(c.lord)->relations->IsOverlordOf(c.vassal), c.answer) << c.lord << " over " << c.vassal;
  }
}

TEST_F(RelationFlags, FixedRuleCountriesAreAtWarWithEverybodyButThemselves) {
  for (u32 id : {96u, 97u, 98u}) CreateCountry(id);
  EXPECT_TRUE(GetCountry(96)->IsAtWarWith(97));
  EXPECT_TRUE(GetCountry(1)->IsAtWarWith(98));
  EXPECT_TRUE(GetCountry(98)->IsAtWarWith(1));
  for (u32 id : {1u, 96u, 97u, 98u}) {
    EXPECT_FALSE(GetCountry(id)->IsAtWarWith(id)) << id;
    EXPECT_TRUE(GetCountry(id)->IsOnSameSide(id)) << id;
  }
  EXPECT_FALSE(GetCountry(1)->IsAtWarWith(2));
}

TEST_F(RelationFlags, AnAnnexedCountryLeavesItsAlliancesWarsAndOffers) {
  CAlliance* league = AddAlliance(alliance_type::kMilitary, {1, 2, 3});
  CWar* war = AddWar({2, 4}, {3});
  auto* offer = new CPeaceOffer;
  offer->from = 2;
  offer->to = 3;
  DiplomacyLists().peace.AddTail(offer);
  RecomputeRelationFlags();
  ASSERT_NE(GetCountryHooks().leaveDiplomacy, nullptr);
  GetCountryHooks().leaveDiplomacy(2);
  EXPECT_EQ(league->members, (std::vector<u32>{1, 3}));
  EXPECT_EQ(war->attackers->members, (std::vector<u32>{4}));
  EXPECT_TRUE(DiplomacyLists().peace.IsEmpty());
  EXPECT_FALSE(Rel(3, 2).atWar);  // its enemies are at peace with it
  EXPECT_TRUE(Rel(3, 4).atWar);
}

TEST_F(RelationFlags, TheProvincesAskTheCountriesWhoFightsWhom) {
  AddWar({1}, {2});
  AddAlliance(alliance_type::kVassalization, {3, 4});
  RecomputeRelationFlags();
  const ProvinceServices& services = GetProvinceServices();
  ASSERT_NE(services.isAtWarWith, nullptr);
  EXPECT_TRUE(services.isAtWarWith(GetCountry(1), 2));
  EXPECT_FALSE(services.isAtWarWith(GetCountry(1), 3));
  EXPECT_FALSE(services.isAtWarWith(nullptr, 2));
  EXPECT_TRUE(services.isOnSameSide(GetCountry(3), 4));
  EXPECT_FALSE(services.isOnSameSide(GetCountry(1), 2));
}

// --- alliance upkeep -----------------------------------------------------------

TEST_F(RelationFlags, AOneMemberAllianceDissolvesAtTheNextTickAWarSideDoesNot) {
  CAlliance* alliance = AddAlliance(alliance_type::kMilitary, {1});
  EXPECT_EQ(Tick(*alliance), 1);
  EXPECT_TRUE(alliance->members.empty());

  auto side = Side({1});
  side->expiry = CGameDate(0, 0, 1);  // long past
  EXPECT_EQ(Tick(*side), 0);
  EXPECT_EQ(side->members.size(), 1u);
}

TEST_F(RelationFlags, AnAllianceWithACallToArmsOrAnOfferStays) {
  CAlliance* called = AddAlliance(alliance_type::kMilitary, {1});
  called->calledToArms = {2};
  called->expiry = CGameDate(0, 0, 9999);
  EXPECT_EQ(Tick(*called), 0);
  CAlliance* offered = AddAlliance(alliance_type::kMilitary, {1});
  offered->openOffers = 1;
  offered->expiry = CGameDate(0, 0, 9999);
  EXPECT_EQ(Tick(*offered), 0);
}

TEST_F(RelationFlags, AnAllianceExpiresAfterItsDateAndTheListDeletesIt) {
  GetSchedulerHooks().currentDate = [] { return CGameDate(0, 0, 1500); };
  CAlliance* alliance = AddAlliance(alliance_type::kDynastic, {1, 2});
  alliance->expiry = CGameDate(0, 0, 1499);
  CAlliance* lasting = AddAlliance(alliance_type::kMilitary, {1, 2});
  lasting->expiry = CGameDate(0, 0, 1500);  // expires after its day, not on it
  CFixedBodyEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  DiplomacyLists().alliances.OfferEvent(tick);
  GetSchedulerHooks().currentDate = nullptr;
  EXPECT_EQ(DiplomacyLists().alliances.GetCount(), 1u);
  EXPECT_EQ(DiplomacyLists().alliances.GetFirst()->value, lasting);
  EXPECT_FALSE(Rel(1, 2).dynasticAlliance);
}

// Frames fall on different dates on each machine of a network game: an
// alliance ends when a date is done, which every machine reaches alike.
TEST_F(RelationFlags, AnAllianceEndsWhenTheDateIsDoneNotInAFrame) {
  GetSchedulerHooks().currentDate = [] { return CGameDate(0, 0, 1500); };
  CAlliance* alliance = AddAlliance(alliance_type::kDynastic, {1, 2});
  alliance->expiry = CGameDate(0, 0, 1499);
  CFixedBodyEvent tick(CQZEVT_TIMER_TICK_LOOP, IdAll);
  GlobalState().HandleEvent(tick);
  EXPECT_EQ(DiplomacyLists().alliances.GetCount(), 1u);

  ASSERT_NE(GetClockHooks().dateDone, nullptr);  // the country area is installed
  GetClockHooks().dateDone();
  GetSchedulerHooks().currentDate = nullptr;
  EXPECT_EQ(DiplomacyLists().alliances.GetCount(), 0u);
  EXPECT_FALSE(Rel(1, 2).dynasticAlliance);
  EXPECT_EQ(GetCountry(1)->lastPeace, CGameDate(0, 0, 1500));
}

TEST_F(RelationFlags, TheStrongestClaimLeadsAnAlliance) {
  CCountry* france = GetCountry(2);
  france->major = 1;
  CAlliance* alliance = AddAlliance(alliance_type::kMilitary, {1, 3, 2, 4});
  alliance->ElectLeader();
  EXPECT_EQ(alliance->members, (std::vector<u32>{2, 1, 3, 4}));
}

// --- war score -------------------------------------------------------------------------

class WarScore : public RelationFlags {
 protected:
  void SetUp() override {
    RelationFlags::SetUp();
    InstallProvinceTable();
    previous_ = GetProvinceServices().cityPopulation;
    GetProvinceServices().cityPopulation = [](const CCity* city) {
      return static_cast<float>(reinterpret_cast<std::uintptr_t>(city));
    };
  }
  void TearDown() override {
    for (u32 id : touched_) {
      CProvince& p = GetProvince(id);
      p.owner = p.controller = nullptr;
      p.city = nullptr;
    }
    GetProvinceServices().cityPopulation = previous_;
    RelationFlags::TearDown();
  }
  // A province of the owner held by the controller, with a city of the
  // population.
  void Place(u32 id, u32 owner, u32 controller, std::uintptr_t population) {
    CProvince& p = GetProvince(id);
    p.owner = GetCountry(owner);
    p.controller = GetCountry(controller);
    p.city = reinterpret_cast<CCity*>(population);
    GetCountry(controller)->controlledProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    touched_.push_back(id);
  }
  std::vector<u32> touched_;
  float (*previous_)(const CCity*) = nullptr;
};

TEST_F(WarScore, ScoresAreHeldAtSixWhileBothSidesHaveCities) {
  CWar* war = AddWar({1}, {3});
  Place(10, 1, 1, 1000);
  Place(20, 3, 3, 1000);
  war->attackerScores.records[1].scores[3] = 40;
  EXPECT_EQ(war->GetWarScore(1, 1, 3), 3);  // 40 / 2, held at 3
  EXPECT_EQ(war->GetWarScore(3, 3, 1), -3);
  Place(21, 3, 1, 800);
  Place(22, 3, 1, 800);
  Place(23, 3, 1, 800);
  Place(24, 3, 1, 800);
  EXPECT_EQ(war->GetWarScore(1, 1, 3), 6);  // 3 + 4 cities, held at 6
  EXPECT_EQ(war->GetWarScore(3, 3, 1), -6);
}

TEST_F(WarScore, HoldingTheCapitalWithNoFullCityLeftIsSeven) {
  CWar* war = AddWar({1}, {3});
  Place(10, 1, 1, 1000);
  Place(20, 3, 1, 1000);  // the defender's capital, taken
  Place(30, 3, 3, 300);   // a colony is no full city
  GetCountry(3)->capital = 20;
  GetCountry(1)->capital = 10;
  EXPECT_EQ(war->GetWarScore(1, 1, 3), 7);
  EXPECT_EQ(war->GetWarScore(3, 3, 1), -7);
  // The side's own score with the other side as a whole.
  EXPECT_EQ(war->GetWarScore(1, 0, 0), 7);
}

TEST_F(WarScore, AScoreAgainstAnEmptySideIsZero) {
  CWar* war = AddWar({1}, {});
  war->attackerScores.records[1].scores[3] = 12;
  EXPECT_EQ(war->GetAttackerScore(1, 0), 0);
  EXPECT_EQ(war->GetAttackerScore(0, 0), 0);
  EXPECT_EQ(war->GetAttackerScore(1, 3), 12);
}

// Scores as a file may give them: their sums neither wrap nor fail, and
// the answers end at the integer's range.
TEST_F(WarScore, HugeScoresFromAFileSumWithoutWrapping) {
  CWar war;
  ASSERT_EQ(ReadInto(war, R"(attackers = { type = war participant = { "ENG" } }
      defenders = { type = war participant = { "FRA" "HAB" } }
      attackerscore = { "ENG" = { "FRA" = 2000000000 "HAB" = 2000000000 } }
      defenderscore = { "FRA" = { "ENG" = 2000000000 } "HAB" = { "ENG" = 2000000000 } } })"),
            0);
  EXPECT_EQ(war.GetAttackerScore(1, 0), 2000000000);  // 4,000,000,000 / 2 defenders
  EXPECT_EQ(war.GetAttackerScore(0, 0), 2000000000);
  EXPECT_EQ(war.GetDefenderScore(0, 2), 2000000000);  // one attacker
  EXPECT_EQ(war.GetDefenderScore(0, 0), 2147483647);  // 4,000,000,000 held at the top
  EXPECT_EQ(war.GetWarScore(1, 1, 2), 0);             // 1,000,000,000 - 1,000,000,000
}

TEST_F(WarScore, AveragesOverTheOpposingSide) {
  CWar* war = AddWar({1}, {3, 4});
  war->attackerScores.records[1].scores[3] = 5;
  war->attackerScores.records[1].scores[4] = 2;
  EXPECT_EQ(war->GetAttackerScore(1, 0), 3);  // 7 / 2
  war->defenderScores.records[3].scores[1] = 4;
  EXPECT_EQ(war->GetDefenderScore(1, 3), 4);
  EXPECT_EQ(war->GetDefenderScore(0, 3), 4);  // 4 / 1 attacker
  EXPECT_EQ(war->GetParticipantRecord(1), &war->attackerScores.records[1]);
  EXPECT_EQ(war->GetParticipantRecord(4), &war->defenderScores.records[4]);
  EXPECT_EQ(war->GetParticipantRecord(99), nullptr);
}

// --- the text blocks ---------------------------------------------------------------------

class DiplomaticText : public RelationFlags {};

TEST_F(DiplomaticText, RelationsRoundTripWithoutDefaultRecords) {
  CRelations& relations = *GetCountry(1)->relations;
  ASSERT_EQ(ReadInto(relations, R"(relation = { tag = "FRA" value = 350 refusetrade = yes
      casusbelli = { type = temporary expirydate = { year = 1500 month = may day = 3 } } }
      relation = { tag = "XYZ" value = 10 }
      relation = { tag = "HAB" value = 0.5 } })"),
            0);
  EXPECT_FLOAT_EQ(relations.At(2)->RawValue(), 350.0f);
  EXPECT_FLOAT_EQ(relations.At(2)->GetValue(), 200.0f);
  EXPECT_TRUE(relations.At(2)->refusesTrade);
  ASSERT_EQ(relations.At(2)->casusBelli.size(), 1u);
  EXPECT_EQ(relations.At(2)->casusBelli[0].temporary, 1);
  EXPECT_EQ(relations.At(2)->TemporaryCasusBelliExpiry(), CGameDate(3, 4, 1500));
  EXPECT_FLOAT_EQ(relations.At(0)->RawValue(), 0.0f);  // the unknown tag lands nowhere

  const std::string text = Written(relations.Write());
  EXPECT_NE(text.find("\"FRA\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"HAB\""), std::string::npos) << text;  // 0.5 is no default
  EXPECT_EQ(text.find("\"POR\""), std::string::npos) << text;  // value 0: not written

  CCountry* copy = GetCountry(4);
  TextFile file(text.substr(text.find('{') + 1));
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(copy->relations->Read(reader), 0);
  EXPECT_FLOAT_EQ(copy->relations->At(2)->RawValue(), 350.0f);
  EXPECT_TRUE(copy->relations->At(2)->refusesTrade);
  ASSERT_EQ(copy->relations->At(2)->casusBelli.size(), 1u);
  copy->relations->At(2)->RemoveTemporaryCasusBelli();
  EXPECT_TRUE(copy->relations->At(2)->casusBelli.empty());
}

// A record of value 0 is left out of a save only when a fresh record would
// read back the same: a host's mark, or a value fallen to 0 from a start
// value of the matrix, is written and read back.
TEST_F(DiplomaticText, ARelationOfValueZeroKeepsItsMarksAndItsValueThroughASave) {
  WriteFile(data_.Path() / "db" / "diplomaticmatrix.csv", ";ENG;FRA;END\nENG;0;5\nEND\n");
  ASSERT_TRUE(LoadDiplomaticMatrix());
  const auto fresh = [] {
    DeleteCountryList();
    for (u32 id : {1u, 2u, 3u, 4u}) CreateCountry(id);
    return GetCountry(1)->relations.get();
  };
  CRelations& england = *fresh();
  ASSERT_FLOAT_EQ(england.At(2)->RawValue(), 100.0f);
  england.At(2)->SetValue(0.0f);
  england.At(3)->warDeclarationPending = 1;
  england.At(4)->allianceQuestionPending = 1;
  const std::string text = Written(england.Write());
  EXPECT_NE(text.find("\"FRA\""), std::string::npos) << text;

  CRelations& loaded = *fresh();
  ASSERT_FLOAT_EQ(loaded.At(2)->RawValue(), 100.0f);
  TextFile file(text.substr(text.find('{') + 1));
  CStatementReader reader(file.Path(), "r");
  ASSERT_EQ(loaded.Read(reader), 0);
  EXPECT_FLOAT_EQ(loaded.At(2)->RawValue(), 0.0f);
  EXPECT_EQ(loaded.At(3)->warDeclarationPending, 1);
  EXPECT_EQ(loaded.At(3)->allianceQuestionPending, 0);
  EXPECT_EQ(loaded.At(4)->allianceQuestionPending, 1);
  EXPECT_EQ(loaded.At(4)->warDeclarationPending, 0);
  EXPECT_EQ(Written(loaded.Write()), text);

  // Cleared marks and a value back at its start leave nothing to write.
  loaded.At(2)->SetValue(100.0f);
  loaded.At(3)->warDeclarationPending = 0;
  loaded.At(4)->allianceQuestionPending = 0;
  const std::string cleared = Written(loaded.Write());
  EXPECT_NE(cleared.find("\"FRA\""), std::string::npos) << cleared;  // 100 is no default
  EXPECT_EQ(cleared.find("callmark"), std::string::npos) << cleared;
  EXPECT_EQ(cleared.find("pendinganswer"), std::string::npos) << cleared;
  EXPECT_EQ(cleared.find(CountryIdToTag(3)), std::string::npos) << cleared;
  EXPECT_EQ(cleared.find(CountryIdToTag(4)), std::string::npos) << cleared;
  ClearDiplomaticMatrix();
}

TEST_F(DiplomaticText, AllianceAndWarBlocksRoundTrip) {
  CAlliance alliance;
  alliance.Init();
  ASSERT_EQ(ReadInto(alliance, R"(type = militaryalliance name = "League" participant = { "FRA", "ENG" }
      startdate = { year = 1495 month = march day = 1 } })"),
            0);
  EXPECT_EQ(alliance.type, alliance_type::kMilitary);
  EXPECT_EQ(alliance.members, (std::vector<u32>{2, 1}));
  EXPECT_EQ(alliance.GetId().kind, kDiplomacyIdKind);
  CAlliance back;
  back.Init();
  const std::string text = Written(alliance.Write());
  ASSERT_EQ(ReadInto(back, text.substr(text.find('{') + 1)), 0) << text;
  EXPECT_EQ(back.type, alliance_type::kMilitary);
  EXPECT_EQ(back.members, alliance.members);
  EXPECT_EQ(back.start, CGameDate(1, 2, 1495));
  EXPECT_EQ(back.GetId(), alliance.GetId());

  CAlliance untyped;
  untyped.Init();
  const std::string untypedText = Written(untyped.Write());
  EXPECT_NE(untypedText.find("type = war"), std::string::npos) << untypedText;

  CWar war;
  ASSERT_EQ(ReadInto(war, R"(attackers = { type = war participant = { "ENG" } }
      defenders = { type = war participant = { "FRA" "HAB" } }
      attackerscore = { "ENG" = { "FRA" = 3 "HAB" = -1 } } date = { year = 1500 month = june day = 0 } })"),
            0);
  EXPECT_EQ(war.attackerScores.records[1].scores[2], 3);
  EXPECT_EQ(war.attackerScores.records[1].scores[3], -1);
  const std::string warText = Written(war.Write());
  CWar warBack;
  ASSERT_EQ(ReadInto(warBack, warText.substr(warText.find('{') + 1)), 0) << warText;
  EXPECT_EQ(warBack.attackers->members, (std::vector<u32>{1}));
  EXPECT_EQ(warBack.defenders->members, (std::vector<u32>{2, 3}));
  EXPECT_EQ(warBack.attackerScores.records[1].scores[3], -1);
  EXPECT_EQ(warBack.start, war.start);
  EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(DiplomaticText, BadBlocksAreReported) {
  CAlliance alliance;
  alliance.Init();
  EXPECT_EQ(ReadInto(alliance, R"(participant = { "ENG" "ZZZ" } })"), -2);
  CWar oneSided;
  EXPECT_EQ(ReadInto(oneSided, R"(attackers = { participant = { "ENG" } } })"), 0);
  EXPECT_FALSE(oneSided.HasBothSides());
  CPeaceOffer offer;
  EXPECT_EQ(ReadInto(offer, R"(provinces = { "12" "1473" } })"), -2);
  CPeaceOffer many;
  EXPECT_EQ(ReadInto(many, R"(provinces = { "1" "2" "3" "4" } from = "ENG" to = "FRA" cash = 100 })"), 0);
  EXPECT_EQ(many.provinceCount, 3u);
  EXPECT_EQ(many.from, 1u);
  const std::vector<std::string>& boxes = boxes_.Messages();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[0].find("Illegal Tag"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("War specified without both attacker and defender "), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("Illegal province id"), std::string::npos) << boxes[2];
}

TEST_F(DiplomaticText, PeaceOfferTermsAndLookUps) {
  CPeaceOffer offer;
  offer.provinceCount = 2;
  offer.cash = 500.0f;  // cost 4 + 2
  offer.value = 2;
  EXPECT_TRUE(offer.IsAcceptable());  // 6 - 4 >= -2
  offer.demanding = 1;
  EXPECT_FALSE(offer.IsAcceptable());  // 2 - 6 < 4
  offer.value = 10;
  EXPECT_TRUE(offer.IsAcceptable());
  offer.annexation = 1;
  EXPECT_FALSE(offer.IsAcceptable());

  // Terms beyond any sound range are weighed as they stand.
  struct Extreme {
    f32 cash;
    i32 value;
    u8 demanding;
    bool acceptable;
  };
  const Extreme extremes[] = {
      {1.0e30f, 0, 0, true},              // a fortune offered
      {1.0e30f, 0, 1, false},             // a fortune demanded
      {-1.0e30f, 0, 0, false},            // a fortune the other side must pay
      {0.0f, -2147483647 - 1, 0, false},  // 0 - 4 < 2,147,483,648
      {0.0f, -2147483647 - 1, 1, false},  // -2,147,483,648 - 0 < 4
      {0.0f, 2147483647, 1, true},
      {std::nanf(""), 0, 0, false},
  };
  for (const Extreme& e : extremes) {
    CPeaceOffer terms;
    terms.cash = e.cash;
    terms.value = e.value;
    terms.demanding = e.demanding;
    EXPECT_EQ(terms.IsAcceptable(), e.acceptable) << e.cash << " " << e.value << " " << int{e.demanding};
  }

  const CObjectId war{kDiplomacyIdKind, 9};
  auto* separate = new CPeaceOffer;
  separate->war = war;
  separate->from = 2;
  separate->to = 1;
  separate->separateFrom = 1;
  DiplomacyLists().peace.AddTail(separate);
  EXPECT_EQ(FindSeparatePeace(war, {2, 3}, 1), separate);
  EXPECT_EQ(FindPeaceBetweenLeaders(war, 1, 2), nullptr);
  EXPECT_EQ(FindMutualSeparatePeace(war, {2}, {1}), nullptr);
  EXPECT_EQ(FindSeparatePeace(CObjectId{kDiplomacyIdKind, 8}, {2, 3}, 1), nullptr);
}

TEST_F(DiplomaticText, MatrixCellsGiveTheStartingValues) {
  WriteFile(data_.Path() / "db" / "diplomaticmatrix.csv", ";ENG;FRA;HAB;POR;END\nENG;0;5;-3;12\nFRA;1;0;0;0\nEND\n");
  ASSERT_TRUE(LoadDiplomaticMatrix());
  DeleteCountryList();
  CCountry* england = CreateCountry(1);
  EXPECT_FLOAT_EQ(england->relations->At(2)->GetValue(), 100.0f);
  EXPECT_FLOAT_EQ(england->relations->At(3)->GetValue(), -60.0f);
  EXPECT_FLOAT_EQ(england->relations->At(5)->RawValue(), 200.0f);  // 240 held at the limit
  ClearDiplomaticMatrix();
}

}  // namespace
}  // namespace qz::test
