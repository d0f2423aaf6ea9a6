#pragma once
// CTextEntry: the one-line text field with a blinking caret (file names,
// chat, names and addresses). It takes keys while focused; a left-button
// release inside focuses it and one outside removes the focus, and it
// consumes both. Enter sets `entered` unless the caret stands at the start.
// The fonts' colour escapes ('%', 0xA7) and '\' and '|' are never typed in.
//
// A text the program puts in (a proposed save name, the last player name)
// is offered selected: the first click into it, or the keys typed at once,
// replace it as a whole; BackSpace or Delete take it away. Any other click
// puts the caret at the character boundary nearest to it (after the last
// character when past the text).
#include <memory>
#include <string_view>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"
#include "ui/toolkit/Widget.h"

namespace qz {

class CBitmapFont;
class CImageBase;

class CTextEntry : public CDrawable {
 public:
  CTextEntry(i32 x, i32 y, i32 width, i32 maximumLength, CBitmapFont* font, CImageBase* target,
             const char* initialText);
  ~CTextEntry() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

  void SetPosition(i32 x, i32 y);
  void Clear();
  // Text longer than the maximum length is cut to it.
  void SetText(std::string_view text);
  void SetColourCode(std::string_view code);
  const char* GetText() const { return text.get(); }
  i32 Length() const;
  i32 MaximumLength() const { return capacity - 2; }
  // The caret index that a click at screen x would give.
  i32 CaretAtX(i32 x) const;

  CEventReceiver receiver;
  CImageBase* target;
  CBitmapFont* font;
  std::unique_ptr<char[]> text;
  i32 left = 0, top = 0, right = 0, bottom = 0;
  i32 caret = 0;
  i32 capacity;
  i32 blinkCounter = 0;
  u8 underCaret = 0;
  u8 focused = 1;
  u8 caretVisible = 1;
  u8 entered = 0;
  i32 firstVisible = 0;
  i32 width;
  u8 digitsOnly = 0;
  u8 shadow = 0;
  u8 fileNameSafe = 0;
  u16 colour = 0;
  // The whole text is selected: the next character replaces it.
  u8 selected = 0;
  // The text is still the one the program gave and no click has reached
  // the field since: the next click inside selects it.
  u8 offered = 0;

 private:
  void ApplyKey(u32 code);
  bool ApplyToSelection(u32 code);
  void TakeClickInside(i32 x);
  void DrawSelection(i32 shownWidth);
  void Insert(u8 c);
  void Remove(i32 at);
  void Scroll();
  i32 Advance(u8 c) const;
};

}  // namespace qz
