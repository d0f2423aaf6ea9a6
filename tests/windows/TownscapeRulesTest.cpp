// The townscape's tables: the settlement button's frame by colony size,
// town, city and trading post; the houses by settlement level and faith; the
// button filter for a post, a colony and a province with no settlement; what
// each layout entry shows; and the foreign and sea windows' levels and keys.
#include <gtest/gtest.h>

#include <memory>

#include "windows/province/ForeignProvinceWindow.h"
#include "windows/province/SeaZoneWindow.h"
#include "windows/province/TownscapeRules.h"
#include "world/provinces/Province.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz::test {
namespace {

// A province record with a settlement of the given kind, detached from the
// map (the settlements are freed by the fixture, not by the province).
class TownscapeRules : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so both settlements are gone before province_ is.
  // Clearing the raw pointers first keeps the province from holding freed objects at its own end.
  void TearDown() override {
    province_.city = nullptr;
    province_.tradingPost = nullptr;
  }
  // A second call replaces and frees the first city, so a reference from an earlier call must not
  // be kept.
  CCity& City(f32 population) {
    city_ = std::make_unique<CCity>();
    city_->SetPopulation(population);
    province_.city = city_.get();
    return *city_;
  }
  // Leaves the province's city in place; a test that wants a post alone has to clear the city
  // itself.
  CTradingPost& Post(f32 level) {
    post_ = std::make_unique<CTradingPost>();
    post_->SetLevel(level);
    province_.tradingPost = post_.get();
    return *post_;
  }

  CProvince province_;
  std::unique_ptr<CCity> city_;
  std::unique_ptr<CTradingPost> post_;
};

TEST_F(TownscapeRules, SettlementButtonFrameByColonySizeTownCityAndPost) {
  // Colony sizes 1 to 6: 200 people a size, from 0.
  struct Case {
    f32 population;
    i32 frame;
  };
  // The populations 450 and 550 share frame 3, so six steps use only five frames.
  for (const Case& c : {Case{100, 0}, Case{250, 1}, Case{350, 2}, Case{450, 3}, Case{550, 3}, Case{650, 4}}) {
    City(c.population);
    EXPECT_EQ(SettlementButtonFrame(province_), c.frame) << c.population;
  }
  City(2000);
  EXPECT_EQ(SettlementButtonFrame(province_), 4);
  City(300000);  // a city of size 6 shows the last frame, 10
  EXPECT_EQ(city_->sizeLevel, 6);
  EXPECT_EQ(SettlementButtonFrame(province_), 10);
  // The city is taken away so that the post alone decides. Its frame is one below its level: 3
  // gives 2, and 0.5 stops at 0 instead of going below.
  province_.city = nullptr;
  Post(0.5f);
  EXPECT_EQ(SettlementButtonFrame(province_), 0);
  Post(3.0f);
  EXPECT_EQ(SettlementButtonFrame(province_), 2);
}

TEST(TownscapeTables, APostShowsItsOwnPictureEvenBesideACityElseTheChurchOfTheFaith) {
  struct Case {
    bool post;
    i32 religion;
    const char* file;
    i32 frames;
  };
  // The two post rows differ only in religion and get the same strip, so the faith counts only
  // without a post. Religions 5 and 6 share one file, 4 has its own, and the other values listed
  // fall to the church.
  const Case cases[] = {{true, 3, "trading.bmp", 6},        {true, 5, "trading.bmp", 6},
                        {false, 4, "orthodoxchurches.bmp", 11}, {false, 5, "muslimmosques.bmp", 11},
                        {false, 6, "muslimmosques.bmp", 11},    {false, 0, "church.bmp", 11},
                        {false, 3, "church.bmp", 11},           {false, 7, "church.bmp", 11}};
  for (const Case& c : cases) {
    const SettlementPicture picture = SettlementPictureOf(c.post, c.religion);
    EXPECT_STREQ(picture.file, c.file) << c.post << " " << c.religion;
    EXPECT_EQ(picture.frames, c.frames) << c.post << " " << c.religion;
  }
}

TEST(TownscapeTables, ColonySizesMapOntoFiveFramesAndOthersStay) {
  const i32 expected[] = {0, 1, 2, 3, 3, 4};
  for (i32 size = 1; size <= 6; ++size) EXPECT_EQ(ColonySizeFrame(size), expected[size - 1]) << size;
  // Sizes outside 1 to 6 are handed back unchanged, so 0 stays 0 and 9 stays 9.
  EXPECT_EQ(ColonySizeFrame(0), 0);
  EXPECT_EQ(ColonySizeFrame(9), 9);
}

