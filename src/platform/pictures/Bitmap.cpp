#include "platform/pictures/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/FileLimits.h"
#include "platform/pictures/Colour.h"

namespace qz {
namespace {

static_assert(std::endian::native == std::endian::little, "BMP headers are read as their bytes");

bool ReadRawHeaders(CByteReader& file, BmpHeaders* h) {
  if (!file.Read(&h->file, sizeof h->file)) return false;
  if (h->file.signature != kBmpSignature) return false;
  return file.Read(&h->info, sizeof h->info);
}

// The checks every picture header must pass before anything is sized by it.
bool HeadersAreSane(const BmpHeaders& h, u64 fileSize) {
  const BmpInfoHeader& i = h.info;
  if (i.width < 1 || i.width > kMaxBmpSide || i.height < 1 || i.height > kMaxBmpSide) {
    DebugTrace("BMP: size %d x %d refused\n", i.width, i.height);
    return false;
  }
  if (i.bitCount != 1 && i.bitCount != 8 && i.bitCount != 16 && i.bitCount != 24) {
    DebugTrace("BMP: %d bits per pixel not supported\n", i.bitCount);
    return false;
  }
  if (i.compression != kBmpRgb && !(i.compression == kBmpRle8 && i.bitCount == 8)) {
    DebugTrace("BMP: compression %u not supported\n", i.compression);
    return false;
  }
  if (h.file.pixelOffset >= fileSize) {
    DebugTrace("BMP: pixel offset %u outside the file\n", h.file.pixelOffset);
    return false;
  }
  return true;
}

// Decodes RLE8 codes into rows that run bottom-up from the last row; every
// write is cut to the picture, and decoding ends with the data.
void DecodeRle8(CByteReader& file, u8* dest, i64 stride, i32 width, i32 height) {
  i64 col = 0;
  i64 row = 0;  // counted from the bottom
  auto put = [&](const u8* src, u8 value, i64 n) {
    if (row >= height || col >= width) return;
    const i64 count = std::min<i64>(n, width - col);
    u8* out = dest + (height - 1 - row) * stride + col;
    if (src) std::memcpy(out, src, static_cast<std::size_t>(count));
    else std::memset(out, value, static_cast<std::size_t>(count));
  };
  u8 pair[2];
  u8 run[255];
  while (row < height && file.Read(pair, 2)) {
    if (pair[0] > 0) {
      put(nullptr, pair[1], pair[0]);
      col += pair[0];
      continue;
    }
    switch (pair[1]) {
      case 0:
        ++row;
        col = 0;
        break;
      case 1:
        return;
      case 2: {
        u8 delta[2];
        if (!file.Read(delta, 2)) return;
        col += delta[0];
        row += delta[1];
        break;
      }
      default: {
        const u8 n = pair[1];
        if (!file.Read(run, n)) return;
        put(run, 0, n);
        col += n;
        if (n & 1) file.Skip(1);
        break;
      }
    }
  }
}

}  // namespace

void CBitmap::FreeDeleter::operator()(u8* p) const { std::free(p); }

CBitmap::~CBitmap() = default;

void CBitmap::FreePixels() {
  allocation_.reset();
  pixels = nullptr;
  capacity_ = 0;
}

bool CBitmap::AllocatePixels(i32 w, i32 h, i32 stride) {
  FreePixels();
  if (w < 0 || h < 0 || stride < 0) return false;
  const u64 bytes = static_cast<u64>(h) * static_cast<u64>(stride);
  // Zeroed, so that rows a broken file leaves unread draw as transparent.
  allocation_.reset(static_cast<u8*>(std::calloc(static_cast<std::size_t>(bytes) + 8, 1)));
  if (!allocation_) {
    DebugTrace("BMP: out of memory for %d x %d\n", w, h);
    return false;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(allocation_.get());
  pixels = allocation_.get() + ((8 - (address & 7)) & 7);
  capacity_ = static_cast<std::size_t>(bytes);
  return true;
}

i32 MemoryStride(i32 width, i32 bitsPerPixel) {
  const i64 bytesPerPixel = bitsPerPixel >= 16 ? 2 : 1;
  const i64 stride = (bytesPerPixel * width + 7) & ~i64{7};
  return static_cast<i32>(bitsPerPixel == 1 ? stride / 8 : stride);
}

bool ReadBmpHeaders(CByteReader& file, BmpHeaders* out) {
  if (file.Failed()) return false;
  BmpHeaders h;
  const bool read = ReadRawHeaders(file, &h);
  file.Seek(0);
  if (!read || !HeadersAreSane(h, file.Size())) return false;
  if (h.info.imageSize == 0) {
    const u64 row = (static_cast<u64>(h.info.width) + 3) & ~u64{3};
    h.info.imageSize = static_cast<u32>((h.info.bitCount == 1 ? row / 8 : row) * static_cast<u64>(h.info.height));
  }
  *out = h;
  return true;
}

bool CBitmap::Load(std::string_view fileName) {
  CFileBytes bytes;
  if (!ReadFileBytes(DataPath(fileName), &bytes, kMaxPictureBytes)) return false;
  return LoadFromMemory(bytes.data(), bytes.size());
}

bool CBitmap::LoadFromMemory(const u8* data, std::size_t size) {
  CByteReader file(data, size);
  BmpHeaders h;
  if (!ReadBmpHeaders(file, &h)) return false;
  const int bits = h.info.bitCount == 24 ? 16 : h.info.bitCount;
  bitsPerPixel = bits;
  bytesPerPixel = std::max(bits / 8, 1);
  const i32 stride = MemoryStride(h.info.width, bits);
  if (!AllocatePixels(h.info.width, h.info.height, stride)) return false;
  rowStride = stride;
  return ReadBmp(file, pixels, stride, capacity_);
}

bool CBitmap::ReadBmp(CByteReader& file, u8* dest, i32 destStride, std::size_t destCapacity) {
  if (file.Failed()) return false;
  BmpHeaders h;
  if (!ReadRawHeaders(file, &h) || !HeadersAreSane(h, file.Size())) return false;
  const BmpInfoHeader& info = h.info;
  const int fileBits = info.bitCount;
  bitsPerPixel = fileBits >= 16 ? 16 : fileBits;
  bytesPerPixel = fileBits >= 16 ? 2 : 1;
  width = info.width;
  height = info.height;
  strideAsRead = static_cast<i32>((static_cast<i64>(fileBits) * width + 31) / 32 * 4);
  const i32 stride = destStride != -1 ? destStride : (rowStride ? rowStride : strideAsRead);
  rowStride = stride;
  coloursUsed = info.coloursUsed;

  const i64 keep = fileBits == 24 ? i64{width} * 2 : (i64{width} * bitsPerPixel + 7) / 8;
  const u64 needed = static_cast<u64>(stride) * static_cast<u64>(height - 1) + static_cast<u64>(keep);
  if (!dest || stride < keep || needed > destCapacity) {
    DebugTrace("BMP: destination too small for %d x %d\n", width, height);
    return false;
  }
  // Every depth, 24 bits included, starts at the file's pixel offset.
  if (!file.Seek(h.file.pixelOffset)) return false;

  if (info.compression == kBmpRle8) {
    DecodeRle8(file, dest, stride, width, height);
    return true;
  }
  // Each row is used where it lies in the file's bytes; a row the file cuts
  // short ends the picture, and the rows above it stay as they were.
  for (i32 r = 0; r < height; ++r) {
    const u8* row = file.Take(static_cast<std::size_t>(strideAsRead));
    if (!row) break;
    u8* out = dest + static_cast<i64>(height - 1 - r) * stride;
    if (fileBits == 24) {
      BgrRowTo16(row, width, out);
    } else {
      std::memcpy(out, row, static_cast<std::size_t>(keep));
    }
  }
  return true;
}

int ReadBmpColourTable(CByteReader& file, std::array<u8, 1024>* table) {
  table->fill(0);
  BmpHeaders h;
  if (!ReadRawHeaders(file, &h)) return 0;
  u64 tableStart = sizeof h.file + sizeof h.info;
  if (h.info.headerSize > sizeof(BmpInfoHeader)) {
    file.Skip(h.info.headerSize - sizeof(BmpInfoHeader));
    tableStart += h.info.headerSize - sizeof(BmpInfoHeader);
  }
  // The table ends where the pixels start: the colours of a 1- or 4-bit
  // picture are followed by its pixels, which are no colours.
  u64 entries = h.file.pixelOffset > tableStart ? (h.file.pixelOffset - tableStart) / 4 : 0;
  if (h.info.bitCount >= 1 && h.info.bitCount < 8) entries = std::min<u64>(entries, u64{1} << h.info.bitCount);
  entries = std::min<u64>(entries, 256);
  file.Read(table->data(), static_cast<std::size_t>(entries * 4));
  return 256;
}

int ReadBmpColourTable(std::string_view fileName, std::array<u8, 1024>* table) {
  table->fill(0);
  CFileBytes bytes;
  if (!ReadFileBytes(DataPath(fileName), &bytes, kMaxPictureBytes)) return 0;
  CByteReader file(std::move(bytes));
  return ReadBmpColourTable(file, table);
}

}  // namespace qz
