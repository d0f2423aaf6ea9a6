#include "country/Territory.h"

#include <algorithm>

#include "core/StatementReader.h"
#include "country/Country.h"
#include "country/CountryTable.h"
#include "country/TagTable.h"
#include "world/City.h"
#include "world/MapConstants.h"
#include "world/Neighbours.h"
#include "world/Province.h"
#include "world/ProvinceTable.h"

namespace qz {
namespace {

struct TerritoryState {
  std::vector<CTerritory*> sea;
  std::vector<CTerritory*> lake;
  std::vector<CTerritory*> all;  // every territory alive, for the teardown
  bool built = false;
};

TerritoryState& State() {
  static TerritoryState state;
  return state;
}

// Leading neighbours: the land-reachable records before the first lake.
template <class Visit>
void EachLeadingNeighbour(const CProvince& province, Visit&& visit) {
  const CProvinceNeighbours& list = province.Neighbours();
  const int n = list.GetLandCount();
  for (int i = 0; i < n; ++i) {
    const u32 id = list.At(i).provinceId;
    if (IsMapProvince(id) && id != province.provinceId) visit(GetProvince(id));
  }
}

bool CountsAsColonial(const CProvince& province) { return province.city == nullptr || province.city->IsColony(); }

CTerritory* NewTerritory(CTerritory::Kind kind) {
  auto* territory = new CTerritory(kind);
  State().all.push_back(territory);
  return territory;
}

void Erase(std::vector<CTerritory*>& list, const CTerritory* territory) {
  list.erase(std::remove(list.begin(), list.end(), territory), list.end());
}

void DeleteTerritory(CTerritory* territory, CCountry* owner) {
  // Whatever links remain go both ways with it.
  while (!territory->neighbours.empty()) {
    const CTerritory::Link link = territory->neighbours.back();
    AdjustNeighbourLink(link.territory, territory, -static_cast<i32>(link.count));
    AdjustNeighbourLink(territory, link.territory, -static_cast<i32>(link.count));
  }
  if (auto removed = GetTerritoryHooks().removed) removed(territory);
  if (owner) Erase(owner->territories, territory);
  Erase(State().all, territory);
  delete territory;
}

void Flood(CTerritory* territory, CProvince& start) {
  std::vector<CProvince*> pending{&start};
  territory->AddProvince(&start);
  start.territory = territory;
  while (!pending.empty()) {
    CProvince* p = pending.back();
    pending.pop_back();
    EachLeadingNeighbour(*p, [&](CProvince& q) {
      if (q.territory || q.owner != p->owner) return;
      const bool joins = (territory->kind == CTerritory::kSea && q.area == kSeaArea && q.region == p->region) ||
                         (territory->kind == CTerritory::kLake && q.area == kLakeArea) ||
                         (territory->kind == CTerritory::kLand && q.IsLand());
      if (!joins) return;
      territory->AddProvince(&q);
      q.territory = territory;
      pending.push_back(&q);
    });
  }
}

void BuildLinks(CTerritory* territory) {
  territory->neighbours.clear();
  for (CProvince* p : territory->provinces) {
    EachLeadingNeighbour(*p, [&](CProvince& q) {
      if (q.territory) AdjustNeighbourLink(territory, q.territory, 1);
    });
  }
}

// The province takes the territory; its borders with every other territory
// count for the new one. Provinces regrouped here had their borders taken
// off when they were detached, so every pair is counted once.
void Regroup(CTerritory* target, CTerritory* old, CProvince& q) {
  q.territory = target;
  if (target != old) {
    old->RemoveProvince(&q);
    target->AddProvince(&q);
  }
  EachLeadingNeighbour(q, [&](CProvince& r) {
    CTerritory* u = r.territory;
    if (!u || u == target) return;
    AdjustNeighbourLink(target, u, 1);
    AdjustNeighbourLink(u, target, 1);
  });
}

// Takes the province's borders off the links of its territory.
void LowerLinksOf(CProvince& p, CTerritory* territory) {
  EachLeadingNeighbour(p, [&](CProvince& q) {
    CTerritory* u = q.territory;
    if (!u || u == territory) return;
    AdjustNeighbourLink(territory, u, -1);
    AdjustNeighbourLink(u, territory, -1);
  });
}

// The old owner's neighbours of a province that left territory T find their
// groups again; only they are examined.
void RegroupNeighbours(CProvince& p, CTerritory* t, CCountry* oldOwner) {
  std::vector<CProvince*> detached;
  EachLeadingNeighbour(p, [&](CProvince& q) {
    if (q.owner != oldOwner || q.territory != t) return;
    LowerLinksOf(q, t);
    q.territory = nullptr;
    detached.push_back(&q);
  });
  const std::size_t k = detached.size();
  for (CProvince* q : detached) {
    bool touchesT = false;
    EachLeadingNeighbour(*q, [&](const CProvince& r) { touchesT = touchesT || (r.owner == oldOwner && r.territory == t); });
    if (touchesT || t->provinces.size() == k) Regroup(t, t, *q);
  }
  for (CProvince* q : detached) {
    if (q->territory) continue;
    CTerritory* found = nullptr;
    EachLeadingNeighbour(*q, [&](const CProvince& r) {
      if (!found && r.owner == oldOwner && r.territory && r.territory->AsLand()) found = r.territory;
    });
    if (!found) {
      found = NewTerritory(CTerritory::kLand);
      oldOwner->territories.push_back(found);
    }
    Regroup(found, t, *q);
  }
}

void MergeInto(CTerritory* into, CTerritory* from, CCountry* owner) {
  while (!from->neighbours.empty()) {
    const CTerritory::Link link = from->neighbours.back();
    const i32 count = static_cast<i32>(link.count);
    AdjustNeighbourLink(link.territory, from, -count);
    AdjustNeighbourLink(from, link.territory, -count);
    if (link.territory != into) {
      AdjustNeighbourLink(into, link.territory, count);
      AdjustNeighbourLink(link.territory, into, count);
    }
  }
  for (CProvince* q : from->provinces) {
    q->territory = into;
    into->AddProvince(q);
  }
  from->provinces.clear();
  DeleteTerritory(from, owner);
}

void JoinNewOwner(CProvince& p, CCountry* newOwner) {
  std::vector<CTerritory*> found;
  EachLeadingNeighbour(p, [&](const CProvince& q) {
    if (q.owner != newOwner || !q.territory || !q.territory->AsLand()) return;
    if (std::find(found.begin(), found.end(), q.territory) == found.end()) found.push_back(q.territory);
  });
  CTerritory* target = nullptr;
  if (found.empty()) {
    target = NewTerritory(CTerritory::kLand);
    newOwner->territories.push_back(target);
  } else {
    target = found.front();
    for (std::size_t i = 1; i < found.size(); ++i) MergeInto(target, found[i], newOwner);
  }
  target->AddProvince(&p);
  p.territory = target;
  EachLeadingNeighbour(p, [&](CProvince& q) {
    CTerritory* u = q.territory;
    if (!u || u == target) return;
    AdjustNeighbourLink(target, u, 1);
    AdjustNeighbourLink(u, target, 1);
  });
}

}  // namespace

TerritoryHooks& GetTerritoryHooks() {
  static TerritoryHooks hooks;
  return hooks;
}

void CTerritory::AddProvince(CProvince* province) {
  provinces.push_back(province);
  if (kind == kLand && CountsAsColonial(*province)) ++colonialProvinces;
}

bool CTerritory::RemoveProvince(CProvince* province) {
  const auto it = std::find(provinces.begin(), provinces.end(), province);
  if (it == provinces.end()) return false;
  provinces.erase(it);
  if (kind == kLand && CountsAsColonial(*province) && colonialProvinces > 0) --colonialProvinces;
  return true;
}

CCountry* CTerritory::GetOwner() const { return provinces.empty() ? nullptr : provinces.front()->owner; }

bool CTerritory::HoldsOwnerCapital() const {
  const CCountry* owner = GetOwner();
  if (!owner || !IsMapProvince(static_cast<u32>(owner->capital))) return false;
  return GetProvince(static_cast<u32>(owner->capital)).territory == this;
}

void CTerritory::ClearVisitMarks() {
  std::vector<CTerritory*> pending{this};
  visited = 0;
  while (!pending.empty()) {
    CTerritory* t = pending.back();
    pending.pop_back();
    for (const Link& link : t->neighbours) {
      if (link.territory->visited == 0) continue;
      link.territory->visited = 0;
      pending.push_back(link.territory);
    }
  }
}

const CTerritory::Link* CTerritory::FindLink(const CTerritory* other) const {
  for (const Link& link : neighbours) {
    if (link.territory == other) return &link;
  }
  return nullptr;
}

void AdjustNeighbourLink(CTerritory* territory, CTerritory* other, i32 delta) {
  if (!territory || !other || territory == other || delta == 0) return;
  std::vector<CTerritory::Link>& links = territory->neighbours;
  const auto it = std::find_if(links.begin(), links.end(), [other](const CTerritory::Link& l) { return l.territory == other; });
  const TerritoryHooks& hooks = GetTerritoryHooks();
  if (it != links.end()) {
    const i64 count = static_cast<i64>(it->count) + delta;
    if (count >= 1) {
      it->count = static_cast<u32>(count);
      return;
    }
    links.erase(it);
    if (hooks.linkLost) hooks.linkLost(territory, other);
    return;
  }
  if (delta <= 0) return;
  links.push_back({other, static_cast<u32>(delta)});
  if (hooks.linkGained) hooks.linkGained(territory, other);
}

CTerritory* FindNeighbourTerritoryOf(const CProvince& province, const CCountry* country) {
  CTerritory* found = nullptr;
  EachLeadingNeighbour(province, [&](const CProvince& q) {
    if (!found && country && q.owner == country && q.territory) found = q.territory;
  });
  return found;
}

void BuildTerritories() {
  ClearTerritories();
  TerritoryState& state = State();
  for (u32 id = 0; id < kCountrySlots; ++id) {
    CCountry* country = GetCountry(id);
    if (!country) continue;
    for (CListCell* cell = country->ownedProvinces.GetFirst(); cell; cell = cell->next) {
      const u32 provinceId = static_cast<u32>(ListValueToInt(cell->value));
      if (cell->removed || !IsMapProvince(provinceId)) continue;
      CProvince& province = GetProvince(provinceId);
      if (province.territory || province.owner != country || !province.IsLand()) continue;
      CTerritory* territory = NewTerritory(CTerritory::kLand);
      Flood(territory, province);
      country->territories.push_back(territory);
    }
  }
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    if (province.territory) continue;
    if (province.area == kSeaArea) {
      state.sea.push_back(NewTerritory(CTerritory::kSea));
      Flood(state.sea.back(), province);
    } else if (province.area == kLakeArea) {
      state.lake.push_back(NewTerritory(CTerritory::kLake));
      Flood(state.lake.back(), province);
    }
  }
  for (CTerritory* t : state.sea) BuildLinks(t);
  for (CTerritory* t : state.lake) BuildLinks(t);
  for (u32 id = 1; id < kCountrySlots; ++id) {
    if (CCountry* country = GetCountry(id)) {
      for (CTerritory* t : country->territories) BuildLinks(t);
    }
  }
  state.built = true;
}

