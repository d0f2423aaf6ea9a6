// The right-click menus of the game screen: the rows each kind of thing
// under the pointer offers and which are greyed, choosing and leaving a
// menu, the menu commands, the confirmation questions, the selection dots,
// the cursors of the colonist and merchant windows, and what the player's
// country shows of other countries' offers and its own outcomes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextFormat.h"
#include "core/keywords/StatementReader.h"
#include "core/objects/IdSpace.h"
#include "country/economy/LevelTables.h"
#include "country/economy/TechBase.h"
#include "country/missions/CountryMission.h"
#include "country/object/CountryHooks.h"
#include "core/objects/IdHolders.h"
#include "military/units/UnitHooks.h"
#include "world/map/Neighbours.h"
#include "country/rulers/Leader.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/state/GlobalState.h"
#include "country/economy/EconomyHooks.h"
#include "country/object/CountryTable.h"
#include "country/province/MapModes.h"
#include "country/requests/RequestBodies.h"
#include "core/events/CoreEvents.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/SpriteSet.h"
#include "platform/sprites/SpriteView.h"
#include "ui/menus/ContextMenu.h"
#include "ui/menus/SelectionDots.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/rules/LandReach.h"
#include "world/settlements/City.h"
#include "world/settlements/Construction.h"
#include "world/view/MapModeState.h"

