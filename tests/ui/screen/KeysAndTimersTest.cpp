// The main interface's keys (the capital, walking the units, the game-type
// window, the unit groups and their save), the autosave countdown and the
// automatic merchants with the interface's own random stream.
#include <algorithm>
#include <memory>
#include <vector>

#include "../../core/KeywordFormatTestSupport.h"
#include "../UiFixture.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/objects/IdSpace.h"
#include "core/saves/InterfaceSections.h"
#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ChatEntryPanel.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapModeState.h"

namespace qz::test {
namespace {

struct KeyTrail {
  static inline int windowsOpened = 0;
};

class KeysAndTimersTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(IsWorldMapLoaded() || LoadWorldMap());
    GetRouterHooks() = {};
    GetRouterHooks().isHost = [] { return true; };
    ReleaseIdSpace();
    InitIdSpace(kNullId);
    GetScheduler().Clear();
    GetGameTypeSlots() = {};
    KeyTrail::windowsOpened = 0;
    MapModeState().flags = kMapFlagUnits;
    SetMapZoom(2);
    SetSettingsFile(&settings_);
    CreateSidebar();
    ui_ = std::make_unique<CMainInterface>();
  }
  void TearDown() override {
    for (CUnit* unit : units_) ui_->units.Remove(unit);
    ui_->ClearUnitSelection();
    owned_.clear();
    ui_.reset();
    DeleteSidebar();
    SetSettingsFile(nullptr);
    GetGameTypeSlots() = {};
    GetScheduler().Clear();
    GetRouterHooks() = {};
    CentresOfTrade().Clear();
    ReleaseIdSpace();
    SetMapZoom(0);
    UiTest::TearDown();
  }

  template <class T>
  T* Unit(u32 province) {
    auto unit = std::make_unique<T>(ui_.get());
    unit->IdHolder().SetId(NewObjectId());
    unit->provinceId = province;
    T* raw = unit.get();
    ui_->units.AddTail(raw);
    units_.push_back(raw);
    owned_.push_back(std::move(unit));
    return raw;
  }

  // A land province whose centre lies in the band of x given.
  static u32 ProvinceWithCentreIn(i32 left, i32 right) {
    for (u32 id = 1; id <= kLastMapProvince; ++id) {
      if (!GetProvince(id).IsLand()) continue;
      const CMapPoint c = GetProvinceCentre(static_cast<i32>(id));
      if (c.x >= left && c.x < right) return id;
    }
    return 0;
  }

  std::vector<u32> SelectedIds() const {
    std::vector<u32> ids;
    ui_->Selection().ForEachUnit([&](CUnit* unit) { ids.push_back(unit->GetId().id); });
    return ids;
  }

  CSettingsFile settings_;
  std::unique_ptr<CMainInterface> ui_;
  std::vector<CUnit*> units_;
  std::vector<std::unique_ptr<CUnit>> owned_;
};

TEST_F(KeysAndTimersTest, TheSameDigitTwiceCentresOnlyTheSecondTime) {
  const u32 west = ProvinceWithCentreIn(8000, 9000);
  const u32 east = ProvinceWithCentreIn(9400, 10400);
  ASSERT_TRUE(west && east);
  CLandUnit* a = Unit<CLandUnit>(west);
  CLandUnit* b = Unit<CLandUnit>(east);
  ui_->SelectUnit(a);
  ui_->SelectUnit(b);
  EXPECT_EQ(ui_->OnKey('1', true), kConsumed);
  EXPECT_EQ(ui_->Group(1).size(), 2u);
  ui_->ClearUnitSelection();
  SetMapScroll(3000, 3000);
  const CMapPoint before = MapViewState().centre;
  EXPECT_EQ(ui_->OnKey('1', false), kConsumed);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{a->GetId().id, b->GetId().id}));
  EXPECT_EQ(MapViewState().centre.x, before.x);
  EXPECT_EQ(ui_->LastGroupRecalled(), 1);
  ui_->OnKey('1', false);
  const i32 mean = (GetProvinceCentre(static_cast<i32>(west)).x + GetProvinceCentre(static_cast<i32>(east)).x) / 2;
  EXPECT_NEAR(MapViewState().centre.x, mean, 2);
  EXPECT_EQ(SelectedIds().size(), 2u);
}

