// The land battle, naval battle and siege windows in the main interface
// over the sample world: the gauge, phase row and figures of a battle, the
// naval scene's ships and puffs, the siege's level, counts, buttons and the
// requests they post, the hand-overs when a battle or siege changes or ends,
// and frames dumped as PNG. The interface plays a client: what it asks of
// the host waits in the queue where the tests read it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WindowWorldTest.h"
#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/packets/Packet.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/saves/SaveGameHooks.h"
#include "core/files/TextDB.h"
#include "country/economy/TechBase.h"
#include "country/requests/RequestBodies.h"
#include "game/GameStartHooks.h"
#include "game/HostRequestDispatcher.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatInstaller.h"
#include "military/combat/SiegeCombat.h"
#include "military/servers/UnitServer.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitHooks.h"
#include "platform/pictures/Colour.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "windows/combat/BattleWindows.h"
#include "windows/WindowSupport.h"
#include "windows/combat/SiegeWindow.h"
#include "world/map/Neighbours.h"
#include "world/provinces/ProvinceServices.h"
#include "world/settlements/City.h"

namespace qz::test {
namespace {

// Screen position of the interface's window area. Expected places below are written as offsets
// from it, so moving the area moves them all together.
constexpr i32 kLeft = CMainInterface::kWindowX;
constexpr i32 kWindowTop = CMainInterface::kWindowY;

// Fixture for tests that need a live world. A test makes units, joins them in a combat, selects
// them and opens a window. Touch then delivers the event on which an open window checks that its
// battle or siege still stands, and DrawOpen fills the screen image that the pixel and figure
// checks read.
class BattleWindows : public WindowWorldTest {
 protected:
  // Copies of the hook tables are taken before InstallCombatArea and the tests can change them. A
  // failed ASSERT here skips the test body but still runs TearDown, so the province ids may be 0
  // there.
  void SetUp() override {
    WindowWorldTest::SetUp();
    savedCountry_ = GetCountryHooks();
    savedUnit_ = GetUnitHooks();
    savedProvince_ = GetProvinceServices();
    savedSeams_ = GetUnitServerSeams();
    savedStart_ = GetGameStartHooks();
    savedSaves_ = GetSaveGameHooks();
    savedHost_ = GetHostManagerHooks();
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetRouterHooks().isHost = [] { return false; };
    // Events left from an earlier test would otherwise show up in Queued.
    GetScheduler().Clear();
    InstallCombatArea();
    ASSERT_TRUE(FindCoastalPair(home_, next_));
    Use(home_);
    Use(next_);
    const CProvinceNeighbours& list = GetProvince(home_).Neighbours();
    // Takes the first sea province among the neighbours of home_. The loop ends as soon as sea_ is
    // set, and 0 afterwards means there was none.
    for (int i = 0; i < list.GetCount() && sea_ == 0; ++i) {
      const u32 id = list.At(i).provinceId;
      if (IsMapProvince(id) && GetProvince(id).IsSea()) sea_ = id;
    }
    ASSERT_NE(sea_, 0u);
    Use(sea_);
    for (u32 id : {home_, next_, sea_}) GetProvince(id).knownBy[kPlayer] = 1;
  }
  // The order matters. The window and the selection let go of the units first, then the combats
  // go, and the units leave the raw-pointer lists before they are freed. The hooks come back last,
  // so the units are destroyed under the same hooks they lived with.
  void TearDown() override {
    ui_->ShowWindow(kWindowEmpty);
    ui_->ClearUnitSelection();
    ui_->siegeWindowProvince = 0;
    for (u32 id : {home_, next_, sea_}) {
      if (!id) continue;
      CProvince& p = GetProvince(id);
      // The city names its siege by id, so that mark is cleared before the combat it refers to is
      // dropped.
      if (p.city) p.city->ClearSiege();
      p.combats.reset();
    }
    for (auto& unit : units_) {
      // An entry is empty when a test has destroyed its army itself, and that test has already
      // taken the army off the lists.
      if (!unit) continue;
      // The lists of country and province outlive this test's units, so a pointer left in them
      // would dangle after units_ is cleared.
      if (unit->GetOwner()) unit->GetOwner()->units.Remove(unit.get());
      if (IsMapProvince(unit->GetLocation())) GetProvince(unit->GetLocation()).units->Remove(unit.get());
    }
    units_.clear();
    ReleaseIdSpace();
    GetScheduler().Clear();
    // Unlike the other tables, this one has no saved copy: it goes back to its default value.
    GetRouterHooks() = {};
    GetCountryHooks() = savedCountry_;
    GetUnitHooks() = savedUnit_;
    GetProvinceServices() = savedProvince_;
    GetUnitServerSeams() = savedSeams_;
    GetGameStartHooks() = savedStart_;
    GetSaveGameHooks() = savedSaves_;
    GetHostManagerHooks() = savedHost_;
    WindowWorldTest::TearDown();
  }

