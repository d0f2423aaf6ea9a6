// The global state: its tables, its block, the white peace, the emperor,
// the drains, and the country predicates that read it.
#include "country/state/GlobalState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/DataPath.h"
#include "core/objects/IdSpace.h"
#include "country/DiplomacyTestSupport.h"
#include "country/handlers/DiplomacyHandlerSupport.h"
#include "country/diplomacy/CountryShields.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryList.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/province/ProvinceEconomy.h"
#include "support/TestSupport.h"
#include "platform/pictures/SurfaceImage.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"

namespace qz::test {
namespace {

class GlobalStateTest : public DiplomacyTest {
 protected:
  void SetUp() override {
    DiplomacyTest::SetUp();
    hooks_ = GetGlobalStateHooks();
    flags_ = {};
    progress_ = {};
    GlobalStateHooks& hooks = GetGlobalStateHooks();
    hooks.rawFlag = [](u32 i) { return i < 6 && flags_[i]; };
    hooks.setRawFlag = [](u32 i, bool set) {
      if (i < 6) flags_[i] = set;
    };
    hooks.progress = [](u32 i) { return i < 6 ? progress_[i] : 0.0f; };
    hooks.setProgress = [](u32 i, f32 v) {
      if (i < 6) progress_[i] = v;
    };
  }
  void TearDown() override {
    GetGlobalStateHooks() = hooks_;
    GlobalState().fantasy = 0;
    GlobalState().dutch = 0;
    GlobalState().emperor = kDefaultEmperor;
    GetSchedulerHooks().currentDate = nullptr;
    DiplomacyTest::TearDown();
  }
  void Write(const char* name, std::string_view text) { WriteFile(data_.Path() / "db" / name, text); }

  static inline std::array<bool, 6> flags_{};
  static inline std::array<f32, 6> progress_{};
  GlobalStateHooks hooks_;
};

TEST_F(GlobalStateTest, AMinColumnSetsEveryCountryThenACountryItsOwn) {
  Write("colonists.csv", "Colonists\nYEAR;MIN;ENG;END\n1492;50;120\n1600;60;130\n");
  CGlobalState state;
  ASSERT_TRUE(state.LoadColonists());
  EXPECT_EQ(state.colonists[0].key, 1492);
  EXPECT_FLOAT_EQ(state.ColonistFactor(0, 1), 1.2f);
  EXPECT_FLOAT_EQ(state.ColonistFactor(0, 2), 0.5f);
  EXPECT_FLOAT_EQ(state.ColonistFactor(0, 98), 0.5f);
  EXPECT_FLOAT_EQ(state.ColonistFactor(1, 1), 1.3f);
  EXPECT_FLOAT_EQ(state.ColonistFactor(1, 50), 0.6f);
  EXPECT_FLOAT_EQ(state.ColonistFactor(10, 1), 0.0f);  // beyond the table
}

TEST_F(GlobalStateTest, RowsBeyondTenAreIgnored) {
  std::string text = "Traders\nYEAR;ENG;END\n";
  for (int row = 0; row < 12; ++row) text += std::to_string(1500 + row) + ";" + std::to_string(row) + "\n";
  Write("traders.csv", text);
  CGlobalState state;
  ASSERT_TRUE(state.LoadTraders());
  EXPECT_EQ(state.traders[9].key, 1509);
  EXPECT_FLOAT_EQ(state.TraderFactor(9, 1), 0.09f);
}

TEST_F(GlobalStateTest, RevoltRowsLandInTheBandOfTheirYear) {
  EXPECT_EQ(RevoltBand(1492), 0u);
  EXPECT_EQ(RevoltBand(1519), 0u);
  EXPECT_EQ(RevoltBand(1520), 1u);
  EXPECT_EQ(RevoltBand(1699), 4u);
  EXPECT_EQ(RevoltBand(1700), 5u);
  EXPECT_EQ(RevoltBand(1760), 6u);
  Write("revolt.csv", ";;ENG;;FRA;;END\n1700;0;;4;;5;\n1760;2;;6;;7;\n1600;13;;9;;9;\nEND\n1492;0;;1;;1;\n");
  CGlobalState state;
  ASSERT_TRUE(state.LoadRevoltTable());
  EXPECT_EQ(state.RevoltValue(1, 5, 1), 4);
  EXPECT_EQ(state.RevoltValue(2, 5, 1), 5);
  EXPECT_EQ(state.RevoltValue(1, 6, 3), 6);
  EXPECT_EQ(state.RevoltValue(2, 6, 3), 7);
  EXPECT_EQ(state.RevoltValue(1, 2, 14), 0);  // index 13 has no room
  EXPECT_EQ(state.RevoltValue(1, 0, 1), 0);   // after END
}

TEST_F(GlobalStateTest, RevoltRecordsMarkTheirMinimumProvinces) {
  InstallProvinceTable();
  Write("revolt.txt", "HOL = { date = { year = 1568 month = january day = 0 } capital = 337 group = latin\n"
                      "        minimum = { 337 338 } extra = { 340 } }\n");
  CGlobalState state;
  ASSERT_TRUE(state.LoadRevoltRecords());
  ASSERT_NE(state.RevoltRecord(4), nullptr);
  EXPECT_EQ(state.RevoltRecord(4)->capital, 337);
  EXPECT_EQ(GetProvince(338).revoltCountry, 4u);
  EXPECT_EQ(GetProvince(340).revoltCountry, 0u);
  GetProvince(337).revoltCountry = GetProvince(338).revoltCountry = 0;
}

TEST_F(GlobalStateTest, TheGlobalsBlockRoundTrips) {
  CreateCountry(1);
  CreateCountry(2);
  CGlobalState state;
  state.discoveries = std::make_unique<CDiscoveries>();
  state.establishments = std::make_unique<CEstablishments>();
  ASSERT_EQ(ReadInto(state, R"(name = "The Age" startdate = { year = 1492 month = january day = 0 }
      enddate = { year = 1792 month = december day = 29 } desc = fantasy emperor = "FRA"
      discoveries = { america = yes asia = no } establishments = { tpjapan = yes }
      alliance = { type = dynasticalliance participant = { "ENG" "FRA" } }
      war = { attackers = { participant = { "ENG" } } defenders = { participant = { "FRA" } } }
      war = { attackers = { participant = { "ENG" } } }
      flags = { 1 3 } progress = { 0 12.5 101 150 0 7 8 } protestant = 40 dutch = yes })"),
            0);
  EXPECT_EQ(state.name, "The Age");
  EXPECT_EQ(state.endDate, CGameDate(29, 11, 1792));
  EXPECT_EQ(state.fantasy, 1);
  EXPECT_EQ(state.emperor, 2u);
  EXPECT_EQ(state.discoveries->made[1], 1);
  EXPECT_EQ(state.establishments->made[7], 1);
  EXPECT_EQ(DiplomacyLists().alliances.GetCount(), 1u);
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);  // the one-sided war is dropped
  EXPECT_TRUE(flags_[1] && flags_[3] && !flags_[2]);
  EXPECT_FLOAT_EQ(progress_[1], 40.0f);
  EXPECT_FLOAT_EQ(progress_[3], 101.0f);  // capped
  EXPECT_FLOAT_EQ(progress_[5], 7.0f);    // the seventh value has no room
  EXPECT_EQ(state.dutch, 1);

