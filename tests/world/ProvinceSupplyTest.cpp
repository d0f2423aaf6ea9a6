// Seasons, the supply limit and network, and attrition, over fake countries.
#include <gtest/gtest.h>

#include "core/base/GameRand.h"
#include "world/FakeMapProvinces.h"
#include "world/ProvinceRulesFixture.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

constexpr u32 kUs = 1;
constexpr u32 kEnemy = 2;
constexpr u32 kAlly = 3;

struct FakeSiege : CNamedObject {
  u32 province = 0;
  u32 besieger = 0;
  CObjectIdHolder holder{this};
};

class ProvinceSupplyTest : public ProvinceRulesFixture {
 protected:
  void SetUp() override {
    ProvinceRulesFixture::SetUp();
    ProvinceServices& s = GetProvinceServices();
    s.siegeProvince = [](const CNamedObject* siege) { return static_cast<const FakeSiege*>(siege)->province; };
    s.siegeHasBesieger = [](const CNamedObject*) { return true; };
    s.siegeBesieger = [](const CNamedObject* siege) { return Country(static_cast<const FakeSiege*>(siege)->besieger); };
    nations[kUs].atWar[kEnemy] = true;
    nations[kEnemy].atWar[kUs] = true;
    rules[kUs].sameSide[kAlly] = true;
  }
  void TearDown() override {
    for (u32 id : linked_) ProvinceNeighbours(id).ClearFlags();
    ProvinceRulesFixture::TearDown();
  }

  FakeMapProvinces map;
};

// --- seasons -----------------------------------------------------------------

TEST_F(ProvinceSupplyTest, ArcticClimateHasWinterInDecemberAndNeverInJuly) {
  for (u32 id = 600; id < 640; ++id) {
    CProvince& p = Prov(id);
    p.climate = 0;
    for (int year = 1492; year < 1500; ++year) {
      SetToday({3, 11, year});
      p.RollSeason();
      EXPECT_EQ(p.winter, 1) << id << " " << year;
      SetToday({3, 6, year});
      p.RollSeason();
      EXPECT_EQ(p.winter, 0) << id << " " << year;
    }
  }
}

TEST_F(ProvinceSupplyTest, RollsAgreeForOneDateIdAndWinterState) {
  CProvince& p = Prov(700);
  p.climate = 7;
  p.stormProne = 1;
  for (int month = 0; month < 12; ++month) {
    SetToday({17, month, 1560});
    for (u8 before : {0, 1}) {
      p.winter = before;
      p.RollSeason();
      const u8 winter = p.winter;
      const u8 storm = p.storm;
      const u32 state = SimRand().State();
      SimRand().Seed(12345);  // whatever came before does not matter
      p.winter = before;
      p.RollSeason();
      EXPECT_EQ(p.winter, winter);
      EXPECT_EQ(p.storm, storm);
      EXPECT_EQ(SimRand().State(), state);
    }
  }
  // Storms come to stormy seas in about 30 rolls of 100.
  int storms = 0;
  for (int year = 1500; year < 1600; ++year) {
    SetToday({0, 5, year});
    p.RollSeason();
    storms += p.storm;
    EXPECT_EQ(p.stormByte, 0);
  }
  EXPECT_GT(storms, 10);
  EXPECT_LT(storms, 55);
}

// --- supply limit --------------------------------------------------------------

TEST_F(ProvinceSupplyTest, SupplyLimitOfLand) {
  CProvince& free = Prov(800);
  free.tax = 7;
  EXPECT_EQ(free.GetSupplyLimit(Country(kUs)), 7);

  CProvince& own = Land(801, kUs, kUs, 4);
  CCity& city = CityIn(801);
  city.fortress.level = 2.7f;
  city.SetBuilding(CityBuilding::kBarrack, true);
  EXPECT_EQ(own.GetSupplyLimit(Country(kUs)), 4 * 5 + 20 + 10);

  // Friendly means the same war side; the multiplier falls with the owner
  // and the controller.
  rules[kUs].sameWarSide[kAlly] = true;
  CProvince& theirs = Land(802, kAlly, kAlly, 3);
  EXPECT_EQ(theirs.GetSupplyLimit(Country(kUs)), 15);
  theirs.controller = Country(kEnemy);
  EXPECT_EQ(theirs.GetSupplyLimit(Country(kUs)), 12);
  theirs.owner = Country(kEnemy);
  theirs.controller = Country(kAlly);
  EXPECT_EQ(theirs.GetSupplyLimit(Country(kUs)), 9);
  theirs.controller = Country(kEnemy);
  EXPECT_EQ(theirs.GetSupplyLimit(Country(kUs)), 6);
  // A vassal's province counts as friendly owned.
  rules[kUs].overlordOf[kEnemy] = true;
  theirs.controller = Country(kUs);
  EXPECT_EQ(theirs.GetSupplyLimit(Country(kUs)), 15);
}

