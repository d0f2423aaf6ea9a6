#pragma once
// The image classes.
// CImageBase turns a CBitmap into something drawable: it knows where its
// pixels live (storage kind), which palette colours its 8-bit pixels, at
// what scale and brightness it is drawn, whether a 16-bit picture holds
// transparent pure green, and it can be packed into run-length frames for
// fast transparent drawing. Every picture is drawn with CImageBase::Blit
// (Blit.cpp).
// CImage adds the pen colour of the line primitives (Primitives.cpp).
// CSharedImage is a CImage handed out by file name with a reference count by
// the shared-image cache (SharedImageCache.cpp).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "platform/drawables/Drawable.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/Rect.h"

namespace qz {

namespace os {
class DisplaySurface;
}

class CPalette;

enum StorageKind : i32 {
  kStorageSurface = 0,      // off-screen display surface, locked for software access
  kStorageMemory = 1,       // the bitmap's own pixels
  kStorageAttached = 2,     // a display surface attached (the screen's front image)
  kStorageLighten = 3,      // run-length frames drawn as a lighten effect
  kStorageTranslucent = 4,  // run-length frames drawn translucently with the fade level
  kStorageDarken = 5,       // run-length frames drawn as a darken effect
  kStorageSurfaceOnly = 6,  // off-screen surface without a memory fallback
};

enum LoadMode : int { kLoadToSurface = 0, kLoadToMemory = 1, kLoadNothing = 2 };

// Codes of a run-length frame: the top two bits give the kind, the low six
// the run length (1 to 63).
enum RunCode : u8 { kRunTransparent = 0x00, kRunShadow = 0x40, kRunColour = 0x80, kRunLiteral = 0xC0 };

struct CRunLengthFrame {
  std::vector<u8> codes;
  i32 CodeCount() const { return static_cast<i32>(codes.size()); }
};

struct CRunLengthFrames {
  u16 frameCount = 0;
  i16 currentFrame = 0;
  i16 frameWidth = 0;
  u16 height = 0;
  std::vector<CRunLengthFrame> frames;
};

class CImageBase : public CBitmap, public CDrawableLink {
 public:
  static constexpr std::size_t kFileNameSize = 512;

  // Load mode 0 tries an off-screen surface first, 1 reads into memory, 2
  // loads nothing (an attached image).
  CImageBase(std::string_view fileName, int loadMode, bool packed = false);
  // A sized image of storage kind 0, 1, 2 or 6.
  CImageBase(i32 width, i32 height, i32 bitsPerPixel, int kind);
  ~CImageBase() override;

  bool LoadToSurface(std::string_view fileName);
  void AttachSurface(os::DisplaySurface* surface, i32 pitch);
  // Pixels for software access; null when a surface cannot be locked.
  u8* Lock();
  void Unlock();

  void SetOrigin(i32 x, i32 y);
  void MoveOrigin(i32 dx, i32 dy);
  bool IsTransparentAt(i32 x, i32 y) const;
  bool HasColourKeyPixel() const;
  void ClearToColourKey();
  void Fill(u16 colour);
  // Packs an 8-bit picture into n frames of run-length codes (n below 1
  // counts as 1); false when it is not 8-bit or already packed.
  bool BuildRunLengthStrips(int frameCount);

  // Draws the source rectangle at (x, y) onto target, clipped to clip (the
  // target when null; its left and right are rounded down to even in place)
  // and to the target; nothing when the drawn rectangle lies inside skip.
  bool Blit(i32 x, i32 y, i32 left, i32 top, i32 right, i32 bottom, CRect* clip, CImageBase* target,
            const CRect* skip);
  bool BlitAll(i32 x, i32 y, CImageBase* target);
  // Copies a wrap-around image whose content starts at (splitColumn,
  // splitRow) to (x, y) of target as a plain picture.
  void CopyWrapped(i32 x, i32 y, i32 splitColumn, i32 splitRow, CImageBase* target);

  const std::string& GetFileName() const { return fileName; }
  CPalette* GetPalette() const { return palette; }
  void SetPalette(CPalette* p) { palette = p; }
  bool HasRunLengthFrames() const { return runLength != nullptr; }

  os::DisplaySurface* surface = nullptr;
  i32 fadeLevel = 31;
  std::unique_ptr<CRunLengthFrames> runLength;
  std::string fileName;
  i32 storageKind = kStorageMemory;
  u8 locked = 0;
  i32 scaleShift = 0;
  CPalette* palette = nullptr;
  i32 originX = 0;
  i32 originY = 0;
  i32 brightness = 0;
  u8 hasColourKey = 0;
  u8 pixelsPacked = 0;

 private:
  void SetFileName(std::string_view name);
  void LoadIntoMemory(std::string_view name);
  bool MakeSurface(i32 width, i32 height, bool clear);
  void ReleaseSurface();
};

class CImage : public CImageBase {
 public:
  using CImageBase::CImageBase;
  ~CImage() override;

  void DrawLine(i32 x1, i32 y1, i32 x2, i32 y2);
  void DrawSmoothLine(i32 x1, i32 y1, i32 x2, i32 y2);
  void DarkenRect(const CRect& rect);
  void LightenRect(const CRect& rect, int level);
  void TintRect(const CRect& rect, double redFactor, double greenFactor, double blueFactor);
  void FillTriangle8(i32 x1, i32 y1, i32 x2, i32 y2, i32 x3, i32 y3, u8 colourIndex);

  struct Point {
    i32 x, y;
  };
  // The path arrows' fill; with an offset it draws the triangle's shadow.
  void FillTriangle(Point a, Point b, Point c, i32 ua, i32 ub, i32 uc, const u16* ramp, i32 rampSize,
                    i32 offsetX, i32 offsetY);

  u16 penColour = 0;
};

class CSharedImage : public CImage {
 public:
  explicit CSharedImage(std::string_view fileName);
  // A private memory picture of that size with no file name.
  CSharedImage(i32 width, i32 height, i32 bitsPerPixel);
  ~CSharedImage() override;
  // A private copy of a picture read from its file: the same size, depth,
  // pixels and name, and the default palette as a fresh read has, without
  // reading the file again.
  static CSharedImage* CopyOf(const CSharedImage& from);

  static constexpr std::size_t kMaxCacheNameLength = 255;
  std::array<char, kMaxCacheNameLength + 1> cacheName{};
  i32 refCount = 1;
};

// The shared-image cache: 511 buckets keyed by file name (case ignored).
CSharedImage* GetSharedImage(std::string_view fileName);
void ReleaseSharedImage(CSharedImage* image);
u32 SharedImageBucket(std::string_view fileName);
u32 SharedImageCount();
// Empties the chains at shut-down; the images belong to their users.
void FreeSharedImageCache();

// The blend tables of the run-length effects, [a][b] over 5-bit values.
void BuildBlendTables();
u8 BlendScale(int a, int b);    // a x b / 32
u8 BlendLighten(int level, int c);  // c + level x (32 - c) / 32

}  // namespace qz