  // The country is created on the first call for an id. Later calls return the same one, so a test
  // can call this again instead of keeping the reference.
  CCountry& Other(u32 id) {
    if (!GetCountry(id)) CreateCountry(id);
    return *GetCountry(id);
  }
  // Builds a unit with a fresh id and the three given arm strengths. units_ owns it, while the
  // owner's and the province's lists hold plain pointers, so the result is valid until its entry
  // in units_ is reset or cleared.
  template <class T>
  T* Make(u32 province, std::array<f32, 3> arms, CCountry* owner, f32 morale = 2.0f) {
    auto unit = std::make_unique<T>(owner);
    unit->IdHolder().SetId(NewObjectId());
    unit->provinceId = province;
    unit->morale = morale;
    for (int arm = 0; arm < 3; ++arm) unit->Arm(arm) = arms[static_cast<std::size_t>(arm)];
    T* raw = unit.get();
    units_.push_back(std::move(unit));
    owner->units.AddTail(raw);
    GetProvince(province).units->AddTail(raw);
    return raw;
  }
  // Only the first arm varies; the other two stay at 1000 and 10. A null owner means the player
  // and province 0 means home_.
  CLandUnit* Army(f32 infantry, CCountry* owner = nullptr, u32 province = 0) {
    return Make<CLandUnit>(province ? province : home_, {infantry, 1000.0f, 10.0f}, owner ? owner : ui_);
  }
  CNavalUnit* Fleet(f32 warships, CCountry* owner = nullptr) {
    return Make<CNavalUnit>(sea_, {warships, 2.0f, 3.0f}, owner ? owner : ui_);
  }
  // The province holds the combat, and a test ends it with RemoveCombat. Units take part because
  // they are added here, not because of where they stand. A failed creation is recorded with
  // EXPECT, as gtest's ASSERT cannot be used in a function that returns a value.
  CCombat* Fight(int kind, u32 province, std::initializer_list<CUnit*> attackers,
                 std::initializer_list<CUnit*> defenders) {
    CCombat* combat = AsCombat(GetProvince(province).CreateCombat(CurrentGameDate(), kind, NewObjectId()));
    EXPECT_NE(combat, nullptr);
    if (!combat) return nullptr;
    for (CUnit* unit : attackers) combat->AddUnit(unit, true);
    for (CUnit* unit : defenders) combat->AddUnit(unit, false);
    return combat;
  }
  // England's city in `next_` besieged by the given armies (kind 4).
  CSiegeCombat* Besiege(std::initializer_list<CUnit*> besiegers, CCountry& holder) {
    CCity* city = PlaceCity(next_, &holder, 8000.0f);
    city->fortress.SetLevel(2.0f);
    // The combat starts as a cover and becomes a siege by its kind field alone, once it has a
    // garrison. Tests turn the same object into an assault in the same way, so pointers to it stay
    // good through the change.
    CSiegeCombat* siege = Fight(combat_kind::kCover, next_, besiegers, {})->AsSiege();
    siege->Fortress().CreateGarrison(NewObjectId(), kNullId, 5000, 0, 10);
    siege->kind = combat_kind::kSiege;
    city->SetSiege(siege->GetId());
    return siege;
  }
  // Replaces the whole selection. Fleets need naval set to true, since the flag is written on each
  // call and falls back to land.
  void Select(std::initializer_list<CUnit*> units, bool naval = false) {
    ui_->ClearUnitSelection();
    for (CUnit* unit : units) ui_->SelectUnit(unit);
    ui_->SetSelectionNaval(naval);
  }
  // The id must belong to a window of type T, because the result of the cast is dereferenced at
  // once.
  template <class T>
  T& Window(i32 id) {
    return *dynamic_cast<T*>(ui_->GetWindow(id));
  }
  // Sends a mouse move to the open window, or does nothing when there is none. Changing a combat
  // does not switch windows by itself in these tests; the hand-over is looked for after this
  // event.
  void Touch() {
    if (CInfoWindow* open = ui_->GetWindow(ui_->GetOpenWindowId())) Send(*open, CQZEVT_MOUSEMOVE, 700, 500);
  }
  u16 Pixel(i32 px, i32 py) { return reinterpret_cast<const u16*>(GetScreenImage()->Row(py))[px]; }
  // The open window drawn on black, with the siege buttons it placed.
  void DrawOpen() {
    // Cleared row by row, two bytes a pixel, because the distance between rows is kept apart from
    // the width. Without this, pixels of an earlier frame could satisfy a colour check.
    CImage* b = GetScreenImage();
    for (i32 row = 0; row < b->height; ++row) std::memset(b->Row(row), 0, static_cast<std::size_t>(b->width) * 2);
    if (CInfoWindow* open = ui_->GetWindow(ui_->GetOpenWindowId())) open->Draw(0);
    // The siege buttons are drawn separately from the window. A negative x marks one that has not
    // been placed, and it is skipped.
    for (i32 id : {17, 18, 19}) {
      CInterfaceButton* button = ui_->GetButton(id);
      if (button && button->x >= 0) button->Draw(0);
    }
  }
  // Draws again before writing, so the picture shows changes made since the last DrawOpen, such as
  // a new phase.
  void DumpOpen(const std::string& name) {
    DrawOpen();
    CImage* b = GetScreenImage();
    WriteFramePng(FrameDumpDir() / (name + ".png"), reinterpret_cast<const u16*>(b->pixels), b->width, b->height,
                  b->rowStride);
  }
  // Lists requests as pairs of type and object id, whether they wait as events or as outgoing
  // packets. All events come before all packets, so the order follows posting only within each
  // group. An assault names a combat, the other orders name an object, and anything with neither
  // body is left out.
  static std::vector<std::pair<u32, CObjectId>> Queued() {
    std::vector<std::pair<u32, CObjectId>> found;
    GetScheduler().ForEachEvent([&found](CQZEvent& event) {
      if (event.GetType() == CQZEVT_SIEGE_ASSAULT) {
        found.emplace_back(event.GetType(), BodyOf<CAssaultRequestBody>(event)->combat);
      } else if (const auto* order = BodyOf<CObjectOrderBody>(event)) {
        found.emplace_back(event.GetType(), order->object);
      }
    });
    for (const auto& packet : GetScheduler().OutgoingPackets()) {
      if (packet->GetType() == CQZEVT_SIEGE_ASSAULT) {
        found.emplace_back(packet->GetType(), BodyOf<CAssaultRequestBody>(*packet)->combat);
      } else if (const auto* order = BodyOf<CObjectOrderBody>(*packet)) {
        found.emplace_back(packet->GetType(), order->object);
      }
    }
    return found;
  }

