#include "world/map/MapGrid.h"

#include <cstdio>
#include <utility>

#include "core/base/Diagnostics.h"
#include "world/map/Neighbours.h"
#include "world/view/MapModeState.h"

namespace qz {
namespace {

// What a level's border entries are checked against.
std::vector<i32> NeighbourCounts() {
  std::vector<i32> counts(kProvinceCount);
  for (u32 id = 0; id < kProvinceCount; ++id) counts[id] = ProvinceNeighbours(id).GetCount();
  return counts;
}

// Drawn by every grid alike, so that no two changes anywhere share a stamp.
u64 NextLevelsStamp() {
  static u64 last = 0;
  return ++last;
}

}  // namespace

CMapGrid::CMapGrid() = default;

bool CMapGrid::SetIdGrid(ByteSpan bytes) {
  constexpr std::size_t kBytes = static_cast<std::size_t>(kIdGridCellCount) * kIdGridCellIds * 4;
  if (bytes.size() < kBytes) {
    DebugTrace("id grid too short (%zu bytes)\n", bytes.size());
    return false;
  }
  std::array<u32, kIdGridCellCount * kIdGridCellIds> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ids[i] = LoadU32(bytes.data() + i * 4);
    if (ids[i] >= kProvinceCount) {
      DebugTrace("id grid entry %zu names province %u\n", i, ids[i]);
      return false;
    }
  }
  idGrid_ = ids;
  return true;
}

bool CMapGrid::SetLevel(int level, ByteSpan bytes) { return SetLevel(level, CFileBytes(bytes.begin(), bytes.end())); }

bool CMapGrid::SetLevel(int level, CFileBytes&& file) {
  if (level < 1 || level > kZoomLevelCount) return false;
  CZoomLevel& target = levels_[static_cast<std::size_t>(level - 1)];
  target = {};
  LevelsChanged();
  const std::size_t tableBytes = LevelTableBytes(level);
  if (file.size() < tableBytes + 4) {
    DebugTrace("lightmap %d too short\n", level);
    return false;
  }
  const std::size_t length = LoadU32(file.data() + tableBytes);
  if (length > file.size() - tableBytes - 4) {
    DebugTrace("lightmap %d: packed length %zu beyond the file\n", level, length);
    return false;
  }
  CZoomLevel loaded;
  loaded.file = std::move(file);
  const ByteSpan whole(loaded.file);
  loaded.table = whole.first(tableBytes);
  loaded.packed = whole.subspan(tableBytes + 4, length);
  // Blocks often share one record; each distinct record is checked once
  // (a bit per byte of records: the largest level has megabytes of them).
  std::vector<bool> checked(loaded.packed.size(), false);
  for (u32 b = 0; b < LevelBlockCount(level); ++b) {
    const u32 offset = LoadU24(loaded.table.data() + b * 3);
    if (offset >= loaded.packed.size()) {
      DebugTrace("lightmap %d: block %u points past the data\n", level, b);
      return false;
    }
    if (checked[offset]) continue;
    if (!CBlockDecoder::Validate(loaded.packed, offset)) {
      DebugTrace("lightmap %d: block %u has a bad record\n", level, b);
      return false;
    }
    checked[offset] = true;
  }
  loaded.checkedCounts = NeighbourCounts();
  target = std::move(loaded);
  return true;
}

std::array<CZoomLevel, kZoomLevelCount> CMapGrid::TakeLevels() {
  std::array<CZoomLevel, kZoomLevelCount> taken = std::move(levels_);
  FreeLightmaps();
  return taken;
}

bool CMapGrid::PutLevel(int level, CZoomLevel&& kept) {
  if (level < 1 || level > kZoomLevelCount) return false;
  if (kept.checkedCounts.empty() || kept.checkedCounts != NeighbourCounts()) return SetLevel(level, std::move(kept.file));
  levels_[static_cast<std::size_t>(level - 1)] = std::move(kept);
  LevelsChanged();
  return true;
}

