// The tooltip of the game screen: what it says over the minimap, an unknown
// or a border province, the top bar, an own province in the colonisation
// mode and an own fleet; the rollover frame's sizes; and the conversions of
// every text the tooltips, rank messages and end texts format.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextFormat.h"
#include "core/time/GameClock.h"
#include "core/objects/IdSpace.h"
#include "country/province/MapModes.h"
#include "military/units/NavalUnit.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "platform/sprites/SpriteView.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/RolloverSource.h"
#include "world/provinces/TradeGoods.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/LandReach.h"
#include "world/view/MapModeState.h"
#include "world/view/MapSprites.h"
#include "world/view/Minimap.h"

namespace qz::test {
namespace {

class RolloverTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    GetRouterHooks() = {};
    GetRouterHooks().isHost = [] { return true; };
    GetSpriteViewHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetScheduler().Clear();
    RecolorProvinces(0, kMapModeTerrain);
    MapModeState().flags = kMapFlagUnits;
    SetMapZoom(2);
    CreateSidebar();
    ui_ = std::make_unique<CMainInterface>();
  }
  void TearDown() override {
    for (CUnit* unit : placed_) {
      ui_->units.Remove(unit);
      GetProvince(unit->GetLocation()).units->Remove(unit);
    }
    owned_.clear();
    for (u32 id : touched_) {
      GetProvince(id).knownBy[0] = 0;
      GetProvince(id).owner = nullptr;
    }
    ui_.reset();
    DeleteSidebar();
    GetScheduler().Clear();
    GetRouterHooks() = {};
    RecolorProvinces(0, kMapModeTerrain);
    MapModeState().flags = 0;
    SetMapZoom(0);
    ReleaseIdSpace();
    UiTest::TearDown();
  }

  // A screen point of the map view (scrolled to the middle of the world,
  // then to its top edge) over a province that meets the test; false when
  // none shows.
  template <class Test>
  bool PointOver(Test test, i32& sx, i32& sy, u32& province) {
    for (const CMapPoint scroll : {CMapPoint{9000, 3000}, CMapPoint{9000, 0}, CMapPoint{9000, kMapHeight}}) {
      SetMapScroll(scroll.x, scroll.y);
      for (i32 y = 80; y < 580; y += 6) {
        for (i32 x = 300; x < 780; x += 6) {
          const CMapPoint m = ScreenToMap(x, y);
          const u32 id = ProvinceAt(m.x, m.y);
          if (!test(id)) continue;
          sx = x;
          sy = y;
          province = id;
          return true;
        }
      }
    }
    return false;
  }

  // A land province made ours and known under a screen point, the map in
  // the mode given; false when none shows.
  bool PointOverOwnLand(int mapMode, i32& x, i32& y, u32& id) {
    if (!PointOver([](u32 p) { return IsMapProvince(p) && GetProvince(p).IsLand(); }, x, y, id)) return false;
    CProvince& p = GetProvince(id);
    p.knownBy[0] = 1;
    p.owner = ui_.get();
    touched_.push_back(id);
    RecolorProvinces(0, mapMode);
    return true;
  }

  void Hover(i32 x, i32 y) {
    InputState().mouse = {x, y};
    ui_->UpdateRolloverAt(x, y);
  }

  static std::string T(const char* key) { return TextDB().GetText(key); }

  std::unique_ptr<CMainInterface> ui_;
  std::vector<std::unique_ptr<CUnit>> owned_;
  std::vector<CUnit*> placed_;
  std::vector<u32> touched_;
};

TEST_F(RolloverTest, TheMinimapGivesOnlyItsDelayedLine) {
  static std::vector<u8> fog(static_cast<std::size_t>(kMapBlockColumns) * kMapBlockRows, 0);
  const bool made = GetMinimap() == nullptr;
  if (made) CreateMinimap(fog.data());
  ASSERT_NE(GetMinimap(), nullptr);
  if (!GetMinimap()->ContainsPoint(CMinimap::kLeft + 5, CMinimap::kTop + 5)) GTEST_SKIP() << "no minimap pictures";
  Hover(CMinimap::kLeft + 5, CMinimap::kTop + 5);
  EXPECT_EQ(ui_->InstantText(), "");
  EXPECT_EQ(ui_->DelayedText(), T("MINIMAP_DRO"));
  if (made) DeleteMinimap();
}