namespace qz::test {
namespace {

constexpr i32 kMenuRowY = 300;
constexpr i32 kSeparatorRow = -1;

// The player's country with the two target checks the cursors ask made
// answerable.
class CCheckedInterface : public CMainInterface {
 public:
  bool CanTargetColonist(u32 province) const override { return province == colonistTarget; }
  bool CanTargetMerchant(u32 province) const override { return province == merchantTarget; }
  u32 colonistTarget = 0;
  u32 merchantTarget = 0;
};

struct MenuTrail {
  static inline std::vector<i32> pages;
  static inline std::vector<u32> messages;
  static inline std::vector<u32> countryShown;
  static inline i32 popups = 0;
  static inline bool bookOpen = false;
};

class ContextMenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GetRouterHooks() = {};
    GetRouterHooks().isHost = [] { return true; };
    GetScheduler().Clear();
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    // A game run before may have left the unit pictures' view hooks set.
    GetSpriteViewHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetYearReportSlots() = {};
    GetEconomyHooks() = {};
    GetMenuHooks() = {};
    // The plain stand-ins of every window, whatever a game run before
    // installed: these tests open windows only for the interface's own work.
    InfoWindowMakers() = {};
    MenuTrail::pages.clear();
    MenuTrail::messages.clear();
    MenuTrail::countryShown.clear();
    MenuTrail::popups = 0;
    MenuTrail::bookOpen = false;
    GetYearReportSlots().isOpen = [] { return MenuTrail::bookOpen; };
    GetYearReportSlots().turnToPage = [](i32 page) { MenuTrail::pages.push_back(page); };
    GetEconomyHooks().postProvinceMessage = [](u32 type, u32, const char*, u32) { MenuTrail::messages.push_back(type); };
    GetEconomyHooks().postGameMessage = [](u32 type, u32, u32, const char*, const char*) {
      MenuTrail::messages.push_back(type);
    };
    GetMenuHooks().setCountryWindowCountry = [](CMainInterface&, u32 country) {
      MenuTrail::countryShown.push_back(country);
    };
    RecolorProvinces(0, kMapModeTerrain);
    MapModeState().flags = kMapFlagUnits;
    SetMapZoom(2);
    SetMapScroll(9000, 3000);
    ClearProvinceSelection();
    CreateSidebar();
    ui_ = std::make_unique<CCheckedInterface>();
    for (i32 x = 300; x < 800 && points_.size() < 3; x += 4) {
      const CMapPoint m = ScreenToMap(x, kMenuRowY);
      const u32 id = ProvinceAt(m.x, m.y);
      if (id == 0 || id > kLastMapProvince) continue;
      if (!points_.empty() && x < points_.back() + 40) continue;
      if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) continue;
      ids_.push_back(id);
      points_.push_back(x);
    }
    ASSERT_EQ(ids_.size(), 3u);
    // A test run before in the program may have made the province records
    // afresh, without the map's neighbours: the world map is read again.
    if (GetProvince(ids_[1]).Neighbours().GetCount() == 0) {
      ASSERT_TRUE(LoadWorldMap());
    }
    for (u32 id : ids_) {
      CProvince& p = GetProvince(id);
      p.terrain = 0;
      p.knownBy[ui_->GetCountryId()] = 1;
    }
    ForgetLandMasses();
  }
  void TearDown() override {
    for (CUnit* unit : owned_) ui_->units.Remove(unit);
    ui_->ClearUnitSelection();
    for (u32 id : ids_) GetProvince(id).units->RemoveAll();
    units_.clear();
    ui_.reset();
    if (CCountry* other = GetCountry(kOther)) delete other;
    for (u32 id : ids_) {
      CProvince& p = GetProvince(id);
      p.owner = nullptr;
      p.controller = nullptr;
      p.city = nullptr;
      p.knownBy.fill(0);
      p.countryFlags.fill(0);
    }
    MapModeState() = {};
    DeleteSidebar();
    GetScheduler().Clear();
    GetRouterHooks() = {};
    GetYearReportSlots() = {};
    GetEconomyHooks() = {};
    GetMenuHooks() = {};
    InputState() = {};
    ReleaseIdSpace();
    RecolorProvinces(0, kMapModeTerrain);
    SetMapZoom(0);
    ClearProvinceSelection();
    UiTest::TearDown();
  }

  static constexpr u32 kOther = 5;

  CCountry* Other() {
    if (CCountry* other = GetCountry(kOther)) return other;
    return CreateCountry(kOther);
  }
  void Own(u32 province, CCountry* owner) {
    GetProvince(province).owner = owner;
    GetProvince(province).controller = owner;
  }
  template <class T>
  T* Unit(u32 province, f32 size, i32 x, i32 y) {
    auto unit = std::make_unique<T>(ui_.get());
    unit->IdHolder().SetId(NewObjectId());
    unit->provinceId = province;
    if constexpr (std::is_same_v<T, CLandUnit>) {
      unit->infantry = size;
    } else {
      unit->warships = size;
    }
    if (x >= 0 && unit->GetMapSprite()) {
      CSprite& sprite = unit->mapSprite->GetSprite();
      sprite.SetImage("gfx\\interface\\cursor_click.bmp");
      sprite.SetFrameCount(1);
      sprite.solidHit = 1;
      sprite.hotspotX = 0;
      sprite.hotspotY = 0;
      unit->mapSprite->SetPosition(x - 1, y - 1);
      unit->mapSprite->Show(true);
    }
    T* raw = unit.get();
    units_.push_back(std::move(unit));
    ui_->units.AddTail(raw);
    owned_.push_back(raw);
    GetProvince(province).units->AddTail(raw);
    return raw;
  }
  int RightClick(i32 x, i32 y) { return Send(*ui_, CQZEVT_MOUSERBUP, x, y); }
  // A land neighbour of the province, made known to the player; 0 if none.
  u32 KnownLandNeighbour(u32 province) {
    const CProvinceNeighbours& list = GetProvince(province).Neighbours();
    for (int i = 0; i < list.GetCount(); ++i) {
      const u32 id = list.At(i).provinceId;
      if (!IsMapProvince(id) || !GetProvince(id).IsLand()) continue;
      GetProvince(id).knownBy[ui_->GetCountryId()] = 1;
      return id;
    }
    // An earlier test of the program may have made every neighbour sea: the
    // first one becomes land again.
    for (int i = 0; i < list.GetCount(); ++i) {
      const u32 id = list.At(i).provinceId;
      if (!IsMapProvince(id)) continue;
      GetProvince(id).terrain = 0;
      ForgetLandMasses();
      GetProvince(id).knownBy[ui_->GetCountryId()] = 1;
      return GetProvince(id).IsLand() ? id : 0;
    }
    return 0;
  }
  // Input as the side bar hands it out: the open menu first.
  int Input(u32 type, i32 x, i32 y) {
    auto e = MakeInput(type, x, y);
    InputState().mouse = {x, y};
    if (const int r = ui_->OfferToContextMenu(*e)) return r;
    return ui_->HandleEvent(*e);
  }
  std::vector<i32> RowIds() const {
    std::vector<i32> ids;
    const CShortcutListBox* menu = ui_->GetContextMenu();
    for (i32 i = 0; menu && i < menu->RowCount(); ++i) {
      const auto* row = dynamic_cast<const CHoverLabel*>(menu->Row(i));
      ids.push_back(row ? row->GetButtonId() : kSeparatorRow);
    }
    return ids;
  }
  bool Enabled(i32 buttonId) const {
    const CHoverLabel* row = ui_->GetContextMenu() ? ui_->GetContextMenu()->FindRow(buttonId) : nullptr;
    return row && row->enabled;
  }
  // Clicks the row that presses the button.
  int ChooseRow(i32 buttonId) {
    CShortcutListBox* menu = ui_->GetContextMenu();
    if (!menu) return -1;
    for (i32 i = 0; i < menu->RowCount(); ++i) {
      const auto* row = dynamic_cast<const CHoverLabel*>(menu->Row(i));
      if (!row || row->GetButtonId() != buttonId) continue;
      const auto at = menu->RowCentre(i);
      return Input(CQZEVT_MOUSELBUP, at.x, at.y);
    }
    return -1;
  }
  // Requests routed at once go to the host over the network on a client.
  static std::vector<u32> SentTypes() {
    std::vector<u32> types;
    for (const auto& packet : GetScheduler().OutgoingPackets()) types.push_back(packet->GetType());
    return types;
  }
  std::vector<u32> QueuedTypes() const {
    std::vector<u32> types;
    GetScheduler().ForEachEvent([&](CQZEvent& e) { types.push_back(e.GetType()); });
    return types;
  }

  std::unique_ptr<CCheckedInterface> ui_;
  std::vector<std::unique_ptr<CUnit>> units_;
  std::vector<CUnit*> owned_;
  std::vector<u32> ids_;
  std::vector<i32> points_;
};

TEST_F(ContextMenuTest, EachKindOfPlaceOffersItsRowsInOrder) {
  const std::vector<i32> own = {75, 76, 25, 26, 22, 24, 87, 88, 89, 91, 90, kSeparatorRow, 77};
  const std::vector<i32> foreign = {75, 79, kSeparatorRow, 32, 33, 80, 81, 82, 86};
  const std::vector<i32> unowned = {77, 78};
  struct Case {
    const char* what;
    int owner;  // 0 none, 1 ours, 2 another country's
    const std::vector<i32>* rows;
  };
  const Case cases[] = {{"own province", 1, &own}, {"foreign province", 2, &foreign}, {"no owner", 0, &unowned}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Own(ids_[0], c.owner == 1 ? static_cast<CCountry*>(ui_.get()) : c.owner == 2 ? Other() : nullptr);
    EXPECT_EQ(RightClick(points_[0], kMenuRowY), kConsumed);
    EXPECT_EQ(RowIds(), *c.rows);
    EXPECT_EQ(ui_->MenuState().province, ids_[0]);
    ui_->CloseContextMenu();
  }
  // Our own province: it is ours to enter; no colonist may go where no
  // colonist can be sent.
  Own(ids_[0], ui_.get());
  RightClick(points_[0], kMenuRowY);
  EXPECT_TRUE(Enabled(76));
  EXPECT_FALSE(Enabled(77));
  EXPECT_EQ(std::string(ui_->GetContextMenu()->FindRow(87)->GetText()), TextDB().GetText("RCDM_BUILDSHIPYARD"));
}