void CMapGrid::LevelsChanged() {
  cacheInvalid_ = true;
  levelsStamp_ = NextLevelsStamp();
}

bool CMapGrid::LoadIdGrid() {
  const auto bytes = ReadMapFile("map\\idgrid.tbl");
  if (!bytes) {
    DebugTrace(" Error reading file %s!\n", "map\\idgrid.tbl");
    return false;
  }
  return SetIdGrid(*bytes);
}

bool CMapGrid::LoadLightmaps() {
  bool ok = true;
  for (int level = 1; level <= kZoomLevelCount; ++level) {
    char name[32];
    std::snprintf(name, sizeof name, "map\\lightmap%d.tbl", level);
    auto bytes = ReadMapFile(name);
    if (!bytes || !SetLevel(level, std::move(*bytes))) {
      DebugTrace(" Error reading file %s!\n", name);
      ok = false;
    }
  }
  cacheInvalid_ = true;
  return ok;
}

void CMapGrid::FreeLightmaps() {
  for (CZoomLevel& level : levels_) level = {};
  LevelsChanged();
}

u32 CMapGrid::IdGridLookup(i32 x, i32 y, int k) const {
  x = WrapMapXOnce(x);
  if (x < 0 || x >= kMapWidth || y < 0 || y >= kIdGridRows * kIdGridCellSize || k < 0 || k >= kIdGridCellIds) return 0;
  const int cell = (x / kIdGridCellSize) * kIdGridRows + y / kIdGridCellSize;
  return idGrid_[static_cast<std::size_t>(cell * kIdGridCellIds + k)];
}

bool CMapGrid::DecodeMapBlock(i32 x, i32 y, int z) {
  bool ok = false;
  x = WrapMapXOnce(x);
  if (z >= 0 && z <= kMaxZoomShift && x >= 0 && x < kMapWidth && y >= 0) {
    const CZoomLevel& level = levels_[static_cast<std::size_t>(z)];
    const i32 columns = (kMapWidth >> z) >> 5;
    const i64 block = static_cast<i64>((y >> z) >> 5) * columns + ((x >> z) >> 5);
    if (block < static_cast<i64>(level.table.size() / 3)) {
      const u32 offset = LoadU24(level.table.data() + block * 3);
      ok = offset < level.packed.size() && decoder_.Parse(level.packed, offset);
    }
  }
  if (!ok) decoder_.Parse({}, 0);  // leaves the one-leaf province 0 block
  const CMapModeState& mode = MapModeState();
  decoder_.ResolveEntries({(mode.flags & kMapFlagDrawBorders) != 0, mode.borderComparison == 1});
  return ok;
}

void CMapGrid::PaintBlockIndices() { decoder_.PaintIndices(indices_.data()); }

u32 CMapGrid::ProvinceAtPixel(i32 x, i32 y, int z) {
  if (z < 0 || z > kMaxZoomShift) return 0;
  const i32 mask = -(32 << z);
  const bool cached = cacheHolds_ && !cacheInvalid_ && (x & mask) == (cachedX_ & mask) &&
                      (y & mask) == (cachedY_ & mask) && z == cachedZoom_;
  if (!cached) {
    cachedX_ = x;
    cachedY_ = y;
    cachedZoom_ = z;
    cacheInvalid_ = false;
    const i32 wrapped = WrapMapXOnce(x);
    if (y <= 0 || y >= kMapHeight || wrapped < 0 || wrapped >= kMapWidth) {
      // Nothing was decoded for these keys; the next lookup must decode.
      cacheHolds_ = false;
      return 0;
    }
    DecodeMapBlock(wrapped, y, z);
    PaintBlockIndices();
    cacheHolds_ = true;
  }
  const i32 span = (32 << z) - 1;
  const int column = (x & span) >> z;
  const int row = (y & span) >> z;
  return decoder_.GetEntry(indices_[static_cast<std::size_t>(row * CBlockDecoder::kBufferStride + column)]);
}

}  // namespace qz
