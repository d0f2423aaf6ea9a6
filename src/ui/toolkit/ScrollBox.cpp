#include "ui/toolkit/ScrollBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/input/Input.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {

namespace {

struct BoxStyle {
  const char* up;
  const char* down;
  const char* knob;
  std::array<std::array<int, 3>, 5> colours;
};

const BoxStyle kStyles[4] = {
    {"gfx\\interface\\menu\\scrollbar_top.bmp", "gfx\\interface\\menu\\scrollbar_bottom.bmp",
     "gfx\\interface\\menu\\scrollbar_bar.bmp",
     {{{64, 52, 14}, {219, 193, 45}, {207, 176, 34}, {178, 141, 12}, {77, 64, 27}}}},
    {"GFX\\interface\\menu\\scrollbar_small_upp.bmp", "GFX\\interface\\menu\\scrollbar_small_ner.bmp",
     "GFX\\interface\\menu\\scrollbar_small_bar.bmp",
     {{{77, 65, 22}, {222, 196, 44}, {175, 137, 10}, {77, 65, 22}, {0, 255, 0}}}},
    {"GFX\\interface\\frontend\\scrollbar_top.bmp", "GFX\\interface\\frontend\\scrollbar_bottom.bmp",
     "GFX\\interface\\frontend\\scrollbar_bar.bmp",
     {{{106, 92, 51}, {200, 179, 102}, {169, 150, 85}, {146, 130, 73}, {0, 255, 0}}}},
    {"gfx\\interface\\eyr\\scrollbar_dark_pilupp.bmp", "gfx\\interface\\eyr\\scrollbar_dark_pilner.bmp",
     "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp",
     {{{85, 76, 73}, {102, 93, 78}, {91, 83, 69}, {78, 72, 60}, {143, 129, 105}}}},
};

constexpr std::size_t kWrapLimit = 255;

}  // namespace

CScrollBox::CScrollBox(i32 width_, i32 height_, int style) : height(height_), width(width_) {
  receiver = MakeReceiver(this);
  const BoxStyle& s = kStyles[(style >= 0 && style <= 3) ? style : 0];
  upButton = std::make_unique<CPictureButton>(s.up, 0, -1);
  downButton = std::make_unique<CPictureButton>(s.down, 0, -1);
  knob = std::make_unique<CPictureButton>(s.knob, 0, -1);
  for (std::size_t i = 0; i < 5; ++i) track.colours[i] = RgbTo16(s.colours[i][0], s.colours[i][1], s.colours[i][2]);
  SetSurface(GetScreenImage());
  PlaceScrollBar(width + upButton->GetWidth());
  firstVisible = 0;
  font = CFontCache::GetFont("gfx\\fonts\\garamond14.bmp");
}

CScrollBox::~CScrollBox() = default;

void CScrollBox::SetPosition(i32 newX, i32 newY) {
  x = newX;
  y = newY;
  PlaceScrollBar(x + width + upButton->GetWidth());
}

void CScrollBox::SetSurface(CImageBase* surface) {
  target = surface;
  upButton->SetTarget(surface);
  downButton->SetTarget(surface);
  knob->SetTarget(surface);
  for (auto& line : lines) line->SetTarget(surface);
}

i32 CScrollBox::GetTotalHeight() const {
  i32 sum = 0;
  for (const auto& line : lines) sum += line->GetHeight();
  return sum;
}

double CScrollBox::GetScrollFraction() const {
  const i32 total = GetTotalHeight();
  if (total <= height) return 0.0;
  i32 above = 0;
  for (i32 i = 0; i < firstVisible && i < LineCount(); ++i) above += HeightOf(i);
  return static_cast<double>(above) / static_cast<double>(total - height);
}

bool CScrollBox::ContainsPoint(i32 px, i32 py) const {
  return 0 <= px - x && px - x < width && 0 <= py - y && py - y < height;
}

bool CScrollBox::IsOverflowing() const {
  i32 sum = 0;
  for (i32 i = firstVisible; i < LineCount(); ++i) {
    sum += HeightOf(i);
    if (sum - height >= HeightOf(i)) return true;
  }
  return false;
}

void CScrollBox::PlaceScrollBar(i32 right) {
  barRight = right;
  upButton->SetPosition(right - upButton->GetWidth(), y - upButton->GetHeight());
  MoveKnobToFraction();
  knob->x = right - knob->GetWidth();
  downButton->SetPosition(right - downButton->GetWidth(), y + height);
  track.x = upButton->x + upButton->GetWidth() / 2 - 2;
  track.top = upButton->y + upButton->GetHeight();
  track.length = downButton->y - upButton->y - upButton->GetHeight();
}

