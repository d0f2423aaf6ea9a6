#include "app/gallery/WindowGallery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/king/AIKing.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/WindowProc.h"
#include "core/events/EventClasses.h"
#include "core/files/SettingsFile.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/Alliance.h"
#include "core/files/SettingsFile.h"
#include "core/input/Input.h"
#include "core/time/GameClock.h"
#include "core/keywords/StatementReader.h"
#include "country/diplomacy/DiplomacyLists.h"
#include "country/diplomacy/PeaceOffer.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/Loan.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/requests/RequestBodies.h"
#include "ui/menus/SelectionDots.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/combat/Combat.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitStack.h"
#include "core/events/Scheduler.h"
#include "core/input/InputEvents.h"
#include "events/game/EventArchive.h"
#include "events/missions/Mission.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "reports/messages/EventWindow.h"
#include "reports/messages/MessageCenter.h"
#include "ui/map/IconLayout.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/ScrollBox.h"
#include "windows/WindowSupport.h"
#include "windows/colonists/ColonistWindow.h"
#include "windows/combat/SiegeWindow.h"
#include "windows/trade/TradeCentreWindow.h"
#include "windows/diplomacy/AnswerPopupKinds.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "windows/diplomacy/PeaceWindow.h"
#include "windows/country/CountryWindow.h"
#include "windows/country/EventInfoWindow.h"
#include "windows/country/MissionsWindow.h"
#include "windows/province/ProvinceWindow.h"
#include "windows/units/UnitWindow.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {

// Frames a shot stands before it is captured, and frames to wait for the
// capture before the driver gives up on it.
constexpr int kSettleFrames = 40;
constexpr int kCaptureFrames = 20000;
constexpr int kStartFrames = 60;

struct Shot {
  const char* name;
  // Sets the subject up and opens the window; false when the world holds no
  // subject for it (the shot is skipped).
  std::function<bool(CMainInterface&)> open;
  // The game date from which the shot may be taken (the game runs on until
  // then); none: at once.
  std::optional<CGameDate> from = std::nullopt;
  // Asked every frame until it answers true (the game runs on meanwhile);
  // none: at once. It may give the orders that bring the subject about.
  std::function<bool(CMainInterface&)> ready = nullptr;
};

// Frames a shot may wait for its date before it is skipped.
constexpr int kDateFrames = 60000;

bool DateReached(const CGameDate& from) { return !from.IsAfter(CurrentGameDate()); }

// The country window on the first country the next arrow reaches that has
// the tag (pressing it as the player would, at most once round the ids).
// The arrows pass over countries whose capital the player has not seen, and
// the campaign's England knows only its own lands and their neighbours: the
// shot first shows the player that capital, as a traveller's report would.
bool ShowCountryByArrow(CMainInterface& ui, const char* tag) {
  ui.ShowWindow(kWindowCountry);
  auto* window = dynamic_cast<CCountryWindow*>(ui.GetWindow(kWindowCountry));
  const u32 wanted = TagToCountryId(tag);
  const CCountry* country = GetCountry(wanted);
  if (!window || !country || country->capital <= 0 || !IsMapProvince(static_cast<u32>(country->capital))) return false;
  GetProvince(static_cast<u32>(country->capital)).knownBy[ui.GetCountryId()] = 1;
  for (int press = 0; press < 99 && window->ShownCountry() != wanted; ++press) {
    window->SetCountry(NextShownCountry(window->ShownCountry(), 1, ui.GetCountryId()));
  }
  return window->ShownCountry() == wanted;
}

// The event window with its first line picked.
bool ShowFirstEvent(CMainInterface& ui) {
  ui.ShowWindow(kWindowEventInfo);
  auto* window = dynamic_cast<CEventInfoWindow*>(ui.GetWindow(kWindowEventInfo));
  if (!window || !window->EventList() || window->EventList()->LineCount() == 0) return false;
  const CGameDate today = CurrentGameDate();
  for (const CDatedId& entry : ui.archivedGameEvents) {
    if (!ArchivedEventHasFired(entry, today)) continue;
    window->ShowEventInfo(&entry);
    return window->PanelShown();
  }
  return false;
}