TEST_F(ProvinceSupplyTest, SupplyLimitOfSea) {
  constexpr u32 kSea = 900;
  constexpr u32 kCoast = 901;
  map.terrain[kSea] = 5;
  map.area[kSea] = 139;
  CProvince& sea = Prov(kSea);
  sea.terrain = 5;
  CProvince& coast = Land(kCoast, kAlly, kAlly);
  CCityPortSprite port;
  coast.port = &port;
  Link(kSea, {kCoast});
  ASSERT_TRUE(sea.IsSeaNextToLand());
  EXPECT_EQ(sea.GetSupplyLimit(Country(kUs)), -5);
  coast.controller = Country(kEnemy);
  EXPECT_EQ(sea.GetSupplyLimit(Country(kUs)), -3);
  sea.storm = 1;
  sea.freezes = 1;
  sea.winter = 1;
  EXPECT_EQ(sea.GetSupplyLimit(Country(kUs)), 17);
  rules[kUs].navalTech = 34;
  EXPECT_EQ(sea.GetSupplyLimit(Country(kUs)), 7);
  rules[kUs].navalTech = 38;
  EXPECT_EQ(sea.GetSupplyLimit(Country(kUs)), -3);
  coast.port = nullptr;
}

TEST_F(ProvinceSupplyTest, SupplyAndAttritionTexts) {
  LoadTexts();
  CProvince& own = Land(801, kUs, kUs, 4);
  // A climate that adds nothing and no coast for a port, whatever an
  // earlier test's loaded world gave the province.
  own.climate = 0;
  own.portSeaZone = 0;
  CCity& city = CityIn(801);
  city.fortress.level = 2.7f;
  city.SetBuilding(CityBuilding::kBarrack, true);
  EXPECT_EQ(own.GetSupplyText(Country(kUs)), "The land feeds 20\nFortress: +20\nBarrack: +10");
  rules[kUs].landTech = 12;
  own.winter = 1;
  EXPECT_EQ(own.GetAttritionText(Country(kUs)), "Attrition each month:\nBase: 8%\nOut of supply: +10%\nWinter: +10%");
  EXPECT_EQ(own.GetAttritionText(Country(kUs), true), "Attrition each month:\nBase: 8%\nOut of supply: +10%");
}

// --- attrition -----------------------------------------------------------------

TEST_F(ProvinceSupplyTest, AttritionRate) {
  rules[kUs].landTech = 12;
  CProvince& p = Land(810, kEnemy, kEnemy);
  p.climate = 2;
  p.winter = 1;
  EXPECT_EQ(p.GetAttritionRate(Country(kUs)), 20 - 2 + 10);
  p.winter = 0;
  p.looted = 1;
  p.terrain = 2;
  p.climate = 1;
  EXPECT_EQ(p.GetAttritionRate(Country(kUs)), 18 + 5 + 5 + 8);
  p.looted = 0;
  p.terrain = 0;
  p.climate = 2;
  // Besieging: an open port halves the base.
  EXPECT_EQ(p.GetAttritionRate(Country(kUs), true), 18);
  CCityPortSprite port;
  p.port = &port;
  EXPECT_EQ(p.GetAttritionRate(Country(kUs), true), 8);
  p.blockaded = 1;
  EXPECT_EQ(p.GetAttritionRate(Country(kUs), true), 18);
  p.port = nullptr;
  // In supply through a supplied neighbour held for us.
  CProvince& next = Land(811, kUs, kUs);
  next.supplyCount = 1;
  Link(810, {811});
  p.controller = Country(kUs);
  p.owner = Country(kEnemy);
  EXPECT_TRUE(p.IsFriendlyFor(Country(kUs)));
  EXPECT_EQ(p.GetAttritionRate(Country(kUs)), 8);
  // The sea is 15, the sea area always in supply.
  CProvince& sea = Prov(812);
  sea.terrain = 5;
  sea.area = 139;
  EXPECT_EQ(sea.GetAttritionRate(Country(kUs)), 15);
  EXPECT_TRUE(sea.IsFriendlyFor(Country(kUs)));
  EXPECT_FALSE(GetProvince(0).IsFriendlyFor(Country(kUs)));
}

