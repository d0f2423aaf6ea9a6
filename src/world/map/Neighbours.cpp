#include "world/map/Neighbours.h"

#include <array>

#include "core/base/Diagnostics.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"

namespace qz {
namespace {

constexpr u32 kStartCount = kLastMapProvince + 2;  // 1,474
constexpr std::size_t kRecordsOffset = kStartCount * 4;

std::array<CProvinceNeighbours, kProvinceCount>& Table() {
  static std::array<CProvinceNeighbours, kProvinceCount> table;
  return table;
}

u64 listsVersion = 0;

}  // namespace

u64 NeighbourListsVersion() { return listsVersion; }

void CProvinceNeighbours::Allocate(int count, int landCount) {
  records_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), CNeighbourRecord{});
  landCount_ = landCount < 0 ? 0 : (landCount > count ? count : landCount);
  ++listsVersion;
  // The flags describe this list only; a reload must not keep the last map's.
  ClearFlags();
}

void CProvinceNeighbours::UpdateFlags(u32 selfId, const CNeighbourRecord& record) {
  const CMapProvinceAccess& provinces = MapProvinces();
  const int selfTerrain = provinces.GetTerrainClass(selfId);
  const int otherTerrain = provinces.GetTerrainClass(record.provinceId);
  if (selfTerrain < kTerrainSea && otherTerrain == kTerrainSea) coastal_ = true;
  if (provinces.GetAreaIndex(selfId) == kSeaArea && otherTerrain < kTerrainSea) seaNextToLand_ = true;
  if (record.borderKind == kStraitBorderKind) borderKind1_ = true;
}

void CProvinceNeighbours::StoreNeighbour(u32 selfId, int index, const CNeighbourRecord& record) {
  if (index < 0 || index >= GetCount()) return;
  records_[static_cast<std::size_t>(index)] = record;
  ++listsVersion;
  UpdateFlags(selfId, record);
}

void CProvinceNeighbours::AddNeighbour(u32 selfId, const CNeighbourRecord& record) {
  records_.insert(records_.begin() + landCount_, record);
  ++landCount_;
  ++listsVersion;
  UpdateFlags(selfId, record);
}

void CProvinceNeighbours::Clear() {
  records_.clear();
  landCount_ = 0;
  ++listsVersion;
}

void CProvinceNeighbours::ClearFlags() { coastal_ = seaNextToLand_ = borderKind1_ = false; }

const CNeighbourRecord& CProvinceNeighbours::At(int index) const {
  static const CNeighbourRecord kNone{};
  if (index < 0 || index >= GetCount()) return kNone;
  return records_[static_cast<std::size_t>(index)];
}

bool CProvinceNeighbours::IsNeighbour(u32 id) const {
  for (int i = 0; i < landCount_; ++i) {
    if (records_[static_cast<std::size_t>(i)].provinceId == id) return true;
  }
  return false;
}

CProvinceNeighbours& ProvinceNeighbours(u32 id) {
  if (id < kProvinceCount) return Table()[id];
  // Handed out afresh each time: whatever a caller stored in it is gone.
  static CProvinceNeighbours none;
  none = CProvinceNeighbours{};
  return none;
}

bool ParseAdjacency(ByteSpan bytes, CAdjacencyTable& out) {
  if (bytes.size() < kRecordsOffset) {
    DebugTrace("adjacency table too short (%zu bytes)\n", bytes.size());
    return false;
  }
  out.start.resize(kStartCount);
  for (u32 i = 0; i < kStartCount; ++i) out.start[i] = LoadI32(bytes.data() + i * 4);
  if (out.start[0] < 0) return false;
  for (u32 i = 0; i + 1 < kStartCount; ++i) {
    if (out.start[i + 1] < out.start[i]) {
      DebugTrace("adjacency start index %u falls back\n", i + 1);
      return false;
    }
  }
  const std::size_t total = static_cast<std::size_t>(out.start[kStartCount - 1]);
  if (total > (bytes.size() - kRecordsOffset) / sizeof(CNeighbourRecord)) {
    DebugTrace("adjacency table holds fewer than %zu records\n", total);
    return false;
  }
  out.records.resize(total);
  for (std::size_t r = 0; r < total; ++r) {
    const u8* p = bytes.data() + kRecordsOffset + r * sizeof(CNeighbourRecord);
    out.records[r] = {LoadU32(p), LoadU32(p + 4), LoadU32(p + 8)};
    if (out.records[r].provinceId >= kProvinceCount) {
      DebugTrace("adjacency record %zu names province %u\n", r, out.records[r].provinceId);
      return false;
    }
  }
  return true;
}

void ApplyAdjacency(const CAdjacencyTable& table) {
  const CMapProvinceAccess& provinces = MapProvinces();
  ProvinceNeighbours(0).Clear();
  for (u32 p = 1; p <= kLastMapProvince; ++p) {
    const i32 first = table.start[p];
    const i32 end = table.start[p + 1];
    int land = 0;
    while (first + land < end &&
           provinces.GetTerrainClass(table.records[static_cast<std::size_t>(first + land)].provinceId) != kTerrainLake) {
      ++land;
    }
    CProvinceNeighbours& list = ProvinceNeighbours(p);
    list.Allocate(end - first, land);
    for (i32 r = first; r < end; ++r) list.StoreNeighbour(p, r - first, table.records[static_cast<std::size_t>(r)]);
  }
}

void ClearAllNeighbours() {
  for (CProvinceNeighbours& list : Table()) list.Clear();
}

bool LoadAdjacency(std::string_view gameName) {
  const auto bytes = ReadMapFile(gameName);
  CAdjacencyTable table;
  if (!bytes || !ParseAdjacency(*bytes, table)) {
    DebugTrace("Error reading file %.*s\n", static_cast<int>(gameName.size()), gameName.data());
    ClearAllNeighbours();
    return false;
  }
  ApplyAdjacency(table);
  return true;
}

}  // namespace qz
