// The information windows on the grand campaign, played as England: for each
// window a draw, a mouse move over it and both tooltips (aim: 1 ms a window);
// the country window's SetCountry alone.
// The province window shows England's capital, the foreign window France's,
// the sea zone window the first sea, and the purchase windows order in
// England's capital; the diplomacy window picks France. The battle and
// siege windows show 20 units a side. The army and navy
// windows show a stack of 20 armies (20 fleets) standing together in
// England's capital, and one army of them alone with its row of others. The
// sample world comes from $QZ_TEST_DATA.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SampleGame.h"
#include "WindowScreen.h"
#include "core/input/InputEvents.h"
#include "core/objects/IdSpace.h"
#include "core/events/Scheduler.h"
#include "military/combat/Combat.h"
#include "military/units/Unit.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "game/GameStart.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ScrollBox.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/country/CountryWindow.h"
#include "windows/trade/TradeCentreWindow.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace {

using namespace qz;

// A frame of an open window: drawn, a mouse move down its face, and both
// tooltips at the pointer.
void RunWindowFrames(benchmark::State& state, CInfoWindow& open) {
  CInputEvent move(CQZEVT_MOUSEMOVE, IdAll);
  i32 dy = 0;
  for (auto _ : state) {
    dy = (dy + 7) % 320;
    move.Input().x = open.x + 100;
    move.Input().y = open.y + dy;
    open.Draw(0);
    open.HandleEvent(move);
    benchmark::DoNotOptimize(open.OnRolloverInstant(move.Input().x, move.Input().y));
    benchmark::DoNotOptimize(open.OnRolloverDelayed(move.Input().x, move.Input().y));
  }
}

u32 CapitalOf(const char* tag) {
  const CCountry* country = GetCountry(TagToCountryId(tag));
  return country && country->capital > 0 ? static_cast<u32>(country->capital) : 0;
}

u32 FirstSea() {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (GetProvince(id).IsSea()) return id;
  }
  return 0;
}

CMainInterface* StartAsEngland(benchmark::State& state, std::unique_ptr<CScreen>& screen) {
  if (!bench::LoadSampleWorld(state, "qz-bench-info-windows")) return nullptr;
  screen = bench::OpenWindowScreen(state);
  if (!screen) return nullptr;
  static CDrawList drawList;
  SetDrawList(&drawList);
  LoadButtonStyles();
  if (!GetSidebar()) CreateSidebar();
  if (!IsGameRunning()) {
    SetControllerType(TagToCountryId("ENG"), kControllerLocalHuman);
    CreateGameObject("scenarios\\1492.qzg", 1);
  }
  auto* ui = dynamic_cast<CMainInterface*>(GetCountry(TagToCountryId("ENG")));
  if (!IsGameRunning() || !ui) state.SkipWithError("the campaign did not start with England played");
  return ui;
}

void BM_InfoWindow(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  CMainInterface* ui = StartAsEngland(state, screen);
  if (!ui) return;
  const i32 window = static_cast<i32>(state.range(0));
  const bool foreign = window == kWindowForeignProvince || window == kWindowDiplomacy;
  const u32 province = window == kWindowSeaZone ? FirstSea() : foreign ? CapitalOf("FRA") : CapitalOf("ENG");
  if (province == 0) {
    state.SkipWithError("the campaign lacks the window's province");
    return;
  }
  ClearProvinceSelection();
  SelectProvince(province);
  // The loan offer goes to France.
  if (window == kWindowLoanOffer) ui->targetCountry = TagToCountryId("FRA");
  ui->ShowWindow(window);
  CInfoWindow* open = ui->GetWindow(window);
  if (!open || ui->GetOpenWindowId() != window) {
    state.SkipWithError("the window did not open");
    DeleteGameObject();
    return;
  }
  RunWindowFrames(state, *open);
  // The game goes before the program's own teardown, which would free the
  // scheduler under its units.
  ClearProvinceSelection();
  DeleteGameObject();
}
BENCHMARK(BM_InfoWindow)
    ->Arg(kWindowDiplomacy)
    ->Arg(kWindowOwnProvince)
    ->Arg(kWindowForeignProvince)
    ->Arg(kWindowSeaZone)
    ->Arg(kWindowArmyPurchase)
    ->Arg(kWindowNavyPurchase)
    ->Arg(kWindowCountry)
    ->Arg(kWindowEventInfo)
    ->Arg(kWindowMissions)
    ->Arg(kWindowReligion)
    ->Arg(kWindowTradeCentre)
    ->Arg(kWindowColonist)
    ->Arg(kWindowTreasury)
    ->Arg(kWindowBudget)
    ->Arg(kWindowLandTech)
    ->Arg(kWindowNavalTech)
    ->Arg(kWindowLoanOffer)
    ->Arg(kWindowTradeGood)
    ->Unit(benchmark::kMicrosecond);

