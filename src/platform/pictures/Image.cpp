#include "platform/pictures/Image.h"

#include <algorithm>
#include <cstring>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/FileLimits.h"
#include "platform/pictures/ByteReader.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/DirectDraw.h"
#include "platform/pictures/Palette.h"

namespace qz {
namespace {

constexpr const char* kSizedName = "sized image";
constexpr const char* kNoImageName = "no image.bmp";

bool IsSurfaceKind(i32 kind) { return kind == kStorageSurface || kind == kStorageSurfaceOnly; }

i32 WrapOnce(i32 value, i32 size) {
  if (value < 0) return value + size;
  if (value >= size) return value - size;
  return value;
}

}  // namespace

CImageBase::CImageBase(std::string_view name, int loadMode, bool packed) {
  SetFileName(name);
  palette = GetDefaultPalette();
  pixelsPacked = packed ? 1 : 0;
  switch (loadMode) {
    case kLoadToSurface:
      if (!LoadToSurface(name)) LoadIntoMemory(name);
      break;
    case kLoadToMemory:
      LoadIntoMemory(name);
      break;
    default:
      storageKind = kStorageAttached;
      break;
  }
}

CImageBase::CImageBase(i32 w, i32 h, i32 bits, int kind) {
  SetFileName(kSizedName);
  palette = GetDefaultPalette();
  width = std::clamp(w, 0, kMaxBmpSide);
  height = std::clamp(h, 0, kMaxBmpSide);
  bitsPerPixel = bits;
  bytesPerPixel = std::max(bits / 8, 1);
  coloursUsed = bits >= 1 && bits < 32 ? (1u << bits) : 0;
  switch (kind) {
    case kStorageSurface:
      if (!MakeSurface(width, height, true)) {
        DebugTrace(" \nCImageBase FAILED to created sized surface \n");
        SetFileName(kNoImageName);
        LoadIntoMemory(kNoImageName);
      }
      break;
    case kStorageSurfaceOnly:
      MakeSurface(width, height, true);
      storageKind = kStorageSurfaceOnly;
      break;
    case kStorageAttached:
      storageKind = kStorageAttached;
      break;
    default:
      rowStride = static_cast<i32>((i64{bytesPerPixel} * width + 7) & ~i64{7});
      AllocatePixels(width, height, rowStride);
      storageKind = kStorageMemory;
      break;
  }
}

CImageBase::~CImageBase() {
  runLength.reset();
  if (storageKind == kStorageSurface) ReleaseSurface();
}

void CImageBase::SetFileName(std::string_view name) {
  fileName.assign(name.substr(0, std::min(name.size(), kFileNameSize - 1)));
}

void CImageBase::LoadIntoMemory(std::string_view name) {
  Load(name);
  storageKind = kStorageMemory;
  hasColourKey = HasColourKeyPixel() ? 1 : 0;
}

bool CImageBase::MakeSurface(i32 w, i32 h, bool clear) {
  CDirectDraw* dd = GetDirectDraw();
  if (!dd || bitsPerPixel != 16) return false;
  SurfaceDescription description;
  description.caps = kCapsOffscreenPlain;
  description.width = w;
  description.height = h;
  surface = dd->CreateOffscreenSurface(description);
  if (!surface) return false;
  rowStride = description.pitch;
  storageKind = kStorageSurface;
  if (clear) {
    i32 pitch = 0;
    if (u8* p = dd->Lock(surface, &pitch)) {
      std::memset(p, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h));
      dd->Unlock(surface);
    }
  }
  return true;
}

void CImageBase::ReleaseSurface() {
  if (CDirectDraw* dd = GetDirectDraw(); dd && surface) dd->ReleaseSurface(surface);
  surface = nullptr;
}

bool CImageBase::LoadToSurface(std::string_view name) {
  CDirectDraw* dd = GetDirectDraw();
  if (!dd) return false;
  CFileBytes bytes;
  if (!ReadFileBytes(DataPath(name), &bytes, kMaxPictureBytes)) return false;
  CByteReader file(std::move(bytes));
  BmpHeaders headers;
  if (!ReadBmpHeaders(file, &headers)) return false;
  // Display surfaces hold 16-bit pixels; palette pictures stay in memory.
  if (headers.info.bitCount != 16 && headers.info.bitCount != 24) return false;
  bitsPerPixel = 16;
  if (!MakeSurface(headers.info.width, headers.info.height, false)) return false;
  i32 pitch = 0;
  u8* p = dd->Lock(surface, &pitch);
  if (!p) {
    ReleaseSurface();
    return false;
  }
  const std::size_t capacity = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(headers.info.height);
  const bool read = ReadBmp(file, p, pitch, capacity);
  dd->Unlock(surface);
  if (!read) {
    ReleaseSurface();
    return false;
  }
  storageKind = kStorageSurface;
  return true;
}

