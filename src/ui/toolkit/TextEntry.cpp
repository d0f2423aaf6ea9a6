#include "ui/toolkit/TextEntry.h"

#include <algorithm>
#include <cstring>

#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "ui/toolkit/UiEvents.h"

namespace qz {

namespace {
constexpr u32 kKeyLeft = 3, kKeyRight = 4, kKeyDelete = 7, kKeyBackspace = 8, kKeyHome = 16, kKeyEnd = 17;

bool IsIgnoredKey(u32 code) {
  switch (code) {
    case 1: case 2: case 5: case 14: case 18: case 27: case 37: case 92: case 124: case 0xA7:
      return true;
    default:
      return false;
  }
}

bool IsFileNameUnsafe(u8 c) { return c == ',' || c == '.' || c == '/' || c == ':' || c == ';' || c == '\\'; }
}  // namespace

CTextEntry::CTextEntry(i32 x, i32 y, i32 width_, i32 maximumLength, CBitmapFont* font_, CImageBase* target_,
                       const char* initialText)
    : target(target_), font(font_), capacity(std::max(maximumLength, 0) + 2), width(width_) {
  receiver = MakeReceiver(this);
  text = std::make_unique<char[]>(static_cast<std::size_t>(capacity) + 2);
  std::memset(text.get(), 0, static_cast<std::size_t>(capacity) + 2);
  SetPosition(x, y);
  if (!initialText) return;
  SetText(initialText);
  // A field that opens with a text (the save's proposed name) opens with the
  // caret after it: a click gives the focus, BackSpace then takes the name
  // back and typing adds to it, not before it.
  caret = Length();
  Scroll();
}

CTextEntry::~CTextEntry() = default;

void CTextEntry::SetPosition(i32 x, i32 y) {
  left = x;
  top = y;
  right = x + width;
  bottom = y + (font ? font->GetCellHeight() : 0);
}

i32 CTextEntry::Length() const { return static_cast<i32>(std::strlen(text.get())); }

void CTextEntry::Clear() {
  std::memset(text.get(), 0, static_cast<std::size_t>(capacity));
  entered = 0;
  firstVisible = 0;
  caret = 0;
}

void CTextEntry::SetText(std::string_view value) {
  std::memset(text.get(), 0, static_cast<std::size_t>(capacity));
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(MaximumLength()));
  std::memcpy(text.get(), value.data(), n);
  caret = std::min(caret, Length());
  firstVisible = std::min(firstVisible, caret);
}

void CTextEntry::SetColourCode(std::string_view code) {
  if (code.size() != 4) return;
  const int d1 = code[1] & 0x0F, d2 = code[2] & 0x0F, d3 = code[3] & 0x0F;
  colour = RgbTo16(d3 * 32, d2 * 32, d1 * 32);
}

i32 CTextEntry::Advance(u8 c) const { return font ? font->GetAdvance(c) : 0; }

void CTextEntry::Scroll() {
  auto widthToCaret = [&] {
    i32 sum = 0;
    for (i32 i = firstVisible; i < caret; ++i) sum += Advance(static_cast<u8>(text[i])) + 1;
    return sum;
  };
  while (firstVisible < caret && widthToCaret() > right - left) ++firstVisible;
}

void CTextEntry::Remove(i32 at) {
  const i32 length = Length();
  if (at < 0 || at >= length) return;
  std::memmove(text.get() + at, text.get() + at + 1, static_cast<std::size_t>(length - at));
}

void CTextEntry::Insert(u8 c) {
  if (fileNameSafe && IsFileNameUnsafe(c)) return;
  if (digitsOnly && (c < '0' || c > '9')) return;
  const i32 length = Length();
  if (length >= MaximumLength() || caret >= MaximumLength()) return;
  std::memmove(text.get() + caret + 1, text.get() + caret, static_cast<std::size_t>(length - caret + 1));
  text[caret] = static_cast<char>(c);
  ++caret;
  Scroll();
}

void CTextEntry::ApplyKey(u32 code) {
  switch (code) {
    case kKeyLeft:
      if (caret > 0) --caret;
      if (caret < firstVisible) firstVisible = caret;
      return;
    case kKeyRight:
      firstVisible = 0;
      if (caret < Length()) ++caret;
      Scroll();
      return;
    case kKeyDelete:
      Remove(caret);
      return;
    case kKeyBackspace:
      if (caret > 0) {
        --caret;
        Remove(caret);
        if (caret <= firstVisible) firstVisible = caret;
      }
      return;
    case 10:
    case 13:
      if (caret != 0) entered = 1;
      return;
    case kKeyHome:
      caret = 0;
      firstVisible = 0;
      return;
    case kKeyEnd:
      caret = Length();
      firstVisible = 0;
      Scroll();
      return;
    default:
      if (!IsIgnoredKey(code)) Insert(static_cast<u8>(code & 0xFF));
  }
}

int CTextEntry::HandleEvent(CQZEvent& event) {
  if (!text) return kNotConsumed;
  switch (event.GetType()) {
    case CQZEVT_MOUSELBUP: {
      const i32 mx = EventMouseX(event), my = EventMouseY(event);
      if (left < mx && mx < right && top < my && my < bottom) {
        blinkCounter = 0;
        focused = 1;
        caretVisible = 1;
      } else {
        focused = 0;
        caretVisible = 0;
      }
      return kConsumed;
    }
    case CQZEVT_KEYUP:
      if (!focused) return kNotConsumed;
      ApplyKey(EventKeyCode(event));
      return kConsumed;
    case CQZEVT_TICK_ANIMATIONS:
      if (focused && ++blinkCounter >= 10) {
        blinkCounter = 0;
        caretVisible = caretVisible ? 0 : 1;
        if (caretVisible) underCaret = static_cast<u8>(text[std::min(caret, capacity - 1)]);
      }
      return kNotConsumed;
    default:
      return kNotConsumed;
  }
}

int CTextEntry::Draw(u32) {
  if (!font || !target) return 0;
  std::string shown;
  i32 sum = 0, caretX = 0;
  const i32 length = Length();
  for (i32 i = std::clamp(firstVisible, 0, length); i < length && i < capacity; ++i) {
    const i32 a = Advance(static_cast<u8>(text[i]));
    if (sum + a >= right - left) break;
    if (i < caret) caretX = sum + a;
    sum += a;
    shown.push_back(text[i]);
  }
  if (shadow) font->DrawTextShadow(shown, left, top, target, colour);
  else font->DrawText(shown, left, top, target, colour);
  if (focused && caretVisible && target->bitsPerPixel == 16) {
    const u16 white = 0xFFFF;
    for (i32 py = std::max(top, 0); py < bottom - 2 && py < target->height; ++py) {
      for (i32 px = left + caretX; px < left + caretX + 2; ++px) {
        if (px >= 0 && px < target->width) std::memcpy(target->Row(py) + px * 2, &white, 2);
      }
    }
  }
  return 0;
}

}  // namespace qz
