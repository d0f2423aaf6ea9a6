// Centres of trade over the sample world: the yearly growth, the choice of
// centre, distances across the wrap, victory points, the yearly move and
// the `cot` block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/keywords/KeywordIds.h"
#include "core/keywords/StatementReader.h"
#include "core/keywords/ValueNode.h"
#include "country/SampleWorldCountryTest.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/ProvinceEconomy.h"
#include "support/SameTree.h"
#include "support/TestSupport.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldMap.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"
#include "world/settlements/SettlementServices.h"

namespace qz::test {
namespace {

class CentresOfTradeTest : public SampleWorldCountryTest {
 protected:
  void SetUp() override {
    SampleWorldCountryTest::SetUp();
    InstallSettlementServices();
    CentresOfTrade().Clear();
    settings_.SetWord(kWordBaseVictoryPoints, 1);
    SetSettingsFile(&settings_);
  }
  void TearDown() override {
    SetSettingsFile(nullptr);
    CentresOfTrade().Clear();
    cities_.clear();
    SampleWorldCountryTest::TearDown();
  }

  void Found(CCountry* country, u32 id, f32 population = 6000.0f) {
    CProvince& p = GetProvince(id);
    p.owner = p.controller = country;
    country->ownedProvinces.AddTail(IntToListValue(static_cast<i32>(id)));
    auto city = std::make_unique<CCity>();
    city->SetPopulation(population);
    city->SetLocation(id);
    cities_.push_back(std::move(city));
  }

  // Moves the boxes of the given provinces (the rest stay as loaded).
  static void MoveBoxes(const std::vector<std::pair<u32, CMapRect>>& boxes) {
    std::vector<u8> bytes(kProvinceCount * sizeof(CMapRect));
    for (u32 id = 0; id < kProvinceCount; ++id) {
      CMapRect box = GetProvinceBounds(id);
      for (const auto& [which, moved] : boxes) {
        if (which == id) box = moved;
      }
      std::memcpy(bytes.data() + id * sizeof(CMapRect), &box, sizeof box);
    }
    ASSERT_TRUE(SetBoundBoxes(bytes));
  }

  static std::vector<u32> LandIds() {
    std::vector<u32> ids;
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      if (GetProvince(id).IsLand()) ids.push_back(id);
    }
    return ids;
  }

  std::vector<std::unique_ptr<CCity>> cities_;
  CSettingsFile settings_;
};

TEST_F(CentresOfTradeTest, AThousandOwnedProvincesGrowFortyCentresOneAYear) {
  ASSERT_TRUE(loaded_);
  // The sample world has fewer land provinces: seas stand in for the rest.
  for (u32 id = 1; id <= kLastMapProvince && LandIds().size() < 1000; ++id) {
    if (GetProvince(id).IsSea()) GetProvince(id).terrain = 0;
  }
  const std::vector<u32> land = LandIds();
  ASSERT_GE(land.size(), 1000u);
  CCountry* owner = CreateCountry(3);
  for (std::size_t i = 0; i < 1000; ++i) Found(owner, land[i]);
  CCOTList& list = CentresOfTrade();
  for (u32 year = 1; year <= 45; ++year) {
    list.YearlyUpdate();
    EXPECT_EQ(list.Count(), std::min(year, 40u)) << "year " << year;
  }
  // Every owned land province that hosts none trades with one.
  for (std::size_t i = 0; i < 1000; ++i) EXPECT_NE(GetProvince(land[i]).cot, nullptr);
  // The new centres granted their owner a merchant each.
  EXPECT_GE(GetScheduler().Count(), 40u);
}

std::vector<std::pair<int, u32>> g_centreNews;  // (message type, province)

std::size_t MerchantsGranted() {
  std::size_t count = 0;
  GetScheduler().ForEachEvent([&count](CQZEvent& event) { count += event.GetType() == CQZEVT_GET_MERCHANT ? 1 : 0; });
  return count;
}

TEST_F(CentresOfTradeTest, AtFiftyEightCentresNoCentreIsAddedButTheNewsAndTheMerchantStillCome) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> land = LandIds();
  CCountry* owner = CreateCountry(3);
  CCOTList& list = CentresOfTrade();
  for (u32 i = 0; i < CCOTList::kMaxCentres; ++i) ASSERT_NE(list.AddCentreOfTrade(land[i]), nullptr);
  Found(owner, land[100]);
  // The owner is the local player and knows its own province.
  SetControllerType(3, kControllerLocalHuman);
  GetProvince(land[100]).knownBy[3] = 1;
  g_centreNews.clear();
  GetProvinceServices().postProvinceMessage = [](int type, u32 province) { g_centreNews.emplace_back(type, province); };
  const std::size_t before = MerchantsGranted();
  EXPECT_EQ(list.AddCentreOfTrade(land[100]), nullptr);
  GetProvinceServices().postProvinceMessage = nullptr;
  SetControllerType(3, kControllerComputer);
  EXPECT_EQ(list.Count(), CCOTList::kMaxCentres);
  EXPECT_FALSE(HostsCentreOfTrade(GetProvince(land[100])));
  ASSERT_EQ(g_centreNews.size(), 1u);
  EXPECT_EQ(g_centreNews[0], std::make_pair(34, land[100]));
  EXPECT_EQ(MerchantsGranted(), before + 1);
  auto extra = list.NewCentre(land[101]);
  EXPECT_FALSE(list.RegisterCentre(std::move(extra)));
  EXPECT_FALSE(HostsCentreOfTrade(GetProvince(land[101])));
}