  // home_ and next_ are the coastal pair and sea_ is a sea neighbour of home_. Each is 0 until
  // SetUp has found it.
  u32 home_ = 0;
  u32 next_ = 0;
  u32 sea_ = 0;
  // Owns the units a test makes. An entry may be reset in place to destroy one unit early.
  std::vector<std::unique_ptr<CUnit>> units_;
  CountryHooks savedCountry_;
  UnitHooks savedUnit_;
  ProvinceServices savedProvince_;
  UnitServerSeams savedSeams_;
  GameStartHooks savedStart_;
  SaveGameHooks savedSaves_;
  HostManagerHooks savedHost_;
};

TEST(BattleWindowFigures, TheGaugeStepsByTheStrengthRatio) {
  struct Case {
    f32 a;
    f32 b;
    i32 frame;
  };
  // The ratio of a to b picks the frame: 400 to 100 reaches 0, 399 to 100 only 1, and even sides
  // give 4. The last three cases fit a floor of 1 under each strength: 0.5 to 0.2 counts as 1 to 1
  // and gives 4, while 0 to 4 counts as 1 to 4 and gives 7, just like 25 to 100.
  for (const Case& c : {Case{100, 100, 4}, Case{400, 100, 0}, Case{399, 100, 1}, Case{300, 100, 1},
                        Case{200, 100, 2}, Case{150, 100, 3}, Case{66, 100, 4}, Case{65, 100, 5}, Case{50, 100, 5},
                        Case{33, 100, 6}, Case{25, 100, 7}, Case{24, 100, 8}, Case{0.5f, 0.2f, 4},
                        Case{0, 4, 7}, Case{0, 5, 8}}) {
    EXPECT_EQ(BattleWindow::GaugeFrame(c.a, c.b), c.frame) << c.a << " / " << c.b;
  }
}

TEST(BattleWindowFigures, SharesAndRollDifferences) {
  // Two empty sides share evenly instead of dividing by zero. Three of four is 7.5 tenths, cut
  // down to 7.
  EXPECT_EQ(BattleWindow::ShareTenths(0, 0), 5);
  EXPECT_EQ(BattleWindow::ShareTenths(3, 1), 7);
  EXPECT_EQ(BattleWindow::ShareTenths(0, 2), 0);
  // Each side's tenths are cut down from its own fraction: 55% against 45%
  // shows 5 and 4, a quarter against three quarters 2 and 7.
  struct Case {
    f32 a;
    f32 b;
    i32 sideA;
    i32 sideB;
  };
  // The defender's share cannot be had by taking the attacker's from 10: 3 to 1 gives 7 and 2,
  // since 2.5 is cut down as well.
  for (const Case& c : {Case{0, 0, 5, 5}, Case{11, 9, 5, 4}, Case{1, 3, 2, 7}, Case{3, 1, 7, 2}, Case{0, 2, 0, 10},
                        Case{2, 0, 10, 0}}) {
    EXPECT_EQ(BattleWindow::ShareTenths(c.a, c.b), c.sideA) << c.a << " : " << c.b;
    EXPECT_EQ(BattleWindow::DefenderShareTenths(c.a, c.b), c.sideB) << c.a << " : " << c.b;
  }
  EXPECT_EQ(BattleWindow::RollText(0), "0");
  EXPECT_EQ(BattleWindow::RollText(2), "+2");
  EXPECT_EQ(BattleWindow::RollText(-2), "-2");
  EXPECT_STREQ(BattleWindow::MoraleKey(4.5f), "INVINCIBLE");
  EXPECT_STREQ(BattleWindow::MoraleKey(1.49f), "WEAK");
  EXPECT_STREQ(BattleWindow::MoraleKey(-1.0f), "PANIC");
}

TEST(BattleWindowFigures, SiegeLevelsFramesAndTexts) {
  struct Case {
    i32 level;
    i32 frame;
    const char* key;
  };
  // The frame is held between 0 and 11, so level 12 shows frame 11 and every negative level here
  // shows 0. The text steps on its own: -5 and -6 share a frame but have different keys, and 9 and
  // 12 share a key but not a frame.
  for (const Case& c : {Case{12, 11, "CRBSIEGE6"}, Case{9, 9, "CRBSIEGE6"}, Case{8, 8, "CRBSIEGE5"},
                        Case{4, 4, "CRBSIEGE4"}, Case{0, 0, "CRBSIEGE3"}, Case{-1, 0, "CRBSIEGE2"},
                        Case{-5, 0, "CRBSIEGE2"}, Case{-6, 0, "CRBSIEGE1"}}) {
    EXPECT_EQ(CSiegeWindow::LevelFrame(c.level), c.frame) << c.level;
    EXPECT_STREQ(CSiegeWindow::LevelKey(c.level), c.key) << c.level;
  }
}

TEST_F(BattleWindows, AnArmyAttackedSwitchesToTheLandBattleOnTheNextEvent) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(10000);
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  CLandUnit* theirs = Army(8000, &Other(2), home_);
  // The player defends here. The window must still show the player's army as its unit, not the
  // attacker's.
  CCombat* battle = Fight(combat_kind::kLand, home_, {theirs}, {ours});
  Touch();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLandBattle);
  auto& window = Window<CLandBattleWindow>(kWindowLandBattle);
  EXPECT_EQ(window.ShownUnit(), ours);
  EXPECT_EQ(window.ShownCombat(), battle);
  EXPECT_EQ(window.BackgroundFile().find("gfx\\interface\\crb\\combatbg_"), 0u);
  // One army a side: each figure 20 right and 8 down of its side's place.
  DrawOpen();
  // The defender's figure comes first in the list and the attacker's second.
  EXPECT_EQ(window.DrawnFigures(), (std::vector<BattleWindow::Figure>{{kLeft + 108, kWindowTop + 89}, {kLeft + 104, kWindowTop + 106}}));
  DumpOpen("battle-land-fire");
  // The same battle with the fire phase switched off, drawn only for the dumped picture.
  battle->firePhase = 0;
  DumpOpen("battle-land-shock");
}

