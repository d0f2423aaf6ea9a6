#pragma once
// CGameOptionsBox: the panel of game options before a game (difficulty,
// computer aggressiveness, speed, fog of war, events, conquering the
// capital, missions, base victory points, autosave). It shows the settings
// record's words as option rows, writes them back when accepted, and locks
// the rows a scenario in option mode fixes. Without the host's rights only
// an OK button closes it.
#include <array>
#include <memory>

#include "core/Types.h"

namespace qz {

class CFileListBox;
class COptionRow;
class CPictureButton;
class CQZEvent;
class CSurfaceImage;

inline constexpr int kOptionRowCount = 9;

namespace option_row {
inline constexpr int kDifficulty = 0;
inline constexpr int kAiAggressiveness = 1;
inline constexpr int kGameSpeed = 2;
inline constexpr int kFogOfWar = 3;
inline constexpr int kEvents = 4;
inline constexpr int kConquerCapital = 5;
inline constexpr int kMissions = 6;
inline constexpr int kBaseVictoryPoints = 7;
inline constexpr int kAutosave = 8;
}  // namespace option_row

// A row's value from the settings record, held to the row's values.
i32 OptionRowValue(int row);
// The number of values of a row and the key of value i (held to the row).
i32 OptionRowCount(int row);
const char* OptionValueKey(int row, i32 value);
const char* OptionLabelKey(int row);

// Sends the 14 game-option words of the settings record, from the computer
// aggressiveness on, to the other machines only ("APPSET_OPTIONS").
void SendOptionWords();

class CGameOptionsBox {
 public:
  CGameOptionsBox(CPictureButton* backButton, CPictureButton* acceptButton);
  virtual ~CGameOptionsBox();

  void Rebuild();
  virtual int HandleEvent(CQZEvent& event);
  virtual int Draw(u32 argument);

  COptionRow* Row(int rowId) const;

  std::unique_ptr<CFileListBox> rows;
  std::unique_ptr<CSurfaceImage> frame;
  CPictureButton* backButton;
  CPictureButton* acceptButton;
  std::unique_ptr<CPictureButton> okButton;
  u8 result = 0;
  COptionRow* openRow = nullptr;

 private:
  void PlaceButtons();
  void StoreRows();
  void TrackOpenRow();
};

}  // namespace qz
