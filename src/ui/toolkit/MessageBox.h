#pragma once
// CMessageBox: the base of the game's message pop-ups: a 320-pixel-wide
// frame with up to eight styled text parts (title, subtitle, body lines),
// the country's shield drawn twice with a flare under each. Derived pop-ups
// fill the parts (SetText splits a ";"-separated text over them) and call
// Layout. CMessageTypeBox pauses a single-player game while it is open when
// its message type asks for it. AppendCountryNameList writes "A, B and C".
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "platform/pictures/SurfaceImage.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {

class CBitmapFont;

class CMessageBox : public CWindowFrame {
 public:
  static constexpr int kPartCount = 8;

  explicit CMessageBox(i32 country);
  ~CMessageBox() override;

  void SetPart(int index, CBitmapFont* font, u16 colour, i32 width);
  // A part's lines already there are made again in the new font and colour.
  void SetPartStyle(int index, CBitmapFont* font, u16 colour);
  void UpperCasePart(int index);
  void SetKeyPrefix(std::string_view text);
  void SetText(std::string_view text);
  virtual void Layout();
  void SetCountry(i32 country);

  CScrollBox* Part(int index) const { return parts[static_cast<std::size_t>(index)].get(); }
  // The texts of a part's lines, in order (none for a part out of range).
  std::vector<std::string> PartLines(int index) const;

  std::unique_ptr<CSurfaceImage> smallShield;
  std::unique_ptr<CSurfaceImage> shield;
  std::unique_ptr<CSurfaceImage> flare;
  i32 country;
  std::array<std::unique_ptr<CScrollBox>, kPartCount> parts;
  std::array<char, 4> keyPrefix{"dip"};

 private:
  static i32 PartHeight(const CScrollBox& part);
};

class CMessageTypeBox : public CMessageBox {
 public:
  CMessageTypeBox(u32 messageType, i32 country);
  ~CMessageTypeBox() override;

  u32 messageType;
  u8 pauseWasActive = 0;
};

// Appends the names of the listed countries (those the country table knows,
// skipA and skipB left out) joined by ", " and the INVAND text before the
// last; answers whether a skipped id was in the list.
bool AppendCountryNameList(std::string& buffer, const std::vector<i32>& list, i32 skipA, i32 skipB);

}  // namespace qz