TEST_F(ContextMenuTest, AUnitOffersItsOrdersAndGreysWhatItCannotDo) {
  Own(ids_[1], ui_.get());
  CLandUnit* small = Unit<CLandUnit>(ids_[1], 1000.0f, points_[1], kMenuRowY);
  ASSERT_EQ(RightClick(points_[1], kMenuRowY), kConsumed);
  EXPECT_EQ(RowIds(), (std::vector<i32>{73, 14, 12, 20, 17, 18, 19, 21, 16}));
  EXPECT_FALSE(Enabled(12));  // a thousand men cannot be split
  EXPECT_FALSE(Enabled(20));  // nothing to merge with
  EXPECT_EQ(ui_->GetSelectedObject(), small);
  ui_->CloseContextMenu();
  small->infantry = 5000.0f;
  Unit<CLandUnit>(ids_[1], 3000.0f, -1, 0);
  RightClick(points_[1], kMenuRowY);
  EXPECT_TRUE(Enabled(12));
  EXPECT_TRUE(Enabled(20));
}

TEST_F(ContextMenuTest, TheOpenBookOffersItsThirtyTwoPages) {
  MenuTrail::bookOpen = true;
  ASSERT_EQ(RightClick(400, 200), kConsumed);
  const std::vector<i32> ids = RowIds();
  ASSERT_EQ(ids.size(), 32u);
  EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](i32 id) { return id == 92; }));
  const auto* first = dynamic_cast<const CHoverLabel*>(ui_->GetContextMenu()->Row(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first->GetShownText()), TextDB().GetText("RCDM_EYR01"));
  auto* page = dynamic_cast<CHoverLabel*>(ui_->GetContextMenu()->Row(5));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->argument, 5);
  ui_->GetContextMenu()->Choose(*page);
  EXPECT_EQ(MenuTrail::pages, (std::vector<i32>{5}));
}

TEST_F(ContextMenuTest, GreyedRowsWaitLeavingClosesAndRestores) {
  Own(ids_[0], nullptr);
  GetProvince(ids_[0]).knownBy.fill(0);
  GetProvince(ids_[0]).knownBy[ui_->GetCountryId()] = 1;
  CLandUnit* army = Unit<CLandUnit>(ids_[2], 1000.0f, -1, 0);
  ui_->SelectUnit(army);
  SelectProvince(ids_[2]);
  ASSERT_EQ(RightClick(points_[0], kMenuRowY), kConsumed);
  ASSERT_FALSE(Enabled(77));
  const std::vector<u32> before = QueuedTypes();
  // A greyed row: nothing happens, the menu stays.
  EXPECT_EQ(ChooseRow(77), kConsumed);
  EXPECT_NE(ui_->GetContextMenu(), nullptr);
  EXPECT_EQ(QueuedTypes(), before);
  // A click inside the frame on no row goes no further.
  const CWindowFrame* frame = ui_->GetContextMenu()->Frame();
  EXPECT_EQ(Input(CQZEVT_MOUSELBUP, frame->x + 3, frame->y + 3), kConsumed);
  EXPECT_NE(ui_->GetContextMenu(), nullptr);
  // The army died while the menu was open; the pointer leaves the menu.
  ui_->units.Remove(army);
  owned_.erase(std::find(owned_.begin(), owned_.end(), army));
  GetProvince(ids_[2]).units->Remove(army);
  units_.erase(std::find_if(units_.begin(), units_.end(), [&](auto& u) { return u.get() == army; }));
  Input(CQZEVT_MOUSEMOVE, frame->x + frame->width + 30, frame->y + frame->height + 30);
  EXPECT_EQ(ui_->GetContextMenu(), nullptr);
  EXPECT_TRUE(ui_->Selection().IsEmpty());
  EXPECT_EQ(MapViewState().selectedProvince, ids_[0]);
}

TEST_F(ContextMenuTest, ARowWithoutAListenerDoesNothingAndTheMenuCloses) {
  // A fleet at sea with an army aboard beside land the player knows: it
  // may unload.
  GetProvince(ids_[1]).terrain = 5;
  ForgetLandMasses();
  const u32 shore = KnownLandNeighbour(ids_[1]);
  if (shore == 0) GTEST_SKIP() << "province " << ids_[1] << " has no neighbour on the map as read";
  CNavalUnit* fleet = Unit<CNavalUnit>(ids_[1], 3.0f, points_[1], kMenuRowY);
  CLandUnit* army = Unit<CLandUnit>(ids_[1], 1000.0f, -1, 0);
  GetProvince(ids_[1]).units->Remove(army);
  fleet->Embark(*army);
  RightClick(points_[1], kMenuRowY);
  // The navy window was never open: nobody listens to the unload button.
  ASSERT_TRUE(Enabled(21));
  if (CInterfaceButton* unload = ui_->GetButton(21)) unload->listener = nullptr;
  EXPECT_EQ(ChooseRow(21), kConsumed);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  Input(CQZEVT_MOUSEMOVE, points_[1], kMenuRowY);
  EXPECT_EQ(ui_->GetContextMenu(), nullptr);
  fleet->Disembark(*army);
  GetProvince(shore).knownBy[ui_->GetCountryId()] = 0;
  GetProvince(ids_[1]).terrain = 0;
  ForgetLandMasses();
}

