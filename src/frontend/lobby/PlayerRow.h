#pragma once
// CPlayerRow: one line of the host's player list. It shows the player's
// name, cut to 149 pixels with "...", and right-aligned beside it the
// country the player has chosen, in capitals, or a note in rust red that
// none is chosen yet; the row the host picked is lit. Its tag is the
// player's index in the session's player table.
#include <string>
#include <string_view>

#include "core/Types.h"
#include "ui/toolkit/FileListBox.h"

namespace qz {

class CBitmapFont;

inline constexpr i32 kPlayerRowNameWidth = 149;
// The row's drawn width: the lit band and the country's right edge.
inline constexpr i32 kPlayerRowWidth = 150;

// What the row writes for a player's country: its name in capitals, or the
// text of "FESTR_NOSELECTION" when the player holds none (-1).
std::string PlayerRowCountryText(i32 country);

class CPlayerRow : public CFileListItem {
 public:
  CPlayerRow(CBitmapFont* font, std::string_view name, i32 playerIndex);

  int Draw(u32 argument) override;
  i32 PlayerIndex() const { return tag; }
};

}  // namespace qz
