#include <gtest/gtest.h>

#include <string>

#include "FakeMapProvinces.h"
#include "platform/BmpBuilder.h"
#include "platform/GraphicsTestSupport.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteView.h"
#include "platform/drawables/DrawList.h"
#include "world/view/MapView.h"
#include "world/provinces/Province.h"
#include "world/view/ProvinceSprite.h"

namespace qz {
namespace {

using test::TickEvent;

// One army look (a 16 x 8 block of grey 200) in a data folder of its own,
// drawn at map (100, 100) with the view's hooks unset.
class ProvinceSpriteTest : public test::SpriteDataTest {
 protected:
  void SetUp() override {
    SpriteDataTest::SetUp();
    WriteData("gfx\\map\\units\\bmp\\army.bmp", test::GreyBmp(16, 8, [](int, int) { return u8{200}; }));
    WriteData("gfx\\map\\units\\t-army.spr", "sprite = { bitmap = army.bmp }");
    BuildSpriteLibrary();  // sets of earlier tests of this process may still live
    hooks_ = GetProvinceSpriteHooks();
  }
  void TearDown() override {
    GetProvinceSpriteHooks() = hooks_;
    SpriteDataTest::TearDown();
  }
  // The army look at map (100, 100).
  void Place(CSpriteSet& sprite) {
    sprite.SetType(0);
    sprite.SetPosition(100, 100);
  }
  // The screen pixel at the sprite's centre after clearing and drawing.
  u16 DrawnPixel(CSpriteSet& sprite) {
    GetScreenImage()->Fill(0);
    sprite.Draw(0);
    return test::PixelAt(*GetScreenImage(), 100, 100);
  }
  test::FakeMapProvinces provinces_;
  ProvinceSpriteHooks hooks_;
};

TEST_F(ProvinceSpriteTest, FadesOverItsDurationAndThenAsksToBeDeleted) {
  CFadingUnitSprite sprite(5, 64);
  TickEvent sixteen(16), forty(40), eight(8);
  EXPECT_EQ(sprite.HandleEvent(sixteen), kNotConsumed);
  EXPECT_EQ(sprite.GetSprite().fade, 24);
  EXPECT_EQ(sprite.HandleEvent(forty), kNotConsumed);
  EXPECT_EQ(sprite.GetSprite().fade, 4);
  EXPECT_EQ(sprite.HandleEvent(eight), kRemoveAndDelete);
  EXPECT_EQ(sprite.elapsed, 64);
}

TEST_F(ProvinceSpriteTest, ADurationOfZeroOrLessEndsAtTheFirstTick) {
  for (const i32 duration : {0, -5}) {
    CFadingUnitSprite sprite(5, duration);
    TickEvent none(0);
    EXPECT_EQ(sprite.HandleEvent(none), kRemoveAndDelete);
  }
}

TEST_F(ProvinceSpriteTest, DrawsWhereSeenAtHalfBrightnessWhereNotVisible) {
  CProvinceSprite sprite(7);
  Place(sprite);
  EXPECT_EQ(DrawnPixel(sprite), 0) << "unseen";
  provinces_.seen[7] = true;
  const u16 lit = DrawnPixel(sprite);
  EXPECT_NE(lit, 0);
  EXPECT_EQ(sprite.GetSprite().brightness, kBrightnessNormal);
  provinces_.visible[7] = false;
  const u16 dim = DrawnPixel(sprite);
  EXPECT_EQ(sprite.GetSprite().brightness, kBrightnessHalf);
  EXPECT_NE(dim, 0);
  EXPECT_LT(dim & 0x1F, lit & 0x1F);
  GetSpriteViewHooks().unitsShown = [] { return false; };
  EXPECT_EQ(DrawnPixel(sprite), 0) << "units hidden";
}

TEST_F(ProvinceSpriteTest, AFadingSpriteDrawsOnlyWhereVisible) {
  CFadingUnitSprite sprite(7, 64);
  Place(sprite);
  provinces_.seen[7] = true;
  provinces_.visible[7] = false;
  EXPECT_EQ(DrawnPixel(sprite), 0);
  provinces_.visible[7] = true;
  TickEvent half(32);
  sprite.HandleEvent(half);
  const u16 faded = DrawnPixel(sprite);
  EXPECT_NE(faded, 0);
  EXPECT_LT(faded & 0x1F, 200 >> 3);  // half-way toward black
}

TEST_F(ProvinceSpriteTest, AProvinceOutsideTheMapDrawsNothing) {
  for (const i32 id : {0, -1, 1473, 100000}) {
    CProvinceSprite sprite(id);
    Place(sprite);
    if (id >= 0 && id < static_cast<i32>(kProvinceCount)) provinces_.seen[static_cast<std::size_t>(id)] = true;
    EXPECT_EQ(DrawnPixel(sprite), 0) << id;
  }
}

TEST_F(ProvinceSpriteTest, BothAskToBeDeletedWhileTheFrontEndShows) {
  CProvinceSprite lasting(7);
  CFadingUnitSprite fading(7, 64);
  TickEvent tick(1);
  EXPECT_EQ(lasting.HandleEvent(tick), kNotConsumed);
  GetProvinceSpriteHooks().isFrontEndShowing = [] { return true; };
  EXPECT_EQ(lasting.HandleEvent(tick), kRemoveAndDelete);
  EXPECT_EQ(fading.HandleEvent(tick), kRemoveAndDelete);
}

// A band of natives (fewer than 31) shows the figure of its people before
// its camp, the province's second natives sprite: the figure half the
// camp's height lower. A village stands alone at the manufactory's place;
// no natives hide both. The "ind" lands (type class 2) have both looks
// here, the "zul" ones (class 3) no camp: their band is not lowered.
TEST_F(ProvinceSpriteTest, ABandStandsBeforeItsCampAndAVillageAlone) {
  FreeSpriteLibrary();
  const auto grey = [](int, int) { return u8{200}; };
  WriteData("gfx\\map\\units\\bmp\\camp.bmp", test::GreyBmp(20, 14, grey));
  WriteData("gfx\\map\\units\\c-ind t-city l-0.spr", "sprite = { bitmap = camp.bmp }");
  WriteData("gfx\\map\\units\\bmp\\band.bmp", test::GreyBmp(8, 10, grey));
  WriteData("gfx\\map\\units\\c-ind t-army a-stand.spr", "sprite = { bitmap = band.bmp }");
  WriteData("gfx\\map\\units\\c-zul t-army a-stand.spr", "sprite = { bitmap = band.bmp }");
  BuildSpriteLibrary();
  constexpr i32 kArmy = 0, kCity = 3, kStand = 0, kNone = 27, kNoDirection = 10;
  struct Case {
    const char* what;
    int terrain;
    i32 count;
    bool camp;     // the camp shown
    i32 iconY;     // where the figure or the village stands
    CSpriteKeys icon;
  };
  const Case cases[] = {
      {"a band of 30", 2, 30, true, 207, {kArmy, 15, kStand, kNoDirection, 1}},
      {"a band of one", 2, 1, true, 207, {kArmy, 15, kStand, kNoDirection, 1}},
      {"a village of 31", 2, 31, false, 200, {kCity, 15, kNone, kNoDirection, 1}},
      {"a zul band without a camp look", 3, 12, true, 200, {kArmy, 16, kStand, kNoDirection, 1}},
      {"the band again", 2, 5, true, 207, {kArmy, 15, kStand, kNoDirection, 1}},
  };
  CProvince p;
  p.nativesMax = 100;
  p.manufactoryPos = {300, 200};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.terrain = c.terrain;
    p.SetNatives(c.count);
    EXPECT_EQ(p.natives, c.count);
    EXPECT_FALSE(p.nativesIcon.IsHidden());
    EXPECT_EQ(p.nativesIcon.GetKeys(), c.icon);
    EXPECT_EQ(p.nativesIcon.GetX(), 300);
    EXPECT_EQ(p.nativesIcon.GetY(), c.iconY);
    EXPECT_EQ(p.nativesCamp.IsHidden(), !c.camp);
    if (!c.camp) continue;
    EXPECT_EQ(p.nativesCamp.GetKeys(), NativesCampKeys(c.terrain));
    EXPECT_EQ(p.nativesCamp.GetKeys().level, 0);
    EXPECT_EQ(p.nativesCamp.GetX(), 300);
    EXPECT_EQ(p.nativesCamp.GetY(), 200);
  }
  p.SetNatives(0);
  EXPECT_TRUE(p.nativesIcon.IsHidden());
  EXPECT_TRUE(p.nativesCamp.IsHidden());
}

// The draw list does not own a lost unit's fading picture, which deletes
// itself only once faded: a game that ends takes it off and deletes it (the
// leak check fails otherwise), and leaves what is not its own.
TEST_F(ProvinceSpriteTest, AnEndingGameDeletesTheFadingPicturesLeftOnTheDrawList) {
  CDrawList list;
  CDrawList* before = GetDrawList();
  SetDrawList(&list);
  CProvinceSprite lasting(7);
  list.Add(&lasting, 400);
  list.Add(new CFadingUnitSprite(7, 64), CFadingUnitSprite::kDrawPriority);
  list.Add(new CFadingUnitSprite(8, 64), CFadingUnitSprite::kDrawPriority);
  RemoveMapViewFromDrawList();
  int left = 0;
  for (CListCell* cell = list.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    ++left;
    EXPECT_EQ(CDrawList::RecordOf(cell)->object, &lasting);
  }
  EXPECT_EQ(left, 1);
  list.RemoveAll();
  SetDrawList(before);
}

}  // namespace
}  // namespace qz
