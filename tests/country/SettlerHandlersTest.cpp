// Colonists and traders over the sample world: sent, arriving, founding and
// growing colonies and trading posts, bouncing and failing.
#include <gtest/gtest.h>

#include <memory>

#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "country/RequestWorldTest.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/state/GlobalState.h"
#include "world/provinces/Discoveries.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

class SettlerHandlers : public RequestWorldTest {
 protected:
  void SetUp() override {
    RequestWorldTest::SetUp();
    SetSettingsFile(&settings_);
    settings_.SetWord(kWordBaseVictoryPoints, 1);
    GlobalState().establishments = std::make_unique<CEstablishments>();
    GlobalState().discoveries = std::make_unique<CDiscoveries>();
  }
  void TearDown() override {
    GlobalState().establishments.reset();
    GlobalState().discoveries.reset();
    SetSettingsFile(nullptr);
    RequestWorldTest::TearDown();
  }
  // The first unowned land province of the continent.
  u32 LandOn(i32 continent, u32 after = 0) {
    for (u32 id = after + 1; id <= kLastMapProvince; ++id) {
      const CProvince& p = GetProvince(id);
      if (p.IsLand() && p.continent == continent && !p.owner) {
        used_.push_back(id);
        return id;
      }
    }
    return 0;
  }
  static CSendColonistEvent Settler(u32 type, u32 country, u32 province, u32 count = 1) {
    return CSendColonistEvent(type, CountryId(country), count, province, 0, 0);
  }

  CSettingsFile settings_;
};

TEST_F(SettlerHandlers, AColonistFoundsAColonyOfAHundredWithTheCountrysFaithAndPoints) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  spain->religion.stateReligion = 3;
  const u32 where = LandOn(1);
  ASSERT_NE(where, 0u);
  CSendColonistEvent colonise = Settler(CQZEVT_COLONISE, 5, where);
  EXPECT_EQ(spain->HandleEvent(colonise), 3);
  const CProvince& province = GetProvince(where);
  ASSERT_NE(province.city, nullptr);
  EXPECT_FLOAT_EQ(province.city->GetPopulation(), 100.0f);
  EXPECT_EQ(province.owner, spain);
  EXPECT_EQ(province.controller, spain);
  EXPECT_EQ(province.religion, 3);
  EXPECT_EQ(spain->colonialAttempts, 9999);
  // 0.8 for the colony, 5 for the first colony in America.
  EXPECT_FLOAT_EQ(spain->baseVictoryPoints.Total(kVpEstablishment), 5.8f);

  // A second colony there is no first any more.
  const u32 second = LandOn(1, where);
  ASSERT_NE(second, 0u);
  CSendColonistEvent again = Settler(CQZEVT_COLONISE, 5, second);
  spain->HandleEvent(again);
  EXPECT_FLOAT_EQ(spain->baseVictoryPoints.Total(kVpEstablishment), 6.6f);
}

TEST_F(SettlerHandlers, MoreColonistsGrowTheColonyAndNativesJoinPastSixHundred) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  const u32 where = LandOn(1);
  CCity* city = PlaceCity(where, spain, 100.0f);
  CSendColonistEvent one = Settler(CQZEVT_COLONISE, 5, where);
  spain->HandleEvent(one);
  EXPECT_FLOAT_EQ(city->GetPopulation(), 200.0f);

  spain->godMode = 1;
  spain->HandleEvent(one);
  EXPECT_FLOAT_EQ(city->GetPopulation(), 400.0f) << "god mode brings two hundred";
  spain->godMode = 0;

  city->SetPopulation(600.0f);
  GetProvince(where).nativesMax = 5;
  GetProvince(where).SetNatives(3);
  spain->HandleEvent(one);
  EXPECT_FLOAT_EQ(city->GetPopulation(), 1000.0f);
  EXPECT_EQ(GetProvince(where).natives, 0);
}

TEST_F(SettlerHandlers, AColonistFindingAnotherOwnerBouncesBackToTheStock) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  CCountry* portugal = CreateCountry(8);
  const u32 where = LandOn(1);
  PlaceCity(where, portugal, 300.0f);
  spain->colonists = 2.0f;
  CSendColonistEvent arrived = Settler(CQZEVT_COLONIST_ARRIVED, 5, where);
  EXPECT_EQ(spain->HandleEvent(arrived), 3);
  EXPECT_FLOAT_EQ(spain->colonists, 3.0f);
  EXPECT_EQ(GetProvince(where).owner, portugal);

  CSendColonistEvent failed = Settler(CQZEVT_COLONISATION_FAILED, 5, where);
  const i32 attempts = spain->colonialAttempts;
  spain->HandleEvent(failed);
  EXPECT_EQ(spain->colonialAttempts, attempts + 1);
}

TEST_F(SettlerHandlers, ATradingPostGrowsToSixAndNoFurther) {
  ASSERT_TRUE(loaded_);
  CCountry* portugal = CreateCountry(8);
  const u32 where = LandOn(5);
  ASSERT_NE(where, 0u);
  CSendColonistEvent post = Settler(CQZEVT_ESTABLISH_TRADEPOST, 8, where);
  portugal->HandleEvent(post);
  CTradingPost* founded = GetProvince(where).tradingPost;
  ASSERT_NE(founded, nullptr);
  EXPECT_FLOAT_EQ(founded->GetLevel(), 1.0f);
  for (int i = 0; i < 7; ++i) portugal->HandleEvent(post);
  EXPECT_FLOAT_EQ(founded->GetLevel(), 6.0f);
  EXPECT_EQ(portugal->colonialAttempts, 0) << "a post leaves the colonial attempts";
}

TEST_F(SettlerHandlers, SendingPaysTakesTheColonistAndQueuesTheArrival) {
  ASSERT_TRUE(loaded_);
  CCountry* spain = CreateCountry(5);
  spain->colonists = 2.0f;
  spain->treasury = 500.0f;
  const u32 where = LandOn(1);
  CSendColonistEvent send = Settler(CQZEVT_SEND_COLONIST, 5, where);
  send.Body().value = 120.7f;
  send.Body().unused48 = 1;
  send.Body().date = CGameDate(0, 3, 1600);
  EXPECT_EQ(spain->HandleEvent(send), 3);
  EXPECT_FLOAT_EQ(spain->colonists, 1.0f);
  EXPECT_FLOAT_EQ(spain->treasury, 380.0f) << "the price is cut to a whole number";
  ASSERT_EQ(spain->journeys.size(), 1u);
  EXPECT_EQ(spain->journeys[0].type, CQZEVT_COLONIST_ARRIVED);
  EXPECT_EQ(spain->journeys[0].arrival, CGameDate(0, 3, 1600));
  bool queued = false;
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    queued = queued || (event.GetType() == CQZEVT_COLONIST_ARRIVED && event.GetBody()->due == CGameDate(0, 3, 1600));
  });
  EXPECT_TRUE(queued);
  EXPECT_EQ(spain->mecenats.GetCount(), 1u);

  // The arrival ends the journey and its marker.
  CSendColonistEvent arrived = Settler(CQZEVT_COLONIST_ARRIVED, 5, where);
  spain->HandleEvent(arrived);
  EXPECT_TRUE(spain->journeys.empty());
  EXPECT_EQ(spain->mecenats.GetCount(), 0u);
  ASSERT_NE(GetProvince(where).city, nullptr) << "an unowned province takes the colony at once";
}

}  // namespace
}  // namespace qz::test
