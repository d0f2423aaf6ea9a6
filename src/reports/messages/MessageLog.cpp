#include "reports/messages/MessageLog.h"

#include <algorithm>

#include "core/events/EventTypes.h"
#include "core/input/Input.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/PictureButton.h"
#include "ui/toolkit/UiEvents.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz {
namespace {

CMessageLog* gMessageLog = nullptr;

constexpr i32 kLogRightMargin = 264;  // the side bar and the scroll bar beside the lines
constexpr i32 kLogTextLeft = 232;
constexpr i32 kFallbackLineHeight = 14;

}  // namespace

CMessageLog::CMessageLog()
    : button_(std::make_unique<CPictureButton>("GFX\\interface\\Message_Ena_Disa.bmp", 0, -1)),
      font_(CFontCache::GetFont("gfx\\fonts\\garamond14.bmp")),
      boldFont_(CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp")) {}

CMessageLog::~CMessageLog() = default;

i32 CMessageLog::LineHeight() const { return font_ ? font_->GetCellHeight() : kFallbackLineHeight; }

i32 CMessageLog::PanelHeight() const {
  const i32 bold = boldFont_ ? boldFont_->GetCellHeight() : kFallbackLineHeight;
  return kVisibleLines * LineHeight() + bold;
}

i32 CMessageLog::Top() const { return GetScreenHeight() - PanelHeight() - 16; }

void CMessageLog::Wrap(CMessageLogItem& item) const {
  const i32 width = GetScreenWidth() - kLogRightMargin - kTextInset;
  item.lines = WrapMessageText(item.text, font_, std::max<i32>(width, 1), "    ");
}

void CMessageLog::AddLine(std::unique_ptr<CMessageLogItem> item) {
  if (!item) return;
  Wrap(*item);
  items_.push_back(std::move(item));
  // A new line shows the strip again, unless the chat line holds it hidden.
  if (!hiddenForChat_) open_ = 1;
  button_->SetUp();
}

void CMessageLog::RemoveFirst() {
  if (!items_.empty()) items_.pop_front();
}

void CMessageLog::Trim() {
  if (Count() > kKeptItems) RemoveFirst();
}

void CMessageLog::SetOpen(bool open) { open_ = open ? 1 : 0; }

void CMessageLog::HideForChat() {
  if (hiddenForChat_) return;
  savedOpen_ = open_;
  open_ = 0;
  hiddenForChat_ = 1;
}

void CMessageLog::RestoreAfterChat() {
  if (!hiddenForChat_) return;
  open_ = savedOpen_;
  hiddenForChat_ = 0;
}

bool CMessageLog::IsOver(i32, i32 y) const { return open_ && y >= Top(); }

const CMessageLogItem* CMessageLog::ItemAt(i32 x, i32 y) const {
  if (!open_ || x < kLogTextLeft || x >= GetScreenWidth()) return nullptr;
  const i32 h = LineHeight();
  const i32 top = GetScreenHeight() - 7 * h + h / 2;
  if (y < top) return nullptr;
  const i32 row = (y - top) / (h + 1);
  if (row >= kVisibleLines) return nullptr;
  // The visible rows are the last wrapped lines, newest at the bottom.
  i32 remaining = kVisibleLines;
  std::vector<const CMessageLogItem*> rows;
  for (auto it = items_.rbegin(); it != items_.rend() && remaining > 0; ++it) {
    const i32 n = static_cast<i32>((*it)->lines.size());
    for (i32 i = 0; i < n && remaining > 0; ++i, --remaining) rows.push_back(it->get());
  }
  std::reverse(rows.begin(), rows.end());
  return row < static_cast<i32>(rows.size()) ? rows[static_cast<std::size_t>(row)] : nullptr;
}

int CMessageLog::OnPointer(u32 type, i32 x, i32 y) {
  const CMessageLogItem* item = ItemAt(x, y);
  if (!item) return kNotConsumed;
  switch (type) {
    case CQZEVT_MOUSERBUP:
      if (item->type != -1) {
        if (const auto open = GetMessageLogHooks().openProperties) open(item->type, x, y);
      }
      return kConsumed;
    case CQZEVT_MOUSELBUP:
      return kConsumed;
    case CQZEVT_MOUSELBDOUBLECLICK: {
      const i32 province = item->province;
      const i32 window = item->extra;
      CentreMapOnMessageProvince(province);
      ShowMessageWindow(window);
      return kConsumed;
    }
    default:
      return kNotConsumed;
  }
}

int CMessageLog::HandleEvent(CQZEvent& event) {
  button_->clicked = 0;
  if (button_->HandleEvent(event) != kNotConsumed) {
    if (button_->clicked) open_ = open_ ? 0 : 1;
    return kConsumed;
  }
  if (!open_) return kNotConsumed;
  const u32 type = event.GetType();
  if (type != CQZEVT_MOUSERBUP && type != CQZEVT_MOUSELBUP && type != CQZEVT_MOUSELBDOUBLECLICK) {
    return kNotConsumed;
  }
  return OnPointer(type, EventMouseX(event), EventMouseY(event));
}

void CMessageLog::Draw() {
  Trim();
  CImage* screen = GetScreenImage();
  const i32 w = GetScreenWidth();
  const i32 h = GetScreenHeight();
  if (!open_) {
    button_->SetPosition(kLeft, h - button_->GetHeight());
    button_->Draw(0);
    return;
  }
  const i32 top = Top();
  button_->SetPosition(kLeft, top + 1);
  if (screen) {
    screen->DarkenRect({kLeft, top, w, h});
    const u16 pen = screen->penColour;
    screen->penColour = RgbTo16(128, 128, 128);
    screen->DrawLine(kLeft, top, w - 1, top);
    screen->penColour = pen;
    DrawLines(*screen);
  }
  button_->Draw(0);
}

void CMessageLog::DrawLines(CImage& screen) {
  if (!font_) return;
  const i32 lineHeight = LineHeight();
  const i32 top = GetScreenHeight() - 7 * lineHeight + lineHeight / 2;
  // A line that leads somewhere lights up while the pointer is over it.
  const CInputPoint& mouse = GetMousePosition();
  const CMessageLogItem* hovered = ItemAt(mouse.x, mouse.y);
  std::vector<std::pair<const std::string*, bool>> rows;
  i32 remaining = kVisibleLines;
  for (auto it = items_.rbegin(); it != items_.rend() && remaining > 0; ++it) {
    const CMessageLogItem& item = **it;
    const bool lit = &item == hovered && (item.province != -1 || item.extra != -1);
    for (auto line = item.lines.rbegin(); line != item.lines.rend() && remaining > 0; ++line, --remaining) {
      rows.emplace_back(&*line, lit);
    }
  }
  std::reverse(rows.begin(), rows.end());
  const u16 plain = RgbTo16(255, 189, 0);
  const u16 white = RgbTo16(255, 255, 255);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const i32 y = top + static_cast<i32>(i) * (lineHeight + 1);
    font_->DrawText(*rows[i].first, kLogTextLeft + kTextInset, y, &screen, rows[i].second ? white : plain);
  }
}