  const std::string text = Written(state.Write());
  for (const char* part : {"desc = fantasy", "dutch = yes", "america = yes", "tpjapan = yes", "dynasticalliance"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_LT(text.find("startdate"), text.find("emperor")) << text;
  EXPECT_LT(text.find("alliance"), text.find("war")) << text;

  ClearDiplomacyLists();
  flags_ = {};
  progress_ = {};
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, text.substr(text.find('{') + 1)), 0) << text;
  EXPECT_EQ(back.emperor, 2u);  // written as an id, read back
  EXPECT_EQ(back.fantasy, 1);
  EXPECT_EQ(back.name, "The Age");
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);
  EXPECT_TRUE(flags_[1] && flags_[3]);
  EXPECT_FLOAT_EQ(progress_[1], 40.0f);

  ASSERT_EQ(ReadInto(back, R"(name = "Again" dutch = no })"), 0);
  EXPECT_EQ(back.fantasy, 0);  // no "desc": no fantasy
  EXPECT_EQ(back.dutch, 1);  // only a country event clears it
  EXPECT_EQ(ReadInto(back, R"(nonsense = 1 })"), -2);
}

// The supply network grows with each change of control, so a loaded game's
// start can recount it otherwise; the saved counts replace the start's own.
TEST_F(GlobalStateTest, TheSavedSupplyNetworkReplacesTheOneALoadedGameStartsWith) {
  InstallProvinceTable();
  const std::vector<u32> used{12, 13, 14, 15};
  for (u32 id : used) GetProvince(id).supplyCount = 0;
  GetProvince(12).supplyCount = 3;
  GetProvince(13).supplyCount = 2;
  CGlobalState state;
  const std::string text = Written(state.Write());
  EXPECT_NE(text.find("supply = { 12 3 13 2 }"), std::string::npos) << text;

  // The start's recount, then the save's counts; pairs naming no map
  // province, or with a negative count, are left out.
  GetProvince(12).supplyCount = 5;
  GetProvince(14).supplyCount = 4;
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, R"(supply = { 12 3 13 2 0 7 99999 1 15 -2 14 } })"), 0);
  EXPECT_EQ(GetProvince(12).supplyCount, 5);  // nothing changes before the start is over
  back.TakeUpSavedRunningState();
  EXPECT_EQ(GetProvince(12).supplyCount, 3);
  EXPECT_EQ(GetProvince(13).supplyCount, 2);
  EXPECT_EQ(GetProvince(14).supplyCount, 0);
  EXPECT_EQ(GetProvince(15).supplyCount, 0);
  EXPECT_FALSE(back.savedSupply.has_value());
  for (u32 id : used) GetProvince(id).supplyCount = 0;
}

// The goods are priced at the month's change from the settlements as they
// stand, and a loaded game's start prices them afresh: the save keeps the
// month's prices, supply, demand and producing cities, and the loaded game
// takes them up once its start is over.
TEST_F(GlobalStateTest, TheMonthsGoodsPricesOutliveTheLoadedGamesStart) {
  TempDir dir;
  WriteFile(dir.Path() / "db" / "goods.csv", "Goods;Price;A;B;N;\nCLO;20;0;0;1;\nGOLD;30;0;0;2;\n");
  SetDataRoot(dir.Path());
  const bool loaded = GoodsTable().Load();
  SetDataRoot(TestDataDir());
  ASSERT_TRUE(loaded);
  CGoods* gold = GoodsTable().Get(2);
  ASSERT_NE(gold, nullptr);
  gold->price = 45.5f;
  gold->supply = 0.75f;
  gold->demand = 1.25f;
  gold->producingCities = 3;
  CGlobalState state;
  const std::string text = Written(state.Write());
  EXPECT_NE(text.find(" 2 1110835200 1061158912 1067450368 3 "), std::string::npos) << text;

  // The start's prices, then the save's; a record of no goods index, or with
  // a value that is not a number or below zero, is left out.
  gold->price = 30.0f;
  gold->supply = 0.5f;
  gold->demand = 1.0f;
  gold->producingCities = 9;
  CGoods* cloth = GoodsTable().Get(1);
  ASSERT_NE(cloth, nullptr);
  const f32 clothPrice = cloth->price;
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, "goodsmonth = { 2 1110835200 1061158912 1067450368 3 19 1077936128 1077936128 1077936128 1 "
                           "1 2143289344 1061158912 1067450368 2 1 1077936128 -1082130432 1067450368 2 5 } }"),
            0);
  EXPECT_FLOAT_EQ(gold->price, 30.0f);  // nothing changes before the start is over
  back.TakeUpSavedRunningState();
  EXPECT_FLOAT_EQ(gold->price, 45.5f);
  EXPECT_FLOAT_EQ(gold->supply, 0.75f);
  EXPECT_FLOAT_EQ(gold->demand, 1.25f);
  EXPECT_EQ(gold->producingCities, 3u);
  EXPECT_FLOAT_EQ(cloth->price, clothPrice);
  EXPECT_FALSE(back.savedGoods.has_value());
  GoodsTable().Clear();
}

