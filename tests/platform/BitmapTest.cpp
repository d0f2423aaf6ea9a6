#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "BmpBuilder.h"
#include "GraphicsTestSupport.h"
#include "platform/pictures/Bitmap.h"

namespace qz {
namespace {

using test::BmpSpec;
using test::BuildBmp;
using test::Rows;

class BitmapTest : public test::GraphicsTest {};

std::vector<u8> Byte(u8 v) { return {v}; }

TEST_F(BitmapTest, EightBitRowsAreReadBottomUpWithoutDrift) {
  BmpSpec s; s.width = 5; s.height = 3; s.bits = 8; s.table = test::GreyTable();
  s.pixels = Rows(5, 3, 1, [](int x, int y) { return Byte(static_cast<u8>(x * 10 + y)); });
  Write("p8.bmp", BuildBmp(s));
  CBitmap bitmap("p8.bmp");
  ASSERT_EQ(bitmap.width, 5);
  ASSERT_EQ(bitmap.height, 3);
  EXPECT_EQ(bitmap.bitsPerPixel, 8);
  EXPECT_EQ(bitmap.bytesPerPixel, 1);
  EXPECT_EQ(bitmap.rowStride, 8);
  EXPECT_EQ(bitmap.strideAsRead, 8);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmap.pixels) % 8, 0u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.Row(y)[x], x * 10 + y) << x << "," << y;
}

TEST_F(BitmapTest, OneBitRowsKeepTheirBits) {
  BmpSpec s; s.width = 10; s.height = 3; s.bits = 1;
  s.table = {0, 0, 0, 0, 255, 255, 255, 0};
  // Bytes of each file row: pixels 0..7, then 8..9 in the top bits.
  s.pixels = {0b10100000, 0b01000000, 0, 0, 0b11110000, 0b10000000, 0, 0, 0b00000001, 0b11000000, 0, 0};
  Write("p1.bmp", BuildBmp(s));
  CBitmap bitmap("p1.bmp");
  ASSERT_EQ(bitmap.width, 10);
  EXPECT_EQ(bitmap.bitsPerPixel, 1);
  EXPECT_EQ(bitmap.rowStride, 2);
  // The file's first row is the bottom row.
  EXPECT_EQ(bitmap.Row(2)[0], 0b10100000);
  EXPECT_EQ(bitmap.Row(2)[1], 0b01000000);
  EXPECT_EQ(bitmap.Row(1)[0], 0b11110000);
  EXPECT_EQ(bitmap.Row(0)[0], 0b00000001);
  EXPECT_EQ(bitmap.Row(0)[1], 0b11000000);
}

TEST_F(BitmapTest, SixteenBitPixelsAreCopiedAsStored) {
  BmpSpec s; s.width = 3; s.height = 2; s.bits = 16;
  s.pixels = Rows(3, 2, 2, [](int x, int y) {
    const u16 v = static_cast<u16>(0x7C1F + x + y * 16);
    return std::vector<u8>{static_cast<u8>(v & 0xFF), static_cast<u8>(v >> 8)};
  });
  Write("p16.bmp", BuildBmp(s));
  CBitmap bitmap("p16.bmp");
  ASSERT_EQ(bitmap.width, 3);
  EXPECT_EQ(bitmap.bitsPerPixel, 16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(test::PixelAt(bitmap, x, y), 0x7C1F + x + y * 16);
}

TEST_F(BitmapTest, TwentyFourBitOddWidthsConvertEveryRowWithoutDrift) {
  for (int width : {1, 3, 5, 7}) {
    BmpSpec s; s.width = width; s.height = 4; s.bits = 24;
    s.pixels = Rows(width, 4, 3, [](int x, int y) {
      return std::vector<u8>{200, static_cast<u8>(y * 60), static_cast<u8>(x * 36)};  // blue, green, red
    });
    Write("p24.bmp", BuildBmp(s));
    CBitmap bitmap("p24.bmp");
    ASSERT_EQ(bitmap.width, width);
    EXPECT_EQ(bitmap.bitsPerPixel, 16);
    EXPECT_EQ(bitmap.bytesPerPixel, 2);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < width; ++x) EXPECT_EQ(test::PixelAt(bitmap, x, y), RgbTo16(x * 36, y * 60, 200)) << width;
  }
}