// A province holds one centre: a second one for it, founded or read from a
// save, is refused, and the first keeps the province and its place.
TEST_F(CentresOfTradeTest, AProvinceThatHostsACentreTakesNoSecond) {
  ASSERT_TRUE(loaded_);
  const u32 id = LandIds()[10];
  CCOTList& list = CentresOfTrade();
  CCentreOfTrade* first = list.AddCentreOfTrade(id);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.AddCentreOfTrade(id), nullptr);
  EXPECT_FALSE(list.RegisterCentre(list.NewCentre(id)));
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(GetProvince(id).cot, first);
  EXPECT_EQ(first->index, 0u);
}

TEST_F(CentresOfTradeTest, DistanceWrapsAroundTheMapAndZeroCountsOne) {
  ASSERT_TRUE(loaded_);
  MoveBoxes({{10, {100, 1000, 200, 1100}}, {11, {18100, 1000, 18200, 1100}}, {12, {100, 1000, 200, 1100}}});
  CCentreOfTrade centre;
  centre.SetProvinceId(10);
  EXPECT_DOUBLE_EQ(centre.Distance2(11), 944.0 * 944.0);  // dx 18,000 the short way
  EXPECT_DOUBLE_EQ(centre.Distance2(12), 0.0);

  // A province at the very place of a centre still chooses it.
  CCountry* owner = CreateCountry(3);
  Found(owner, 10);
  Found(owner, 12);
  CentresOfTrade().AddCentreOfTrade(10);
  CentresOfTrade().AssignProvince(12);
  ASSERT_NE(GetProvince(12).cot, nullptr);
  EXPECT_EQ(GetProvince(12).cot->provinceId, 10u);
}

TEST_F(CentresOfTradeTest, TiesGoToTheEarlierCentre) {
  ASSERT_TRUE(loaded_);
  // Two centres at the same distance from a province, of equal worth.
  MoveBoxes({{20, {1000, 1000, 1100, 1100}}, {21, {1200, 1000, 1300, 1100}}, {22, {1400, 1000, 1500, 1100}}});
  CCountry* owner = CreateCountry(3);
  for (u32 id : {20u, 21u, 22u}) Found(owner, id);
  for (u32 id : {20u, 22u}) {
    GetProvince(id).continent = GetProvince(20).continent;
    GetProvince(id).valueBonus = 0;
    GetProvince(id).pirates = 0;
  }
  ASSERT_EQ(GetProvinceValue(GetProvince(20)), GetProvinceValue(GetProvince(22)));
  CCOTList& list = CentresOfTrade();
  list.AddCentreOfTrade(22);
  list.AddCentreOfTrade(20);
  list.AssignProvince(21);
  ASSERT_NE(GetProvince(21).cot, nullptr);
  EXPECT_EQ(GetProvince(21).cot->provinceId, 22u);
}

TEST_F(CentresOfTradeTest, SixMerchantsEarnVictoryPointsFiveDoNot) {
  ASSERT_TRUE(loaded_);
  CCountry* six = CreateCountry(3);
  CCountry* five = CreateCountry(4);
  CCOTList& list = CentresOfTrade();
  CCentreOfTrade* centre = list.AddCentreOfTrade(30);
  ASSERT_NE(centre, nullptr);
  centre->merchants[3] = std::make_unique<CCOTMerchant>();
  centre->merchants[3]->SetLevel(6.0f);
  centre->merchants[4] = std::make_unique<CCOTMerchant>();
  centre->merchants[4]->SetLevel(5.0f);
  const f32 sixBefore = six->baseVictoryPoints.Total(0);
  const f32 fiveBefore = five->baseVictoryPoints.Total(0);
  list.MonthlyUpdate();
  EXPECT_NEAR(six->baseVictoryPoints.Total(0) - sixBefore, 0.16f, 1e-6f);
  EXPECT_EQ(five->baseVictoryPoints.Total(0), fiveBefore);
  EXPECT_EQ(centre->merchantTotal, 11u);
}