// A province's frontier exposure is taken at the month's change, and a loaded
// game's start computes it afresh from control as it then stands: the save
// keeps each value that differs from the fresh one, and the loaded game
// takes them up once its start is over.
TEST_F(GlobalStateTest, TheMonthsFrontierExposureOutlivesTheLoadedGamesStart) {
  InstallProvinceTable();
  // Whatever tests ran before, the save is to list only what this test
  // sets: every other province holds the exposure it would give now.
  for (u32 id = 1; id <= kLastMapProvince; ++id) GetProvince(id).frontierExposure = FrontierExposureOf(GetProvince(id));
  const std::vector<u32> used{12, 13, 14, 15};
  for (u32 id : used) GetProvince(id).frontierExposure = 0;
  // Nobody owns these provinces, so each would give 0 now.
  GetProvince(12).frontierExposure = 7;
  GetProvince(14).frontierExposure = 3;
  CGlobalState state;
  const std::string text = Written(state.Write());
  EXPECT_NE(text.find("frontier = { 12 7 14 3 }"), std::string::npos) << text;

  // The start's values, then the save's; pairs naming no map province, or
  // with a negative value, are left out.
  for (u32 id : used) GetProvince(id).frontierExposure = 0;
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, R"(frontier = { 12 7 0 5 99999 1 15 -2 14 3 } })"), 0);
  EXPECT_EQ(GetProvince(12).frontierExposure, 0);  // nothing changes before the start is over
  back.TakeUpSavedRunningState();
  EXPECT_EQ(GetProvince(12).frontierExposure, 7);
  EXPECT_EQ(GetProvince(13).frontierExposure, 0);
  EXPECT_EQ(GetProvince(14).frontierExposure, 3);
  EXPECT_EQ(GetProvince(15).frontierExposure, 0);
  EXPECT_FALSE(back.savedFrontier.has_value());
  for (u32 id : used) GetProvince(id).frontierExposure = 0;
}

// A country's total province value is taken with its province statistics
// at the month's change, and a loaded game's start sums its provinces'
// incomes as they then stand: the save keeps each value that differs from
// the sum, and the loaded game takes them up once its start is over.
TEST_F(GlobalStateTest, TheMonthsProvinceValuesOutliveTheLoadedGamesStart) {
  InstallProvinceTable();
  CCountry* england = CreateCountry(1);
  CCountry* france = CreateCountry(2);
  // Neither owns a province, so each would sum to 0 now.
  england->totalProvinceValue = 97;
  france->totalProvinceValue = 0;
  CGlobalState state;
  const std::string text = Written(state.Write());
  EXPECT_NE(text.find("provincevalues = { 1 97 }"), std::string::npos) << text;

  // The start's values, then the save's; pairs naming no country slot are
  // left out.
  england->totalProvinceValue = 0;
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, R"(provincevalues = { 1 97 -1 5 99 4 2 40 } })"), 0);
  EXPECT_EQ(england->totalProvinceValue, 0);  // nothing changes before the start is over
  back.TakeUpSavedRunningState();
  EXPECT_EQ(england->totalProvinceValue, 97);
  EXPECT_EQ(france->totalProvinceValue, 40);
  EXPECT_FALSE(back.savedProvinceValues.has_value());
}

// The countries take their months in the list's order, and a loaded game
// makes them in id order: the save keeps the order, and the loaded game lays
// its list out again once its countries exist.
// An open peace offer goes into the save after the wars and comes back with
// its id, its terms and its answers so far; one about no war of the game, or
// under an id something else holds, is dropped.
TEST_F(GlobalStateTest, AnOpenPeaceOfferOutlivesASaveAndALoad) {
  // The offers and wars are found by their ids.
  InitIdSpace(kNullId);
  CWar* war = AddWar({1}, {2});
  war->SetId({kDiplomacyIdKind, 40});
  auto* offer = new CPeaceOffer;
  offer->SetId({kDiplomacyIdKind, 41});
  offer->war = war->GetId();
  offer->from = 1;
  offer->to = 2;
  offer->value = 6;
  offer->provinceCount = 2;
  offer->provinces = {12, 13, 0};
  offer->newOwners = {1, 1, 0};
  offer->cash = 250.0f;
  offer->demanding = 1;
  offer->isBetter = 1;
  offer->answersNeeded = 2;
  offer->acceptances = 1;
  DiplomacyLists().peace.AddTail(offer);
  CGlobalState state;
  const std::string text = Written(state.Write());
  EXPECT_LT(text.find("war = "), text.find("peace = ")) << text;
  EXPECT_NE(text.find("answers = { 2 1 0 }"), std::string::npos) << text;

  ClearDiplomacyLists();
  CGlobalState back;
  const std::string hostile = R"( peace = { id = { type = 4712 id = 42 } war = { type = 4712 id = 99 } from = "ENG" to = "FRA" }
      peace = { id = { type = 4712 id = 40 } war = { type = 4712 id = 40 } from = "ENG" to = "FRA" } })";
  const std::string body = text.substr(text.find('{') + 1);
  ASSERT_EQ(ReadInto(back, body.substr(0, body.rfind('}')) + hostile), 0);
  ASSERT_EQ(DiplomacyLists().peace.GetCount(), 1u) << text;
  const CPeaceOffer* read = FindPeaceOfferById({kDiplomacyIdKind, 41});
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->war, (CObjectId{kDiplomacyIdKind, 40}));
  EXPECT_EQ(read->from, 1u);
  EXPECT_EQ(read->to, 2u);
  EXPECT_EQ(read->value, 6);
  EXPECT_EQ(read->provinceCount, 2u);
  EXPECT_EQ(read->provinces[1], 13u);
  EXPECT_EQ(read->newOwners[0], 1u);
  EXPECT_EQ(read->newOwners[1], 1u);
  EXPECT_FLOAT_EQ(read->cash, 250.0f);
  EXPECT_EQ(read->demanding, 1);
  EXPECT_EQ(read->isBetter, 1);
  EXPECT_EQ(read->separateFrom, 0);
  EXPECT_EQ(read->answersNeeded, 2);
  EXPECT_EQ(read->acceptances, 1);
  EXPECT_EQ(read->refusals, 0);
  // Written again, the offer's block is the one read.
  const auto block = [](const std::string& all) {
    const std::size_t at = all.find("peace = {");
    return all.substr(at, all.find("answers", at) - at);
  };
  EXPECT_EQ(block(Written(back.Write())), block(text));
  ClearDiplomacyLists();
  InitIdSpace(kNullId);
}