// A button of a window clicked as the player clicks it: pressed and let go
// over its middle.
void ClickButtonOf(CDrawable& window, const CPictureButton* button) {
  if (!button) return;
  for (const u32 type : {CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
    auto click = std::make_unique<CInputEvent>(type, IdAll);
    click->Input().x = button->x + button->GetWidth() / 2;
    click->Input().y = button->y + button->GetHeight() / 2;
    window.HandleEvent(*click);
  }
}

// An event told on its scroll, unrolled and turned to its second page: the
// page buttons with the page's number between them.
bool ShowEventScroll(CMainInterface& ui) {
  // A text of distinct sentences, so that each page shows lines of its own.
  const std::string text =
      "After ten years of war and a siege of eight months, Boabdil hands the keys of the Alhambra to the "
      "Catholic Monarchs. The last Moorish kingdom of Iberia passes to the crowns of Castile and Aragon. "
      "The terms of the surrender promise the Muslims of Granada their mosques, their laws and their goods. "
      "Boabdil rides south to the Alpujarras, where a small lordship is left to him. At the top of the pass "
      "he turns to look back on the city, and his mother bids him weep like a woman for what he could not "
      "hold like a man. In Santa Fe the camp breaks up; the soldiers go home, and the Queen turns at last to "
      "the Genoese who asks for ships to sail west.";
  CEventWindow* window = OpenEventWindow("The Fall of Granada", "2 January 1492", text, ui.capital);
  if (!window) return false;
  ClickButtonOf(*window, window->ScrollButton());
  ClickButtonOf(*window, window->PageRightButton());
  return !window->IsRolledUp() && window->CurrentPage() == 1;
}

// The missions window with its first offer picked.
bool ShowFirstOffer(CMainInterface& ui) {
  ui.ShowWindow(kWindowMissions);
  auto* window = dynamic_cast<CMissionsWindow*>(ui.GetWindow(kWindowMissions));
  if (!window) return false;
  for (const CObjectId& id : ui.missions) {
    if (const missions::CMission* mission = FindShownMission(id)) {
      window->ShowMissionDetail(mission);
      return true;
    }
  }
  return true;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool ShowProvince(CMainInterface& ui, u32 id, i32 window) {
  if (!IsMapProvince(id)) return false;
  ClearProvinceSelection();
  SelectProvince(id);
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(id));
  SetMapScroll(centre.x, centre.y);
  SetMapDirty();
  ui.ShowWindow(window);
  return true;
}

// The screen point over the first layout entry of a kind in the open
// province window (the middle of its button), or false.
bool PointAtEntry(CMainInterface& ui, u32 kind, i32& px, i32& py) {
  const CProvince* province = SelectedProvince();
  CInfoWindow* window = ui.GetWindow(kWindowOwnProvince);
  if (!province || !window) return false;
  const auto* layout = dynamic_cast<const CIconLayout*>(province->picture);
  if (!layout) return false;
  for (const CIconLayoutEntry& entry : layout->entries) {
    if (entry.kind != kind) continue;
    const CInterfaceButton* button = ui.GetButton(entry.extra);
    // The middle of the picture's lower part, where every frame has ground.
    px = window->x + entry.x + (button ? button->GetWidth() / 2 : 8);
    py = window->y + entry.y + (button ? button->GetHeight() - 8 : 8);
    return true;
  }
  return false;
}

// The instant tooltip of the open window at a point, drawn in a box beside
// it: the gallery shows what the player would read there.
class CRolloverShow : public CDrawable {
 public:
  int Draw(u32) override {
    CMainInterface* ui = CurrentPlayerInterface();
    if (!active || !ui) return 0;
    CInfoWindow* window = ui->GetWindow(ui->GetOpenWindowId());
    const char* text = window ? window->OnRolloverInstant(px, py) : nullptr;
    CImage* screen = GetScreenImage();
    if (!text || !screen) return 0;
    CScrollBox box(200, 200, 0);
    box.SetFont(RegularFont());
    box.textColour = RgbTo16(255, 255, 255);
    box.SetSurface(screen);
    box.AddText(text);
    const i32 bx = px + 12, by = py + 12;
    const i32 h = box.GetTotalHeight() + 8;
    for (i32 y = by - 4; y < by + h && y < screen->height; ++y) {
      for (i32 x = bx - 4; x < bx + 204 && x < screen->width; ++x) {
        if (x >= 0 && y >= 0) reinterpret_cast<u16*>(screen->Row(y))[x] = RgbTo16(40, 28, 16);
      }
    }
    box.SetPosition(bx, by);
    box.Draw(0);
    return 0;
  }
  bool active = false;
  i32 px = 0;
  i32 py = 0;
};

CRolloverShow& RolloverShow() {
  static CRolloverShow show;
  return show;
}

// The capital of a country by tag (0 without one).
u32 CapitalOf(const char* tag) {
  const CCountry* country = GetCountry(TagToCountryId(tag));
  return country && country->capital > 0 ? static_cast<u32>(country->capital) : 0;
}

// The first sea that freezes and has its winter, else the first that freezes.
u32 FrozenSea() {
  u32 freezing = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.IsSea() || !p.freezes) continue;
    if (p.IsWinter()) return id;
    if (freezing == 0) freezing = id;
  }
  return freezing;
}