void CScrollBox::MoveKnobToFraction() {
  knob->SetPosition(knob->x, y + static_cast<i32>(GetScrollFraction() * (height - knob->GetHeight())));
}

void CScrollBox::ScrollUp() {
  if (firstVisible > 0) {
    --firstVisible;
    MoveKnobToFraction();
  } else {
    knob->SetPosition(knob->x, track.top);
  }
}

void CScrollBox::FirstLineBeyond(i64 offset) {
  i64 sum = 0;
  for (i32 i = 0; i < LineCount(); ++i) {
    sum += HeightOf(i);
    if (sum > offset) {
      firstVisible = i;
      return;
    }
  }
}

void CScrollBox::ScrollDown() {
  if (IsOverflowing()) {
    ++firstVisible;
    MoveKnobToFraction();
    return;
  }
  knob->SetPosition(knob->x, track.top + track.length - knob->GetHeight());
  const i32 excess = GetTotalHeight() - height;
  if (excess > 0) FirstLineBeyond(excess);
}

void CScrollBox::AddLine(std::unique_ptr<CWidget> line) {
  line->SetTarget(target);
  lines.push_back(std::move(line));
}

CLinkLabel* CScrollBox::AddLink(std::string_view text, i32 value, u8 enabled, const CObjectId& id) {
  auto link = std::make_unique<CLinkLabel>(font, text, width, value, id.kind, id.id);
  link->enabled = enabled;
  CLinkLabel* raw = link.get();
  AddLine(std::move(link));
  return raw;
}

void CScrollBox::EmitLine(std::string& line) {
  if (line.empty()) return;
  AddLine(std::make_unique<CTextLabel>(font, line, width, textColour, centred));
  line.clear();
}

void CScrollBox::AddTextColoured(std::string_view text, u16 colour) {
  textColour = colour;
  std::string word, line;
  auto widthOf = [&](const std::string& a, const std::string& b) {
    return font ? font->GetTextWidth(a) + font->GetTextWidth(b) : 0;
  };
  auto append = [](std::string& to, const std::string& what) {
    to.append(what, 0, std::min(what.size(), kWrapLimit - std::min(to.size(), kWrapLimit)));
  };
  auto blank = [&](bool addBlank) {
    if (addBlank && word.size() < kWrapLimit) word.push_back(' ');
    if (widthOf(word, line) >= width) EmitLine(line);
    append(line, word);
    word.clear();
  };
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      blank(true);
    } else if (c == '\n' || c == '\r') {
      if (widthOf(word, line) < width) {
        append(line, word);
        EmitLine(line);
      } else {
        // The last word goes on a line of its own, and the break still ends it.
        EmitLine(line);
        line = word;
        EmitLine(line);
      }
      word.clear();
    } else if (word.size() < kWrapLimit) {
      word.push_back(ch);
    }
  }
  blank(false);
  EmitLine(line);
  firstVisible = 0;
}

void CScrollBox::Page(i32 mouseY) {
  int direction = 0;
  if (mouseY < knob->y) direction = -1;
  else if (mouseY >= knob->y + knob->GetHeight()) direction = 1;
  if (direction == 0) return;
  i32 budget = height;
  while (budget > 0) {
    const i32 before = firstVisible;
    if (direction < 0) ScrollUp();
    else ScrollDown();
    if (firstVisible == before) break;  // nothing further to scroll
    budget -= HeightOf(firstVisible);
  }
}

