#include "platform/sprites/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/base/GameRand.h"
#include "platform/pictures/Palette.h"
#include "platform/pictures/Screen.h"
#include "platform/sprites/SpriteView.h"

namespace qz {
namespace {

constexpr const char* kPlaceholder = "gfx\\dummy.bmp";

// Whether the pixel (x, y) of a run-length frame is transparent or shadow.
bool RunLengthPixelClear(const CRunLengthFrames& frames, i32 frame, i32 x, i32 y) {
  if (frame < 0 || frame >= frames.frameCount || x < 0 || y < 0 || x >= frames.frameWidth || y >= frames.height)
    return true;
  const std::vector<u8>& codes = frames.frames[static_cast<std::size_t>(frame)].codes;
  const i64 wanted = i64{y} * frames.frameWidth + x;
  i64 at = 0;
  std::size_t i = 0;
  while (i < codes.size()) {
    const u8 code = codes[i++];
    const int n = code & 63;
    const u8 kind = code & 0xC0;
    if (wanted < at + n) return kind == kRunTransparent || kind == kRunShadow;
    at += n;
    if (kind == kRunColour) i += 1;
    if (kind == kRunLiteral) i += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

i32 DirectionFromDelta(i32 x1, i32 y1, i32 x2, i32 y2) {
  float a = std::atan2(static_cast<float>(y1 - y2), static_cast<float>(x2 - x1));
  if (a < 0) a += 6.2831855f;
  const float s = a * 2.546479f;
  if (s >= 1 && s <= 3) return kDirNE;
  if (s > 3 && s <= 5) return kDirN;
  if (s > 5 && s <= 7) return kDirNW;
  if (s > 7 && s <= 9) return kDirW;
  if (s > 9 && s <= 11) return kDirSW;
  if (s > 11 && s <= 13) return kDirS;
  if (s > 13 && s <= 15) return kDirSE;
  return kDirE;
}

CSprite::CSprite(std::string_view fileName) : CSurfaceImage(fileName) {
  hotspotX = GetWidth() / 2;
  hotspotY = GetHeight() / 2;
  MakeDynamic();
}

CSprite* CSprite::CreatePlaceholder() { return new CSprite(kPlaceholder); }

bool CSprite::ShowsPlaceholder() const { return std::string_view(GetFileName()) == kPlaceholder; }

CSprite::~CSprite() = default;

void CSprite::SetFrameCount(int n) {
  const i32 width = image ? image->width : 0;
  n = std::clamp(n, 1, std::max(width, 1));
  CSurfaceImage::SetFrameCount(n);
  SetFrame(PresentationRand().Next() % n);
  hotspotX = GetWidth() / 2;
  hotspotY = GetHeight() / 2;
}

void CSprite::SetImage(std::string_view fileName) {
  Load(fileName);
  SetFrameCount(1);
}

void CSprite::MakeStatic() {
  isStatic = 1;
  if (CImageBase* view = SpriteViewImage()) {
    target = view;
    clip = {0, 0, view->width, view->height};
  }
}

void CSprite::MakeDynamic() {
  isStatic = 0;
  target = GetScreenImage();
  clip = SpriteViewClip();
}

void CSprite::SetSpritePalette(CPalette* palette) {
  ownPalette = palette;
  if (palette) SetPalette(palette);
}

void CSprite::MoveToProvince(i32 provinceId) {
  const auto centre = GetSpriteViewHooks().provinceCentre;
  const SpritePoint c = centre ? centre(provinceId) : SpritePoint{};
  SetPosition(c.x, c.y);
}

void CSprite::CopyLook(const CSprite& from) {
  if (from.image != image) {
    if (from.image && from.image->cacheName[0] != '\0') {
      Load(from.image->cacheName.data());
    } else {
      ReleaseImage();
    }
  }
  SetFrameCount(from.frameCount);
  hotspotX = from.hotspotX;
  hotspotY = from.hotspotY;
  speed = from.speed;
  ownPalette = from.ownPalette;
  transparency = from.transparency;
  opacity = from.opacity;
  if (from.isStatic) MakeStatic();
  else MakeDynamic();
  tickAccumulator = 0;
  ticksPerFrame = speed;
}

i32 CSprite::DrawingKind(i32* level) const {
  *level = 0;
  if (!image) return kStorageMemory;
  if (!image->HasRunLengthFrames()) {
    *level = image->fadeLevel;
    return image->storageKind;
  }
  i32 kind = kStorageMemory;
  if (transparency == 1 && opacity == 0) {
    kind = kStorageLighten;
  } else if (transparency == 1 && opacity < 32) {
    kind = kStorageTranslucent;
    *level = std::max(opacity, 0);
  } else if (transparency == 2 && opacity == 0) {
    kind = kStorageDarken;
  }
  // A fading sprite blends toward the map whatever its own translucency.
  if (fade < 32 && (kind == kStorageMemory || kind == kStorageTranslucent)) {
    const i32 f = std::max(fade, 0);
    *level = kind == kStorageMemory ? f : *level * f / 32;
    kind = kStorageTranslucent;
  }
  return kind;
}

void CSprite::PrepareImage() {
  i32 level = 0;
  image->storageKind = DrawingKind(&level);
  image->fadeLevel = level;
  image->brightness = brightness;
  if (ownPalette) image->palette = ownPalette;
}

int CSprite::Draw(u32 argument) {
  if (hidden || !image) return 0;
  if (argument == kDrawAtScreenPosition) {
    CSurfaceImage::SetPosition(mapX, mapY);
    PrepareImage();
    image->scaleShift = std::clamp(scale, 0, 4);
    CRect drawClip = clip;
    image->Blit(x - hotspotX, y - hotspotY, source.left, source.top, source.right, source.bottom, &drawClip, target,
                nullptr);
    return 0;
  }
  SpritePoint at;
  CRect drawClip;
  if (isStatic) {
    CImageBase* view = SpriteViewImage();
    if (!view) return 0;
    target = view;
    clip = drawClip = {0, 0, view->width, view->height};
    at = SpriteMapToViewPoint(mapX - hotspotX, mapY - hotspotY);
  } else {
    target = GetScreenImage();
    if (!target) return 0;
    clip = drawClip = SpriteViewClip();
    at = SpriteMapToScreen(mapX - hotspotX, mapY - hotspotY);
  }
  PrepareImage();
  image->scaleShift = std::clamp(scale + SpriteZoom(), 0, 4);
  image->Blit(at.x, at.y, source.left, source.top, source.right, source.bottom, &drawClip, target, nullptr);
  return 0;
}

bool CSprite::HitTest(i32 px, i32 py) const {
  if (!image) return false;
  const int z = SpriteZoom();
  const SpritePoint p = SpriteMapToScreen(mapX - hotspotX, mapY - hotspotY);
  if (px < p.x || py < p.y || px >= p.x + (frameWidth >> z) || py >= p.y + (image->height >> z)) return false;
  if (solidHit) return true;
  const i32 fx = (px - p.x) << z, fy = (py - p.y) << z;
  if (image->runLength) return !RunLengthPixelClear(*image->runLength, currentFrame, fx, fy);
  return !image->IsTransparentAt(currentFrame * frameWidth + fx, fy);
}

bool CSprite::IntersectsRect(i32 left, i32 top, i32 right, i32 bottom) const {
  if (!image) return false;
  const int z = SpriteZoom();
  const SpritePoint p = SpriteMapToScreen(mapX - hotspotX, mapY - hotspotY);
  return left <= p.x + (frameWidth >> z) && right >= p.x && top <= p.y + (image->height >> z) && bottom >= p.y;
}

}  // namespace qz