// A sea in a storm, one that is not frozen over first.
u32 StormySea() {
  u32 frozen = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.IsSea() || !p.storm) continue;
    if (!(p.freezes && p.IsWinter())) return id;
    if (frozen == 0) frozen = id;
  }
  return frozen;
}

u32 PortuguesePost() {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.tradingPost && p.owner && SameText(p.owner->GetTag(), "POR")) return id;
  }
  return 0;
}

bool ShowPlain(CMainInterface& ui, i32 window) {
  ui.ShowWindow(window);
  return ui.GetOpenWindowId() == window;
}

// The loan offer to the Habsburgs, as the diplomacy window's action opens it.
bool ShowLoanToAustria(CMainInterface& ui) {
  const u32 austria = TagToCountryId("HAB");
  if (!GetCountry(austria)) return false;
  ui.ShowWindow(kWindowDiplomacy);
  ui.targetCountry = austria;
  return ShowPlain(ui, kWindowLoanOffer);
}

// The first land province that yields gold, 0 without one.
u32 GoldProvince() {
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsLand() && p.goods && p.goods->index == 2) return id;
  }
  return 0;
}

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

// The first answer pop-up of the interface's list, or null.
AnswerPopup* FirstPopup(CMainInterface& ui) {
  for (const CListCell* cell = ui.Popups().GetFirst(); cell; cell = cell->next) {
    if (auto* popup = dynamic_cast<AnswerPopup*>(static_cast<CNamedObject*>(cell->value)); popup && !cell->removed) {
      return popup;
    }
  }
  return nullptr;
}

// Every pop-up gone, unanswered (between the shots).
void ClearPopups(CMainInterface& ui) {
  while (AnswerPopup* popup = FirstPopup(ui)) ui.Popups().RemoveAndDelete(popup);
}

// The day the peace of Etaples was signed, 3 November 1492.
constexpr CGameDate kEtaples{2, 10, 1492};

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

