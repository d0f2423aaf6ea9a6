#pragma once
// Province neighbours: the 12-byte records of "map\adjacent.tbl" kept per
// province, land-reachable ones first, with the three flags derived from
// them (coastal land, sea next to land, border of kind 1). The table lives
// with the map for the whole run; the province records reach their lists
// through ProvinceNeighbours(id).
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "world/map/MapFile.h"

namespace qz {

struct CNeighbourRecord {
  u32 provinceId = 0;
  u32 borderKind = 0;  // 1 marks a strait crossing
  u32 spare = 0;
};
static_assert(sizeof(CNeighbourRecord) == 12);
static_assert(offsetof(CNeighbourRecord, borderKind) == 4 && offsetof(CNeighbourRecord, spare) == 8);

inline constexpr u32 kStraitBorderKind = 1;

class CProvinceNeighbours {
 public:
  // Replaces the list with `count` empty slots; the land-reachable count is
  // given by the caller (the records before the first lake).
  void Allocate(int count, int landCount);
  // Writes slot `index` and sets the flags it implies for province `selfId`.
  // An index outside the list is ignored.
  void StoreNeighbour(u32 selfId, int index, const CNeighbourRecord& record);
  // Inserts a record after the land-reachable part (before the lakes).
  void AddNeighbour(u32 selfId, const CNeighbourRecord& record);
  void Clear();
  void ClearFlags();

  int GetCount() const { return static_cast<int>(records_.size()); }
  int GetLandCount() const { return landCount_; }
  // The record at `index`; an empty record outside the list.
  const CNeighbourRecord& At(int index) const;
  std::span<const CNeighbourRecord> Records() const { return records_; }
  // The land-reachable records, those a route may follow (the lakes after
  // them do not count).
  std::span<const CNeighbourRecord> LandRecords() const {
    return Records().first(static_cast<std::size_t>(landCount_));
  }
  // Whether `id` is among the land-reachable neighbours.
  bool IsNeighbour(u32 id) const;

  bool IsCoastal() const { return coastal_; }
  bool IsSeaNextToLand() const { return seaNextToLand_; }
  bool HasBorderKind1() const { return borderKind1_; }

 private:
  void UpdateFlags(u32 selfId, const CNeighbourRecord& record);

  std::vector<CNeighbourRecord> records_;
  int landCount_ = 0;
  bool coastal_ = false;
  bool seaNextToLand_ = false;
  bool borderKind1_ = false;
};

// Rises with every change to any province's list (a loaded map, a strait
// added): what is worked out from the lists is worked out again.
u64 NeighbourListsVersion();

// The list of province `id`; ids outside 0..1,476 get an empty list that
// accepts no records.
CProvinceNeighbours& ProvinceNeighbours(u32 id);

// The checked contents of "map\adjacent.tbl".
struct CAdjacencyTable {
  std::vector<i32> start;  // 1,474 start indices
  std::vector<CNeighbourRecord> records;
};

// Validates the file's bytes: size, rising start indices that end at the
// record count, and neighbour ids below 1,477.
bool ParseAdjacency(ByteSpan bytes, CAdjacencyTable& out);
// Fills every province's list from a checked table (lands first up to the
// first lake, by the installed province access).
void ApplyAdjacency(const CAdjacencyTable& table);
// Reads and applies "map\adjacent.tbl" (or another name); on a missing,
// short or malformed file every list is emptied and the answer is false.
bool LoadAdjacency(std::string_view gameName);
void ClearAllNeighbours();

}  // namespace qz