TEST_F(GlobalStateTest, TheCountriesTakeTheirTurnsInTheSavedGamesOrder) {
  // Each new country goes in at the head: 3, 1, 2 from first to last.
  CreateCountry(2);
  CreateCountry(1);
  CreateCountry(3);
  CGlobalState state;
  const std::string text = Written(state.Write());
  EXPECT_NE(text.find("countryorder = { 3 1 2 }"), std::string::npos) << text;

  // A hostile list: an id past the slots, none, one twice and a negative
  // one are left out; a country the game lacks (5) is passed over.
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, R"(countryorder = { 2 99 0 5 3 2 -1 1 } })"), 0);
  ASSERT_TRUE(back.savedCountryOrder.has_value());
  EXPECT_EQ(*back.savedCountryOrder, (std::vector<u32>{2, 5, 3, 1}));
  back.TakeUpSavedCountryOrder();
  std::vector<u32> order;
  for (const CListCell* cell = CountryList()->GetFirst(); cell; cell = cell->next) {
    order.push_back(static_cast<const CCountry*>(cell->value)->GetCountryId());
  }
  EXPECT_EQ(order, (std::vector<u32>{2, 3, 1}));
  EXPECT_FALSE(back.savedCountryOrder.has_value());

  // A save without the key keeps the order the load made.
  CGlobalState older;
  ASSERT_EQ(ReadInto(older, R"(name = "Older" })"), 0);
  EXPECT_FALSE(older.savedCountryOrder.has_value());
  older.TakeUpSavedCountryOrder();
  EXPECT_EQ(static_cast<const CCountry*>(CountryList()->GetFirst()->value)->GetCountryId(), 2u);
}

// A step cancelled in place stays a node of the queue's heap until its date,
// the host's requests of a successor, a natives' attack and their
// pacification, and a historical event of a monarch since gone are queued
// by nobody when a save is read; yet the heap's
// nodes decide the order in which the events of one date leave. The save
// keeps those events whole and the loaded game queues again those its start
// did not, before it lays the heap out as saved.
TEST_F(GlobalStateTest, EventsNoOwnerQueuesAgainComeBackToTheirPlacesInTheQueue) {
  struct Body {
    CEventBody head;
    u32 a;
    u32 b;
  };
  static CGameDate today;
  today = CGameDate(0, 0, 1500);
  GetSchedulerHooks().currentDate = [] { return today; };
  CScheduler& scheduler = GetScheduler();
  scheduler.Clear();
  const CGameDate due(9, 0, 1500);
  // The events of one date, as their posters queue them; the first is one a
  // loaded game's owner queues again.
  const auto post = [&](u32 type, const CObjectId& receiver, u32 a, const CGameDate& date) {
    auto event = std::make_unique<CPayloadEvent<Body>>(type, receiver);
    event->Body().a = a;
    event->Body().b = 7;
    PostEventAt(std::move(event), date);
  };
  const auto postOwned = [&] { post(CQZEVT_ARRIVE_LEADER, kLeaderManagerId, 11, due); };
  postOwned();
  post(CQZEVT_KILL_LEADER, CountryId(1), 16, due);
  post(CQZEVT_UNNAMED_57, kUnitServerId, 12, due);
  post(CQZEVT_PACIFY_NATIVE, kNativesHostId, 13, due);
  post(CQZEVT_REQUEST_REPLACEMENT_MONARCH, kLeaderManagerId, 14, due);
  post(CQZEVT_REQUEST_NATIVE_ATTACK, kNativesHostId, 15, CGameDate(2, 1, 1500));
  post(CQZEVT_START_EVENT, kEventHostId, 17, due);
  ASSERT_EQ(scheduler.CancelMatchingEvents(CQZEVT_UNNAMED_57, kUnitServerId, {}), 1u);
  const std::vector<u64> before = scheduler.HeapWalk();
  ASSERT_EQ(before.size(), 7u);

  CGlobalState state;
  const std::string text = Written(state.Write());
  std::size_t kept = 0;
  for (std::size_t at = text.find("queuedevent"); at != std::string::npos; at = text.find("queuedevent", at + 1)) ++kept;
  EXPECT_EQ(kept, 6u) << text;  // all but the owner's

  // The loaded game: its start queues the owner's event, the save the rest.
  scheduler.Clear();
  postOwned();
  CGlobalState back;
  ASSERT_EQ(ReadInto(back, text.substr(text.find('{') + 1)), 0) << text;
  EXPECT_EQ(scheduler.HeapCount(), 1u);  // nothing before the start is over
  back.TakeUpSavedRunningState();
  EXPECT_EQ(scheduler.HeapWalk(), before);
  EXPECT_FALSE(back.savedEvents.has_value());
  u32 cancelled = 0;
  scheduler.ForEachEvent([&cancelled](CQZEvent& event) {
    if (event.GetType() == CQZEVT_UNNAMED_57 && event.GetBody()->receiver == kNullId) ++cancelled;
  });
  EXPECT_EQ(cancelled, 1u);
  // Written again as read (the dates of an empty state are held to the
  // calendar on reading, so the comparison starts at the events).
  const std::string again = Written(back.Write());
  EXPECT_EQ(again.substr(again.find("queuedevent")), text.substr(text.find("queuedevent")));

  // A body that does not fit its size, one too large, and an event of a kind
  // that its owner queues again are left out.
  scheduler.Clear();
  CGlobalState hostile;
  ASSERT_EQ(ReadInto(hostile, "queuedevent = { 28 1 2 } queuedevent = { 99999 1 } "
                              "queuedevent = { 28 93 0 1500 2 1 0 0 } }"),
            0);
  EXPECT_FALSE(hostile.savedEvents.has_value());
  scheduler.Clear();
}