bool OpenFirstPopup(CMainInterface& ui) {
  AnswerPopup* popup = FirstPopup(ui);
  if (!popup) return false;
  popup->OpenBox();
  return true;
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

// "Locate armies" on the minimap: a dot on every province with an army.
bool LocateArmies(CMainInterface& ui) {
  CSelectionDots* dots = ui.GetSelectionDots();
  if (!dots) return false;
  ui.ShowWindow(kWindowEmpty);
  // Mode 1 marks the armies.
  dots->RefreshDots(1);
  return !dots->marked.empty();
}

// The diplomacy window opened on a country's capital in a view; null when
// the country or its window is missing.
CDiplomacyWindow* ShowDiplomacy(CMainInterface& ui, const char* tag, i32 view) {
  if (!ShowProvince(ui, CapitalOf(tag), kWindowDiplomacy)) return nullptr;
  auto* window = dynamic_cast<CDiplomacyWindow*>(ui.GetWindow(kWindowDiplomacy));
  if (window) window->SetView(view);
  return window;
}

// The player's unit of that name, or null.
CUnit* UnitNamed(CMainInterface& ui, std::string_view name) {
  CUnit* found = nullptr;
  ui.units.Each([&](CNamedObject* object) {
    auto* unit = dynamic_cast<CUnit*>(object);
    if (unit && !found && SameText(unit->GetName(), name)) found = unit;
  });
  return found;
}

// Selects the named units (all that exist) and opens their window over the
// first one's place; false when the first is missing.
bool ShowUnits(CMainInterface& ui, std::initializer_list<std::string_view> names) {
  ui.ClearUnitSelection();
  CUnit* first = nullptr;
  for (std::string_view name : names) {
    CUnit* unit = UnitNamed(ui, name);
    if (!unit) continue;
    if (!first) first = unit;
    ui.SelectUnit(unit);
  }
  if (!first) return false;
  u32 place = first->GetLocation();
  if (const CLandUnit* army = first->AsLandUnit(); army && army->carrier) place = army->carrier->GetLocation();
  if (IsMapProvince(place)) {
    const CMapPoint centre = GetProvinceCentre(static_cast<i32>(place));
    SetMapScroll(centre.x, centre.y);
    SetMapDirty();
  }
  ui.WindowForSelection();
  return true;
}

// The first unit of a country by name, or null.
CUnit* CountryUnitNamed(const char* tag, std::string_view name) {
  CCountry* country = GetCountry(TagToCountryId(tag));
  CUnit* found = nullptr;
  if (!country) return nullptr;
  country->units.Each([&](CNamedObject* object) {
    auto* unit = dynamic_cast<CUnit*>(object);
    if (unit && !found && SameText(unit->GetName(), name)) found = unit;
  });
  return found;
}

// The Norman squadron is ordered out of its port into the sea where the
// Western Squadron keeps the Channel, as France's admiral would; ready when
// the two fight there.
bool SquadronsMeet(CMainInterface& ui) {
  static bool ordered = false;
  CUnit* ours = UnitNamed(ui, "Western Squadron");
  CUnit* theirs = CountryUnitNamed("FRA", "Squadron of Normandy");
  if (!ours || !theirs) return true;
  if (!ordered) {
    ordered = true;
    CUnitStack stack;
    stack.Add(theirs);
    stack.QueueDestination(ours->GetLocation(), 1);
  }
  return ours->GetBattle() != nullptr;
}

// The game speed while a shot's subject is far off (the fastest), and while
// a battle's phase stands for its picture (the slowest: the phase must not
// end before the capture).
void SetGameSpeed(u32 speed) {
  if (CSettingsFile* settings = SettingsFile()) settings->SetWord(kWordGameSpeed, speed);
}

// Where the King's Army crosses: it boards the Channel Fleet in the bight off
// England's capital and lands at Boulogne, where the Army of Picardy stands.
constexpr u32 kChannelCrossing = 251;
constexpr u32 kBoulogne = 281;
constexpr u32 kNormandyPort = 280;

// The King's Army carried over the Channel onto the Army of Picardy, by the
// orders a player gives: the war of 1489 ends in a white peace at the first
// month (three years old, nothing taken), England declares war anew once a
// diplomat can go, the fleet puts out into the bight, the army boards it
// and lands at Boulogne. Ready when the army fights there in the phase
// asked for (fire or shock). Then the siege of the town: who wins the battle
// is the dice's, and they fall otherwise whenever anything earlier in the
// campaign draws one more, so once both phases are pictured France's side
// falls back from the field as a side whose morale broke would, and the
// King's Army, holding it, lays siege.
// Each step of the crossing and the siege has a number of game days: a step
// that has not come about by then gives its shots up (the gallery names the
// step and goes on) rather than holding the whole gallery until its time
// runs out.
// Who stands in a province, by name and country, for the messages of a step
// given up.
std::string UnitsIn(u32 province) {
  std::string names = "in " + std::to_string(province) + ":";
  GetProvince(province).units->Each([&names](CNamedObject* object) {
    if (const auto* unit = dynamic_cast<const CUnit*>(object)) {
      // Piece by piece: GCC 12's optimiser takes the chain of temporaries
      // for an overlapping copy and warns.
      names += ' ';
      names += unit->GetName();
      names += " (";
      names += std::to_string(unit->GetOwnerId());
      names += ')';
    }
  });
  return names;
}

class CLandingOrders {
 public:
  bool Ready(CMainInterface& ui, bool fire) {
    CUnit* king = UnitNamed(ui, "The King's Army");
    CUnit* fleet = UnitNamed(ui, "Channel Fleet");
    const u32 france = TagToCountryId("FRA");
    if (!king || !fleet || !GetCountry(france) || !IsMapProvince(kBoulogne)) {
      std::fprintf(stderr, "gallery: the crossing has no %s\n", !king ? "King's Army" : !fleet ? "Channel Fleet" : "France");
      return true;
    }
    if (const CCombat* battle = AsCombat(king->GetBattle())) {
      if ((battle->firePhase != 0) != fire) return !Waiting();
      SetGameSpeed(0);
      return true;
    }
    if (step_ >= kLanded) return true;  // landed and the battle is over, or given up: nothing to show
    SetGameSpeed(kMaxGameSpeed);
    Advance(ui, *king, *fleet, france);
    return !Waiting();
  }

  // Ready when the King's Army besieges Boulogne; the game runs at its
  // fastest until the siege is laid, at its slowest while it stands.
  bool SiegeLaid(CMainInterface& ui) {
    CUnit* king = UnitNamed(ui, "The King's Army");
    if (!king || step_ == kGivenUp) return true;
    if (step_ < kSiege) NextStep(kSiege);
    const CCombat* siege = AsCombat(king->GetSiege());
    if (siege && siege->Kind() == combat_kind::kSiege) {
      SetGameSpeed(0);
      return true;
    }
    if (CCombat* battle = AsCombat(king->GetBattle()); battle && !routed_) {
      routed_ = true;
      CCombatSide& french = battle->Attacker().units.Contains(king) ? battle->Defender() : battle->Attacker();
      french.OrderRetreat(0);
    }
    // Beaten, the King's Army has left the town: no siege comes.
    if (!king->GetCombat() && king->GetLocation() != kBoulogne) {
      std::fprintf(stderr, "gallery: the King's Army left Boulogne without a siege\n");
      return true;
    }
    SetGameSpeed(kMaxGameSpeed);
    return !Waiting();
  }

 private:
  static constexpr int kLanded = 4;
  static constexpr int kSiege = 5;
  static constexpr int kGivenUp = 6;
  // The game days a step may take: the longest, the first, waits for the
  // peace of the first month and a diplomat.
  static constexpr i32 kStepDays = 120;

  static void Order(CUnit& unit, u32 province) {
    CUnitStack stack;
    stack.Add(&unit);
    stack.QueueDestination(province, 1);
  }
  void NextStep(int step) {
    step_ = step;
    const CGameDate today = CurrentGameDate();
    stepFrom_ = today;
    std::fprintf(stderr, "gallery: the crossing's step %d on %d.%d.%d\n", step_, today.day + 1, today.month + 1,
                 today.year);
  }
  // The step is still within its days; past them it is given up.
  bool Waiting() {
    if (step_ == kGivenUp) return false;
    if (!stepFrom_) stepFrom_ = CurrentGameDate();
    if (CurrentGameDate().DayNumber() - stepFrom_->DayNumber() <= kStepDays) return true;
    std::fprintf(stderr, "gallery: the crossing's step %d did not come about in %d days (%s): given up\n", step_,
                 kStepDays, where_);
    step_ = kGivenUp;
    return false;
  }
  void Advance(CMainInterface& ui, CUnit& king, CUnit& fleet, u32 france) {
    const bool aboard = king.AsLandUnit() && king.AsLandUnit()->carrier;
    std::snprintf(where_, sizeof where_, "the army in %u, %zu steps ahead, %s; the fleet in %u, %zu steps ahead%s; %s",
                  king.GetLocation(), king.Path().size(), aboard ? "aboard" : "ashore", fleet.GetLocation(),
                  fleet.Path().size(), fleet.GetCombat() ? ", fighting" : "", (UnitsIn(kChannelCrossing) + "; " + UnitsIn(fleet.GetLocation())).c_str());
    switch (step_) {
      case 0:
        if (!ui.IsAtWarWith(france) && ui.CanDeclareWar(france)) {
          ui.RequestSetupWar(france);
          NextStep(1);
        }
        return;
      case 1:
        if (!ui.IsAtWarWith(france)) return;
        // France plays no more here: its squadron, sent at the Western
        // Squadron for the sea battle, would lie on in the bight's mouth,
        // where the Channel Fleet's march to the bight stops. It sails home.
        if (CUnit* normandy = CountryUnitNamed("FRA", "Squadron of Normandy")) Order(*normandy, kNormandyPort);
        Order(fleet, kChannelCrossing);
        // The Western Squadron keeps the bight while the army crosses.
        if (CUnit* escort = UnitNamed(ui, "Western Squadron")) Order(*escort, kChannelCrossing);
        NextStep(2);
        return;
      case 2:
        // A fleet that stopped short (a storm in its way, say) is sent on
        // again, as a player would.
        if (fleet.GetLocation() != kChannelCrossing && fleet.Path().empty() && !fleet.GetCombat()) {
          Order(fleet, kChannelCrossing);
        }
        if (fleet.GetLocation() != kChannelCrossing || !fleet.Path().empty()) return;
        // Boarding takes the roomiest fleet in the bight: the Western
        // Squadron, there first or emptier, carries the army as well.
        if (king.AsLandUnit() && king.AsLandUnit()->carrier) {
          // A fleet lands troops only on a shore its country knows.
          GetProvince(kBoulogne).Discover(ui.GetCountryId());
          Order(king, kBoulogne);
          NextStep(3);
        } else if (king.Path().empty()) {
          Order(king, kChannelCrossing);
        }
        return;
      case 3:
        if (king.GetLocation() == kBoulogne && !king.GetBattle()) NextStep(kLanded);
        return;
      default: return;
    }
  }
  int step_ = 0;
  // Where the army and the fleet stood at the last frame, named when a step
  // is given up.
  char where_[512] = "";
  // The day the step began (the first: the first frame the gallery asks).
  std::optional<CGameDate> stepFrom_;
  bool routed_ = false;
};

CLandingOrders& Landing() {
  static CLandingOrders orders;
  return orders;
}

// The King's Army in its battle at Boulogne, the map over it.
bool ShowKingsBattle(CMainInterface& ui) {
  CUnit* king = UnitNamed(ui, "The King's Army");
  if (!king || !king->GetBattle()) return false;
  return ShowUnits(ui, {"The King's Army"}) && ui.GetOpenWindowId() == kWindowLandBattle;
}

// The siege window over the King's Army before Boulogne, its three buttons.
bool ShowSiege(CMainInterface& ui) {
  CUnit* king = UnitNamed(ui, "The King's Army");
  if (!king || !king->IsBesieging()) return false;
  return ShowUnits(ui, {"The King's Army"}) && ui.GetOpenWindowId() == kWindowSiege;
}

// The storm of Boulogne once the siege stands. England's land technology of
// 1492 allows none, so the gallery gives it the first level, as the years
// would, and presses the siege window's assault once it is enabled (the
// besiegers' morale may first have to come back from the battle).
bool StormBegun(CMainInterface& ui) {
  // Like the crossing's steps, the storm gives its shot up after 120 game
  // days rather than holding the gallery.
  static std::optional<CGameDate> askedFrom;
  if (!askedFrom) askedFrom = CurrentGameDate();
  if (CurrentGameDate().DayNumber() - askedFrom->DayNumber() > 120) {
    std::fprintf(stderr, "gallery: the storm did not come about in 120 days: given up\n");
    return true;
  }
  CUnit* king = UnitNamed(ui, "The King's Army");
  if (!king) return true;
  if (const CCombat* now = AsCombat(king->GetCombat()); now && now->Kind() == combat_kind::kAssault) return true;
  if (!king->IsBesieging()) return false;
  CCountry* england = GetCountry(ui.GetCountryId());
  if (england && england->technology && england->GetLandLevel() < 1) england->technology->SetLevel(kLandTech, 1);
  if (ui.GetOpenWindowId() != kWindowSiege) ShowUnits(ui, {"The King's Army"});
  CInterfaceButton* assault = ui.GetButton(CSiegeWindow::kAssault);
  if (assault && assault->disabled == 0 && assault->listener) assault->listener->OnButton(CSiegeWindow::kAssault);
  return false;
}

bool ShowStorm(CMainInterface& ui) {
  return ShowUnits(ui, {"The King's Army"}) && ui.GetOpenWindowId() == kWindowLandBattle;
}

// The centre of trade of a province in window 4 or 15, the map over it.
bool ShowCentre(CMainInterface& ui, u32 province, i32 window) {
  if (!IsMapProvince(province) || !GetProvince(province).cot) return false;
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(province));
  SetMapScroll(centre.x, centre.y);
  SetMapDirty();
  ui.selectedTradeCentre = province;
  ui.ShowWindow(window);
  return ui.GetOpenWindowId() == window;
}

