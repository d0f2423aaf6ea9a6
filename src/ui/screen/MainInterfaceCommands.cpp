// The main interface's command handler and the button bar's states. Each
// command that does more than one call is a function of its own; the
// context-menu commands join as functions beside them.
#include <initializer_list>

#include "country/province/COTList.h"
#include "country/province/CentreOfTrade.h"
#include "country/province/MapModes.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"

namespace qz {
namespace {

constexpr int kLastZoom = 4;

void Call(void (*slot)()) {
  if (slot) slot();
}

// The centre of trade a province belongs to, as the province id of its host;
// 0 when none.
u32 TradeCentreProvinceOf(u32 provinceId) {
  const auto index = GetMapModeSeams().centreOfTradeIndex;
  const int i = index ? index(provinceId) : -1;
  const CCentreOfTrade* centre = i >= 0 ? CentresOfTrade().At(static_cast<u32>(i)) : nullptr;
  return centre ? centre->GetProvinceId() : 0;
}

}  // namespace

void CMainInterface::SwitchMapMode(int mode) {
  RecolorProvinces(GetCountryId(), mode);
  tradeView = 0;
  buttons_->HideAll();
  ResetButtonLayout();
  MarkShadingDue();
}

void CMainInterface::OnCommand(i32 id) {
  switch (id) {
    case 6:
      if (MapViewState().zoom > 0) SetMapZoom(MapViewState().zoom - 1), SetMapDirty();
      return;
    case 7:
      if (MapViewState().zoom < kLastZoom) SetMapZoom(MapViewState().zoom + 1), SetMapDirty();
      return;
    case 41:
      tradeView = 0;
      ShowWindow(kWindowDiplomacy);
      return;
    case 42:
      tradeView = 0;
      selectedTradeCentre = TradeCentreProvinceOf(static_cast<u32>(capital));
      ShowWindow(kWindowTradeCentre);
      return;
    case 43:
      tradeView = 0;
      ShowWindow(kWindowColonist);
      return;
    // The bar's "place merchant": the centre-of-trade window as a picker.
    case kPlaceMerchantCommand: ShowWindow(kWindowTradeCentreCancel); return;
    case 48: Call(GetOptionsMenuSlots().open); return;
    case 59: Call(GetYearReportSlots().open); return;
    case 60:
      SetCurrentPlayerInterface(this);
      SwitchMapMode(kMapModeIncome);
      if (MapViewState().selectedProvince == 0 && IsMapProvince(static_cast<u32>(capital))) {
        SelectProvince(static_cast<u32>(capital));
      }
      ShowWindow(kWindowForeignProvince);
      return;
    case 61:
      switch (openWindow_) {
        case kWindowDiplomacy: case kWindowTradeGood: case kWindowLandBattle: case kWindowSiege:
        case kWindowNavalBattle: case kWindowArmy: case kWindowNavy: ShowWindow(kWindowEmpty); break;
        default: break;
      }
      SwitchMapMode(kMapModePolitical);
      return;
    case 62:
      if (openWindow_ == kWindowDiplomacy || openWindow_ == kWindowTradeGood) ShowWindow(kWindowEmpty);
      SwitchMapMode(kMapModeTerrain);
      return;
    case 64: ShowWindow(kWindowCountry); return;
    case 65: ShowWindow(kWindowMissions); return;
    // The events that befell the player, from the bar beside the missions.
    case kEventsCommand: ShowWindow(kWindowEventInfo); return;
    case 66: ShowWindow(kWindowTreasury); return;
    case 67: ShowWindow(kWindowBudget); return;
    case 68: ShowWindow(kWindowLandTech); return;
    case 69: ShowWindow(kWindowNavalTech); return;
    case 92:
      if (!YearReportBookOpen()) Call(GetYearReportSlots().open);
      // The book has pages 0 to 31; a value beyond them turns nothing.
      if (const auto turn = GetYearReportSlots().turnToPage; turn && ButtonValue(92) >= 0 && ButtonValue(92) < 32) {
        turn(ButtonValue(92));
      }
      return;
    case 93:
      if (!YearReportBookOpen()) PostPlayerPauseEverywhere();
      return;
    default: OnMenuCommand(id); return;
  }
}

void CMainInterface::UpdateButtonStates() {
  CButtonSet& set = *buttons_;
  auto enable = [&set](std::initializer_list<i32> ids) {
    for (i32 id : ids) set.EnableButton(id);
  };
  auto disable = [&set](std::initializer_list<i32> ids) {
    for (i32 id : ids) set.DisableButton(id);
  };
  enable({64, 65, kEventsCommand});
  if (openWindow_ != kWindowTradeCentre) selectedTradeCentre = MapViewState().selectedProvince;
  enable({43});
  if (colonists < 1.0f) disable({43});
  enable({42, 41, kPlaceMerchantCommand, 6, 7});
  if (MapViewState().zoom == 0) disable({6});
  if (MapViewState().zoom == kLastZoom) disable({7});
  enable({67, 68, 69, 66, 79});
  switch (openWindow_) {
    case kWindowTreasury: disable({66}); break;
    case kWindowBudget: disable({67}); break;
    case kWindowLandTech: disable({68}); break;
    case kWindowNavalTech: disable({69}); break;
    case kWindowTradeCentre: disable({42}); break;
    case kWindowTradeCentreCancel: disable({42, kPlaceMerchantCommand}); break;
    case kWindowDiplomacy: disable({41}); break;
    case kWindowColonist: disable({43}); break;
    default: break;
  }
  switch (openWindow_) {
    case kWindowPeace: disable({43, 42, 41, 64, 65, kEventsCommand, 66, 67, 68, 69, 79, 61, 60, 62}); break;
    case kWindowDiplomacy: case kWindowTradeCentre: case kWindowColonist: case kWindowTradeCentreCancel:
      disable({61, 60, 62});
      break;
    default: enable({61, 60, 62}); break;
  }
  // The book covers the map: under it the column would take its clicks.
  ShowShortcutColumn(!YearReportBookOpen());
}

}  // namespace qz
