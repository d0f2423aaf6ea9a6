// The can-build, can-send and diplomat queries at their boundaries, one
// case per row: each row changes one value across its limit.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "country/RequestWorldTest.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/EconomyTables.h"
#include "country/economy/TechBase.h"
#include "country/province/BuildQueries.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/state/GlobalState.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"

namespace qz::test {
namespace {

class CountryQueries : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    ResetTaxStabilityTable();
    InitIdSpace(kNullId);
    england_ = CreateCountry(1);
    england_->religion.stateReligion = kCatholic;
    england_->manpower = 50.0f;
    england_->treasury = 100000.0f;
  }
  void TearDown() override {
    GlobalState().fantasy = 0;
    CentresOfTrade().Clear();
    RequestWorldTest::TearDown();
  }
  // An English city of 20,000 of that yearly tax in a coastal province.
  u32 TaxedCity(i32 tax) {
    u32 id = 0, next = 0;
    EXPECT_TRUE(FindCoastalPair(id, next));
    Use(id).tax = tax;
    PlaceCity(id, england_, 20000.0f);
    return id;
  }
  void MakeNational(u32 id) { england_->nationalProvinces.AddTail(IntToListValue(static_cast<i32>(id))); }

  CCountry* england_ = nullptr;
};

// The yearly tax is a whole number, so a limit is a multiple of 1,000, or of
// 500 once halved: a tax of 5 gives 2,500 outside the national provinces.
TEST_F(CountryQueries, RecruitLimitIsHalvedOutsideTheNationalProvincesUnlessFantasy) {
  ASSERT_TRUE(loaded_);
  const u32 id = TaxedCity(5);
  EXPECT_EQ(england_->GetProvinceRecruitLimit(id), 2500);
  GlobalState().fantasy = 1;
  EXPECT_EQ(england_->GetProvinceRecruitLimit(id), 5000);
  GlobalState().fantasy = 0;
  MakeNational(id);
  EXPECT_EQ(england_->GetProvinceRecruitLimit(id), 5000);
  // A colony, a trading post, no city, or no map province: nothing.
  GetProvince(id).city->SetPopulation(699.0f);
  EXPECT_EQ(england_->GetProvinceRecruitLimit(id), 0);
  EXPECT_EQ(england_->GetProvinceRecruitLimit(0), 0);
  EXPECT_EQ(england_->GetProvinceRecruitLimit(1473), 0);
}

// A limit of 4,500 with a barrack: infantry divides before it doubles
// (4 × 2 = 8 thousand), cavalry doubles first (9,000 / 1,000 = 9).
TEST_F(CountryQueries, BarrackDoublesInfantryAfterAndCavalryBeforeTheDivision) {
  ASSERT_TRUE(loaded_);
  const u32 id = TaxedCity(9);
  ASSERT_EQ(england_->GetProvinceRecruitLimit(id), 4500);
  EXPECT_EQ(england_->GetAvailableInfantry(id), 4000);
  EXPECT_EQ(england_->GetAvailableCavalry(id), 4000);
  GetProvince(id).city->SetBuilding(CityBuilding::kBarrack, true);
  EXPECT_EQ(england_->GetAvailableInfantry(id), 8000);
  EXPECT_EQ(england_->GetAvailableCavalry(id), 9000);
  england_->manpower = 3.0f;
  EXPECT_EQ(england_->GetAvailableInfantry(id), 3000);
  EXPECT_EQ(england_->GetAvailableCavalry(id), 3000);
  england_->manpower = -2.0f;
  EXPECT_EQ(england_->GetAvailableInfantry(id), 0);
}

// A request from a hostile packet can drive the treasury or the manpower far
// out of range: the queries count them as the nearest whole sum an int
// holds (or none, when they are no number) rather than casting them blindly.
TEST_F(CountryQueries, ATreasuryOrManpowerOutOfRangeCountsAsTheNearestWholeSum) {
  ASSERT_TRUE(loaded_);
  const u32 id = TaxedCity(9);
  england_->treasury = -2.65846e36f;
  EXPECT_FALSE(england_->CanRecruitInfantry(id));
  england_->treasury = 3.0e36f;
  england_->manpower = 3.0e36f;
  EXPECT_EQ(england_->GetAvailableInfantry(id), 4000);
  england_->treasury = std::numeric_limits<f32>::quiet_NaN();
  england_->manpower = std::numeric_limits<f32>::quiet_NaN();
  EXPECT_EQ(england_->GetAvailableInfantry(id), 0);
  EXPECT_FALSE(england_->CanRecruitInfantry(id));
}

