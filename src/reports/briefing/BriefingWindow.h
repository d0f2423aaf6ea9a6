#pragma once
// CBriefingWindow: the framed window, 320 pixels wide, that the scenario
// information, the end of the game and the objectives share: the local
// player's shield on both sides of its top, each over its flare, eight text
// areas cut from one ';'-separated text, and one button at the bottom (Enter
// presses it). The finished picture is kept, so each frame copies it back
// and draws only the button (and a subclass's ranking) over it.
//
// The window registers itself with the side bar, which feeds it events,
// draws it and deletes it when it answers 1.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "reports/briefing/BriefingHooks.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {

class CBitmapFont;
class CButton;
class CImage;
class CScrollBox;
class CSurfaceImage;

// A window's finished picture, kept to be copied back every frame.
void KeepSurface(const CImage* surface, std::vector<u8>& picture);
void RestoreSurface(CImage* surface, const std::vector<u8>& picture);

struct BriefingTextStyle {
  const char* font;
  u8 red, green, blue;
};
using BriefingStyles = std::array<BriefingTextStyle, 8>;

class CBriefingWindow : public CWindowFrame {
 public:
  static constexpr i32 kWidth = 320;
  static constexpr i32 kTopMargin = 17;
  static constexpr i32 kTextGap = 5;
  static constexpr i32 kButtonKey = 13;

  // capitals: bit i set shows field i in capitals.
  CBriefingWindow(u32 country, const BriefingStyles& styles, u32 capitals);
  ~CBriefingWindow() override;
  CBriefingWindow(const CBriefingWindow&) = delete;
  CBriefingWindow& operator=(const CBriefingWindow&) = delete;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  // Sizes, places and draws everything but the button, keeps the picture and
  // registers the window with the side bar.
  virtual void Layout();

  // Loads the shields and the flare of the country and draws them into the
  // window (both sides).
  void SetCountry(u32 country);
  // The fields of the text go into the eight text areas.
  void SetTexts(std::string_view text);
  // Layout, then the button with the text of the key.
  void CreateButton(const char* key);

  u32 Country() const { return country_; }
  BriefingWindowId Id() const { return id_; }
  CButton* Button() const { return button_.get(); }
  CScrollBox* Text(std::size_t index) const { return texts_[index].get(); }
  // Every line of a text area, in order (tests and the headless answer).
  std::vector<std::string> TextLines(std::size_t index) const;
  // The height of texts 2 to 7 with their gaps.
  i32 TextsHeight() const;
  // The button's place inside the window.
  i32 ButtonX() const;
  i32 ButtonY() const;

 protected:
  // Whether the event completed a click of the button (Enter too); answer is
  // the button's answer.
  bool ButtonClicked(CQZEvent& event, int& answer);
  // Makes the frame H pixels high at its place on the screen.
  void CreateFrame(i32 frameHeight);
  // Draws the shields, places the texts from the top, keeps the picture and
  // registers the window.
  void FinishLayout();
  // Draws over the kept picture after the button (a subclass's ranking).
  virtual void DrawContents() {}

 private:
  void PlaceTexts();
  void DrawTexts();
  void PlaceButtonOnScreen();

  std::unique_ptr<CSurfaceImage> smallShield_;
  std::unique_ptr<CSurfaceImage> shield_;
  std::unique_ptr<CSurfaceImage> flare_;
  u32 country_ = 0;
  std::array<std::unique_ptr<CScrollBox>, 8> texts_;
  std::array<CBitmapFont*, 8> fonts_{};
  const char* group_ = "mon";
  u32 capitals_ = 0;
  std::unique_ptr<CButton> button_;
  std::vector<u8> picture_;
  BriefingWindowId id_ = kNoBriefingWindow;
  bool registered_ = false;
};

}  // namespace qz
