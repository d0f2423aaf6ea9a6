#include "ui/toolkit/WindowFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/input/Input.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {

namespace {

constexpr const char* kPieceNames[9] = {"b", "bl", "br", "c", "cl", "cr", "t", "tl", "tr"};
enum Piece { kB, kBL, kBR, kC, kCL, kCR, kT, kTL, kTR };

struct Span {
  i32 start, end;  // byte offsets [start, end)
};

struct FrameGlobals {
  CFramePieces pieces16;
  CFramePieces pieces8;
  CascadePoint cascade;
  CWindowFrame* last = nullptr;
  std::vector<std::vector<Span>> spans;
  i32 modalPauses = 0;
};

FrameGlobals& G() {
  static FrameGlobals g;
  return g;
}

CFramePieces* PiecesOf(i32 tileSize) {
  if (tileSize == 16) return &G().pieces16;
  if (tileSize == 8) return &G().pieces8;
  return nullptr;
}

struct PauseBody {
  CEventBody head;
  u32 playerIndex;
};
static_assert(sizeof(PauseBody) == 24);

class CPauseEvent final : public CFixedBodyEvent {
 public:
  CPauseEvent(u32 type, u32 player) : CFixedBodyEvent(type, IdAll, sizeof(PauseBody)) {
    Payload<PauseBody>().playerIndex = player;
  }
};

void PostPause(u32 type) {
  const u32 player = GetUiHooks().localPlayerIndex ? GetUiHooks().localPlayerIndex() : 0;
  PostEventNow(std::make_unique<CPauseEvent>(type, player));
}

}  // namespace

CascadePoint& FrameCascadePoint() { return G().cascade; }

void LoadFramePieces(CFramePieces& set, i32 tileSize) {
  CPalette* palette = GetPalette("dialogue.act");
  if (!set[0]) {
    const std::string prefix = tileSize == 8 ? "gfx\\interface\\win8_" : "gfx\\interface\\win_";
    for (std::size_t i = 0; i < 9; ++i) set[i] = std::make_unique<CSurfaceImage>(prefix + kPieceNames[i] + ".bmp");
  }
  for (auto& piece : set) piece->SetPalette(palette);
}

void CreateWindowFrames() {
  LoadFramePieces(G().pieces16, 16);
  LoadFramePieces(G().pieces8, 8);
  G().cascade = {};
}

void ReleaseWindowFrames() {
  for (auto& p : G().pieces16) p.reset();
  for (auto& p : G().pieces8) p.reset();
}

void BuildFrameLineTable() {
  G().spans.assign(static_cast<std::size_t>(std::max(GetScreenHeight(), 0)), {});
  ResetFreeSpans();
}

void FreeFrameLineTable() { G().spans.clear(); }

void ResetFreeSpans() {
  const i32 rowBytes = 2 * (GetScreenWidth() - 1);
  for (auto& row : G().spans) row.assign(1, Span{0, rowBytes});
}

bool IsScreenPointFree(i32 px, i32 py) {
  if (py < 0 || py >= static_cast<i32>(G().spans.size())) return false;
  for (const Span& s : G().spans[static_cast<std::size_t>(py)]) {
    if (2 * px >= s.start && 2 * px < s.end) return true;
  }
  return false;
}

bool HasFreeSpanRow(i32 py) { return py >= 0 && py < static_cast<i32>(G().spans.size()); }

void AddModalPause() {
  ++G().modalPauses;
  if (!IsNetworkedSession()) PostPause(CQZEVT_PAUSE);
}

// In a networked session the boxes made no pause, and the one a player
// asked for is lifted on every machine at once, by that player: a box
// closing here must not lift it on this machine alone.
void ReleaseModalPause() {
  --G().modalPauses;
  if (G().modalPauses < 1 && !IsNetworkedSession()) PostPause(CQZEVT_UNPAUSE);
}

i32 ModalPauseCount() { return G().modalPauses; }

void PostPlayerPauseEverywhere() {
  const u32 player = GetUiHooks().localPlayerIndex ? GetUiHooks().localPlayerIndex() : 0;
  PostEventEverywhereNow(std::make_unique<CPauseEvent>(CQZEVT_PAUSE, player));
}

void PostLocalPause(u32 type) { PostPause(type); }

CWindowFrame* LastCreatedFrame() { return G().last; }

CWindowFrame::CWindowFrame() = default;

