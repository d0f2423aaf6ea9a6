#pragma once
// CVictoryChooser: the panel where the player picks how the game is won:
// standard (the game ends in a chosen year), supremacy (victory points),
// deathmatch (a typed value) or the scenario's mission, each a radio button
// with its description; the first three carry a number field. The panel
// edits the owning screen's three victory values in place; the screen keeps
// a copy to restore when the panel is left without accepting.
#include <array>
#include <memory>

#include "core/Types.h"
#include "ui/toolkit/RadioGroup.h"

namespace qz {

class CPictureButton;
class CQZEvent;
class CTextLineList;
class CSurfaceImage;
class CTextEntry;

inline constexpr int kVictoryTypes = 4;
inline constexpr int kVictoryFields = 3;

// The typed end year kept inside the scenario: not above the start year
// (it becomes start + 1), not beyond the end year.
i32 HeldEndYear(i32 typed, i32 minimumYear, i32 maximumYear);
// The deathmatch value held to 10..750.
i32 HeldDeathmatch(i32 typed);

class CVictoryChooser {
 public:
  // values: the screen's end year, supremacy and deathmatch values; accept
  // and cancel: the screen's buttons (null with readOnly, which makes its
  // own BACK button).
  CVictoryChooser(i32* values, CPictureButton* accept, CPictureButton* cancel, bool readOnly);
  virtual ~CVictoryChooser();

  void SetValues(i32 minYear, i32 maxYear, i32 endYear, i32 supremacy, i32 deathmatch, i32 gameType);
  i32 GetSelectedType() const { return static_cast<i32>(radio.selectedId); }
  virtual int HandleEvent(CQZEvent& event);
  virtual int Draw(u32 argument);

  CTextEntry* Field(int index) const { return fields[static_cast<std::size_t>(index)].get(); }

  i32* values;
  u8 readOnly;
  u8 result = 0;
  CRadioGroup radio;
  std::array<std::unique_ptr<CTextLineList>, kVictoryTypes> descriptions;
  std::array<std::unique_ptr<CSurfaceImage>, kVictoryFields> editBoxes;
  std::array<std::unique_ptr<CTextEntry>, kVictoryFields> fields;
  CPictureButton* acceptButton;
  CPictureButton* cancelButton;
  std::unique_ptr<CPictureButton> backButton;
  i32 minimumYear = 0;
  i32 maximumYear = 0;

 private:
  void Normalise(int field);
  void FocusSelectedField();
};

}  // namespace qz
