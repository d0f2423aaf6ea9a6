#pragma once
// The province table: the one array of the 1,477 province records that the
// whole game addresses by id (record 0 the null province, 1 to 1,472 the
// map, 1,473 to 1,476 the border pseudo-provinces). The world map creates
// the records when it loads and reaches their fields through this table,
// which InstallProvinceTable puts in place of the map's stand-in (and in the
// id space, so that events addressed to {4, id} reach the province).
//
// LoadProvinces runs at every game start after the world map is loaded: it
// loads the goods, resets every record, fills records 0 to 1,472 from
// "db\province.csv" (row n fills record n), builds the area, region and
// continent lists, prepares the border entries and reads the neighbour
// table and the straits again.
#include <memory>

#include "core/Types.h"
#include "world/map/MapConstants.h"
#include "world/map/MapProvinceAccess.h"
#include "world/provinces/Province.h"

namespace qz {

class CProvinceTable : public CMapProvinceAccess {
 public:
  CProvinceTable();
  ~CProvinceTable() override;
  CProvinceTable(const CProvinceTable&) = delete;
  CProvinceTable& operator=(const CProvinceTable&) = delete;

  // The record of an id; ids outside 0..1,476 get record 0. The records
  // are created on first use when the map has not created them yet.
  CProvince& Get(u32 id);
  bool HasRecords() const { return records_ != nullptr; }

  // What the world map reads and writes of the records.
  int GetTerrainClass(u32 id) const override;
  int GetAreaIndex(u32 id) const override;
  u32 GetOwnerId(u32 id) const override;
  bool IsImperial(u32 id) const override;
  bool IsVisible(u32 id) const override;
  bool IsSeen(u32 id) const override;
  void SetSeen(u32 id, bool seen) override;
  bool IsKnownBy(u32 countryId, u32 id) const override;
  void RecordDiscovery(u32 countryId, u32 id) override;
  // Creates the 1,477 records anew (the area lists are emptied first).
  void CreateRecords() override;
  // Checks the record's map positions.
  void AfterMapLoad(u32 id) override;

  // Deletes every record (the area lists are emptied first).
  void FreeRecords();

 private:
  const CProvince* Find(u32 id) const;

  std::unique_ptr<CProvince[]> records_;
};

CProvinceTable& ProvinceTable();
// Makes the table the map's province access and the id space's province
// lookup; Uninstall gives both back to their stand-ins.
void InstallProvinceTable();
void UninstallProvinceTable();

namespace province_records {
// The table's records while it holds them: the lookup below is asked for
// millions of times a game year and stays inline.
inline CProvince* first = nullptr;
}  // namespace province_records

// The record with that id (record 0 for an id outside 0..1,476).
inline CProvince& GetProvince(u32 id) {
  if (province_records::first != nullptr && id < kProvinceCount) return province_records::first[id];
  return ProvinceTable().Get(id);
}

// The game start's load; false when "db\province.csv" or "db\goods.csv" is
// missing (the records then keep their reset state).
bool LoadProvinces();
// The game teardown: frees the goods records, which no province names
// any more.
void FreeProvinceGoods();

}  // namespace qz