TEST_F(CountryQueries, ASmallPortBuildsOneShipUnlessOneIsUnderConstruction) {
  ASSERT_TRUE(loaded_);
  const u32 id = TaxedCity(5);
  ASSERT_EQ(england_->GetProvinceRecruitLimit(id), 2500);
  EXPECT_EQ(england_->GetAvailableShips(id), 1);  // raised to one ship's 5,000
  GetProvince(id).city->SetBuilding(CityBuilding::kShipyard, true);
  EXPECT_EQ(england_->GetAvailableShips(id), 5);
  GetProvince(id).city->SetBuilding(CityBuilding::kShipyard, false);
  // One ship under construction there takes the whole capacity.
  static u32 where = 0;
  where = id;
  GetCountryHooks().unitProvince = [](const CNamedObject*) { return where; };
  GetCountryHooks().unitArmSizes = [](const CNamedObject*, std::array<f32, 6>& sizes) { sizes[kWarships] = 1.0f; };
  CNamedObject fleet("fleet");
  england_->unitsUnderConstruction.AddTail(&fleet);
  EXPECT_EQ(england_->GetUnitUnderConstructionSize(id), 5000);
  EXPECT_EQ(england_->GetAvailableShips(id), 0);
  england_->unitsUnderConstruction.RemoveAll();
  GetCountryHooks().unitArmSizes = nullptr;
}

// Ships are built, and a shipyard raised, only where the city has its port:
// a rich city inland builds neither.
TEST_F(CountryQueries, ShipsAndAShipyardOnlyWhereTheCityHasItsPort) {
  ASSERT_TRUE(loaded_);
  GlobalState().fantasy = 1;  // every arm, whatever the unit tables give England
  england_->technology->SetLevel(kNavalTech, 16);
  const u32 coast = TaxedCity(9);
  ASSERT_NE(GetProvince(coast).port, nullptr);
  u32 inland = 0;
  for (u32 id = 1; id <= kLastMapProvince && inland == 0; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsLand() && !p.IsCoastal() && p.portSeaZone == 0 && !p.city && !p.owner) inland = id;
  }
  ASSERT_NE(inland, 0u);
  Use(inland).tax = 9;
  PlaceCity(inland, england_, 20000.0f);
  ASSERT_EQ(GetProvince(inland).port, nullptr);
  struct Case {
    u32 province;
    bool port;
  };
  for (const Case& c : {Case{coast, true}, Case{inland, false}}) {
    SCOPED_TRACE(c.province);
    EXPECT_EQ(england_->CanBuildWarship(c.province), c.port);
    EXPECT_EQ(england_->CanBuildGalley(c.province), c.port);
    EXPECT_EQ(england_->CanBuildFleet(c.province, 1, 0, 0), c.port);
    EXPECT_EQ(england_->CanBuildImprovement(c.province, 0), c.port);
    EXPECT_TRUE(england_->CanRecruitArmy(c.province, 1000, 0, 0));
  }
}

// With no amounts the checks ask whether recruiting is possible there at all
// (the province window's barracks and port); the host refuses an empty order.
TEST_F(CountryQueries, ArmyOrdersBelowZeroAreRefusedAndNoAmountsAskWhetherPossible) {
  ASSERT_TRUE(loaded_);
  const u32 id = TaxedCity(9);
  EXPECT_EQ(england_->CanRecruitArmy(id, 0, 0, 0), england_->CanRecruitArmy(id, 1000, 0, 0));
  EXPECT_FALSE(england_->CanRecruitArmy(id, -1000, 0, 0));
  EXPECT_EQ(england_->CanBuildFleet(id, 0, 0, 0), england_->CanBuildFleet(id, 1, 0, 0));
  EXPECT_FALSE(england_->CanBuildFleet(id, -1, 2, 0));
  EXPECT_FALSE(england_->CanAffordArmy(-1000, 0, 0));
  EXPECT_FALSE(england_->CanRecruitArmy(1473, 1000, 0, 0));
}

// One row per limit: the value just short of it and the value at it.
struct Boundary {
  std::string name;
  std::function<void(CCountry&, u32 province)> before;
  std::function<void(CCountry&, u32 province)> at;
  std::function<bool(const CCountry&, u32 province)> query;
};