// The diplomacy window's relations view of England: the list of the
// countries it knows rebuilt, sorted and drawn (aim: 1 ms).
void BM_DiplomacyRelationsList(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  CMainInterface* ui = StartAsEngland(state, screen);
  if (!ui) return;
  ClearProvinceSelection();
  SelectProvince(CapitalOf("ENG"));
  ui->ShowWindow(kWindowDiplomacy);
  auto* window = dynamic_cast<CDiplomacyWindow*>(ui->GetWindow(kWindowDiplomacy));
  if (!window) {
    state.SkipWithError("no diplomacy window");
    return;
  }
  // Every country England could list: its provinces valued, its capital known.
  for (u32 id = 0; id < kCountrySlotCount; ++id) {
    CCountry* country = GetCountry(id);
    if (!country) continue;
    country->RecomputeProvinceStatistics();
    if (IsMapProvince(static_cast<u32>(std::max(country->capital, 0)))) {
      GetProvince(static_cast<u32>(country->capital)).Discover(ui->GetCountryId());
    }
  }
  window->SetView(CDiplomacyWindow::kRelationsView);
  for (auto _ : state) {
    window->RebuildCountryList();
    window->Draw(0);
  }
  state.counters["countries"] = window->CountryList() ? window->CountryList()->LineCount() : 0;
  ClearProvinceSelection();
  DeleteGameObject();
}
BENCHMARK(BM_DiplomacyRelationsList)->Unit(benchmark::kMicrosecond);
// window 3 and 8 with a stack (range 1: 1) or one unit of it (0).
void BM_UnitWindow(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  CMainInterface* ui = StartAsEngland(state, screen);
  if (!ui) return;
  const i32 window = static_cast<i32>(state.range(0));
  const bool stack = state.range(1) != 0;
  const u32 province = CapitalOf("ENG");
  std::vector<CObjectId> made;
  for (int i = 0; i < 20; ++i) {
    const CObjectId id = NewObjectId();
    CNamedObject* unit = window == kWindowNavy
                             ? ui->CreateFleet(province, id, CurrentGameDate(), 5 + i, 2, 4, kNullId, 1, kNullId, kNullId)
                             : ui->CreateArmy(province, id, CurrentGameDate(), 3000 + 100 * i, 500, 10, kNullId, 1,
                                              kNullId, kNullId);
    if (unit) made.push_back(id);
  }
  if (made.size() != 20) {
    state.SkipWithError("the units were not made");
    return;
  }
  ui->ClearUnitSelection();
  for (const CObjectId& id : made) {
    ui->SelectUnit(UnitFromId(id));
    if (!stack) break;
  }
  ui->WindowForSelection();
  CInfoWindow* open = ui->GetWindow(window);
  if (ui->GetOpenWindowId() != window || !open) {
    state.SkipWithError("the unit window did not open");
    return;
  }
  RunWindowFrames(state, *open);
  ui->ShowWindow(kWindowEmpty);
  ClearProvinceSelection();
  DeleteGameObject();
}
BENCHMARK(BM_UnitWindow)
    ->Args({kWindowArmy, 1})
    ->Args({kWindowArmy, 0})
    ->Args({kWindowNavy, 1})
    ->Unit(benchmark::kMicrosecond);
