// Drawing, measuring and line counting of the bitmap fonts.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontMarkup.h"
#include "platform/fonts/TextRecorder.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {
namespace {

constexpr std::size_t kMaxWordLength = 255;
constexpr u8 kSpaceCharacter = ' ';
// Pens stay well inside i32, whatever the text.
constexpr i64 kPenLimit = i64{1} << 30;

i32 ClampPen(i64 pen) { return static_cast<i32>(std::clamp(pen, -kPenLimit, kPenLimit)); }

// Locks a display-surface target for the pixel writes of one call.
class TargetLock {
 public:
  explicit TargetLock(CBitmap& target) : image_(dynamic_cast<CImageBase*>(&target)) { Acquire(); }
  ~TargetLock() { Release(); }
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;

  void Acquire() {
    if (image_ && !image_->pixels && !image_->locked) held_ = image_->Lock() != nullptr;
  }
  void Release() {
    if (!held_) return;
    image_->Unlock();
    held_ = false;
  }

 private:
  CImageBase* image_;
  bool held_ = false;
};

void Put(CBitmap& target, i32 x, i32 y, u16 value) {
  u8* row = target.Row(y);
  if (target.bitsPerPixel == 16) std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 2, &value, 2);
  else row[x] = static_cast<u8>(value);
}

// The cells a text's pen laid down, for the test recorder.
class CoveredCells {
 public:
  void Add(i64 x, i64 y, i64 width, i64 height) {
    if (width <= 0) return;
    const CRect cell{ClampPen(x), ClampPen(y), ClampPen(x + width), ClampPen(y + height)};
    if (empty_) {
      rect_ = cell;
      empty_ = false;
      return;
    }
    rect_ = {std::min(rect_.left, cell.left), std::min(rect_.top, cell.top), std::max(rect_.right, cell.right),
             std::max(rect_.bottom, cell.bottom)};
  }
  bool Empty() const { return empty_; }
  const CRect& Rect() const { return rect_; }

 private:
  CRect rect_;
  bool empty_ = true;
};

void Record(std::string_view text, const std::string& font, const CBitmap& target, const CRect& area,
            const CoveredCells& cells) {
  if (cells.Empty()) return;
  const bool onScreen = &target == static_cast<const CBitmap*>(GetScreenImage());
  const CRect* scope = CurrentTextBox();
  const CRect box = onScreen && scope ? *scope : area;
  RecordDrawnText({std::string(text), font, box, cells.Rect(), onScreen});
}

}  // namespace

int CBitmapFont::DrawWithShadow(u8 withShadow, std::string_view text, i32 startX, i32 y, CBitmap* target, u16 colour,
                                const CRect* clip) {
  shadow = withShadow;
  return DrawTextAt(text, startX, y, clip, target, colour);
}

int CBitmapFont::DrawText(std::string_view text, i32 x, i32 y, CBitmap* target, u16 colour, const CRect* clip) {
  return DrawWithShadow(0, text, x, y, target, colour, clip);
}
int CBitmapFont::DrawTextCentred(std::string_view text, i32 x, i32 y, CBitmap* target, u16 colour,
                                 const CRect* clip) {
  return DrawWithShadow(0, text, x - GetTextWidth(text) / 2, y, target, colour, clip);
}
int CBitmapFont::DrawTextRight(std::string_view text, i32 x, i32 y, CBitmap* target, u16 colour, const CRect* clip) {
  return DrawWithShadow(0, text, x - GetTextWidth(text), y, target, colour, clip);
}
int CBitmapFont::DrawTextShadow(std::string_view text, i32 x, i32 y, CBitmap* target, u16 colour,
                                const CRect* clip) {
  return DrawWithShadow(1, text, x, y, target, colour, clip);
}
int CBitmapFont::DrawTextCentredShadow(std::string_view text, i32 x, i32 y, CBitmap* target, u16 colour,
                                       const CRect* clip) {
  return DrawWithShadow(1, text, x - GetTextWidth(text) / 2, y, target, colour, clip);
}
int CBitmapFont::DrawTextRightShadow(std::string_view text, i32 x, i32 y, CBitmap* target, u16 colour,
                                     const CRect* clip) {
  return DrawWithShadow(1, text, x - GetTextWidth(text), y, target, colour, clip);
}

