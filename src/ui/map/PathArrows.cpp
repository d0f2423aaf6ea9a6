#include "ui/map/PathArrows.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "core/events/Scheduler.h"
#include "core/time/GameClock.h"
#include "country/state/GlobalState.h"
#include "military/units/NavalUnit.h"
#include "military/units/LandUnit.h"
#include "platform/drawables/DrawList.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr const char* kArrowHeadsFile = "gfx\\map\\T-MAP_ARROWS.bmp";
constexpr i32 kArrowHeadFrames = 8;
constexpr i32 kHalfMapWidth = kMapWidth / 2;
constexpr f32 kRibbonHalfWidth = 6.0f;
constexpr f32 kFirstSampleAt = 0.1f;
constexpr i32 kShadowX = 4;
constexpr i32 kShadowY = 6;
constexpr i32 kRampSize = 256;
constexpr i32 kRampEdge = 0;
constexpr i32 kRampMiddle = 255;
constexpr i32 kTipMiddle = 128;

struct PathArrowResources {
  std::unique_ptr<CSurfaceImage> heads;
  std::array<u16, 256> toGo{};
  std::array<u16, 256> travelled{};
  bool loaded = false;
};

PathArrowResources& Resources() {
  static PathArrowResources resources;
  return resources;
}

std::map<u64, std::unique_ptr<CPathArrows>>& ArrowsByUnit() {
  static std::map<u64, std::unique_ptr<CPathArrows>> arrows;
  return arrows;
}

u64 ArrowsKey(const CUnit& unit) { return (u64{unit.GetId().kind} << 32) | unit.GetId().id; }

// The map wraps: a horizontal difference is the short way round.
i32 WrapDx(i32 dx) {
  if (dx > kHalfMapWidth) return dx - kMapWidth;
  if (dx < -kHalfMapWidth) return dx + kMapWidth;
  return dx;
}

// The hump across the ribbon: dark at its edges, bright in its middle,
// placed in the red or the green field of the display's pixel format.
void FillRamps(PathArrowResources& r) {
  const bool wide = GetPixelFormat() == kFormat565;
  for (i32 i = 0; i < kRampSize; ++i) {
    const f64 hump = std::sin(i * std::numbers::pi / kRampSize);
    const auto red = static_cast<u16>(std::trunc(hump * 31 + 0.5));
    const auto green = static_cast<u16>(std::trunc(hump * (wide ? 63 : 31) + 0.5));
    r.toGo[static_cast<size_t>(i)] = static_cast<u16>(red << (wide ? 11 : 10));
    r.travelled[static_cast<size_t>(i)] = static_cast<u16>(green << 5);
  }
}

CMapPoint ProvinceMarkerPoint(u32 id) {
  const CProvince& p = GetProvince(id);
  if (p.armyPos.x != 0 || p.armyPos.y != 0) return p.armyPos;
  return GetProvinceCentre(static_cast<i32>(id));
}

// Where the unit shows: its marker, or its fleet's for an army aboard.
CMapPoint UnitMapPoint(const CUnit& unit) {
  const CUnit* shown = &unit;
  if (const CLandUnit* army = unit.AsLandUnit(); army && army->carrier) shown = army->carrier;
  if (const CSpriteSet* set = shown->GetMapSprite(); set && (set->GetX() != 0 || set->GetY() != 0)) {
    return {set->GetX(), set->GetY()};
  }
  return IsMapProvince(shown->GetLocation()) ? ProvinceMarkerPoint(shown->GetLocation()) : CMapPoint{};
}

CImage::Point ScreenPoint(i32 x, i32 y) {
  const CMapPoint s = MapToScreenClamped(x, y);
  return {s.x, s.y};
}

}  // namespace

