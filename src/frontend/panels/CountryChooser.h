#pragma once
// The row of country shields across the top of the set-up screen.
// CCountryButton is one shield with its country's name beneath; a greyed
// shield shows disabled and takes no clicks. CCountryChooser reads a
// scenario's or saved game's header, makes one shield per selectable nation
// (at most 20), lets the player pick one (a second click drops the choice)
// and marks the pick with the animated flare. On the machine that hosts a
// network game, each shield a player holds shows how late that player's
// pings are: five dots down to one, or "Lagging".
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/Types.h"
#include "ui/toolkit/PictureButton.h"

namespace qz {

class CBitmapFont;
class CScenarioInfo;
class CStatementReader;
class CSurfaceImage;

inline constexpr int kShieldSlots = 20;
// Shields stand this far apart; a name under one has no more room.
inline constexpr i32 kShieldSpacing = 64;

// The dots a player's lag in clock ticks shows: 5 for 0 to 20, one fewer
// for each 20 more, down to 1 for 81 to 100; 0 above 100 ("Lagging").
int LagDots(i32 lagTicks);

class CCountryButton : public CPictureButton {
 public:
  CCountryButton(std::string_view bitmap, u32 countryId);
  ~CCountryButton() override;
  int Draw(u32 argument) override;
  // The country's name as written under the shield: whole when it fits the
  // shield's slot, else on two lines broken at a blank ("\n" between them),
  // and what still does not fit cut with "...", so that it never runs into
  // the neighbours' names.
  std::string ShownName(const CBitmapFont& font) const;

  u8 greyed = 0;
  u32 countryId;
  std::unique_ptr<CSurfaceImage> dots;  // five frames, one to five dots

 private:
  void DrawLagMarks();
  void DrawLagMark(int count);
};

class CCountryChooser {
 public:
  // Reads the header of "<scenarioName>.qzg".
  explicit CCountryChooser(std::string_view scenarioName);
  virtual ~CCountryChooser();

  virtual int HandleEvent(CQZEvent& event);
  virtual int Draw(u32 argument);
  i32 GetSelectedIndex() const { return selectedIndex; }
  void SelectCountry(u32 countryId);
  void SetShieldGreyed(int index, u8 greyed);

  CScenarioInfo* Info() const { return info; }
  int Count() const { return count; }
  CCountryButton* Shield(int index) const;

  std::string scenarioName;
  CScenarioInfo* info = nullptr;
  int count = 0;
  std::array<std::unique_ptr<CCountryButton>, kShieldSlots> shields;
  i32 selectedIndex = -1;
  std::unique_ptr<CSurfaceImage> flare;
  std::unique_ptr<CSurfaceImage> shadow;
};

// The flare's frame, shared by every chooser.
i32& FlareFrameCounter();

}  // namespace qz
