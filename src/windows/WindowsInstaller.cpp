#include "windows/WindowsInstaller.h"

#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/menus/MenuState.h"
#include "country/economy/EconomyHooks.h"
#include "windows/WindowSupport.h"
#include "windows/combat/BattleWindows.h"
#include "windows/combat/SiegeWindow.h"
#include "windows/colonists/ColonistWindow.h"
#include "windows/colonists/MerchantPlacementWindow.h"
#include "windows/diplomacy/AnswerPopupKinds.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/PeaceWindow.h"
#include "windows/country/CountryWindow.h"
#include "windows/country/EventInfoWindow.h"
#include "windows/country/MissionsWindow.h"
#include "windows/country/ReligionWindow.h"
#include "windows/economy/BudgetWindow.h"
#include "windows/economy/LoanOfferWindow.h"
#include "windows/economy/TechWindow.h"
#include "windows/economy/TradeGoodWindow.h"
#include "windows/economy/TreasuryWindow.h"
#include "windows/province/ForeignProvinceWindow.h"
#include "windows/province/ProvinceWindow.h"
#include "windows/province/SeaZoneWindow.h"
#include "windows/purchase/PurchaseUnitWindows.h"
#include "windows/trade/TradeCentreWindow.h"
#include "windows/units/ArmyWindow.h"
#include "windows/units/NavyWindow.h"

namespace qz {

void InstallWindowsArea() {
  auto& makers = InfoWindowMakers();
  makers[kWindowDiplomacy] = [](CMainInterface& owner) -> CInfoWindow* { return new CDiplomacyWindow(owner); };
  makers[kWindowPeace] = [](CMainInterface& owner) -> CInfoWindow* { return new CPeaceWindow(owner); };
  makers[kWindowArmy] = [](CMainInterface& owner) -> CInfoWindow* { return new CArmyWindow(owner); };
  makers[kWindowNavy] = [](CMainInterface& owner) -> CInfoWindow* { return new CNavyWindow(owner); };
  makers[kWindowLandBattle] = [](CMainInterface& owner) -> CInfoWindow* { return new CLandBattleWindow(owner); };
  makers[kWindowSiege] = [](CMainInterface& owner) -> CInfoWindow* { return new CSiegeWindow(owner); };
  makers[kWindowNavalBattle] = [](CMainInterface& owner) -> CInfoWindow* { return new CNavalBattleWindow(owner); };
  makers[kWindowSeaZone] = [](CMainInterface& owner) -> CInfoWindow* { return new CSeaZoneWindow(owner); };
  makers[kWindowOwnProvince] = [](CMainInterface& owner) -> CInfoWindow* { return new CProvinceWindow(owner); };
  makers[kWindowForeignProvince] = [](CMainInterface& owner) -> CInfoWindow* {
    return new CForeignProvinceWindow(owner);
  };
  makers[kWindowArmyPurchase] = [](CMainInterface& owner) -> CInfoWindow* { return new PurchaseArmyWindow(owner); };
  makers[kWindowNavyPurchase] = [](CMainInterface& owner) -> CInfoWindow* { return new PurchaseNavyWindow(owner); };
  makers[kWindowCountry] = [](CMainInterface& owner) -> CInfoWindow* { return new CCountryWindow(owner); };
  makers[kWindowEventInfo] = [](CMainInterface& owner) -> CInfoWindow* { return new CEventInfoWindow(owner); };
  makers[kWindowMissions] = [](CMainInterface& owner) -> CInfoWindow* { return new CMissionsWindow(owner); };
  makers[kWindowReligion] = [](CMainInterface& owner) -> CInfoWindow* { return new CReligionWindow(owner); };
  makers[kWindowTradeCentre] = [](CMainInterface& owner) -> CInfoWindow* { return new CTradeCentreWindow(owner); };
  makers[kWindowColonist] = [](CMainInterface& owner) -> CInfoWindow* { return new CColonistWindow(owner); };
  makers[kWindowTradeCentreCancel] = [](CMainInterface& owner) -> CInfoWindow* {
    return new CMerchantPlacementWindow(owner);
  };
  InstallEconomyWindows();
  InstallAnswerPopups();
  // "View country" of the context menu shows the country it names.
  GetMenuHooks().setCountryWindowCountry = [](CMainInterface& owner, u32 country) {
    if (auto* window = dynamic_cast<CCountryWindow*>(owner.GetWindow(kWindowCountry))) window->SetCountry(country);
  };
  // A building button asks the interface's question about the window's
  // province and the facility it names.
  GetWindowSeams().askConfirmation = [](CMainInterface& ui, i32 action) {
    ui.pending.province = ui.currentProvince;
    ui.pending.facilityKind = ui.chosenFacility;
    ui.AskConfirmation(action);
  };
}

void InstallEconomyWindows() {
  auto& makers = InfoWindowMakers();
  makers[kWindowTreasury] = [](CMainInterface& owner) -> CInfoWindow* { return new CTreasuryWindow(owner); };
  makers[kWindowBudget] = [](CMainInterface& owner) -> CInfoWindow* { return new CBudgetWindow(owner); };
  makers[kWindowLandTech] = [](CMainInterface& owner) -> CInfoWindow* { return new CLandTechWindow(owner); };
  makers[kWindowNavalTech] = [](CMainInterface& owner) -> CInfoWindow* { return new CNavalTechWindow(owner); };
  makers[kWindowLoanOffer] = [](CMainInterface& owner) -> CInfoWindow* { return new CLoanOfferWindow(owner); };
  makers[kWindowTradeGood] = [](CMainInterface& owner) -> CInfoWindow* { return new CTradeGoodWindow(owner); };
  // Stability at its best: the open treasury's stability share goes to the
  // treasury.
  GetEconomyHooks().stabilitySliderToTreasury = [] {
    CMainInterface* ui = CurrentPlayerInterface();
    if (!ui || ui->GetOpenWindowId() != kWindowTreasury) return;
    if (auto* treasury = dynamic_cast<CTreasuryWindow*>(ui->GetWindow(kWindowTreasury))) treasury->MoveStabilityToTreasury();
  };
}

void ShowCountryWindow(CMainInterface& owner, u32 country) {
  owner.ShowWindow(kWindowCountry);
  if (auto* window = dynamic_cast<CCountryWindow*>(owner.GetWindow(kWindowCountry))) window->SetCountry(country);
}

}  // namespace qz
