#pragma once
// Builds BMP files byte by byte for the tests: well-formed pictures of every
// depth the game reads, and broken ones (any header field can be set).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qz::test {

struct BmpSpec {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint8_t> table;   // colour table bytes {b, g, r, 0} ...
  std::vector<std::uint8_t> pixels;  // the pixel data as stored in the file
  std::int64_t pixelOffset = -1;     // -1: right after the table
  std::uint16_t signature = 0x4D42;
  bool padToOffset = true;  // fill the gap up to pixelOffset with zeros
};

inline void Put(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string BuildBmp(const BmpSpec& s) {
  std::string out;
  const std::uint32_t extra = s.headerSize > 40 ? s.headerSize - 40 : 0;
  const std::uint32_t natural = 54 + extra + static_cast<std::uint32_t>(s.table.size());
  const std::uint32_t offset = s.pixelOffset < 0 ? natural : static_cast<std::uint32_t>(s.pixelOffset);
  Put(out, s.signature, 2);
  Put(out, natural + s.pixels.size(), 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, s.headerSize, 4);
  Put(out, static_cast<std::uint32_t>(s.width), 4);
  Put(out, static_cast<std::uint32_t>(s.height), 4);
  Put(out, 1, 2);
  Put(out, s.bits, 2);
  Put(out, s.compression, 4);
  Put(out, 0, 4);
  Put(out, 2834, 4);
  Put(out, 2834, 4);
  Put(out, s.coloursUsed, 4);
  Put(out, 0, 4);
  out.append(extra, '\0');
  out.append(s.table.begin(), s.table.end());
  if (s.padToOffset && out.size() < offset) out.append(offset - out.size(), '\0');
  out.append(s.pixels.begin(), s.pixels.end());
  return out;
}

// File rows, bottom row first, each padded to four bytes; pixel(x, y) gives
// the bytes of one pixel (y counted from the top).
inline std::vector<std::uint8_t> Rows(int width, int height, int bytesPerPixel,
                                      const std::function<std::vector<std::uint8_t>(int, int)>& pixel) {
  std::vector<std::uint8_t> out;
  for (int y = height - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      auto bytes = pixel(x, y);
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    (void)bytesPerPixel;
    while ((out.size() - start) % 4) out.push_back(0);
  }
  return out;
}

// A grey-ramp colour table of 256 entries.
inline std::vector<std::uint8_t> GreyTable() {
  std::vector<std::uint8_t> t;
  for (int i = 0; i < 256; ++i) {
    t.insert(t.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0});
  }
  return t;
}

// An 8-bit picture of width x height over the grey table; index(x, y)
// gives each pixel's colour index (y counted from the top).
inline std::string GreyBmp(int width, int height, const std::function<std::uint8_t(int, int)>& index) {
  BmpSpec s;
  s.width = width;
  s.height = height;
  s.bits = 8;
  s.table = GreyTable();
  s.pixels = Rows(width, height, 1, [&](int x, int y) { return std::vector<std::uint8_t>{index(x, y)}; });
  return BuildBmp(s);
}

}  // namespace qz::test
