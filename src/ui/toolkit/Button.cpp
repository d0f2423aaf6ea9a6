#include "ui/toolkit/Button.h"

#include <algorithm>
#include <string>

#include "platform/fonts/BitmapFont.h"
#include "platform/pictures/Palette.h"
#include "ui/toolkit/Widget.h"

namespace qz {

namespace {

CButtonStyle& LargeStyle() {
  static CButtonStyle style;
  return style;
}
CButtonStyle& SmallStyle() {
  static CButtonStyle style;
  return style;
}

constexpr const char* kLooks[4] = {"plain", "over", "down", "dis"};

std::unique_ptr<CSurfaceImage> LoadPiece(std::string_view style, const char* look, const char* part) {
  const std::string file = "gfx\\interface\\" + std::string(style) + "_" + look + "_" + part + ".bmp";
  auto piece = std::make_unique<CSurfaceImage>(file);
  piece->SetPalette(GetPalette("tb.bmp"));
  if (piece->GetImage()) piece->GetImage()->hasColourKey = 1;
  return piece;
}

i32 WidthOf(const std::unique_ptr<CSurfaceImage>& piece) { return piece ? piece->GetWidth() : 0; }
i32 HeightOf(const std::unique_ptr<CSurfaceImage>& piece) { return piece ? piece->GetHeight() : 0; }

void DrawPiece(const std::unique_ptr<CSurfaceImage>& piece, i32 px, CImageBase* target) {
  if (!piece || !piece->GetImage()) return;
  piece->GetImage()->BlitAll(px, 0, target);
}

}  // namespace

void CButtonStyle::Load(std::string_view name) {
  for (int k = 0; k < 4; ++k) {
    c[k] = LoadPiece(name, kLooks[k], "c");
    l[k] = LoadPiece(name, kLooks[k], "l");
    r[k] = LoadPiece(name, kLooks[k], "r");
  }
}

void CButtonStyle::Free() {
  for (int k = 0; k < 4; ++k) {
    c[k].reset();
    l[k].reset();
    r[k].reset();
  }
}

void LoadButtonStyles() {
  LargeStyle().Load("tb");
  SmallStyle().Load("tbsmall");
}

void FreeButtonStyles() {
  LargeStyle().Free();
  SmallStyle().Free();
}

CButtonStyle& GetButtonStyle(bool large) { return large ? LargeStyle() : SmallStyle(); }

CButton::CButton() {
  if (GetImage()) GetImage()->hasColourKey = 1;
}

CButton::CButton(std::string_view caption, CBitmapFont* font, i32 width) { Build(caption, font, width, nullptr); }

void CButton::Build(std::string_view caption, CBitmapFont* font, i32 width, const char* downCaption) {
  CopyBounded(label.data(), label.size(), caption);
  const std::string text = label.data();
  const bool large = font && font->GetCellHeight() >= 15;
  CButtonStyle& style = GetButtonStyle(large);
  const i32 capWidth2 = 2 * WidthOf(style.l[0]);
  // A missing centre piece still lays out, one pixel per piece.
  const i32 cw = std::max(WidthOf(style.c[0]), 1);
  const i32 textWidth = font ? font->GetTextWidth(text) : 0;
  i32 n = 0, frameWidth = 0;
  if (width == 0) {
    n = textWidth / cw + 1;
    if (downCaption && font) n = std::max(n, font->GetTextWidth(downCaption) / cw + 1);
    frameWidth = n * cw + capWidth2;
  } else {
    frameWidth = width;
    n = std::max((width - capWidth2) / cw, 0);
    while (n * cw + capWidth2 < width) ++n;
  }
  centrePieces = n;
  // The looks are as high as the centre piece; without pieces, a line of text.
  const i32 pieceHeight = HeightOf(style.c[0]);
  const i32 h = pieceHeight > 0 ? pieceHeight : std::max(font ? font->GetCellHeight() : 1, 1);
  MakeSized(4 * std::max(frameWidth, 1), h, 16);
  SetFrameCount(4);
  CImageBase* canvas = GetImage();
  if (!canvas) return;
  const i32 textHeight = font ? font->GetCellHeight() : 0;
  for (int k = 0; k < 4; ++k) {
    const i32 x0 = k * frameWidth;
    DrawPiece(style.l[k], x0, canvas);
    const i32 lw = WidthOf(style.l[k]);
    for (i32 i = 0; i < n; ++i) DrawPiece(style.c[k], x0 + lw + i * cw, canvas);
    DrawPiece(style.r[k], x0 + lw + n * cw, canvas);
    if (!font) continue;
    const i32 tx = frameWidth / 2 - textWidth / 2 + x0;
    const i32 ty = h / 2 - textHeight / 2;
    switch (k) {
      case 0:
        font->DrawText("%000" + text, tx + 1, ty + 1, canvas, 0xFFFF);
        font->DrawText(text, tx, ty, canvas, 0xFFFF);
        break;
      case 1:
        font->DrawText("%000" + text, tx + 1, ty + 1, canvas, 0xFFFF);
        font->DrawText("%077" + text, tx, ty, canvas, 0xFFFF);
        break;
      case 2:
        if (downCaption) {
          const i32 dx = frameWidth / 2 - font->GetTextWidth(downCaption) / 2 + x0;
          font->DrawText(std::string("%077") + downCaption, dx, ty, canvas, 0xFFFF);
        } else {
          font->DrawText("%077" + text, tx + 1, ty + 1, canvas, 0xFFFF);
        }
        break;
      default:
        font->DrawText("%333" + text, tx, ty, canvas, 0xFFFF);
        break;
    }
  }
  canvas->hasColourKey = 1;
}

}  // namespace qz