TEST_F(BattleWindows, FourUnitsDrawThreeAndAUnitWithoutFigureIsLeftOut) {
  ASSERT_TRUE(loaded_);
  CCountry& enemy = Other(2);
  CLandUnit* ours = Army(10000);
  CLandUnit* e[4] = {Army(1000, &enemy), Army(1000, &enemy), Army(1000, &enemy), Army(1000, &enemy)};
  Fight(combat_kind::kLand, home_, {e[0], e[1], e[2], e[3]}, {ours});
  Select({ours});
  ui_->WindowForSelection();
  auto& window = Window<CLandBattleWindow>(kWindowLandBattle);
  DrawOpen();
  // The lone defender comes first, then three of the four attackers, spread around the place a
  // single attacker would take: 104 - 20, 104 and 104 + 20 across, with 8 pixels down between
  // them.
  const std::vector<BattleWindow::Figure> four = {
      {kLeft + 108, kWindowTop + 89}, {kLeft + 84, kWindowTop + 98}, {kLeft + 104, kWindowTop + 106}, {kLeft + 124, kWindowTop + 114}};
  EXPECT_EQ(window.DrawnFigures(), four);
  // With three sprites gone, the fourth army stands at the single attacker's place. Units without
  // a sprite are therefore dropped before the figures are counted and spaced, and the limit of
  // three does not hide the fourth.
  e[0]->mapSprite.reset();
  e[1]->mapSprite.reset();
  e[2]->mapSprite.reset();
  DrawOpen();
  EXPECT_EQ(window.DrawnFigures(),
            (std::vector<BattleWindow::Figure>{{kLeft + 108, kWindowTop + 89}, {kLeft + 104, kWindowTop + 106}}));
}