TEST_F(RolloverTest, AnUnknownProvinceIsTerraIncognitaExceptOnTheTradeGoodsMap) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  const auto unknown = [](u32 p) { return IsMapProvince(p) && GetProvince(p).IsLand() && !GetProvince(p).IsKnownBy(0); };
  ASSERT_TRUE(PointOver(unknown, x, y, id));
  Hover(x, y);
  EXPECT_EQ(ui_->InstantText(), T("TERRAINCOGNITA"));
  EXPECT_EQ(ui_->DelayedText(), "");
  RecolorProvinces(0, kMapModeTradeGoods);
  Hover(x, y);
  EXPECT_EQ(ui_->InstantText(), "");
  EXPECT_EQ(ui_->DelayedText(), "");
}

TEST_F(RolloverTest, BorderProvincesSayBorderAndUnknownOnesTerraIncognitaButOnTheGoodsMap) {
  struct Case {
    u32 province;
    int mode;
    const char* key;  // null: nothing
  };
  const Case cases[] = {{1473, kMapModeTerrain, "BORDER"},     {1476, kMapModeTradeGoods, "BORDER"},
                        {1472, kMapModeTerrain, "TERRAINCOGNITA"}, {0, kMapModePolitical, "TERRAINCOGNITA"},
                        {12, kMapModeTradeGoods, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(CMainInterface::UnknownLandText(c.province, c.mode), c.key ? T(c.key) : "") << c.province;
  }
}

TEST_F(RolloverTest, TheBorderProvincesSayBorderInEveryMode) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  if (!PointOver([](u32 p) { return p >= 1473 && p < kProvinceCount; }, x, y, id)) {
    GTEST_SKIP() << "the sample map shows no border province";
  }
  for (int mode : {kMapModeTerrain, kMapModeTradeGoods}) {
    RecolorProvinces(0, mode);
    Hover(x, y);
    EXPECT_EQ(ui_->InstantText(), T("BORDER")) << mode;
  }
}

TEST_F(RolloverTest, TheTopBarWhereNoItemIsSaysNothingAndTheTreasuryItsFigures) {
  ui_->treasury = 1234.6f;
  Hover(520, 20);  // the date
  EXPECT_EQ(ui_->InstantText(), "");
  EXPECT_EQ(ui_->DelayedText(), "");
  Hover(720, 18);
  EXPECT_EQ(ui_->InstantText(), FormatText(T("BAR_TREASURY_I"), {1234, 0}));
  EXPECT_EQ(ui_->DelayedText(), T("BAR_TREASURY_D"));
  ui_->manpower = 7.5f;
  ui_->manpowerIncome = 3.2f;
  Hover(650, 18);
  EXPECT_EQ(ui_->InstantText(), FormatText(T("BAR_SOLDIER_I"), {7, 6}));
  EXPECT_EQ(ui_->DelayedText(), FormatText(T("BAR_SOLDIER_D"), {3}));
}

TEST_F(RolloverTest, AnOwnProvinceOnTheColonisationMapWithMoneyForATraderOnlySaysNothing) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  ASSERT_TRUE(PointOverOwnLand(kMapModeColonisation, x, y, id));
  const f64 colonist = ui_->GetColonistCost(id);
  const f64 trader = ui_->GetTradingPostCost(id);
  ui_->treasury = 0;
  Hover(x, y);
  if (colonist > 0 && trader > 0) { EXPECT_EQ(ui_->InstantText(), T("CANTSENDCOLONIST2")); }
  if (trader >= colonist) GTEST_SKIP() << "a trader costs no less than a colonist here";
  ui_->treasury = static_cast<f32>((colonist + trader) / 2);
  Hover(x, y);
  EXPECT_EQ(ui_->InstantText(), "");
  EXPECT_EQ(ui_->DelayedText(), "");
}

