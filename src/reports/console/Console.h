#pragma once
// CConsole: the text console of a running game. F12 opens a darkened panel
// over the top left of the screen: one input line at its bottom and, above
// it, the history of typed commands and printed lines, newest first. While
// open it takes every key-up: it edits the input line, recalls earlier
// commands with the arrow keys and, on Enter, hands the line to its command
// interpreter (Execute, ConsoleCommands.cpp). Other parts print into it
// through Print or the plain line printer PrintConsoleLine (the trading
// posts' and units' information lines).
//
// One console exists from the first game started until shut-down; the
// history and the input line survive closing and a load. Main thread only.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "core/files/TextFormat.h"
#include "core/objects/NamedObject.h"

namespace qz {

class CBitmapFont;
class CImage;

class CConsole : public CNamedObject {
 public:
  static constexpr i32 kInputLimit = 100;
  static constexpr i32 kHistorySize = 200;
  static constexpr i32 kOpenHeight = 300;
  static constexpr const char* kFontFile = "gfx\\fonts\\garamond14.bmp";
  // Key codes of the key-up events it reads.
  static constexpr u32 kKeyUp = 1;
  static constexpr u32 kKeyDown = 2;
  static constexpr u32 kKeyBackspace = 8;
  static constexpr u32 kKeyEnter = 13;

  enum LineKind : i32 { kCommandLine = 0, kPrintedLine = 1 };
  struct Line {
    i32 kind = kPrintedLine;
    std::string text;
  };

  CConsole();
  ~CConsole() override;

  // _CQZEVT_TOGGLE_CONSOLE_ opens or closes it (never consumed, others see
  // it too); while open every key-up is consumed (3), whatever it changed.
  int HandleEvent(CQZEvent& event) override;
  // Over the frame, after the draw list, while open.
  void Draw();
  // Formats with the checked formatter (formats are the game's own, never
  // texts of a data file) and adds the result as one printed line.
  void Print(std::string_view format, std::initializer_list<TextArg> args = {});
  // Adds a text that is already formatted, as it is.
  void AddPrinted(std::string_view text) { AddLine(kPrintedLine, text); }
  // The command interpreter: runs the input line (ConsoleCommands.cpp).
  void Execute();

  bool IsOpen() const { return visible_ != 0; }
  i32 Height() const { return height_; }
  const std::string& Input() const { return input_; }
  // Replaces the input line as typing would (tests, the development start);
  // cut to the input limit.
  void SetInput(std::string_view text);
  i32 LineCount() const { return lineCount_; }
  i32 CommandCount() const { return commandCount_; }
  // Line i counted from the newest (0); null beyond the used lines.
  const Line* LineAt(i32 i) const;
  i32 Recall() const { return recall_; }

 private:
  void AddLine(i32 kind, std::string_view text);
  void TakeKey(u32 code);
  void RecallCommand();
  void ClearInput();
  void DrawCursor(CImage& screen, i32 x);
  i32 DrawLine(CImage& screen, std::string_view text, i32 y);

  u8 visible_ = 0;
  i32 height_ = 0;
  std::string input_;
  u32 blink_ = 0;
  CBitmapFont* font_ = nullptr;
  std::array<Line, kHistorySize> lines_{};
  i32 lineCount_ = 0;
  i32 commandCount_ = 0;
  i32 recall_ = 0;
};

// The console of the game; null until a game has started.
CConsole* Console();
// Makes the console unless one exists (a game loaded keeps its console).
void CreateConsole();
void DeleteConsole();
// The line printer that the information lines take: adds the line as it is
// (nothing without a console).
void PrintConsoleLine(const char* line);

}  // namespace qz
