// The stability tax table, the building-cost classes, unit prices, upkeep,
// build times and the arms a country may field.
#include "country/economy/EconomyTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/events/EventTypes.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/CountryTestSupport.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/rulers/ModifierSet.h"
#include "country/state/GlobalState.h"
#include "world/map/WorldNames.h"

namespace qz::test {
namespace {

class EconomyTables : public CountryTest {
 protected:
  // The tax table, the cost classes, the level tables and the fantasy setting are global, so they
  // are reset before and after each test. A test then sees only the files and classes it sets up
  // itself.
  void SetUp() override {
    CountryTest::SetUp();
    ResetTaxStabilityTable();
    ClearBuildingCostClasses();
    FreeLevelTables();
    GlobalState().fantasy = 0;
  }
  void TearDown() override {
    GlobalState().fantasy = 0;
    ResetTaxStabilityTable();
    ClearBuildingCostClasses();
    FreeLevelTables();
    CountryTest::TearDown();
  }
  // Only puts the text into the test's db folder; the matching Load function must be called
  // afterwards for it to take effect.
  void Write(const char* name, std::string_view text) { WriteFile(data_.Path() / "db" / name, text); }
};

TEST_F(EconomyTables, TaxStabilityRows) {
  // The first line is a header. Rows may come in any order, since the stability in the first
  // column picks the place, and one above the range counts as 3. The tax column is a percentage on
  // top of 1: 25 gives 1.25 and -50 gives 0.5. Reading stops after seven rows, so the row for -4
  // has no effect.
  Write("tax_stab.csv", "stability;tax\n2;25\n9;40\n-3;-50\n0;0\n1;10\n-1;-10\n-2;-20\n-4;99\n");
  LoadTaxStabilityTable();
  EXPECT_FLOAT_EQ(StabilityTaxFactor(2), 1.25f);
  EXPECT_FLOAT_EQ(StabilityTaxFactor(3), 1.40f);  // the row for 9
  EXPECT_FLOAT_EQ(StabilityTaxFactor(-3), 0.5f);
  EXPECT_FLOAT_EQ(StabilityTaxFactor(-4), 1.0f);  // an eighth row is not read
  // A stability outside -3 to 3 is not pulled into the range when asked for; it gives the neutral
  // factor 1.
  EXPECT_FLOAT_EQ(StabilityTaxFactor(5), 1.0f);
  CCountry country;
  country.SetStability(2);
  // At stability 2 the factor is 1.25, so 8 becomes 8 × 1.25 = 10.
  EXPECT_DOUBLE_EQ(country.ApplyStabilityTaxFactor(8.0f), 10.0);
}

// No file is written here, so both loads find nothing: the factor stays at 1.0 and the class at 0.
TEST_F(EconomyTables, MissingFilesLeaveTheDefaults) {
  LoadTaxStabilityTable();
  LoadBuildingCosts();
  EXPECT_FLOAT_EQ(StabilityTaxFactor(-3), 1.0f);
  EXPECT_EQ(BuildingCostClass(1, kClassInfantry), 0u);
}

TEST_F(EconomyTables, BuildingCostRows) {
  Write("buildingcosts.csv", "tag;i;c;a;w;g;t\nENG;A;B;C;D;X;A\nQQQ;A\nFRA;D;D;D;D;D;D\nEND;\nSPA;A;A;A;A;A;A\n");
  LoadBuildingCosts();
  // The letters A to D become classes 1 to 4, and X, which is no class, becomes 0. The columns
  // follow the slot order.
  const u32 expected[] = {1, 2, 3, 4, 0, 1};
  for (u32 slot = 0; slot < kCostClassSlots; ++slot) EXPECT_EQ(BuildingCostClass(1, slot), expected[slot]) << slot;
  EXPECT_EQ(BuildingCostClass(2, kClassGalleys), 4u);  // after an unknown tag
  EXPECT_EQ(BuildingCostClass(8, kClassInfantry), 0u);  // after END
  // An id without a row of its own gets class 0.
  EXPECT_EQ(BuildingCostClass(99, 0), 0u);
}

// Both changes are cut at the ends of the range: 5 steps up stop at 3, and 3 - 10 = -7 becomes -3.
// At the top there is nothing left to research, so CanAdvance is false.
TEST_F(EconomyTables, StabilityStaysWithinItsRange) {
  CCountry country;
  country.IncreaseStability(5);
  EXPECT_EQ(country.GetStability(), 3);
  EXPECT_FALSE(country.technology->Stability().CanAdvance());
  country.DecreaseStability(10);
  EXPECT_EQ(country.GetStability(), -3);
}

// A price is the base of the unit's class times 1 + inflation, and never falls below 1.
TEST_F(EconomyTables, UnitPricesByClass) {
  CCountry* country = CreateCountry(1);
  SetBuildingCostClass(1, kClassInfantry, 4);
  SetBuildingCostClass(1, kClassCavalry, 1);
  EXPECT_EQ(country->GetInfantryCost(), 2);
  EXPECT_EQ(country->GetCavalryCost(), 32);
  EXPECT_EQ(country->GetArtilleryCost(), 1);  // class 0: base 0, still at least 1
  // The factor is 1 - 1.5 = -0.5, so 2 would become -1; the floor lifts it to 1.
  country->inflation = -1.5f;
  EXPECT_EQ(country->GetInfantryCost(), 1);
  country->inflation = 0.5f;
  // With inflation 0.5 the factor is 1.5: 2 becomes 3, 50 becomes 75 and 1000 becomes 1500.
  EXPECT_EQ(country->GetInfantryCost(), 3);
  EXPECT_EQ(country->GetPrice50(), 75);
  EXPECT_EQ(country->GetPrice1000(), 1500);
}

// The handicap raises prices for a human player only. Difficulty 4 gives 2, which is added once to
// the infantry price and five times to the artillery price.
TEST_F(EconomyTables, HandicapOfAHumanPlayer) {
  CSettingsFile settings;
  settings.SetWord(kWordDifficulty, 4);
  SetSettingsFile(&settings);
  CCountry* country = CreateCountry(1);
  SetBuildingCostClass(1, kClassInfantry, 4);
  SetBuildingCostClass(1, kClassArtillery, 4);
  EXPECT_EQ(country->GetHandicap(), 0);  // a computer country
  SetControllerType(1, kControllerLocalHuman);
  EXPECT_EQ(country->GetHandicap(), 2);
  EXPECT_EQ(country->GetInfantryCost(), 4);     // 2 + 2
  EXPECT_EQ(country->GetArtilleryCost(), 24);   // 14 + 5 × 2
  // The local settings object is about to go out of scope, so the global pointer must not keep it.
  SetSettingsFile(nullptr);
}

TEST_F(EconomyTables, ArmyAndFleetTotalsAndUpkeep) {
  CCountry* country = CreateCountry(1);
  // Class 3 in every slot gives all arms a known base price, so the sums below can be worked out
  // by hand.
  for (u32 slot = 0; slot < kCostClassSlots; ++slot) SetBuildingCostClass(1, slot, 3);
  // 4 per 1,000 men, 12 per 1,000 horse, 20 per 10 guns.
  EXPECT_DOUBLE_EQ(country->GetArmyPrice(5000, 1000, 20), 20.0 + 12.0 + 40.0);
  // Two warships at 20 each, then one ship at 6 and one at 14: 60 in all.
  EXPECT_DOUBLE_EQ(country->GetFleetPrice(2, 1, 1), 40.0 + 6.0 + 14.0);
  country->unitCounts[kInfantry] = 24000;
  country->major = 1;
  const f64 major = country->GetInfantryMaintenance();
  // 24,000 men cost 4 × 24 = 96, and a 240th of that is 0.4 a month. A country that is not major
  // pays a tenth, 0.04, and a major one at war half as much again, 0.6.
  EXPECT_NEAR(major, 4.0 * 24000 * 0.001 / 240.0, 1e-6);
  country->major = 0;
  EXPECT_NEAR(country->GetInfantryMaintenance(), major * 0.1, 1e-9);
  country->major = 1;
  CreateCountry(2);
  country->relations->At(2)->atWar = 1;
  // Writing atWar directly does not touch the summary flag, so it is refreshed by hand before the
  // upkeep is asked for.
  country->relations->UpdateAtWarFlag();
  EXPECT_NEAR(country->GetInfantryMaintenance(), major * 1.5, 1e-6);
}

// The upkeep counts the arm as its count operation does: the units in
// service and, in whole men, the units still under construction.
TEST_F(EconomyTables, UpkeepCountsTheUnitsUnderConstruction) {
  CCountry* country = CreateCountry(1);
  for (u32 slot = 0; slot < kCostClassSlots; ++slot) SetBuildingCostClass(1, slot, 3);
  country->major = 1;
  country->unitCounts[kInfantry] = 24000;
  country->unitCounts[kWarships] = 2;
  // The hook stands in for real units: it tells them apart by name and fills in only the arm that
  // each one holds.
  GetCountryHooks().unitArmSizes = [](const CNamedObject* unit, std::array<f32, 6>& sizes) {
    if (unit->GetName() == std::string("army")) sizes[kInfantry] = 6000.5f;
    if (unit->GetName() == std::string("fleet")) sizes[kWarships] = 1.0f;
  };
  CNamedObject army("army");
  CNamedObject fleet("fleet");
  country->unitsUnderConstruction.AddTail(&army);
  country->unitsUnderConstruction.AddTail(&fleet);
  // 24,000 in service plus 6,000.5 being built counts as 30,000, since the half man is dropped.
  // The ships make 2 + 1 = 3.
  EXPECT_EQ(country->GetInfantryCount(), 30000u);
  EXPECT_EQ(country->GetWarshipCount(), 3u);
  // 4 per 1,000 men and 20 a warship, a 240th each month.
  EXPECT_NEAR(country->GetInfantryMaintenance(), 4.0 * 30000 * 0.001 / 240.0, 1e-6);
  EXPECT_NEAR(country->GetWarshipMaintenance(), 20.0 * 3 / 240.0, 1e-6);
  // The list holds pointers to two objects on this test's stack, while the country lives on until
  // teardown, so they are taken out first.
  country->unitsUnderConstruction.RemoveAll();
  GetCountryHooks().unitArmSizes = nullptr;
}

// The dates here are spans, so CGameDate(0, 2, 0) means two months. Country 10 builds cavalry in 2
// months instead of 3 and galleys in 4 instead of 5; a shiite country gets the shorter cavalry
// time too.
TEST_F(EconomyTables, BuildTimes) {
  CCountry* turkey = CreateCountry(10);
  CCountry* england = CreateCountry(1);
  england->religion.stateReligion = kCatholic;
  EXPECT_EQ(turkey->GetCavalryBuildTime(), CGameDate(0, 2, 0));
  EXPECT_EQ(england->GetCavalryBuildTime(), CGameDate(0, 3, 0));
  EXPECT_EQ(turkey->GetGalleyBuildTime(), CGameDate(0, 4, 0));
  EXPECT_EQ(england->GetGalleyBuildTime(), CGameDate(0, 5, 0));
  england->religion.stateReligion = kShiite;
  EXPECT_EQ(england->GetCavalryBuildTime(), CGameDate(0, 2, 0));
  EXPECT_EQ(england->GetInfantryBuildTime(), CGameDate(0, 2, 0));
  EXPECT_EQ(england->GetWarshipBuildTime(), CGameDate(0, 9, 0));  // no naval price addition without tables
}

// A warship takes 9 months plus the naval price addition of the country's
// level; an addition that would take the time below nothing builds at once.
TEST_F(EconomyTables, AWarshipTakesNineMonthsPlusTheNavalPriceAddition) {
  CCountry* england = CreateCountry(1);
  const struct {
    i32 addition;
    CGameDate time;
  } cases[] = {{2, CGameDate(0, 11, 0)}, {0, CGameDate(0, 9, 0)}, {-3, CGameDate(0, 6, 0)}, {-12, CGameDate(0, 0, 0)}};
  for (const auto& c : cases) {
    CLevelRow naval;
    naval.priceAddition = c.addition;
    // The single row becomes level 0, the level of a new country, and each pass replaces the one
    // before. With -12 the sum is 9 - 12 = -3, which is raised to 0.
    LevelTable(kNavalTech).Rows().assign(1, naval);
    EXPECT_EQ(england->GetWarshipBuildTime(), c.time) << c.addition;
  }
}

// Artillery and transports need both a cost class and enough technology. The classes are set first
// and fail alone, then the levels are added and both arms become available.
TEST_F(EconomyTables, ArmsFollowTheClassesAndTechnology) {
  CCountry* country = CreateCountry(1);
  SetBuildingCostClass(1, kClassArtillery, 2);
  SetBuildingCostClass(1, kClassTransports, 2);
  EXPECT_FALSE(country->HasGalleys());
  EXPECT_FALSE(country->HasInfantry());
  EXPECT_FALSE(country->HasArtillery());  // the class alone is not enough
  EXPECT_FALSE(country->HasTransports());
  // Levels need tables to hold them.
  WriteFile(data_.Path() / "db" / "land.csv", "h\n0;1500;1;1;1;1;1;1;1;1;0;0;x\n1;1510;1;1;1;1;1;1;1;1;0;0;x\n"
                                               "2;1520;1;1;1;1;1;1;1;1;0;0;x\n3;1530;1;1;1;1;1;1;1;1;0;0;x\n");
  // Two rows are enough here, because the test asks for naval level 1 and rows count from 0.
  WriteFile(data_.Path() / "db" / "naval.csv", "h\n0;1500;1;1;1;1;1;1;1;0;0;x\n1;1510;1;1;1;1;1;1;1;0;0;x\n");
  LoadLevelTables();
  country->technology->SetLevel(kLandTech, 3);
  country->technology->SetLevel(kNavalTech, 1);
  EXPECT_TRUE(country->HasArtillery());
  EXPECT_TRUE(country->HasTransports());
  // Galleys and infantry still have class 0 for this country, so it is the fantasy setting alone
  // that grants them.
  GlobalState().fantasy = 1;
  EXPECT_TRUE(country->HasGalleys());
  EXPECT_TRUE(country->HasInfantry());
  EXPECT_EQ(country->GetGalleyCost(), 6);  // class C for everybody
}

// The request is only put into the scheduler, so the test inspects the waiting event instead of
// its effect. The scheduler is emptied first so that the count of 1 is exact.
TEST_F(EconomyTables, DestroyingATradingPostIsAskedOfTheHost) {
  GetScheduler().Clear();
  GetRouterHooks().isHost = [] { return true; };
  RequestDestroyTradingPost(812);
  int seen = 0;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    ++seen;
    EXPECT_EQ(event.GetType(), CQZEVT_REQ_DESTROY_TPOST);
    EXPECT_EQ(event.GetBody()->receiver, kNativesHostId);
    EXPECT_EQ(event.GetSize(), 24u);
    u32 province = 0;
    // The province is the last 4 of the event's 24 bytes, after 20 bytes of other content. Copying
    // it out avoids reading a u32 through a byte pointer.
    std::memcpy(&province, event.GetBodyBytes() + 20, sizeof province);
    EXPECT_EQ(province, 812u);
  });
  EXPECT_EQ(seen, 1);
  GetScheduler().Clear();
}

TEST_F(EconomyTables, StabilityCostOfColoniesAndTradingPosts) {
  CCountry country;
  for (int i = 0; i < 4; ++i) country.tradingPosts.AddTail(new CNamedObject);
  EXPECT_EQ(country.technology->Stability().ResearchCost(), 8);
  country.inflation = 0.5f;
  // Inflation raises the cost as it does a price: 8 × 1.5 = 12.
  EXPECT_EQ(country.technology->Stability().ResearchCost(), 12);
}

// Only the faith changes between the two checks. Reformed adds 5 and protestant takes away 3, so
// the total goes from 17 to 9.
TEST_F(EconomyTables, StabilityPointsByFaith) {
  CCountry country;
  country.manufactoryCounts[1] = 2;
  country.religion.stateReligion = kReformed;
  EXPECT_EQ(country.GetStabilityPoints(), 6 + 5 + 2 * 3);  // ruler ADM 3 without a ruler
  country.religion.stateReligion = kProtestant;
  EXPECT_EQ(country.GetStabilityPoints(), 6 - 3 + 6);
}

}  // namespace
}  // namespace qz::test