i32 DirectionOfVector(f32 dx, f32 dy) {
  const f64 a = std::atan2(static_cast<f64>(dy), static_cast<f64>(dx));
  constexpr std::array<std::pair<f64, i32>, 8> kBounds = {{{-2.7488937, 6},
                                                           {-1.9634955, 7},
                                                           {-1.1780972, 0},
                                                           {-0.3926991, 1},
                                                           {0.3926991, 2},
                                                           {1.1780972, 3},
                                                           {1.9634955, 4},
                                                           {2.7488937, 5}}};
  for (const auto& [bound, direction] : kBounds) {
    if (a < bound) return direction;
  }
  return 6;
}

void LoadPathArrowResources() {
  PathArrowResources& r = Resources();
  r.heads = std::make_unique<CSurfaceImage>(kArrowHeadsFile);
  r.heads->SetFrameCount(kArrowHeadFrames);
  FillRamps(r);
  r.loaded = true;
}

void FreePathArrowResources() {
  DropAllPathArrows();
  PathArrowResources& r = Resources();
  r.heads.reset();
  r.loaded = false;
}

bool PathArrowResourcesLoaded() { return Resources().loaded; }
const std::array<u16, 256>& PathArrowsToGoTable() { return Resources().toGo; }
const std::array<u16, 256>& PathArrowsTravelledTable() { return Resources().travelled; }

CPathArrows::~CPathArrows() { Hide(); }

void CPathArrows::AddPoint(i32 x, i32 y, u8 kind) {
  CPathPoint point{x, y, 0, kind, 0.0f, 0.0f};
  if (!points_.empty()) {
    CPathPoint& before = points_.back();
    const auto dx = static_cast<f32>(WrapDx(x - before.x));
    const auto dy = static_cast<f32>(y - before.y);
    before.direction = DirectionOfVector(dx, dy);
    point.tangentX = dx;
    point.tangentY = dy;
    if (points_.size() >= 2) {
      const CPathPoint& first = points_[points_.size() - 2];
      before.tangentX = static_cast<f32>(WrapDx(x - first.x)) / 2.0f;
      before.tangentY = static_cast<f32>(y - first.y) / 2.0f;
    } else {
      before.tangentX = dx;
      before.tangentY = dy;
    }
  }
  points_.push_back(point);
}

void CPathArrows::FinishPath() {
  if (segmentCount_ == 0 && stepsDone_ == 0) segmentCount_ = points_.empty() ? 0 : static_cast<i32>(points_.size()) - 1;
  samples_.clear();
  if (points_.size() < 2) return;
  samples_.reserve((points_.size() - 1) * kSamplesPerSegment);
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const CPathPoint& p = points_[i];
    const CPathPoint& q = points_[i + 1];
    const auto px = static_cast<f32>(p.x);
    const auto py = static_cast<f32>(p.y);
    const auto dx = static_cast<f32>(WrapDx(q.x - p.x));
    const auto dy = static_cast<f32>(q.y - p.y);
    f32 lastX = px;
    f32 lastY = py;
    for (i32 k = 0; k < kSamplesPerSegment; ++k) {
      const f32 t = kFirstSampleAt + static_cast<f32>(k) / kSamplesPerSegment;
      const f32 hx = px + t * dx + t * (t - 1.0f) * ((dx - p.tangentX) + t * (p.tangentX + q.tangentX - 2.0f * dx));
      const f32 hy = py + t * dy + t * (t - 1.0f) * ((dy - p.tangentY) + t * (p.tangentY + q.tangentY - 2.0f * dy));
      const f32 ex = hx - lastX;
      const f32 ey = hy - lastY;
      const f32 length = std::sqrt(ex * ex + ey * ey);
      // A step of no length keeps its side points at the centre.
      const f32 s = length > 0.0f ? kRibbonHalfWidth / length : 0.0f;
      CPathSample sample;
      sample.ax = static_cast<i32>(lastX + s * -ey);
      sample.ay = static_cast<i32>(lastY + s * ex);
      sample.bx = static_cast<i32>(lastX + s * ey);
      sample.by = static_cast<i32>(lastY + s * -ex);
      sample.cx = static_cast<i32>(hx);
      sample.cy = static_cast<i32>(hy);
      samples_.push_back(sample);
      lastX = hx;
      lastY = hy;
    }
  }
}