// The header keeps the highest id still in use; an object given a later id
// and gone since would let a loaded game give that id again. The counter
// travels with the globals and only ever moves the numbering on.
TEST_F(GlobalStateTest, TheIdCounterGoesOnWhereTheSavedGameLeftIt) {
  InitIdSpace(kNullId);
  const u16 kind = CurrentIdSpace().kind;
  InitIdSpace(CObjectId(kind, 13));
  CGlobalState state;
  const std::string text = Written(state.Write());
  const std::string expected = "idcounter = { type = " + std::to_string(kind) + " id = 13 }";
  EXPECT_NE(text.find(expected), std::string::npos) << text;

  struct Case {
    u32 header;     // what the loaded header set
    std::string saved;
    u32 expected;
  };
  const std::string other = std::to_string(kind + 1);
  for (const Case& c : std::vector<Case>{{10, expected, 13},                                    // numbering goes on
                                         {15, expected, 15},                                    // never back
                                         {10, "idcounter = { type = " + other + " id = 40 }", 10},  // another machine's
                                         {10, "idcounter = 40", 10}}) {                          // no block
    InitIdSpace(CObjectId(kind, c.header));
    CGlobalState back;
    ReadInto(back, c.saved + " }");
    EXPECT_EQ(CurrentIdSpace().id, c.expected) << c.saved;
  }
  InitIdSpace(kNullId);
}

TEST_F(GlobalStateTest, TheGameDatesAreHeldToTheCalendarWithAReport) {
  struct Case {
    const char* text;
    CGameDate start;
    CGameDate end;
    const char* report;
  };
  const Case cases[] = {
      {"startdate = { year = 1793 month = january day = 0 } enddate = { year = 1492 month = january day = 0 } }",
       {0, 0, 1793}, {0, 0, 1492}, nullptr},
      {"startdate = { year = 1491 month = december day = 29 } }", {0, 0, 1492}, {}, "Globals : Start date outside"},
      {"startdate = { year = 9999 month = may day = 3 } }", {0, 0, 1793}, {}, "Globals : Start date outside"},
      {"enddate = { year = 1793 month = december day = 29 } }", {}, {0, 0, 1793}, "Globals : End date outside"},
      {"enddate = { year = 0 month = may day = 3 } }", {}, {0, 0, 1492}, "Globals : End date outside"},
  };
  for (const Case& c : cases) {
    test::CriticalBoxRecorder boxes;
    CGlobalState state;
    ASSERT_EQ(ReadInto(state, c.text), 0) << c.text;
    EXPECT_EQ(state.startDate, c.start) << c.text;
    EXPECT_EQ(state.endDate, c.end) << c.text;
    if (c.report == nullptr) {
      EXPECT_TRUE(boxes.Messages().empty()) << c.text;
    } else {
      EXPECT_TRUE(boxes.Contains(c.report)) << c.text;
    }
  }
}

class WhitePeace : public GlobalStateTest {
 protected:
  void SetUp() override {
    GlobalStateTest::SetUp();
    InstallProvinceTable();
    for (u32 id : {1u, 2u, 3u}) CreateCountry(id);
    GetSchedulerHooks().currentDate = [] { return CGameDate(0, 0, 1500); };
  }
  void TearDown() override {
    CProvince& p = GetProvince(100);
    p.owner = p.controller = nullptr;
    GlobalStateTest::TearDown();
  }
  CWar* WarSince(int year, std::vector<u32> attackers, std::vector<u32> defenders) {
    CWar* war = AddWar(std::move(attackers), std::move(defenders));
    war->start = CGameDate(0, 0, year);
    war->SetId({kDiplomacyIdKind, static_cast<u32>(year)});
    return war;
  }
};

TEST_F(WhitePeace, OldWarsAndWarsWithAnEmptySideEndUnlessASideHoldsLand) {
  WarSince(1496, {1}, {2});      // four years: ends
  WarSince(1499, {1}, {2});      // one year, both sides: goes on
  WarSince(1498, {1}, {});       // an empty side: ends
  CWar* held = WarSince(1495, {1}, {3});
  CProvince& p = GetProvince(100);
  p.owner = GetCountry(3);
  p.controller = GetCountry(1);
  GetCountry(3)->ownedProvinces.AddTail(IntToListValue(100));
  const std::vector<CObjectId> due = GlobalState().WarsDueForWhitePeace();
  EXPECT_EQ(due, (std::vector<CObjectId>{{kDiplomacyIdKind, 1496}, {kDiplomacyIdKind, 1498}}));
  EXPECT_TRUE(CGlobalState::SideHoldsProvincesOf(*held, true));
  EXPECT_FALSE(CGlobalState::SideHoldsProvincesOf(*held, false));
}

