// The order checks of units and stacks at their limits: splitting at 2,000
// men, merging in one province, the siege and assault strengths before a
// fortress of level 3, and the assault's side and morale.
#include <gtest/gtest.h>

#include <filesystem>

#include "UnitFixture.h"
#include "core/files/DataPath.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "military/units/UnitOrderChecks.h"
#include "military/units/UnitStack.h"
#include "support/TestSupport.h"

namespace qz::test {
namespace {

class UnitOrderChecks : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    const std::filesystem::path root = DataRoot();
    SetDataRoot(TestDataDir());
    LoadLevelTables();
    SetDataRoot(root);
    // Combats of kind 4 (a siege the units besiege) are the test's objects.
    GetUnitHooks().combatKind = [](const CNamedObject* combat) { return combat == Siege() ? 4 : 1; };
  }
  void TearDown() override {
    FreeLevelTables();
    UnitFixture::TearDown();
  }
  static CNamedObject* Siege() {
    static CNamedObject siege("siege");
    return &siege;
  }
};

TEST_F(UnitOrderChecks, AnArmySplitsFromTwoThousandMenAndNeverAboard) {
  CLandUnit* army = Army(england, 201, 1999.0f);
  EXPECT_FALSE(CanSplitUnit(*army));
  army->infantry = 1000.0f;
  army->cavalry = 900.0f;
  army->artillery = 1.0f;  // 100 men a gun
  EXPECT_TRUE(CanSplitUnit(*army));
  CNavalUnit* fleet = Fleet(england, 0, 9.0f);
  EXPECT_FALSE(CanSplitUnit(*fleet));
  fleet->transports = 1.0f;
  EXPECT_TRUE(CanSplitUnit(*fleet));
  army->carrier = fleet;
  EXPECT_FALSE(CanSplitUnit(*army));
  army->carrier = nullptr;
}

TEST_F(UnitOrderChecks, OnlyTwoUnitsInOneProvinceMerge) {
  CLandUnit* a = Army(england, 201, 1000.0f);
  CLandUnit* b = Army(england, 202, 1000.0f);
  CUnitStack stack;
  stack.Add(a);
  EXPECT_FALSE(CanMergeUnits(stack));
  stack.Add(b);
  EXPECT_FALSE(CanMergeUnits(stack));
  b->MoveToProvince(201);
  EXPECT_TRUE(CanMergeUnits(stack));
  EXPECT_TRUE(IsStackFree(stack));
  EXPECT_TRUE(IsUnitIdle(*a));
}

// Level 3: the siege needs 9,000 whole men and guns, the assault 18,000.
TEST_F(UnitOrderChecks, StrengthsBeforeAFortressOfLevelThree) {
  CityIn(Use(201), 3.0f);
  CLandUnit* army = Army(england, 201, 8999.0f);
  EXPECT_FALSE(HasSiegeStrength(*army));  // not yet at the siege
  army->CombatStarted(Siege(), 1);
  ASSERT_TRUE(army->IsBesieging());
  struct Row {
    f32 men;
    bool siege;
    bool assault;
  };
  for (const Row& row : {Row{8999.0f, false, false}, Row{9000.0f, true, false}, Row{17999.0f, true, false},
                         Row{18000.0f, true, true}}) {
    SCOPED_TRACE(row.men);
    army->infantry = row.men;
    EXPECT_EQ(HasSiegeStrength(*army), row.siege);
    EXPECT_EQ(HasAssaultStrength(*army), row.assault);
  }
  // Without a city there is no fortress to be strong enough for.
  GetProvince(201).city = nullptr;
  EXPECT_FALSE(HasSiegeStrength(*army));
  EXPECT_FALSE(HasAssaultStrength(*army));
  army->CombatEnded(Siege());
}

TEST_F(UnitOrderChecks, AnAssaultNeedsTheSideAndHalfTheLandMorale) {
  england->technology->SetLevel(kLandTech, 1);
  CityIn(Use(201), 2.0f);
  CLandUnit* army = Army(england, 201, 5000.0f);
  CUnitStack stack;
  stack.Add(army);
  EXPECT_FALSE(england->CanAssault(stack));  // the first unit fights nowhere
  army->CombatStarted(Siege(), 1);
  static f32 sideMorale = 0.0f;
  GetUnitHooks().combatSideOf = [](const CNamedObject*, const CUnit&, u32& country, f32& morale) {
    country = 1;
    morale = sideMorale;
    return true;
  };
  const f32 half = 0.5f * england->GetLandMorale();
  sideMorale = half;
  EXPECT_TRUE(england->CanAssault(stack));
  sideMorale = half - 0.01f;
  EXPECT_FALSE(england->CanAssault(stack));
  sideMorale = half;
  EXPECT_FALSE(france->CanAssault(stack));  // the side is England's
  army->CombatEnded(Siege());
}

TEST_F(UnitOrderChecks, NativesAreAttackedFromAStandingArmy) {
  Use(201).natives = 0;
  CLandUnit* army = Army(england, 201, 1000.0f);
  EXPECT_FALSE(CanAttackNatives(*army));
  GetProvince(201).natives = 1;
  EXPECT_TRUE(CanAttackNatives(*army));
}

}  // namespace
}  // namespace qz::test