// No neighbour of the province is land.
bool IsIsland(const CProvince& p) {
  const CProvinceNeighbours& neighbours = p.Neighbours();
  for (int i = 0; i < neighbours.GetCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).IsLand()) return false;
  }
  return true;
}

// The empty island (land without land neighbours, nobody's) nearest the
// player's capital where natives still live, else the nearest empty one,
// picked in the colonist window: for Castile the Canaries, whose Guanches
// held La Palma and Tenerife in 1492. With a point, the tooltip of the
// send-trader button beside it. Castile's campaign knows little beyond its
// coasts: the island is made known first, as the news of the conquest would.
bool ShowColonistIsland(CMainInterface& ui, bool traderTip) {
  if (!IsMapProvince(static_cast<u32>(std::max(ui.capital, 0)))) return false;
  const CMapPoint home = GetProvinceCentre(ui.capital);
  u32 best = 0;
  i64 bestDistance = 0;
  bool bestPeopled = false;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.IsLand() || p.owner || !IsIsland(p) || !p.IsCoastal()) continue;
    const CMapPoint at = GetProvinceCentre(static_cast<i32>(id));
    const i64 d = i64{at.x - home.x} * (at.x - home.x) + i64{at.y - home.y} * (at.y - home.y);
    const bool peopled = p.natives > 0;
    if (best != 0 && bestPeopled && !peopled) continue;
    if (best == 0 || (peopled && !bestPeopled) || d < bestDistance) best = id, bestDistance = d, bestPeopled = peopled;
  }
  if (best == 0) return false;
  DiscoverProvince(ui.GetCountryId(), best);
  ui.MarkShadingDue();
  std::fprintf(stderr, "gallery: colonists for %s (province %u)\n", GetProvince(best).GetName(), best);
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(best));
  SetMapScroll(centre.x, centre.y);
  SetMapDirty();
  ui.ShowWindow(kWindowColonist);
  auto* window = dynamic_cast<CColonistWindow*>(ui.GetWindow(kWindowColonist));
  if (!window || !window->SetTarget(best)) return false;
  if (!traderTip) return true;
  CRolloverShow& show = RolloverShow();
  const CButton& trader = window->SendTraderButton();
  show.px = trader.x + trader.GetWidth() / 2;
  show.py = trader.y + trader.GetHeight() / 2;
  show.active = true;
  return true;
}

