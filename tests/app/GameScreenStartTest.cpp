// The development start opens the game screen on the local player's
// capital: the side bar, the top bar and the button bar drawn around the
// map, the own-province window open, the capital selected and in the middle
// of the map (frames/game_screen.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "os/display/HeadlessDisplay.h"
#include "platform/pictures/Colour.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteLibrary.h"
#include "platform/sprites/SpriteSet.h"
#include "support/FramePng.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ButtonSet.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/view/Minimap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

using GameScreenStartTest = test::CampaignStartTest;

// What a drawable falls back to when its real picture was not found.
bool ShowsPlaceholder(const CSurfaceImage* picture) {
  return picture && !picture->hidden && picture->GetImage() &&
         std::string_view(picture->GetImage()->cacheName.data()) == "gfx\\dummy.bmp";
}

// The drawables the map shows for one province, by what they stand for.
std::vector<std::pair<const char*, const CSurfaceImage*>> MapDrawablesOf(const CProvince& p) {
  std::vector<std::pair<const char*, const CSurfaceImage*>> shown;
  const CSettlement* settlement =
      p.city ? static_cast<const CSettlement*>(p.city) : static_cast<const CSettlement*>(p.tradingPost);
  if (settlement) {
    if (settlement->GetMapSprite()) shown.emplace_back("settlement", &settlement->GetMapSprite()->GetSprite());
    shown.emplace_back("flag", settlement->GetFlagSprite());
  }
  if (p.port) shown.emplace_back("port", &p.port->GetSprite());
  if (p.city && p.HasBarrack()) shown.emplace_back("barrack", &p.city->barrackIcon->GetSprite());
  if (p.city && p.city->GetManufactory() != 0) shown.emplace_back("manufactory", &p.city->manufactoryIcon->GetSprite());
  // The natives' marker draws only once it has a look of its own.
  if (p.natives > 0 && FindSpriteLook(p.nativesIcon.GetKeys())) shown.emplace_back("natives", &p.nativesIcon.GetSprite());
  if (p.natives > 0 && !p.nativesCamp.IsHidden() && FindSpriteLook(p.nativesCamp.GetKeys())) {
    shown.emplace_back("natives' camp", &p.nativesCamp.GetSprite());
  }
  if (p.looted) shown.emplace_back("loot", &p.lootIcon.GetSprite());
  if (p.goods) shown.emplace_back("goods", p.goods->icon.get());
  for (const auto& sprite : p.landscapeSprites) shown.emplace_back("landscape", sprite.get());
  return shown;
}

TEST_F(GameScreenStartTest, TheCampaignOpensOnTheCapitalWithTheSideBarAndTheTopBar) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  run.RunFrames(4, 1);
  ASSERT_NE(GetSidebar(), nullptr);
  CMainInterface* ui = CurrentPlayerInterface();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->GetCountryId(), TagToCountryId("ENG"));
  EXPECT_EQ(GetCountry(TagToCountryId("ENG")), ui);
  EXPECT_EQ(ui->GetOpenWindowId(), kWindowOwnProvince);
  const u32 capital = static_cast<u32>(ui->capital);
  EXPECT_EQ(capital, 247u);  // London
  EXPECT_EQ(MapViewState().selectedProvince, capital);
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(capital));
  EXPECT_LE(std::abs(MapViewState().centre.x - centre.x), 1);
  EXPECT_LE(std::abs(MapViewState().centre.y - centre.y), 1);
  // The pause button sits on the top bar; the political-map button at home.
  ASSERT_NE(ui->GetButton(93), nullptr);
  EXPECT_EQ(ui->GetButton(93)->x, 768);
  EXPECT_EQ(GetSidebar()->ButtonAt(100, 485), 61);

  const os::HeadlessDisplay* display = run.Display();
  ASSERT_NE(display, nullptr);
  const std::vector<u16>& frame = display->Frame();
  ASSERT_EQ(frame.size(), 800u * 600u);
  test::WriteFramePng(test::FrameDumpDir() / "game_screen.png", frame.data(), 800, 600, 1600);
  // The caption plate of the side bar's header is parchment: light, more
  // red than blue.
  const Rgb5 plate = SplitPixel(frame[60 * 800 + 30]);
  EXPECT_GT(plate.r, 20);
  EXPECT_GT(plate.r, plate.b);
  // The minimap fills its well in the side bar: away from the view's frame
  // the screen shows the composed picture.
  const CMinimap* minimap = GetMinimap();
  ASSERT_NE(minimap, nullptr);
  ASSERT_TRUE(minimap->IsShown());
  ASSERT_NE(minimap->Composed(), nullptr);
  for (const auto& [mx, my] : {std::pair{150, 50}, std::pair{10, 40}}) {
    const u16 composed = reinterpret_cast<const u16*>(minimap->Composed()->Row(my))[mx];
    EXPECT_EQ(frame[static_cast<std::size_t>((CMinimap::kTop + my) * 800 + CMinimap::kLeft + mx)], composed);
  }
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(CurrentPlayerInterface(), nullptr);
}

TEST_F(GameScreenStartTest, NoDrawableOfTheMapShowsThePlaceholderPicture) {
  CHeadlessRun& run = Run();
  ASSERT_TRUE(run.StartUp());
  run.RunFrames(2, 1);
  int settlements = 0;
  for (u32 id = 1; id < kProvinceCount; ++id) {
    const CProvince& p = GetProvince(id);
    settlements += p.HasSettlement() ? 1 : 0;
    for (const auto& [what, picture] : MapDrawablesOf(p)) {
      EXPECT_FALSE(ShowsPlaceholder(picture)) << what << " of province " << id;
    }
  }
  EXPECT_GT(settlements, 100);
  EXPECT_EQ(run.Finish(), 0);
}

}  // namespace
}  // namespace qz
