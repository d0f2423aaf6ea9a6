#include "ui/toolkit/ScrollList.h"

#include <algorithm>
#include <cstring>

#include "core/input/Input.h"
#include "platform/drawables/DrawList.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/UiEvents.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {

namespace {
constexpr std::size_t kRowLimit = 255;
constexpr i32 kClickSound = 0;

i32 CellHeight(const CBitmapFont* font) { return font ? font->GetCellHeight() : 0; }
i32 Advance(const CBitmapFont* font, char c) { return font ? font->GetAdvance(static_cast<u8>(c)) : 0; }
}  // namespace

CScrollList::CScrollList(i32 x, i32 y_, i32 width_, i32 visibleRows_, std::string_view title_, CBitmapFont* titleFont_,
                         CBitmapFont* itemFont_, const char* downBitmap, const char* upBitmap)
    : y(y_),
      width(width_),
      titleFont(titleFont_),
      itemFont(itemFont_),
      visibleRows(std::max(visibleRows_, 1)),
      left(x),
      itemsTop(y_ + CellHeight(itemFont_)),
      right(x + width_),
      bottom(CellHeight(itemFont_) * std::max(visibleRows_, 1) + y_ + 10),
      rowHeight(CellHeight(itemFont_)) {
  title = "%777" + std::string(title_.substr(0, std::min(title_.size(), kRowLimit)));
  target = GetScreenImage();
  if (CDrawList* list = GetDrawList()) list->Add(this, kDrawPriority, 0);
  if (upBitmap) upButton = std::make_unique<CPictureButton>(upBitmap, 0, -1);
  if (downBitmap) downButton = std::make_unique<CPictureButton>(downBitmap, 0, -1);
  thumb = std::make_unique<CPictureButton>("gfx\\interface\\menu\\scrollbar_bar.bmp", 0, -1);
  for (auto* b : {upButton.get(), downButton.get(), thumb.get()}) {
    if (b && b->GetImage()) b->GetImage()->hasColourKey = 1;
  }
  SetTarget(target);
}

CScrollList::~CScrollList() {
  if (CDrawList* list = GetDrawList()) list->RemoveAll(this);
}

void CScrollList::SetTarget(CImageBase* surface) {
  target = surface;
  for (auto* b : {upButton.get(), downButton.get(), thumb.get()}) {
    if (b) b->SetTarget(surface);
  }
}

void CScrollList::AddItem(std::string_view text, u32 value, u8 selectable_, const CObjectId* objectId,
                          const char* fullText) {
  CScrollListItem item;
  item.value = value;
  if (objectId) item.objectId = *objectId;
  item.selectable = selectable_;
  item.text = std::string(text.substr(0, std::min(text.size(), kRowLimit)));
  item.fullText = fullText ? std::string(fullText) : item.text;
  items.push_back(std::move(item));
  ++count;
  if (count == visibleRows + 1) needsBar = 1;
  if (count > visibleRows) top = count - visibleRows;
  dragging = 0;
}

void CScrollList::AddItemTruncated(std::string_view text, u32 value, const CObjectId* objectId) {
  const i32 limit = width - 30;
  i32 sum = 0;
  std::string shown;
  bool cut = false;
  for (const char c : text) {
    if (shown.size() >= kRowLimit - 3) {
      cut = true;
      break;
    }
    sum += Advance(itemFont, c);
    if (sum >= limit) {
      cut = true;
      break;
    }
    shown.push_back(c);
  }
  if (cut) shown += "...";
  const std::string full(text);
  AddItem(shown, value, 1, objectId, full.c_str());
}

i32 CScrollList::GetSelectedValue() const {
  if (selected < 0 || selected >= count) return -1;
  return static_cast<i32>(items[static_cast<std::size_t>(selected)].value);
}

const char* CScrollList::GetSelectedFullText() const {
  if (selected < 0 || selected >= count) return nullptr;
  return items[static_cast<std::size_t>(selected)].fullText.c_str();
}

