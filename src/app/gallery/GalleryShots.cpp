#include "app/gallery/GalleryShots.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "app/gallery/GalleryShows.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/units/Unit.h"
#include "ui/screen/MainInterface.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/trade/TradeCentreWindow.h"
#include "windows/units/UnitWindow.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz::gallery {

std::vector<Shot> EnglandShots() {
  std::vector<Shot> shots = {
      // First, so that the squadrons meet in the first weeks of January,
      // before France's admiral gives his own orders for the month.
      {"34-western-squadron-in-battle",
       [](CMainInterface& ui) {
         CUnit* ours = UnitNamed(ui, "Western Squadron");
         if (!ours || !ours->GetBattle()) return false;
         return ShowUnits(ui, {"Western Squadron"});
       },
       std::nullopt, &SquadronsMeet},
      // The peace while England and France are still at war: the war of 1489
      // ends at the first month, and the shots between take game days as the
      // machine's frames come (a busy machine draws fewer a game day), so
      // these come at once after the sea battle.
      {"50-peace-france", [](CMainInterface& ui) { return ShowPeaceWithFrance(ui, false); }},
      {"51-peace-france-composition", [](CMainInterface& ui) { return ShowPeaceWithFrance(ui, true); }},
      {"01-english-capital", [](CMainInterface& ui) { return ShowProvince(ui, CapitalOf("ENG"), kWindowOwnProvince); }},
      {"02-english-capital-choice-panel",
       [](CMainInterface& ui) {
         if (!ShowProvince(ui, CapitalOf("ENG"), kWindowOwnProvince)) return false;
         ui.GetWindow(kWindowOwnProvince)->OnButton(24);
         return true;
       }},
      {"03-english-capital-rollover",
       [](CMainInterface& ui) {
         if (!ShowProvince(ui, CapitalOf("ENG"), kWindowOwnProvince)) return false;
         CRolloverShow& show = RolloverShow();
         show.active = PointAtEntry(ui, 5, show.px, show.py);
         return show.active;
       }},
      {"04-purchase-army", [](CMainInterface& ui) { return ShowProvince(ui, CapitalOf("ENG"), kWindowArmyPurchase); }},
      {"05-purchase-navy", [](CMainInterface& ui) { return ShowProvince(ui, CapitalOf("ENG"), kWindowNavyPurchase); }},
      {"06-french-capital", [](CMainInterface& ui) { return ShowProvince(ui, CapitalOf("FRA"), kWindowForeignProvince); }},
      {"07-frozen-sea", [](CMainInterface& ui) { return ShowProvince(ui, FrozenSea(), kWindowSeaZone); }},
      {"08-stormy-sea", [](CMainInterface& ui) { return ShowProvince(ui, StormySea(), kWindowSeaZone); }},
      {"11-diplomacy-alliances", [](CMainInterface& ui) { return ShowDiplomacy(ui, "ENG", 0); }},
      // England may not know Paris yet: France is picked as the hot keys
      // pick a target, by the interface's diplomacy target.
      {"12-diplomacy-france",
       [](CMainInterface& ui) {
         CDiplomacyWindow* window = ShowDiplomacy(ui, "FRA", 0);
         const u32 france = TagToCountryId("FRA");
         if (!window || !GetCountry(france)) return false;
         if (!window->Target()) window->SelectTarget(france);
         return true;
       }},
      {"13-diplomacy-scotland-war",
       [](CMainInterface& ui) {
         CDiplomacyWindow* window = ShowDiplomacy(ui, "SCO", 0);
         if (!window || !window->Target()) return false;
         window->ExecuteAction(window->Target()->GetCountryId(), 5);
         return true;
       }},
      {"14-diplomacy-relations-by-value", [](CMainInterface& ui) { return ShowDiplomacy(ui, "ENG", 1); }},
      {"15-diplomacy-relations-by-name",
       [](CMainInterface& ui) {
         CDiplomacyWindow* window = ShowDiplomacy(ui, "ENG", 1);
         if (!window) return false;
         window->ToggleSort(true);
         return true;
       }},
      {"54-spanish-invitation", &InviteFromSpain},
      {"55-venetian-loan-offer", &OfferVenetianLoan},
      {"56-menu-over-france", &MenuOverFrance},
      {"57-minimap-armies",
       [](CMainInterface& ui) {
         ClearPopups(ui);
         ui.CloseContextMenu();
         return LocateArmies(ui);
       }},
      {"16-kings-army", [](CMainInterface& ui) { return ShowUnits(ui, {"The King's Army"}); }},
      {"17-kings-army-stack", [](CMainInterface& ui) { return ShowUnits(ui, {"The King's Army", "Northern Levy"}); }},
      {"18-kings-army-reorganise",
       [](CMainInterface& ui) {
         if (!ShowUnits(ui, {"The King's Army"})) return false;
         ui.GetWindow(kWindowArmy)->OnButton(CUnitWindow::kReorganise);
         return true;
       }},
      {"19-channel-fleet", [](CMainInterface& ui) { return ShowUnits(ui, {"Channel Fleet"}); }},
      {"20-western-squadron", [](CMainInterface& ui) { return ShowUnits(ui, {"Western Squadron"}); }},
      {"22-english-country",
       [](CMainInterface& ui) {
         ui.ShowWindow(kWindowCountry);
         return true;
       }},
      {"23-french-country-by-arrow", [](CMainInterface& ui) { return ShowCountryByArrow(ui, "FRA"); }},
      {"24-english-religion",
       [](CMainInterface& ui) {
         ui.ShowWindow(kWindowReligion);
         return true;
       }},
      // The bar's command 42: the centre England's capital trades with.
      {"40-english-centre-of-trade",
       [](CMainInterface& ui) {
         ui.OnCommand(42);
         const u32 shown = CentreLocation(CapitalOf("ENG"));
         if (!IsMapProvince(shown)) return false;
         const CMapPoint centre = GetProvinceCentre(static_cast<i32>(shown));
         SetMapScroll(centre.x, centre.y);
         SetMapDirty();
         return ui.GetOpenWindowId() == kWindowTradeCentre;
       }},
      {"41-merchant-placement-holland", [](CMainInterface& ui) { return ShowCentre(ui, 338, kWindowTradeCentreCancel); }},
      {"25-english-missions-first-month", &ShowFirstOffer, CGameDate{0, 1, 1492}},
      // The economy windows once January's ledger has closed.
      {"27-english-treasury", [](CMainInterface& ui) { return ShowPlain(ui, kWindowTreasury); }, CGameDate{0, 1, 1492}},
      {"28-english-budget", [](CMainInterface& ui) { return ShowPlain(ui, kWindowBudget); }, CGameDate{0, 1, 1492}},
      {"29-land-technology", [](CMainInterface& ui) { return ShowPlain(ui, kWindowLandTech); }},
      {"30-naval-technology", [](CMainInterface& ui) { return ShowPlain(ui, kWindowNavalTech); }},
      {"31-loan-to-austria", &ShowLoanToAustria},
      {"32-good-of-london", [](CMainInterface& ui) { return ShowProvince(ui, CapitalOf("ENG"), kWindowTradeGood); }},
      {"33-gold", [](CMainInterface& ui) { return ShowProvince(ui, GoldProvince(), kWindowTradeGood); }},
      // Then the game runs on: the crossing and the battle in the summer.
      {"35-kings-army-battle-fire", &ShowKingsBattle, std::nullopt,
       [](CMainInterface& ui) { return CrossingReady(ui, true); }},
      {"36-kings-army-battle-shock", &ShowKingsBattle, std::nullopt,
       [](CMainInterface& ui) { return CrossingReady(ui, false); }},
      // France's side falls back, the siege of Boulogne. No assault follows:
      // England's land technology of 1492 is below the level a storm needs.
      {"37-boulogne-siege", &ShowSiege, std::nullopt, &SiegeLaid},
      {"38-boulogne-assault", &ShowStorm, std::nullopt, &StormBegun},
  };
  // France's offer of Etaples comes in the autumn. The months to it take the
  // gallery most of its time, so they run only when asked for.
  if (std::getenv("QZ_GALLERY_AUTUMN") != nullptr) {
    shots.push_back({"52-french-peace-offer-strip", &ShowFrenchOffer, CGameDate{0, 10, 1492}, &FrenchOfferWaits});
    shots.push_back({"53-french-peace-offer-open", &ClickFirstStrip});
  }
  // Last: the scroll stays open over whatever would follow.
  shots.push_back({"44-event-scroll-second-page", &ShowEventScroll});
  return shots;
}

std::vector<Shot> CastileShots() {
  return {
      {"09-portuguese-post", [](CMainInterface& ui) { return ShowProvince(ui, PortuguesePost(), kWindowForeignProvince); }},
      {"10-french-capital", [](CMainInterface& ui) { return ShowProvince(ui, CapitalOf("FRA"), kWindowForeignProvince); }},
      {"21-fleet-of-the-indies", [](CMainInterface& ui) { return ShowUnits(ui, {"Fleet of the Indies"}); }},
      {"42-castile-colonist-island", [](CMainInterface& ui) { return ShowColonistIsland(ui, false); }},
      {"43-castile-trader-column", [](CMainInterface& ui) { return ShowColonistIsland(ui, true); }},
      {"58-castile-natives-band", &ShowNativesBand},
      // The Fall of Granada (2 January) comes on the day of the month
      // Isabella's reign began, the 11th.
      {"26-castile-events", &ShowFirstEvent, CGameDate{11, 0, 1492}},
      // The Alhambra Decree (31 March) comes on the 11th of March and asks
      // Castile whether to hold to the edict.
      {"39-castile-decision", &ShowOpenDecision, CGameDate{12, 2, 1492}},
  };
}

}  // namespace qz::gallery
