// What a group of units adds up to and the questions asked of it.
#include <gtest/gtest.h>

#include <vector>

#include "UnitFixture.h"
#include "military/units/UnitStack.h"

namespace qz::test {
namespace {

// Checks what CUnitStack adds up over the units listed in it and how it answers questions about
// them. The tests build armies and fleets through the fixture, put them in a stack and compare its
// answers with hand-counted figures or with the units' own getters. England answers to country id
// 1 and France to id 2, and AtWar is what makes their units hostile. The later tests change the
// list while it is walked or viewed, and replace hooks to watch what a call posts or hides.
class UnitStackTest : public UnitFixture {};

// Each arm is rounded up on its own, men to the started 1,000 and guns to the started 10, and the
// three are added. So 11 guns make 2, and 1,000 foot with 1 horse and 1 gun make 1 + 1 + 1 = 3.
TEST_F(UnitStackTest, RegimentsCountStartedThousandsOfMenAndTensOfGuns) {
  const struct {
    f32 infantry;
    f32 cavalry;
    f32 artillery;
    i32 regiments;
  } cases[] = {
      {1, 0, 0, 1}, {1000, 0, 0, 1}, {1001, 0, 0, 2}, {0, 1001, 0, 2},
      {0, 0, 10, 1}, {0, 0, 11, 2}, {0, 0, 0, 0},  {1000, 1, 1, 3},
  };
  for (const auto& c : cases) {
    CUnitStack stack;
    stack.Add(Army(england, 0, c.infantry, c.cavalry, c.artillery));
    EXPECT_EQ(stack.CountLandRegiments(), c.regiments) << c.infantry << " " << c.cavalry << " " << c.artillery;
  }
}

TEST_F(UnitStackTest, AnEmptyStackGivesNothing) {
  const CUnitStack stack;
  CLandUnit* other = Army(france, 0, 1000);
  EXPECT_EQ(stack.TotalSize(), 0);
  EXPECT_EQ(stack.TotalSizeOf(1), 0);
  EXPECT_EQ(stack.TotalHostileSize(*england), 0);
  EXPECT_EQ(stack.TotalUnitStrength(), 0);
  EXPECT_EQ(stack.TotalStrengthF(), 0.0f);
  EXPECT_EQ(stack.TotalStrength(), 0.0f);
  EXPECT_EQ(stack.TotalFire(), 0.0f);
  EXPECT_EQ(stack.TotalShock(), 0.0f);
  EXPECT_EQ(stack.TotalInfantry() + stack.TotalCavalry() + stack.TotalArtillery(), 0);
  EXPECT_EQ(stack.CountLandRegiments() + stack.CargoRoom() + stack.CargoAboard() + stack.FreeRoomOf(1), 0);
  EXPECT_EQ(stack.LandValueA() + stack.LandValueB(), 0.0f);
  EXPECT_EQ(stack.AverageMorale(), 0.0f);
  EXPECT_EQ(stack.HighestSiegeRating(), 0);
  EXPECT_EQ(stack.BestCommander(), nullptr);
  EXPECT_EQ(stack.DominantCountry(), nullptr);
  // Both start at -1 so that the zero sum below shows the call clears them even when it finds no
  // unit of the country.
  f32 fire = -1, shock = -1;
  EXPECT_EQ(stack.GetStrengthOf(1, fire, shock), nullptr);
  EXPECT_EQ(fire + shock, 0.0f);
  const CArmTotals land = stack.HostileLandTotals(*england);
  EXPECT_EQ(land.first + land.second + land.third, 0);
  EXPECT_EQ(land.commander, nullptr);
  // With no units the All questions answer no instead of holding vacuously, so a yes means at
  // least one unit.
  EXPECT_FALSE(stack.AllInOneProvince());
  EXPECT_FALSE(stack.AllIdleTogether());
  EXPECT_FALSE(stack.AllHostileTo(*other));
  EXPECT_FALSE(stack.AllFleetsCanUnload(300));
  EXPECT_FALSE(stack.AnyMoving() || stack.AnySelected() || stack.HasUnitOf(1) || stack.HasUnitThatCanExplore());
}

TEST_F(UnitStackTest, SizesArmsAndCargo) {
  CUnitStack stack;
  CLandUnit* army = Army(england, 0, 1500.5f, 200, 3.7f);
  CNavalUnit* fleet = Fleet(england, 0, 2, 1, 3);  // room 2 + 1 + 2 × 3 = 9
  CLandUnit* french = Army(france, 0, 700);
  for (CUnit* unit : std::vector<CUnit*>{army, fleet, french}) stack.Add(unit);
  // The embarked army is not added to the stack itself, so it shows in CargoAboard and not in the
  // land sums.
  fleet->Embark(*Army(england, 0, 2000));  // 2 regiments aboard
  // Men and guns as 100 men (1,500 + 200 + 300), 5,000 a ship (3 × 5,000).
  EXPECT_EQ(stack.TotalSize(), army->GetSize() + fleet->GetSize() + 700);
  EXPECT_EQ(stack.TotalSizeOf(2), 700);
  EXPECT_EQ(stack.TotalInfantry(), 1500 + 3 + 700);  // the fleet's transports count as its third arm
  EXPECT_EQ(stack.TotalCavalry(), 200 + 1);
  EXPECT_EQ(stack.TotalArtillery(), 3 + 2);
  EXPECT_EQ(stack.LandInfantry(), 2200);
  EXPECT_EQ(stack.LandCavalry(), 200);
  EXPECT_EQ(stack.LandArtillery(), 3);
  EXPECT_EQ(stack.NavalWarships(), 2);
  EXPECT_EQ(stack.NavalGalleys(), 1);
  EXPECT_EQ(stack.NavalTransports(), 3);
  // The 1,500.5 foot start 2 regiments, the 200 horse 1, the 3.7 guns 1 and the French foot 1.
  // Pooling foot and horse would give one fewer.
  EXPECT_EQ(stack.CountLandRegiments(), 2 + 1 + 1 + 1);
  EXPECT_EQ(stack.CargoRoom(), 9);
  EXPECT_EQ(stack.CargoAboard(), 2);
  // Free room is asked by country: England has 9 - 2 = 7 left, while France has an army in the
  // stack but no fleet, hence 0.
  EXPECT_EQ(stack.FreeRoomOf(1), 7);
  EXPECT_EQ(stack.FreeRoomOf(2), 0);
  EXPECT_FLOAT_EQ(stack.TotalFire(), army->GetFire() + fleet->GetFire() + french->GetFire());
  EXPECT_FLOAT_EQ(stack.LandValueA(), army->SiegeFire() + french->SiegeFire());
  EXPECT_FLOAT_EQ(stack.LandValueB(), army->SiegeShock() + french->SiegeShock());
  // War is looked up at the time of the call: the same stack holds nothing hostile to England now
  // and 700 men once AtWar has run.
  EXPECT_EQ(stack.TotalHostileSize(*england), 0);
  AtWar(england, france);
  EXPECT_EQ(stack.TotalHostileSize(*england), 700);
  const CArmTotals hostile = stack.HostileLandTotals(*england);
  EXPECT_EQ(hostile.first, 700);
  EXPECT_EQ(hostile.second + hostile.third, 0);
  EXPECT_EQ(hostile.commander, french->GetCommander());
  EXPECT_EQ(stack.HostileNavalTotals(*england).commander, nullptr);
}

// The stack counts a fleet's room by its whole ships, a part-ship left out.
TEST_F(UnitStackTest, CargoRoomCountsOnlyWholeShips) {
  CUnitStack stack;
  // Each kind of ship is cut to whole ships before it is multiplied. Adding the fractions first
  // would give 1.5 + 0.5 + 5 = 7.
  CNavalUnit* fleet = Fleet(england, 0, 1.5f, 0.5f, 2.5f);  // 1 + 0 + 2 × 2 = 5
  stack.Add(fleet);
  fleet->Embark(*Army(england, 0, 2000));  // 2 regiments aboard
  EXPECT_EQ(stack.CargoRoom(), 5);
  EXPECT_EQ(stack.CargoAboard(), 2);
  EXPECT_EQ(stack.FreeRoomOf(1), 3);
}

TEST_F(UnitStackTest, MoraleIsWeightedBySizeAndZeroWithoutSize) {
  CUnitStack stack;
  CLandUnit* big = Army(england, 0, 3000);
  CLandUnit* small = Army(england, 0, 1000);
  big->morale = 2.0f;
  small->morale = 4.0f;
  stack.Add(big);
  stack.Add(small);
  EXPECT_FLOAT_EQ(stack.AverageMorale(), 2.5f);  // (6,000 + 4,000) / 4,000
  CUnitStack empty;
  // An army of no men leaves a total size of 0 to divide by, so the answer must be 0 whatever
  // morale the unit carries.
  CLandUnit* none = Army(england, 0, 0);
  none->morale = 3.0f;
  empty.Add(none);
  EXPECT_EQ(empty.AverageMorale(), 0.0f);
  stack.SetMorale(1.5f);
  EXPECT_EQ(big->morale, 1.5f);
  EXPECT_EQ(small->morale, 1.5f);
}

// The country in front gives way only to a larger total, not to an equal one. France heads the
// list, so a tie does not simply fall to the country listed first.
TEST_F(UnitStackTest, TheFirstCountryToReachTheLargestTotalDominates) {
  CUnitStack stack;
  stack.Add(Army(france, 0, 1000));
  stack.Add(Army(england, 0, 2000));
  stack.Add(Army(france, 0, 1000));  // France draws level at 2,000: England stays ahead
  EXPECT_EQ(stack.DominantCountry(), england);
  stack.Add(Army(france, 0, 1));
  EXPECT_EQ(stack.DominantCountry(), france);
}

// Rank 5 beats rank 10, and b is listed before c. GetStrengthOf looks at one country only, so for
// France it returns c's commander although b's leads the whole stack.
TEST_F(UnitStackTest, TheBestCommanderHasTheLowestRankTheFirstOnEqualRanks) {
  CUnitStack stack;
  CLandUnit* a = Army(england, 0, 1000);
  CLandUnit* b = Army(england, 0, 1000);
  CLandUnit* c = Army(france, 0, 1000);
  a->DefaultLeader().rank = 10;
  b->DefaultLeader().rank = 5;
  c->DefaultLeader().rank = 5;
  for (CUnit* unit : std::vector<CUnit*>{a, b, c}) stack.Add(unit);
  EXPECT_EQ(stack.BestCommander(), &b->DefaultLeader());
  f32 fire = 0, shock = 0;
  EXPECT_EQ(stack.GetStrengthOf(2, fire, shock), &c->DefaultLeader());
  EXPECT_FLOAT_EQ(fire, c->GetFire());
  EXPECT_FLOAT_EQ(shock, c->GetShock());
}

TEST_F(UnitStackTest, TheSiegeRatingTakesTheDefaultLeaderOfAUnitWithoutLeaders) {
  CUnitStack stack;
  CLandUnit* plain = Army(england, 0, 1000);
  CLandUnit* led = Army(england, 0, 1000);
  plain->DefaultLeader().siege = 3;
  led->DefaultLeader().siege = 1;
  auto* leader = new CGeneratedLeader;  // the army owns it from now on
  leader->siege = 5;
  led->AddLeader(leader);
  stack.Add(plain);
  EXPECT_EQ(stack.HighestSiegeRating(), 3);
  stack.Add(led);
  EXPECT_EQ(stack.HighestSiegeRating(), 5);
  // Raised after both units were added, so the rating has to be worked out anew on each call.
  plain->DefaultLeader().siege = 7;
  EXPECT_EQ(stack.HighestSiegeRating(), 7);
}

TEST_F(UnitStackTest, PlaceIdlenessAndHostility) {
  Use(300);
  Use(301);
  CUnitStack stack;
  CLandUnit* a = Army(england, 300, 1000);
  CLandUnit* b = Army(england, 300, 1000);
  stack.Add(a);
  stack.Add(b);
  EXPECT_TRUE(stack.AllInOneProvince());
  EXPECT_TRUE(stack.AllIdleTogether());
  EXPECT_TRUE(stack.HasUnitOf(1));
  EXPECT_FALSE(stack.HasUnitOf(2));
  // A path makes the unit moving while it still stands in 300, so the question of place stays yes
  // and only idleness fails.
  b->SetMovePath(true, {301});
  EXPECT_TRUE(stack.AnyMoving());
  EXPECT_TRUE(stack.AllInOneProvince());
  EXPECT_FALSE(stack.AllIdleTogether());
  b->SetMovePath(true, {});
  b->MoveToProvince(301);
  EXPECT_FALSE(stack.AllInOneProvince());
  b->selected = 1;
  EXPECT_TRUE(stack.AnySelected());

  CLandUnit* enemy = Army(france, 300, 1000);
  EXPECT_FALSE(stack.AllHostileTo(*enemy));
  AtWar(england, france);
  EXPECT_TRUE(stack.AllHostileTo(*enemy));
  stack.Add(Fleet(england, 0, 1));  // an army and a fleet are never hostile
  EXPECT_FALSE(stack.AllHostileTo(*enemy));
}

TEST_F(UnitStackTest, AUnitRemovedInsideAWalkDoesNotStopIt) {
  CUnitStack stack;
  std::vector<CUnit*> units;
  for (int i = 0; i < 4; ++i) {
    units.push_back(Army(england, 0, 1000));
    stack.Add(units.back());
  }
  std::vector<CUnit*> seen;
  // The callback removes the unit it was handed, so the walk may not depend on that unit's place
  // in the list after the call.
  stack.ForEachUnit([&](CUnit* unit) {
    seen.push_back(unit);
    stack.Remove(unit);
  });
  EXPECT_EQ(seen, units);
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_FALSE(stack.Remove(units[0]));
}

TEST_F(UnitStackTest, AViewChangesTheListItViewsAndAddAllAppendsInOrder) {
  Use(300);
  CLandUnit* a = Army(england, 300, 1000);
  CLandUnit* b = Army(england, 300, 1000);
  // Built on the province's list, this stack works on that list itself, while the default-built
  // group below has its own. Remove through the view therefore takes a out of province 300, and
  // the group still lists it.
  CUnitStack view(GetProvince(300).units.get());
  EXPECT_EQ(view.GetCount(), 2u);
  CUnitStack group;
  group.AddAll(view);
  group.AddAll(group);  // nothing: a stack does not append itself
  EXPECT_EQ(group.GetCount(), 2u);
  EXPECT_EQ(CTypedPtrList<CUnit>::ValueOf(group.Units().GetFirst()), a);
  EXPECT_TRUE(view.Remove(a));
  EXPECT_FALSE(GetProvince(300).units->Contains(a));
  EXPECT_TRUE(group.Contains(a));  // the group keeps its own list
  EXPECT_TRUE(group.Contains(b));
  GetProvince(300).units->AddTail(a);
}

TEST_F(UnitStackTest, AttritionLossesArePostedOnTheHostOnly) {
  Use(300).owner = england;
  GetProvince(300).controller = england;
  Know(300, 1);
  GetUnitHooks().provinceAttritionRate = [](const CProvince&, const CCountry*, bool) { return 10; };
  CUnitStack stack;
  stack.Add(Army(england, 300, 20000));
  stack.Add(Army(england, 300, 20000));
  // The client's turn comes first, while the outgoing queue is still empty; then the host posts
  // one event for each army.
  GetRouterHooks().isHost = [] { return false; };
  stack.PostAttritionLosses();
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  GetRouterHooks().isHost = [] { return true; };
  stack.PostAttritionLosses();
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 2u);
  for (const auto& packet : GetScheduler().OutgoingPackets()) EXPECT_EQ(packet->GetType(), CQZEVT_UNITLOSSES);
}

TEST_F(UnitStackTest, ASelectedUnitShowsItsPathArrowsUntilItLeavesTheSelection) {
  // Static so that the hook's lambda can reach it without a capture, and cleared because it
  // outlives the test.
  static std::vector<CUnit*> hidden;
  hidden.clear();
  GetUnitHooks().hidePathArrows = [](CUnit& unit) { hidden.push_back(&unit); };
  CLandUnit* a = Army(england, 0, 1000);
  CLandUnit* b = Army(england, 0, 2000);
  CUnitStack selection;
  selection.Select(a);
  selection.Select(b);
  selection.Select(a);  // already selected: listed once
  EXPECT_EQ(selection.GetCount(), 2u);
  EXPECT_EQ(a->selected, 1);
  EXPECT_EQ(a->arrowsShown, 1);
  EXPECT_TRUE(selection.AnySelected());
  EXPECT_TRUE(selection.Deselect(a));
  EXPECT_FALSE(selection.Deselect(a));
  EXPECT_EQ(a->selected, 0);
  EXPECT_EQ(a->arrowsShown, 0);
  EXPECT_EQ(hidden, std::vector<CUnit*>{a});
  selection.ClearSelection();
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_EQ(b->selected, 0);
  EXPECT_EQ(b->arrowsShown, 0);
  // Each unit is reported once: the failed second Deselect of a did not hide its arrows again.
  EXPECT_EQ(hidden, (std::vector<CUnit*>{a, b}));
  selection.Select(nullptr);
  EXPECT_TRUE(selection.IsEmpty());
}

}  // namespace
}  // namespace qz::test