TEST(TownscapeTables, HousesGrowWithTheSettlementLevel) {
  struct Case {
    i32 house;
    i32 level;
    i32 frame;
  };
  // House 1 changes its look at levels 3 and 6 at the latest, while house 4 goes through its three
  // frames from 13 to 15. The rows put each later house's change to frame 1 directly against the
  // level below it.
  const Case cases[] = {{1, 2, 0}, {1, 3, 1},  {1, 6, 2},  {2, 8, 0},  {2, 9, 1},  {2, 11, 2},
                        {3, 11, 0}, {3, 12, 1}, {3, 14, 2}, {4, 13, 0}, {4, 14, 1}, {4, 15, 2}};
  for (const Case& c : cases) EXPECT_EQ(HouseFrame(c.house, 0, c.level), c.frame) << c.house << " at " << c.level;
  // An orthodox town's houses start at 6 and stop at the strip's last frame.
  EXPECT_EQ(HouseFrame(1, 6, 6), 8);
  EXPECT_EQ(HouseFrame(1, 8, 15), 8);
  EXPECT_TRUE(HouseStands(1, 1));
  // Standing and growing are separate: house 2 appears at level 4 but keeps its first frame until
  // level 9. Houses 3 and 4 appear at 10 and 13.
  EXPECT_FALSE(HouseStands(2, 3));
  EXPECT_TRUE(HouseStands(2, 4));
  EXPECT_FALSE(HouseStands(3, 9));
  EXPECT_TRUE(HouseStands(3, 10));
  EXPECT_FALSE(HouseStands(4, 12));
  EXPECT_TRUE(HouseStands(4, 13));
}

TEST(TownscapeTables, StyleByFaithAndClimate) {
  EXPECT_EQ(TownStyleOf(4, 0).building, 4);
  EXPECT_EQ(TownStyleOf(4, 0).house, 6);
  EXPECT_EQ(TownStyleOf(5, 0).house, 3);
  EXPECT_EQ(TownStyleOf(6, 0).building, 2);
  // For faith 7 the second argument decides: 4 gives houses from frame 3, 2 gives them from 0.
  // Faith 5 gets 3 even with 0.
  EXPECT_EQ(TownStyleOf(7, 4).house, 3);
  EXPECT_EQ(TownStyleOf(7, 2).house, 0);
  EXPECT_EQ(TownStyleOf(3, 1).house, 0);
  EXPECT_EQ(TreeFrame(6), 1);
  EXPECT_EQ(TreeFrame(2), 0);
  const i32 natives[] = {3, 3, 4, 2, 0, 0, 1, 1, 0, 5};
  for (i32 typeClass = 0; typeClass <= 9; ++typeClass) EXPECT_EQ(NativesFrame(typeClass), natives[typeClass]);
}

TEST_F(TownscapeRules, FilterPostColonyAndNoSettlement) {
  const i32 all[] = {22, 24, 25, 26, 63, 89, 90, 91};
  for (i32 id : all) EXPECT_FALSE(ButtonTakesPart(id, province_)) << "no settlement " << id;
  Post(2.0f);
  for (i32 id : all) EXPECT_EQ(ButtonTakesPart(id, province_), id == 63) << "post " << id;
  // The post has to go before the colony is tried, since a post beside a city would still leave
  // only button 63.
  province_.tradingPost = nullptr;
  City(400);
  for (i32 id : all) {
    // A colony of 400 loses these four and keeps 22, 25, 26 and 63; at 8,000 all eight take part.
    const bool cityOnly = id == 24 || id == 89 || id == 90 || id == 91;
    EXPECT_EQ(ButtonTakesPart(id, province_), !cityOnly) << "colony " << id;
  }
  City(8000);
  for (i32 id : all) EXPECT_TRUE(ButtonTakesPart(id, province_)) << "city " << id;
  // -1 stands for an entry without a button, so it is refused even in a city where every listed
  // button takes part.
  EXPECT_FALSE(ButtonTakesPart(-1, province_));
}

TEST_F(TownscapeRules, EntriesShowHousesTreesAndButtons) {
  // No settlement: houses give way to their trees, buttons show nothing.
  EXPECT_EQ(ViewOfEntry(3, 0, -1, province_).item, TownItem::kTree);
  // The house's own number becomes the tree's index: house 3 gives tree 3, although the entry's
  // number is 0.
  EXPECT_EQ(ViewOfEntry(3, 0, -1, province_).index, 3);
  EXPECT_EQ(ViewOfEntry(5, 0, 22, province_).item, TownItem::kNothing);
  EXPECT_EQ(ViewOfEntry(12, 0, -1, province_).item, TownItem::kNothing);
  // An unknown keyword is a tree 0: skipped.
  EXPECT_EQ(ViewOfEntry(14, 0, -1, province_).item, TownItem::kNothing);
  EXPECT_EQ(ViewOfEntry(14, 7, -1, province_).index, 7);
  // A town of 2,000 is below the third town size (2,800): level 2 + 6.
  // House 2 stands, house 3 is still a tree.
  City(2000);
  // At level 8 house 2, which needs 4, is up, and house 3, which needs 10, is not.
  EXPECT_EQ(TownLevel(province_), 8);
  EXPECT_EQ(ViewOfEntry(2, 0, -1, province_).item, TownItem::kHouse);
  EXPECT_EQ(ViewOfEntry(3, 0, -1, province_).item, TownItem::kTree);
  EXPECT_EQ(ViewOfEntry(12, 0, -1, province_).item, TownItem::kBlockade);
  EXPECT_EQ(ViewOfEntry(13, 0, -1, province_).item, TownItem::kNothing);
  EXPECT_EQ(ViewOfEntry(17, 0, -1, province_).item, TownItem::kFortification);
  EXPECT_EQ(ViewOfEntry(5, 0, 22, province_).item, TownItem::kButton);
}