void CPathArrows::Show(bool animate) {
  if (registered_) return;
  drawnLimit_ = animate ? 1 : static_cast<i32>(samples_.size());
  registered_ = 1;
  if (CDrawList* list = GetDrawList()) list->Add(this, kDrawPriority);
}

void CPathArrows::Hide() {
  if (!registered_) return;
  if (CDrawList* list = GetDrawList()) list->Remove(this, 0);
  registered_ = 0;
}

void CPathArrows::Clear() {
  points_.clear();
  samples_.clear();
  drawnLimit_ = travelled_ = stepsDone_ = segmentCount_ = 0;
}

void CPathArrows::KeepDrawnLimit(i32 limit) { drawnLimit_ = std::clamp(limit, 1, std::max<i32>(1, static_cast<i32>(samples_.size()))); }

void CPathArrows::RemoveFirstPoint() {
  if (points_.empty()) return;
  points_.erase(points_.begin());
  drawnLimit_ = std::max(drawnLimit_ - kSamplesPerSegment, 1);
  ++stepsDone_;
  FinishPath();
}

void CPathArrows::Advance(i32 ticks, f64 now) {
  drawnLimit_ = std::min(drawnLimit_ + std::max(ticks, 0), static_cast<i32>(samples_.size()));
  if (!owner_) return;
  const i32 start = GlobalState().startDate.DayNumber();
  const i32 a = std::max(owner_->stepStart.DayNumber(), start);
  const i32 b = std::max(owner_->stepDue.DayNumber(), a);
  // A step whose dates are equal has not begun.
  if (b == a) {
    travelled_ = 0;
    return;
  }
  const f64 part = kSamplesPerSegment * (now - a) / (b - a);
  const i32 most = kSamplesPerSegment * segmentCount_;
  travelled_ = static_cast<i32>(std::clamp(std::trunc(part), 0.0, static_cast<f64>(most)));
}

int CPathArrows::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_TICK_ANIMATIONS) return 0;
  const CGameClock* clock = GameClock();
  const f64 now = CurrentGameDate().DayNumber() + (clock ? static_cast<f64>(clock->DayFraction()) : 0.0);
  Advance(AnimationTicksOf(event), now);
  return 0;
}

// Each side point goes through the map's transform once a draw: a sample
// serves two quads, and the shadow and the ribbon share them.
void CPathArrows::ProjectSidePoints() {
  const i32 shown = std::min(drawnLimit_, static_cast<i32>(samples_.size()));
  sidePoints_.resize(static_cast<size_t>(2 * shown));
  for (i32 i = 0; i < shown; ++i) {
    const CPathSample& s = samples_[static_cast<size_t>(i)];
    sidePoints_[static_cast<size_t>(2 * i)] = ScreenPoint(s.ax, s.ay);
    sidePoints_[static_cast<size_t>(2 * i + 1)] = ScreenPoint(s.bx, s.by);
  }
}

int CPathArrows::Draw(u32 argument) {
  if (samples_.empty() || drawnLimit_ < 2 || !PathArrowResourcesLoaded()) return 0;
  ProjectSidePoints();
  // The shadow falls closer as the map zooms out, like everything on it.
  const i32 zoom = std::clamp(MapViewState().zoom, 0, 4);
  DrawRibbon(kShadowX >> zoom, kShadowY >> zoom);
  DrawRibbon(0, 0);
  DrawTip();
  DrawWaypoints(argument);
  return 0;
}