TEST_F(RolloverTest, AnOwnFleetShowsItsShipsItsCargoAndItsRoom) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  // A fleet at sea shows by its marker: the province under it is made sea.
  ASSERT_TRUE(PointOver([](u32 p) { return IsMapProvince(p); }, x, y, id));
  GetProvince(id).knownBy[0] = 1;
  const i32 terrain = GetProvince(id).terrain;
  GetProvince(id).terrain = 5;
  ForgetLandMasses();
  touched_.push_back(id);
  auto fleet = std::make_unique<CNavalUnit>(ui_.get());
  fleet->IdHolder().SetId(NewObjectId());
  fleet->provinceId = id;
  fleet->warships = 2.2f;
  fleet->galleys = 1.0f;
  fleet->transports = 3.0f;
  fleet->SetName("Armada");
  ASSERT_NE(fleet->GetMapSprite(), nullptr);
  CSprite& sprite = fleet->mapSprite->GetSprite();
  sprite.SetImage("gfx\\interface\\cursor_click.bmp");
  sprite.SetFrameCount(1);
  sprite.solidHit = 1;
  sprite.hotspotX = 0;
  sprite.hotspotY = 0;
  fleet->mapSprite->SetPosition(x - 1, y - 1);
  fleet->mapSprite->Show(true);
  ui_->units.AddTail(fleet.get());
  GetProvince(id).units->AddTail(fleet.get());
  placed_.push_back(fleet.get());
  CNavalUnit* raw = fleet.get();
  owned_.push_back(std::move(fleet));
  Hover(x, y);
  EXPECT_EQ(ui_->InstantText(), "Armada");
  EXPECT_EQ(ui_->DelayedText(), FormatText("(%d/%d/%d)\n%d[%d]", {3, 1, 3, 0, raw->GetCapacity()}));
  EXPECT_EQ(ui_->ShieldCountry(), ui_->GetCountryId());
  GetProvince(id).terrain = terrain;
  ForgetLandMasses();
}

TEST_F(RolloverTest, OnTheGoodsMapsTheGoodsIconNamesItsGoodsAndTheRestTheProvince) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  ASSERT_TRUE(PointOver([](u32 p) { return IsMapProvince(p) && GetProvince(p).IsLand(); }, x, y, id));
  CProvince& p = GetProvince(id);
  p.knownBy[0] = 1;
  touched_.push_back(id);
  // Map pictures through the map's own transform, as in a game.
  InstallMapSprites();
  CGoods goods("GRAIN", 10);
  auto icon = std::make_unique<CSprite>("gfx\\interface\\cursor_click.bmp");
  icon->SetFrameCount(1);
  icon->solidHit = 1;
  goods.icon = std::move(icon);
  CGoods* const savedGoods = p.goods;
  const CMapPoint savedPlace = p.manufactoryPos;
  p.goods = &goods;
  const CMapPoint under = ScreenToMap(x, y);
  const std::string onIcon = FormatText(T("RINFO"), {T("GRAIN")});
  const std::string onLand = FormatText(T("RINFO"), {p.GetName()});
  struct Case {
    int mode;
    bool owned;
    bool iconUnder;
    const std::string* expected;  // null: nothing
  };
  const Case cases[] = {
      {kMapModeTradeGoods, true, true, &onIcon}, {kMapModeTradeGoods, true, false, &onLand},
      {kMapModeIncome, true, true, &onIcon},     {kMapModeIncome, true, false, &onLand},
      {kMapModeTradeGoods, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + (c.owned ? 2 : 0) + (c.iconUnder ? 1 : 0));
    RecolorProvinces(0, c.mode);
    p.owner = c.owned ? ui_.get() : nullptr;
    // The icon stands where the goods layer draws it; away, it is 400 map
    // pixels off.
    p.manufactoryPos = c.iconUnder ? under : CMapPoint{under.x + 400, under.y + 400};
    Hover(x, y);
    EXPECT_EQ(ui_->InstantText(), c.expected ? *c.expected : std::string());
  }
  p.goods = savedGoods;
  p.manufactoryPos = savedPlace;
  UninstallMapSprites();
  GetSpriteViewHooks() = {};
}

// A pop-up or an overlay with something to say over part of the screen.
class CSayingDrawable : public CDrawable, public CRolloverSource {
 public:
  CSayingDrawable(i32 x, i32 y, i32 reach, const char* text) : x_(x), y_(y), reach_(reach), text_(text) {}
  const char* RolloverTextAt(i32 x, i32 y) const override {
    return std::abs(x - x_) <= reach_ && std::abs(y - y_) <= reach_ ? text_ : nullptr;
  }

 private:
  i32 x_;
  i32 y_;
  i32 reach_;
  const char* text_;
};

