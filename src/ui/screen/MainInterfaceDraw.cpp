// The main interface's five passes of the draw list: 0 the map level (the
// open window, the drag frame), 2 the side bar (caption, game-type read-out,
// banner, pop-ups, save indicator), 3 the selection rings, 4 the report book
// and the pause control, 5 the top bar.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/input/Input.h"
#include "core/time/GameClock.h"
#include "military/units/LandUnit.h"
#include "military/units/UnitStack.h"
#include "country/object/CountryHooks.h"
#include "platform/drawables/ChatDisplay.h"
#include "platform/drawables/StatusBar.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/fonts/TextWrap.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "platform/sprites/SpriteSet.h"
#include "ui/map/MapHit.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ChatEntryPanel.h"
#include "ui/toolkit/ConfirmDialog.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/InfoWindow.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\garamond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr const char* kTopBarFont = "gfx\\fonts\\garamond20bold.bmp";
constexpr i32 kCaptionCentre = 112;
constexpr i32 kTopBarY = 6;
// The bar's height, and the date's box: centred on 512, clear of the
// diplomats' read-out and of the flag.
constexpr i32 kTopBarTop = 4;
constexpr i32 kTopBarBottom = 36;
constexpr i32 kDateLeft = 424;
constexpr i32 kDateRight = 600;

bool GameTimeRuns() {
  const CGameClock* clock = GameClock();
  return clock && clock->IsRunning();
}

u16 White() { return RgbTo16(255, 255, 255); }

void DrawWhiteFrame(CImage& screen, i32 x0, i32 y0, i32 x1, i32 y1) {
  const u16 pen = screen.penColour;
  screen.penColour = White();
  screen.DrawLine(x0, y0, x1, y0);
  screen.DrawLine(x1, y0, x1, y1);
  screen.DrawLine(x1, y1, x0, y1);
  screen.DrawLine(x0, y1, x0, y0);
  screen.penColour = pen;
}

}  // namespace

int CMainInterface::DrawInterface(u32 pass) {
  switch (pass) {
    case 0: DrawMapLevel(); break;
    case 2: DrawSideBarPass(); break;
    case 3: DrawSelectionAnimations(); break;
    case 4:
      if (const auto draw = GetYearReportSlots().draw) draw();
      if (const auto draw = GetPauseControlSlots().draw) draw();
      if (chatDisplay) chatDisplay->Draw(0);
      break;
    case 5:
      DrawTopBar();
      DrawRollover();
      break;
    default: break;
  }
  return 0;
}

// Troops aboard have no marker of their own: their bars hang under their
// fleet's: the selected ones while the army window is open, and the idle ones.
void CMainInterface::DrawEmbarkedProfiles() const {
  if ((MapModeState().flags & kMapFlagUnits) == 0) return;
  CUnitStack aboard;
  units.Each([&](CNamedObject* object) {
    auto* army = dynamic_cast<CLandUnit*>(object);
    if (!army || !army->carrier || !army->profile || army->profile->hidden) return;
    const bool take = (army->selected && openWindow_ == kWindowArmy) || army->Path().empty();
    if (take) aboard.Add(army);
  });
  aboard.DrawProfiles(0);
}

void CMainInterface::DrawMapLevel() {
  DrawEmbarkedProfiles();
  CImage* screen = GetScreenImage();
  const CInputPoint& mouse = GetMousePosition();
  if (screen && dragging && IsLeftButtonDown()) {
    DrawWhiteFrame(*screen, std::min(dragX, mouse.x), std::min(dragY, mouse.y), std::max(dragX, mouse.x),
                   std::max(dragY, mouse.y));
  }
  if (selectionMarker_) selectionMarker_->Draw(0);
  if (CInfoWindow* open = GetWindow(openWindow_)) {
    // The window's texts stay on its picture and the side panel it opened.
    CRect box{open->x, open->y, open->x + open->GetWidth(), open->y + open->GetHeight()};
    if (selectionMarker_ && !selectionMarker_->hidden) {
      const CRect panel = selectionMarker_->GetPosition();
      box = {std::min(box.left, panel.left), std::min(box.top, panel.top), std::max(box.right, panel.right),
             std::max(box.bottom, panel.bottom)};
    }
    const CTextBoxScope inside(box);
    open->Draw(0);
  }
  // The chat line being typed stands over the map, under a question.
  if (chatEntry) chatEntry->Draw(0);
  if (CConfirmDialog* dialog = GetConfirmDialog()) dialog->Draw(0);
}