void ClearTerritories() {
  TerritoryState& state = State();
  if (ProvinceTable().HasRecords()) {
    for (u32 id = 0; id < kProvinceCount; ++id) GetProvince(id).territory = nullptr;
  }
  for (u32 id = 0; id < kCountrySlots; ++id) {
    if (CCountry* country = GetCountry(id)) country->territories.clear();
  }
  for (CTerritory* t : state.all) delete t;
  state.all.clear();
  state.sea.clear();
  state.lake.clear();
  state.built = false;
}

bool TerritoriesBuilt() { return State().built; }

const std::vector<CTerritory*>& SeaTerritories() { return State().sea; }
const std::vector<CTerritory*>& LakeTerritories() { return State().lake; }

void UpdateTerritoriesOnOwnerChange(CProvince& p, CCountry* newOwner, CCountry* oldOwner, bool colonial) {
  if (!State().built) return;
  CTerritory* t = oldOwner && p.territory ? p.territory->AsLand() : nullptr;
  if (newOwner == oldOwner) {
    if (t && colonial && p.city && !p.city->IsColony() && t->colonialProvinces > 0) --t->colonialProvinces;
    return;
  }
  if (t) {
    LowerLinksOf(p, t);
    t->RemoveProvince(&p);
    p.territory = nullptr;
    if (t->provinces.empty()) {
      DeleteTerritory(t, oldOwner);
    } else {
      RegroupNeighbours(p, t, oldOwner);
    }
  }
  if (newOwner && p.IsLand()) JoinNewOwner(p, newOwner);
}

}  // namespace qz
