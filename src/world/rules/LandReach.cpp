#include "world/rules/LandReach.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kNoMass = 0;

struct CLandMasses {
  bool built = false;
  u64 shapeVersion = 0;
  // The land mass of every land province, numbered from 1; kNoMass at sea.
  std::vector<u32> mass;
  // For every province that is not land: the masses whose land holds a
  // record into it, each once, in rising order.
  std::vector<std::vector<u32>> landingMasses;
};

bool IsLandProvince(u32 id) { return IsMapProvince(id) && GetProvince(id).IsLand(); }

u32 Root(std::vector<u32>& parent, u32 id) {
  while (parent[id] != id) {
    parent[id] = parent[parent[id]];
    id = parent[id];
  }
  return id;
}

void Build(CLandMasses& out) {
  std::vector<u32> parent(kProvinceCount);
  std::iota(parent.begin(), parent.end(), 0u);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (!IsLandProvince(id)) continue;
    for (const CNeighbourRecord& record : ProvinceNeighbours(id).LandRecords()) {
      if (IsLandProvince(record.provinceId)) parent[Root(parent, id)] = Root(parent, record.provinceId);
    }
  }
  out.mass.assign(kProvinceCount, kNoMass);
  std::vector<u32> numberOfRoot(kProvinceCount, kNoMass);
  u32 next = 1;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (!IsLandProvince(id)) continue;
    u32& number = numberOfRoot[Root(parent, id)];
    if (number == kNoMass) number = next++;
    out.mass[id] = number;
  }
  out.landingMasses.assign(kProvinceCount, {});
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    if (!IsLandProvince(id)) continue;
    for (const CNeighbourRecord& record : ProvinceNeighbours(id).LandRecords()) {
      if (IsMapProvince(record.provinceId) && !IsLandProvince(record.provinceId)) {
        out.landingMasses[record.provinceId].push_back(out.mass[id]);
      }
    }
  }
  for (std::vector<u32>& masses : out.landingMasses) {
    std::sort(masses.begin(), masses.end());
    masses.erase(std::unique(masses.begin(), masses.end()), masses.end());
  }
  out.shapeVersion = NeighbourListsVersion();
  out.built = true;
}

CLandMasses& Masses() {
  static CLandMasses masses;
  return masses;
}

const CLandMasses& CurrentMasses() {
  CLandMasses& masses = Masses();
  if (!masses.built || masses.shapeVersion != NeighbourListsVersion()) Build(masses);
  return masses;
}

// Whether a route over land of `mass` can end in the goal.
bool EndsIn(const CLandMasses& masses, u32 mass, u32 goalId) {
  if (IsLandProvince(goalId)) return masses.mass[goalId] == mass;
  const std::vector<u32>& landings = masses.landingMasses[goalId];
  return std::binary_search(landings.begin(), landings.end(), mass);
}

// Every province's entries, one run of the `from` list each: province
// id's entries are from[first[id]] up to from[first[id + 1]].
struct CEntries {
  bool built = false;
  u64 shapeVersion = 0;
  std::vector<u32> first;
  std::vector<u32> from;
};

void Build(CEntries& out) {
  std::vector<std::vector<u32>> into(kProvinceCount);
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    for (const CNeighbourRecord& record : ProvinceNeighbours(id).LandRecords()) {
      if (record.provinceId >= kProvinceCount) continue;
      std::vector<u32>& list = into[record.provinceId];
      // Records are walked in rising id order: a repeat can only be the last.
      if (list.empty() || list.back() != id) list.push_back(id);
    }
  }
  out.first.assign(kProvinceCount + 1, 0);
  out.from.clear();
  for (u32 id = 0; id < kProvinceCount; ++id) {
    out.first[id] = static_cast<u32>(out.from.size());
    out.from.insert(out.from.end(), into[id].begin(), into[id].end());
  }
  out.first[kProvinceCount] = static_cast<u32>(out.from.size());
  out.shapeVersion = NeighbourListsVersion();
  out.built = true;
}

CEntries& Entries() {
  static CEntries entries;
  return entries;
}

const CEntries& CurrentEntries() {
  CEntries& entries = Entries();
  if (!entries.built || entries.shapeVersion != NeighbourListsVersion()) Build(entries);
  return entries;
}

}  // namespace

std::span<const u32> ProvincesSteppingInto(u32 id) {
  if (id >= kProvinceCount) return {};
  const CEntries& entries = CurrentEntries();
  return std::span<const u32>(entries.from).subspan(entries.first[id], entries.first[id + 1] - entries.first[id]);
}

bool MayReachOverLand(u32 startId, u32 goalId) {
  if (!IsMapProvince(startId) || !IsMapProvince(goalId) || startId == goalId) return true;
  for (const CNeighbourRecord& record : ProvinceNeighbours(startId).LandRecords()) {
    if (record.provinceId == goalId) return true;
  }
  const CLandMasses& masses = CurrentMasses();
  if (IsLandProvince(startId)) return EndsIn(masses, masses.mass[startId], goalId);
  // From the water the first step goes ashore into some mass.
  for (const CNeighbourRecord& record : ProvinceNeighbours(startId).LandRecords()) {
    if (IsLandProvince(record.provinceId) && EndsIn(masses, masses.mass[record.provinceId], goalId)) return true;
  }
  return false;
}

void ForgetLandMasses() {
  Masses().built = false;
  Entries().built = false;
}

}  // namespace qz