// The keys come as the side bar hands input on: past its buttons, dialogs
// and the map to the interface.
TEST_F(KeysAndTimersTest, TheSideBarHandsTheDigitsToTheInterface) {
  GetRouterHooks().isGameRunning = [] { return true; };
  CLandUnit* a = Unit<CLandUnit>(236);
  ui_->SelectUnit(a);
  auto press = [](u32 code) {
    auto key = MakeInput(CQZEVT_KEYUP, 0, 0, code);
    return GetSidebar()->HandleInput(*key);
  };
  InputState().ctrl = 1;
  EXPECT_EQ(press('3'), kConsumed);
  InputState().ctrl = 0;
  EXPECT_EQ(ui_->Group(3).size(), 1u);
  ui_->ClearUnitSelection();
  EXPECT_EQ(press('3'), kConsumed);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{a->GetId().id}));
}

TEST_F(KeysAndTimersTest, AGroupAcrossTheMapsEdgeIsCentredAtTheEdge) {
  const u32 west = ProvinceWithCentreIn(0, 1500);
  const u32 east = ProvinceWithCentreIn(kMapWidth - 1500, kMapWidth);
  if (!west || !east) GTEST_SKIP() << "the sample world has no land at both edges";
  ui_->SelectUnit(Unit<CLandUnit>(west));
  ui_->SelectUnit(Unit<CLandUnit>(east));
  ui_->OnKey('4', true);
  ui_->OnKey('4', false);
  ui_->OnKey('4', false);
  const i32 x = MapViewState().centre.x;
  EXPECT_LT(std::min(x, kMapWidth - x), 3000) << x;
}

TEST_F(KeysAndTimersTest, AGroupRecallsOnlyItsSurvivorsAndAnotherSelectionForgetsIt) {
  CLandUnit* a = Unit<CLandUnit>(236);
  CLandUnit* b = Unit<CLandUnit>(236);
  ui_->SelectUnit(a);
  ui_->SelectUnit(b);
  ui_->OnKey('0', true);
  b->deleted = 1;
  ui_->OnKey('0', false);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{a->GetId().id}));
  ui_->SelectUnit(b);
  EXPECT_EQ(ui_->LastGroupRecalled(), -1);
  // Without map interaction the digits are not the groups'.
  MapModeState().flags = 0;
  EXPECT_EQ(ui_->OnKey('0', false), kNotConsumed);
}

TEST_F(KeysAndTimersTest, PageKeysWalkTheUnitsAndWrapWithoutTakingTheKey) {
  CLandUnit* a = Unit<CLandUnit>(236);
  CLandUnit* b = Unit<CLandUnit>(236);
  CNavalUnit* c = Unit<CNavalUnit>(236);
  ui_->SelectUnit(c);
  EXPECT_EQ(ui_->OnKey(260, false), kNotConsumed);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{a->GetId().id}));
  EXPECT_EQ(ui_->OnKey(261, false), kNotConsumed);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{c->GetId().id}));
  ui_->OnKey(261, false);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{b->GetId().id}));
}

TEST_F(KeysAndTimersTest, TheGameTypeKeyTwiceOpensOneWindowAndOtherKeysGoOn) {
  GetGameTypeSlots().openWindow = [] { ++KeyTrail::windowsOpened; };
  GetGameTypeSlots().isWindowOpen = [] { return KeyTrail::windowsOpened > 0; };
  EXPECT_EQ(ui_->OnKey(255, false), kConsumed);
  EXPECT_EQ(ui_->OnKey(255, false), kConsumed);
  EXPECT_EQ(KeyTrail::windowsOpened, 1);
  for (u32 code : {5u, u32{'a'}, 300u, 262u}) EXPECT_EQ(ui_->OnKey(code, false), kNotConsumed) << code;
  EXPECT_EQ(Key(*ui_, 'q'), kNotConsumed);
}

TEST_F(KeysAndTimersTest, TheChatKeyOpensTheLineInANetworkedSessionOnlyAndHidesTheLog) {
  static int hidden = 0;
  hidden = 0;
  GetMessageLogSlots().hideForChat = [] { ++hidden; };
  EXPECT_EQ(ui_->OnKey(267, false), kNotConsumed);
  EXPECT_EQ(ui_->chatEntry, nullptr);
  GetGameScreenHooks().isMultiplayer = [] { return true; };
  EXPECT_EQ(ui_->OnKey(267, false), kConsumed);
  ASSERT_NE(ui_->chatEntry, nullptr);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(ui_->OnKey(267, false), kConsumed);
  EXPECT_EQ(ui_->chatEntry->entered, 1);
  EXPECT_EQ(hidden, 1);
  ui_->chatEntry.reset();
  GetMessageLogSlots() = {};
  GetGameScreenHooks() = {};
}