// The map keys a marker only when it places it: an enemy the player's map
// never drew still holds the placeholder (a grey box with a red cross),
// which the battle scenes drew until they asked for the units' looks.
TEST_F(BattleWindows, FiguresTheMapNeverPlacedShowTheirLookNotThePlaceholder) {
  ASSERT_TRUE(loaded_);
  const std::string placeholder = "gfx\\dummy.bmp";
  CLandUnit* ours = Army(10000);
  CLandUnit* theirs = Army(8000, &Other(2));
  Fight(combat_kind::kLand, home_, {theirs}, {ours});
  // Both must start out with the placeholder, or the checks after drawing would prove nothing.
  for (CLandUnit* unit : {ours, theirs}) ASSERT_EQ(unit->GetMapSprite()->GetSprite().GetFileName(), placeholder);
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLandBattle);
  DrawOpen();
  // The look is read back from the units' own map sprites, so showing the battle changes the
  // sprite itself and not a private copy.
  for (CLandUnit* unit : {ours, theirs}) {
    const std::string shown = unit->GetMapSprite()->GetSprite().GetFileName();
    EXPECT_NE(shown, placeholder);
    EXPECT_NE(shown.find("gfx\\map\\units"), std::string::npos) << shown;
  }
}

TEST_F(BattleWindows, AnAssaultShowsItsWallsAndOnlyTheAttackers) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(20000);
  CSiegeCombat* siege = Besiege({ours}, Other(2));
  // The kind decides which window the selection opens: left as a siege, this combat would open the
  // siege window.
  siege->kind = combat_kind::kAssault;
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLandBattle);
  auto& window = Window<CLandBattleWindow>(kWindowLandBattle);
  EXPECT_EQ(window.BackgroundFile(), "gfx\\interface\\crb\\combatbg_assault.bmp");
  DrawOpen();
  // The only figure stands at the attacker's place; the garrison gets none.
  EXPECT_EQ(window.DrawnFigures(), (std::vector<BattleWindow::Figure>{{kLeft + 104, kWindowTop + 106}}));
  DumpOpen("battle-assault");
}

TEST_F(BattleWindows, MoraleBarsFillToTheScaleAndNeverBelowNothing) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(10000);
  CLandUnit* theirs = Army(8000, &Other(2));
  CCombat* battle = Fight(combat_kind::kLand, home_, {ours}, {theirs});
  Select({ours});
  ui_->WindowForSelection();
  // Values far outside the scale on both ends. The first bar must stop at its full 83 pixels,
  // offsets 0 to 82, and the second must stay without green.
  battle->Attacker().morale = 1000.0f;
  battle->Defender().morale = -3.0f;
  DrawOpen();
  const u16 green = RgbTo16(31, 98, 22);
  const i32 barY = kWindowTop + 192;
  EXPECT_EQ(Pixel(kLeft + 20, barY), green);
  EXPECT_EQ(Pixel(kLeft + 20 + 82, barY + 5), green);
  EXPECT_NE(Pixel(kLeft + 20 + 83, barY), green);
  for (i32 dx = 0; dx < 83; ++dx) EXPECT_NE(Pixel(kLeft + 120 + dx, barY + 2), green) << dx;
  // Straight into the screen, but never past its edges.
  BattleWindow::DrawMoraleBar(1.0f, 790, 596, 83, 6);
  BattleWindow::DrawMoraleBar(1.0f, -50, -3, 83, 6);
  // A bar 83 wide from x 790 could run to 872, and one from -50 to 32. On the 800 by 600 screen
  // the corner pixels must be filled while the rest is cut off.
  EXPECT_EQ(Pixel(799, 599), green);
  EXPECT_EQ(Pixel(0, 0), green);
}