TEST_F(CentresOfTradeTest, TheYearlyMoveLeavesNoPointerToTheOldCentre) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> land = LandIds();
  CCountry* owner = CreateCountry(3);
  owner->religion.stateReligion = kCatholic;  // a pagan owner's provinces are worth nothing
  for (std::size_t i = 0; i < 40; ++i) Found(owner, land[i], 900.0f);
  // Forty provinces want no second centre; a rich candidate right beside
  // the first, merchantless centre makes it move there.
  CCOTList& list = CentresOfTrade();
  list.AddCentreOfTrade(land[0]);
  for (std::size_t i = 1; i < 40; ++i) list.AssignProvince(land[i]);
  MoveBoxes({{land[0], {100, 100, 110, 110}}, {land[1], {100, 100, 110, 110}}});
  cities_[1]->SetPopulation(300000.0f);
  GetProvince(land[1]).valueBonus = 1000;
  GetProvince(land[1]).continent = 2;  // where the bonus counts
  list.YearlyUpdate();
  ASSERT_TRUE(HostsCentreOfTrade(GetProvince(land[1])));
  EXPECT_FALSE(HostsCentreOfTrade(GetProvince(land[0])));
  for (u32 id = 0; id < kProvinceCount; ++id) {
    const CCentreOfTrade* centre = GetProvince(id).cot;
    if (centre == nullptr) continue;
    // Every pointer names a centre of the table (under the sanitizer a
    // stale one would fault right here).
    ASSERT_LT(centre->index, list.Count()) << "province " << id;
    EXPECT_EQ(list.At(centre->index), centre) << "province " << id;
  }
}

TEST_F(CentresOfTradeTest, CandidatesGoBestFirstThenByProvinceId) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> land = LandIds();
  CCountry* owner = CreateCountry(3);
  // Too few to ask for a centre: the candidates are ranked and nothing moves.
  for (std::size_t i = 0; i < 24; ++i) Found(owner, land[i], i % 2 ? 6000.0f : 900.0f);
  CCOTList& list = CentresOfTrade();
  list.YearlyUpdate();
  ASSERT_EQ(list.Count(), 0u);
  ASSERT_EQ(list.CandidateCount(), 24u);
  for (u32 i = 1; i < list.CandidateCount(); ++i) {
    const u32 a = list.Order()[i - 1];
    const u32 b = list.Order()[i];
    const f32 va = GetProvinceValue(GetProvince(a));
    const f32 vb = GetProvinceValue(GetProvince(b));
    EXPECT_TRUE(va > vb || (va == vb && a < b)) << a << " before " << b;
  }
}