// Windows 5, 6 and 7 over a combat of 20 units a side made in England's
// capital (the land battle; the siege of its city by 20 armies) or the
// first sea (aim: 1 ms).
void BM_CombatWindow(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  CMainInterface* ui = StartAsEngland(state, screen);
  CCountry* france = GetCountry(TagToCountryId("FRA"));
  if (!ui || !france) return;
  const i32 window = static_cast<i32>(state.range(0));
  const bool naval = window == kWindowNavalBattle;
  const u32 province = naval ? FirstSea() : CapitalOf("ENG");
  CProvince& p = GetProvince(province);
  const int kind = naval ? 2 : window == kWindowSiege ? 4 : 1;
  CCombat* combat = AsCombat(p.CreateCombat(CurrentGameDate(), kind, NewObjectId()));
  if (!combat || (kind == 4 && !p.city)) {
    state.SkipWithError("the combat was not made");
    DeleteGameObject();
    return;
  }
  std::vector<CUnit*> ours;
  // A siege's other side is its garrison: France's units would only start
  // a battle in the province.
  const int count = kind == 4 ? 20 : 40;
  for (int i = 0; i < count; ++i) {
    CCountry* owner = i < 20 ? static_cast<CCountry*>(ui) : france;
    const CObjectId id = NewObjectId();
    CNamedObject* made = naval ? owner->CreateFleet(province, id, CurrentGameDate(), 5 + i, 2, 4, kNullId, 1, kNullId, kNullId)
                               : owner->CreateArmy(province, id, CurrentGameDate(), 3000 + 100 * i, 500, 10, kNullId, 1,
                                                   kNullId, kNullId);
    CUnit* unit = made ? UnitFromId(id) : nullptr;
    if (!unit) continue;
    combat->AddUnit(unit, i < 20);
    if (i < 20) ours.push_back(unit);
  }
  if (kind == 4) p.city->SetSiege(combat->GetId());
  ui->ClearUnitSelection();
  for (CUnit* unit : ours) ui->SelectUnit(unit);
  ui->SetSelectionNaval(naval);
  ui->WindowForSelection();
  CInfoWindow* open = ui->GetWindow(window);
  if (ui->GetOpenWindowId() != window || !open) {
    state.SkipWithError("the combat window did not open");
    ClearProvinceSelection();
    DeleteGameObject();
    return;
  }
  RunWindowFrames(state, *open);
  ui->ShowWindow(kWindowEmpty);
  ClearProvinceSelection();
  DeleteGameObject();
}
BENCHMARK(BM_CombatWindow)->Arg(kWindowLandBattle)->Arg(kWindowSiege)->Arg(kWindowNavalBattle)->Unit(benchmark::kMicrosecond);

// The country window's portrait of France: the walk of the 99 countries for
// the maxima and the standing, and the painting (aim: 1 ms).
void BM_CountryWindowSetCountry(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  CMainInterface* ui = StartAsEngland(state, screen);
  if (!ui) return;
  ui->ShowWindow(kWindowCountry);
  auto* window = dynamic_cast<CCountryWindow*>(ui->GetWindow(kWindowCountry));
  const u32 france = TagToCountryId("FRA");
  if (!window || !GetCountry(france)) {
    state.SkipWithError("no country window or no France");
    return;
  }
  for (auto _ : state) window->SetCountry(france);
  ClearProvinceSelection();
  DeleteGameObject();
}
BENCHMARK(BM_CountryWindowSetCountry)->Unit(benchmark::kMicrosecond);
// The centre-of-trade window's delayed tooltip over its value: the walk of
// the 1,472 provinces for those of England's centre, the best 20 listed
// (aim: 1 ms).
void BM_CentreProvinceList(benchmark::State& state) {
  std::unique_ptr<CScreen> screen;
  CMainInterface* ui = StartAsEngland(state, screen);
  if (!ui) return;
  ui->OnCommand(42);
  auto* window = dynamic_cast<CTradeCentreWindow*>(ui->GetWindow(kWindowTradeCentre));
  if (!window || ui->GetOpenWindowId() != kWindowTradeCentre) {
    state.SkipWithError("England's centre of trade did not open");
    return;
  }
  const i32 px = window->x + 190;
  const i32 py = window->y + 20;
  for (auto _ : state) benchmark::DoNotOptimize(window->OnRolloverDelayed(px, py));
  ui->ShowWindow(kWindowEmpty);
  ClearProvinceSelection();
  DeleteGameObject();
}
BENCHMARK(BM_CentreProvinceList)->Unit(benchmark::kMicrosecond);

}  // namespace
