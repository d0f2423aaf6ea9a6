#include "platform/pictures/SurfaceImage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/base/Diagnostics.h"
#include "core/events/Event.h"
#include "platform/pictures/Screen.h"

namespace qz {
namespace {

int g_liveSurfaceImages = 0;

constexpr const char* kPlaceholder = "gfx\\dummy.bmp";
constexpr const char* kSizedImageName = "sized image";

}  // namespace

i32 AnimationTicksOf(const CQZEvent& event) {
  if (event.GetSize() < kEventHeadSize + sizeof(u32)) return 0;
  u32 ticks;
  std::memcpy(&ticks, event.GetBodyBytes() + kEventHeadSize, sizeof ticks);
  return static_cast<i32>(std::min<u32>(ticks, 0x7FFFFFFF));
}

int CSurfaceImage::LiveCount() { return g_liveSurfaceImages; }

CSurfaceImage::CSurfaceImage(std::string_view fileName) : CDrawable(fileName) {
  ++g_liveSurfaceImages;
  TakeImage(GetSharedImage(fileName));
  InitDefaults();
}

CSurfaceImage::CSurfaceImage(i32 width, i32 height, i32 bitsPerPixel) : CDrawable(kSizedImageName) {
  ++g_liveSurfaceImages;
  MakeSized(width, height, bitsPerPixel);
  InitDefaults();
}

CSurfaceImage* CSurfaceImage::CreatePlaceholder() { return new CSurfaceImage(kPlaceholder); }

CSurfaceImage::~CSurfaceImage() {
  --g_liveSurfaceImages;
  ReleaseImage();
}

void CSurfaceImage::InitDefaults() {
  hidden = 0;
  playOnce = 0;
  ticksPerFrame = 0;
  scale = 0;
  brightness = 0;
  fade = 32;
  clip = {0, 0, GetScreenWidth(), GetScreenHeight()};
  target = GetScreenImage();
  if (!target) DebugTrace(" Invalid surface!!! ");
  x = y = hotspotX = hotspotY = 0;
  SetFrameCount(1);
}

void CSurfaceImage::TakeImage(CSharedImage* picture) { image = picture; }

void CSurfaceImage::Load(std::string_view fileName) {
  hotspotX = hotspotY = 0;
  ReleaseImage();
  TakeImage(GetSharedImage(fileName));
  SetFrameCount(1);
}

void CSurfaceImage::MakeSized(i32 width, i32 height, i32 bitsPerPixel) {
  ReleaseImage();
  // A private picture: built here, never entered in the cache.
  auto* picture = new CSharedImage(width, height, bitsPerPixel);
  picture->ClearToColourKey();
  TakeImage(picture);
  SetFrameCount(1);
}

bool CSurfaceImage::MakePrivateImage() {
  if (!image || image->cacheName[0] == '\0') return false;
  // Copied from the cache's picture, not read again: every unit's strength
  // bar makes one. A picture packed into run-length frames no longer holds
  // its pixels, so its copy is read from the file.
  CSharedImage* copy =
      image->pixelsPacked ? new CSharedImage(image->fileName) : CSharedImage::CopyOf(*image);
  ReleaseImage();
  TakeImage(copy);
  SetFrameCount(frameCount);
  return true;
}

bool CSurfaceImage::ReleaseImage() {
  if (!image) return false;
  ReleaseSharedImage(image);
  image = nullptr;
  return true;
}

void CSurfaceImage::SetFrameCount(int n) {
  // A count of 0 counts as 1, so the frame width never divides by zero.
  frameCount = std::max(n, 1);
  frameWidth = image ? image->width / frameCount : 0;
  SetFrame(0);
}

void CSurfaceImage::SetFrame(int index) {
  currentFrame = index;
  source = {index * frameWidth, 0, (index + 1) * frameWidth, image ? image->height : 0};
}

void CSurfaceImage::NextFrame() {
  // Every tick is counted, also while the picture is still: an animation
  // switched on later starts with the ticks it already has.
  if (tickAccumulator < std::numeric_limits<i32>::max()) ++tickAccumulator;
  if (ticksPerFrame == 0 || tickAccumulator < ticksPerFrame) return;
  tickAccumulator = 0;
  SetFrame((currentFrame + 1) % frameCount);
  if (currentFrame == 0) finished = 1;
}

void CSurfaceImage::AdvanceFrames(i32 ticks) {
  if (ticksPerFrame <= 0) return;
  tickAccumulator += ticks;
  const i32 frames = tickAccumulator / ticksPerFrame;
  tickAccumulator %= ticksPerFrame;
  if (frames == 0) return;
  const i64 next = i64{currentFrame} + frames;
  if (next < frameCount) {
    SetFrame(static_cast<int>(next));
    return;
  }
  finished = 1;
  if (playOnce) {
    SetFrame(0);
    ticksPerFrame = 0;
    tickAccumulator = 0;
    return;
  }
  SetFrame(static_cast<int>(next % frameCount));
}

int CSurfaceImage::HandleEvent(CQZEvent& event) {
  if (event.GetType() != CQZEVT_TICK_ANIMATIONS) return kNotConsumed;
  if (IsAnimating()) AdvanceFrames(AnimationTicksOf(event));
  return deleteWhenFinished && finished ? kRemoveAndDelete : kNotConsumed;
}

int CSurfaceImage::Draw(u32) {
  if (hidden || !image) return 0;
  if (image->HasRunLengthFrames() && image->storageKind != kStorageLighten && image->storageKind != kStorageDarken) {
    if (fade < 32) {
      image->storageKind = kStorageTranslucent;
      image->fadeLevel = std::max(fade, 0);
    } else {
      image->storageKind = kStorageMemory;
      image->fadeLevel = 0;
    }
  }
  image->scaleShift = std::clamp(scale, 0, 4);
  image->brightness = brightness;
  image->Blit(x - hotspotX, y - hotspotY, source.left, source.top, source.right, source.bottom, &clip, target,
              nullptr);
  return 0;
}

bool CSurfaceImage::HitTest(i32 px, i32 py) const {
  if (!image) return false;
  const i32 s = std::clamp(scale, 0, 4);
  const i32 x0 = x - hotspotX, y0 = y - hotspotY;
  if (px < x0 || py < y0 || px >= x0 + (frameWidth >> s) || py >= y0 + (image->height >> s)) return false;
  if (solidHit) return true;
  return !image->IsTransparentAt(currentFrame * frameWidth + ((px - x0) << s), (py - y0) << s);
}

i32 CSurfaceImage::GetWidth() const { return frameWidth >> std::clamp(scale, 0, 4); }

i32 CSurfaceImage::GetHeight() const { return image ? image->height >> std::clamp(scale, 0, 4) : 0; }

void CSurfaceImage::SetTarget(CImageBase* newTarget) {
  if (!newTarget) {
    DebugTrace(" Invalid surface!!! ");
    return;
  }
  target = newTarget;
}

const char* CSurfaceImage::GetFileName() const { return image ? image->fileName.c_str() : ""; }

void CSurfaceImage::SetPalette(CPalette* palette) {
  if (image) image->SetPalette(palette);
}

CPalette* CSurfaceImage::GetPalette() const { return image ? image->GetPalette() : nullptr; }

bool CSurfaceImage::PackFrames() { return image && image->BuildRunLengthStrips(frameCount); }

}  // namespace qz
