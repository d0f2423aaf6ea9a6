#include "world/map/BlockDecoder.h"

#include <bit>
#include <cstring>

#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/map/Neighbours.h"

namespace qz {
namespace {

// Reads bits least significant first, never past the end of the data.
class CBitReader {
 public:
  CBitReader(ByteSpan data, std::size_t pos) : data_(data), pos_(pos) {}
  bool Read(int& bit) {
    if (pos_ >= data_.size()) return false;
    bit = (data_[pos_] >> shift_) & 1;
    if (++shift_ == 8) {
      shift_ = 0;
      ++pos_;
    }
    return true;
  }
  // The first byte after the stream (a partly used byte is skipped).
  std::size_t End() const { return shift_ == 0 ? pos_ : pos_ + 1; }

 private:
  ByteSpan data_;
  std::size_t pos_;
  int shift_ = 0;
};

struct CLeafSink {
  std::array<CBlockLeaf, CBlockDecoder::kMaxLeaves>& leaves;
  int count = 0;
  bool Add(int x, int y, int size) {
    if (count >= CBlockDecoder::kMaxLeaves) return false;
    leaves[static_cast<std::size_t>(count++)] = {static_cast<u8>(x), static_cast<u8>(y), static_cast<u8>(size), 0, 0};
    return true;
  }
};

// Children in the stored order: bottom-right, bottom-left, top-right, top-left.
bool WalkQuadtree(CBitReader& bits, CLeafSink& sink, int x, int y, int depth) {
  const int size = 1 << depth;
  int split = 0;
  if (!bits.Read(split)) return false;
  if (!split) return sink.Add(x, y, size);
  if (depth == 1) {
    return sink.Add(x + 1, y + 1, 1) && sink.Add(x, y + 1, 1) && sink.Add(x + 1, y, 1) && sink.Add(x, y, 1);
  }
  const int h = size / 2;
  return WalkQuadtree(bits, sink, x + h, y + h, depth - 1) && WalkQuadtree(bits, sink, x, y + h, depth - 1) &&
         WalkQuadtree(bits, sink, x + h, y, depth - 1) && WalkQuadtree(bits, sink, x, y, depth - 1);
}

// The four bits at `bit` (whose four bits lie within the data), first bit lowest.
unsigned FourBits(const u8* bytes, std::size_t bit) {
  const std::size_t at = bit / 8;
  const unsigned shift = static_cast<unsigned>(bit % 8);
  unsigned value = static_cast<unsigned>(bytes[at]) >> shift;
  if (shift > 4) value |= static_cast<unsigned>(bytes[at + 1]) << (8 - shift);
  return value & 15u;
}

// The leaves of four 2 x 2 squares by their four bits: 4 for each set bit
// (split into pixels), 1 for each clear one. A table, as the build targets
// processors without a bit-count instruction.
constexpr std::array<u8, 16> kLeavesOfFourSquares = [] {
  std::array<u8, 16> leaves{};
  for (unsigned bits = 0; bits < 16; ++bits) leaves[bits] = static_cast<u8>(4 + 3 * std::popcount(bits));
  return leaves;
}();

// The load-time check of every record needs only how many leaves a block's
// quadtree has and where its bits end, so it walks the bits without the
// recursion and without keeping the leaves (a tenth of start-up otherwise).
// The four children of a split 4 x 4 square are 2 x 2 squares of one bit
// each (4 leaves when set, 1 when clear), so they are taken four bits at a
// time. On success `pos` is the first byte after the tree.
// The counts are a plain array: the checked build calls std::array's
// operator[] out of line, twice a node.
bool CountQuadtreeLeaves(ByteSpan data, std::size_t& pos, int& leafCount) {
  int remaining[6] = {0, 0, 0, 0, 0, 1};  // nodes still to read at each depth
  const u8* bytes = data.data();
  std::size_t bit = pos * 8;
  const std::size_t endBit = data.size() * 8;
  int depth = 5;
  int leaves = 0;
  for (;;) {
    while (remaining[depth] == 0) {
      if (depth == 5) {
        pos = (bit + 7) / 8;
        leafCount = leaves;
        return true;
      }
      ++depth;
    }
    --remaining[depth];
    if (bit >= endBit) return false;
    const bool split = ((bytes[bit / 8] >> (bit % 8)) & 1) != 0;
    ++bit;
    if (!split) {
      ++leaves;
    } else if (depth == 2) {
      if (endBit - bit < 4) return false;
      leaves += kLeavesOfFourSquares[FourBits(bytes, bit)];
      bit += 4;
    } else {
      remaining[--depth] = 4;
    }
  }
}

int IndexBits(int entryCount) {
  if (entryCount <= 1) return 0;
  if (entryCount == 2) return 1;
  if (entryCount <= 4) return 2;
  if (entryCount <= 16) return 4;
  return 8;
}

// Whether every packed leaf index names an entry of the list. Widths whose
// every value is an entry (1 bit of 2, 2 of 4, 4 of 16, 8 of 256) need no look.
bool IndicesBelow(ByteSpan indices, int leafCount, int indexBits, int entryCount) {
  if (indexBits == 0 || (1 << indexBits) <= entryCount) return true;
  const int mask = (1 << indexBits) - 1;
  const u8* bytes = indices.data();
  for (int i = 0; i < leafCount; ++i) {
    const std::size_t bit = static_cast<std::size_t>(i) * static_cast<std::size_t>(indexBits);
    if (((bytes[bit / 8] >> (bit % 8)) & mask) >= entryCount) return false;
  }
  return true;
}

}  // namespace

void CBlockDecoder::SetFallback() {
  entryCount_ = 1;
  raw_[0] = 0x8000;
  resolved_[0] = 0;
  leafCount_ = 1;
  leaves_[0] = {0, 0, kBlockSize, 0, 0};
  recordSize_ = 0;
}

bool CBlockDecoder::Parse(ByteSpan packed, u32 offset) {
  std::size_t pos = offset;
  int count = 0;
  bool ended = false;
  while (!ended && count < kMaxEntries && pos + 2 <= packed.size()) {
    const u16 value = LoadU16(packed.data() + pos);
    pos += 2;
    raw_[static_cast<std::size_t>(count++)] = value;
    ended = (value & 0x8000) != 0;
  }
  if (!ended) {
    SetFallback();
    return false;
  }
  entryCount_ = count;

  CBitReader bits(packed, pos);
  CLeafSink sink{leaves_};
  if (!WalkQuadtree(bits, sink, 0, 0, 5)) {
    SetFallback();
    return false;
  }
  leafCount_ = sink.count;
  pos = bits.End();

  const int indexBits = IndexBits(entryCount_);
  const std::size_t indexBytes = (static_cast<std::size_t>(leafCount_) * static_cast<std::size_t>(indexBits) + 7) / 8;
  const std::size_t lightBytes = static_cast<std::size_t>((leafCount_ + 3) / 4) * 3;
  if (pos + indexBytes + lightBytes > packed.size()) {
    SetFallback();
    return false;
  }
  for (int i = 0; i < leafCount_; ++i) {
    u8 index = 0;
    if (indexBits > 0) {
      const std::size_t bit = static_cast<std::size_t>(i) * static_cast<std::size_t>(indexBits);
      index = static_cast<u8>((packed[pos + bit / 8] >> (bit % 8)) & ((1 << indexBits) - 1));
    }
    leaves_[static_cast<std::size_t>(i)].index = index;
  }
  pos += indexBytes;
  for (int i = 0; i < leafCount_; ++i) {
    const u8* g = packed.data() + pos + static_cast<std::size_t>(i / 4) * 3;
    u8 light = 0;
    switch (i % 4) {
      case 0: light = g[0] & 63; break;
      case 1: light = static_cast<u8>((g[0] >> 6) | ((g[1] & 15) << 2)); break;
      case 2: light = static_cast<u8>((g[1] >> 4) | ((g[2] & 3) << 4)); break;
      default: light = static_cast<u8>(g[2] >> 2); break;
    }
    leaves_[static_cast<std::size_t>(i)].light = light;
  }
  pos += lightBytes;
  recordSize_ = static_cast<u32>(pos - offset);
  for (int i = 0; i < entryCount_; ++i) resolved_[static_cast<std::size_t>(i)] = 0;
  return true;
}

void CBlockDecoder::ResolveEntries(const CBorderRules& rules) {
  const CMapProvinceAccess& provinces = MapProvinces();
  for (int i = 0; i < entryCount_; ++i) {
    const u16 value = raw_[static_cast<std::size_t>(i)] & 0x7FFF;
    u32 result = 0;
    if (value <= kLastPlainEntry) {
      result = value;
    } else {
      const CBorderEntry border = DecodeBorderEntry(value);
      const u16 baseValue = GetRawEntry(border.base) & 0x7FFF;
      if (border.base >= 0 && border.base < entryCount_ && baseValue >= 1 && baseValue <= kLastMapProvince) {
        const u32 base = baseValue;
        const CProvinceNeighbours& list = ProvinceNeighbours(base);
        if (border.across < list.GetCount() && (border.colour == 15 || border.colour < list.GetCount())) {
          const u32 across = list.At(border.across).provinceId;
          result = border.colour == 15 ? base : list.At(border.colour).provinceId;
          if (rules.drawBorders) {
            const bool differ = rules.compareImperial ? provinces.IsImperial(base) != provinces.IsImperial(across)
                                                      : provinces.GetOwnerId(base) != provinces.GetOwnerId(across);
            if (differ) result = provinces.IsVisible(base) ? kBorderProvinceVisible : kBorderProvinceHidden;
          }
        }
      }
    }
    resolved_[static_cast<std::size_t>(i)] = result;
  }
}

void CBlockDecoder::PaintIndices(u8* buffer) const {
  for (int i = 0; i < leafCount_; ++i) {
    const CBlockLeaf& leaf = leaves_[static_cast<std::size_t>(i)];
    for (int y = 0; y < leaf.size; ++y) {
      std::memset(buffer + (leaf.y + y) * kBufferStride + leaf.x, leaf.index, leaf.size);
    }
  }
}

bool CBlockDecoder::Validate(ByteSpan packed, u32 offset, u32* recordSize) {
  std::size_t pos = offset;
  int entryCount = 0;
  bool ended = false;
  while (!ended && entryCount < kMaxEntries && pos + 2 <= packed.size()) {
    ended = (LoadU16(packed.data() + pos) & 0x8000) != 0;
    pos += 2;
    ++entryCount;
  }
  if (!ended) return false;
  // The list is read where it lies rather than copied.
  const auto entry = [&](int i) {
    return static_cast<u16>(LoadU16(packed.data() + offset + 2 * static_cast<std::size_t>(i)) & 0x7FFF);
  };

  int leafCount = 0;
  if (!CountQuadtreeLeaves(packed, pos, leafCount)) return false;
  const int indexBits = IndexBits(entryCount);
  const std::size_t indexBytes = (static_cast<std::size_t>(leafCount) * static_cast<std::size_t>(indexBits) + 7) / 8;
  const std::size_t lightBytes = static_cast<std::size_t>((leafCount + 3) / 4) * 3;
  if (pos + indexBytes + lightBytes > packed.size()) return false;
  if (!IndicesBelow(packed.subspan(pos, indexBytes), leafCount, indexBits, entryCount)) return false;

  for (int i = 0; i < entryCount; ++i) {
    const u16 value = entry(i);
    if (value <= kLastPlainEntry) continue;
    const CBorderEntry border = DecodeBorderEntry(value);
    if (border.base < 0 || border.base >= entryCount) return false;
    const u16 baseValue = entry(border.base);
    if (baseValue < 1 || baseValue > kLastMapProvince) return false;
    const int neighbours = ProvinceNeighbours(baseValue).GetCount();
    if (border.across >= neighbours) return false;
    if (border.colour != 15 && border.colour >= neighbours) return false;
  }
  if (recordSize) *recordSize = static_cast<u32>(pos + indexBytes + lightBytes - offset);
  return true;
}

}  // namespace qz