TEST_F(TownscapeRules, BackgroundByLootWinterAndLand) {
  // Indexed by terrain; 0 and 5 share the plains.
  const char* lands[] = {"piwbg_plains", "piwbg_forest1", "piwbg_mountain", "piwbg_desert", "piwbg_marsh", "piwbg_plains"};
  for (i32 terrain = 0; terrain <= 5; ++terrain) {
    province_.terrain = terrain;
    EXPECT_STREQ(TownscapeBackground(province_), lands[terrain]);
  }
  // Each flag is added while the earlier ones stay set, so the sequence proves the order: winter
  // covers the land, and looting covers winter.
  province_.winter = 1;
  EXPECT_STREQ(TownscapeBackground(province_), "piwbg_winter");
  province_.looted = 1;
  EXPECT_STREQ(TownscapeBackground(province_), "piwbg_loot");
}

TEST(ForeignProvinceTables, IncomeLevelsAndTradeKeys) {
  // The levels start at 1, 6, 11, 21 and 51, and the lower bound belongs to the higher level: 5.99
  // is still 1, 6 is 2. A negative income counts as none.
  EXPECT_EQ(IncomeLevel(-3.0f), 0);
  EXPECT_EQ(IncomeLevel(0.99f), 0);
  EXPECT_EQ(IncomeLevel(1.0f), 1);
  EXPECT_EQ(IncomeLevel(5.99f), 1);
  EXPECT_EQ(IncomeLevel(6.0f), 2);
  EXPECT_EQ(IncomeLevel(11.0f), 3);
  EXPECT_EQ(IncomeLevel(21.0f), 4);
  EXPECT_EQ(IncomeLevel(51.0f), 5);
  EXPECT_STREQ(IncomeLevelKey(0), "HPNONE");
  EXPECT_STREQ(IncomeLevelKey(5), "HPVHIGH");
  struct Case {
    i32 value;
    const char* key;
  };
  // Both ends of each closed band are tried: 1 to 2, 3 to 6, 7 to 12, 13 to 50 and 51 to 100.
  // Anything up to 0 has no value, and 101 opens the top band.
  for (const Case& c : {Case{-4, "HPNONE"}, Case{0, "HPNONE"}, Case{1, "HPVLOW"}, Case{2, "HPVLOW"}, Case{3, "HPLOW"},
                        Case{6, "HPLOW"}, Case{7, "HPMEDIUM"}, Case{12, "HPMEDIUM"}, Case{13, "HPHIGH"},
                        Case{50, "HPHIGH"}, Case{51, "HPVHIGH"}, Case{100, "HPVHIGH"}, Case{101, "HPEHIGH"}}) {
    EXPECT_STREQ(TradeValueKey(c.value), c.key) << c.value;
  }
}

TEST_F(TownscapeRules, APostShowsTenALevelAndNoFortress) {
  Post(3.0f);
  EXPECT_EQ(ShownPopulation(province_), 30);
  EXPECT_STREQ(FortressKey(province_), "EYRFORT0");
  province_.tradingPost = nullptr;
  // The level is cut down, not rounded, so 4.5 reads as fortress 4. A city shows its real
  // population, without the post's tens.
  City(6000).fortress.SetLevel(4.5f);
  EXPECT_STREQ(FortressKey(province_), "EYRFORT4");
  EXPECT_EQ(ShownPopulation(province_), 6000);
}

TEST(SeaZoneTables, IceWinsOverStormAndOnlyFreezingSeasFreeze) {
  CProvince sea;
  sea.terrain = 5;
  sea.storm = 1;
  EXPECT_EQ(SeaStateOf(sea), SeaState::kStormy);
  sea.winter = 1;
  EXPECT_EQ(SeaStateOf(sea), SeaState::kStormy);  // this sea cannot freeze
  // Storm, winter and freezing now all hold, and the ice wins.
  sea.freezes = 1;
  EXPECT_EQ(SeaStateOf(sea), SeaState::kIcy);
  EXPECT_STREQ(SeaCaptionKey(SeaStateOf(sea)), "SEA_ICEY");
  EXPECT_STREQ(SeaBackground(SeaState::kIcy), "gfx\\interface\\iw_seaice.bmp");
  // The sea can still freeze, but without winter that alone gives no ice, and with the storm gone
  // the state is clear.
  sea.storm = 0;
  sea.winter = 0;
  EXPECT_EQ(SeaStateOf(sea), SeaState::kClear);
  EXPECT_STREQ(SeaCaptionKey(SeaState::kClear), "SEA_CLEAR");
}

}  // namespace
}  // namespace qz::test