int CScrollBox::ScrollBarEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  const i32 mx = EventMouseX(event), my = EventMouseY(event);
  int answer = knob->HandleEvent(event);
  if (knob->IsDown() && type == CQZEVT_MOUSELBDOWN) {
    dragOffset = knob->y - my;
    answer = kConsumed;
  }
  if (knob->IsDown() && type == CQZEVT_MOUSELBHELD) {
    const i32 room = track.length - knob->GetHeight();
    const i32 t = std::clamp(GetMousePosition().y + dragOffset - track.top, 0, std::max(room, 0));
    // A knob as long as its track has nowhere to go.
    const double fraction = room > 0 ? static_cast<double>(t) / room : 0.0;
    const i64 offset = static_cast<i64>((GetTotalHeight() - height) * fraction);
    if (offset > 0) FirstLineBeyond(offset);
    knob->SetPosition(knob->x, track.top + static_cast<i32>(room * fraction));
    dragging = 1;
    answer = kConsumed;
  }
  if (dragging && type == CQZEVT_MOUSELBUP) {
    dragging = 0;
    return kConsumed;
  }
  if (answer != kNotConsumed) return answer;
  answer = upButton->HandleEvent(event);
  if (upButton->fire) ScrollUp();
  if (answer != kNotConsumed) return answer;
  answer = downButton->HandleEvent(event);
  if (downButton->fire) ScrollDown();
  if (answer != kNotConsumed) return answer;
  // A wheel turned forward (a negative step) brings the earlier lines back,
  // as it moves the rows of a scroll list up; turned back, the later ones.
  if (type == CQZEVT_UNNAMED_12 && ContainsPoint(mx, my)) {
    const i32 step = EventWheelStep(event);
    if (step < 0) ScrollUp();
    else if (step > 0) ScrollDown();
    return kConsumed;
  }
  if (type == CQZEVT_MOUSELBUP && mx - track.x >= -4 && mx - track.x <= 8 && my - track.top >= 0 &&
      my - track.top < track.length) {
    Page(my);
  }
  return kNotConsumed;
}

int CScrollBox::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (firstVisible >= LineCount()) firstVisible = 0;
  if (type == CQZEVT_MOUSELBUP) {
    if (clearClickOnRelease) clickedLine = nullptr;
    knob->SetUp();
  }
  if (IsScrollable()) {
    const int answer = ScrollBarEvent(event);
    if (answer != kNotConsumed) return answer;
  }
  const i32 mx = EventMouseX(event), my = EventMouseY(event);
  i32 runningY = y;
  for (i32 i = firstVisible; i < LineCount() && runningY < y + height; ++i) {
    CWidget& line = *lines[static_cast<std::size_t>(i)];
    line.SetPosition(x, runningY + lineOffset);
    const int answer = line.HandleEvent(event);
    if (answer != kNotConsumed) return answer;
    if (type == CQZEVT_MOUSELBUP && line.ContainsPoint(mx, my)) {
      clickedLine = &line;
      return kConsumed;
    }
    if (type == CQZEVT_TIMER_TICK_LOOP) {
      line.Hide();
      const CInputPoint& mouse = GetMousePosition();
      if (line.ContainsPoint(mouse.x, mouse.y)) line.Show(0);
    }
    runningY += line.GetHeight();
  }
  return kNotConsumed;
}

int CScrollBox::Draw(u32 argument) {
  if (IsScrollable()) {
    upButton->Draw(argument);
    downButton->Draw(argument);
    if (target && target->bitsPerPixel == 16) {
      const bool four = track.colours[4] == RgbTo16(0, 255, 0);
      const i32 columns = four ? 4 : 5;
      for (i32 row = 0; row < track.length; ++row) {
        const i32 py = track.top + row;
        if (py < 0 || py >= target->height) continue;
        for (i32 c = 0; c < columns; ++c) {
          const i32 px = track.x + c;
          if (px < 0 || px >= target->width) continue;
          std::memcpy(target->Row(py) + px * 2, &track.colours[static_cast<std::size_t>(c)], 2);
        }
      }
    }
    knob->Draw(argument);
  }
  i32 runningY = y;
  for (i32 i = firstVisible; i < LineCount(); ++i) {
    CWidget& line = *lines[static_cast<std::size_t>(i)];
    line.SetPosition(x, runningY + lineOffset);
    if (runningY < y + height) line.Draw(argument);
    runningY += line.GetHeight();
  }
  return 0;
}

std::vector<std::unique_ptr<CWidget>> CScrollBox::TakeLines() {
  std::vector<std::unique_ptr<CWidget>> taken;
  taken.swap(lines);
  firstVisible = 0;
  clickedLine = nullptr;
  return taken;
}

std::unique_ptr<CWidget> CScrollBox::RemoveFirstLine() {
  if (lines.empty()) return nullptr;
  std::unique_ptr<CWidget> first = std::move(lines.front());
  lines.erase(lines.begin());
  if (clickedLine == first.get()) clickedLine = nullptr;
  if (firstVisible > 0) --firstVisible;
  MoveKnobToFraction();
  return first;
}

void CScrollBox::ForEachLabel(void (*visit)(CTextLabel&, void*), void* context) {
  for (auto& line : lines) {
    if (auto* label = dynamic_cast<CTextLabel*>(line.get())) visit(*label, context);
  }
}

}  // namespace qz