TEST_F(ContextMenuTest, AUnitsOrdersAreGreyedAsItsWindowsAllowThem) {
  Own(ids_[1], ui_.get());
  LoadLevelTables();
  ui_->technology->SetLevel(kLandTech, 1);
  CCity city;
  city.fortress.SetLevel(1.0f);
  GetProvince(ids_[1]).city = &city;
  CLandUnit* army = Unit<CLandUnit>(ids_[1], 4000.0f, points_[1], kMenuRowY);
  const UnitHooks savedHooks = GetUnitHooks();
  static CNamedObject siege("siege");
  static u32 player = 0;
  player = ui_->GetCountryId();
  GetUnitHooks().combatKind = [](const CNamedObject* combat) { return combat == &siege ? 4 : 1; };
  GetUnitHooks().combatSideOf = [](const CNamedObject*, const CUnit&, u32& country, f32& morale) {
    country = player;
    morale = 9.0f;
    return true;
  };
  struct Case {
    const char* what;
    f32 men;
    bool besieging;
    std::vector<i32> enabled;  // of 14, 17, 18, 19, 21, 16 in this order
  };
  const Case cases[] = {
      {"standing free", 4000.0f, false, {14, 16}},
      // Fighting: no new partner, no disbanding; a covering force from 3,000
      // men a fortress level, a siege force from 6,000.
      {"besieging with 4,000", 4000.0f, true, {17, 19}},
      {"besieging with 7,000", 7000.0f, true, {17, 18, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    army->infantry = c.men;
    if (c.besieging) army->CombatStarted(&siege, 1);
    ASSERT_EQ(RightClick(points_[1], kMenuRowY), kConsumed);
    std::vector<i32> enabled;
    for (i32 id : {14, 17, 18, 19, 21, 16}) {
      if (Enabled(id)) enabled.push_back(id);
    }
    EXPECT_EQ(enabled, c.enabled);
    ui_->CloseContextMenu();
    if (c.besieging) army->CombatEnded(&siege);
  }
  GetUnitHooks() = savedHooks;
  GetProvince(ids_[1]).city = nullptr;
  FreeLevelTables();
}

TEST_F(ContextMenuTest, AProposalToExchangeDiscoveriesAsksThePlayer) {
  GetMenuHooks().answerPopups[static_cast<size_t>(AnswerPopupKind::kExchange)] =
      [](CMainInterface&, const CAnswerRequest& request) -> CDrawable* {
    const auto* body = request.event ? BodyOf<CTwoWordBody>(*request.event) : nullptr;
    if (body) MenuTrail::countryShown.push_back(body->first);
    ++MenuTrail::popups;
    return nullptr;
  };
  struct Case {
    u32 kind;
    i32 popups;
  };
  for (const Case& c : {Case{7, 1}, Case{3, 0}, Case{0, 0}}) {
    MenuTrail::popups = 0;
    MenuTrail::countryShown.clear();
    CPayloadEvent<CTwoWordBody> proposal(CQZEVT_ASK_SHARE_EXPLORATION, CountryId(ui_->GetCountryId()));
    proposal.Body().first = kOther;
    proposal.Body().second = c.kind;
    EXPECT_EQ(ui_->OnProposal(proposal), kConsumed) << c.kind;
    EXPECT_EQ(MenuTrail::popups, c.popups) << c.kind;
    if (c.popups) { EXPECT_EQ(MenuTrail::countryShown, (std::vector<u32>{kOther})); }
  }
  // A plain country has nothing to ask.
  CPayloadEvent<CTwoWordBody> proposal(CQZEVT_ASK_SHARE_EXPLORATION, CountryId(kOther));
  proposal.Body().first = ui_->GetCountryId();
  proposal.Body().second = 7;
  MenuTrail::popups = 0;
  EXPECT_EQ(Other()->OnProposal(proposal), kConsumed);
  EXPECT_EQ(MenuTrail::popups, 0);
}

// A mission as the country sees one, with the points its end brings.
class PointsMission : public CCountryMission {
 public:
  explicit PointsMission(u32 number) : holder_({IdKind::kRunTimeBase, number}, this) {}
  u32 GetKind() const override { return 2; }
  CValueNode* Write() const override { return nullptr; }
  const CObjectId& GetId() const override { return holder_.GetId(); }
  u32 Test() const override { return kMissionRunning; }
  i32 GetTarget() const override { return 0; }
  CGameDate GetDeadline() const override { return {}; }
  void SetDeadline(const CGameDate&) override {}
  const char* GetTitle() const override { return "Take Calais"; }
  void ComposeTexts() override {}
  i32 GetReward() const override { return 25; }
  i32 GetPenalty() const override { return 40; }

 private:
  CObjectIdHolder holder_;
};

struct PostedMessage {
  u32 type;
  u32 category;
  std::string first;
  std::string second;
  bool operator==(const PostedMessage&) const = default;
};

TEST_F(ContextMenuTest, AMissionMetOrFailedTellsItsTitleAndItsPoints) {
  static std::vector<PostedMessage> posted;
  posted.clear();
  GetEconomyHooks().postGameMessage = [](u32 type, u32 category, u32, const char* first, const char* second) {
    posted.push_back({type, category, first ? first : "", second ? second : ""});
  };
  GetRouterHooks().isHost = [] { return false; };  // no successor is asked for
  struct Case {
    u32 type;
    bool active;
    std::vector<PostedMessage> expected;
  };
  const Case cases[] = {
      {CQZEVT_MISSION_COMPLETED, true, {{2, 18, "Take Calais", "25"}}},
      {CQZEVT_MISSION_FAILED, true, {{3, 18, "Take Calais", "40"}}},
      // Not one of ours in progress: its outcome changes nothing, says nothing.
      {CQZEVT_MISSION_COMPLETED, false, {}},
  };
  u32 number = 700;
  for (const Case& c : cases) {
    posted.clear();
    auto* mission = new PointsMission(++number);
    if (c.active) {
      ui_->missions.push_back(mission->GetId());
      ASSERT_TRUE(ui_->AddActiveMission(mission->GetId()));
    }
    CPayloadEvent<CMissionOutcomeBody> outcome(c.type, CountryId(ui_->GetCountryId()));
    outcome.Body().mission = mission->GetId();
    outcome.Body().country = ui_->IdHolder().GetId();
    EXPECT_EQ(ui_->HandleEvent(outcome), kConsumed);
    EXPECT_EQ(posted, c.expected) << c.type;
    // Ended, the mission is gone; one that was not ours stays with the test.
    if (!c.active) delete mission;
  }
  GetRouterHooks().isHost = [] { return true; };
}

TEST_F(ContextMenuTest, SelectAllTakesTheRememberedUnitsOfOneKind) {
  Own(ids_[1], ui_.get());
  CLandUnit* first = Unit<CLandUnit>(ids_[1], 1000.0f, points_[1], kMenuRowY);
  CLandUnit* second = Unit<CLandUnit>(ids_[1], 2000.0f, -1, 0);
  Unit<CNavalUnit>(ids_[1], 3.0f, -1, 0);
  RightClick(points_[1], kMenuRowY);
  ASSERT_EQ(ui_->MenuState().units.size(), 3u);
  ChooseRow(73);
  Input(CQZEVT_MOUSEMOVE, 10, 10);  // leaves the menu, which closes
  EXPECT_EQ(ui_->GetContextMenu(), nullptr);
  EXPECT_EQ(ui_->Selection().GetCount(), 2u);
  EXPECT_TRUE(ui_->Selection().Contains(first) && ui_->Selection().Contains(second));
  EXPECT_FALSE(ui_->SelectionIsNaval());
}

TEST_F(ContextMenuTest, ViewCountryNamesACountryOnlyWhereOneIs) {
  Own(ids_[0], Other());
  RightClick(points_[0], kMenuRowY);
  // A value naming an empty slot, then one outside the table: the owner.
  for (i32 value : {40, 120, -3}) {
    ui_->GetButton(79)->value = value;
    ui_->OnCommand(79);
  }
  EXPECT_EQ(MenuTrail::countryShown, (std::vector<u32>{kOther, kOther, kOther}));
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowCountry);
}

TEST_F(ContextMenuTest, LocatingExplorersMarksTheirProvincesForTenDays) {
  CSelectionDots* dots = ui_->GetSelectionDots();
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(GetSidebar()->extra.get(), dots);
  auto* explorer = new CGeneratedLeader();
  explorer->category = leader_category::kExplorer;
  CLandUnit* led = Unit<CLandUnit>(ids_[2], 1000.0f, -1, 0);
  Unit<CLandUnit>(ids_[1], 1000.0f, -1, 0);
  led->AddLeader(explorer);
  ui_->OnCommand(3);
  EXPECT_EQ(dots->mode, 4);
  EXPECT_EQ(dots->marked, (std::vector<u32>{CSelectionDots::Entry(ids_[2], CSelectionDots::kRed)}));
  // The removal waits ten days; when it comes the marks go.
  bool scheduled = false;
  GetScheduler().ForEachEvent([&](CQZEvent& e) {
    if (e.GetType() != CQZEVT_UNNAMED_287) return;
    CGameDate due = CurrentGameDate();
    due.AddDays(10);
    scheduled = e.GetBody() && e.GetBody()->due == due && e.GetBody()->receiver == CountryId(ui_->GetCountryId());
  });
  EXPECT_TRUE(scheduled);
  CPlainEvent removal(CQZEVT_UNNAMED_287, CountryId(ui_->GetCountryId()));
  ui_->HandleEvent(removal);
  EXPECT_EQ(dots->mode, 0);
  EXPECT_TRUE(dots->marked.empty());
}

// The marks are of what the player looked at: a window opened from the bar
// takes them off the minimap before their ten days are out.
TEST_F(ContextMenuTest, AWindowOpenedFromTheBarTakesTheLocateMarksAway) {
  CSelectionDots* dots = ui_->GetSelectionDots();
  ASSERT_NE(dots, nullptr);
  Unit<CLandUnit>(ids_[1], 1000.0f, -1, 0);
  ui_->OnCommand(0);
  ASSERT_EQ(dots->mode, 1);
  ASSERT_FALSE(dots->marked.empty());
  const CInterfaceButton* treasury = ui_->GetButton(66);
  ASSERT_NE(treasury, nullptr);
  const i32 x = treasury->x + treasury->GetWidth() / 2, y = treasury->y + treasury->GetHeight() / 2;
  InputState().mouse = {x, y};
  for (const u32 type : {CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
    GetSidebar()->buttons.HandleEvent(*MakeInput(type, x, y));
  }
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTreasury);
  EXPECT_EQ(dots->mode, 0);
  EXPECT_TRUE(dots->marked.empty());
}

TEST_F(ContextMenuTest, DotsSkipDamagedEntriesAndOccupationNeedsAWar) {
  CSelectionDots* dots = ui_->GetSelectionDots();
  ASSERT_NE(dots, nullptr);
  CCountry* other = Other();
  Own(ids_[0], ui_.get());
  GetProvince(ids_[0]).controller = other;
  GetProvince(ids_[0]).countryFlags[ui_->GetCountryId()] = 1;
  EXPECT_TRUE(dots->OccupiedProvinces().empty());  // at peace
  ui_->SetAtWarWith(kOther);
  if (!ui_->IsAtWar()) GTEST_SKIP() << "war needs the relations table";
  EXPECT_EQ(dots->OccupiedProvinces(), (std::vector<u32>{ids_[0]}));
  // Entries naming no province, a picture above pink or a province off the
  // map draw nothing.
  dots->mode = 1;
  dots->marked = {0, CSelectionDots::Entry(ids_[1], 2), CSelectionDots::Entry(2000, 0)};
  std::vector<u16> before(Back()->pixels ? 800 * 600 : 0);
  for (i32 y = 0; y < 600; ++y) std::memcpy(&before[static_cast<size_t>(y) * 800], Back()->Row(y), 1600);
  dots->Draw(0);
  for (i32 y = 0; y < 600; ++y) {
    ASSERT_EQ(std::memcmp(&before[static_cast<size_t>(y) * 800], Back()->Row(y), 1600), 0) << "row " << y;
  }
}

TEST_F(ContextMenuTest, QuestionsCarryTheirPricesAndOkMakesTheRequest) {
  Own(ids_[0], ui_.get());
  ui_->inflation = 0;
  ASSERT_EQ(ui_->GetPriceFactor(), 0.0);
  const std::string name = GetProvince(ids_[0]).GetName();
  struct Case {
    i32 action;
    const char* key;
    i32 price;
  };
  for (const Case& c : {Case{9, "CONFIRMSHIPYARD", 1000}, Case{5, "CONFIRMBAILIFF", 50}, Case{8, "CONFIRMBARRACKS", 250}}) {
    ui_->pending.province = ids_[0];
    ui_->AskConfirmation(c.action);
    ASSERT_NE(ui_->GetConfirmDialog(), nullptr);
    EXPECT_EQ(ui_->pending.question, FormatText(TextDB().GetText(c.key), {name, c.price}));
  }
  // OK on the shipyard question: one request for the province.
  ui_->pending.province = ids_[0];
  ui_->AskConfirmation(9);
  CConfirmDialog* dialog = ui_->GetConfirmDialog();
  GetScheduler().Clear();
  const i32 okX = dialog->okButton->x + 3, okY = dialog->okButton->y + 3;
  InputState().leftButton = 1;
  Send(*ui_, CQZEVT_MOUSELBDOWN, okX, okY);
  InputState().leftButton = 0;
  Send(*ui_, CQZEVT_MOUSELBUP, okX, okY);
  EXPECT_EQ(ui_->GetConfirmDialog(), nullptr);
  std::vector<u32> provinces;
  GetScheduler().ForEachEvent([&](CQZEvent& e) {
    if (e.GetType() != CQZEVT_REQ_START_BUILD_IMPROVEMENT) return;
    const auto* body = BodyOf<CImprovementRequestBody>(e);
    if (body) provinces.push_back(body->province * 10 + body->kind);
  });
  EXPECT_EQ(provinces, (std::vector<u32>{ids_[0] * 10 + 0}));
  // Cancel posts nothing; an action outside 0 to 9 asks nothing.
  ui_->AskConfirmation(8);
  GetScheduler().Clear();
  const i32 cancelX = ui_->GetConfirmDialog()->cancelButton->x + 3, cancelY = ui_->GetConfirmDialog()->cancelButton->y + 3;
  InputState().leftButton = 1;
  Send(*ui_, CQZEVT_MOUSELBDOWN, cancelX, cancelY);
  InputState().leftButton = 0;
  Send(*ui_, CQZEVT_MOUSELBUP, cancelX, cancelY);
  EXPECT_EQ(ui_->GetConfirmDialog(), nullptr);
  EXPECT_TRUE(QueuedTypes().empty());
  ui_->AskConfirmation(10);
  EXPECT_EQ(ui_->GetConfirmDialog(), nullptr);
}

// The question takes the tooltip away, whatever the action.
TEST_F(ContextMenuTest, AQuestionClearsBothTooltipTexts) {
  Own(ids_[0], ui_.get());
  for (const i32 action : {9, 4, 10}) {
    ui_->UpdateRolloverAt(620, 10);  // the top bar's flag: both texts set
    ASSERT_FALSE(ui_->InstantText().empty());
    ASSERT_FALSE(ui_->DelayedText().empty());
    ui_->pending.province = ids_[0];
    ui_->AskConfirmation(action);
    EXPECT_TRUE(ui_->InstantText().empty()) << action;
    EXPECT_TRUE(ui_->DelayedText().empty()) << action;
  }
}

TEST_F(ContextMenuTest, ReligionThenTheEmptyWindowAndDisbandingWithoutTheUnit) {
  ui_->ShowWindow(kWindowReligion);
  GetScheduler().Clear();
  GetRouterHooks().isHost = [] { return false; };
  ui_->pending.religion = 2;
  ui_->ExecuteConfirmedAction(4);
  EXPECT_EQ(SentTypes(), (std::vector<u32>{CQZEVT_REQ_CHANGE_RELIGION}));
  GetRouterHooks().isHost = [] { return true; };
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  // The remembered unit is gone: the plain question, no sound, and the
  // list's selected units still go.
  const CountryHooks savedHooks = GetCountryHooks();
  GetCountryHooks().unitRevoltFacts = [](const CNamedObject* unit, u32& owner, CObjectId& id, CGameDate&, bool& army,
                                         f32&) {
    const auto* u = dynamic_cast<const CUnit*>(unit);
    if (!u) return false;
    owner = u->GetOwnerId();
    id = u->GetId();
    army = true;
    return true;
  };
  static std::vector<i32> sounds;
  sounds.clear();
  GetUiHooks().playEffect = [](i32 effect) { sounds.push_back(effect); };
  CLandUnit* gone = Unit<CLandUnit>(ids_[0], 1000.0f, -1, 0);
  CLandUnit* kept = Unit<CLandUnit>(ids_[0], 1000.0f, -1, 0);
  ui_->SetSelectedObject(gone);
  ui_->units.Remove(gone);
  owned_.erase(std::find(owned_.begin(), owned_.end(), gone));
  GetProvince(ids_[0]).units->Remove(gone);
  units_.erase(std::find_if(units_.begin(), units_.end(), [&](auto& u) { return u.get() == gone; }));
  ui_->SelectUnit(kept);
  ui_->AskConfirmation(3);
  EXPECT_EQ(ui_->pending.question, std::string(TextDB().GetText("CONFIRMDISBAND")));
  GetScheduler().Clear();
  ui_->ExecuteConfirmedAction(3);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(QueuedTypes(), (std::vector<u32>{CQZEVT_REQUEST_DISBAND_UNIT}));
  EXPECT_TRUE(ui_->Selection().IsEmpty());
  GetCountryHooks() = savedHooks;
}

TEST_F(ContextMenuTest, ColonistAndMerchantWindowsChooseTheirCursors) {
  InputState().mouse = {points_[1], kMenuRowY};
  ui_->colonistTarget = ids_[1];
  ui_->ShowWindow(kWindowColonist);
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSendColonist);
  ui_->colonistTarget = ids_[2];
  EXPECT_EQ(ui_->ChooseCursor(), kCursorIllegal);
  ui_->ShowWindow(kWindowTradeCentreCancel);
  ui_->merchantTarget = ids_[1];
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSendMerchant);
  ui_->merchantTarget = 0;
  EXPECT_EQ(ui_->ChooseCursor(), kCursorIllegal);
}