TEST_F(BattleWindows, TheArmPicturesAreThePlayersOwnWhenForeignersFight) {
  ASSERT_TRUE(loaded_);
  CCountry& a = Other(2);
  CCountry& b = Other(3);
  // The levels are set far apart so that a picture taken from the fighting country can differ from
  // the player's.
  a.technology->SetLevel(kLandTech, 30);
  ui_->technology->SetLevel(kLandTech, 0);
  CLandUnit* first = Army(5000, &a);
  CLandUnit* second = Army(5000, &b);
  Fight(combat_kind::kLand, home_, {first}, {second});
  Select({first});
  // Opened by its id, because the selected army belongs to a foreign country.
  ui_->ShowWindow(kWindowLandBattle);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLandBattle);
  auto& window = Window<CLandBattleWindow>(kWindowLandBattle);
  const std::string own = "infantry" + std::to_string(ui_->GetLandUnitPicture()) + ".bmp";
  const std::string file = window.ArmPicture(0).GetFileName();
  EXPECT_NE(file.find(own), std::string::npos) << file;
}

TEST_F(BattleWindows, TheNavalSceneHasTwoToFourPuffsASide) {
  ASSERT_TRUE(loaded_);
  struct Case {
    i32 levelA;
    i32 levelB;
    std::size_t puffs;
  };
  // Each side has one puff more than its level, with the level held between 1 and 3. Levels 2 and
  // 1 give 3 + 2 = 5, and levels 7 and 0 count as 3 and 1 and give 4 + 2 = 6.
  for (const Case& c : {Case{1, 1, 4}, Case{3, 3, 8}, Case{2, 1, 5}, Case{7, 0, 6}}) {
    CNavalUnit* ours = Fleet(10);
    CNavalUnit* theirs = Fleet(8, &Other(2));
    ours->GetMapSprite()->SetLevel(c.levelA);
    theirs->GetMapSprite()->SetLevel(c.levelB);
    CCombat* battle = Fight(combat_kind::kNaval, sea_, {ours}, {theirs});
    Select({ours}, true);
    ui_->WindowForSelection();
    ASSERT_EQ(ui_->GetOpenWindowId(), kWindowNavalBattle);
    auto& window = Window<CNavalBattleWindow>(kWindowNavalBattle);
    EXPECT_EQ(window.Puffs().size(), c.puffs) << c.levelA << " " << c.levelB;
    ASSERT_NE(window.ShipA(), nullptr);
    const i32 clamped = std::clamp(c.levelA, 1, 3);
    // The ship's place also comes from the clamped level, so level 7 uses the third entry of the
    // table.
    EXPECT_EQ(window.ShipA()->x, kLeft + CNavalBattleWindow::kShipA[static_cast<std::size_t>(clamped - 1)].x);
    EXPECT_EQ(window.Puffs()[0]->currentFrame, 0);
    if (c.puffs == 8) DumpOpen("battle-naval");
    // The window and selection are dropped before the combat, so the next round starts without
    // this battle. The fleets stay in the province until TearDown.
    ui_->ShowWindow(kWindowEmpty);
    ui_->ClearUnitSelection();
    GetProvince(sea_).RemoveCombat(battle->GetId());
  }
}

TEST_F(BattleWindows, ASideWithoutFleetsShowsNoShipAndNoSmoke) {
  ASSERT_TRUE(loaded_);
  CNavalUnit* ours = Fleet(10);
  ours->GetMapSprite()->SetLevel(2);
  Fight(combat_kind::kNaval, sea_, {ours}, {});
  Select({ours}, true);
  ui_->WindowForSelection();
  auto& window = Window<CNavalBattleWindow>(kWindowNavalBattle);
  EXPECT_NE(window.ShipA(), nullptr);
  EXPECT_EQ(window.ShipB(), nullptr);
  // Level 2 gives three puffs for the side that is there, and the empty side adds none.
  EXPECT_EQ(window.Puffs().size(), 3u);
  // Nothing is compared here: drawing only has to get through with one ship missing.
  DrawOpen();
}

TEST_F(BattleWindows, AnArmyDestroyedInBattleMakesTheNextEventMoveOn) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(10000);
  CLandUnit* theirs = Army(8000, &Other(2));
  Fight(combat_kind::kLand, home_, {theirs}, {ours});
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowLandBattle);
  // The army goes while the window shows it: sides and selection let go.
  ui_->units.Remove(ours);
  GetProvince(home_).units->Remove(ours);
  for (auto& unit : units_) {
    // The army is freed here while it was still selected and in the battle. The emptied entry
    // stays in units_, and TearDown skips it.
    if (unit.get() == ours) unit.reset();
  }
  // The window is drawn once before it gets any event, so it has to cope with its unit being gone
  // even in that gap.
  DrawOpen();
  Touch();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
}