CWindowFrame::CWindowFrame(const Position* position, i32 w, i32 h, i32 tile) {
  if (!position) {
    Create(nullptr, w, h, tile);
    return;
  }
  Position p = *position;
  if (p.x < 224) p.x = 224;
  if (p.x + w > GetScreenWidth()) p.x = GetScreenWidth() - w;
  if (p.y < 32) p.y = 32;
  if (p.y + h > GetScreenHeight()) p.y = GetScreenHeight() - h;
  Create(&p, w, h, tile);
}

CWindowFrame::~CWindowFrame() {
  if (G().last == this) G().last = nullptr;
}

void CWindowFrame::Create(const Position* position, i32 w, i32 h, i32 tile) {
  dragging = 0;
  dropShadow = 0;
  tileSize = tile;
  pieces = PiecesOf(tile);
  children = std::make_unique<CDrawableGroup>();
  // An unknown tile size draws no border; the sizes still round to 16.
  const i32 t = (tile == 16 || tile == 8) ? tile : 16;
  width = std::max(3 * t, w) / t * t;
  height = std::max(3 * t, h) / t * t;
  surface = std::make_unique<CImage>(width, height, 16, kStorageMemory);
  if (position) {
    x = position->x;
    y = position->y;
  } else {
    CascadePoint& c = G().cascade;
    x = c.x;
    y = c.y;
    c.x += 8;
    c.y += 8;
    if (c.x > 400) c = {200, 100};
    if (y + height > 500) y = 500 - height;
  }
  if (!IsLeftButtonDown()) dragging = 1;
  RenderFrame();
  G().last = this;
}

void CWindowFrame::RenderFrame() {
  clip = {0, 0, GetScreenWidth() - 1, GetScreenHeight() - 1};
  if (!surface) return;
  surface->Fill(0);
  if (!pieces || !(*pieces)[0]) return;
  const i32 t = tileSize;
  const i32 columns = width / t - 1, rows = height / t - 1;
  auto put = [&](Piece which, i32 px, i32 py) {
    CSurfaceImage& piece = *(*pieces)[which];
    if (!piece.GetImage()) return;
    piece.GetImage()->BlitAll(px, py, surface.get());
  };
  put(kTL, 0, 0);
  put(kTR, width - t, 0);
  for (i32 i = 1; i < columns; ++i) put(kT, t * i, 0);
  put(kBL, 0, height - t);
  put(kBR, width - t, height - t);
  for (i32 i = 1; i < columns; ++i) put(kB, t * i, height - t);
  for (i32 j = 1; j < rows; ++j) {
    put(kCL, 0, t * j);
    put(kCR, width - t, t * j);
    for (i32 i = 1; i < columns; ++i) put(kC, t * i, t * j);
  }
}

void CWindowFrame::ClampToScreen() {
  x = std::clamp(x, 0, std::max(GetScreenWidth() - width - 1, 0));
  y = std::clamp(y, 0, std::max(GetScreenHeight() - height - 1, 0));
}

bool CWindowFrame::ContainsPoint(i32 px, i32 py) const {
  return x <= px && px <= x + width && y <= py && py <= y + height;
}

void CWindowFrame::PaintRows() {
  CImage* screen = GetScreenImage();
  if (!screen || !surface || screen->bitsPerPixel != 16) return;
  const u16 seeThrough = RgbTo16(35, 35, 35);
  const u16 darkMask = RgbTo16(63, 63, 63);
  const i32 lastRow = std::min({y + height, GetScreenHeight() - 1, static_cast<i32>(G().spans.size()), screen->height});
  const i32 winStart = 2 * x, winEnd = 2 * (x + width);
  auto paint = [&](i32 row, i32 from, i32 to) {
    // Bytes to pixels, held inside the window and the screen.
    const i32 p0 = std::max({from / 2, x, 0});
    const i32 p1 = std::min({to / 2, x + width, screen->width});
    const u8* src = surface->Row(row - y);
    u8* dst = screen->Row(row);
    for (i32 px = p0; px < p1; ++px) {
      u16 v;
      std::memcpy(&v, src + (px - x) * 2, 2);
      if (v == seeThrough) {
        u16 under;
        std::memcpy(&under, dst + px * 2, 2);
        v = static_cast<u16>((under >> 2) & darkMask);
      }
      std::memcpy(dst + px * 2, &v, 2);
    }
  };
  for (i32 row = std::max(y, 0); row < lastRow; ++row) {
    std::vector<Span>& spans = G().spans[static_cast<std::size_t>(row)];
    std::vector<Span> kept;
    kept.reserve(spans.size() + 1);
    for (const Span& s : spans) {
      if (s.end <= winStart || s.start >= winEnd) {
        kept.push_back(s);
        continue;
      }
      paint(row, std::max(s.start, winStart), std::min(s.end, winEnd));
      if (s.start < winStart) kept.push_back({s.start, winStart});
      if (s.end > winEnd) kept.push_back({winEnd, s.end});
    }
    spans.swap(kept);
  }
}

