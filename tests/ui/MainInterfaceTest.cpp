// The main interface: which window opens for which request and selection,
// the button bar's states, the commands of the bar, the save indicator and
// the autosave choice, the centre-of-trade labels, and the selection of
// units.
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "core/events/Event.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryRecords.h"
#include "country/state/GlobalState.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/MapModes.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Colour.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ChatEntryPanel.h"
#include "ui/toolkit/InfoWindow.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::test {
namespace {

struct InterfaceTrail {
  static inline std::vector<u32> pauses;
  static inline bool bookOpen = false;
};

class MainInterfaceTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GetRouterHooks() = {};
    GetIdSpaceHooks() = {};
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetScheduler().Clear();
    GetYearReportSlots() = {};
    GetGameScreenHooks() = {};
    // The plain stand-ins of every window, whatever a test before installed.
    InfoWindowMakers() = {};
    InterfaceTrail::pauses.clear();
    InterfaceTrail::bookOpen = false;
    GetYearReportSlots().isOpen = [] { return InterfaceTrail::bookOpen; };
    RecolorProvinces(0, kMapModeTerrain);
    SetMapZoom(2);
    ClearProvinceSelection();
    CreateSidebar();
    ui_ = std::make_unique<CMainInterface>();
  }
  void TearDown() override {
    units_.clear();
    ui_.reset();
    DeleteSidebar();
    GetScheduler().Clear();
    GetYearReportSlots() = {};
    GetRouterHooks() = {};
    ReleaseIdSpace();
    RecolorProvinces(0, kMapModeTerrain);
    SetMapZoom(0);
    ClearProvinceSelection();
    UiTest::TearDown();
  }

  CLandUnit* Army() {
    auto army = std::make_unique<CLandUnit>(ui_.get());
    army->IdHolder().SetId(NewObjectId());
    units_.push_back(std::move(army));
    return static_cast<CLandUnit*>(units_.back().get());
  }

  // The pause events posted for every machine, with their player index.
  static std::vector<u32> PostedPauses() {
    GetRouterHooks().isGameRunning = [] { return true; };
    GetRouterHooks().gameClock = [](CQZEvent& event) {
      if (event.GetType() == CQZEVT_PAUSE) {
        u32 player = 0;
        std::memcpy(&player, event.GetBodyBytes() + 20, sizeof player);
        InterfaceTrail::pauses.push_back(player);
      }
      return kNotConsumed;
    };
    GetScheduler().RouteAllDue();
    return InterfaceTrail::pauses;
  }

  std::unique_ptr<CMainInterface> ui_;
  std::vector<std::unique_ptr<CUnit>> units_;
};

TEST_F(MainInterfaceTest, TheArmyWindowWithoutASelectionOpensTheEmptyWindow) {
  ui_->ShowWindow(kWindowArmy);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  ui_->SelectUnit(Army());
  ui_->ShowWindow(kWindowArmy);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  EXPECT_EQ(ui_->GetPreviousWindowId(), kWindowEmpty);
}

TEST_F(MainInterfaceTest, AProvinceWindowClearsTheSelectionAndTheSiegeWindowKeepsIt) {
  CLandUnit* army = Army();
  ui_->SelectUnit(army);
  EXPECT_EQ(army->selected, 1);
  ui_->ShowWindow(kWindowSiege);
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  ui_->ShowWindow(kWindowOwnProvince);
  EXPECT_TRUE(ui_->Selection().IsEmpty());
  EXPECT_EQ(army->selected, 0);
}

TEST_F(MainInterfaceTest, TheEmptyWindowGivesWayToTheWindowOfTheMapMode) {
  const struct {
    int mode;
    i32 window;
  } cases[] = {{kMapModeTradeGoods, kWindowTradeGood},
               {kMapModeIncome, kWindowForeignProvince},
               {kMapModeDiplomacy, kWindowDiplomacy},
               {kMapModeTerrain, kWindowEmpty}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    RecolorProvinces(0, c.mode);
    ui_->ShowWindow(kWindowEmpty);
    EXPECT_EQ(ui_->GetOpenWindowId(), c.window);
  }
}

TEST_F(MainInterfaceTest, WindowIdsOutsideTheTableDoNothing) {
  ui_->ShowWindow(kWindowTreasury);
  ui_->ShowWindow(26);
  ui_->ShowWindow(-1);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTreasury);
  ui_->OnCommand(94);
  ui_->OnCommand(-3);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowTreasury);
}