TEST_F(BattleWindows, ABattleThatEndsHandsBackToTheArmyWindow) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(10000);
  CLandUnit* theirs = Army(8000, &Other(2));
  CCombat* battle = Fight(combat_kind::kLand, home_, {theirs}, {ours});
  Select({ours});
  ui_->WindowForSelection();
  GetProvince(home_).RemoveCombat(battle->GetId());
  // The army is out of the fight as soon as the combat is removed, before the window hears of it.
  // As it is still selected, the next event leads to its own window and not to the empty one.
  EXPECT_FALSE(ours->IsFighting());
  Touch();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
}

TEST_F(BattleWindows, TheSiegeWindowShowsTheGarrisonGreyAndTheButtons) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(20000);
  CSiegeCombat* siege = Besiege({ours}, Other(2));
  siege->siegeProgress = 12;
  siege->breaches = 1;
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  auto& window = Window<CSiegeWindow>(kWindowSiege);
  // The army stands in home_, so the province comes from the siege and not from the unit's
  // location.
  EXPECT_EQ(window.Province(), next_);
  EXPECT_EQ(window.Siege(), siege);
  // An event during a running siege must leave the window open.
  Touch();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  DrawOpen();
  EXPECT_EQ(window.LevelPicture().currentFrame, 11);
  // The garrison's column (x + 174) has grey figures, the besiegers' (x + 50) none.
  const u16 grey = RgbTo16(128, 128, 128);
  // Counts pixels of exactly this grey in a box 40 wide and 100 high around the column's centre.
  auto greyIn = [&](i32 cx) {
    i32 count = 0;
    for (i32 py = kWindowTop + 200; py < kWindowTop + 300; ++py) {
      for (i32 px = cx - 20; px < cx + 20; ++px) count += Pixel(px, py) == grey ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(greyIn(kLeft + 174), 20);
  EXPECT_EQ(greyIn(kLeft + 50), 0);
  // The three buttons sit on the row under the window.
  for (i32 id : {17, 18, 19}) EXPECT_EQ(ui_->GetButton(id)->y, kWindowTop + 319) << id;
  DumpOpen("siege-level-12");
}

TEST_F(BattleWindows, TheSiegeButtonsStandApartInsideTheWindow) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(20000);
  Besiege({ours}, Other(2));
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  const auto& window = Window<CSiegeWindow>(kWindowSiege);
  // Left to right: 19, 17, 18, none reaching into the next or past the window.
  i32 end = window.x;
  // end carries the right edge of the last button, so each one must start at or after it. The
  // first is measured against the window's left edge.
  for (i32 id : {19, 17, 18}) {
    const CInterfaceButton* button = ui_->GetButton(id);
    EXPECT_GE(button->x, end) << id;
    end = button->x + button->GetWidth();
  }
  EXPECT_LE(end, window.x + window.GetWidth());
  DumpOpen("siege-buttons");
  // A caption far wider than its column still ends inside the window.
  CInterfaceButton* siege = ui_->GetButton(18);
  siege->Build("Detach a siege force here", RegularFont(), 0, nullptr);
  // Closing and opening again makes the window place its buttons anew, now with the wider caption.
  ui_->ShowWindow(kWindowEmpty);
  ui_->WindowForSelection();
  EXPECT_GE(siege->x, window.x);
  EXPECT_LE(siege->x + siege->GetWidth(), window.x + window.GetWidth());
  // The button belongs to the interface and not to this window object, so its usual caption is put
  // back.
  siege->Build(TextDB().GetText("BUTTON_DETACH_SIEGE"), RegularFont(), 0, nullptr);
}

TEST_F(BattleWindows, APlayerNotAmongTheBesiegersHasNoCommands) {
  ASSERT_TRUE(loaded_);
  CCountry& enemy = Other(2);
  CLandUnit* theirs = Army(20000, &enemy);
  Besiege({theirs}, *ui_);
  ClearProvinceSelection();
  // With no unit selected, the selected province is what leads the window to the siege.
  SelectProvince(next_);
  ui_->ClearUnitSelection();
  ui_->ShowWindow(kWindowSiege);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  // Switched on first, so that finding them disabled afterwards proves that the event did it.
  for (i32 id : {17, 18, 19}) ui_->Buttons().EnableButton(id);
  Touch();
  for (i32 id : {17, 18, 19}) EXPECT_TRUE(ui_->GetButton(id)->disabled) << id;
  DumpOpen("siege-of-our-city");
}