TEST_F(ContextMenuTest, TheSmallCursorShowsOnlyOverAnOpenMenu) {
  Own(ids_[1], nullptr);
  ui_->colonistTarget = ids_[1];
  ui_->ShowWindow(kWindowColonist);
  ASSERT_EQ(RightClick(points_[1], kMenuRowY), kConsumed);
  const CWindowFrame* frame = ui_->GetContextMenu()->Frame();
  ASSERT_NE(frame, nullptr);
  // Inside the menu: the small arrow.
  InputState().mouse = {frame->x + 8, frame->y + 8};
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSmall);
  // Beside it, over a province the colonist may go to: the colonist's.
  InputState().mouse = {points_[0], kMenuRowY};
  ASSERT_FALSE(frame->ContainsPoint(points_[0], kMenuRowY));
  ui_->colonistTarget = ids_[0];
  EXPECT_EQ(ui_->ChooseCursor(), kCursorSendColonist);
  ui_->CloseContextMenu();
}

TEST_F(ContextMenuTest, PeaceWithNothingLeftIsAcceptedAtOnce) {
  GetMenuHooks().answerPopups[static_cast<size_t>(AnswerPopupKind::kPeace)] = [](CMainInterface&,
                                                                                   const CAnswerRequest&) -> CDrawable* {
    ++MenuTrail::popups;
    return nullptr;
  };
  CPayloadEvent<CPeaceAnswerBody> offer(CQZEVT_OFFER_PEACE, CountryId(ui_->GetCountryId()));
  offer.Body().first = kOther;
  offer.Body().alliance = {4712, 9};
  GetScheduler().Clear();
  GetRouterHooks().isHost = [] { return false; };
  EXPECT_EQ(ui_->OnOfferPeace(offer), kConsumed);
  EXPECT_EQ(MenuTrail::popups, 0);
  EXPECT_EQ(SentTypes(), (std::vector<u32>{CQZEVT_REQ_ACCEPT_PEACE}));
  // Holding a province, the player is asked.
  ui_->controlledProvinces.AddTail(IntToListValue(ids_[0]));
  GetScheduler().Clear();
  ui_->OnOfferPeace(offer);
  EXPECT_EQ(MenuTrail::popups, 1);
  EXPECT_TRUE(SentTypes().empty());
  GetRouterHooks().isHost = [] { return true; };
  ui_->controlledProvinces.RemoveAll();
}

