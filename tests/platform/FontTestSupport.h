#pragma once
// Font pictures built in code for the font tests: cells drawn from rows of
// characters ('.' background, '0' a pixel that only counts for the advance,
// '1' to '9' and 'A' to 'F' ink of that intensity; 'g' is 0x1F, ink 15 by
// its low four bits, and 'h' 0x10, which has no ink but counts).
#include <map>
#include <string>
#include <vector>

#include "BmpBuilder.h"

namespace qz::test {

using FontCells = std::map<unsigned char, std::vector<std::string>>;

inline std::uint8_t FontPixel(char c) {
  if (c == '.') return 255;
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(10 + c - 'A');
  if (c == 'g') return 0x1F;
  if (c == 'h') return 0x10;
  return 255;
}

// An 8-bit font picture of cellCount cells (from character 33, or in the
// order of a character list), each width x cellHeight.
inline std::string BuildFontBmp(int width, int cellHeight, const FontCells& cells, int cellCount = 223,
                                const std::string& characterList = {}) {
  BmpSpec s;
  s.width = width;
  s.height = cellHeight * cellCount;
  s.bits = 8;
  s.table = GreyTable();
  s.pixels = Rows(width, s.height, 1, [&](int x, int y) {
    const int cell = y / cellHeight;
    const unsigned char character =
        characterList.empty() ? static_cast<unsigned char>(33 + cell) : static_cast<unsigned char>(characterList[cell]);
    const auto found = cells.find(character);
    if (found == cells.end()) return std::vector<std::uint8_t>{255};
    const std::vector<std::string>& rows = found->second;
    const int row = y % cellHeight;
    if (row >= static_cast<int>(rows.size()) || x >= static_cast<int>(rows[row].size())) {
      return std::vector<std::uint8_t>{255};
    }
    return std::vector<std::uint8_t>{FontPixel(rows[row][x])};
  });
  return BuildBmp(s);
}

// Rows of n pixels of full ink.
inline std::vector<std::string> SolidCell(int n, int rows) { return std::vector<std::string>(rows, std::string(n, 'F')); }

}  // namespace qz::test