void CMainInterface::DrawSideBarPass() {
  if (mask_) {
    mask_->SetPosition(0, 80);
    mask_->Draw(0);
  }
  CImage* screen = GetScreenImage();
  CBitmapFont* bold = CFontCache::GetFont(kBoldFont);
  CBitmapFont* plain = CFontCache::GetFont(kPlainFont);
  if (screen && bold) {
    bold->DrawTextCentred(captionName_, kCaptionCentre, 70, screen, RgbTo16(0, 0, 0));
    bold->DrawTextCentred(captionHeading_, kCaptionCentre, 84, screen, RgbTo16(0, 0, 0));
  }
  if (screen && plain) {
    const auto gameType = GetCountryHooks().gameType;
    const u32 type = gameType ? gameType() : 0;
    char text[32];
    if (type == 2) std::snprintf(text, sizeof text, "%d", provinceCounter);
    else if (type == 3) std::snprintf(text, sizeof text, "%d%c", static_cast<int>(missionPercentage), '%');
    else std::snprintf(text, sizeof text, "%d", static_cast<int>(victoryPoints));
    plain->DrawTextCentred(text, kCaptionCentre, 52, screen, White());
  }
  if (CSidebar* sidebar = GetSidebar(); sidebar && barFrame_) {
    sidebar->RemoveWindow(barFrame_.get());
    if (!YearReportBookOpen()) {
      barFrame_->x = 232;
      barFrame_->y = 4;
      sidebar->AddWindow(barFrame_.get());
    }
  }
  if (banner_) {
    banner_->SetPosition(0, 97);
    banner_->Draw(0);
  }
  DrawPopups();
  DrawSaveIndicator();
}

void CMainInterface::DrawPopups() {
  stripColumn = {};
  // The box offered input first (the last) is the one seen in front.
  if (popups_) popups_->DrawFrontMostFirst(2);
}

void CMainInterface::DrawSaveIndicator() {
  const char* key = SaveIndicatorKey();
  saveFlags_.fill(0);
  CImage* screen = GetScreenImage();
  CBitmapFont* bold = CFontCache::GetFont(kBoldFont);
  if (key[0] == '\0' || !screen || !bold) return;
  const i32 x = kSidebarWidth + (GetScreenWidth() - kSidebarWidth) / 2;
  bold->DrawTextCentred(TextDB().GetText(key), x, GameTimeRuns() ? 40 : 56, screen, White());
}

void CMainInterface::DrawSelectionAnimations() {
  selection_.ForEachUnit([this](CUnit* unit) {
    const u32 province = unit->GetLocation();
    if (!IsMapProvince(province)) return;
    const CProvince& p = GetProvince(province);
    // A fleet on land lies in the province's port: its ring goes round the
    // port. Others are ringed where their marker shows, else at the
    // province centre.
    const bool inPort = unit->IsNaval() && p.IsLand();
    CMapPoint centre = GetProvinceCentre(static_cast<i32>(province));
    if (inPort) {
      centre = p.portPos;
    } else if (const CSpriteSet* marker = unit->GetMapSprite();
               marker && !marker->IsHidden() && IsProvinceOnScreen(province)) {
      centre = {marker->GetX(), marker->GetY()};
    }
    CMapPoint at{};
    if (!MapToScreen(centre.x, centre.y, at)) return;
    CSurfaceImage* ring = nullptr;
    if (!unit->IsNaval()) ring = selectAnims_[1].get();
    else if (inPort) ring = selectAnims_[2].get();
    else ring = selectAnims_[0].get();
    if (!ring) return;
    ring->SetPosition(at.x - ring->GetWidth() / 2, at.y - ring->GetHeight() / 2);
    ring->Draw(3);
  });
}