TEST_F(KeysAndTimersTest, HomeCentresOnTheCapital) {
  ui_->capital = 236;
  SetMapScroll(3000, 3000);
  EXPECT_EQ(ui_->OnKey(16, false), kConsumed);
  const CMapPoint capital = GetProvinceCentre(236);
  SetMapScroll(capital.x, capital.y);
  const CMapPoint expected = MapViewState().centre;
  SetMapScroll(3000, 3000);
  ui_->OnKey(16, false);
  EXPECT_EQ(MapViewState().centre.x, expected.x);
  EXPECT_EQ(MapViewState().centre.y, expected.y);
}

TEST_F(KeysAndTimersTest, TheGroupsAndTheMerchantFlagGoIntoTheSaveRecordByItsKeys) {
  CLandUnit* a = Unit<CLandUnit>(236);
  CLandUnit* b = Unit<CLandUnit>(236);
  ui_->SelectUnit(a);
  ui_->OnKey('1', true);
  ui_->ClearUnitSelection();
  ui_->SelectUnit(b);
  ui_->OnKey('0', true);
  ui_->autoMerchants = 1;
  CInterfaceState state;
  ui_->CollectGroups(state);
  EXPECT_EQ(state.controlGroups[0], (std::vector<CObjectId>{a->GetId()}));  // group1
  EXPECT_EQ(state.controlGroups[9], (std::vector<CObjectId>{b->GetId()}));  // group0
  EXPECT_EQ(state.merchant, 1);
  ui_->OnKey('1', true);  // group 1 now holds b
  ui_->autoMerchants = 0;
  ui_->ApplyGroups(state);
  EXPECT_EQ(ui_->Group(1), (std::vector<CObjectId>{a->GetId()}));
  EXPECT_EQ(ui_->autoMerchants, 1);
}

// The save's interface section round trip, with the hooks the game screen
// installs: the groups stored with Ctrl come back after a load.
TEST_F(KeysAndTimersTest, ASaveAfterTwoStoredGroupsLoadsWithBoth) {
  GetInterfaceStateHooks().collect = [](CInterfaceState& s) { CurrentPlayerInterface()->CollectGroups(s); };
  GetInterfaceStateHooks().apply = [](const CInterfaceState& s) { CurrentPlayerInterface()->ApplyGroups(s); };
  CLandUnit* a = Unit<CLandUnit>(236);
  CLandUnit* b = Unit<CLandUnit>(236);
  CNavalUnit* c = Unit<CNavalUnit>(236);
  ui_->SelectUnit(a);
  ui_->SelectUnit(b);
  ui_->OnKey('1', true);
  ui_->ClearUnitSelection();
  ui_->SelectUnit(c);
  ui_->OnKey('2', true);
  ui_->autoMerchants = 1;
  CNodeRef section(WriteInterfaceState());
  const std::string text = WrittenNode(*section);
  // Another game in between: no groups, no merchants.
  ui_->ApplyGroups(CInterfaceState{});
  ASSERT_TRUE(ui_->Group(1).empty());
  TextFile file(text);
  CStatementReader reader(file.Path(), "r");
  reader.Tokenizer().Next();
  EXPECT_EQ(ReadInterfaceState(reader), 0);
  EXPECT_EQ(ui_->Group(1), (std::vector<CObjectId>{a->GetId(), b->GetId()}));
  EXPECT_EQ(ui_->Group(2), (std::vector<CObjectId>{c->GetId()}));
  EXPECT_EQ(ui_->autoMerchants, 1);
  ui_->OnKey('2', false);
  EXPECT_EQ(SelectedIds(), (std::vector<u32>{c->GetId().id}));
  GetInterfaceStateHooks() = {};
}