void CPathArrows::DrawRibbon(i32 offsetX, i32 offsetY) {
  CImage* screen = GetScreenImage();
  if (!screen) return;
  const auto n = static_cast<i32>(samples_.size());
  i32 index = 1;
  for (size_t segment = 0; segment + 1 < points_.size() && index < n; ++segment) {
    if (points_[segment].kind == 0 && points_[segment + 1].kind == 0) {
      index += kSamplesPerSegment;
      continue;
    }
    for (i32 k = 0; k < kSamplesPerSegment && index < drawnLimit_ && index < n; ++k, ++index) {
      const u16* ramp = (index < travelled_ ? PathArrowsTravelledTable() : PathArrowsToGoTable()).data();
      const CImage::Point a0 = sidePoints_[static_cast<size_t>(2 * index - 2)];
      const CImage::Point b0 = sidePoints_[static_cast<size_t>(2 * index - 1)];
      const CImage::Point a1 = sidePoints_[static_cast<size_t>(2 * index)];
      const CImage::Point b1 = sidePoints_[static_cast<size_t>(2 * index + 1)];
      screen->FillTriangle(a0, b0, a1, kRampEdge, kRampMiddle, kRampEdge, ramp, kRampSize, offsetX, offsetY);
      screen->FillTriangle(b0, b1, a1, kRampMiddle, kRampMiddle, kRampEdge, ramp, kRampSize, offsetX, offsetY);
    }
  }
}

void CPathArrows::DrawTip() {
  CImage* screen = GetScreenImage();
  if (!screen) return;
  const i32 last = std::min(drawnLimit_, static_cast<i32>(samples_.size())) - 1;
  const CPathSample& s = samples_[static_cast<size_t>(last)];
  const CImage::Point c = ScreenPoint(s.cx, s.cy), a = ScreenPoint(s.ax, s.ay), b = ScreenPoint(s.bx, s.by);
  const u16* ramp = PathArrowsToGoTable().data();
  screen->FillTriangle(c, a, b, kTipMiddle, kRampEdge, kRampEdge, ramp, kRampSize, 0, 0);
  screen->FillTriangle(a, c, b, kRampEdge, kTipMiddle, kRampEdge, ramp, kRampSize, 0, 0);
}

void CPathArrows::DrawWaypoints(u32 argument) {
  CSurfaceImage* heads = Resources().heads.get();
  if (!heads || points_.size() < 3) return;
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    const CPathPoint& p = points_[i];
    if (p.kind == 0) continue;
    const CMapPoint at = MapToScreenClamped(p.x, p.y);
    heads->SetFrame(p.direction);
    heads->SetTarget(GetScreenImage());
    heads->SetPosition(at.x - heads->frameWidth / 2, at.y - (heads->GetImage() ? heads->GetImage()->height / 2 : 0));
    heads->Draw(argument);
  }
}

CPathArrows* PathArrowsFor(CUnit* unit) {
  if (!unit) return nullptr;
  auto& arrows = ArrowsByUnit()[ArrowsKey(*unit)];
  if (!arrows) arrows = std::make_unique<CPathArrows>(unit);
  return arrows.get();
}

void RedrawUnitPathArrows(CUnit& unit) {
  CPathArrows* arrows = PathArrowsFor(&unit);
  const bool shown = arrows->IsRegistered();
  const i32 drawn = arrows->GetDrawnLimit();
  arrows->Clear();
  const CMapPoint from = UnitMapPoint(unit);
  arrows->AddPoint(from.x, from.y, 1);
  for (const u32 id : unit.Path()) {
    if (!IsMapProvince(id)) continue;
    const CMapPoint at = ProvinceMarkerPoint(id);
    arrows->AddPoint(at.x, at.y, 1);
  }
  arrows->FinishPath();
  if (!shown) return arrows->Show(true);
  // Shown already: the ribbon keeps what it had grown.
  arrows->KeepDrawnLimit(drawn);
}

void HideUnitPathArrows(CUnit& unit) { ArrowsByUnit().erase(ArrowsKey(unit)); }

void DropAllPathArrows() { ArrowsByUnit().clear(); }

size_t PathArrowsCount() { return ArrowsByUnit().size(); }

}  // namespace qz
