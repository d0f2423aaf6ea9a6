#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BlockRecord.h"
#include "FakeMapProvinces.h"
#include "SampleWorld.h"
#include "world/map/BlockDecoder.h"
#include "world/map/Neighbours.h"

namespace qz::test {
namespace {

constexpr auto Record = BlockRecord;

std::vector<u32> Paint(const CBlockDecoder& decoder) {
  u8 buffer[CBlockDecoder::kBufferStride * CBlockDecoder::kBlockSize] = {};
  decoder.PaintIndices(buffer);
  std::vector<u32> ids(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ids[static_cast<std::size_t>(y * 32 + x)] = decoder.GetEntry(buffer[y * CBlockDecoder::kBufferStride + x]);
  }
  return ids;
}

TEST(BlockDecoder, OneEntryBlockHasNoIndexBytes) {
  const std::vector<u8> record = Record({42}, {0}, {}, {17});
  ASSERT_EQ(record.size(), 2u + 1u + 3u);
  CBlockDecoder decoder;
  ASSERT_TRUE(decoder.Parse(record, 0));
  decoder.ResolveEntries({});
  EXPECT_EQ(decoder.GetLeafCount(), 1);
  EXPECT_EQ(decoder.GetLeaf(0).light, 17);
  for (const u32 id : Paint(decoder)) EXPECT_EQ(id, 42u);
  EXPECT_EQ(decoder.GetRecordSize(), record.size());
}

// Children come bottom-right, bottom-left, top-right, top-left; a split
// 2 x 2 node gives four single pixels in the same order.
TEST(BlockDecoder, QuadtreeOrder) {
  // Top split; bottom-right 16 x 16 split down to a split 2 x 2 at its top-left corner; the other three quadrants leaves.
  std::vector<int> bits = {1,                // 32 x 32 split
                           1,                // BR 16 x 16 split
                           0, 0, 0,          // its BR, BL, TR 8 x 8 leaves
                           1,                // its TL 8 x 8 split
                           0, 0, 0,          // BR, BL, TR 4 x 4 leaves
                           1,                // TL 4 x 4 split
                           0, 0, 0,          // BR, BL, TR 2 x 2 leaves
                           1,                // TL 2 x 2 split into four pixels
                           0, 0, 0};         // BL, TR, TL 16 x 16 leaves
  // Leaves in order: 3 x 8x8, 3 x 4x4, 3 x 2x2, 4 pixels, 3 x 16x16 = 16 leaves.
  std::vector<int> indices = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> lights(16);
  for (int i = 0; i < 16; ++i) lights[static_cast<std::size_t>(i)] = i * 4;
  const std::vector<u8> record = Record({10, 11, 12, 13, 14, 15, 16, 17, 18}, bits, indices, lights);
  CBlockDecoder decoder;
  ASSERT_TRUE(decoder.Parse(record, 0));
  decoder.ResolveEntries({});
  ASSERT_EQ(decoder.GetLeafCount(), 16);
  EXPECT_EQ(decoder.GetLeaf(15).light, 60);
  const std::vector<u32> ids = Paint(decoder);
  auto at = [&](int x, int y) { return ids[static_cast<std::size_t>(y * 32 + x)]; };
  EXPECT_EQ(at(17, 17), 12u);  // (x+1, y+1) of the split 2 x 2 at (16, 16)
  EXPECT_EQ(at(16, 17), 13u);
  EXPECT_EQ(at(17, 16), 14u);
  EXPECT_EQ(at(16, 16), 15u);
  EXPECT_EQ(at(31, 31), 11u);
  EXPECT_EQ(at(5, 20), 16u);   // bottom-left quadrant
  EXPECT_EQ(at(20, 5), 17u);   // top-right
  EXPECT_EQ(at(5, 5), 18u);    // top-left
}

TEST(BlockDecoder, LightValuesUnpackFourInThreeBytes) {
  const std::vector<int> lights = {63, 1, 42, 7, 33};
  std::vector<int> bits = {1, 0, 0, 0, 1, 0, 0, 0, 0};  // five leaves: 3 quadrants, then TL split into four 8 x 8
  const std::vector<u8> record = Record({5}, bits, {}, {63, 1, 42, 7, 33, 0, 0});
  CBlockDecoder decoder;
  ASSERT_TRUE(decoder.Parse(record, 0));
  ASSERT_EQ(decoder.GetLeafCount(), 7);
  for (std::size_t i = 0; i < lights.size(); ++i) EXPECT_EQ(decoder.GetLeaf(static_cast<int>(i)).light, lights[i]);
}

class BorderEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    // Province 20's neighbours: 21, 22.
    CProvinceNeighbours& list = ProvinceNeighbours(20);
    list.Allocate(2, 2);
    list.StoreNeighbour(20, 0, {21, 0, 0});
    list.StoreNeighbour(20, 1, {22, 0, 0});
    provinces.owner[20] = 1;
    provinces.owner[21] = 2;
    provinces.owner[22] = 1;
  }
  void TearDown() override { ReloadSampleWorldMap(); }

