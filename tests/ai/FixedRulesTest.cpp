// The rules of the rebels, natives and pirates.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "ai/rules/FixedRules.h"
#include "core/base/GameRand.h"
#include "core/files/DataPath.h"
#include "core/keywords/StatementReader.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/object/CountryHooks.h"
#include "country/object/FixedRuleCountries.h"
#include "country/object/TagTable.h"
#include "military/UnitFixture.h"
#include "country/object/CountryTable.h"
#include "country/object/MessageSlots.h"
#include "country/province/CentreOfTrade.h"
#include "country/requests/RequestBodies.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

struct YearCase {
  i32 year;
  i32 expected;
};

TEST(PirateRules, TheChanceOfAnAppearanceFallsAfter1680) {
  const YearCase cases[] = {{1500, 100}, {1679, 100}, {1680, 100}, {1700, 60}, {1729, 2}, {1730, 1}, {1790, 1}};
  for (const YearCase& c : cases) EXPECT_EQ(PirateSpawnChance(c.year), c.expected) << c.year;
}

TEST(PirateRules, TheLimitFollowsTheCenturyTheShipyardsAndTheWarships) {
  // No warships anywhere and a statistic of 4.
  const YearCase cases[] = {{1540, 2}, {1580, 5}, {1650, 10}, {1750, 2}, {1780, 1}};
  for (const YearCase& c : cases) EXPECT_EQ(PirateLimit(c.year, 0, 4), c.expected) << c.year;
  // Every hundred warships count as one more.
  EXPECT_EQ(PirateLimit(1580, 250, 4), 7);
  EXPECT_EQ(PirateLimit(1780, 0, 0), 1);
  EXPECT_EQ(PirateLimit(1750, 0, 0), 2);
}

class FixedRulesTest : public UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // The sample world's level tables let the levels go past 0.
    const std::filesystem::path root = DataRoot();
    SetDataRoot(TestDataDir());
    LoadLevelTables();
    SetDataRoot(root);
    previousValue_ = GetCountryHooks().provinceValue;
  }
  void TearDown() override {
    GetCountryHooks().provinceTotalIncome = nullptr;
    GetCountryHooks().provinceValue = previousValue_;
    UnitFixture::TearDown();
  }
  f32 (*previousValue_)(u32) = nullptr;
  static void Levels(CCountry* country, u32 religion, i32 land, i32 naval) {
    country->religion.stateReligion = religion;
    country->technology->SetLevel(kLandTech, land);
    country->technology->SetLevel(kNavalTech, naval);
  }
};

TEST_F(FixedRulesTest, TheRebelsLagTheLowestRealLandLevelAndThePiratesTheHighestNavalOne) {
  CCountry* pagans = CreateCountry(44);
  ASSERT_NE(pagans, nullptr);
  Levels(pagans, kPagan, 1, 60);  // counts for neither
  Levels(england, kCatholic, 5, 30);
  Levels(france, kCatholic, 9, 12);
  EXPECT_EQ(RebelLandLevel(), 4);
  EXPECT_EQ(PirateNavalLevel(), 28);
  Levels(england, kProtestant, 40, 10);
  Levels(france, kSunni, 30, 12);
  EXPECT_EQ(RebelLandLevel(), 20);  // counted from 21
  EXPECT_EQ(PirateNavalLevel(), 19);
}

// An appearance reaches every machine as the fleet it makes, and each takes
// up the pirates' new level there: a client that left them at their monthly
// level measured every country's victory points against the wrong navy.
TEST_F(FixedRulesTest, APirateFleetMadeOnAnyMachineBringsThePiratesToEnglandsNavalLevel) {
  auto* pirates = dynamic_cast<CPirateCountry*>(CreateCountry(kPirateCountry));
  ASSERT_NE(pirates, nullptr);
  const FixedRuleCountryHooks saved = GetFixedRuleCountryHooks();
  InstallFixedRules();
  Levels(england, kCatholic, 5, 10);
  Levels(pirates, kCatholic, 0, 19);
  Use(900, 5);
  static bool host;
  GetRouterHooks().isHost = [] { return host; };
  for (bool onHost : {true, false}) {
    host = onHost;
    pirates->technology->SetLevel(kNavalTech, 19);
    auto event = std::make_unique<CPayloadEvent<CFleetBody>>(CQZEVT_CREATE_FLEET, CountryId(kPirateCountry));
    event->Body().province = 900;
    event->Body().fleet = NewObjectId();
    event->Body().warships = 2;
    pirates->HandleEvent(*event);
    EXPECT_EQ(pirates->technology->GetLevel(kNavalTech), 9) << (onHost ? "host" : "client");
  }
  GetRouterHooks().isHost = nullptr;
  GetFixedRuleCountryHooks() = saved;
}

