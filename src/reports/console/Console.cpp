#include "reports/console/Console.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "core/events/EventTypes.h"
#include "core/input/InputEvents.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Rect.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

constexpr u16 kTextColour = 0xFFFF;
constexpr u16 kCursorColour = 0xF81F;
constexpr i32 kCursorSide = 8;
constexpr u32 kBlinkBit = 0x4;  // four frames on, four off
constexpr i32 kBackingMargin = 4;  // the line's dark strip beyond its last letter

std::unique_ptr<CConsole>& ConsoleSlot() {
  static std::unique_ptr<CConsole> console;
  return console;
}

// Letters, digits, the blank and ( ) * + , - . / : what a command can hold.
// Plain ASCII tests, so no locale lets other bytes in.
bool Typeable(u32 code) {
  const char c = static_cast<char>(code & 0xFF);
  if (c >= 'a' && c <= 'z') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  return c == ' ' || (c >= '(' && c <= '/');
}

}  // namespace

CConsole::CConsole() : CNamedObject("console"), font_(CFontCache::GetFont(kFontFile)) {}

CConsole::~CConsole() = default;

void CConsole::AddLine(i32 kind, std::string_view text) {
  if (lineCount_ < kHistorySize) {
    ++lineCount_;
  } else if (lines_[kHistorySize - 1].kind == kCommandLine) {
    // The oldest line goes; a command with it can no longer be recalled.
    --commandCount_;
  }
  std::move_backward(lines_.begin(), lines_.begin() + (lineCount_ - 1), lines_.begin() + lineCount_);
  lines_[0] = Line{kind, std::string(text)};
  if (kind == kCommandLine) ++commandCount_;
}

void CConsole::Print(std::string_view format, std::initializer_list<TextArg> args) {
  AddLine(kPrintedLine, FormatText(format, args));
}

const CConsole::Line* CConsole::LineAt(i32 i) const {
  return i >= 0 && i < lineCount_ ? &lines_[static_cast<std::size_t>(i)] : nullptr;
}

void CConsole::SetInput(std::string_view text) {
  input_.assign(text.substr(0, static_cast<std::size_t>(kInputLimit)));
}

void CConsole::ClearInput() { input_.clear(); }

// The recall-th command counted from the newest into the input line.
void CConsole::RecallCommand() {
  i32 seen = 0;
  for (i32 i = 0; i < lineCount_; ++i) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    if (line.kind != kCommandLine || ++seen < recall_) continue;
    SetInput(line.text);
    return;
  }
}

void CConsole::TakeKey(u32 code) {
  switch (code) {
    case kKeyUp:
      if (commandCount_ > 0 && recall_ < commandCount_) {
        ++recall_;
        RecallCommand();
      }
      return;
    case kKeyDown:
      if (recall_ > 1) {
        --recall_;
        RecallCommand();
      }
      return;
    case kKeyBackspace:
      if (!input_.empty()) input_.pop_back();
      return;
    case kKeyEnter:
      Execute();
      recall_ = 0;
      ClearInput();
      return;
    default:
      if (static_cast<i32>(input_.size()) < kInputLimit && Typeable(code)) input_ += static_cast<char>(code & 0xFF);
      return;
  }
}

int CConsole::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_TOGGLE_CONSOLE) {
    visible_ = visible_ ? 0 : 1;
    height_ = kOpenHeight;
    return kNotConsumed;
  }
  if (!visible_) {
    height_ = 0;
    return kNotConsumed;
  }
  if (event.GetType() != CQZEVT_KEYUP) return kNotConsumed;
  const auto* input = dynamic_cast<const CInputEventBase*>(&event);
  if (input) TakeKey(input->Input().code);
  return kConsumed;
}

// Written straight into the screen's pixels, kept inside the surface: a
// line of wide characters ends beyond its right edge.
void CConsole::DrawCursor(CImage& screen, i32 x) {
  if (!screen.pixels || screen.bitsPerPixel != 16) return;
  const i32 left = std::clamp(x, 0, screen.width);
  const i32 right = std::clamp(x + kCursorSide, 0, screen.width);
  const i32 top = std::clamp(kOpenHeight - kCursorSide, 0, screen.height);
  const i32 bottom = std::clamp(kOpenHeight, 0, screen.height);
  for (i32 y = top; y < bottom; ++y) {
    u8* row = screen.Row(y);
    for (i32 px = left; px < right; ++px) std::memcpy(row + static_cast<std::ptrdiff_t>(px) * 2, &kCursorColour, 2);
  }
}

// The panel's halving leaves the bright side bar too light behind white
// letters: each line is halved once more under its own extent (within the
// panel), so the text stands on a dark strip while the rest of the panel
// still shows the game. Answers the x where the text ends.
i32 CConsole::DrawLine(CImage& screen, std::string_view text, i32 y) {
  const i32 width = font_->GetTextWidth(text);
  if (width > 0) {
    const i32 right = std::min(width + kBackingMargin, GetScreenWidth() / 2);
    screen.DarkenRect(CRect{0, y, right, y + font_->GetCellHeight()});
  }
  return font_->DrawText(text, 0, y, &screen, kTextColour);
}

// A closed console draws nothing, even before an event has reached it:
// only the player's input reaches it, and a player who closes it with F12
// and leaves the mouse alone would keep its darkened panel on the screen.
void CConsole::Draw() {
  if (!visible_ || height_ != kOpenHeight) return;
  CImage* screen = GetScreenImage();
  if (!screen) return;
  screen->DarkenRect(CRect{0, 0, GetScreenWidth() / 2, kOpenHeight});
  const i32 lineHeight = font_ ? font_->GetCellHeight() : 0;
  i32 endX = 0;
  if (font_) {
    endX = DrawLine(*screen, FormatText("%%070%s", {input_}), kOpenHeight - lineHeight);
    for (i32 i = 0; i < lineCount_; ++i) {
      const i32 y = kOpenHeight - (i + 2) * lineHeight;
      if (y <= 0) break;
      DrawLine(*screen, lines_[static_cast<std::size_t>(i)].text, y);
    }
  }
  ++blink_;
  if (blink_ & kBlinkBit) DrawCursor(*screen, endX);
}

CConsole* Console() { return ConsoleSlot().get(); }

void CreateConsole() {
  if (!ConsoleSlot()) ConsoleSlot() = std::make_unique<CConsole>();
}

void DeleteConsole() { ConsoleSlot().reset(); }

void PrintConsoleLine(const char* line) {
  if (CConsole* console = Console(); console && line) console->AddPrinted(line);
}

}  // namespace qz