void CScrollList::SetText(std::string_view text, std::string_view prefix, u8 keepScroll) {
  const std::string start(prefix.substr(0, std::min(prefix.size(), kRowLimit)));
  std::string line = start, word;
  i32 lineWidth = 0;
  i32 words = 0;
  auto addRow = [&](const std::string& row) { AddItem(row, 0, 1, nullptr, nullptr); };
  auto append = [](std::string& to, std::string_view what) {
    to.append(what.substr(0, std::min(what.size(), kRowLimit - std::min(to.size(), kRowLimit))));
  };
  auto breakLine = [&] {
    append(line, word);
    addRow(line);
    word.clear();
    lineWidth = 0;
    line = start;
    words = 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') {
      breakLine();
    } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      ++i;
      breakLine();
    } else if (c == ' ') {
      append(line, word);
      append(line, " ");
      word.clear();
      lineWidth += Advance(itemFont, ' ');
      ++words;
    } else if (c == '%' || u == 0xA7) {
      // The escape and its three characters, as far as the text has them.
      const std::size_t n = std::min<std::size_t>(4, text.size() - i);
      append(word, text.substr(i, n));
      i += n - 1;
    } else {
      append(word, std::string_view(&c, 1));
      lineWidth += Advance(itemFont, c);
      if (lineWidth > width) {
        if (words > 0) {
          addRow(line);
          word.pop_back();
          lineWidth = itemFont ? itemFont->GetTextWidth(word + c) : 0;
          word.push_back(c);
          line = start;
          words = 0;
        } else {
          word.pop_back();
          std::string row = start;
          append(row, word);
          addRow(row);
          word.assign(1, c);
          lineWidth = itemFont ? itemFont->GetTextWidth(word) : 0;
          line = start;
          words = 0;
        }
      }
    }
  }
  if (!word.empty()) {
    append(line, word);
    append(line, " ");
  }
  if (!line.empty()) addRow(line);
  selectable = 0;
  centreRows = 0;
  if (keepScroll == 0) top = 0;
}

i32 CScrollList::TitleHeight() const { return CellHeight(titleFont); }

CScrollList::Geometry CScrollList::BarGeometry(bool forHitTest) {
  Geometry g{};
  g.barX = right + barOffsetX + (forHitTest ? offsetX : 0);
  g.upY = itemsTop + TitleHeight() + (forHitTest ? offsetY : 0);
  g.downY = bottom + 8 + (forHitTest ? offsetY : 0);
  g.upHeight = upButton ? upButton->GetHeight() : 0;
  if (upButton) upButton->SetPosition(g.barX, g.upY);
  if (downButton) downButton->SetPosition(g.barX, g.downY);
  travel = g.downY - g.upY - g.upHeight;
  const i32 span = count - visibleRows;
  // A list that needs no bar has no rows to travel over.
  g.step = span > 0 ? static_cast<i32>((static_cast<i64>(travel) * 65536) / span) : 0;
  return g;
}

i32 CScrollList::ThumbY(const Geometry& g, i32 index) const {
  return g.upY + g.upHeight / 2 + static_cast<i32>((static_cast<i64>(index) * g.step) >> 16);
}

int CScrollList::ScrollBarEvent(CQZEvent& event) {
  const Geometry g = BarGeometry(true);
  if (!dragging) {
    thumb->SetPosition(g.barX, ThumbY(g, top));
  } else {
    i32 best = 0;
    for (i32 i = 0; i <= MaxTop(); ++i) {
      if (ThumbY(g, i) <= dragY) best = i;
    }
    top = best;
    thumb->SetPosition(g.barX, ThumbY(g, top));
  }
  if (upButton) upButton->HandleEvent(event);
  if (downButton) downButton->HandleEvent(event);
  thumb->HandleEvent(event);
  const u32 type = event.GetType();
  const i32 mx = EventMouseX(event), my = EventMouseY(event);
  if (type == CQZEVT_MOUSELBDOWN) {
    if (thumb->IsDown()) {
      grabOffset = my - thumb->y;
      return kConsumed;
    }
    const i32 tw = thumb->GetWidth();
    if (mx >= g.barX + tw / 4 && mx <= g.barX + 3 * tw / 4 && my >= g.upY + g.upHeight && my <= g.downY) {
      dragY = my;
      dragging = 1;
      return kConsumed;
    }
  } else if (type == CQZEVT_UNNAMED_12) {
    // The rows lie at owner coordinates; the mouse is on the screen.
    const i32 lx = mx - offsetX, ly = my - offsetY;
    if (lx > left && lx < right && ly > itemsTop && ly < bottom) {
      top = std::clamp(top + EventWheelStep(event), 0, MaxTop());
      return kConsumed;
    }
  } else if (type == CQZEVT_MOUSELBHELD && thumb->IsDown()) {
    if (upButton) upButton->SetUp();
    if (downButton) downButton->SetUp();
    const i32 low = g.upY + g.upHeight / 2;
    dragY = std::clamp(GetMousePosition().y - grabOffset, low, low + std::max(travel, 0));
    dragging = 1;
    thumbHeld = 1;
    return kConsumed;
  }
  return kNotConsumed;
}

i32 CScrollList::RowAt(i32 mx, i32 my, bool selectableOnly) const {
  const i32 lx = mx - offsetX, ly = my - offsetY;
  for (i32 i = 0; i < visibleRows && top + i < count; ++i) {
    const CScrollListItem& item = items[static_cast<std::size_t>(top + i)];
    if (item.text.empty()) return -1;
    if (selectableOnly && !item.selectable) continue;
    const i32 rowTop = itemsTop + TitleHeight() + 10 + i * rowHeight;
    if (lx >= left && lx < right && ly >= rowTop && ly < rowTop + rowHeight) return top + i;
  }
  return -1;
}