void CImageBase::AttachSurface(os::DisplaySurface* attached, i32 pitch) {
  surface = attached;
  rowStride = pitch;
}

u8* CImageBase::Lock() {
  locked = 1;
  if (!IsSurfaceKind(storageKind)) return pixels;
  CDirectDraw* dd = GetDirectDraw();
  pixels = dd ? dd->Lock(surface) : nullptr;
  return pixels;
}

void CImageBase::Unlock() {
  locked = 0;
  if (!IsSurfaceKind(storageKind)) return;
  if (CDirectDraw* dd = GetDirectDraw(); dd && surface) dd->Unlock(surface);
  pixels = nullptr;
}

void CImageBase::SetOrigin(i32 x, i32 y) {
  originX = width > 0 ? WrapOnce(x, width) : 0;
  originY = height > 0 ? WrapOnce(y, height) : 0;
}

void CImageBase::MoveOrigin(i32 dx, i32 dy) { SetOrigin(originX + dx, originY + dy); }

bool CImageBase::IsTransparentAt(i32 x, i32 y) const {
  if (pixelsPacked) return false;
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return true;
  if (bitsPerPixel == 8) return Row(y)[x] <= 1;
  if (bitsPerPixel == 16) {
    u16 pixel;
    std::memcpy(&pixel, Row(y) + x * 2, 2);
    return pixel == GetColourKey();
  }
  return false;
}

bool CImageBase::HasColourKeyPixel() const {
  if (bitsPerPixel != 16 || !pixels) return false;
  const u16 key = GetPixelFormat() == kFormat555 ? 0x03E0 : 0x07E0;
  const std::size_t count = static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(height) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    u16 pixel;
    std::memcpy(&pixel, pixels + i * 2, 2);
    if (pixel == key) return true;
  }
  return false;
}

void CImageBase::Fill(u16 colour) {
  if (bitsPerPixel != 16) return;
  const bool lockHere = IsSurfaceKind(storageKind) && !locked;
  u8* base = lockHere ? Lock() : pixels;
  if (base) {
    for (i32 y = 0; y < height; ++y) {
      u16* row = reinterpret_cast<u16*>(base + static_cast<std::ptrdiff_t>(y) * rowStride);
      std::fill_n(row, width, colour);
    }
  }
  if (lockHere) Unlock();
}

void CImageBase::ClearToColourKey() {
  if (bitsPerPixel == 16) {
    Fill(GetColourKey());
    return;
  }
  if (bitsPerPixel == 8 && pixels) {
    for (i32 y = 0; y < height; ++y) std::memset(Row(y), 0, static_cast<std::size_t>(width));
  }
}

CImage::~CImage() = default;

CSharedImage::CSharedImage(std::string_view name) : CImage(name, kLoadToMemory, false) {
  const std::size_t n = std::min(name.size(), cacheName.size() - 1);
  std::copy_n(name.data(), n, cacheName.data());
  cacheName[n] = '\0';
}

CSharedImage::CSharedImage(i32 w, i32 h, i32 bits) : CImage(w, h, bits, kStorageMemory) {}

CSharedImage::~CSharedImage() = default;

CSharedImage* CSharedImage::CopyOf(const CSharedImage& from) {
  auto* copy = new CSharedImage(from.width, from.height, from.bitsPerPixel);
  if (from.pixels && copy->pixels) {
    copy->AllocatePixels(from.width, from.height, from.rowStride);
    copy->rowStride = from.rowStride;
    const std::size_t bytes = static_cast<std::size_t>(from.rowStride) * static_cast<std::size_t>(from.height);
    if (copy->pixels && bytes <= copy->PixelCapacity()) std::memcpy(copy->pixels, from.pixels, bytes);
  } else if (!from.pixels) {
    copy->FreePixels();
    copy->rowStride = from.rowStride;
  }
  copy->bytesPerPixel = from.bytesPerPixel;
  copy->coloursUsed = from.coloursUsed;
  copy->strideAsRead = from.strideAsRead;
  copy->hasColourKey = from.hasColourKey;
  copy->fileName = from.fileName;
  copy->cacheName = from.cacheName;
  return copy;
}

}  // namespace qz