// The month's white peace waits in the queue, sent everywhere as it is
// routed: the other machines take it after their own month, and so must
// the host.
TEST_F(WhitePeace, TheMonthsWhitePeaceIsQueuedNotRoutedInsideTheMonth) {
  GlobalState().emperor = 1;
  WarSince(1496, {1}, {2});
  GetScheduler().Clear();
  GlobalState().MonthlyRecount();
  EXPECT_EQ(DiplomacyLists().wars.GetCount(), 1u);
  u32 queued = 0;
  GetScheduler().ForEachEvent([&queued](CQZEvent& event) {
    if (event.GetType() != CQZEVT_WHITE_PEACE) return;
    ++queued;
    EXPECT_EQ(event.toNetwork, 1);
    EXPECT_EQ(event.toLocal, 1);
  });
  EXPECT_EQ(queued, 1u);
  GetScheduler().Clear();
}

// Where the computer plays every country there is no local player's country
// to conclude the peace: sent to nobody, the war never ended.
TEST_F(WhitePeace, WithNobodyPlayingACountryOfTheWarConcludesThePeace) {
  GlobalState().emperor = 1;
  ASSERT_EQ(LocalPlayerCountryId(), 0u);
  WarSince(1496, {2}, {3});
  GetScheduler().Clear();
  GlobalState().MonthlyRecount();
  std::vector<CObjectId> receivers;
  GetScheduler().ForEachEvent([&receivers](CQZEvent& event) {
    if (event.GetType() == CQZEVT_WHITE_PEACE) receivers.push_back(event.GetBody()->receiver);
  });
  EXPECT_EQ(receivers, (std::vector<CObjectId>{CObjectId(IdKind::kCountry, 2)}));
  EXPECT_EQ(CGlobalState::WhitePeaceReceiver({kDiplomacyIdKind, 77}), 0u);  // no such war
  GetScheduler().Clear();
}