int CScrollList::HandleEvent(CQZEvent& event) {
  if (needsBar) {
    const int answer = ScrollBarEvent(event);
    if (answer != kNotConsumed) return answer;
  }
  activated = 0;
  prevSelected = selected;
  const u32 type = event.GetType();
  if (type == CQZEVT_MOUSELBUP || type == CQZEVT_KEYUP) {
    dragging = 0;
    thumbHeld = 0;
    thumb->SetUp();
  }
  if (upButton && upButton->fire) {
    if (top > 0) --top;
    dragging = 0;
  }
  if (downButton && downButton->fire) {
    if (top < MaxTop()) ++top;
    dragging = 0;
  }
  if (!selectable || count == 0) return kNotConsumed;
  if (type == CQZEVT_MOUSELBUP || type == CQZEVT_MOUSELBDOUBLECLICK) {
    const i32 row = RowAt(EventMouseX(event), EventMouseY(event), true);
    if (row < 0) return kNotConsumed;
    selected = row;
    if (type == CQZEVT_MOUSELBDOUBLECLICK) activated = 1;
    PlayUiEffect(kClickSound);
    return kConsumed;
  }
  const CInputPoint& mouse = GetMousePosition();
  hover = RowAt(mouse.x, mouse.y, false);
  return kNotConsumed;
}

std::string CScrollList::Coloured(const CScrollListItem& item, i32 index) const {
  auto recoloured = [&](const char* code) {
    // A row's own code is replaced only when all four characters are there.
    if (item.text.size() >= 4 && item.text[0] == '%') return code + item.text.substr(4);
    return code + item.text;
  };
  // A list that takes no clicks (a laid-out text) shows every row greyed
  // unless the row brings its own colour code, which comes later and wins.
  if (!selectable) return colourDisabled.data() + item.text;
  if (index == selected) return recoloured("%777");
  if (index == hover) {
    std::array<char, 5> code = colourHover;
    std::memcpy(code.data() + 1, "777", 3);
    return recoloured(code.data());
  }
  return (item.selectable ? colourSelectable.data() : colourDisabled.data()) + item.text;
}

std::string CScrollList::RowText(i32 index) const {
  if (index < 0 || index >= count) return {};
  return Coloured(items[static_cast<std::size_t>(index)], index);
}

void CScrollList::DrawTrack(const Geometry& g) {
  if (!target || target->bitsPerPixel != 16 || !upButton) return;
  static constexpr int kStripes0[5][3] = {
      {0x40, 0x34, 0x0E}, {0xDB, 0xC1, 0x2D}, {0xCF, 0xB0, 0x22}, {0xB2, 0x8D, 0x0C}, {0x4D, 0x40, 0x1B}};
  static constexpr int kStripes1[4][3] = {{0x4D, 0x41, 0x16}, {0xDE, 0xC4, 0x2C}, {0xAF, 0x89, 0x0A}, {0x4D, 0x41, 0x16}};
  const i32 columns = barStyle == 0 ? 5 : 4;
  const i32 x0 = g.barX + upButton->GetWidth() / 2 - 1;
  const i32 from = g.upHeight + TitleHeight() + itemsTop;
  const i32 to = std::min(g.downY, target->height - 1);
  for (i32 py = std::max(from, 0); py < to; ++py) {
    for (i32 c = 0; c < columns; ++c) {
      const i32 px = x0 + c;
      if (px < 0 || px >= target->width) continue;
      const int* rgb = barStyle == 0 ? kStripes0[c] : kStripes1[c];
      const u16 v = RgbTo16(rgb[0], rgb[1], rgb[2]);
      std::memcpy(target->Row(py) + px * 2, &v, 2);
    }
  }
}

int CScrollList::Draw(u32 argument) {
  if (!shown || !enabled) return 0;
  if (needsBar) {
    const Geometry g = BarGeometry(false);
    DrawTrack(g);
    if (upButton) upButton->Draw(argument);
    if (downButton) downButton->Draw(argument);
    // A dragged thumb shows at the row the drag has reached.
    thumb->SetPosition(g.barX, ThumbY(g, top));
    thumb->Draw(argument);
  }
  const i32 middle = centreOnTarget && target ? target->width / 2 : left + (right - left) / 2;
  if (titleFont && target) {
    const std::string t = "%000" + title;
    if (titleCentred) titleFont->DrawTextCentred(t, middle, itemsTop, target, 0xFFFF);
    else titleFont->DrawText(t, left, itemsTop, target, 0xFFFF);
  }
  if (!itemFont || !target) return 0;
  for (i32 i = 0; i < visibleRows && top + i < count; ++i) {
    const std::string row = Coloured(items[static_cast<std::size_t>(top + i)], top + i);
    const i32 rowY = itemsTop + TitleHeight() + 10 + i * rowHeight;
    if (centreRows) itemFont->DrawTextCentred(row, middle, rowY, target, 0xFFFF);
    else itemFont->DrawText(row, left, rowY, target, 0xFFFF);
  }
  return 0;
}

}  // namespace qz
