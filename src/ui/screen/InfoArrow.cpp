#include "ui/screen/InfoArrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/SineTables.h"
#include "core/events/EventTypes.h"
#include "core/time/GameClock.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/screen/MainInterface.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz {
namespace {

constexpr i32 kArrowSize = 64;
constexpr i32 kArrowHalf = 32;
constexpr i32 kLastScreenX = 799;
constexpr u32 kArrowExpiryEvent = 184;
constexpr u8 kArrowShadowIndex = 1;
constexpr u8 kArrowFillIndex = 3;
constexpr const char* kArrowFont = "gfx\\fonts\\garamond14.bmp";

// Where an arrow starts for a target box (x, y, w, h): up and to the right
// of it, or below or to the left where that would leave the screen.
CArrowPoint OriginBeside(i32 x, i32 y, i32 w, i32 h) {
  CArrowPoint o{x + w, y - h};
  if (o.y < 0) o.y = y + h;
  if (o.x > kLastScreenX) o.x = x - w;
  return o;
}

}  // namespace

i32 ArrowAngle(CArrowPoint origin, CArrowPoint target) {
  const double dx = target.x - origin.x;
  const double dy = target.y - origin.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d == 0.0) return 0;
  const i32 a = static_cast<i32>(std::asin(dy / d) * 180.0 / std::numbers::pi);
  return (origin.x > target.x ? 180 - a : a) + 90;
}

CInfoArrow::CInfoArrow(u32 button, const char* label) : CTimedDrawable(), buttonId(button) {
  SetName("info-arrow");
  if (label) text = label;
  AimAtButton();
  MakeTextWindow();
  MakeImage();
}

CInfoArrow::CInfoArrow(i32 x, i32 y, const char* label) : CTimedDrawable(), fixed{x, y} {
  SetName("info-arrow");
  if (label) text = label;
  AimAtPoint();
  MakeTextWindow();
  MakeImage();
}

CInfoArrow::CInfoArrow(const CGameDate& duration, u32 provinceId, u32 extra)
    : CTimedDrawable(duration), province(provinceId), value(extra) {
  SetName("info-arrow");
  if (IsMapProvince(province)) {
    const CMapPoint centre = GetProvinceCentre(static_cast<i32>(province));
    origin = target = {centre.x, centre.y};
  }
  MakeImage();
}

CInfoArrow::~CInfoArrow() = default;

void CInfoArrow::AimAtButton() {
  const CMainInterface* ui = CurrentPlayerInterface();
  const CSurfaceImage* button = targetWidget;
  if (!button && ui) button = ui->GetButton(static_cast<i32>(buttonId));
  // A button the bar does not have leaves the arrow where it was.
  if (!button) return;
  const i32 w = button->GetWidth(), h = button->GetHeight();
  target = {button->x + w / 2, button->y + h / 2};
  origin = OriginBeside(button->x, button->y, w, h);
  angle = ArrowAngle(origin, target);
}

void CInfoArrow::AimAtPoint() {
  target = fixed;
  origin = OriginBeside(fixed.x, fixed.y, kArrowHalf, kArrowHalf);
  angle = ArrowAngle(origin, target);
}

void CInfoArrow::MakeImage() {
  image = std::make_unique<CSurfaceImage>(kArrowSize, kArrowSize, 8);
  image->SetHotspot(kArrowHalf, kArrowHalf);
  image->SetPalette(GetPalette("arrows.act"));
  image->SetPosition(origin.x, origin.y);
}

void CInfoArrow::MakeTextWindow() {
  CBitmapFont* font = CFontCache::GetFont(kArrowFont);
  if (text.empty() || !font) return;
  const CWindowFrame::Position at{origin.x + kArrowHalf, origin.y - kArrowSize};
  textWindow = std::make_unique<CWindowFrame>(&at, font->GetTextWidth(text) + 32, font->GetCellHeight() + 32, 16);
}