// What the raid told the local player: the message type and the province
// to go to (0: none).
struct Told {
  u32 type = 0;
  i32 province = 0;
};
Told told;

struct RaidCase {
  const char* what;
  f32 before;       // population, or the trading post's level
  u32 centreHost;   // province of the centre of trade it deals with (0: none)
  bool destroyed;
  f32 after;
};

class NativeRaidTest : public FixedRulesTest {
 protected:
  void SetUp() override {
    FixedRulesTest::SetUp();
    natives = dynamic_cast<CNativeCountry*>(CreateCountry(kNativeCountry));
    ASSERT_NE(natives, nullptr);
    previousController_ = GetControllerType(1);
    SetControllerType(1, kControllerLocalHuman);
    told = {};
    GetMessageSlots().post1 = [](u32 type, i32, TextArg) {
      told = {type, 0};
      return 0;
    };
    GetMessageSlots().post2At = [](u32 type, i32, TextArg, TextArg, i32 province) {
      told = {type, province};
      return 0;
    };
    // 400 warriors at ferocity 1: a raid of strength 10.
    previousFerocity_ = Use(30).ferocity;
    GetProvince(30).ferocity = 1.0f;
    Army(natives, 30, 400.0f);
  }
  void TearDown() override {
    GetMessageSlots() = {};
    GetProvince(30).ferocity = previousFerocity_;
    SetControllerType(1, previousController_);
    FixedRulesTest::TearDown();
  }
  // England's settlement in province 30, which the natives have taken.
  CProvince& Raided(u32 centreHost) {
    CProvince& province = GetProvince(30);
    province.owner = england;
    province.controller = natives;
    centre_.SetProvinceId(centreHost);
    province.cot = centreHost ? &centre_ : nullptr;
    return province;
  }
  CNativeCountry* natives = nullptr;

 private:
  CCentreOfTrade centre_;
  u32 previousController_ = 0;
  f32 previousFerocity_ = 0.0f;
};

TEST_F(NativeRaidTest, AColonyBrokenBelowTenIsGoneOnlyWhenItsCentreOfTradeLiesElsewhere) {
  const RaidCase cases[] = {
      {"left with 9.5, centre elsewhere", 19.5f, 31, true, 0.0f},
      {"left with 9.5, no centre", 19.5f, 0, false, 10.0f},
      {"left with 9.5, hosts its own centre", 19.5f, 30, false, 10.0f},
      {"left with 12, centre elsewhere", 22.0f, 31, false, 12.0f},
  };
  for (const RaidCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProvince& province = Raided(c.centreHost);
    auto* city = new CCity;  // the raid deletes a destroyed one
    city->SetPopulation(c.before);
    province.city = city;
    england->cities.AddTail(static_cast<CNamedObject*>(city));
    told = {};
    RaidSettlement(*natives, province);
    EXPECT_EQ(province.city == nullptr, c.destroyed);
    if (c.destroyed) {
      EXPECT_EQ(province.owner, nullptr);
      EXPECT_EQ(province.controller, nullptr);
      EXPECT_FALSE(england->cities.Contains(static_cast<CNamedObject*>(city)));
      EXPECT_EQ(told.type, 116u);  // "NATIVESKILL", with the lost colony to go to
      EXPECT_EQ(told.province, 30);
    } else {
      EXPECT_FLOAT_EQ(province.city->GetPopulation(), c.after);
      EXPECT_EQ(province.owner, england);
      EXPECT_EQ(told.type, 115u);  // "NATIVES"
      england->cities.Remove(static_cast<CNamedObject*>(city));
      province.city = nullptr;
      delete city;
    }
  }
}

