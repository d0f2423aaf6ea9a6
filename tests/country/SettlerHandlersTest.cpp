// Colonists and traders over the sample world: sent, arriving, founding and
// growing colonies and trading posts, bouncing and failing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/time/ClockEvents.h"
#include "core/files/SettingsFile.h"
#include "country/RequestWorldTest.h"
#include "country/economy/Ledger.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "platform/drawables/DrawList.h"
#include "world/map/MapGeometry.h"
#include "world/rules/Mecenat.h"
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
  SetControllerType(5, 1);  // the local player: its list holds the figures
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

// The figures on the map: every country's journey is drawn from the local
// player's list, from the sending country's capital to its goal, and leaves
// the map when its end arrives.
class TravellingFigures : public SettlerHandlers {
 protected:
  void SetUp() override {
    SettlerHandlers::SetUp();
    SetDrawList(&drawList_);
    savedLocal_ = GetMapViewHooks().localPlayerCountry;
    GetMapViewHooks().localPlayerCountry = [] { return LocalPlayerCountryId(); };
  }
  void TearDown() override {
    DeleteCountryList();
    GetMapViewHooks().localPlayerCountry = savedLocal_;
    SetDrawList(nullptr);
    SettlerHandlers::TearDown();
  }
  // Sends a colonist (or a trader) of the country on a journey of `days`.
  void Send(CCountry& country, u32 province, i32 days, bool trader = false) {
    country.colonists = 2.0f;
    country.treasury = 500.0f;
    CSendColonistEvent send = Settler(trader ? CQZEVT_SEND_TRADER : CQZEVT_SEND_COLONIST, country.GetCountryId(), province);
    send.Body().unused48 = 1;
    CGameDate arrival = CurrentGameDate();
    arrival.AddDays(days);
    send.Body().date = arrival;
    ASSERT_EQ(country.HandleEvent(send), 3);
  }
  // The figures the draw list holds, with their priorities.
  std::vector<std::pair<CMecenat*, i32>> Listed() const {
    std::vector<std::pair<CMecenat*, i32>> found;
    for (CListCell* cell = drawList_.GetFirst(); cell; cell = cell->next) {
      if (cell->removed) continue;
      const CDrawRecord* record = CDrawList::RecordOf(cell);
      if (auto* figure = dynamic_cast<CMecenat*>(record->object)) found.emplace_back(figure, record->priority);
    }
    return found;
  }
  static CMapPoint PlaceOf(u32 id) { return GetProvince(id).armyPos; }

  CDrawList drawList_;
  std::function<u32()> savedLocal_;
};

TEST_F(TravellingFigures, AColonistSentWalksFromTheCapitalToItsGoalAndLeavesTheMapOnArrival) {
  ASSERT_TRUE(loaded_);
  SetControllerType(5, 1);
  CCountry* spain = CreateCountry(5);
  const u32 capital = LandOn(2);
  const u32 goal = LandOn(1);
  ASSERT_NE(capital, 0u);
  ASSERT_NE(goal, 0u);
  spain->capital = static_cast<i32>(capital);
  Send(*spain, goal, 10);

  auto listed = Listed();
  ASSERT_EQ(listed.size(), 1u);
  CMecenat& figure = *listed[0].first;
  EXPECT_EQ(listed[0].second, 401) << "with the units";
  EXPECT_EQ(figure.owner, 5u);
  EXPECT_EQ(figure.source, capital);
  EXPECT_EQ(figure.destination, goal);
  EXPECT_EQ(figure.sprite.GetX(), PlaceOf(capital).x);
  EXPECT_EQ(figure.sprite.GetY(), PlaceOf(capital).y);
  EXPECT_EQ(figure.sprite.GetKeys().type, CMecenat::kSpriteType);
  EXPECT_EQ(figure.sprite.GetKeys().level, CMecenat::kLevelColonist);
  EXPECT_TRUE(figure.IsDrawnNow()) << "the player's own figure shows wherever it is";

  // Halfway through the journey the frame's tick puts it halfway there.
  GameClock()->SetDate(figure.Waypoints().front().date.Plus(CGameDate::FromDayNumber(5)));
  CTickAnimationsEvent tick(1);
  drawList_.OfferEvent(tick);
  const CMapPoint& last = figure.Waypoints().back().position;
  if (figure.Waypoints().size() == 2) {
    EXPECT_NEAR(figure.sprite.GetY(), (PlaceOf(capital).y + last.y) / 2, 1);
  }
  EXPECT_NE(figure.sprite.GetY(), PlaceOf(capital).y);

  CSendColonistEvent arrived = Settler(CQZEVT_COLONIST_ARRIVED, 5, goal);
  spain->HandleEvent(arrived);
  EXPECT_TRUE(Listed().empty()) << "the figure is off the map";
  EXPECT_EQ(spain->mecenats.GetCount(), 0u);
}

TEST_F(TravellingFigures, AnotherCountrysTraderShowsInTheLocalListWhereSeenAndOnlyItsOwnEndRemovesIt) {
  ASSERT_TRUE(loaded_);
  SetControllerType(1, 1);
  CCountry* england = CreateCountry(1);
  CCountry* spain = CreateCountry(5);
  CCountry* portugal = CreateCountry(6);
  const u32 goal = LandOn(1);
  spain->capital = static_cast<i32>(LandOn(2));
  portugal->capital = static_cast<i32>(LandOn(2, static_cast<u32>(spain->capital)));
  Send(*spain, goal, 30, true);
  Send(*portugal, goal, 30);
  EXPECT_EQ(spain->mecenats.GetCount(), 0u);
  ASSERT_EQ(england->mecenats.GetCount(), 2u) << "the local player holds every figure";
  ASSERT_EQ(Listed().size(), 2u);
  CMecenat* trader = Listed()[0].first->owner == 5 ? Listed()[0].first : Listed()[1].first;
  EXPECT_EQ(trader->sprite.GetKeys().level, CMecenat::kLevelTrader);
  EXPECT_EQ(trader->sprite.GetKeys().action, CMecenat::kActionWagon) << "on land, the cart";

  CProvince& where = GetProvince(trader->GetCurrentProvince());
  Use(where.provinceId);
  where.seen = 0;
  EXPECT_FALSE(trader->IsDrawnNow()) << "a foreign figure in a province never seen";
  where.seen = 1;
  where.visible = 1;
  EXPECT_TRUE(trader->IsDrawnNow());

  // Portugal's colonist fails: Spain's trader for the same province stays.
  CSendColonistEvent failed = Settler(CQZEVT_COLONISATION_FAILED, 6, goal);
  portugal->HandleEvent(failed);
  ASSERT_EQ(Listed().size(), 1u);
  EXPECT_EQ(Listed()[0].first->owner, 5u);
  CSendColonistEvent arrived = Settler(CQZEVT_TRADER_ARRIVED, 5, goal);
  spain->HandleEvent(arrived);
  EXPECT_TRUE(Listed().empty());
}

}  // namespace
}  // namespace qz::test
