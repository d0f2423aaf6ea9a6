#pragma once
// CMapGrid: the id grid and the packed blocks of the five zoom levels, with
// the block lookup that answers which province lies under a map pixel. The
// grid keeps one decoded block as a cache for repeated lookups; loading new
// blocks marks the cache invalid.
#include <array>
#include <vector>

#include "core/Types.h"
#include "world/map/BlockDecoder.h"
#include "world/map/MapConstants.h"
#include "world/map/MapFile.h"

namespace qz {

// One level's file kept whole, read through two views into it. Moving a
// level keeps the views (the buffer moves with it); a copy would not, so
// there is none.
struct CZoomLevel {
  CZoomLevel() = default;
  CZoomLevel(CZoomLevel&&) = default;
  CZoomLevel& operator=(CZoomLevel&&) = default;
  CZoomLevel(const CZoomLevel&) = delete;
  CZoomLevel& operator=(const CZoomLevel&) = delete;

  CFileBytes file;
  ByteSpan table;   // 3-byte offsets, one per block, row by row
  ByteSpan packed;  // the block records
  // The neighbour count of each province when the records passed their
  // check: a border entry's indices were held against these.
  std::vector<i32> checkedCounts;
};

class CMapGrid {
 public:
  CMapGrid();

  // "map\idgrid.tbl": 40 cells of 256 ids; false unless the bytes hold at
  // least 40,960 bytes of ids below 1,477.
  bool SetIdGrid(ByteSpan bytes);
  // One "map\lightmap%d.tbl" (level 1..5): the block table, the packed
  // length and the packed data, with every block record validated against
  // the current neighbour lists. On failure the level is left empty.
  bool SetLevel(int level, ByteSpan bytes);
  // The same, keeping the file's own buffer rather than a copy.
  bool SetLevel(int level, CFileBytes&& file);
  bool LoadIdGrid();
  bool LoadLightmaps();
  void FreeLightmaps();
  // The five levels taken out whole; the grid is left without them.
  std::array<CZoomLevel, kZoomLevelCount> TakeLevels();
  // A level taken from a grid, put back as level 1..5: as it stands while
  // every province has the neighbour count its records were checked against,
  // otherwise checked anew like a file. On failure the level is left empty.
  bool PutLevel(int level, CZoomLevel&& kept);
  // Changes whenever a level is set, put back, freed or taken, in any grid:
  // equal stamps mean the very levels they were read with.
  u64 LevelsStamp() const { return levelsStamp_; }
  void InvalidateCache() { cacheInvalid_ = true; }
  bool IsCacheInvalid() const { return cacheInvalid_; }

  // Entry k of the cell holding (x, y), x wrapped once; 0 off the grid.
  u32 IdGridLookup(i32 x, i32 y, int k) const;

  // Decodes the block of zoom level z + 1 that holds (x, y) and resolves its
  // list with the current map-mode state; false (the decoder then holds one
  // leaf of province 0) when there is no such block or its record is bad.
  bool DecodeMapBlock(i32 x, i32 y, int z);
  // The local indices of the decoded block into the grid's 64-byte-row buffer.
  void PaintBlockIndices();
  const u8* IndexBuffer() const { return indices_.data(); }
  const CBlockDecoder& Decoder() const { return decoder_; }
  CBlockDecoder& Decoder() { return decoder_; }

  // The province under (x, y) at zoom shift z (0..4), with the one-block cache.
  u32 ProvinceAtPixel(i32 x, i32 y, int z);

  const CZoomLevel& Level(int level) const { return levels_[static_cast<std::size_t>(level - 1)]; }

 private:
  std::array<u32, kIdGridCellCount * kIdGridCellIds> idGrid_{};
  void LevelsChanged();

  std::array<CZoomLevel, kZoomLevelCount> levels_;
  u64 levelsStamp_ = 0;
  CBlockDecoder decoder_;
  std::array<u8, CBlockDecoder::kBufferStride * CBlockDecoder::kBlockSize> indices_{};
  bool cacheInvalid_ = true;
  bool cacheHolds_ = false;
  i32 cachedX_ = 0;
  i32 cachedY_ = 0;
  int cachedZoom_ = 0;
};

}  // namespace qz