// Scores worked by hand; every margin exceeds the 0..9 drawn per candidate.
// Imperial electors among the ids used: 3, 6, 18, 19, 20 and 36.
TEST_F(GlobalStateTest, TheElectorsChooseTheEmperor) {
  struct Standing {
    u32 id;
    u32 religion;
  };
  struct Regard {
    u32 from, to;
    f32 value;
  };
  struct Case {
    const char* what;
    std::vector<Standing> countries;
    std::vector<Regard> relations;
    u32 expected;
  };
  constexpr u32 kProtestant = 0, kCounter = 2, kCath = 3, kOrthodox = 4;
  const Case cases[] = {
      // 19: 3, 6 and 19 vote, 100 each, 200 more for itself = 500.
      {"only catholics stand", {{3, kProtestant}, {6, kOrthodox}, {19, kCounter}}, {}, 19},
      // 6: 300 + 100 - 100 = 300; 18: 100 + 300 + 150 = 550.
      {"relations sway the electors", {{6, kCath}, {18, kCath}, {20, kProtestant}}, {{6, 20, -200}, {18, 20, 50}}, 18},
      // 6: (400 + 100) x 2 = 1,000; 36: (250 + 100) x 2 + 200 = 900. Undoubled,
      // or with 36's own 200 before the doubling, 36 would lead.
      {"doubling at 36 widens a lead", {{6, kCath}, {36, kCath}}, {{6, 6, 100}, {36, 6, 150}}, 6},
      // 36: (250 + 100) x 2 + 200 = 900 against 800.
      {"a warm 36 overtakes", {{6, kCath}, {36, kCath}}, {{36, 6, 150}}, 36},
      // 8: 99 steps of 10 and 100 from 6 = 1,090; 6: 300.
      {"8 gains in every step", {{6, kCath}, {8, kCath}}, {}, 8},
      // 5: below 0 - 100 from 3's vote; no score above 0.
      {"no score above 0 gives 3", {{3, kProtestant}, {5, kCath}}, {{5, 3, -200}}, 3},
      {"nobody stands: 3", {{1, kProtestant}, {6, kOrthodox}}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteCountryList();
    for (const Standing& s : c.countries) CreateCountry(s.id)->religion.stateReligion = s.religion;
    for (const Standing& from : c.countries)
      for (const Standing& to : c.countries) GetCountry(from.id)->relations->At(to.id)->SetValue(0.0f);
    for (const Regard& r : c.relations) GetCountry(r.from)->relations->At(r.to)->SetValue(r.value);
    SimRand().Seed(5);
    EXPECT_EQ(CGlobalState::ChooseEmperor(), c.expected);
  }
}

// The new emperor goes to every machine as the plain event the type is read
// as: a longer body is refused by the clients, whose emperor then lacks his
// points.
TEST_F(GlobalStateTest, TheNewEmperorGoesOutAsThePlainEventEveryMachineReads) {
  CreateCountry(6)->religion.stateReligion = 3;  // catholic
  GetScheduler().Clear();
  GlobalState().ElectEmperor();
  std::vector<std::pair<u32, u32>> queued;  // receiver, size
  GetScheduler().ForEachEvent([&](CQZEvent& e) {
    if (e.GetType() == CQZEVT_NEW_EMPEROR) queued.emplace_back(e.GetBody()->receiver.id, e.GetSize());
  });
  EXPECT_EQ(queued, (std::vector<std::pair<u32, u32>>{{6u, FixedBodySize(CQZEVT_NEW_EMPEROR)}}));
  EXPECT_EQ(FixedBodySize(CQZEVT_NEW_EMPEROR), 20u);
  GetScheduler().Clear();
}

// The host alone runs the election and sends the emperor: its rolls come
// from its own stream, and the game's generator stays where every other
// machine has it.
TEST_F(GlobalStateTest, TheElectionDrawsTheHostsOwnStream) {
  CreateCountry(6)->religion.stateReligion = 3;  // catholic
  CreateCountry(18)->religion.stateReligion = 3;
  GetScheduler().Clear();
  SRand(5);
  LocalRand().Seed(9);
  GlobalState().ElectEmperor();
  EXPECT_EQ(SimRand().State(), 5u);
  GameRand twoRolls(9);
  twoRolls.Next();
  twoRolls.Next();
  EXPECT_EQ(LocalRand().State(), twoRolls.State());
  GetScheduler().Clear();
}

// With the emperor's country gone, the month's recount elects a new one on
// the host alone, whose word reaches every machine; a client elects
// nobody, or each machine would send its own emperor to all. A loaded
// game's start elects nobody either: its election falls at the month's
// end, as in the game that was saved; a new game's start holds it.
TEST_F(GlobalStateTest, OnlyTheHostElectsAndOnlyAtAMonthOrANewGamesStart) {
  CreateCountry(3)->religion.stateReligion = 3;  // catholic: 3 always stands
  GlobalState().emperor = 77;
  ASSERT_EQ(GetCountry(77), nullptr);
  static bool hostHere = true;
  static bool loaded = false;
  GetRouterHooks().isHost = [] { return hostHere; };
  GetGlobalStateHooks().loadedFromSave = [] { return loaded; };
  struct Case {
    const char* what;
    bool host, loaded;
    u32 event;
    std::size_t elections;
  } const cases[] = {
      {"the host's month", true, false, CQZEVT_TIMER_MONTH, 1},
      {"a client's month", false, false, CQZEVT_TIMER_MONTH, 0},
      {"a new game's start", true, false, CQZEVT_GAME_STARTED, 1},
      {"a loaded game's start", true, true, CQZEVT_GAME_STARTED, 0},
  };
  for (const Case& c : cases) {
    hostHere = c.host;
    loaded = c.loaded;
    GetScheduler().Clear();
    CFixedBodyEvent event(c.event, IdAll);
    GlobalState().HandleEvent(event);
    std::size_t elections = 0;
    GetScheduler().ForEachEvent([&](CQZEvent& e) { elections += e.GetType() == CQZEVT_NEW_EMPEROR ? 1 : 0; });
    EXPECT_EQ(elections, c.elections) << c.what;
  }
  GetRouterHooks().isHost = nullptr;
  GetScheduler().Clear();
}

TEST_F(GlobalStateTest, MonthsAndYearsMoveTheProgressValues) {
  GetSchedulerHooks().currentDate = [] { return CGameDate(0, 0, 1630); };
  flags_[2] = flags_[3] = true;
  CreateCountry(1)->religion.stateReligion = kProtestant;
  AddWar({1}, {});
  CFixedBodyEvent month(CQZEVT_TIMER_MONTH, IdAll);
  GlobalState().emperor = 1;  // no election
  GlobalState().HandleEvent(month);
  EXPECT_FLOAT_EQ(progress_[4], 0.25f);
  EXPECT_FLOAT_EQ(progress_[1], 0.25f);
  EXPECT_FLOAT_EQ(progress_[3], 0.02f);
  EXPECT_FLOAT_EQ(progress_[5], 3.0f * (1.0f / 12.0f));
  progress_[1] = 100.0f;
  CFixedBodyEvent year(CQZEVT_TIMER_YEAR, IdAll);
  GlobalState().HandleEvent(year);
  EXPECT_FLOAT_EQ(progress_[1], 101.0f);
  EXPECT_FLOAT_EQ(progress_[3], 4.02f);
}

// England's unrest: with the reformed faith allowed, the host gives random
// event 7 to England 5 years in 100 while one of provinces 240 to 250 keeps
// a faith other than England's.
class EnglishUnrest : public GlobalStateTest {
 protected:
  void SetUp() override {
    GlobalStateTest::SetUp();
    InstallProvinceTable();
    CreateCountry(1)->religion.stateReligion = kCatholic;
    GetSchedulerHooks().currentDate = [] { return CGameDate(0, 0, 1550); };
    for (u32 id = 240; id <= 250; ++id) {
      saved_[id - 240] = GetProvince(id).religion;
      GetProvince(id).religion = kCatholic;
    }
    forced_.clear();
    GetGlobalStateHooks().forceRandomEvent = [](u32 country, u32 n) { forced_.emplace_back(country, n); };
  }
  void TearDown() override {
    for (u32 id = 240; id <= 250; ++id) GetProvince(id).religion = saved_[id - 240];
    GetRouterHooks().isHost = nullptr;
    GlobalStateTest::TearDown();
  }
  // The number of years out of `years` that force the event.
  std::size_t ForcedIn(int years) {
    forced_.clear();
    CFixedBodyEvent year(CQZEVT_TIMER_YEAR, IdAll);
    for (int i = 0; i < years; ++i) GlobalState().HandleEvent(year);
    return forced_.size();
  }
  static inline std::vector<std::pair<u32, u32>> forced_;
  std::array<i32, 11> saved_{};
};

TEST_F(EnglishUnrest, ADissentingProvinceGivesEnglandEventSevenFiveYearsInAHundred) {
  flags_[2] = true;
  GetProvince(245).religion = kOrthodox;
  LocalRand().Seed(11);
  GameRand rolls(11);
  std::size_t expected = 0;
  for (int i = 0; i < 400; ++i) expected += rolls.Next() % 100 < 5 ? 1 : 0;
  EXPECT_EQ(ForcedIn(400), expected);
  EXPECT_GT(expected, 5u);
  EXPECT_LT(expected, 40u);
  for (const auto& [country, n] : forced_) {
    EXPECT_EQ(country, 1u);
    EXPECT_EQ(n, 7u);
  }
}

TEST_F(EnglishUnrest, NoDissentNoFlagOrNoHostNoEvent) {
  struct Case {
    bool reformedAllowed;
    i32 faith245;
    bool host;
  };
  // A protestant province counts as catholic before the protestant faith
  // is allowed.
  for (const Case c : {Case{true, kCatholic, true}, Case{true, kProtestant, true}, Case{false, kOrthodox, true},
                       Case{true, kOrthodox, false}}) {
    flags_[2] = c.reformedAllowed;
    GetProvince(245).religion = c.faith245;
    static bool host;
    host = c.host;
    GetRouterHooks().isHost = [] { return host; };
    LocalRand().Seed(11);
    EXPECT_EQ(ForcedIn(400), 0u) << c.faith245;
  }
}

TEST(Drains, InOrderAndEvenly) {
  std::array<f32, 3> values{2.0f, 3.0f, 4.0f};
  EXPECT_FLOAT_EQ(DrainInOrder(values.data(), 3, 4.0f), 0.0f);
  EXPECT_EQ(values, (std::array<f32, 3>{0.0f, 1.0f, 4.0f}));
  EXPECT_FLOAT_EQ(DrainInOrder(values.data(), 3, 7.0f), 2.0f);

  std::array<f32, 3> even{1.0f, 5.0f, 5.0f};
  EXPECT_FLOAT_EQ(DrainEvenly(even.data(), 3, 6.0f), 0.0f);
  EXPECT_FLOAT_EQ(even[0], 0.0f);
  EXPECT_FLOAT_EQ(even[1], 2.5f);
  EXPECT_FLOAT_EQ(even[2], 2.5f);
  EXPECT_FLOAT_EQ(DrainEvenly(even.data(), 3, 9.0f), 4.0f);
}

// --- presentation ---------------------------------------------------------------

TEST_F(GlobalStateTest, ShieldAndFlagNames) {
  CCountry* england = CreateCountry(1);
  england->major = 1;
  CreateCountry(40)->major = 0;
  EXPECT_STREQ(GetShieldFileName(1), "gfx\\map\\shields\\shield_ENG.bmp");
  const std::string minor = GetShieldFileName(40);
  EXPECT_NE(minor.find("gfx\\map\\shields\\silver\\shieldsilver_"), std::string::npos) << minor;
  EXPECT_STREQ(GetShieldFileName(50), "gfx\\map\\shields\\silver\\shieldsilver_SAC.bmp");  // no country object
  EXPECT_STREQ(GetSmallShieldFileName(1), "gfx\\map\\shields\\small\\smallshield_ENG.bmp");
  EXPECT_STREQ(GetFlagFileName(2), "gfx\\map\\flags\\flag_FRA.bmp");
  england->godMode = 1;
  EXPECT_STREQ(GetShieldFileName(1), "gfx\\map\\shields\\shield_BAF.bmp");
  EXPECT_STREQ(GetFlagFileName(1), "gfx\\map\\flags\\flag_ENG.bmp");
}

TEST_F(GlobalStateTest, ColoursAndDistances) {
  EXPECT_EQ(GetCountryColor(1), 0x0000FFu);
  EXPECT_EQ(GetCountryColor(9), 0xFFC060u);   // 96, 192, 255
  EXPECT_EQ(GetCountryColor(62), 0x60C0FFu);  // 255, 192, 96: every other id
  GlobalState().fantasy = 1;
  EXPECT_EQ(GetCountryColor(62), 0xFF0000u);
  GlobalState().fantasy = 0;
  EXPECT_NEAR(MapDistance({100, 50}, {10100, 50}), 89.44, 1e-9);  // the short way round
  EXPECT_NEAR(MapDistance({0, 0}, {9000, 0}), 90.0, 1e-9);
  EXPECT_NEAR(MapDistance({0, 0}, {300, 400}), 5.0, 1e-9);
}

TEST_F(GlobalStateTest, SpriteSetsRulersAndKeyTexts) {
  struct Case {
    u32 id;
    i32 set;
  };
  for (const Case c : {Case{1, 0}, Case{11, 10}, Case{14, 17}, Case{33, 13}, Case{44, 15}, Case{76, 16},
                       Case{63, 14}, Case{65, 12}, Case{98, 18}, Case{20, 17}})
    EXPECT_EQ(CreateCountry(c.id)->GetUnitSpriteSet(), c.set) << c.id;
  CCountry* england = GetCountry(1);
  EXPECT_STREQ(england->GetRulerName(), england->GetName());
  EXPECT_EQ(england->GetMonarchId(), -1);
  std::strcpy(england->missionAreaName.data(), "NOSUCHAREA");
  EXPECT_STREQ(england->GetKeyText(), "NOSUCHAREA");
}

TEST_F(GlobalStateTest, TheMonthRecountsTheTechGroups) {
  for (u32 id : {1u, 2u, 13u}) CreateCountry(id);
  GlobalState().emperor = 1;
  GlobalState().MonthlyRecount();
  std::array<i32, 4> expected{};
  for (u32 id : {1u, 2u, 13u}) ++expected[TechGroupOfCountry(id)];  // as the factory gave them
  EXPECT_EQ(GlobalState().techGroupCounts, expected);
}

TEST_F(GlobalStateTest, GroupsOfCountries) {
  CCountry* minor = CreateCountry(40);
  EXPECT_FALSE(minor->IsMajor());
  GlobalState().fantasy = 1;
  EXPECT_TRUE(minor->IsMajor());
  GlobalState().fantasy = 0;
  EXPECT_TRUE(CreateCountry(13)->IsMajor());
  EXPECT_TRUE(CreateCountry(36)->IsImperialState());
  EXPECT_TRUE(CreateCountry(3)->IsEmperor());
  EXPECT_TRUE(CreateCountry(44)->IsNonEuropeanPower());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(GlobalStateTest, TheSampleWorldsShieldsLoadWithTheirFrames) {
  const std::filesystem::path root = DataRoot();
  SetDataRoot(TestDataDir());
  CCountry* england = CreateCountry(1);
  england->major = 1;
  england->shields->Load(1);
  const CSurfaceImage* shield = england->shields->Get(shield_slot::kShield);
  ASSERT_NE(shield, nullptr);
  EXPECT_STREQ(shield->GetFileName(), "gfx\\map\\shields\\shield_ENG.bmp");
  EXPECT_EQ(shield->GetWidth(), 24);  // one of four frames
  EXPECT_EQ(england->shields->Get(shield_slot::kSmallShield)->GetWidth(), 12);
  EXPECT_EQ(england->shields->Get(shield_slot::kWar)->GetWidth(), 24);  // one of eleven
  EXPECT_EQ(england->shields->Get(9), nullptr);
  SetDataRoot(root);
  EXPECT_TRUE(boxes_.Messages().empty());
}

}  // namespace
}  // namespace qz::test