TEST_F(MainInterfaceTest, ThePeaceWindowDisablesThirteenButtons) {
  ui_->colonists = 5;
  ui_->ShowWindow(kWindowPeace);
  ui_->UpdateButtonStates();
  for (i32 id : {43, 42, 41, 64, 65, 66, 67, 68, 69, 79, 61, 60, 62}) {
    ASSERT_NE(ui_->GetButton(id), nullptr) << id;
    EXPECT_EQ(ui_->GetButton(id)->disabled, 1) << id;
  }
  EXPECT_EQ(ui_->GetButton(6)->disabled, 0);
  ui_->ShowWindow(kWindowTreasury);
  ui_->UpdateButtonStates();
  EXPECT_EQ(ui_->GetButton(61)->disabled, 0);
  EXPECT_EQ(ui_->GetButton(66)->disabled, 1);
}

TEST_F(MainInterfaceTest, ZoomLimitsAndColonistsDisableTheirButtons) {
  ui_->colonists = 0.9f;
  SetMapZoom(0);
  ui_->UpdateButtonStates();
  EXPECT_EQ(ui_->GetButton(6)->disabled, 1);
  EXPECT_EQ(ui_->GetButton(7)->disabled, 0);
  EXPECT_EQ(ui_->GetButton(43)->disabled, 1);
  ui_->colonists = 1.0f;
  SetMapZoom(4);
  ui_->UpdateButtonStates();
  EXPECT_EQ(ui_->GetButton(6)->disabled, 0);
  EXPECT_EQ(ui_->GetButton(7)->disabled, 1);
  EXPECT_EQ(ui_->GetButton(43)->disabled, 0);
}

TEST_F(MainInterfaceTest, ThePoliticalMapClosesTheArmyWindowAndTheTerrainMapKeepsIt) {
  ui_->SelectUnit(Army());
  ui_->ShowWindow(kWindowArmy);
  ui_->OnCommand(62);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowArmy);
  EXPECT_EQ(CurrentMapMode().mode, kMapModeTerrain);
  ui_->OnCommand(61);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowEmpty);
  EXPECT_EQ(CurrentMapMode().mode, kMapModePolitical);
  EXPECT_TRUE(ui_->IsShadingDue());
}

TEST_F(MainInterfaceTest, TheIncomeMapSelectsTheCapitalWhenNothingIsSelected) {
  ui_->capital = 236;
  ui_->OnCommand(60);
  EXPECT_EQ(MapViewState().selectedProvince, 236u);
  EXPECT_EQ(ui_->GetOpenWindowId(), kWindowForeignProvince);
  SelectProvince(100);
  ui_->OnCommand(60);
  EXPECT_EQ(MapViewState().selectedProvince, 100u);
}

TEST_F(MainInterfaceTest, ThePauseButtonPostsThePlayersPauseOnlyWhileTheBookIsClosed) {
  GetUiHooks().localPlayerIndex = [] { return 5u; };
  InterfaceTrail::bookOpen = true;
  ui_->OnCommand(93);
  EXPECT_TRUE(PostedPauses().empty());
  InterfaceTrail::bookOpen = false;
  ui_->OnCommand(93);
  EXPECT_EQ(PostedPauses(), std::vector<u32>{5});
}

TEST_F(MainInterfaceTest, ZoomCommandsStepOneLevelWithinTheLimits) {
  SetMapZoom(1);
  ui_->OnCommand(6);
  EXPECT_EQ(MapViewState().zoom, 0);
  ui_->OnCommand(6);
  EXPECT_EQ(MapViewState().zoom, 0);
  SetMapZoom(4);
  ui_->OnCommand(7);
  EXPECT_EQ(MapViewState().zoom, 4);
}

TEST_F(MainInterfaceTest, TheSaveIndicatorLastsOneFrameAndAutosaveWins) {
  EXPECT_STREQ(ui_->SaveIndicatorKey(), "");
  ui_->ShowSaveIndicator(CMainInterface::SaveIndicator::kQuickSave);
  ui_->ShowSaveIndicator(CMainInterface::SaveIndicator::kAutosave);
  ui_->ShowSaveIndicator(CMainInterface::SaveIndicator::kQuickLoad);
  EXPECT_STREQ(ui_->SaveIndicatorKey(), "AUTOSAVE");
  ui_->DrawInterface(2);
  EXPECT_STREQ(ui_->SaveIndicatorKey(), "");
  ui_->ShowSaveIndicator(CMainInterface::SaveIndicator::kQuickSave);
  ui_->ShowSaveIndicator(CMainInterface::SaveIndicator::kQuickLoad);
  EXPECT_STREQ(ui_->SaveIndicatorKey(), "QUICKLOAD");
  ui_->DrawInterface(2);
  GetGameScreenHooks().savePending = [] { return true; };
  EXPECT_STREQ(ui_->SaveIndicatorKey(), "NORMALSAVE");
}