// The nearest land nobody holds whose people are still a band (fewer than
// 31), picked in the colonist window, so that the band is seen before its
// camp in the window's box and on the map beside it. Made known first, as
// for the island.
bool ShowNativesBand(CMainInterface& ui) {
  if (!IsMapProvince(static_cast<u32>(std::max(ui.capital, 0)))) return false;
  const CMapPoint home = GetProvinceCentre(ui.capital);
  u32 best = 0;
  i64 bestDistance = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.IsLand() || p.owner || !p.IsCoastal() || p.natives <= 0 || p.natives >= 31) continue;
    const CMapPoint at = GetProvinceCentre(static_cast<i32>(id));
    const i64 d = i64{at.x - home.x} * (at.x - home.x) + i64{at.y - home.y} * (at.y - home.y);
    if (best == 0 || d < bestDistance) best = id, bestDistance = d;
  }
  if (best == 0) return false;
  DiscoverProvince(ui.GetCountryId(), best);
  ui.MarkShadingDue();
  std::fprintf(stderr, "gallery: a band of %d natives in %s (province %u)\n",
               static_cast<int>(GetProvince(best).natives), GetProvince(best).GetName(), best);
  const CMapPoint centre = GetProvinceCentre(static_cast<i32>(best));
  SetMapScroll(centre.x, centre.y);
  SetMapDirty();
  ui.ShowWindow(kWindowColonist);
  auto* window = dynamic_cast<CColonistWindow*>(ui.GetWindow(kWindowColonist));
  return window && window->SetTarget(best);
}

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
       [](CMainInterface& ui) { return Landing().Ready(ui, true); }},
      {"36-kings-army-battle-shock", &ShowKingsBattle, std::nullopt,
       [](CMainInterface& ui) { return Landing().Ready(ui, false); }},
      // France's side falls back, the siege of Boulogne. No assault follows:
      // England's land technology of 1492 is below the level a storm needs.
      {"37-boulogne-siege", &ShowSiege, std::nullopt, [](CMainInterface& ui) { return Landing().SiegeLaid(ui); }},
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
  };
}

