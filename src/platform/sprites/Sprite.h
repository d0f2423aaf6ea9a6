#pragma once
// CSprite: a strip of equal frames at a map position, drawn through the map
// view's transform at the map's zoom, optionally translucent, animated at its
// own speed. It reads its look from a definition block ("sprite { bitmap =
// ... frames = 4 ... }"). A dynamic sprite draws onto the screen each frame;
// a static one draws onto the map view's own picture.
// DirectionFromDelta: the eight compass directions of a screen vector.
#include <string_view>

#include "core/Types.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {

class CPalette;
class CStatementReader;

// Directions of the sprite keys: n, ne, e, se, s, sw, w, nw (then l, r).
enum SpriteDirection : i32 { kDirN, kDirNE, kDirE, kDirSE, kDirS, kDirSW, kDirW, kDirNW, kDirL, kDirR };

// The direction 0 to 7 of the vector from point 1 to point 2, y downward.
i32 DirectionFromDelta(i32 x1, i32 y1, i32 x2, i32 y2);

class CSprite : public CSurfaceImage {
 public:
  static constexpr i32 kDefaultSpeed = 25;
  // The draw argument that places the sprite at its map position taken as a
  // screen position, without the map's transform.
  static constexpr u32 kDrawAtScreenPosition = 6;

  explicit CSprite(std::string_view fileName);
  // On the placeholder picture.
  static CSprite* CreatePlaceholder();
  // Still on it: no look was ever given.
  bool ShowsPlaceholder() const;
  ~CSprite() override;

  // Reads a definition block; 0, -1 when the file ended early, -2 when it
  // does not start with the sprite block.
  int Read(CStatementReader& reader) override;
  int Draw(u32 argument) override;
  void SetPosition(i32 newX, i32 newY) override {
    mapX = newX;
    mapY = newY;
  }
  void MoveBy(i32 dx, i32 dy) override {
    mapX += dx;
    mapY += dy;
  }
  // A screen point on an opaque pixel of the current frame.
  bool HitTest(i32 px, i32 py) const override;
  // The map position and the frame's size.
  CRect GetPosition() const override { return {mapX, mapY, mapX + GetWidth(), mapY + GetHeight()}; }
  // Frame count n, held to 1 .. the image's width; a random start frame and
  // the hotspot at the frame's centre.
  void SetFrameCount(int n) override;
  void SetImage(std::string_view fileName);
  bool IntersectsRect(i32 left, i32 top, i32 right, i32 bottom) const;
  i32 GetSpeed() const { return speed; }
  void SetSpeed(i32 period) { speed = period; }
  void MoveToProvince(i32 provinceId);
  void MakeStatic();
  void MakeDynamic();
  bool IsStatic() const { return isStatic != 0; }
  // The palette this sprite draws with (the image's when null).
  void SetSpritePalette(CPalette* palette);
  CPalette* GetSpritePalette() const { return ownPalette; }
  // Takes the look of another sprite: picture, frames, hotspot, speed,
  // palette, drawing mode and translucency; the animation starts over.
  void CopyLook(const CSprite& from);
  // The drawing kind the image gets from transparency, opacity and fade.
  i32 DrawingKind(i32* level) const;

  i32 mapX = 0;
  i32 mapY = 0;
  i32 speed = kDefaultSpeed;
  u8 isStatic = 0;
  i32 transparency = 0;
  i32 opacity = 0;
  CPalette* ownPalette = nullptr;

 private:
  // Gives the shared image this sprite's drawing kind, brightness and palette.
  void PrepareImage();
};

}  // namespace qz
