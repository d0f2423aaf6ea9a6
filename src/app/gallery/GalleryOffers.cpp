#include "app/gallery/GalleryShows.h"

#include <memory>

#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/input/Input.h"
#include "core/input/InputEvents.h"
#include "core/keywords/StatementReader.h"
#include "core/time/GameClock.h"
#include "country/diplomacy/Alliance.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Loan.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/requests/RequestBodies.h"
#include "ui/screen/MainInterface.h"
#include "windows/diplomacy/AnswerPopupKinds.h"
#include "windows/diplomacy/PeaceWindow.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz::gallery {
namespace {

// The first answer pop-up of the interface's list, or null.
AnswerPopup* FirstPopup(CMainInterface& ui) {
  for (const CListCell* cell = ui.Popups().GetFirst(); cell; cell = cell->next) {
    if (auto* popup = dynamic_cast<AnswerPopup*>(static_cast<CNamedObject*>(cell->value)); popup && !cell->removed) {
      return popup;
    }
  }
  return nullptr;
}

// The day the peace of Etaples was signed, 3 November 1492.
constexpr CGameDate kEtaples{2, 10, 1492};

bool OpenFirstPopup(CMainInterface& ui) {
  AnswerPopup* popup = FirstPopup(ui);
  if (!popup) return false;
  popup->OpenBox();
  return true;
}

}  // namespace

// The peace window on France, England's enemy of 1492, on its first page or
// on the composition of an offer.
bool ShowPeaceWithFrance(CMainInterface& ui, bool compose) {
  const u32 france = TagToCountryId("FRA");
  if (!GetCountry(france) || !ui.relations || !ui.relations->IsAtWarWith(france)) return false;
  ShowProvince(ui, CapitalOf("FRA"), kWindowDiplomacy);
  ui.targetCountry = france;
  ui.ShowWindow(kWindowPeace);
  auto* window = dynamic_cast<CPeaceWindow*>(ui.GetWindow(kWindowPeace));
  if (!window || ui.GetOpenWindowId() != kWindowPeace) return false;
  if (compose) window->StartComposition(false);
  return true;
}

// Every pop-up gone, unanswered (between the shots).
void ClearPopups(CMainInterface& ui) {
  while (AnswerPopup* popup = FirstPopup(ui)) ui.Popups().RemoveAndDelete(popup);
}

// France's offer of peace with money, as at Etaples: once England is at war
// with France on 3 November 1492, France asks the host, as its King would,
// and the host's offer reaches England's interface as a strip. The campaign's
// war of 1489 ends in a white peace in its first month (three years old,
// nothing taken): England declares war anew first, as Henry VII crossed to
// Calais in October 1492. Ready once the strip waits.
bool FrenchOfferWaits(CMainInterface& ui) {
  static bool declared = false;
  static bool offered = false;
  const u32 france = TagToCountryId("FRA");
  CCountry* king = GetCountry(france);
  if (!king) return true;
  // The months until then pass at the fastest speed a player may choose,
  // the last days at the usual one, so that the offer comes on its day.
  CGameDate near = kEtaples;
  near.AddDays(-10);
  const bool close = !near.IsAfter(CurrentGameDate());
  if (CSettingsFile* settings = SettingsFile()) settings->SetWord(kWordGameSpeed, close ? kDefaultGameSpeed : kMaxGameSpeed);
  if (!ui.IsAtWarWith(france)) {
    if (!declared && ui.CanDeclareWar(france)) {
      ui.RequestSetupWar(france);
      declared = true;
    }
    return false;
  }
  if (kEtaples.IsAfter(CurrentGameDate())) return false;
  if (!offered) {
    const CObjectId war = ui.relations ? ui.relations->GetWarIdWith(france) : CObjectId{};
    if (war.IsNull()) return false;
    ClearPopups(ui);
    CPeaceOffer terms;
    terms.war = war;
    terms.to = ui.GetCountryId();
    // The indemnity of Etaples, 745,000 crowns, in the game's thousands; the
    // host pays no more than France's treasury holds.
    terms.cash = 745.0f;
    king->RequestCreatePeaceOffer(terms);
    offered = true;
    return false;
  }
  if (!FirstPopup(ui)) return false;
  // Game time stands for the two shots: the strip and the box keep its day.
  if (CGameClock* clock = GameClock()) clock->StopGameTime();
  return true;
}

bool ShowFrenchOffer(CMainInterface& ui) {
  ui.CloseContextMenu();
  ui.ShowWindow(kWindowEmpty);
  return FirstPopup(ui) != nullptr;
}