class CGalleryDriver {
 public:
  explicit CGalleryDriver(std::filesystem::path folder) : folder_(std::move(folder)) {
    const char* country = std::getenv("QZ_COUNTRY");
    shots_ = country && SameText(country, "SPA") ? CastileShots() : EnglandShots();
    KeepOnly(std::getenv("QZ_GALLERY_ONLY"));
  }

  void Frame() {
    CMainInterface* ui = CurrentPlayerInterface();
    if (!ui || finished_) return;
    if (started_ < kStartFrames) {
      ++started_;
      return;
    }
    HoldFrancesKing();
    if (waiting_) return WaitForCapture();
    if (settle_ > 0) {
      if (--settle_ == 0) MarkReady();
      return;
    }
    NextShot(*ui);
  }

 private:
  // With a list of shot numbers ("52,53"), only those shots are taken.
  void KeepOnly(const char* list) {
    if (!list || !*list) return;
    std::vector<std::string> wanted;
    std::string number;
    for (const char* c = list;; ++c) {
      if (*c == ',' || *c == '\0') {
        if (!number.empty()) wanted.push_back(number + "-");
        number.clear();
        if (*c == '\0') break;
      } else if (*c != ' ') {
        number += *c;
      }
    }
    std::erase_if(shots_, [&](const Shot& shot) {
      return std::none_of(wanted.begin(), wanted.end(),
                          [&](const std::string& w) { return std::string_view(shot.name).starts_with(w); });
    });
  }

