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
constexpr u32 kKeyLineFeed = 10, kKeyReturn = 13;

bool IsIgnoredKey(u32 code) {
  switch (code) {
    case 1: case 2: case 5: case 14: case 18: case 27: case 37: case 92: case 124: case 0xA7:
      return true;
    default:
      return false;
  }
}

bool IsFileNameUnsafe(u8 c) { return c == ',' || c == '.' || c == '/' || c == ':' || c == ';' || c == '\\'; }

bool IsEnterKey(u32 code) { return code == kKeyLineFeed || code == kKeyReturn; }

// The backing of a selected text: dark enough under the light field colours.
u16 SelectionColour() { return RgbTo16(40, 64, 140); }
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
  // caret after it and the text selected: typing replaces the proposal, and
  // the caret keys keep it for editing at either end.
  caret = Length();
  Scroll();
  selected = offered;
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
  selected = 0;
  offered = 0;
}

void CTextEntry::SetText(std::string_view value) {
  std::memset(text.get(), 0, static_cast<std::size_t>(capacity));
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(MaximumLength()));
  std::memcpy(text.get(), value.data(), n);
  caret = std::min(caret, Length());
  firstVisible = std::min(firstVisible, caret);
  selected = 0;
  offered = Length() > 0 ? 1 : 0;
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

// A key on a selected text: the caret keys drop the selection at its start
// or end, BackSpace and Delete empty the field, and a character the field
// takes empties it before it goes in. True when the key is used up.
bool CTextEntry::ApplyToSelection(u32 code) {
  if (IsEnterKey(code) || IsIgnoredKey(code)) return false;
  const u8 c = static_cast<u8>(code & 0xFF);
  const bool refused = (fileNameSafe && IsFileNameUnsafe(c)) || (digitsOnly && (c < '0' || c > '9'));
  const bool editing = code == kKeyLeft || code == kKeyRight || code == kKeyHome || code == kKeyEnd ||
                       code == kKeyDelete || code == kKeyBackspace;
  if (!editing && refused) return true;
  selected = 0;
  offered = 0;
  firstVisible = 0;
  switch (code) {
    case kKeyLeft:
    case kKeyHome:
      caret = 0;
      return true;
    case kKeyRight:
    case kKeyEnd:
      caret = Length();
      Scroll();
      return true;
    default:
      std::memset(text.get(), 0, static_cast<std::size_t>(capacity));
      caret = 0;
      return code == kKeyDelete || code == kKeyBackspace;
  }
}

void CTextEntry::ApplyKey(u32 code) {
  if (selected && ApplyToSelection(code)) return;
  if (!IsEnterKey(code) && !IsIgnoredKey(code)) offered = 0;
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
    case kKeyLineFeed:
    case kKeyReturn:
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

i32 CTextEntry::CaretAtX(i32 x) const {
  const i32 length = Length();
  i32 sum = 0;
  for (i32 i = std::clamp(firstVisible, 0, length); i < length; ++i) {
    const i32 a = Advance(static_cast<u8>(text[i]));
    if (x - left < sum + (a + 1) / 2) return i;
    sum += a;
  }
  return length;
}

// A click inside: an offered text is selected whole, otherwise the caret
// goes where the click fell.
void CTextEntry::TakeClickInside(i32 x) {
  if (offered && Length() > 0) {
    selected = 1;
    caret = Length();
    firstVisible = 0;
    Scroll();
  } else {
    selected = 0;
    caret = CaretAtX(x);
  }
  offered = 0;
}

int CTextEntry::HandleEvent(CQZEvent& event) {
  if (!text) return kNotConsumed;
  switch (event.GetType()) {
    case CQZEVT_MOUSELBUP: {
      const i32 mx = EventMouseX(event), my = EventMouseY(event);
      if (left < mx && mx < right && top < my && my < bottom) {
        TakeClickInside(mx);
        blinkCounter = 0;
        focused = 1;
        caretVisible = 1;
      } else {
        focused = 0;
        caretVisible = 0;
        selected = 0;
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

void CTextEntry::DrawSelection(i32 shownWidth) {
  if (!focused || !selected || shownWidth <= 0 || target->bitsPerPixel != 16) return;
  const u16 backing = SelectionColour();
  for (i32 py = std::max(top, 0); py < bottom - 2 && py < target->height; ++py) {
    for (i32 px = std::max(left, 0); px < left + shownWidth && px < target->width; ++px) {
      std::memcpy(target->Row(py) + px * 2, &backing, 2);
    }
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
  DrawSelection(sum);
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