TEST_F(CentresOfTradeTest, MovesStopWhenTheCandidatesRunOut) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> land = LandIds();
  CCountry* owner = CreateCountry(3);
  CCOTList& list = CentresOfTrade();
  // Three centres without merchants and a single province that could host
  // one, trading with none (it is not owned when the centres are placed).
  for (std::size_t i = 0; i < 3; ++i) {
    Found(owner, land[i]);
    list.AddCentreOfTrade(land[i]);
  }
  Found(owner, land[3]);
  list.YearlyUpdate();
  EXPECT_EQ(list.Count(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(HostsCentreOfTrade(GetProvince(land[i])));
  EXPECT_NE(GetProvince(land[3]).cot, nullptr);
}

TEST_F(CentresOfTradeTest, CountriesCountTheCentresTheyHostAndTheirSixMerchantCentres) {
  ASSERT_TRUE(loaded_);
  const std::vector<u32> land = LandIds();
  CCountry* owner = CreateCountry(3);
  owner->religion.stateReligion = kCatholic;
  for (std::size_t i = 0; i < 3; ++i) Found(owner, land[i]);
  CCOTList& list = CentresOfTrade();
  CCentreOfTrade* centre = list.AddCentreOfTrade(land[0]);
  ASSERT_NE(centre, nullptr);
  list.AssignProvince(land[1]);
  list.AssignProvince(land[2]);
  ASSERT_EQ(GetProvince(land[1]).cot, centre);
  owner->RecomputeProvinceStatistics();
  EXPECT_EQ(owner->centresOfTrade, 1);  // the host, not the provinces trading there

  // Victory mission 4: ten points for each centre where six merchants trade.
  GetCountryHooks().gameType = [] { return 3u; };
  owner->major = 1;
  owner->missionType = 4;
  centre->merchants[3] = std::make_unique<CCOTMerchant>();
  centre->merchants[3]->SetLevel(6.0f);
  owner->UpdateVictoryProgress(-1);
  GetCountryHooks().gameType = nullptr;
  EXPECT_FLOAT_EQ(owner->missionPercentage, 10.0f);
}

TEST_F(CentresOfTradeTest, CotBlocksRoundTrip) {
  ASSERT_TRUE(loaded_);
  CreateCountry(4);
  TempDir dir;
  const auto path = dir.Path() / "cot.qzg";
  WriteFile(path,
            "cot = { location = 338 merchant = { tag = VEN level = 7.5 value = 12.5"
            " extra = { country = VEN date = { year = 1493 month = march day = 4 } location = 338 success = yes }"
            " extra = { country = XXX location = 338 } } merchant = { level = 2 } }\n");
  {
    CStatementReader reader(path, "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    ASSERT_EQ(reader.KeyId(), kw::cot);
    auto centre = std::make_unique<CCentreOfTrade>();
    ASSERT_EQ(centre->Read(reader), 0);
    ASSERT_TRUE(CentresOfTrade().RegisterCentre(std::move(centre)));
  }
  // The tagless record was refused, the unknown arrival dropped.
  std::size_t cotErrors = 0;
  for (const std::string& message : boxes_.Messages()) cotErrors += message.find("COT") != std::string::npos ? 1 : 0;
  EXPECT_EQ(cotErrors, 1u) << ::testing::PrintToString(boxes_.Messages());
  EXPECT_NE(boxes_.Messages().back().find("COT Merchant needs to have a countrytag"), std::string::npos);
  CCentreOfTrade* read = CentresOfTrade().At(0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(GetProvince(338).cot, read);
  const u32 venice = TagToCountryId("VEN");
  ASSERT_NE(read->Merchant(venice), nullptr);
  EXPECT_FLOAT_EQ(read->Merchant(venice)->level, 6.0f);
  EXPECT_FLOAT_EQ(read->Merchant(venice)->value, 12.5f);
  ASSERT_EQ(read->Merchant(venice)->arrivals.size(), 1u);
  EXPECT_EQ(read->Merchant(venice)->arrivals[0]->date.year, 1493);
  EXPECT_EQ(read->merchantTotal, 6u);

  // Written and read again: the same tree.
  const CNodeRef first(read->Write());
  const auto again = dir.Path() / "again.qzg";
  {
    CStatementReader writer(again, "w");
    const CNodeRef pair(new CValuePair(kw::cot, read->Write()));
    ASSERT_EQ(pair->Write(writer, 0), 0);
    writer.Close();
  }
  CentresOfTrade().Clear();
  CStatementReader reader(again, "r");
  ASSERT_EQ(reader.ReadStatement(), 1);
  CCentreOfTrade copy;
  ASSERT_EQ(copy.Read(reader), 0);
  const CNodeRef second(copy.Write());
  EXPECT_TRUE(SameTree(first.get(), second.get()));
}

// A merchant on his way in a save is awaited on every machine, a client's
// queue holding his arrival as the host's does, so that the machines'
// queues agree; only the host answers it when it falls due.
TEST_F(CentresOfTradeTest, EveryMachineAwaitsASavedMerchantsArrival) {
  ASSERT_TRUE(loaded_);
  CreateCountry(4);
  TempDir dir;
  const auto path = dir.Path() / "cot.qzg";
  WriteFile(path,
            "cot = { location = 338 merchant = { tag = VEN level = 1"
            " extra = { country = VEN date = { year = 1493 month = march day = 4 } location = 338 success = yes } } }\n");
  static bool hostHere = true;
  GetRouterHooks().isHost = [] { return hostHere; };
  for (const bool host : {true, false}) {
    hostHere = host;
    GetScheduler().Clear();
    CentresOfTrade().Clear();
    CStatementReader reader(path, "r");
    ASSERT_EQ(reader.ReadStatement(), 1);
    auto read = std::make_unique<CCentreOfTrade>();
    ASSERT_EQ(read->Read(reader), 0);
    const CCentreOfTrade& centre = *read;
    ASSERT_TRUE(CentresOfTrade().RegisterCentre(std::move(read)));
    std::vector<CGameDate> due;
    GetScheduler().ForEachEvent([&](CQZEvent& event) {
      if (event.GetType() == CQZEVT_REQ_MERCHANT_SUCCESS) due.push_back(event.GetBody()->due);
    });
    ASSERT_EQ(due.size(), 1u) << (host ? "host" : "client");
    const CCOTMerchant* merchant = centre.Merchant(TagToCountryId("VEN"));
    ASSERT_NE(merchant, nullptr);
    ASSERT_EQ(merchant->arrivals.size(), 1u);
    EXPECT_EQ(due[0].year, 1493);
    EXPECT_TRUE(due[0] == merchant->arrivals[0]->date) << "due on the day he arrives";
  }
  GetRouterHooks().isHost = nullptr;
  GetScheduler().Clear();
}

}  // namespace
}  // namespace qz::test