TEST_F(CountryQueries, BoundaryTable) {
  ASSERT_TRUE(loaded_);
  u32 target = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(target, next));
  Use(target).Discover(1);
  const std::vector<Boundary> rows = {
      {"a town of 4,999 takes a colonist, a city of 5,000 none",
       [&](CCountry&, u32 p) { PlaceCity(p, nullptr, 5000.0f); },
       [&](CCountry&, u32 p) { GetProvince(p).city->SetPopulation(4999.0f); },
       [](const CCountry& c, u32 p) { return c.CanTargetColonist(p); }},
      {"a post of 6.0 refuses a trader, one of 5.5 takes one",
       [&](CCountry& c, u32 p) {
         PlacePost(p, 6.0f);
         GetProvince(p).owner = GetProvince(p).controller = &c;
       },
       [&](CCountry&, u32) { posts_.back()->SetLevel(5.5f); },
       [](const CCountry& c, u32 p) { return c.CanTargetTrader(p); }},
      {"199.9 in the treasury is no investment, 200.0 is",
       [](CCountry& c, u32) { c.treasury = 199.9f; }, [](CCountry& c, u32) { c.treasury = 200.0f; },
       [](const CCountry& c, u32) { return c.CanBoostStability() && c.CanBoostTradeEfficiency(); }},
      {"0.98 diplomats send none, 0.99 one",
       [&](CCountry& c, u32 p) {
         CCountry* france = CreateCountry(2);
         france->capital = static_cast<i32>(p);
         c.diplomats = 0.98f;
       },
       [](CCountry& c, u32) { c.diplomats = 0.99f; }, [](const CCountry& c, u32) { return c.CanSendDiplomat(2); }},
  };
  for (const Boundary& row : rows) {
    SCOPED_TRACE(row.name);
    england_->treasury = 100000.0f;
    row.before(*england_, target);
    EXPECT_FALSE(row.query(*england_, target));
    row.at(*england_, target);
    EXPECT_TRUE(row.query(*england_, target));
    GetProvince(target).InitProvinceState();
    Use(target).Discover(1);
  }
}

TEST_F(CountryQueries, FiveMerchantsNeedTheThirdTradeLevelForASixth) {
  ASSERT_TRUE(loaded_);
  u32 target = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(target, next));
  CCountry* venice = CreateCountry(3);
  Use(target).owner = GetProvince(target).controller = venice;
  GetProvince(target).Discover(1);
  ASSERT_TRUE(CentresOfTrade().RegisterCentre(CentresOfTrade().NewCentre(target)));
  CCentreOfTrade* centre = GetProvince(target).cot;
  centre->merchants[1] = std::make_unique<CCOTMerchant>();
  centre->merchants[1]->level = 5.0f;
  centre->merchantTotal = 5;
  england_->technology->SetLevel(kTradeTech, 2);
  EXPECT_FALSE(england_->CanTargetMerchant(target));
  england_->technology->SetLevel(kTradeTech, 3);
  EXPECT_TRUE(england_->CanTargetMerchant(target));
  // A full centre has no room; one of 6 in all has.
  EXPECT_FALSE(england_->IsMerchantBlocked(target));
  centre->merchantTotal = 20;
  EXPECT_TRUE(england_->IsMerchantBlocked(target));
  EXPECT_FALSE(england_->IsMerchantBlocked(0));
}

