// The sample world's sprite library: every look the game's settlements,
// ports, units and fading units select exists; contact sheets of every look
// for looking at; golden frames of a fixed set of sprites at every zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "platform/sprites/LandscapeSprite.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteSet.h"
#include "platform/sprites/SpriteView.h"

namespace qz {
namespace {

constexpr i32 kNoDirection = 10;

// The looks the game selects, as key sets: every culture for units and
// settlements, the icons once.
std::vector<CSpriteKeys> SelectedLooks() {
  std::vector<CSpriteKeys> looks;
  for (i32 culture = 0; culture < 19; ++culture) {
    for (i32 level = 1; level <= 3; ++level) {
      for (const i32 direction : {8, 9}) {
        looks.push_back({0, culture, 0, direction, level});   // army stands
        looks.push_back({0, culture, 2, direction, level});   // army fires
        looks.push_back({1, culture, 0, direction, level});   // fleet lies at anchor
        looks.push_back({1, culture, 2, direction, level});   // fleet fires
        looks.push_back({1, culture, 24, direction, level});  // fleet sinks
      }
      for (i32 direction = 0; direction < 8; ++direction) {
        looks.push_back({0, culture, 1, direction, level});  // army marches
        looks.push_back({1, culture, 1, direction, level});  // fleet sails
      }
      for (i32 fort = 0; fort <= 2; ++fort) {
        looks.push_back({3, culture, 3 + fort, kNoDirection, level});  // city
        looks.push_back({4, culture, 3 + fort, kNoDirection, level});  // colony that was a city
      }
      if (level <= 2) looks.push_back({4, culture, 27, kNoDirection, level});  // colony
    }
  }
  // The natives' bands and their camps (cultures 12 to 17) and villages (12
  // to 16; the last culture takes the one before it).
  for (i32 culture = 12; culture <= 17; ++culture) looks.push_back({0, culture, 0, kNoDirection, 1});
  for (i32 culture = 12; culture <= 17; ++culture) looks.push_back({3, culture, 27, kNoDirection, 0});
  for (i32 culture = 12; culture <= 16; ++culture) looks.push_back({3, culture, 27, kNoDirection, 1});
  for (i32 level = 1; level <= 3; ++level) {
    looks.push_back({5, 19, 27, kNoDirection, level});  // trading post
    looks.push_back({6, 19, 27, kNoDirection, level});  // centre of trade
  }
  for (i32 level = 1; level <= 2; ++level) {  // with ships in it, empty
    looks.push_back({7, 19, 27, kNoDirection, level});  // port
    looks.push_back({7, 19, 11, kNoDirection, level});  // blockaded port
    looks.push_back({8, 19, 27, kNoDirection, level});  // shipyard
    looks.push_back({8, 19, 11, kNoDirection, level});  // blockaded shipyard
  }
  looks.push_back({7, 19, 12, kNoDirection, 1});   // port with a shipyard
  for (i32 level = 0; level <= 3; ++level) looks.push_back({9, 19, 27, kNoDirection, level});  // fire
  looks.push_back({0, 19, 26, kNoDirection, 1});   // the siege tower of a town stormed
  looks.push_back({11, 19, 27, kNoDirection, 1});  // smoke
  looks.push_back({12, 19, 27, kNoDirection, 1});  // building site
  for (const i32 kind : {3, 6, 7, 8, 9, 10, 12, 13, 14, 15}) looks.push_back({12, 19, kind, kNoDirection, 1});  // what is built
  looks.push_back({13, 19, 27, kNoDirection, 1});  // a journey's figure before it is placed
  // A journey's figure on its way: walking or the trader's cart on land, a
  // ship at sea, in the eight directions of its legs.
  for (i32 direction = 0; direction < 8; ++direction) {
    looks.push_back({13, 19, 1, direction, 1});   // a colonist walking
    looks.push_back({13, 19, 18, direction, 2});  // a trader's cart
    looks.push_back({13, 19, 17, direction, 1});  // a colonist's ship
    looks.push_back({13, 19, 17, direction, 2});  // a trader's ship
  }
  looks.push_back({10, 19, 27, kNoDirection, 1});  // the besiegers' camp
  for (i32 action = 16; action <= 23; ++action) looks.push_back({14, 19, action, kNoDirection, 1});  // manufactories
  looks.push_back({15, 19, 27, kNoDirection, 1});  // loot
  looks.push_back({16, 19, 27, kNoDirection, 1});  // strait
  looks.push_back({17, 19, 27, kNoDirection, 1});  // barrack
  looks.push_back({2, 19, 27, kNoDirection, 1});  // stability, one frame a step from -3 to +3
  return looks;
}

// The sample world's data folder.
class SampleSpritesTest : public test::SpriteDataTest {
 protected:
  void SetUp() override {
    SpriteDataTest::SetUp();
    SetDataRoot(test::TestDataDir());
    SetDefaultPalette("palette.act");
  }
};

TEST_F(SampleSpritesTest, EveryLookTheGameSelectsIsInTheLibrary) {
  test::CriticalBoxRecorder boxes;
  BuildSpriteLibrary();
  EXPECT_TRUE(boxes.Messages().empty()) << boxes.Messages()[0];
  for (const CSpriteKeys& keys : SelectedLooks()) {
    const CSpriteSet* look = FindSpriteLook(keys);
    ASSERT_NE(look, nullptr) << keys.type << " " << keys.culture << " " << keys.action << " " << keys.direction << " "
                             << keys.level;
    EXPECT_TRUE(look->GetSprite().GetImage()->HasRunLengthFrames());
    EXPECT_NE(look->GetSprite().GetSpritePalette(), nullptr);
  }
  EXPECT_EQ(SpriteLibrarySize(), SelectedLooks().size());
  const CSpriteSet* stability = FindSpriteLook({2, 19, 27, kNoDirection, 1});
  ASSERT_NE(stability, nullptr);
  EXPECT_EQ(stability->GetSprite().frameCount, 7);
}

// Draws looks into cells of a sheet, one row per culture or group.
class Sheet {
 public:
  Sheet(i32 columns, i32 rows, i32 cell, i32 cellHeight, u16 background)
      : cell_(cell), cellHeight_(cellHeight), image_(columns * cell, rows * cellHeight, 16, kStorageMemory) {
    image_.Fill(background);
  }
  void Put(CSpriteSet& set, i32 column, i32 row) {
    CSprite& sprite = set.GetSprite();
    sprite.SetTarget(&image_);
    sprite.SetClipRect(0, 0, image_.width, image_.height);
    sprite.SetFrame(0);
    set.SetPosition(column * cell_ + cell_ / 2 - sprite.GetWidth() / 2 + sprite.hotspotX,
                    row * cellHeight_ + cellHeight_ / 2 - sprite.GetHeight() / 2 + sprite.hotspotY);
    sprite.Draw(CSprite::kDrawAtScreenPosition);
  }
  const CImage& Image() const { return image_; }
  CImage* Target() { return &image_; }

