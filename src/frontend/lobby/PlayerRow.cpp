/*
 * Draws one line of the lobby's player list, with the player's name on the left and the chosen
 * country on the right. The row stores only the player's index and asks the session for the
 * country on each draw, so a changed choice shows without updating the row.
 */
#include "frontend/lobby/PlayerRow.h"

#include <cctype>

#include "core/files/TextDB.h"
#include "country/object/TagTable.h"
#include "frontend/net/NetService.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Rect.h"

namespace qz {
namespace {

constexpr int kSelectedLightLevel = 20;
constexpr u16 kRowWhite = 0xFFFF;

}  // namespace

std::string PlayerRowCountryText(i32 country) {
  if (country < 0) return TextDB().GetText("FESTR_NOSELECTION");
  const char* name = CountryDisplayName(static_cast<u32>(country));
  std::string text = name ? name : "";
  // toupper is undefined for negative values, hence the cast for characters above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

CPlayerRow::CPlayerRow(CBitmapFont* font_, std::string_view name_, i32 playerIndex)
    : CFileListItem(font_, name_, "", playerIndex, kPlayerRowNameWidth) {}

int CPlayerRow::Draw(u32) {
  if (!font || !target) return 0;
  // The light goes under the text, so it is drawn first; a target that is not an image gets the
  // text alone.
  if (auto* image = dynamic_cast<CImage*>(target); image && selected) {
    image->LightenRect({x, y, x + kPlayerRowWidth, y + font->GetCellHeight()}, kSelectedLightLevel);
  }
  font->DrawText(displayName, x, y, target, kRowWhite);
  const i32 country = SessionPlayerCountry(PlayerIndex());
  const u16 colour = country < 0 ? RgbTo16(192, 64, 0) : kRowWhite;
  font->DrawTextRight(PlayerRowCountryText(country), x + kPlayerRowWidth, y, target, colour);
  return 0;
}

}  // namespace qz