TEST_F(BattleWindows, ASelectionWithoutInfantryIsToldWhyItCannotAssault) {
  ASSERT_TRUE(loaded_);
  // The first arm, infantry, is zero; the second alone does not allow an assault.
  CLandUnit* horse = Make<CLandUnit>(next_, {0.0f, 8000.0f, 0.0f}, ui_);
  Besiege({horse}, Other(2));
  Select({horse});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  Touch();
  CInterfaceButton* assault = ui_->GetButton(17);
  EXPECT_TRUE(assault->disabled);
  // The reason is put on the disabled button itself, as its upper text.
  EXPECT_STREQ(assault->upperText.data(), TextDB().GetText("ASSAULT_NOINF"));
}

TEST_F(BattleWindows, TheButtonsPostTheSiegeRequests) {
  ASSERT_TRUE(loaded_);
  CLandUnit* first = Army(20000, nullptr, next_);
  CLandUnit* second = Army(20000, nullptr, next_);
  CSiegeCombat* siege = Besiege({first, second}, Other(2));
  Select({first, second});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  // Cleared after the window has opened, so only the three presses are counted.
  GetScheduler().Clear();
  ui_->GetButton(17)->listener->OnButton(17);
  ui_->GetButton(18)->listener->OnButton(18);
  ui_->GetButton(19)->listener->OnButton(19);
  using Posted = std::pair<u32, CObjectId>;
  // With two armies selected, the assault request appears twice, both times naming the siege. Each
  // detach request appears once and names the first army.
  EXPECT_EQ(Queued(), (std::vector<Posted>{{CQZEVT_SIEGE_ASSAULT, siege->GetId()},
                                           {CQZEVT_SIEGE_ASSAULT, siege->GetId()},
                                           {CQZEVT_REQUEST_DETACH_SIEGE_FORCE, first->GetId()},
                                           {CQZEVT_REQUEST_DETACH_COVER_FORCE, first->GetId()}}));
}

TEST_F(BattleWindows, TheBreachAnswersOverItsPlaceDrawnOrNot) {
  ASSERT_TRUE(loaded_);
  CLandUnit* ours = Army(20000, nullptr, next_);
  CSiegeCombat* siege = Besiege({ours}, Other(2));
  // No breach means none is drawn, yet its place must still answer with the text.
  siege->breaches = 0;
  Select({ours});
  ui_->WindowForSelection();
  auto& window = Window<CSiegeWindow>(kWindowSiege);
  const char* text = window.OnRolloverInstant(kLeft + 152, kWindowTop + 151);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, TextDB().GetText("CRBBREACH"));
  // The text follows the siege's present level without a redraw: -6 falls in the lowest step.
  siege->siegeProgress = -6;
  EXPECT_STREQ(window.OnRolloverInstant(kLeft + 30, kWindowTop + 80), TextDB().GetText("CRBSIEGE1"));
}

TEST_F(BattleWindows, ARelievedCityHandsOverAndAnAssaultOpensTheBattle) {
  ASSERT_TRUE(loaded_);
  CCountry& enemy = Other(2);
  // No selection: the own province window takes the relieved city.
  CLandUnit* theirs = Army(20000, &enemy, next_);
  CSiegeCombat* siege = Besiege({theirs}, *ui_);
  ClearProvinceSelection();
  SelectProvince(next_);
  ui_->ClearUnitSelection();
  ui_->ShowWindow(kWindowSiege);
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  // The siege ends while the window shows it. The province is still selected and the player holds
  // the city, so its own window follows.
  GetProvince(next_).RemoveCombat(siege->GetId());
  Touch();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowOwnProvince);
  // Our own siege turned assault: the land battle window.
  CLandUnit* ours = Army(20000, nullptr, next_);
  // The same province is used again, this time with the city in the enemy's hands and the player
  // outside the walls.
  CSiegeCombat* ourSiege = Besiege({ours}, enemy);
  Select({ours});
  ui_->WindowForSelection();
  ASSERT_EQ(ui_->GetOpenWindowId(), kWindowSiege);
  // Only the kind changes; the combat and its id stay the same, and the next event moves to the
  // other window.
  ourSiege->kind = combat_kind::kAssault;
  Touch();
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowLandBattle);
}

TEST_F(BattleWindows, NoSiegeToShowMeansTheEmptyWindow) {
  ASSERT_TRUE(loaded_);
  ClearProvinceSelection();
  ui_->ClearUnitSelection();
  ui_->ShowWindow(kWindowSiege);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  // A selected province without a siege must end the same way as no selection at all.
  SelectProvince(home_);
  ui_->ShowWindow(kWindowSiege);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
}

}  // namespace
}  // namespace qz::test
