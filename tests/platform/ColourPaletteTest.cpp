#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "GraphicsTestSupport.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Palette.h"

namespace qz {
namespace {

struct ColourCase {
  int format;
  int r, g, b;
  u16 expected;
};

TEST(ColourTest, RgbTo16Cases) {
  const ColourCase cases[] = {
      {kFormat565, 255, 255, 255, 0xFFFF}, {kFormat555, 255, 255, 255, 0x7FFF}, {kFormat565, 0, 255, 0, 0x07E0},
      {kFormat555, 0, 255, 0, 0x03E0},     {kFormat565, 300, 0, 0, 0xF800},     {kFormat555, 300, 0, 0, 0x7C00},
      {kFormat565, 255, 0, 0, 0xF800},     {kFormat565, 0, 0, 255, 0x001F},     {kFormat565, 7, 3, 7, 0x0000},
      {kFormat565, 8, 4, 8, 0x0821},       {kFormat555, 8, 8, 8, 0x0421},       {kFormatUnsupported, 255, 255, 255, 0},
  };
  for (const ColourCase& c : cases) {
    SetPixelFormat(c.format);
    EXPECT_EQ(RgbTo16(c.r, c.g, c.b), c.expected) << c.format << " " << c.r << "," << c.g << "," << c.b;
  }
  SetPixelFormat(kFormat565);
  EXPECT_EQ(RgbTo16(0, 255, 0), GetColourKey());
  SetPixelFormat(kFormat555);
  EXPECT_EQ(RgbTo16(0, 255, 0), GetColourKey());
  SetPixelFormat(kFormat565);
}

// A picture's row of blue, green, red bytes becomes the pixels worked out by
// hand above, in order; nothing is written past the row.
TEST(ColourTest, BgrRowsConvertEachPixel) {
  struct RowCase {
    int format;
    std::vector<u16> expected;
  };
  const std::vector<u8> row = {255, 255, 255, 0, 255, 0, 0, 0, 255, 255, 0, 0, 7, 3, 7, 8, 4, 8, 8, 8, 8};
  const RowCase cases[] = {
      {kFormat565, {0xFFFF, 0x07E0, 0xF800, 0x001F, 0x0000, 0x0821, 0x0841}},
      {kFormat555, {0x7FFF, 0x03E0, 0x7C00, 0x001F, 0x0000, 0x0401, 0x0421}},
      {kFormatUnsupported, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const RowCase& c : cases) {
    SetPixelFormat(c.format);
    std::vector<u16> out(8, 0xABCD);
    BgrRowTo16(row.data(), 7, reinterpret_cast<u8*>(out.data()));
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(out[i], c.expected[i]) << c.format << " pixel " << i;
    EXPECT_EQ(out[7], 0xABCD) << c.format;
    BgrRowTo16(row.data(), 0, reinterpret_cast<u8*>(out.data()));
    EXPECT_EQ(out[0], c.expected[0]) << c.format;
  }
  SetPixelFormat(kFormat565);
}

// Halving shifts each component right by one; the masks keep a component's
// lowest bit from falling into its neighbour's top bit.
TEST(ColourTest, HalvingMasksByHand) {
  struct HalfCase {
    int format;
    u16 pixel, half;
    u32 pair, halfPair;
  };
  const HalfCase cases[] = {
      // white: 31,63,31 -> 15,31,15 | 31,31,31 -> 15,15,15
      {kFormat565, 0xFFFF, 0x7BEF, 0xFFFFFFFFu, 0x7BEF7BEFu},
      {kFormat555, 0x7FFF, 0x3DEF, 0x7FFF7FFFu, 0x3DEF3DEFu},
      // the lowest bit of every component alone: nothing is left
      {kFormat565, 0x0821, 0x0000, 0x08210821u, 0x00000000u},
      {kFormat555, 0x0421, 0x0000, 0x04210421u, 0x00000000u},
      // 200,200,200 = 25,50,25 -> 12,25,12; beside it 2,4,2 -> 1,2,1
      {kFormat565, 0xCE59, 0x632C, 0x1082CE59u, 0x0841632Cu},
      // 5-5-5 with 10,20,30 -> 5,10,15
      {kFormat555, 0x2A9E, 0x154F, 0x2A9E2A9Eu, 0x154F154Fu},
  };
  for (const HalfCase& c : cases) {
    SetPixelFormat(c.format);
    EXPECT_EQ(HalvePixel(c.pixel), c.half) << std::hex << c.pixel;
    EXPECT_EQ(HalvePair(c.pair), c.halfPair) << std::hex << c.pair;
  }
  SetPixelFormat(kFormat565);
  EXPECT_EQ(HalfMask16(), 0x7BEF);
  EXPECT_EQ(HalfMask32(), 0x7BEF7BEFu);
  EXPECT_EQ(PreHalfMask32(), 0xF7DEF7DEu);
  SetPixelFormat(kFormat555);
  EXPECT_EQ(HalfMask16(), 0x3DEF);
  EXPECT_EQ(HalfMask32(), 0x3DEF3DEFu);
  EXPECT_EQ(PreHalfMask32(), 0x7BDE7BDEu);
  SetPixelFormat(kFormat565);
}

class PaletteTest : public test::GraphicsTest {
 protected:
  void TearDown() override {
    FreePaletteCache();
    GraphicsTest::TearDown();
  }
};

TEST_F(PaletteTest, ActFileIsReadAsRedGreenBlue) {
  std::string act(768, '\0');
  act[3 * 5] = 10;
  act[3 * 5 + 1] = 20;
  act[3 * 5 + 2] = 30;
  Write("gfx\\palette\\test.act", act);
  CPalette* p = GetPalette("test.act");
  EXPECT_STREQ(p->GetName(), "test.act");
  EXPECT_EQ(p->entries[5].red, 10);
  EXPECT_EQ(p->entries[5].green, 20);
  EXPECT_EQ(p->entries[5].blue, 30);
  EXPECT_EQ(p->normal[5], RgbTo16(10, 20, 30) * 0x10001u);
}

TEST_F(PaletteTest, NamesCompareWithoutCase) {
  Write("gfx\\palette\\shade.act", std::string(768, '\x40'));
  CPalette* lower = GetPalette("shade.act");
  EXPECT_EQ(GetPalette("SHADE.ACT"), lower);
}

TEST_F(PaletteTest, BmpColourTableEntriesAreSwapped) {
  test::BmpSpec s; s.width = 1; s.height = 1; s.bits = 8; s.table = test::GreyTable();
  s.table[4 * 9] = 1;  // blue
  s.table[4 * 9 + 2] = 200;  // red
  s.pixels = {0, 0, 0, 0};
  Write("gfx\\palette\\swap.bmp", test::BuildBmp(s));
  CPalette* p = GetPalette("swap.bmp");
  EXPECT_EQ(p->entries[9].red, 200);
  EXPECT_EQ(p->entries[9].blue, 1);
}

// A palette from a 1- or 4-bit picture (as ImageMagick writes them): the
// colours it holds, then black, never its pixels. The pixel bytes 0xA5 would
// show as colours right after the table if they were read as one.
TEST_F(PaletteTest, ShortBmpTablesLeaveTheOtherEntriesBlack) {
  const struct {
    std::uint16_t bits;
    int colours;
    std::uint32_t headerSize;
  } cases[] = {{4, 16, 40}, {1, 2, 40}, {4, 16, 124}};
  for (const auto& c : cases) {
    test::BmpSpec s; s.width = 8; s.height = 8; s.bits = c.bits; s.headerSize = c.headerSize;
    for (int i = 0; i < c.colours; ++i) {
      s.table.insert(s.table.end(), {static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(100 + i), 250, 0});
    }
    s.pixels.assign(8 * 4 * 8, 0xA5);
    const std::string name = "short" + std::to_string(c.bits) + "-" + std::to_string(c.headerSize) + ".bmp";
    Write("gfx\\palette\\" + name, test::BuildBmp(s));
    CPalette palette;
    ASSERT_TRUE(palette.Load(name)) << name;
    EXPECT_EQ(palette.entries[c.colours - 1].red, 250) << name;
    EXPECT_EQ(palette.entries[c.colours - 1].green, 100 + c.colours - 1) << name;
    EXPECT_EQ(palette.entries[c.colours - 1].blue, c.colours) << name;
    int firstColoured = c.colours;
    while (firstColoured < 256) {
      const PaletteEntry& e = palette.entries[firstColoured];
      if ((e.red | e.green | e.blue | e.spare) != 0) break;
      ++firstColoured;
    }
    EXPECT_EQ(firstColoured, 256) << name;
  }
}

TEST_F(PaletteTest, MissingBmpPaletteShowsTheBoxAndStaysBlack) {
  test::CriticalBoxRecorder boxes;
  CPalette* p = GetPalette("nowhere.bmp");
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0], "Palette 'gfx\\palette\\nowhere.bmp' not found!");
  EXPECT_EQ(p->entries[200].red, 0);
  EXPECT_EQ(GetPalette("nowhere.bmp"), p);
}

TEST_F(PaletteTest, OtherEndingsReadNothing) {
  Write("gfx\\palette\\plain.pal", std::string(768, '\x7f'));
  CPalette palette;
  EXPECT_FALSE(palette.Load("plain.pal"));
  EXPECT_EQ(palette.entries[3].red, 0);
}

TEST_F(PaletteTest, BrightAndHalfTables) {
  CPalette p;
  p.entries[10] = {200, 100, 40, 0};
  p.BuildColourTables();
  EXPECT_EQ(p.bright[10], RgbTo16(255, 150, 60) * 0x10001u);
  EXPECT_EQ(p.half[10], RgbTo16(100, 50, 20) * 0x10001u);
  EXPECT_EQ(&p.Table(kBrightnessBright), &p.bright);
}

TEST_F(PaletteTest, NearestColourSkipsEntryZero) {
  CPalette p;
  for (auto& e : p.entries) e = {255, 255, 255, 0};
  p.entries[0] = {0, 0, 0, 0};
  p.entries[40] = {20, 20, 20, 0};
  p.entries[41] = {20, 20, 20, 0};
  EXPECT_EQ(p.FindNearestColour(0, 0, 0), 40);
  EXPECT_EQ(p.FindNearestColour(255, 255, 255), 1);
}

TEST_F(PaletteTest, LoadFillsTheNamedColours) {
  std::string act(768, '\x80');
  const char named[5][3] = {{1, 1, 1}, {'\xfe', '\xfe', '\xfe'}, {'\xf0', 0, 0}, {0, '\xf0', 0}, {0, 0, '\xf0'}};
  for (int i = 0; i < 5; ++i) std::memcpy(&act[3 * (50 + i)], named[i], 3);
  Write("gfx\\palette\\named.act", act);
  CPalette* p = GetPalette("named.act");
  EXPECT_EQ(p->named[0], 0);
  EXPECT_EQ(p->named[kNearestBlack], 50);
  EXPECT_EQ(p->named[kNearestWhite], 51);
  EXPECT_EQ(p->named[kNearestRed], 52);
  EXPECT_EQ(p->named[kNearestGreen], 53);
  EXPECT_EQ(p->named[kNearestBlue], 54);
}

}  // namespace
}  // namespace qz