TEST_F(BitmapTest, TwentyFourBitRowsStartAtThePixelOffset) {
  BmpSpec s; s.width = 2; s.height = 1; s.bits = 24; s.pixelOffset = 60;
  s.pixels = {0, 0, 255, 255, 0, 0, 0, 0};  // red, blue, padding
  Write("gap.bmp", BuildBmp(s));
  CBitmap bitmap("gap.bmp");
  ASSERT_EQ(bitmap.width, 2);
  EXPECT_EQ(test::PixelAt(bitmap, 0, 0), RgbTo16(255, 0, 0));
  EXPECT_EQ(test::PixelAt(bitmap, 1, 0), RgbTo16(0, 0, 255));
}

TEST_F(BitmapTest, Rle8RunsAbsoluteRunsDeltasAndRowEnds) {
  BmpSpec s; s.width = 6; s.height = 3; s.bits = 8; s.compression = kBmpRle8; s.table = test::GreyTable();
  s.pixels = {
      3, 7,              // bottom row: 7 7 7
      0, 3, 9, 8, 5, 0,  // absolute run of 3 (odd: one pad byte)
      0, 0,              // end of row
      0, 2, 2, 1,        // delta: two right, one up -> row 2 (top) column 2
      2, 4,              // 4 4 at columns 2, 3 of the top row
      0, 1,              // end of picture
  };
  Write("rle.bmp", BuildBmp(s));
  CBitmap bitmap("rle.bmp");
  ASSERT_EQ(bitmap.width, 6);
  const u8 expected[3][6] = {{0, 0, 4, 4, 0, 0}, {0, 0, 0, 0, 0, 0}, {7, 7, 7, 9, 8, 5}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(bitmap.Row(y)[x], expected[y][x]) << x << "," << y;
}

TEST_F(BitmapTest, HostileRle8StaysInsideThePicture) {
  // Runs longer than the row, deltas past both edges, an absolute run past
  // the end of the row, and no end-of-picture escape.
  BmpSpec s; s.width = 4; s.height = 2; s.bits = 8; s.compression = kBmpRle8; s.table = test::GreyTable();
  s.pixels = {255, 3, 0, 5, 1, 2, 3, 4, 5, 0, 0, 2, 200, 0, 0, 2, 0, 250, 9, 9};
  Write("bad-rle.bmp", BuildBmp(s));
  CBitmap bitmap("bad-rle.bmp");
  EXPECT_EQ(bitmap.width, 4);
  EXPECT_EQ(bitmap.Row(1)[0], 3);
  EXPECT_EQ(bitmap.Row(1)[3], 3);
}

TEST_F(BitmapTest, BrokenFilesAreRefused) {
  auto base = [] {
    BmpSpec s; s.width = 4; s.height = 4; s.bits = 8; s.table = test::GreyTable();
    s.pixels.assign(16, 1);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  auto with = [&](const char* what, auto change) {
    BmpSpec s = base();
    change(s);
    cases.push_back({what, BuildBmp(s)});
  };
  with("signature", [](BmpSpec& s) { s.signature = 0x5A4D; });
  with("zero width", [](BmpSpec& s) { s.width = 0; });
  with("negative width", [](BmpSpec& s) { s.width = -4; });
  with("width above 16384", [](BmpSpec& s) { s.width = 16385; });
  with("zero height", [](BmpSpec& s) { s.height = 0; });
  with("top-down rows", [](BmpSpec& s) { s.height = -4; });
  with("huge height", [](BmpSpec& s) { s.height = 0x7FFFFFFF; });
  with("32 bits", [](BmpSpec& s) { s.bits = 32; });
  with("4 bits", [](BmpSpec& s) { s.bits = 4; });
  with("RLE4", [](BmpSpec& s) { s.compression = 2; });
  with("RLE8 on 24 bits", [](BmpSpec& s) {
    s.bits = 24;
    s.compression = kBmpRle8;
  });
  with("offset past the end", [](BmpSpec& s) {
    s.pixelOffset = 100000;
    s.padToOffset = false;
  });
  with("offset at the end", [](BmpSpec& s) {
    s.pixelOffset = 54 + 1024 + 16;
    s.padToOffset = false;
  });
  cases.push_back({"empty file", ""});
  cases.push_back({"header cut short", BuildBmp(base()).substr(0, 30)});
  cases.push_back({"file header only", BuildBmp(base()).substr(0, 14)});
  for (const Case& c : cases) {
    Write("broken.bmp", c.bytes);
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.Load("broken.bmp")) << c.what;
    EXPECT_EQ(bitmap.width, 0) << c.what;
    EXPECT_EQ(bitmap.pixels, nullptr) << c.what;
  }
}

TEST_F(BitmapTest, ShortPixelDataKeepsTheRowsItHas) {
  BmpSpec s; s.width = 4; s.height = 3; s.bits = 8; s.table = test::GreyTable();
  s.pixels = {5, 5, 5, 5};  // only the bottom row
  Write("short.bmp", BuildBmp(s));
  CBitmap bitmap("short.bmp");
  ASSERT_EQ(bitmap.height, 3);
  EXPECT_EQ(bitmap.Row(2)[0], 5);
  EXPECT_EQ(bitmap.Row(0)[0], 0);
}

TEST_F(BitmapTest, ReaderRefusesADestinationTooSmall) {
  BmpSpec s; s.width = 8; s.height = 8; s.bits = 8; s.table = test::GreyTable();
  s.pixels.assign(64, 3);
  const std::string bytes = BuildBmp(s);
  CByteReader file(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
  std::vector<u8> dest(8 * 7);
  CBitmap bitmap;
  EXPECT_FALSE(bitmap.ReadBmp(file, dest.data(), 8, dest.size()));
}

// Bytes taken where they lie move the reader on; more than remain is a
// failure that takes nothing, and every later read fails too.
TEST(ByteReaderTest, TakeHandsOutBytesInPlaceUntilTheEnd) {
  const u8 bytes[] = {1, 2, 3, 4, 5};
  CByteReader file(bytes, sizeof bytes);
  const u8* first = file.Take(2);
  ASSERT_EQ(first, bytes);
  EXPECT_EQ(file.Position(), 2u);
  EXPECT_EQ(file.Take(0), bytes + 2);
  EXPECT_EQ(file.Take(3), bytes + 2);
  EXPECT_EQ(file.Position(), 5u);
  EXPECT_FALSE(file.Failed());
  EXPECT_EQ(file.Take(1), nullptr);
  EXPECT_TRUE(file.Failed());
  u8 out = 0;
  EXPECT_FALSE(file.Read(&out, 1));
  EXPECT_FALSE(file.Seek(0));

  CByteReader shortFile(bytes, sizeof bytes);
  EXPECT_EQ(shortFile.Take(6), nullptr);
  EXPECT_TRUE(shortFile.Failed());
}

TEST_F(BitmapTest, HeadersFillTheImageSizeAndSeekBack) {
  BmpSpec s; s.width = 5; s.height = 2; s.bits = 8; s.table = test::GreyTable();
  s.pixels.assign(16, 0);
  const std::string bytes = BuildBmp(s);
  CByteReader file(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
  BmpHeaders headers;
  ASSERT_TRUE(ReadBmpHeaders(file, &headers));
  const u32 imageSize = headers.info.imageSize;
  EXPECT_EQ(imageSize, 16u);  // (5 + 3) rounded to 4, times 2
  EXPECT_EQ(file.Position(), 0u);
}

TEST_F(BitmapTest, ColourTableBehindALargerHeader) {
  BmpSpec s; s.width = 2; s.height = 2; s.bits = 8; s.headerSize = 108; s.coloursUsed = 2; s.table = test::GreyTable();
  s.table[4 * 7 + 0] = 10;  // entry 7: blue 10, green 20, red 30
  s.table[4 * 7 + 1] = 20;
  s.table[4 * 7 + 2] = 30;
  s.pixels = {7, 1, 0, 0, 2, 7, 0, 0};
  Write("big-header.bmp", BuildBmp(s));
  std::array<u8, 1024> table{};
  EXPECT_EQ(ReadBmpColourTable("big-header.bmp", &table), 256);
  EXPECT_EQ(table[4 * 7 + 2], 30);
  EXPECT_EQ(table[4 * 255], 255);  // read whatever colours-used says
  CBitmap bitmap("big-header.bmp");
  ASSERT_EQ(bitmap.width, 2);
  EXPECT_EQ(bitmap.Row(1)[0], 7);
  EXPECT_EQ(bitmap.Row(0)[1], 7);
}

TEST_F(BitmapTest, ColourTableOfAMissingOrForeignFile) {
  std::array<u8, 1024> table{};
  EXPECT_EQ(ReadBmpColourTable("missing.bmp", &table), 0);
  Write("foreign.bmp", "GIF89a and more bytes than a header needs to hold, surely enough");
  EXPECT_EQ(ReadBmpColourTable("foreign.bmp", &table), 0);
}

}  // namespace
}  // namespace qz