// The year changes at which each autosave choice saves, over ten years.
TEST_F(KeysAndTimersTest, AutosaveChoicesSaveAtTheirYearChanges) {
  struct Case {
    u32 choice;
    std::vector<int> years;
  };
  const Case cases[] = {{0, {}}, {1, {2, 3, 4, 5, 6, 7, 8, 9, 10}}, {2, {4, 7, 10}}, {4, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    ui_.reset();
    settings_.SetWord(kWordMainInterface, c.choice);
    ui_ = std::make_unique<CMainInterface>();
    std::vector<int> saved;
    for (int year = 1; year <= 10; ++year) {
      CPlainEvent change(CQZEVT_TIMER_YEAR, IdAll);
      ui_->HandleEvent(change);
      if (std::string(ui_->SaveIndicatorKey()) == "AUTOSAVE") saved.push_back(year);
      ui_->DrawInterface(2);
    }
    EXPECT_EQ(saved, c.years);
  }
}

TEST_F(KeysAndTimersTest, AClientNeverAutosaves) {
  GetRouterHooks().isHost = [] { return false; };
  ui_.reset();
  settings_.SetWord(kWordMainInterface, 1);
  ui_ = std::make_unique<CMainInterface>();
  for (int year = 1; year <= 4; ++year) ui_->RunAutosave();
  EXPECT_STREQ(ui_->SaveIndicatorKey(), "");
}

class AutomaticMerchantsTest : public KeysAndTimersTest {
 protected:
  void SetUp() override {
    KeysAndTimersTest::SetUp();
    CCOTList& centres = CentresOfTrade();
    centres.Clear();
    for (u32 province : {236u, 237u, 238u, 239u}) {
      auto centre = centres.NewCentre(province);
      ASSERT_NE(centre, nullptr);
      centre->value = 400.0f;
      ids_.push_back(province);
      ASSERT_TRUE(centres.RegisterCentre(std::move(centre)));
      GetProvince(province).knownBy[ui_->GetCountryId()] = 1;
    }
  }
  void TearDown() override {
    for (u32 id : ids_) GetProvince(id).knownBy[ui_->GetCountryId()] = 0;
    KeysAndTimersTest::TearDown();
  }
  std::vector<u32> ids_;
};

TEST_F(AutomaticMerchantsTest, TheScoreWeighsOwnershipCrowdingAndValue) {
  CCentreOfTrade& centre = *CentresOfTrade().At(0);
  centre.value = 400.0f;  // + 10
  centre.merchantTotal = 8;  // - 8 / 3 = -2 without a rich entry of ours
  EXPECT_EQ(ScoreMerchantCentre(*ui_, centre, 4), 4 - 2 + 10);
  GetProvince(centre.GetProvinceId()).owner = ui_.get();
  EXPECT_EQ(ScoreMerchantCentre(*ui_, centre, 4), 4 + 25 - 2 + 10);
  GetProvince(centre.GetProvinceId()).owner = nullptr;
}

TEST_F(AutomaticMerchantsTest, BelowOneMerchantNoneGoesAndThreeGoToThreeCentres) {
  std::vector<u32> sent;
  auto maySend = [&](u32 province) { return std::find(sent.begin(), sent.end(), province) == sent.end(); };
  auto send = [&](u32 province) { sent.push_back(province); };
  ui_->merchants = 0.9f;
  ui_->RunAutomaticMerchants(maySend, send);
  EXPECT_TRUE(sent.empty());
  ui_->merchants = 3.5f;
  ui_->InterfaceRand().Seed(77);
  // The same rolls, pass by pass, worked out again beside it.
  GameRand replay(77);
  std::vector<u32> expected;
  for (int pass = 0; pass < 3; ++pass) {
    u32 best = 0;
    i32 bestScore = 0;
    for (u32 id : ids_) {
      const i32 score = replay.Next() % 10 + 10;
      const bool free = std::find(expected.begin(), expected.end(), id) == expected.end();
      if (score > bestScore && free) {
        best = id;
        bestScore = score;
      }
    }
    expected.push_back(best);
  }
  ui_->RunAutomaticMerchants(maySend, send);
  EXPECT_EQ(sent, expected);
  std::vector<u32> distinct = sent;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

TEST_F(AutomaticMerchantsTest, EqualScoresKeepTheEarlierCentre) {
  // A seed whose first two rolls are equal: the first two centres tie.
  u32 seed = 1;
  for (;; ++seed) {
    GameRand probe(seed);
    const int first = probe.Next() % 10;
    const int second = probe.Next() % 10;
    const int third = probe.Next() % 10;
    const int fourth = probe.Next() % 10;
    if (first == second && first >= third && first >= fourth) break;
  }
  GameRand rand(seed);
  EXPECT_EQ(ChooseMerchantCentre(*ui_, rand, [](u32) { return true; }), ids_[0]);
  // An undiscovered centre takes no roll and is never chosen.
  GetProvince(ids_[0]).knownBy[ui_->GetCountryId()] = 0;
  GameRand again(seed);
  EXPECT_NE(ChooseMerchantCentre(*ui_, again, [](u32) { return true; }), ids_[0]);
}

}  // namespace
}  // namespace qz::test