// The waiting offer opened as the player opens it: a click on its strip in
// the column, through the interface's own input. Ready once the box stands.
bool ClickFirstStrip(CMainInterface& ui) {
  AnswerPopup* popup = FirstPopup(ui);
  if (!popup || !popup->IsMinimised() || popup->StripX() < 0) return false;
  const i32 px = popup->StripX() + 8;
  const i32 py = popup->StripY() + 8;
  if (!popup->StripContains(px, py)) return false;
  for (const u32 type : {CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
    auto click = std::make_unique<CInputEvent>(type, IdAll);
    click->Input().x = px;
    click->Input().y = py;
    ui.HandleEvent(*click);
  }
  return !popup->IsMinimised();
}

// Spain's invitation into a military alliance it leads.
bool InviteFromSpain(CMainInterface& ui) {
  ClearPopups(ui);
  const u32 spain = TagToCountryId("SPA");
  if (!GetCountry(spain)) return false;
  auto* alliance = new CAlliance;
  alliance->Init();
  alliance->type = alliance_type::kMilitary;
  alliance->members = {spain};
  // Open while its invitation waits, and running its years as a new
  // alliance does: one that has expired dissolves at the next check, and its
  // invitation lapses with it before it is seen.
  alliance->openOffers = 1;
  alliance->expiry = CurrentGameDate();
  alliance->expiry.AddYears(10);
  alliance->SetId(NewObjectId());
  DiplomacyLists().alliances.AddTail(alliance);
  ui.ShowWindow(kWindowEmpty);
  CPayloadEvent<CAllianceRequestBody> event(CQZEVT_EXEC_INVITE_ALLIANCE, CountryId(ui.GetCountryId()));
  event.Body().alliance = alliance->GetId();
  event.Body().country = spain;
  ui.OnInviteAlliance(event);
  return OpenFirstPopup(ui);
}

// Venice offers England a loan of 300 for three years at 6 %.
bool OfferVenetianLoan(CMainInterface& ui) {
  ClearPopups(ui);
  const u32 venice = TagToCountryId("VEN");
  if (!GetCountry(venice)) return false;
  CGameDate expiry = CurrentGameDate();
  expiry.AddMonths(36);
  CLoanEvent event(CQZEVT_OFFERLOAN, CountryId(ui.GetCountryId()), CountryId(venice), 300.0f, 6, expiry,
                   ui.GetCountryId());
  ui.OnOfferLoan(event);
  return OpenFirstPopup(ui);
}

// The map's menu over France, opened as a right click opens it: the menu
// stands at the pointer and closes once the pointer leaves it, so the map is
// scrolled until French land lies under the pointer wherever it rests.
bool MenuOverFrance(CMainInterface& ui) {
  ClearPopups(ui);
  const u32 france = TagToCountryId("FRA");
  const CCountry* king = GetCountry(france);
  if (!king || !ShowProvince(ui, CapitalOf("FRA"), kWindowEmpty)) return false;
  const CInputPoint mouse = GetMousePosition();
  if (ui.IsOverInterface(mouse.x, mouse.y)) return false;
  // England's campaign knows little of France: its lands are made known, as
  // the King's envoys would know them.
  for (const CListCell* cell = king->ownedProvinces.GetFirst(); cell; cell = cell->next) {
    const u32 id = cell->removed ? 0 : static_cast<u32>(ListValueToInt(cell->value));
    if (IsMapProvince(id)) DiscoverProvince(ui.GetCountryId(), id);
  }
  ui.MarkShadingDue();
  for (const CListCell* cell = king->ownedProvinces.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    const u32 id = static_cast<u32>(ListValueToInt(cell->value));
    if (!IsMapProvince(id)) continue;
    // The province's centre, a little aside from its town's picture.
    const CMapPoint centre = GetProvinceCentre(static_cast<i32>(id));
    for (const CMapPoint at : {CMapPoint{centre.x + 24, centre.y + 24}, CMapPoint{centre.x - 24, centre.y + 24},
                               CMapPoint{centre.x + 24, centre.y - 24}, centre}) {
      // The view moves by whole blocks: the point lands near the pointer.
      const CMapPoint under = ScreenToMap(mouse.x, mouse.y);
      ScrollMapBy(at.x - under.x, at.y - under.y);
      SetMapDirty();
      const CMapPoint now = ScreenToMap(mouse.x, mouse.y);
      if (ProvinceAt(now.x, now.y) != id) continue;
      if (ui.HitTestMap(mouse.x, mouse.y) != MapHit::kForeignLand) continue;
      ui.OpenContextMenu(mouse.x, mouse.y);
      if (ui.GetContextMenu()) return true;
    }
  }
  return false;
}

}  // namespace qz::gallery
