#pragma once
// CMessageLog: the strip of message lines along the foot of the map, newest
// at the bottom: the log lines of the game messages, the chat lines of a
// network game and the side bar's speed announcements. A picture button at
// its top-left shows and hides it. A double click on a line centres the map
// on the line's province and opens its window; a right-click opens the
// display settings of the line's message type. The log keeps at most 100
// lines: each frame above that drops the oldest, so a burst is trimmed one
// line per frame.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

namespace qz {

class CBitmapFont;
class CImage;
class CPictureButton;
class CQZEvent;

struct CMessageLogItem {
  explicit CMessageLogItem(std::string_view line) : text(line) {}
  std::string text;
  i32 province = -1;
  i32 extra = -1;  // an information window's id
  i32 type = -1;   // the message type; -1 for a chat or speed line
  std::vector<std::string> lines;  // the text wrapped to the strip
};

class CMessageLog {
 public:
  static constexpr int kVisibleLines = 5;
  static constexpr int kKeptItems = 100;
  static constexpr i32 kLeft = 224;
  static constexpr i32 kTextInset = 20;

  CMessageLog();
  ~CMessageLog();
  CMessageLog(const CMessageLog&) = delete;
  CMessageLog& operator=(const CMessageLog&) = delete;

  // Appends a line and scrolls to it; shows the strip again.
  void AddLine(std::unique_ptr<CMessageLogItem> item);
  void RemoveFirst();
  // One frame's trimming: the oldest line goes while more than 100 are kept.
  void Trim();
  int Count() const { return static_cast<int>(items_.size()); }
  const CMessageLogItem& Item(int index) const { return *items_[static_cast<std::size_t>(index)]; }

  bool IsOpen() const { return open_ != 0; }
  void SetOpen(bool open);
  // Hidden while the chat line is open; restored after.
  void HideForChat();
  void RestoreAfterChat();
  // True while the strip is open and the point lies at or below its top.
  bool IsOver(i32 x, i32 y) const;
  // The item whose text is drawn at the point; null for none.
  const CMessageLogItem* ItemAt(i32 x, i32 y) const;

  int HandleEvent(CQZEvent& event);
  void Draw();

  i32 PanelHeight() const;
  i32 Top() const;

 private:
  i32 LineHeight() const;
  void Wrap(CMessageLogItem& item) const;
  int OnPointer(u32 type, i32 x, i32 y);
  void DrawLines(CImage& screen);

  std::deque<std::unique_ptr<CMessageLogItem>> items_;
  std::unique_ptr<CPictureButton> button_;
  CBitmapFont* font_ = nullptr;
  CBitmapFont* boldFont_ = nullptr;
  u8 open_ = 1;
  u8 savedOpen_ = 1;
  u8 hiddenForChat_ = 0;
};

// The one log of the running game (null outside a game).
CMessageLog* GetMessageLog();
void CreateMessageLog();
void DeleteMessageLog();

// What the log asks of its partners (unset: nothing).
struct MessageLogHooks {
  void (*openProperties)(i32 type, i32 x, i32 y) = nullptr;  // the type's display settings
};
MessageLogHooks& GetMessageLogHooks();

// Splits a text into lines no wider than width: a space ends a word, a line
// feed or carriage return ends a line; a word wider than the line stands
// alone. Continuation lines start with the indent.
std::vector<std::string> WrapMessageText(std::string_view text, const CBitmapFont* font, i32 width,
                                         std::string_view indent);

// Centres the map on a province (1..1472; others: nothing), and shows an
// information window (an unknown id: nothing).
void CentreMapOnMessageProvince(i32 province);
void ShowMessageWindow(i32 window);

}  // namespace qz
