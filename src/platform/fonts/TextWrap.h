#pragma once
// Fitting a text to a width in a font: word-wrapped into lines, or cut and
// ended with "..." on one line. Both measure through the font's markup, so
// colour escapes cost nothing and are never split.
#include <string>
#include <string_view>

#include "core/Types.h"

namespace qz {

class CBitmapFont;

// The text with line feeds put between words so that no line is wider than
// width; a line feed of its own stays. A word wider than the width is cut
// where it reaches it. A font without glyphs, or a width below 1, leaves the
// text as it is.
std::string WrapToWidth(const CBitmapFont& font, std::string_view text, i32 width);

// The text itself when it fits width, else its longest start that fits with
// "..." after it (blanks before the dots dropped); "..." alone, or less of
// it, when not even that fits.
std::string CutToFit(const CBitmapFont& font, std::string_view text, i32 width);

}  // namespace qz