// The parts of the window's rows that frames drawn before it (in front of
// it) have painted, with their pixels, so that its widgets drawn over them
// can be undone.
std::vector<CWindowFrame::CoveredPart> CWindowFrame::SaveCoveredParts() const {
  std::vector<CoveredPart> covered;
  CImage* screen = GetScreenImage();
  if (!screen || screen->bitsPerPixel != 16) return covered;
  const i32 rowEnd = 2 * screen->width;
  const i32 winStart = std::clamp(2 * x, 0, rowEnd), winEnd = std::clamp(2 * (x + width), 0, rowEnd);
  const i32 lastRow = std::min({y + height, GetScreenHeight() - 1, static_cast<i32>(G().spans.size()), screen->height});
  auto keep = [&](i32 row, i32 from, i32 to) {
    if (from >= to) return;
    const u8* src = screen->Row(row) + from;
    covered.push_back({row, from, std::vector<u8>(src, src + (to - from))});
  };
  for (i32 row = std::max(y, 0); row < lastRow; ++row) {
    std::vector<Span> spans = G().spans[static_cast<std::size_t>(row)];
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    i32 from = winStart;
    for (const Span& free : spans) {
      if (free.end <= from || free.start >= winEnd) continue;
      keep(row, from, std::min(free.start, winEnd));
      from = std::max(from, free.end);
    }
    keep(row, from, winEnd);
  }
  return covered;
}

void CWindowFrame::RestoreCoveredParts(const std::vector<CoveredPart>& covered) const {
  CImage* screen = GetScreenImage();
  if (!screen) return;
  for (const CoveredPart& part : covered) {
    std::memcpy(screen->Row(part.row) + part.from, part.pixels.data(), part.pixels.size());
  }
}

int CWindowFrame::Draw(u32 argument) {
  if (y < GetScreenHeight() - 1 && y + height > 0) PaintRows();
  if (dropShadow) {
    if (CImage* screen = GetScreenImage()) {
      screen->DarkenRect({x - 8, y + 8, x, y + height + 8});
      screen->DarkenRect({x, y + height, x + width - 8, y + height + 8});
    }
  }
  if (children) children->Draw(argument);
  return 0;
}

int CWindowFrame::DrawInFreeRows(u32 argument) {
  const bool onScreen = y < GetScreenHeight() - 1 && y + height > 0;
  const std::vector<CoveredPart> covered = onScreen ? SaveCoveredParts() : std::vector<CoveredPart>{};
  const int answer = Draw(argument);
  RestoreCoveredParts(covered);
  return answer;
}

int CWindowFrame::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_CLOSEALLWINDOWS) return kRemoveAndDelete;
  if (children) {
    const int answer = children->HandleEvent(event);
    if (answer != kNotConsumed) {
      if (!IsLeftButtonDown()) dragging = 0;
      return answer;
    }
  }
  int answer = kNotConsumed;
  const CInputPoint& mouse = GetMousePosition();
  if (type == CQZEVT_MOUSELBHELD && dragging && IsLeftButtonDown()) {
    x = std::clamp(mouse.x - grabDx, 0, std::max(GetScreenWidth() - width - 1, 0));
    y = std::clamp(mouse.y - grabDy, 0, std::max(GetScreenHeight() - height - 1, 0));
    answer = kConsumed;
  }
  if (ContainsPoint(mouse.x, mouse.y)) {
    if (type == CQZEVT_MOUSEMOVE || type == CQZEVT_MOUSELBDOUBLECLICK) {
      answer = kConsumed;
    } else if (type == CQZEVT_MOUSELBUP) {
      dragging = 0;
      answer = kConsumed;
    } else if (type == CQZEVT_MOUSELBDOWN) {
      if (IsLeftButtonDown()) {
        dragging = 1;
        grabDx = mouse.x - x;
        grabDy = mouse.y - y;
      }
      answer = kMoveToEnd;
    }
  }
  if (!IsLeftButtonDown()) dragging = 0;
  return answer;
}

}  // namespace qz