TEST_F(ContextMenuTest, OutcomesPostTheirMessages) {
  // A colony where a settlement stood: 136, not 135.
  CCity city;
  GetProvince(ids_[0]).city = &city;
  CPayloadEvent<CSendColonistBody> colony(CQZEVT_COLONISE, CountryId(ui_->GetCountryId()));
  colony.Body().b = ids_[0];
  colony.Body().a = 0;
  ui_->OnColonise(colony);
  GetProvince(ids_[0]).city = nullptr;
  EXPECT_EQ(MenuTrail::messages, (std::vector<u32>{136}));
  // A leader arriving in the game's first ten days is the scenario's own:
  // no message; later, one naming the leader and the unit's province.
  CLandUnit* army = Unit<CLandUnit>(ids_[0], 1000.0f, -1, 0);
  const CGameDate savedStart = GlobalState().startDate;
  for (const bool late : {false, true}) {
    MenuTrail::messages.clear();
    GlobalState().startDate = CurrentGameDate();
    if (late) GlobalState().startDate.AddDays(-30);
    CGeneratedLeader leader;
    leader.IdHolder().AssignNewId();
    leader.SetOwner(ui_.get());
    CPayloadEvent<CLeaderToUnitBody> arrival(CQZEVT_ACTIVATE_LEADER, CountryId(ui_->GetCountryId()));
    arrival.Body().unit = army->GetId();
    arrival.Body().leader = leader.GetId();
    ui_->OnActivateLeader(arrival);
    EXPECT_EQ(MenuTrail::messages, late ? std::vector<u32>{105} : std::vector<u32>{}) << (late ? "late" : "early");
    army->RemoveLeader(leader.GetId());
    GetScheduler().Clear();
  }
  GlobalState().startDate = savedStart;
  // The manufactories' names: both words of the sample world's texts.
  EXPECT_EQ(ManufactoryName(4), "Refinery Sugar, spirits");
  EXPECT_EQ(ManufactoryName(1), std::string(TextDB().GetText("MANARTS1")) + " " + TextDB().GetText("MANARTS2"));
  EXPECT_EQ(ManufactoryName(0), "");
  EXPECT_EQ(ManufactoryName(6), "");
}