CMessageLog* GetMessageLog() { return gMessageLog; }

void CreateMessageLog() {
  DeleteMessageLog();
  gMessageLog = new CMessageLog;
}

void DeleteMessageLog() {
  delete gMessageLog;
  gMessageLog = nullptr;
}

MessageLogHooks& GetMessageLogHooks() {
  static MessageLogHooks hooks;
  return hooks;
}

void CentreMapOnMessageProvince(i32 province) {
  if (province < 1 || !IsMapProvince(static_cast<u32>(province))) return;
  const CMapPoint centre = GetProvinceCentre(province);
  SetMapScroll(centre.x, centre.y);
  SetMapDirty();
}

void ShowMessageWindow(i32 window) {
  if (window < 0 || window >= kWindowCount) return;
  if (CMainInterface* main = CurrentPlayerInterface()) main->ShowWindow(window);
}

std::vector<std::string> WrapMessageText(std::string_view text, const CBitmapFont* font, i32 width,
                                         std::string_view indent) {
  std::vector<std::string> lines;
  std::string line;
  std::string word;
  auto widthOf = [font](const std::string& s) { return font ? font->GetTextWidth(s) : static_cast<i32>(s.size()) * 7; };
  auto endLine = [&] {
    lines.push_back(line);
    line = std::string(indent);
  };
  auto placeWord = [&] {
    if (word.empty()) return;
    const bool fresh = line.empty() || line == indent;
    const std::string joined = fresh ? line + word : line + " " + word;
    if (!fresh && widthOf(joined) > width) {
      endLine();
      line += word;
    } else {
      line = joined;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      placeWord();
    } else if (c == '\n' || c == '\r') {
      placeWord();
      if (c == '\n' || !line.empty()) endLine();
    } else {
      word += c;
    }
  }
  placeWord();
  if (!line.empty() && line != "    ") lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}


}  // namespace qz