TEST_F(NativeRaidTest, ATradingPostBrokenBelowLevelOneIsGoneOnlyWhenItsCentreLiesElsewhere) {
  // Strength 10 takes 10 / 60 of a level.
  const RaidCase cases[] = {
      {"level 1 falls below 1, centre elsewhere", 1.0f, 31, true, 0.0f},
      {"level 1 falls below 1, no centre", 1.0f, 0, false, 0.0f},
      {"level 3 keeps the whole part of 2.83", 3.0f, 31, false, 2.0f},
  };
  for (const RaidCase& c : cases) {
    SCOPED_TRACE(c.what);
    CProvince& province = Raided(c.centreHost);
    auto* post = new CTradingPost;
    post->SetLevel(c.before);
    province.tradingPost = post;
    england->tradingPosts.AddTail(static_cast<CNamedObject*>(post));
    told = {};
    RaidSettlement(*natives, province);
    EXPECT_EQ(province.tradingPost == nullptr, c.destroyed);
    if (c.destroyed) {
      EXPECT_EQ(province.owner, nullptr);
      EXPECT_FALSE(england->tradingPosts.Contains(static_cast<CNamedObject*>(post)));
      EXPECT_EQ(told.type, 116u);
    } else {
      EXPECT_FLOAT_EQ(province.tradingPost->GetLevel(), c.after);
      EXPECT_EQ(told.type, 115u);
      england->tradingPosts.Remove(static_cast<CNamedObject*>(post));
      province.tradingPost = nullptr;
      delete post;
    }
  }
}

TEST_F(NativeRaidTest, AnotherCountrysColonyIsRaidedInSilence) {
  CProvince& province = Raided(31);
  province.owner = france;
  auto* city = new CCity;
  city->SetPopulation(19.5f);
  province.city = city;
  france->cities.AddTail(static_cast<CNamedObject*>(city));
  RaidSettlement(*natives, province);
  EXPECT_EQ(province.city, nullptr);
  EXPECT_EQ(told.type, 0u);
}

TEST_F(FixedRulesTest, APirateWorthBelowOneDrawsNothing) {
  CProvince& sea = Use(900, 5);
  CProvince& coast = Use(12);
  coast.owner = england;
  coast.continent = 1;
  sea.pirates = 0;
  CProvinceNeighbours& list = ProvinceNeighbours(900);
  list.Allocate(1, 1);
  list.StoreNeighbour(900, 0, {12, 0, 0});
  static f32 income = 0.0f;
  GetCountryHooks().provinceTotalIncome = [](u32) { return income; };
  GetCountryHooks().provinceValue = [](u32) { return 0.0f; };
  income = 1.0f;  // half of it: 0.5
  EXPECT_FLOAT_EQ(PirateWorth(sea.provinceId), 0.5f);
  // The pirates are the host's: they draw from its own stream.
  LocalRand().Seed(5);
  EXPECT_EQ(PirateValue(sea.provinceId), 0);
  EXPECT_EQ(LocalRand().State(), 5u);  // nothing drawn
  income = 20.0f;
  EXPECT_FLOAT_EQ(PirateWorth(sea.provinceId), 10.0f);
  const i32 value = PirateValue(sea.provinceId);
  EXPECT_GE(value, 0);
  EXPECT_LT(value, 10);
  EXPECT_NE(LocalRand().State(), 5u);
  // An unowned coast is worth nothing.
  coast.owner = nullptr;
  EXPECT_FLOAT_EQ(PirateWorth(sea.provinceId), 0.0f);
}

// The rebels act in the provinces they hold in the order they took them:
// the list a saved game keeps, not the provinces' ids. A lone army with no
// richer neighbour marches on its province owner's capital.
TEST_F(FixedRulesTest, TheRebelsMarchFromTheirProvincesInTheOrderTheyTookThem) {
  auto* rebels = dynamic_cast<CRebelCountry*>(CreateCountry(kRebelCountry));
  ASSERT_NE(rebels, nullptr);
  GetRouterHooks().isHost = [] { return true; };
  Use(50).owner = england;
  england->capital = 50;
  const u32 taken[] = {40, 20};
  std::vector<CUnit*> armies;
  for (u32 id : taken) {
    CProvince& province = Use(id);
    province.owner = england;
    province.controller = rebels;
    rebels->controlledProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    armies.push_back(Army(rebels, id, 1000.0f));
  }
  GetScheduler().Clear();
  MoveRebels(*rebels);
  std::vector<CObjectId> ordered;
  for (const auto& packet : GetScheduler().OutgoingPackets()) {
    if (packet->GetType() != CQZEVT_UNITMOVE_ADD_DEST) continue;
    CObjectId unit;
    std::memcpy(&unit.kind, packet->GetBodyBytes() + 20, 2);
    std::memcpy(&unit.id, packet->GetBodyBytes() + 24, 4);
    ordered.push_back(unit);
  }
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0], armies[0]->GetId());  // province 40, taken first
  EXPECT_EQ(ordered[1], armies[1]->GetId());
}

}  // namespace
}  // namespace qz::test