TEST_F(RolloverTest, PopUpsAndThenTheMapsOverlaysSpeakBeforeTheMap) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  ASSERT_TRUE(PointOverOwnLand(kMapModePolitical, x, y, id));
  CProvince& p = GetProvince(id);
  Hover(x, y);
  ASSERT_EQ(ui_->DelayedText().substr(0, std::string(p.GetName()).size()), p.GetName());
  struct Step {
    const char* what;
    bool overlay;
    i32 dx;  // where the new one stands, from the point
    const char* text;
    const char* expected;  // null: the map's own tooltip
  };
  const Step steps[] = {
      {"a pop-up elsewhere", false, 200, "Elsewhere", nullptr},
      {"a pop-up under the pointer", false, 0, "A question", "A question"},
      {"a newer one over it", false, 2, "Newer", "Newer"},
      {"an overlay", true, 0, "Overlay", "Overlay"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    auto* made = new CSayingDrawable(x + step.dx, y, 10, step.text);
    if (step.overlay) {
      ui_->MapOverlays().AddChild(made);
    } else {
      ui_->AddPopup(made);
    }
    Hover(x, y);
    if (step.expected) {
      EXPECT_EQ(ui_->InstantText(), step.expected);
      EXPECT_EQ(ui_->DelayedText(), "");
    } else {
      EXPECT_EQ(ui_->DelayedText().substr(0, std::string(p.GetName()).size()), p.GetName());
    }
  }
}

// A pop-up taken off the list is the caller's again and speaks no more.
TEST_F(RolloverTest, APopUpTakenOffTheListNoLongerSpeaks) {
  i32 x = 0;
  i32 y = 0;
  u32 id = 0;
  ASSERT_TRUE(PointOverOwnLand(kMapModePolitical, x, y, id));
  CProvince& p = GetProvince(id);
  auto popup = std::make_unique<CSayingDrawable>(x, y, 10, "A question");
  ui_->AddPopup(popup.get());
  Hover(x, y);
  EXPECT_EQ(ui_->InstantText(), "A question");
  EXPECT_TRUE(ui_->RemovePopup(popup.get()));
  EXPECT_FALSE(ui_->RemovePopup(popup.get()));
  Hover(x, y);
  EXPECT_EQ(ui_->DelayedText().substr(0, std::string(p.GetName()).size()), p.GetName());
}

TEST_F(RolloverTest, TheDelayedLineShowsAfterFiftyTicksWithoutMoving) {
  ui_->treasury = 50.0f;
  Hover(720, 18);
  InputState().lastMoveTick = GameClock()->Ticks();
  const std::string instant = ui_->InstantText();
  EXPECT_EQ(ui_->ShownRolloverText(), instant);
  Ticks(50);
  EXPECT_EQ(ui_->ShownRolloverText(), instant);
  Ticks(1);
  EXPECT_EQ(ui_->ShownRolloverText(), instant + "\n" + T("BAR_TREASURY_D"));
  ui_->DrawInterface(5);  // draws the box without fault
  EXPECT_NE(ui_->RolloverFrame(), nullptr);
}

TEST_F(RolloverTest, TheRolloverFrameKeepsItsSizeUntilAnotherIsAsked) {
  ui_->EnsureRolloverFrame(100, 40);
  const CWindowFrame* first = ui_->RolloverFrame();
  ASSERT_NE(first, nullptr);
  ui_->EnsureRolloverFrame(103, 47);  // the same after rounding down to eights
  EXPECT_EQ(ui_->RolloverFrame(), first);
  const i32 width = first->width;
  ui_->EnsureRolloverFrame(104, 47);
  ASSERT_NE(ui_->RolloverFrame(), nullptr);
  EXPECT_GT(ui_->RolloverFrame()->width, width);
}