int CBitmapFont::DrawTextAt(std::string_view text, i32 x, i32 y, const CRect* clip, CBitmap* target, u16 colour) {
  if (!target) return x;
  const CRect bounds{0, 0, target->width, target->height};
  const CRect area = clip ? clip->Intersect(bounds) : bounds;
  TargetLock lock(*target);
  i64 penX = x;
  i64 penY = y;
  CFontMarkup markup(text, MarkupUse::kDraw);
  MarkupPiece piece;
  const bool recording = TextRecorderSet();
  CoveredCells cells;
  while (markup.Next(&piece)) {
    switch (piece.kind) {
      case MarkupPiece::kColour:
        colour = piece.colour;
        break;
      case MarkupPiece::kLineBreak:
        penX = x;
        penY = std::min(penY + cellHeight, kPenLimit);
        break;
      case MarkupPiece::kPenX:
        penX = piece.penX;
        break;
      case MarkupPiece::kCharacter: {
        const u8 c = piece.character;
        if (pictures[c]) {
          // The picture draws through its own blit, which locks for itself.
          lock.Release();
          DrawPicture(c, ClampPen(penX), ClampPen(penY), area, *target);
          lock.Acquire();
          if (recording) cells.Add(penX, penY, GetAdvance(c), cellHeight);
          penX = std::min(penX + GetAdvance(c), kPenLimit);
          break;
        }
        const CFontGlyph* glyph = GetGlyph(c);
        if (!glyph) break;
        if (recording && c != kSpaceCharacter) cells.Add(penX, penY, glyph->advance, cellHeight);
        // Only a glyph whose whole cell lies inside the clip is drawn.
        if (penX >= area.left && penX + glyph->advance <= area.right && penY >= area.top &&
            penY + cellHeight <= area.bottom && target->pixels) {
          DrawGlyph(*glyph, static_cast<i32>(penX), static_cast<i32>(penY), *target, colour);
        }
        penX = std::min(penX + glyph->advance, kPenLimit);
        break;
      }
    }
  }
  if (recording) Record(text, fileName, *target, area, cells);
  return ClampPen(penX);
}

void CBitmapFont::DrawGlyph(const CFontGlyph& glyph, i32 penX, i32 penY, CBitmap& target, u16 colour) const {
  const bool wide = target.bitsPerPixel == 16;
  if ((!wide && target.bitsPerPixel != 8) || glyph.advance <= 0 || !glyph.runs) return;
  const i32 width = glyph.advance;
  i32 column = 0;
  i32 row = 0;
  for (u16 i = 0; i < glyph.runCount; ++i) {
    const u8 code = glyph.runs[i];
    const i32 length = (code >> 4) + 1;
    const u8 intensity = code & 0x0F;
    if (intensity == 0) {
      column += length;
      row += column / width;
      column %= width;
      continue;
    }
    const u16 value = wide ? colour : intensity;
    for (i32 n = 0; n < length; ++n) {
      if (row >= cellHeight) return;
      const i32 px = penX + column;
      const i32 py = penY + row;
      Put(target, px, py, value);
      // Later ink overwrites this shadow pixel: it always lies further on.
      if (shadow && px + 1 < target.width && py + 1 < target.height) Put(target, px + 1, py + 1, 0);
      if (++column == width) {
        column = 0;
        ++row;
      }
    }
  }
}

void CBitmapFont::DrawPicture(u8 character, i32 penX, i32 penY, const CRect& clip, CBitmap& target) {
  auto* image = dynamic_cast<CImageBase*>(&target);
  if (!image) return;
  CSurfaceImage& picture = *pictures[character];
  picture.SetTarget(image);
  picture.SetPosition(penX, penY);
  picture.SetClipRect(clip);
  picture.Draw(0);
}

int CBitmapFont::GetTextWidth(std::string_view text) const {
  if (!glyphs) return 0;
  i64 width = 0;
  CFontMarkup markup(text, MarkupUse::kMeasure);
  MarkupPiece piece;
  while (markup.Next(&piece)) {
    if (piece.kind == MarkupPiece::kCharacter) width += GetAdvance(piece.character);
  }
  return static_cast<int>(std::min<i64>(width, std::numeric_limits<int>::max()));
}

int CBitmapFont::CountLines(std::string_view text, int maxWidth) const {
  int lines = 0;
  i64 width = 0;
  std::string word;
  bool lineHadSpace = false;
  bool textSinceBreak = false;
  CFontMarkup markup(text, MarkupUse::kCountLines);
  MarkupPiece piece;
  while (markup.Next(&piece)) {
    if (piece.kind == MarkupPiece::kLineBreak) {
      ++lines;
      word.clear();
      width = 0;
      lineHadSpace = false;
      textSinceBreak = false;
      continue;
    }
    if (piece.kind != MarkupPiece::kCharacter) continue;
    textSinceBreak = true;
    const u8 c = piece.character;
    if (c == kSpaceCharacter) {
      word.clear();
      width += GetAdvance(kSpaceCharacter);
      lineHadSpace = true;
      continue;
    }
    const i32 advance = GetAdvance(c);
    width += advance;
    if (word.size() < kMaxWordLength) word.push_back(static_cast<char>(c));
    if (width <= maxWidth) continue;
    ++lines;
    if (lineHadSpace) {
      // The word moves down whole.
      width = 0;
      for (char w : word) width += GetAdvance(static_cast<u8>(w));
    } else {
      // A word wider than the line is cut before this character.
      word.assign(1, static_cast<char>(c));
      width = advance;
    }
    lineHadSpace = false;
  }
  if (textSinceBreak) ++lines;
  return lines;
}

}  // namespace qz