TEST_F(CountryQueries, OutOfRangeProvincesAndCountriesAnswerNo) {
  ASSERT_TRUE(loaded_);
  for (u32 p : {0u, 1473u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(england_->CanTargetColonist(p));
    EXPECT_FALSE(england_->CanTargetTrader(p));
    EXPECT_FALSE(england_->CanTargetMerchant(p));
    EXPECT_FALSE(england_->CanSendColonist(p));
    EXPECT_FALSE(england_->CanExpandFortress(p));
    EXPECT_FALSE(england_->CanBuildImprovement(p, 0));
    EXPECT_FALSE(england_->CanBuildFacility(p, 1));
    EXPECT_FALSE(england_->CanRecruitInfantry(p));
    EXPECT_FALSE(england_->CanBuildWarship(p));
    EXPECT_FALSE(ProvinceHasCivilConstruction(p));
    EXPECT_EQ(england_->GetUnitUnderConstructionSize(p), 0);
    EXPECT_EQ(england_->GetColonisationChance(p), 1);
  }
  england_->diplomats = 5.0f;
  for (u32 c : {0u, 99u, 1000u, 96u, 98u}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(england_->CanSendDiplomat(c));
    EXPECT_FALSE(england_->CanAnnex(c));
    EXPECT_FALSE(england_->CanVassalize(c));
    EXPECT_FALSE(england_->CanProposeAlliance(c));
  }
}


// Every other condition holding, a vassal of 9 years cannot be annexed and
// one of 10 can.
TEST_F(CountryQueries, AVassalIsAnnexedAfterTenYears) {
  ASSERT_TRUE(loaded_);
  ClearDiplomacyLists();
  u32 capital = 0, next = 0;
  ASSERT_TRUE(FindCoastalPair(capital, next));
  CCountry* vassal = CreateCountry(5);
  CreateCountry(7);
  vassal->religion.stateReligion = kCatholic;
  vassal->capital = static_cast<i32>(capital);
  Use(capital).Discover(1);
  england_->diplomats = 1.0f;
  england_->neighbourFlags[5] = 1;
  england_->relations->At(5)->SetValue(190.0f);
  u32 number = 800;
  auto alliance = [&number](u32 type, std::vector<u32> members, const CGameDate& start) {
    auto* a = new CAlliance;
    a->Init();
    a->type = type;
    a->members = std::move(members);
    a->start = start;
    a->expiry = CGameDate(0, 0, 9999);
    a->SetId({IdKind::kRunTimeBase, ++number});
    DiplomacyLists().alliances.AddTail(a);
    return a;
  };
  CAlliance* fief = alliance(alliance_type::kVassalization, {1, 5}, CGameDate(1, 0, 1590));  // 2 Jan 1590
  alliance(alliance_type::kMilitary, {5, 7}, CGameDate(0, 0, 1590));
  RecomputeRelationFlags();
  EXPECT_FALSE(england_->CanAnnex(5));  // 1 January 1600: a day short of ten years
  fief->start = CGameDate(0, 0, 1590);
  EXPECT_TRUE(england_->CanAnnex(5));
  england_->diplomats = 0.98f;
  EXPECT_FALSE(england_->CanAnnex(5));
  ClearDiplomacyLists();
}

// The small answers the computer player, the events and the morale read.
TEST_F(CountryQueries, SmallQueries) {
  ASSERT_TRUE(loaded_);
  const struct {
    u8 faith;
    f64 bonus;
  } faiths[] = {{kCatholic, 0.0}, {kReformed, 1.0}, {kShiite, 1.0}, {kProtestant, 0.0}, {kSunni, 0.0}};
  for (const auto& row : faiths) {
    england_->religion.stateReligion = row.faith;
    EXPECT_EQ(england_->GetReligionMoraleBonus(), row.bonus) << int(row.faith);
  }

  // Two years for every kind of facility.
  for (u32 kind : {0u, 3u, 99u}) {
    const CGameDate time = CCountry::GetFacilityBuildTime(kind);
    EXPECT_EQ(time.year, 2);
    EXPECT_EQ(time.month, 0);
    EXPECT_EQ(time.day, 0);
  }

  // A town counts, a colony of 300 does not, nor a city of a province
  // England no longer controls.
  u32 coast = 0, inland = 0;
  ASSERT_TRUE(FindCoastalPair(coast, inland));
  Use(coast).city = PlaceCity(coast, england_, 1400.0f);
  Use(inland).city = PlaceCity(inland, england_, 300.0f);
  for (u32 id : {coast, inland}) england_->controlledProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  EXPECT_EQ(england_->CountControlledFullCities(), 1);
  GetProvince(inland).city->SetPopulation(700.0f);
  EXPECT_EQ(england_->CountControlledFullCities(), 2);

  england_->extendedLoans = 3;
  EXPECT_EQ(england_->GetExtendedLoans(), 3);
  EXPECT_EQ(england_->CountBankLoans(), 0);

  CGameDate when;
  when.year = 1500;
  england_->ArchiveGameEvent(when, CObjectId(7, 12));
  ASSERT_EQ(england_->archivedGameEvents.size(), 1u);
  EXPECT_EQ(england_->archivedGameEvents[0].date.year, 1500);
  EXPECT_TRUE(england_->archivedGameEvents[0].id == CObjectId(7, 12));
}

class CountryRatings : public RequestWorldTest {};

// Four owned coastal provinces of clear terrain, one city with a shipyard,
// another with a fortress of level 1, no units, no means, stability 0:
// port score 4 x 0.5 + 10 = 12, harbour forts 0.5, K = (4/4 - 0.5) x 20 = 10,
// T = (0/4 - 1) x 10 = -10, F = 5 x 1 / 4 = 1.25.
TEST_F(CountryRatings, CoastalProvincesGivePortAndHarbourScores) {
  ASSERT_TRUE(loaded_);
  std::vector<u32> coast;
  for (u32 id = 1; id <= kLastMapProvince && coast.size() < 4; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsLand() && p.IsCoastal() && !p.city && !p.tradingPost) coast.push_back(id);
  }
  ASSERT_EQ(coast.size(), 4u);
  CCountry* country = CreateCountry(3);
  country->treasury = 0.0f;
  country->lastMonthIncome = 0.0f;
  country->SetStability(0);
  for (u32 id : coast) {
    CProvince& p = Use(id);
    p.terrain = 0;
    p.owner = p.controller = country;
    country->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
  }
  PlaceCity(coast[0], country, 1000.0f)->SetBuilding(CityBuilding::kShipyard, true);
  PlaceCity(coast[1], country, 1000.0f)->fortress.SetLevel(1.0f);
  country->UpdateBudget();
  EXPECT_NEAR(country->ratings[3], 5.0f * country->GetNavalMorale() + 12.0f + 0.5f, 1e-4f);
  const f32 mil = static_cast<f32>(country->GetMonarchMil());
  EXPECT_NEAR(country->ratings[2], country->GetLandMorale() * 5.0f + 0.4f + 2.0f * mil + 10.0f - 10.0f + 1.25f, 1e-4f);
}

}  // namespace
}  // namespace qz::test