// The conversions of every key the interface formats, in order: the
// generator writes its texts with exactly these.
TEST(GameScreenTextsTest, EveryFormattedTextCarriesTheConversionsItsCallerPasses) {
  struct Key {
    const char* key;
    const char* conversions;
  };
  const Key keys[] = {
      {"MESS_RANK0", ""},         {"MESS_RANK6", ""},          {"GAME_MISSION", "d"},      {"GAME_NORMAL", "d"},
      {"GAME_WON", ""},           {"GAME_LOST", ""},           {"GAME_SURRENDER", ""},     {"PIWNATIVE", "dsd"},
      {"ALR_WAR", "ss"},          {"ALR_VASSAL", "ss"},        {"ALR_DYNASTIC", "sssd"},   {"ALR_MILITARY", "ssd"},
      {"ALR_TRADE", "ss"},        {"ALR_PERMCB", "ss"},        {"ALR_TEMPCB", "sssd"},     {"ALR_RELATION", "sscd"},
      {"BAR_FLAG_I", "cd"},       {"BAR_FLAG_D", ""},          {"BAR_SOLDIER_I", "dd"},    {"BAR_SOLDIER_D", "d"},
      {"BAR_COLONIST_I", "dd"},   {"BAR_DIPLOMAT_I", "dd"},    {"BAR_MERCHANT_I", "dd"},   {"BAR_TREASURY_I", "dd"},
      {"BAR_TREASURY_D", ""},     {"MINIMAP_DRO", ""},         {"BORDER", ""},             {"TERRAINCOGNITA", ""},
      {"RPMEN", "d"},             {"RPSHIP", "d"},             {"RPPORT", ""},             {"RPCOT", "s"},
      {"RPCLICKCOT", "s"},        {"RPSTABILITYICON_I", "sd"}, {"RPSTABILITYICON_D", ""},  {"RINFO", "s"},
      {"ROWN", "s"},              {"ROWNCON", "ss"},           {"ROLLREFTRADE", "s"},      {"RCOTTR", "ss"},
      {"SNDMERCHANT", "sd"},      {"CANTSENDMER", ""},         {"ROL_EMP", ""},            {"ROL_ELEC", ""},
      {"ROL_HRE", ""},            {"CANTSENDCOLONIST1", "s"},  {"CANTSENDCOLONIST2", ""},  {"CANTSENDCOLONIST3", ""},
      {"HEAD_TP", ""},            {"HEAD_COL", ""},            {"HEAD_CITY", ""},          {"CWNNONE", ""},
      {"CWNEHIGH", ""},           {"STANDARDGAME_INFO", ""},   {"DEATHMATCH_INFO", ""},    {"SCENARIOMISS_INFO", ""},
  };
  const std::filesystem::path previous = DataRoot();
  SetDataRoot(TestDataDir());
  TextDB().Load(0);
  for (const Key& k : keys) {
    const std::string text = TextDB().GetText(k.key);
    std::string found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '%') continue;
      std::size_t j = i + 1;
      if (text[j] == '%') {
        i = j;
        continue;
      }
      while (j < text.size() && std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos) ++j;
      if (j < text.size()) found += text[j];
      i = j;
    }
    EXPECT_FALSE(text.empty() || text == k.key) << k.key << " is missing";
    EXPECT_EQ(found, k.conversions) << k.key;
  }
  SetDataRoot(previous);
}

// A long date stands between the diplomats' read-out and the flag, and
// every read-out of the top bar keeps to its own room, however large.
TEST_F(RolloverTest, TheTopBarsTextsStayInTheirRoom) {
  GameClock()->SetDate(CGameDate{25, 8, 1492});
  ui_->diplomats = 88.0f;
  ui_->merchants = 88.0f;
  ui_->treasury = 99999.0f;
  std::vector<DrawnText> drawn;
  SetTextRecorder([&](const DrawnText& text) { drawn.push_back(text); });
  InputState().mouse = {5, 590};
  ui_->UpdateRolloverAt(5, 590);
  ui_->DrawInterface(5);
  SetTextRecorder({});
  const DrawnText* date = nullptr;
  const DrawnText* diplomats = nullptr;
  for (const DrawnText& text : drawn) {
    if (text.covered.top >= 36) continue;
    EXPECT_TRUE(text.box.Contains(text.covered)) << text.text;
    if (text.text == "26 September 1492") date = &text;
    if (text.text == "88" && text.box.left == 402) diplomats = &text;
  }
  ASSERT_NE(date, nullptr);
  ASSERT_NE(diplomats, nullptr);
  EXPECT_EQ(date->box, (CRect{424, 4, 600, 36}));
  EXPECT_LE(diplomats->covered.right, date->covered.left);
}

}  // namespace
}  // namespace qz::test