  // The shots show France as the campaign placed it: the Squadron of
  // Normandy sent at the Western Squadron, the war of 1489 ending in the
  // first month, the Army of Picardy standing at Boulogne. France's computer
  // player would move its fleets and armies and offer its own peace first.
  void HoldFrancesKing() {
    if (franceHeld_) return;
    if (CAIKing* king = ActiveKingOf(TagToCountryId("FRA"))) {
      king->Stop();
      franceHeld_ = true;
    }
  }

  void NextShot(CMainInterface& ui) {
    RolloverShow().active = false;
    while (next_ < shots_.size()) {
      const Shot& shot = shots_[next_];
      // A shot of a later day waits while the game runs on.
      if (shot.from && !DateReached(*shot.from) && ++dateWait_ < kDateFrames) return;
      if (shot.ready && !shot.ready(ui) && ++dateWait_ < kDateFrames) return;
      dateWait_ = 0;
      ++next_;
      if (!shot.open(ui)) {
        std::fprintf(stderr, "gallery: no subject for %s\n", shot.name);
        continue;
      }
      current_ = shot.name;
      settle_ = kSettleFrames;
      return;
    }
    finished_ = true;
    std::ofstream(folder_ / "done") << "done\n";
    RequestQuit(0);
  }

  void MarkReady() {
    std::ofstream(folder_ / (current_ + ".ready")) << current_ << "\n";
    waiting_ = true;
    waited_ = 0;
  }

  void WaitForCapture() {
    std::error_code error;
    if (std::filesystem::exists(folder_ / (current_ + ".ready"), error) && ++waited_ < kCaptureFrames) return;
    waiting_ = false;
  }

  std::filesystem::path folder_;
  std::vector<Shot> shots_;
  std::size_t next_ = 0;
  std::string current_;
  int started_ = 0;
  int settle_ = 0;
  int waited_ = 0;
  int dateWait_ = 0;
  bool waiting_ = false;
  bool finished_ = false;
  bool franceHeld_ = false;
};

}  // namespace

void InstallWindowGallery() {
  const char* folder = std::getenv("QZ_GALLERY");
  if (!folder || !*folder) return;
  static std::unique_ptr<CGalleryDriver> driver;
  driver = std::make_unique<CGalleryDriver>(folder);
  // The shots that wait for a later day would show the boxes of the days
  // between over their window: as in a headless run, each box is answered
  // as it opens (the log keeps its lines).
  GetMessageCenterHooks().openBox = [](const MessageBoxRequest&) {};
  GetMessageCenterHooks().openEventWindow = [](std::string_view, std::string_view, std::string_view, i32) {};
  FrameHooks& frame = GetFrameHooks();
  auto previous = frame.runPendingSaveLoad;
  frame.runPendingSaveLoad = [previous] {
    if (previous) previous();
    if (CDrawList* list = GetDrawList()) {
      list->Remove(&RolloverShow(), 0);
      list->Add(&RolloverShow(), 9500, 0);
    }
    driver->Frame();
  };
}

}  // namespace qz