// A province arrow stands on the province while it is near the view, else
// at the view's edge, turned from the view's centre towards it. Distances on
// the map are measured in map pixels; the arrow stands in screen pixels, so
// its place goes through the map's zoom like everything drawn on the map.
void CInfoArrow::StandAtProvince() {
  const CMapViewState& view = MapViewState();
  const i32 width = view.viewport[2] - view.viewport[0];
  const i32 height = view.viewport[3] - view.viewport[1];
  const i32 scaledW = width << view.zoom;
  const i32 scaledH = height << view.zoom;
  const CMapPoint scroll = GetMapScroll();
  const CArrowPoint centre{scroll.x + scaledW / 2, scroll.y + scaledH / 2};
  // The map wraps: the province is sought the short way round.
  i32 dx = target.x - centre.x;
  if (dx > kMapWidth / 2) dx -= kMapWidth;
  if (dx < -kMapWidth / 2) dx += kMapWidth;
  const CArrowPoint nearest{centre.x + dx, target.y};
  angle = ArrowAngle(centre, nearest);
  const double dy = nearest.y - centre.y;
  const double d = std::sqrt(static_cast<double>(dx) * dx + dy * dy);
  const CMapPoint inView = MapToViewPoint(target.x, target.y);
  i32 x = inView.x;
  i32 y = inView.y;
  if (d < scaledW / 2.0 + 100) {
    i32 rx = 0, ry = 0;
    RotatePoint(&rx, &ry, 0, -kArrowHalf, static_cast<i16>(angle + 180), 0, 0);
    x += rx;
    y += ry;
  }
  x = std::clamp(x, kArrowHalf, std::max(kArrowHalf, width - 48));
  y = std::clamp(y, kArrowHalf, std::max(kArrowHalf, height - 112));
  image->SetPosition(x + view.viewport[0], y + view.viewport[1]);
}

int CInfoArrow::HandleEvent(CQZEvent& event) {
  const CGameClock* clock = GameClock();
  if (!noTickDeadline && clock && static_cast<i32>(tickDeadline - clock->GameTicks()) <= 0) return kRemoveAndDelete;
  if (event.GetType() == kArrowExpiryEvent) return kRemoveAndDelete;
  if (clock && clock->GetDate().IsAfter(expiry)) return kRemoveAndDelete;
  if (!image) return kNotConsumed;
  if (province != 0) {
    if (!IsMapProvince(province)) return kNotConsumed;
    StandAtProvince();
  } else {
    if (fixed.x == -1 && fixed.y == -1) AimAtButton();
    else AimAtPoint();
    image->SetPosition(origin.x, origin.y);
  }
  return image->HandleEvent(event);
}

void CInfoArrow::DrawShape() {
  CImage* pixels = image->GetImage();
  if (!pixels || !pixels->pixels || pixels->bitsPerPixel != 8) return;
  for (i32 y = 0; y < pixels->height; ++y) std::fill_n(pixels->Row(y), pixels->width, u8{0});
  struct Corner {
    i16 x, y;
  };
  constexpr Corner kCorners[4] = {{0, -24}, {-16, 24}, {16, 24}, {0, 12}};
  i32 px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    RotatePoint(&px[i], &py[i], kCorners[i].x, kCorners[i].y, static_cast<i16>(angle), kArrowHalf, kArrowHalf);
  }
  for (const auto& [shift, index] : {std::pair{5, kArrowShadowIndex}, std::pair{0, kArrowFillIndex}}) {
    pixels->FillTriangle8(px[0] + shift, py[0] + shift, px[1] + shift, py[1] + shift, px[3] + shift, py[3] + shift,
                          index);
    pixels->FillTriangle8(px[0] + shift, py[0] + shift, px[3] + shift, py[3] + shift, px[2] + shift, py[2] + shift,
                          index);
  }
}

int CInfoArrow::Draw(u32 argument) {
  if (province != 0 && !IsMapProvince(province)) return 0;
  if (image) {
    DrawShape();
    image->Draw(argument);
  }
  if (textWindow) {
    textWindow->Draw(argument);
    CBitmapFont* font = CFontCache::GetFont(kArrowFont);
    CImage* screen = GetScreenImage();
    if (font && screen) {
      font->DrawTextCentred(text, textWindow->x + textWindow->width / 2,
                            textWindow->y + (textWindow->height - font->GetCellHeight()) / 2, screen, 0xFFFF);
    }
  }
  return 0;
}

}  // namespace qz
