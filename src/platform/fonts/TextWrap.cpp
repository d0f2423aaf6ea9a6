// Word wrap and cut with an ellipsis, measured in a bitmap font.
#include "platform/fonts/TextWrap.h"

#include <algorithm>

#include "platform/fonts/BitmapFont.h"

namespace qz {
namespace {

// The longest start of text (at least one character that shows) no wider
// than width.
std::size_t FittingStart(const CBitmapFont& font, std::string_view text, i32 width) {
  std::size_t fits = 0;
  for (std::size_t n = 1; n <= text.size(); ++n) {
    if (font.GetTextWidth(text.substr(0, n)) > width) break;
    fits = n;
  }
  if (fits > 0) return fits;
  // Not one character fits: the first that shows goes alone.
  std::size_t n = 1;
  while (n < text.size() && font.GetTextWidth(text.substr(0, n)) == 0) ++n;
  return n;
}

void WrapLine(const CBitmapFont& font, std::string_view line, i32 width, std::string& out) {
  std::string current;
  auto flush = [&] {
    while (!current.empty() && current.back() == ' ') current.pop_back();
    out += current;
    out += '\n';
    current.clear();
  };
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ') ++end;
    std::string_view word = line.substr(i, end - i);
    std::size_t next = end;
    while (next < line.size() && line[next] == ' ') ++next;
    if (!current.empty() && font.GetTextWidth(current + std::string(word)) > width) flush();
    // A word too wide for a line of its own is cut where it reaches the edge.
    while (current.empty() && font.GetTextWidth(word) > width) {
      const std::size_t cut = FittingStart(font, word, width);
      current.assign(word.substr(0, cut));
      word.remove_prefix(cut);
      if (word.empty()) break;
      flush();
    }
    current += word;
    current.append(line.substr(end, next - end));
    i = next;
  }
  while (!current.empty() && current.back() == ' ') current.pop_back();
  out += current;
}

}  // namespace

std::string WrapToWidth(const CBitmapFont& font, std::string_view text, i32 width) {
  if (!font.HasGlyphs() || width < 1) return std::string(text);
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    WrapLine(font, text.substr(start, end - start), width, out);
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

std::string CutToFit(const CBitmapFont& font, std::string_view text, i32 width) {
  if (font.GetTextWidth(text) <= width) return std::string(text);
  const i32 room = width - font.GetTextWidth("...");
  std::string kept;
  for (std::size_t n = 1; n <= text.size() && room > 0; ++n) {
    if (font.GetTextWidth(text.substr(0, n)) > room) break;
    kept.assign(text.substr(0, n));
  }
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == ',')) kept.pop_back();
  std::string dots = "...";
  while (!dots.empty() && font.GetTextWidth(kept + dots) > width) dots.pop_back();
  return kept + dots;
}

}  // namespace qz