TEST(AutosaveCountdownTest, TheAutosaveChoicesGiveTheirYears) {
  EXPECT_EQ(AutosaveCountdown(0), -1);
  EXPECT_EQ(AutosaveCountdown(1), 1);
  EXPECT_EQ(AutosaveCountdown(2), 3);
  EXPECT_EQ(AutosaveCountdown(3), 5);
  EXPECT_EQ(AutosaveCountdown(4), 10);
  EXPECT_EQ(AutosaveCountdown(5), -1);
}

TEST_F(MainInterfaceTest, RefreshingTheWindowsWritesEveryCentresValueAndOurShare) {
  CCOTList& centres = CentresOfTrade();
  centres.Clear();
  auto centre = centres.NewCentre(236);
  ASSERT_NE(centre, nullptr);
  centre->value = 41.7f;
  CCentreOfTrade* kept = centre.get();
  ASSERT_TRUE(centres.RegisterCentre(std::move(centre)));
  CPlainEvent refresh(CQZEVT_REFRESHWINDOWS, IdAll);
  ui_->HandleEvent(refresh);
  EXPECT_STREQ(GetProvince(236).label.data(), "41 (0)");
  (void)kept;
  centres.Clear();
  GetProvince(236).label.fill('\0');
}

TEST_F(MainInterfaceTest, AUnitThatGoesLeavesTheSelection) {
  CLandUnit* army = Army();
  ui_->SelectUnit(army);
  ui_->SelectUnit(army);
  EXPECT_EQ(ui_->Selection().GetCount(), 1u);
  units_.clear();
  EXPECT_TRUE(ui_->Selection().IsEmpty());
}

struct ChatTrail {
  static inline std::vector<i32> sentTo;
  static inline int logResets = 0;
};

TEST_F(MainInterfaceTest, AnEnteredChatLineGoesToUsAndTheMarkedPlayersBelowSixteen) {
  ChatTrail::sentTo.clear();
  ChatTrail::logResets = 0;
  GetUiHooks().playerCount = [] { return 20; };
  GetUiHooks().localPlayerIndex = [] { return 1u; };
  GetGameScreenHooks().playerReceivesChat = [](i32 player) { return player != 2; };
  GetGameScreenHooks().sendChat = [](i32 player, const char*) { ChatTrail::sentTo.push_back(player); };
  GetMessageLogSlots().resetInputMode = [] { ++ChatTrail::logResets; };
  ui_->chatEntry = std::make_unique<CChatEntryPanel>(240, 500);
  ui_->chatEntry->SetText("Hail");
  ui_->chatEntry->caret = 4;
  auto enter = MakeInput(CQZEVT_KEYUP, 0, 0, 13);
  EXPECT_NE(ui_->OfferToChatEntry(*enter), kNotConsumed);
  EXPECT_EQ(ui_->chatEntry, nullptr);
  EXPECT_EQ(ChatTrail::logResets, 1);
  std::vector<i32> expected = {0};
  for (i32 p = 3; p < 16; ++p) expected.push_back(p);
  EXPECT_EQ(ChatTrail::sentTo, expected);
  ASSERT_EQ(GetScheduler().Count(), 1u);  // our own line, posted here
  GetMessageLogSlots() = {};
  GetUiHooks() = {};
}

TEST_F(MainInterfaceTest, TheChatLineBeingTypedIsDrawnWithTheMapLevel) {
  const u16 grey = RgbTo16(120, 120, 120);
  Back()->Fill(grey);
  ui_->DrawInterface(0);
  // Nothing of the map level stands at the panel's place without it.
  EXPECT_EQ(Pixel(500, 575), grey);
  ui_->chatEntry = std::make_unique<CChatEntryPanel>(232, 560);
  ui_->chatEntry->SetText("Hail");
  ui_->DrawInterface(0);
  // The screen behind the line is darkened.
  EXPECT_NE(Pixel(500, 575), grey);
  Dump("ui-main-interface-chat-line");
  ui_->chatEntry.reset();
}

TEST_F(MainInterfaceTest, WithoutTroopLimitsNothingCountsAsOrdered) {
  const CountryHooks saved = GetCountryHooks();
  GetCountryHooks().unitProvince = [](const CNamedObject*) { return 100u; };
  GetCountryHooks().unitArmSizes = [](const CNamedObject*, std::array<f32, 6>& sizes) { sizes[kInfantry] = 3000.0f; };
  CNamedObject army("army");
  ui_->unitsUnderConstruction.AddTail(&army);
  EXPECT_EQ(ui_->GetUnitUnderConstructionSize(100), 3000);
  GlobalState().noTroopLimits = 1;
  EXPECT_EQ(ui_->GetUnitUnderConstructionSize(100), 0);
  GlobalState().noTroopLimits = 0;
  ui_->unitsUnderConstruction.RemoveAll();
  GetCountryHooks() = saved;
}

