// The unit model: the commander, the entry test past a hostile fortress,
// morale names and bands, morale recovery, hostility, and the province
// services the units answer.
#include <gtest/gtest.h>

#include <vector>

#include "core/events/Scheduler.h"
#include "country/economy/LevelTables.h"
#include "country/object/CountryList.h"
#include "military/UnitFixture.h"
#include "military/leaders/LeaderManager.h"
#include "world/provinces/ProvinceServices.h"

namespace qz {
namespace {

// Checks the rules units follow by themselves, mostly without events: who commands, which
// provinces can be entered, how morale is named and recovered, who is hostile, and what happens to
// cargo on deletion. Units come from the fixture's Army and Fleet, and province 0 makes one that
// stands nowhere, which keeps map rules out of a test that does not need them. Leaders are added
// by a small helper, and adding one may reorder the unit's list. Some tests ask through the
// province and leader hooks instead, to show that other areas get the same answers.
class UnitModelTest : public test::UnitFixture {};

// Rank and category are set before AddLeader, because the place in the list depends on the rank.
// The unit keeps the pointer, and the tests do not delete it. Other values, such as manoeuvre, can
// be set on the returned leader afterwards.
CLeader* Leader(CUnit& unit, i32 rank, u32 category = leader_category::kGeneral) {
  auto* leader = new CGeneratedLeader;
  leader->rank = rank;
  leader->category = category;
  unit.AddLeader(leader);
  return leader;
}

TEST_F(UnitModelTest, TheLowestRankCommandsTiesGoToTheEarlierEntryAndTheCommanderStandsFirst) {
  CLandUnit* army = Army(england, 0, 1000);
  // A unit without leaders answers with its default leader, so the commander is not null here.
  EXPECT_EQ(army->GetCommander(), &army->DefaultLeader());

  CLeader* five = Leader(*army, 5);
  CLeader* three = Leader(*army, 3);  // put first: it commands
  EXPECT_EQ(army->GetCommander(), three);
  CLeader* weaker = Leader(*army, 9);  // put first, but the 3 still commands
  EXPECT_EQ(army->GetCommander(), three);
  // A new leader goes to the front, then the commander is moved before him: with 3, 5 in the list,
  // adding 9 gives 9, 3, 5 and then 3, 9, 5.
  EXPECT_EQ(army->Leaders().front(), three);

  // Two of rank 3: the one nearer the front wins.
  CLeader* otherThree = Leader(*army, 3);
  EXPECT_EQ(army->Leaders().front(), otherThree);
  EXPECT_EQ(army->GetCommander(), otherThree);
  EXPECT_EQ(army->Leaders().size(), 4u);
  EXPECT_EQ(five->GetUnit(), army);
  EXPECT_EQ(weaker->GetOwner(), england);
}

// Leaders taken from another unit go to the front one by one in that unit's
// order; on equal ranks the last taken commands.
TEST_F(UnitModelTest, LeadersTakenFromAnotherUnitGoFirstOneByOne) {
  struct Case {
    i32 firstRank;  // rank of the other unit's first leader
    int commander;  // 0 the other's first, 1 its second
  };
  // With all ranks at 25, taking first and then second gives second, first, own, and the tie goes
  // to second at the front. With first at rank 10 the same steps run, but he commands and is moved
  // ahead: first, second, own.
  const Case cases[] = {{25, 1}, {10, 0}};
  for (const Case& c : cases) {
    CLandUnit* army = Army(england, 0, 1000);
    CLandUnit* other = Army(england, 0, 1000);
    CLeader* own = Leader(*army, 25);
    // Second is added before first because later leaders go to the front; the assertion below
    // confirms the order the case relies on.
    CLeader* second = Leader(*other, 25);
    CLeader* first = Leader(*other, c.firstRank);
    ASSERT_EQ(other->Leaders(), (std::vector<CLeader*>{first, second}));
    army->TakeLeadersFrom(*other);
    CLeader* commander = c.commander == 0 ? first : second;
    CLeader* next = c.commander == 0 ? second : first;
    EXPECT_EQ(army->Leaders(), (std::vector<CLeader*>{commander, next, own})) << "first rank " << c.firstRank;
    EXPECT_EQ(army->GetCommander(), commander);
    EXPECT_TRUE(other->Leaders().empty());
    EXPECT_EQ(first->GetUnit(), army);
  }
}

TEST_F(UnitModelTest, AHostileLevelOneFortressAdmitsTwoThousandFiveHundredMenAndNoFewer) {
  CProvince& p = Use(40);
  p.owner = france;
  p.controller = france;
  CityIn(p, 1.0f);
  // England must know the province, or the discovery rule would refuse both armies and hide what
  // the fortress does.
  Know(40, 1);
  AtWar(england, france);

  CLandUnit* small = Army(england, 0, 2499);
  CLandUnit* enough = Army(england, 0, 2500);
  EXPECT_FALSE(small->CanEnterProvince(40));
  EXPECT_TRUE(enough->CanEnterProvince(40));

  // A gun counts as 100 men.
  CLandUnit* guns = Army(england, 0, 0, 0, 25);
  // 25 guns at 100 men each are 2500, exactly the strength needed, without any infantry.
  EXPECT_TRUE(guns->CanEnterProvince(40));
}

TEST_F(UnitModelTest, AnUndiscoveredProvinceNeedsAnExplorerOrTheTechnology) {
  // No country is given knowledge of this province, so the first refusal comes from that, and
  // adding a conquistador to the same army lifts it.
  Use(41);
  CLandUnit* army = Army(england, 0, 1000);
  EXPECT_FALSE(army->CanEnterProvince(41));
  Leader(*army, 3, leader_category::kConquistador);
  EXPECT_TRUE(army->CanEnterProvince(41));
}

TEST_F(UnitModelTest, MoraleNamesBandsAndColours) {
  struct Case {
    f32 morale;
    const char* name;
  };
  // Each lower bound belongs to the better name: 4.5 is still INVINCIBLE and 4.49 is not.
  for (const Case& c : {Case{4.5f, "INVINCIBLE"}, Case{4.49f, "VERYSTRONG"}, Case{3.5f, "VERYSTRONG"},
                        Case{2.5f, "STRONG"}, Case{1.5f, "DISCIPLINED"}, Case{0.75f, "WEAK"},
                        Case{0.25f, "BREAKING"}, Case{0.24f, "PANIC"}}) {
    EXPECT_STREQ(CUnit::GetMoraleLevelName(c.morale), c.name) << c.morale;
  }
  // Bands count the other way, 0 being the best, and here the bound falls to the worse side: 0.81
  // is band 0, but 0.8 is already band 1.
  EXPECT_EQ(CUnit::GetMoraleBand(0.81f), 0);
  EXPECT_EQ(CUnit::GetMoraleBand(0.8f), 1);
  EXPECT_EQ(CUnit::GetMoraleBand(0.2f), 4);
  EXPECT_EQ(CUnit::GetMoraleColour(0.8f), (std::array<u8, 3>{128, 255, 0}));
}

TEST_F(UnitModelTest, RecoveringMoraleMovesThreeTenthsOfTheTargetAndStopsThere) {
  CLandUnit* army = Army(england, 0, 1000);
  army->exiled = 1;  // target 1.0 whatever the country's technology
  army->morale = 1.0f;
  // The answer tells whether morale changed, so an army already at its target gives false.
  EXPECT_FALSE(army->RecoverMorale());
  EXPECT_FLOAT_EQ(army->morale, 1.0f);
  army->morale = 0.5f;
  EXPECT_TRUE(army->RecoverMorale());
  EXPECT_FLOAT_EQ(army->morale, 0.8f);
  EXPECT_TRUE(army->RecoverMorale());
  // 0.8 plus 0.3 would be 1.1, which is held to the target of 1.0.
  EXPECT_FLOAT_EQ(army->morale, 1.0f);
  army->morale = 1.2f;
  // Morale above the target comes down to it in one step, and that counts as a change.
  EXPECT_TRUE(army->RecoverMorale());
  EXPECT_FLOAT_EQ(army->morale, 1.0f);
}

TEST_F(UnitModelTest, UnitsOfOneOwnerOrAnArmyAndAFleetAreNeverHostile) {
  Use(42);
  AtWar(england, france);
  CLandUnit* a = Army(england, 42, 1000);
  CLandUnit* b = Army(england, 42, 1000);
  CLandUnit* enemy = Army(france, 42, 1000);
  CNavalUnit* enemyFleet = Fleet(france, 0, 3);
  EXPECT_FALSE(a->IsHostileTo(*b));
  EXPECT_FALSE(a->IsHostileTo(*a));
  EXPECT_FALSE(a->IsHostileTo(*enemyFleet));
  // Checked before the retreat is set, so that the next answer can differ for no other reason.
  EXPECT_TRUE(a->IsHostileTo(*enemy));
  enemy->SetRetreating();
  EXPECT_FALSE(a->IsHostileTo(*enemy));
}

TEST_F(UnitModelTest, LossEventsGoToTheOwnerOnlyWhenSomethingIsLost) {
  CLandUnit* army = Army(england, 0, 1000);
  // Losses of 0 or less post nothing, which keeps empty events off the network.
  army->PostLosses(0.0f, 0);
  army->PostLosses(-3.0f, 0);
  army->PostSizeLosses(0.0f, 0.0f, 0.0f, 0);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  army->PostLosses(120.0f, 2);
  // One arm above 0 is enough for the event, though the other two lose nothing.
  army->PostSizeLosses(0.0f, 1.0f, 0.0f, 0);
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 2u);
  EXPECT_EQ(GetScheduler().OutgoingPackets()[0]->GetType(), CQZEVT_UNITLOSSES);
  // The packed sizes are fixed here and below, so a field added to either body shows up as a
  // failure.
  EXPECT_EQ(GetScheduler().OutgoingPackets()[0]->GetSize(), 36);
  EXPECT_EQ(GetScheduler().OutgoingPackets()[1]->GetType(), CQZEVT_UNITSIZELOSSES);
  EXPECT_EQ(GetScheduler().OutgoingPackets()[1]->GetSize(), 44);
}

TEST_F(UnitModelTest, TheProvinceAsksTheUnitsForOwnerStrengthCommanderAndActivity) {
  Use(43);
  AtWar(england, france);
  CLandUnit* army = Army(france, 43, 3000, 1000, 5);
  CLeader* leader = Leader(*army, 2);
  const ProvinceServices& s = GetProvinceServices();
  EXPECT_EQ(s.unitOwner(army), france);
  // 3000 foot, 1000 horse and 5 guns at 100 men each make 4500.
  EXPECT_EQ(s.unitStrength(army), 4500);
  EXPECT_EQ(s.unitCommander(army), leader);
  EXPECT_TRUE(GetProvince(43).HasEnemyUnitOf(1));
  // An exiled army counts as inactive, so the province no longer reports an enemy although the war
  // goes on and the army has not moved.
  army->exiled = 1;
  EXPECT_TRUE(s.unitInactive(army));
  EXPECT_FALSE(GetProvince(43).HasEnemyUnitOf(1));
}

TEST_F(UnitModelTest, AnArrivingLeaderFindsTheStrongestUnitForItsLeadersAndAdmiralsAFleet) {
  CLandUnit* led = Army(england, 0, 9000);
  Leader(*led, 4);
  CLandUnit* fresh = Army(england, 0, 5000);  // 5,000 / 1 beats 9,000 / 2
  CNavalUnit* fleet = Fleet(england, 0, 4);
  // Lives on the stack and joins no unit: the hook just answers with the id of the unit that suits
  // it.
  CGeneratedLeader general;
  general.SetOwner(england);
  // Strength is divided by the leaders already there plus one, so the larger army's 4500 loses to
  // 5000.
  EXPECT_EQ(GetLeaderUnitHooks().findUnitForLeader(general), fresh->GetId());
  CGeneratedLeader admiral;
  admiral.category = leader_category::kAdmiral;
  admiral.SetOwner(england);
  EXPECT_EQ(GetLeaderUnitHooks().findUnitForLeader(admiral), fleet->GetId());
  EXPECT_TRUE(GetLeaderUnitHooks().unitIsFleet(fleet->GetId()));
  EXPECT_TRUE(GetLeaderUnitHooks().unitHasLeader(led->GetId()));
  EXPECT_FALSE(GetLeaderUnitHooks().unitHasLeader(fresh->GetId()));
}

TEST_F(UnitModelTest, UnitCountsAndLeaderCountsFollowTheUnits) {
  CLandUnit* army = Army(england, 0, 1500, 999, 3);
  Fleet(england, 0, 2, 1, 4);
  Leader(*army, 4, leader_category::kConquistador);
  Leader(*army, 5, leader_category::kExplorer);
  Leader(*army, 6, leader_category::kExplorer);
  england->units.Each([](CNamedObject* unit) { static_cast<CUnit*>(unit)->AddToCountryTotals(); });
  EXPECT_EQ(england->unitCounts[kInfantry], 1500);
  EXPECT_EQ(england->unitCounts[kCavalry], 999);
  EXPECT_EQ(england->unitCounts[kArtillery], 3);
  EXPECT_EQ(england->unitCounts[kWarships], 2);
  EXPECT_EQ(england->unitCounts[kTransports], 4);
  england->CountUnitsByState();
  EXPECT_EQ(england->leaderCounts, (std::array<i32, 2>{1, 2}));
  army->RemoveFromCountryTotals();
  // The first call brings the infantry from 1500 to 0; the second would go to -1500 and is held at
  // 0. The fleet's counts are not touched by either.
  army->RemoveFromCountryTotals();  // never below 0
  EXPECT_EQ(england->unitCounts[kInfantry], 0);
  EXPECT_EQ(england->unitCounts[kWarships], 2);

  auto* pending = new CNavalUnit(england);
  pending->galleys = 3;
  england->unitsUnderConstruction.AddTail(pending);
  EXPECT_FLOAT_EQ(england->GetGalleysUnderConstruction(), 3.0f);
}

TEST_F(UnitModelTest, AUnitDeletedWithItsCountryIsDeletedOnceWithTheArmyAboard) {
  Use(44, 5);
  CNavalUnit* fleet = Fleet(england, 44, 0, 0, 4);
  CLandUnit* army = Army(england, 0, 2000);
  fleet->Embark(*army);
  // 2000 men make 2 regiments, so the army is known to be aboard before the country goes.
  EXPECT_EQ(fleet->GetCargoRegiments(), 2);
  // The country deletes both from its list; the fleet must not delete the
  // army a second time (the sanitizer build sees a double delete).
  DeleteCountryList();
  // Both pointers would otherwise point to deleted countries while tear-down runs.
  england = nullptr;
  france = nullptr;
  EXPECT_TRUE(GetProvince(44).units->IsEmpty());
}

TEST_F(UnitModelTest, AnArmyDeletedAboardLeavesItsFleetAndAFleetDeletedAloneTakesItsArmies) {
  Use(45, 5);
  CNavalUnit* fleet = Fleet(england, 45, 0, 0, 4);
  CLandUnit* army = Army(england, 0, 2000);
  CLandUnit* second = Army(england, 0, 1000);
  fleet->Embark(*army);
  fleet->Embark(*second);
  delete army;
  // The army of 2000 took its 2 regiments with it, leaving the 1 of the second army, so the fleet
  // keeps no pointer to the deleted one.
  EXPECT_EQ(fleet->GetCargoRegiments(), 1);
  EXPECT_EQ(england->units.GetCount(), 2u);
  delete fleet;
  // Of the three units two were left, and deleting the fleet took the army aboard off the
  // country's list as well.
  EXPECT_EQ(england->units.GetCount(), 0u);
}


// Conquistadors and explorers with the country's units in the province
// count by their manoeuvre; generals, other provinces and other countries'
// leaders do not, and nothing below 0 is answered.
TEST_F(UnitModelTest, TheBestConquistadorOrExplorerInTheProvinceCounts) {
  Use(40);
  Use(41);
  EXPECT_FLOAT_EQ(england->GetBestLeaderValueInProvince(40), 0.0f);
  CLandUnit* first = Army(england, 40, 1000);
  // A value below 0 must not be answered, so this leader leaves the result at 0 and not at -2.
  Leader(*first, 25, leader_category::kConquistador)->manoeuvre = -2;
  EXPECT_FLOAT_EQ(england->GetBestLeaderValueInProvince(40), 0.0f);
  Leader(*first, 25, leader_category::kConquistador)->manoeuvre = 3;
  Leader(*first, 25, leader_category::kGeneral)->manoeuvre = 6;
  CLandUnit* second = Army(england, 40, 1000);
  Leader(*second, 25, leader_category::kExplorer)->manoeuvre = 4;
  Leader(*second, 25, leader_category::kAdmiral)->manoeuvre = 5;
  CLandUnit* away = Army(england, 41, 1000);
  Leader(*away, 25, leader_category::kConquistador)->manoeuvre = 5;
  CLandUnit* foreign = Army(france, 40, 1000);
  Leader(*foreign, 25, leader_category::kExplorer)->manoeuvre = 6;
  // Of England's leaders here just -2, 3 and 4 qualify, and 4 is the highest. The general's 6, the
  // admiral's 5, the 5 in province 41 and the French 6 are higher, so counting one of them by
  // mistake would show.
  EXPECT_FLOAT_EQ(england->GetBestLeaderValueInProvince(40), 4.0f);
  EXPECT_FLOAT_EQ(england->GetBestLeaderValueInProvince(41), 5.0f);
  EXPECT_FLOAT_EQ(france->GetBestLeaderValueInProvince(40), 6.0f);
  EXPECT_FLOAT_EQ(france->GetBestLeaderValueInProvince(41), 0.0f);
}

}  // namespace
}  // namespace qz
