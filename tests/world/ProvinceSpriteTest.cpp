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