// The treasury window's stand-in, counting the animation ticks it gets.
class CTickCountingWindow : public CInfoWindow {
 public:
  explicit CTickCountingWindow(CMainInterface& owner) : CInfoWindow(&owner, "gfx\\interface\\iw_treasury.bmp") {}
  int HandleEvent(CQZEvent& event) override {
    if (event.GetType() == CQZEVT_TICK_ANIMATIONS) ++ticks;
    return CInfoWindow::HandleEvent(event);
  }
  static inline i32 ticks = 0;
};

TEST_F(MainInterfaceTest, TheOpenWindowTakesOneStepPerAnimationTick) {
  InfoWindowMakers()[kWindowTreasury] = [](CMainInterface& owner) -> CInfoWindow* {
    return new CTickCountingWindow(owner);
  };
  ui_ = std::make_unique<CMainInterface>();
  ui_->ShowWindow(kWindowTreasury);
  CTickCountingWindow::ticks = 0;
  CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
  EXPECT_EQ(ui_->HandleEvent(tick), kNotConsumed);
  EXPECT_EQ(CTickCountingWindow::ticks, 1);
  InfoWindowMakers() = {};
}

TEST_F(MainInterfaceTest, WithoutAChatLineNothingIsTaken) {
  auto key = MakeInput(CQZEVT_KEYUP, 0, 0, 'a');
  EXPECT_EQ(ui_->OfferToChatEntry(*key), kNotConsumed);
}

// A map overlay that notes its draws and its end, and expires on the first
// animation tick once told to.
struct MapOverlayProbe : CDrawable {
  MapOverlayProbe(std::vector<u32>& draws, bool& gone) : CDrawable("Drawable"), draws_(draws), gone_(gone) {}
  ~MapOverlayProbe() override { gone_ = true; }
  int Draw(u32 argument) override {
    draws_.push_back(argument);
    return 0;
  }
  int HandleEvent(CQZEvent&) override { return expired ? 1 : 0; }
  bool expired = false;
  std::vector<u32>& draws_;
  bool& gone_;
};

// The draw-list records of one drawable, as (priority, argument) pairs.
std::vector<std::pair<i32, u32>> MapOverlayRecordsOf(const CDrawable* object) {
  std::vector<std::pair<i32, u32>> found;
  for (const CListCell* cell = GetDrawList()->GetFirst(); cell; cell = cell->next) {
    const CDrawRecord* record = CDrawList::RecordOf(cell);
    if (record->object == object) found.emplace_back(record->priority, record->argument);
  }
  return found;
}

TEST_F(MainInterfaceTest, TheMapOverlaysDrawAtFiveHundredAndLeaveWhenTheyExpire) {
  CDrawableGroup* overlays = &ui_->MapOverlays();
  EXPECT_EQ(MapOverlayRecordsOf(overlays), (std::vector<std::pair<i32, u32>>{{500, 0}}));
  std::vector<u32> draws;
  bool gone = false;
  auto* probe = new MapOverlayProbe(draws, gone);
  overlays->AddChild(probe);
  GetDrawList()->DrawAll();
  EXPECT_EQ(draws, std::vector<u32>{0});
  CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
  GetDrawList()->OfferEvent(tick);
  EXPECT_FALSE(gone);
  probe->expired = true;
  GetDrawList()->OfferEvent(tick);
  EXPECT_TRUE(gone);
  EXPECT_EQ(overlays->GetCount(), 0u);
  ui_.reset();
  EXPECT_TRUE(MapOverlayRecordsOf(overlays).empty());
}

TEST_F(MainInterfaceTest, TheYearReportCommandTurnsToThePageItsButtonCarries) {
  static std::vector<i32> pages;
  static int opened = 0;
  pages.clear();
  opened = 0;
  GetYearReportSlots().open = [] { ++opened; };
  GetYearReportSlots().turnToPage = [](i32 page) { pages.push_back(page); };
  ASSERT_NE(ui_->GetButton(92), nullptr);
  EXPECT_EQ(ui_->ButtonValue(92), 0);
  ui_->GetButton(92)->value = 7;
  ui_->OnCommand(92);
  InterfaceTrail::bookOpen = true;
  ui_->GetButton(92)->value = 3;
  ui_->OnCommand(92);
  EXPECT_EQ(pages, (std::vector<i32>{7, 3}));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ui_->ButtonValue(kButtonSlots), 0);
}

}  // namespace
}  // namespace qz::test