// --- supply network ------------------------------------------------------------

TEST_F(ProvinceSupplyTest, BesiegedCityUnderFriendlyBesiegerIsHeldButNoSource) {
  CProvince& p = Land(820, kEnemy, kEnemy);
  CCity& city = CityIn(820);
  FakeSiege siege;
  siege.province = 820;
  siege.besieger = kAlly;
  siege.holder.AssignNewId();
  city.SetSiege(siege.holder.GetId());
  ASSERT_TRUE(p.IsBesieged());
  EXPECT_TRUE(p.IsSupplyHeldFor(Country(kUs)));
  EXPECT_FALSE(p.IsSupplySourceFor(Country(kUs)));
  // Our own city under an enemy siege is neither.
  p.owner = p.controller = Country(kUs);
  siege.besieger = kEnemy;
  EXPECT_FALSE(p.IsSupplyHeldFor(Country(kUs)));
  EXPECT_FALSE(p.IsSupplySourceFor(Country(kUs)));
  city.ClearSiege();
  EXPECT_TRUE(p.IsSupplyHeldFor(Country(kUs)));
  EXPECT_TRUE(p.IsSupplySourceFor(Country(kUs)));
  // An enemy-owned city we control feeds us only through an open port.
  p.owner = Country(kEnemy);
  EXPECT_FALSE(p.IsSupplySourceFor(Country(kUs)));
  CCityPortSprite port;
  p.port = &port;
  EXPECT_TRUE(p.IsSupplySourceFor(Country(kUs)));
  p.port = nullptr;
}

// A - B - C, cities in A and C, all ours.
class SupplyChain : public ProvinceSupplyTest {
 protected:
  void SetUp() override {
    ProvinceSupplyTest::SetUp();
    for (u32 id : {kA, kB, kC, kD}) Land(id, kUs, kUs);
    CityIn(kA);
    CityIn(kC);
    Link(kA, {kB});
    Link(kB, {kA, kC});
    Link(kC, {kB});
  }
  static i32 Count(u32 id) { return GetProvince(id).supplyCount; }
  static void ExpectNoMarks() {
    for (u32 id = 0; id < kProvinceCount; ++id) {
      EXPECT_EQ(GetProvince(id).supplyVisit, 0) << id;
      EXPECT_GE(GetProvince(id).supplyCount, 0) << id;
    }
  }
  static constexpr u32 kA = 1001, kB = 1002, kC = 1003, kD = 1004;
};

TEST_F(SupplyChain, CountsFromTheMiddle) {
  GetProvince(kB).RecomputeSupply(Country(kUs));
  // Each side is counted on its own: A and C see their one source, B both.
  EXPECT_EQ(Count(kA), 1);
  EXPECT_EQ(Count(kB), 2);
  EXPECT_EQ(Count(kC), 1);
  EXPECT_EQ(Count(kD), 0);
  ExpectNoMarks();
}

TEST_F(SupplyChain, CountsFromTheEnd) {
  GetProvince(kA).RecomputeSupply(Country(kUs));
  EXPECT_EQ(Count(kA), 2);
  EXPECT_EQ(Count(kB), 2);
  EXPECT_EQ(Count(kC), 2);
  ExpectNoMarks();
}

TEST_F(SupplyChain, EnemyHeldLinkCutsTheChain) {
  GetProvince(kC).controller = Country(kEnemy);
  GetProvince(kA).RecomputeSupply(Country(kUs));
  EXPECT_EQ(Count(kA), 1);
  EXPECT_EQ(Count(kB), 1);
  EXPECT_EQ(Count(kC), 0);
  ExpectNoMarks();
}

TEST_F(SupplyChain, StaleAndSelfMarksNeverSurvive) {
  // A mark left on a province we do not hold, and a province that lists
  // itself among its neighbours.
  GetProvince(kD).controller = Country(kEnemy);
  GetProvince(kD).owner = Country(kEnemy);
  GetProvince(kD).supplyCount = -1;
  Link(kB, {kA, kB, kC, kD});
  GetProvince(kB).RecomputeSupply(Country(kUs));
  EXPECT_EQ(Count(kD), 0);
  EXPECT_GT(Count(kB), 0);
  ExpectNoMarks();
  // Nothing happens without a country or a controller.
  GetProvince(kB).supplyCount = 7;
  GetProvince(kB).RecomputeSupply(nullptr);
  EXPECT_EQ(Count(kB), 7);
}

}  // namespace
}  // namespace qz::test
