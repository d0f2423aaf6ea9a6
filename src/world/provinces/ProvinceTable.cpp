#include "world/provinces/ProvinceTable.h"

#include <string>

#include "core/base/Diagnostics.h"
#include "core/files/CsvReader.h"
#include "core/files/DataPath.h"
#include "core/objects/IdSpace.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Areas.h"
#include "world/provinces/ProvinceFile.h"
#include "world/provinces/TradeGoods.h"

namespace qz {
namespace {

constexpr const char* kProvinceFile = "db\\province.csv";
constexpr const char* kAdjacencyFile = "map\\adjacent.tbl";

// The border entries' colour codes, 1,473 to 1,476, and whether each is
// shown in full colour.
constexpr u32 kBorderColours[4] = {24, 25, 24, 25};
constexpr bool kBorderShown[4] = {true, true, false, false};

CReceiverIdHolder* ProvinceReceiver(u32 id) {
  if (id >= kProvinceCount || !ProvinceTable().HasRecords()) return nullptr;
  return &ProvinceTable().Get(id).idHolder;
}

void PrepareSpecialEntries() {
  CProvince& null = GetProvince(0);
  null.seen = 0;
  null.SetShownInColour(false);
  null.SetMapColour(0);
  for (u32 k = 0; k < 4; ++k) {
    CProvince& border = GetProvince(kBorderProvinceVisible + k);
    border.SetShownInColour(kBorderShown[k]);
    border.SetMapColour(kBorderColours[k]);
    border.SetProvinceId(kBorderProvinceVisible + k);
  }
}

}  // namespace

// The area lists are made first so that they outlive the table, whose
// destruction empties them.
CProvinceTable::CProvinceTable() { ClearGeography(); }

CProvinceTable::~CProvinceTable() { FreeRecords(); }

CProvinceTable& ProvinceTable() {
  static CProvinceTable table;
  return table;
}

void InstallProvinceTable() {
  SetMapProvinceAccess(&ProvinceTable());
  GetIdSpaceHooks().province = &ProvinceReceiver;
}

void UninstallProvinceTable() {
  if (&MapProvinces() == &ProvinceTable()) SetMapProvinceAccess(nullptr);
  if (GetIdSpaceHooks().province == &ProvinceReceiver) GetIdSpaceHooks().province = nullptr;
}

void CProvinceTable::CreateRecords() {
  FreeRecords();
  records_ = std::make_unique<CProvince[]>(kProvinceCount);
  for (u32 id = 0; id < kProvinceCount; ++id) records_[id].SetProvinceId(id);
  province_records::first = records_.get();
}

void CProvinceTable::FreeRecords() {
  if (!records_) return;
  // The lists hold the records; they must not outlive them.
  ClearGeography();
  province_records::first = nullptr;
  records_.reset();
}

CProvince& CProvinceTable::Get(u32 id) {
  if (!records_) CreateRecords();
  if (id >= kProvinceCount) {
    DebugTrace("province %u out of range\n", id);
    id = 0;
  }
  return records_[id];
}

const CProvince* CProvinceTable::Find(u32 id) const { return records_ && id < kProvinceCount ? &records_[id] : nullptr; }

int CProvinceTable::GetTerrainClass(u32 id) const {
  const CProvince* p = Find(id);
  return p ? p->terrain : 0;
}

int CProvinceTable::GetAreaIndex(u32 id) const {
  const CProvince* p = Find(id);
  return p ? p->area : 0;
}

u32 CProvinceTable::GetOwnerId(u32 id) const {
  const CProvince* p = Find(id);
  return p ? CountryIdOf(p->owner) : 0;
}

bool CProvinceTable::IsImperial(u32 id) const {
  const CProvince* p = Find(id);
  return p && p->imperial != 0;
}

bool CProvinceTable::IsVisible(u32 id) const {
  const CProvince* p = Find(id);
  return !p || p->visible != 0;
}

bool CProvinceTable::IsSeen(u32 id) const {
  const CProvince* p = Find(id);
  return p && p->seen != 0;
}

void CProvinceTable::SetSeen(u32 id, bool seen) {
  if (records_ && id < kProvinceCount) records_[id].seen = seen ? 1 : 0;
}

bool CProvinceTable::IsKnownBy(u32 countryId, u32 id) const {
  const CProvince* p = Find(id);
  return p && p->IsKnownBy(countryId);
}

void CProvinceTable::RecordDiscovery(u32 countryId, u32 id) {
  if (records_ && id < kProvinceCount) records_[id].Discover(countryId);
}

void CProvinceTable::AfterMapLoad(u32 id) {
  if (records_ && id < kProvinceCount) records_[id].ValidatePositions();
}

bool LoadProvinces() {
  const bool goodsLoaded = GoodsTable().Load();
  ClearGeography();
  CCsvReader reader(DataPath(kProvinceFile));
  const bool fileOpen = reader.IsOpen() && reader.Rewind();
  std::string header;
  if (fileOpen) reader.ReadLine(header);
  for (u32 row = 0; row <= kLastMapProvince; ++row) {
    CProvince& province = GetProvince(row);
    province.InitProvinceState();
    province.ClearDiscovery();
    std::string line;
    if (!fileOpen || !reader.ReadLine(line)) {
      if (fileOpen) DebugTrace("%s: no row for province %u\n", kProvinceFile, row);
      continue;
    }
    ParseProvinceRow(province, row, line);
  }
  BuildAreaNeighbours();
  PrepareSpecialEntries();
  LoadAdjacency(kAdjacencyFile);
  if (const auto loadStraits = GetProvinceServices().loadStraits) loadStraits();
  return goodsLoaded && fileOpen;
}

// The provinces forget their goods first: a province read after the game's
// end (the next game's reader, a value measured) finds none rather than
// freed records.
void FreeProvinceGoods() {
  for (u32 id = 0; id < kProvinceCount; ++id) GetProvince(id).goods = nullptr;
  GoodsTable().Clear();
}

}  // namespace qz