 private:
  i32 cell_, cellHeight_;
  CImage image_;
};

TEST_F(SampleSpritesTest, ContactSheetsOfEveryLook) {
  BuildSpriteLibrary();
  const u16 land = RgbTo16(110, 150, 80), sea = RgbTo16(40, 90, 150);
  struct Group {
    const char* name;
    std::vector<i32> types;
    u16 background;
    i32 cell, cellHeight;
  } const groups[] = {{"army", {0}, land, 36, 36}, {"navy", {1}, sea, 52, 36},
                      {"settlements", {3, 4}, land, 52, 44}, {"icons", {2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, land, 36, 36}};
  const std::vector<CSpriteKeys> looks = SelectedLooks();
  for (const Group& g : groups) {
    std::vector<std::vector<CSpriteKeys>> rows(20);
    for (const CSpriteKeys& k : looks) {
      if (std::find(g.types.begin(), g.types.end(), k.type) != g.types.end()) rows[static_cast<std::size_t>(k.culture)].push_back(k);
    }
    std::size_t columns = 1, used = 0;
    for (const auto& row : rows) {
      columns = std::max(columns, row.size());
      used += row.empty() ? 0 : 1;
    }
    Sheet sheet(static_cast<i32>(columns), static_cast<i32>(used), g.cell, g.cellHeight, g.background);
    i32 r = 0;
    for (const auto& row : rows) {
      if (row.empty()) continue;
      for (std::size_t c = 0; c < row.size(); ++c) {
        CSpriteSet set;
        set.SetKey(row[c].culture, row[c].type, row[c].action, row[c].direction, row[c].level);
        sheet.Put(set, static_cast<i32>(c), r);
      }
      ++r;
    }
    test::DumpPng(sheet.Image(), std::string("sprites-") + g.name);
  }
}

// The landscape pictures (summer, then winter, of each variant; a row per
// terrain), then the storm and ice strips, the religions and the goods.
TEST_F(SampleSpritesTest, ContactSheetOfLandscapeAndProvinceIcons) {
  Sheet sheet(19, 10, 40, 40, RgbTo16(110, 150, 80));
  for (i32 terrain = 0; terrain < CLandscapeSprite::kTerrainCount; ++terrain) {
    for (i32 variant = 0; variant < 4; ++variant) {
      for (u32 season = 0; season < 2; ++season) {
        CLandscapeSprite sprite;
        sprite.SetTerrain(terrain, variant);
        ASSERT_FALSE(sprite.hidden) << terrain << " " << variant;
        sprite.SetTarget(sheet.Target());
        sprite.SetClipRect(0, 0, sheet.Image().width, sheet.Image().height);
        sprite.SetFrame(static_cast<int>(season));
        sprite.SetPosition(static_cast<i32>(variant * 2 + season) * 40 + 20, terrain * 40 + 20);
        sprite.CSprite::Draw(CSprite::kDrawAtScreenPosition);  // its own Draw takes the season
      }
    }
  }
  struct Strip {
    const char* file;
    const char* palette;
    int frames;
  } const strips[] = {{"gfx\\map\\landscape\\storm_strip.bmp", "storm_strip_palette.bmp", 8},
                      {"gfx\\map\\landscape\\ice_strip.bmp", "landscape_palette.bmp", 8},
                      {"gfx\\interface\\religions.bmp", "", 8},
                      {"gfx\\interface\\piw\\buildings\\resource.bmp", "resource.bmp", 19}};
  for (std::size_t row = 0; row < 4; ++row) {
    for (int f = 0; f < strips[row].frames; ++f) {
      CSprite sprite(strips[row].file);
      sprite.SetFrameCount(strips[row].frames);
      if (strips[row].palette[0] != '\0') sprite.SetSpritePalette(GetPalette(strips[row].palette));
      sprite.PackFrames();
      sprite.SetTarget(sheet.Target());
      sprite.SetClipRect(0, 0, sheet.Image().width, sheet.Image().height);
      sprite.SetFrame(f);
      sprite.SetPosition(f * 40 + 20, static_cast<i32>(6 + row) * 40 + 20);
      sprite.Draw(CSprite::kDrawAtScreenPosition);
    }
  }
  test::DumpPng(sheet.Image(), "sprites-landscape");
}

// One fixed scene: army and fleet (plain), smoke (lighten), a translucent
// and a darkened copy, a fading army, and the static strait icon.
struct GoldenCase {
  int zoom;
  const char* hash;
};

TEST_F(SampleSpritesTest, GoldenFramesAtEveryZoom) {
  BuildSpriteLibrary();
  CImage viewImage(800, 600, 16, kStorageMemory);
  static CImage* s_view = nullptr;
  static int s_zoom = 0;
  s_view = &viewImage;
  GetSpriteViewHooks().zoom = [] { return s_zoom; };
  GetSpriteViewHooks().mapToScreen = [](i32 x, i32 y) { return SpritePoint{x >> s_zoom, y >> s_zoom}; };
  GetSpriteViewHooks().mapToViewPoint = [](i32 x, i32 y) { return SpritePoint{x >> s_zoom, y >> s_zoom}; };
  GetSpriteViewHooks().viewImage = [] { return static_cast<CImageBase*>(s_view); };

  const GoldenCase cases[] = {{0, "4ac7a87716599ab8/eb367acbbe712257"},
                              {1, "61fc5a34a47619f3/8f177b897cb0f2cf"},
                              {2, "052bb1983010010a/028363f5045fb8d9"},
                              {3, "d228a10af9fb082b/09ec8c030fc7d7bf"},
                              {4, "ace05de48b658d4c/5cdceb7ba5952822"}};
  for (const GoldenCase& c : cases) {
    s_zoom = c.zoom;
    CImage* screen = GetScreenImage();
    screen->Fill(RgbTo16(110, 150, 80));
    viewImage.Fill(RgbTo16(40, 90, 150));
    std::vector<std::unique_ptr<CSpriteSet>> scene;
    const auto add = [&](CSpriteKeys k, i32 x, i32 y) -> CSprite& {
      scene.push_back(std::make_unique<CSpriteSet>());
      scene.back()->SetKey(k.culture, k.type, k.action, k.direction, k.level);
      scene.back()->SetPosition(x, y);
      scene.back()->SetFrame(0);
      return scene.back()->GetSprite();
    };
    add({0, 0, 1, 2, 3}, 100, 100);               // kind 1
    add({1, 9, 0, 9, 2}, 200, 100);               // kind 1, a fleet
    add({11, 19, 27, kNoDirection, 1}, 300, 100);  // kind 3: smoke lightens
    CSprite& translucent = add({3, 1, 5, kNoDirection, 3}, 400, 100);
    translucent.transparency = 1;
    translucent.opacity = 16;  // kind 4
    CSprite& dark = add({3, 14, 4, kNoDirection, 2}, 500, 100);
    dark.transparency = 2;  // kind 5
    add({0, 12, 0, 8, 1}, 600, 100).fade = 24;
    add({16, 19, 27, kNoDirection, 1}, 700, 100);  // static: onto the view's image
    i32 level = 0;
    EXPECT_EQ(scene[2]->GetSprite().DrawingKind(&level), kStorageLighten);
    EXPECT_EQ(translucent.DrawingKind(&level), kStorageTranslucent);
    EXPECT_EQ(dark.DrawingKind(&level), kStorageDarken);
    EXPECT_EQ(scene[5]->GetSprite().DrawingKind(&level), kStorageTranslucent);
    EXPECT_EQ(level, 24);
    for (auto& set : scene) set->Draw(0);
    // The army's transparent corner keeps the ground; its hit test misses there.
    const CSprite& army = scene[0]->GetSprite();
    const i32 left = (100 - army.hotspotX) >> c.zoom, top = (100 - army.hotspotY) >> c.zoom;
    EXPECT_EQ(test::PixelAt(*screen, left, top), RgbTo16(110, 150, 80));
    EXPECT_FALSE(army.HitTest(left, top));
    EXPECT_TRUE(army.HitTest(100 >> c.zoom, (100 - 10) >> c.zoom)) << "the coat";
    test::DumpPng(*screen, "sprites-zoom" + std::to_string(c.zoom));
    test::DumpPng(viewImage, "sprites-view-zoom" + std::to_string(c.zoom));
    const std::string hash = test::HashOf(*screen) + "/" + test::HashOf(viewImage);
    EXPECT_EQ(hash, c.hash) << "zoom " << c.zoom;
  }
  GetSpriteViewHooks().viewImage = nullptr;
}

}  // namespace
}  // namespace qz