namespace {

// The top bar's fonts, largest first: a text too wide for its box in the
// bar's own font takes the next that holds it.
constexpr const char* kTopBarFonts[] = {kTopBarFont, "gfx\\fonts\\garamond18bold.bmp",
                                        "gfx\\fonts\\garamond14bold.bmp"};

// The font that holds text in width, and the text as it shows in it (cut
// with "..." in the smallest when none does).
std::pair<CBitmapFont*, std::string> FitBarText(CBitmapFont* barFont, const std::string& text, i32 width) {
  CBitmapFont* last = barFont;
  for (const char* name : kTopBarFonts) {
    CBitmapFont* font = name == kTopBarFont ? barFont : CFontCache::GetFont(name);
    if (!font) continue;
    last = font;
    if (font->GetTextWidth(text) <= width) return {font, text};
  }
  return {last, CutToFit(*last, text, width)};
}

// The pen's top in a smaller font, so that it stands on the bar's middle.
i32 BarTextY(const CBitmapFont& barFont, const CBitmapFont& font) {
  return kTopBarY + (barFont.GetCellHeight() - font.GetCellHeight()) / 2;
}

}  // namespace

void CMainInterface::DrawReadOut(CBitmapFont* font, i32 value, i32 x, i32 right, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<int>(value));
  CImage* screen = GetScreenImage();
  if (!screen) return;
  const auto [shown, fitted] = FitBarText(font, text, right - x);
  const CTextBoxScope box({x, kTopBarTop, right, kTopBarBottom});
  shown->DrawTextShadow(fitted, x, BarTextY(*font, *shown), screen, White());
}

void CMainInterface::DrawBarDate(CBitmapFont* font) {
  CImage* screen = GetScreenImage();
  if (!screen) return;
  const u16 colour = GameTimeRuns() ? White() : RgbTo16(128, 128, 128);
  const auto [shown, fitted] = FitBarText(font, FormatDate(CurrentGameDate()), kDateRight - kDateLeft);
  const CTextBoxScope box({kDateLeft, kTopBarTop, kDateRight, kTopBarBottom});
  shown->DrawTextCentredShadow(fitted, (kDateLeft + kDateRight) / 2, BarTextY(*font, *shown), screen, colour);
}

void CMainInterface::DrawTopBar() {
  if (YearReportBookOpen()) return;
  struct Place {
    std::size_t icon;
    i32 x;
    i32 y;
  };
  // Soldier, merchant, colonist, diplomat, treasury.
  constexpr Place kPlaces[] = {{2, 296, 5}, {3, 374, 7}, {1, 244, 5}, {4, 712, 5}, {0, 644, 6}};
  for (const Place& place : kPlaces) {
    CSurfaceImage* icon = topIcons_[place.icon].get();
    if (!icon) continue;
    icon->SetPosition(place.x, place.y);
    icon->Draw(0);
  }
  // The pause button stands on the top bar's frame, which the side bar draws
  // over the button bar: it is drawn again here, in front.
  if (CInterfaceButton* pause = GetButton(kPauseButtonId)) {
    pause->SetPosition(768, 8);
    pause->Draw(0);
  }
  CBitmapFont* font = CFontCache::GetFont(kTopBarFont);
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  // Each read-out ends where the next icon stands; the date keeps its
  // middle between the diplomats' and the flag.
  DrawReadOut(font, static_cast<i32>(merchants), 264, 296, "%d");
  DrawReadOut(font, static_cast<i32>(colonists), 328, 374, "%d");
  DrawReadOut(font, static_cast<i32>(diplomats), 402, kDateLeft, "%d");
  DrawReadOut(font, static_cast<i32>(manpower), 684, 712, "%d");
  DrawBarDate(font);
  const i32 stability = std::clamp(static_cast<i32>(GetStability()), -3, 3);
  DrawReadOut(font, stability, 624, 646, stability > 0 ? "+%d" : "%d");
  DrawReadOut(font, static_cast<i32>(treasury), 736, 768, "%d");
  if (warFlag_ && IsAtWar()) {
    warFlag_->SetPosition(604, 8);
    warFlag_->Draw(0);
  }
  if (flag_) {
    flag_->SetPosition(604, 8);
    flag_->Draw(0);
  }
}

}  // namespace qz
