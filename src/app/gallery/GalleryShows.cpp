#include "app/gallery/GalleryShows.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "core/events/Scheduler.h"
#include "core/input/InputEvents.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "reports/messages/EventWindow.h"
#include "ui/map/IconLayout.h"
#include "ui/menus/SelectionDots.h"
#include "ui/screen/MainInterface.h"
#include "windows/WindowSupport.h"
#include "windows/colonists/ColonistWindow.h"
#include "windows/country/CountryWindow.h"
#include "windows/country/EventInfoWindow.h"
#include "windows/country/MissionsWindow.h"
#include "windows/diplomacy/DiplomacyWindow.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldMap.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"

namespace qz::gallery {
namespace {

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

// No neighbour of the province is land.
bool IsIsland(const CProvince& p) {
  const CProvinceNeighbours& neighbours = p.Neighbours();
  for (int i = 0; i < neighbours.GetCount(); ++i) {
    const u32 id = neighbours.At(i).provinceId;
    if (IsMapProvince(id) && GetProvince(id).IsLand()) return false;
  }
  return true;
}

}  // namespace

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

bool ShowOpenDecision(CMainInterface& ui) {
  ui.ShowWindow(kWindowEventInfo);
  auto* window = dynamic_cast<CEventInfoWindow*>(ui.GetWindow(kWindowEventInfo));
  if (!window) return false;
  for (const CDatedId& entry : ui.archivedGameEvents) {
    CArchivedEventView view;
    if (!DescribeArchivedEvent(ui, entry, view) || view.optionCount == 0) continue;
    window->ShowEventInfo(&entry);
    return window->FirstOption() != nullptr;
  }
  return false;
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

int CRolloverShow::Draw(u32) {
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

}  // namespace qz::gallery