  u32 Resolve(u16 border, CBorderRules rules) {
    const std::vector<u8> record = Record({20, border}, {0}, {1}, {0});
    EXPECT_TRUE(decoder.Parse(record, 0));
    decoder.ResolveEntries(rules);
    return decoder.GetEntry(1);
  }

  FakeMapProvinces provinces;
  CBlockDecoder decoder;
};

// The bit layout of a border entry, as the map tables store it: bits 9 to
// 14 hold the base's list position plus 4, bits 5 to 8 the colour's
// neighbour index, bits 1 to 4 the neighbour across; bits 0 and 15 are not
// part of it.
TEST(BorderEntryLayout, LiteralWords) {
  struct LayoutCase {
    u16 word;
    int base, across, colour;
  };
  const LayoutCase cases[] = {
      {0x09E0, 0, 0, 15},   // 4 << 9 | 15 << 5
      {0x0C26, 2, 3, 1},    // 6 << 9 | 1 << 5 | 3 << 1
      {0x0000, -4, 0, 0},   // the lowest base there is
      {0x7FFE, 59, 15, 15}, // every field full
      {0x0A42, 1, 1, 2},    // 5 << 9 | 2 << 5 | 1 << 1
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(EncodeBorderEntry(c.base, c.across, c.colour), c.word) << std::hex << c.word;
    for (const u16 extra : {0x0000, 0x0001, 0x8000, 0x8001}) {
      const CBorderEntry entry = DecodeBorderEntry(static_cast<u16>(c.word | extra));
      EXPECT_EQ(entry.base, c.base) << std::hex << (c.word | extra);
      EXPECT_EQ(entry.across, c.across) << std::hex << (c.word | extra);
      EXPECT_EQ(entry.colour, c.colour) << std::hex << (c.word | extra);
    }
  }
}

TEST_F(BorderEntries, TakeTheBaseColourWithoutBorders) {
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 0, 15), {}), 20u);
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 0, 1), {}), 22u);
}

TEST_F(BorderEntries, BecomeBorderProvincesBetweenOwners) {
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 0, 15), {true, false}), kBorderProvinceVisible);
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 1, 15), {true, false}), 20u);  // same owner across
  provinces.visible[20] = false;
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 0, 15), {true, false}), kBorderProvinceHidden);
  provinces.imperial[21] = true;
  provinces.visible[20] = true;
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 1, 15), {true, true}), 20u);
  EXPECT_EQ(Resolve(EncodeBorderEntry(0, 0, 15), {true, true}), kBorderProvinceVisible);
}

// Indices that point nowhere resolve to province 0, and the record checker
// refuses them.
TEST_F(BorderEntries, BadReferencesAreProvinceZero) {
  const u16 bad[] = {EncodeBorderEntry(1, 0, 15),    // base is the border entry itself
                     EncodeBorderEntry(5, 0, 15),    // base beyond the list
                     EncodeBorderEntry(0, 2, 15),    // across beyond 20's two neighbours
                     EncodeBorderEntry(0, 0, 9)};    // colour beyond them
  for (const u16 value : bad) {
    EXPECT_EQ(Resolve(value, {}), 0u) << value;
    EXPECT_FALSE(CBlockDecoder::Validate(Record({20, value}, {0}, {1}, {0}), 0)) << value;
  }
  EXPECT_TRUE(CBlockDecoder::Validate(Record({20, EncodeBorderEntry(0, 1, 15)}, {0}, {1}, {0}), 0));
}