TEST_F(ContextMenuTest, WorkUnderWayIsCancelledOnlyInOwnProvincesAndWhileItLasts) {
  Own(ids_[0], ui_.get());
  CConstructionList& works = GetProvince(ids_[0]).constructions;
  CConstruction* army = works.Add(CConstruction::kArmy, 0, 0, 0, CGameDate{}, ids_[0], ui_->GetCountryId());
  ASSERT_NE(army, nullptr);
  // The work's symbol under the point, where the map lets works be picked.
  CSprite& symbol = army->sprite->GetSprite();
  symbol.SetImage("gfx\\interface\\cursor_click.bmp");
  symbol.SetFrameCount(1);
  symbol.solidHit = 1;
  symbol.hotspotX = symbol.hotspotY = 0;
  army->sprite->SetPosition(points_[0] - 1, kMenuRowY - 1);
  army->sprite->Show(true);
  GetProvince(ids_[0]).visible = 1;
  MapModeState().flags = kMapFlagUnits | kMapFlagPurchase;
  ASSERT_EQ(ui_->HitTestMap(points_[0], kMenuRowY), MapHit::kConstruction);
  EXPECT_EQ(ui_->constructionUnderCursor, army->GetId());
  ui_->OpenMapMenu(MapHit::kConstruction, points_[0], kMenuRowY);
  EXPECT_EQ(RowIds(), (std::vector<i32>{70}));
  // Chosen while the work lasts: its cancellation is asked for (of the
  // host, over the network on a client).
  GetRouterHooks().isHost = [] { return false; };
  GetScheduler().Clear();
  ui_->OnCommand(70);
  EXPECT_EQ(SentTypes(), (std::vector<u32>{CQZEVT_REQUEST_CANCEL_CONSTRUCTION}));
  // Finished meanwhile: nothing is asked.
  works.DeleteAll();
  GetScheduler().Clear();
  ui_->OnCommand(70);
  EXPECT_TRUE(SentTypes().empty());
  GetRouterHooks().isHost = [] { return true; };
  ui_->CloseContextMenu();
  // In another country's province the work offers nothing.
  CConstruction* fort = works.Add(CConstruction::kArmy, 0, 0, 0, CGameDate{}, ids_[0], kOther);
  ui_->constructionUnderCursor = fort->GetId();
  Own(ids_[0], Other());
  ui_->HitTestMap(points_[0], kMenuRowY);
  ui_->OpenMapMenu(MapHit::kConstruction, points_[0], kMenuRowY);
  EXPECT_EQ(ui_->GetContextMenu(), nullptr);
  works.DeleteAll();
}

