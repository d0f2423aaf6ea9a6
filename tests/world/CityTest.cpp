// Cities: the population grades, the map symbol's keys, the capital,
// manufactories and event 209, and the siege link.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdHolders.h"
#include "core/objects/IdSpace.h"
#include "world/SettlementFixture.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementEvents.h"
#include "world/settlements/TradingPost.h"
#include "world/view/MapModeState.h"
#include "world/view/ProvinceDraw.h"

namespace qz::test {
namespace {

using CityTest = SettlementFixture;

struct Grade {
  f32 population;
  i32 size, colony, town;
  f32 value;
  bool city, colonyGrade, townGrade;
  i32 spriteLevel;
};

TEST_F(CityTest, PopulationGivesTheGradesLevelsAndValue) {
  const Grade grades[] = {
      {100.0f, 0, 1, 0, 1.0f / 6.0f, false, true, false, 1},
      {250.0f, 0, 2, 0, 2.0f / 6.0f, false, true, false, 2},
      {700.0f, 0, 6, 0, 1.0f, false, false, true, 6},
      {1000.0f, 0, 6, 1, 1.0f, false, false, true, 7},
      {4999.0f, 0, 6, 3, 1.0f, false, false, true, 9},
      {5000.0f, 0, 6, 3, 1.0f, true, false, false, 9},
      {20000.0f, 2, 6, 3, 2.0f / 6.0f + 1.0f, true, false, false, 11},
      {250000.0f, 6, 6, 3, 2.0f, true, false, false, 15},
  };
  for (const Grade& g : grades) {
    CCity city;
    city.SetPopulation(g.population);
    SCOPED_TRACE(g.population);
    EXPECT_EQ(city.sizeLevel, g.size);
    EXPECT_EQ(city.colonyLevel, g.colony);
    EXPECT_EQ(city.townLevel, g.town);
    EXPECT_FLOAT_EQ(city.GetValue(), g.value);
    EXPECT_EQ(city.IsCity(), g.city);
    EXPECT_EQ(city.IsColony(), g.colonyGrade);
    EXPECT_EQ(city.IsTown(), g.townGrade);
    EXPECT_EQ(city.GetSpriteLevel(), g.spriteLevel);
  }
}

TEST_F(CityTest, PopulationAboveTheLimitIsCutButLevelsComeFromTheWholeValue) {
  CCity city;
  city.SetPopulation(2000000.0f);
  EXPECT_EQ(city.GetPopulation(), 999999.0f);
  EXPECT_EQ(city.sizeLevel, 6);
  EXPECT_EQ(city.townLevel, 3);
  EXPECT_FLOAT_EQ(city.GetValue(), 2.0f);
}

TEST_F(CityTest, NewCityHasItsStartingKeysAndNoWork) {
  CCity city;
  const CSpriteKeys& keys = city.GetMapSprite()->GetKeys();
  EXPECT_EQ(keys.culture, 11);
  EXPECT_EQ(keys.type, 3);
  EXPECT_EQ(keys.action, 27);
  EXPECT_EQ(city.armyIcon->GetKeys().action, 26);
  EXPECT_EQ(city.fireIcon->GetKeys().type, 9);
  EXPECT_EQ(city.fortress.level, 0.0f);
  EXPECT_TRUE(city.HasNoManufactory());
  EXPECT_FALSE(city.IsBesieged());
}

TEST_F(CityTest, SymbolFollowsGradeFortressFaithAndPaganOwner) {
  CProvince& province = Use(300);
  CCity city;
  city.SetPopulation(100000.0f);
  city.fortress.SetLevel(4.0f);
  city.SetLocation(300);
  const CSpriteKeys& keys = city.GetMapSprite()->GetKeys();
  EXPECT_EQ(keys.type, 3);
  EXPECT_EQ(keys.level, 3);
  EXPECT_EQ(keys.action, 5);  // fort2

  province.religion = 5;  // sunni
  city.SetPopulation(300.0f);
  city.RefreshSprites();
  EXPECT_EQ(keys.culture, 17);
  EXPECT_EQ(keys.type, 4);
  EXPECT_EQ(keys.level, 1);

  CProvince& other = Use(301);
  other.owner = Country(40);
  nations[40].religion = 7;  // pagan
  other.terrain = 2;
  CCity pagan;
  pagan.SetPopulation(300.0f);
  pagan.SetLocation(301);
  EXPECT_EQ(pagan.GetMapSprite()->GetKeys().culture, 15);
  EXPECT_EQ(pagan.GetMapSprite()->GetKeys().type, 4);
  // Later refreshes keep the native look, a town's size included.
  pagan.SetPopulation(3000.0f);
  for (int refresh = 0; refresh < 3; ++refresh) {
    pagan.RefreshSprites();
    EXPECT_EQ(pagan.GetMapSprite()->GetKeys().culture, 15) << refresh;
    EXPECT_EQ(pagan.GetMapSprite()->GetKeys().type, 4) << refresh;
    EXPECT_EQ(pagan.GetMapSprite()->GetKeys().level, 1) << refresh;
  }
}

TEST_F(CityTest, LocationLinksTheProvinceAndTheDestructorUnlinksIt) {
  CProvince& province = Use(310);
  province.portSeaZone = 1300;
  province.portPos = {40, 50};
  {
    CCity city;
    city.SetLocation(310);
    EXPECT_EQ(province.city, &city);
    ASSERT_NE(city.port, nullptr);
    EXPECT_EQ(province.port, city.port.get());
    EXPECT_EQ(city.port->seaZone, 1300u);
    EXPECT_EQ(city.port->GetX(), 40);
    EXPECT_EQ(city.port->GetKeys().level, 2);
    province.blockaded = 1;
    city.SetBuilding(CityBuilding::kShipyard, true);
    city.port->Draw(0);
    EXPECT_EQ(city.port->GetKeys().action, 11);
    EXPECT_EQ(city.port->GetKeys().type, 8);
    int ship = 0;
    city.port->AddShip(&ship);
    EXPECT_EQ(city.port->GetKeys().level, 1);
    city.port->RemoveShip(&ship);
    EXPECT_EQ(city.port->GetKeys().level, 2);
  }
  EXPECT_EQ(province.city, nullptr);
  EXPECT_EQ(province.port, nullptr);
}

TEST_F(CityTest, TheFlagShowsOneFrameOfTheControllersWavingFlag) {
  // The flag picture is a strip of 25 frames; taken whole, it would paint
  // every frame side by side across the map.
  static std::string file;
  static int frames = 0;
  const auto before = GetProvinceServices().createSprite;
  GetProvinceServices().createSprite = [](std::string_view name, std::string_view, int count) -> CSurfaceImage* {
    file = name;
    frames = count;
    return nullptr;
  };
  CProvince& province = Use(311);
  province.controller = Country(1);
  CCity city;
  city.SetLocation(311);
  GetProvinceServices().createSprite = before;
  province.controller = nullptr;
  EXPECT_EQ(frames, 25);
  EXPECT_NE(file.find("gfx\\map\\flags\\flag_"), std::string::npos);
}

TEST_F(CityTest, ASecondLocationLeavesNoLinkInTheFirstProvince) {
  CProvince& first = Use(312);
  CProvince& second = Use(313);
  first.portSeaZone = 1300;
  {
    CCity city;
    city.SetLocation(312);
    city.SetLocation(313);
    EXPECT_EQ(first.city, nullptr);
    EXPECT_EQ(first.port, nullptr);
    EXPECT_EQ(second.city, &city);
  }
  EXPECT_EQ(second.city, nullptr);
}

TEST_F(CityTest, TradingPostLevelJoinsTheNewCitysPopulation) {
  CProvince& province = Use(311);
  auto* post = new CTradingPost;
  post->SetLevel(3.0f);
  post->SetLocation(311);
  GetProvinceServices().deleteTradingPost = [](CTradingPost* p) { delete p; };
  CCity city;
  city.SetPopulation(200.0f);
  city.SetLocation(311);
  EXPECT_EQ(city.GetPopulation(), 230.0f);
  EXPECT_EQ(province.tradingPost, nullptr);
}

TEST_F(CityTest, CapitalSetsTheOwnersCapitalProvince) {
  CProvince& province = Use(320);
  CCity city;
  city.SetPopulation(9000.0f);
  city.SetLocation(320);
  city.MakeCapital();
  EXPECT_EQ(city.isCapital, 1);  // no owner: the mark alone
  province.owner = Country(2);
  city.Update();
  EXPECT_EQ(nations[2].capital, 320u);
  EXPECT_TRUE(province.IsCapital());
  city.ClearCapital();
  EXPECT_FALSE(province.IsCapital());
}

// Drawing a city under the settlements layer brings its symbol up to date,
// but leaves the owner's capital to the game: the screen shows some
// provinces and not others.
TEST_F(CityTest, DrawingRefreshesTheSymbolButNotTheOwnersCapital) {
  CProvince& province = Use(322);
  province.owner = Country(2);
  province.seen = 1;
  nations[2].capital = 0;
  CCity city;
  city.SetPopulation(9000.0f);
  city.SetLocation(322);
  city.isCapital = 1;
  city.SetPopulation(300.0f);
  const CSpriteKeys& keys = city.GetMapSprite()->GetKeys();
  ASSERT_EQ(keys.type, 3) << "still the city's look";
  MapModeState().flags = kLayerSettlements;
  DrawMapItems(province, 0);
  MapModeState().flags = 0;
  EXPECT_EQ(keys.type, 4) << "a colony now";
  EXPECT_EQ(nations[2].capital, 0u);
}

TEST_F(CityTest, ProductionIsPriceTimesAmountOverTwelve) {
  CProvince& province = Use(330);
  CGoods goods("wine", 6);
  province.goods = &goods;
  CCity city;
  city.SetLocation(330);
  EXPECT_FLOAT_EQ(city.ComputeProduction(4.0f), 2.0f);
  province.owner = Country(3);
  GetProvinceServices().productionEfficiency = [](const CCountry*) { return 1.5; };
  EXPECT_FLOAT_EQ(city.ComputeProduction(4.0f), 3.0f);
}

// Event 209 as a historical effect posts it.
std::unique_ptr<CPayloadEvent<CCityChangeBody>> CityChange(f32 population, f32 fortress, u32 type) {
  auto event = std::make_unique<CPayloadEvent<CCityChangeBody>>(CQZEVT_UNNAMED_209, ProvinceId(340));
  event->Body().province = 340;
  event->Body().population = population;
  event->Body().fortress = fortress;
  event->Body().manufactory = type;
  return event;
}

TEST_F(CityTest, Event209SetsPopulationFortressAndManufactory) {
  CProvince& province = Use(340);
  province.owner = Country(4);
  CCity city;
  city.SetLocation(340);
  city.HandleEvent(*CityChange(12000.0f, 9.0f, manufactory::kWeapons));
  EXPECT_EQ(city.GetPopulation(), 12000.0f);
  EXPECT_EQ(city.fortress.level, 6.0f);
  EXPECT_EQ(city.GetManufactory(), manufactory::kWeapons);
  EXPECT_EQ(city.manufactoryIcon->GetKeys().action, 21);
  EXPECT_EQ(nations[4].recomputed, 1);

  city.HandleEvent(*CityChange(12000.0f, 2.0f, manufactory::kGoods));
  EXPECT_EQ(city.GetManufactory(), manufactory::kGoods);

  city.HandleEvent(*CityChange(12000.0f, 2.0f, 9));  // no such manufactory: kept
  EXPECT_EQ(city.GetManufactory(), manufactory::kGoods);

  city.HandleEvent(*CityChange(12000.0f, 2.0f, 0));
  EXPECT_EQ(city.manufactoryType, 0u);
  EXPECT_EQ(city.facilityUnderConstruction, 0u);
}

struct FakeSiege : CNamedObject {
  u32 province = 0;
  CObjectIdHolder holder{this};
};

TEST_F(CityTest, SiegeOfAnotherProvinceIsNotLinked) {
  Use(350);
  ProvinceServices& s = GetProvinceServices();
  s.siegeProvince = [](const CNamedObject* siege) { return static_cast<const FakeSiege*>(siege)->province; };
  s.siegeHasBesieger = [](const CNamedObject*) { return true; };
  s.siegeProgress = [](const CNamedObject*) { return 6; };
  s.siegeMode = [](const CNamedObject*) { return 4; };
  CCity city;
  city.SetLocation(350);
  FakeSiege elsewhere;
  elsewhere.province = 351;
  elsewhere.holder.AssignNewId();
  city.SetSiege(elsewhere.holder.GetId());
  EXPECT_FALSE(city.IsBesieged());

  FakeSiege here;
  here.province = 350;
  here.holder.AssignNewId();
  city.SetSiege(here.holder.GetId());
  EXPECT_TRUE(city.IsBesieged());
  EXPECT_TRUE(GetProvince(350).IsBesieged());
  city.Update();
  EXPECT_EQ(city.fireIcon->GetKeys().level, 1);
  EXPECT_EQ(city.siegeBarPercent, 50);
  EXPECT_EQ(city.siegeBarColour, 3);
  city.ClearSiege();
  EXPECT_FALSE(city.IsBesieged());
}

}  // namespace
}  // namespace qz::test