TEST(BlockDecoder, MalformedRecordsDecodeAsProvinceZero) {
  const std::vector<u8> good = Record({7, 8}, {1, 0, 0, 0, 0}, {0, 1, 0, 1}, {1, 2, 3, 4});
  struct Case {
    const char* what;
    std::vector<u8> bytes;
    u32 offset;
  };
  std::vector<Case> cases = {
      {"empty", {}, 0},
      {"offset past the end", good, static_cast<u32>(good.size())},
      {"list without an end", std::vector<u8>(600, 0x01), 0},
      {"quadtree cut short", std::vector<u8>(good.begin(), good.begin() + 4), 0},
      {"light bytes cut short", std::vector<u8>(good.begin(), good.end() - 1), 0},
  };
  for (const Case& c : cases) {
    CBlockDecoder decoder;
    EXPECT_FALSE(decoder.Parse(c.bytes, c.offset)) << c.what;
    decoder.ResolveEntries({});
    ASSERT_EQ(decoder.GetLeafCount(), 1) << c.what;
    for (const u32 id : Paint(decoder)) EXPECT_EQ(id, 0u) << c.what;
    EXPECT_FALSE(CBlockDecoder::Validate(c.bytes, c.offset)) << c.what;
  }
  // A leaf index beyond the list resolves to 0 and fails the check.
  const std::vector<u8> beyond = Record({7, 8, 9}, {0}, {3}, {0});
  CBlockDecoder decoder;
  ASSERT_TRUE(decoder.Parse(beyond, 0));
  decoder.ResolveEntries({});
  EXPECT_EQ(Paint(decoder)[0], 0u);
  EXPECT_FALSE(CBlockDecoder::Validate(beyond, 0));
}


// The record checker walks the bits on its own, without the decoder; it must
// agree with what decoding finds: a record it passes parses, with every leaf
// index in the list and every border entry resolvable, and the same size.
bool DecodesCompletely(const std::vector<u8>& bytes, u32* size) {
  CBlockDecoder decoder;
  if (!decoder.Parse(bytes, 0)) return false;
  for (int i = 0; i < decoder.GetLeafCount(); ++i) {
    if (decoder.GetLeaf(i).index >= decoder.GetEntryCount()) return false;
  }
  for (int i = 0; i < decoder.GetEntryCount(); ++i) {
    const u16 value = decoder.GetRawEntry(i) & 0x7FFF;
    if (value <= kLastPlainEntry) continue;
    const CBorderEntry border = DecodeBorderEntry(value);
    if (border.base < 0 || border.base >= decoder.GetEntryCount()) return false;
    const u16 base = decoder.GetRawEntry(border.base) & 0x7FFF;
    if (base < 1 || base > 1472) return false;
    const int neighbours = ProvinceNeighbours(base).GetCount();
    if (border.across >= neighbours || (border.colour != 15 && border.colour >= neighbours)) return false;
  }
  *size = decoder.GetRecordSize();
  return true;
}

TEST_F(BorderEntries, CheckerAgreesWithTheDecoderOnDamagedRecords) {
  std::mt19937 rng(1492);
  int passed = 0;
  for (int round = 0; round < 4000; ++round) {
    // A well-formed record of a few entries (some of them borders of 20) and
    // a random tree, then damaged: bits flipped, bytes cut off.
    std::vector<u16> entries = {20};
    const int extra = static_cast<int>(rng() % 20);
    for (int i = 0; i < extra; ++i) {
      entries.push_back(rng() % 4 == 0 ? EncodeBorderEntry(0, static_cast<int>(rng() % 3), rng() % 2 ? 15 : static_cast<int>(rng() % 3))
                                       : static_cast<u16>(1 + rng() % 1472));
    }
    std::vector<int> bits;
    int leaves = 0;
    auto grow = [&](auto&& self, int depth) -> void {
      const bool split = depth > 0 && rng() % 3 != 0;
      bits.push_back(split ? 1 : 0);
      if (!split) {
        ++leaves;
      } else if (depth == 1) {
        leaves += 4;
      } else {
        for (int c = 0; c < 4; ++c) self(self, depth - 1);
      }
    };
    grow(grow, 5);
    std::vector<int> indices(static_cast<std::size_t>(leaves));
    for (int& index : indices) index = static_cast<int>(rng() % entries.size());
    std::vector<u8> record = BlockRecord(entries, bits, indices, std::vector<int>(indices.size(), 5));
    const int flips = static_cast<int>(rng() % 3);
    for (int f = 0; f < flips; ++f) record[rng() % record.size()] ^= static_cast<u8>(1u << (rng() % 8));
    if (rng() % 4 == 0) record.resize(rng() % (record.size() + 1));

    u32 expectedSize = 0;
    const bool expected = DecodesCompletely(record, &expectedSize);
    u32 size = 0;
    ASSERT_EQ(CBlockDecoder::Validate(record, 0, &size), expected) << "round " << round;
    if (expected) {
      EXPECT_EQ(size, expectedSize) << "round " << round;
      ++passed;
    }
  }
  // Both outcomes are exercised.
  EXPECT_GT(passed, 500);
  EXPECT_LT(passed, 3500);
}

}  // namespace
}  // namespace qz::test