TEST_F(ContextMenuTest, TheBookTurnsOnlyToItsOwnPages) {
  for (i32 value : {31, 32, -1, 0}) {
    ui_->GetButton(92)->value = value;
    ui_->OnCommand(92);
  }
  EXPECT_EQ(MenuTrail::pages, (std::vector<i32>{31, 0}));
}

TEST_F(ContextMenuTest, AnOpenQuestionKeepsTheMapsInputButNotTheDaysWork) {
  Own(ids_[1], ui_.get());
  ui_->pending.province = ids_[1];
  ui_->AskConfirmation(5);
  ASSERT_NE(ui_->GetConfirmDialog(), nullptr);
  SelectProvince(ids_[0]);
  Click(*ui_, points_[1], kMenuRowY);
  EXPECT_EQ(MapViewState().selectedProvince, ids_[0]);
  EXPECT_EQ(RightClick(points_[1], kMenuRowY), kNotConsumed);
  EXPECT_EQ(ui_->GetContextMenu(), nullptr);
  // The dots' removal ten days on still comes.
  ui_->OnCommand(0);
  CPlainEvent removal(CQZEVT_UNNAMED_287, CountryId(ui_->GetCountryId()));
  ui_->HandleEvent(removal);
  EXPECT_EQ(ui_->GetSelectionDots()->mode, 0);
  EXPECT_NE(ui_->GetConfirmDialog(), nullptr);
}

}  // namespace
}  // namespace qz::test
