#include "country/province/Territory.h"

#include <algorithm>

#include "core/keywords/StatementReader.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

struct TerritoryState {
  std::vector<CTerritory*> sea;
  std::vector<CTerritory*> lake;
  std::vector<CTerritory*> all;  // every territory alive, for the teardown
  bool built = false;
  // Flood marks of the build's grouping of one owner: a province is marked
  // when its stamp is the current one.
  std::vector<u32> stamps;
  u32 stamp = 0;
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
  // A neighbour table that is not symmetric can leave a one-way link behind.
  for (CTerritory* other : State().all) {
    if (other->FindLink(territory)) AdjustNeighbourLink(other, territory, -static_cast<i32>(other->FindLink(territory)->count));
  }
  if (auto removed = GetTerritoryHooks().removed) removed(territory);
  if (owner) Erase(owner->territories, territory);
  Erase(State().all, territory);
  delete territory;
}

// A sea or lake territory's water, from one of its provinces (land
// territories are the owners' build groups).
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
                         (territory->kind == CTerritory::kLake && q.area == kLakeArea);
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

// How often the province is a leading neighbour of r.
i32 TimesLeadingOf(const CProvince& r, u32 id) {
  const CProvinceNeighbours& list = r.Neighbours();
  i32 n = 0;
  for (int i = 0; i < list.GetLandCount(); ++i) n += list.At(i).provinceId == id ? 1 : 0;
  return n;
}

// Adds (sign +1) or takes off (-1) the borders between the province, as a
// member of t, and every other territory: its own pairs toward its leading
// neighbours and the pairs of the provinces that count it among theirs (a
// lake counts its shores, the shores do not count the lake).
void Account(CProvince& p, CTerritory* t, i32 sign) {
  if (!t) return;
  EachLeadingNeighbour(p, [&](CProvince& q) {
    CTerritory* u = q.territory;
    if (u && u != t) AdjustNeighbourLink(t, u, sign);
  });
  const CProvinceNeighbours& list = p.Neighbours();
  std::vector<u32> seen;
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (!IsMapProvince(id) || id == p.provinceId || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    CProvince& r = GetProvince(id);
    CTerritory* u = r.territory;
    if (!u || u == t) continue;
    if (const i32 times = TimesLeadingOf(r, p.provinceId); times > 0) AdjustNeighbourLink(u, t, sign * times);
  }
}

// Moves the province between territories (either may be none), keeping
// every link count equal to the pairs across.
void Move(CProvince& p, CTerritory* to) {
  CTerritory* from = p.territory;
  if (from == to) return;
  Account(p, from, -1);
  if (from) from->RemoveProvince(&p);
  p.territory = to;
  if (to) to->AddProvince(&p);
  Account(p, to, +1);
}

// The old owner's neighbours of a province that left territory T find their
// groups again; only they are examined. While detached they stay in T's
// list (so that T's size still counts them) but point nowhere.
void RegroupNeighbours(CProvince& p, CTerritory* t, CCountry* oldOwner) {
  std::vector<CProvince*> detached;
  EachLeadingNeighbour(p, [&](CProvince& q) {
    if (q.owner != oldOwner || q.territory != t) return;
    Account(q, t, -1);
    q.territory = nullptr;
    detached.push_back(&q);
  });
  const std::size_t k = detached.size();
  auto rejoin = [t](CProvince& q) {
    q.territory = t;
    Account(q, t, +1);
  };
  // T is only the detached provinces now: the first of them keeps it, the
  // others join it only through a neighbour (else the middle of a chain
  // could never split it).
  bool kept = false;
  for (CProvince* q : detached) {
    bool touchesT = false;
    EachLeadingNeighbour(*q, [&](const CProvince& r) { touchesT = touchesT || (r.owner == oldOwner && r.territory == t); });
    if (touchesT || (!kept && t->provinces.size() == k)) {
      rejoin(*q);
      kept = true;
    }
  }
  std::vector<CTerritory*> made;
  for (CProvince* q : detached) {
    if (q->territory) continue;
    CTerritory* found = nullptr;
    EachLeadingNeighbour(*q, [&](const CProvince& r) {
      if (!found && r.owner == oldOwner && r.territory && r.territory->AsLand()) found = r.territory;
    });
    if (!found) {
      found = NewTerritory(CTerritory::kLand);
      oldOwner->territories.push_back(found);
      made.push_back(found);
    }
    if (found == t) {
      rejoin(*q);
    } else {
      t->RemoveProvince(q);
      found->AddProvince(q);
      q->territory = found;
      Account(*q, found, +1);
    }
  }
  if (const auto added = GetTerritoryHooks().added) {
    for (CTerritory* territory : made) added(territory);
  }
}

void MergeInto(CTerritory* into, CTerritory* from, CCountry* owner) {
  const std::vector<CProvince*> moving = from->provinces;
  for (CProvince* q : moving) Move(*q, into);
  DeleteTerritory(from, owner);
}

// The owner's land provinces grouped as the build groups them: flooded from
// each province of the owner's list in turn, in the list's order. The
// province whose ownership is being cleared still names its owner, but
// belongs to no territory.
std::vector<std::vector<CProvince*>> BuildGroupsOf(const CCountry& owner, const CProvince* leaving = nullptr) {
  TerritoryState& state = State();
  state.stamps.resize(kProvinceCount, 0);
  if (++state.stamp == 0) {
    std::fill(state.stamps.begin(), state.stamps.end(), 0);
    state.stamp = 1;
  }
  if (leaving) state.stamps[leaving->provinceId] = state.stamp;
  auto mark = [&state](const CProvince& p) {
    if (state.stamps[p.provinceId] == state.stamp) return false;
    state.stamps[p.provinceId] = state.stamp;
    return true;
  };
  std::vector<std::vector<CProvince*>> groups;
  for (const CListCell* cell = owner.ownedProvinces.GetFirst(); cell; cell = cell->next) {
    const u32 id = static_cast<u32>(ListValueToInt(cell->value));
    if (cell->removed || !IsMapProvince(id)) continue;
    CProvince& start = GetProvince(id);
    if (start.owner != &owner || !start.IsLand() || !mark(start)) continue;
    std::vector<CProvince*>& group = groups.emplace_back(1, &start);
    for (std::size_t next = 0; next < group.size(); ++next) {
      EachLeadingNeighbour(*group[next], [&](CProvince& q) {
        if (q.owner == &owner && q.IsLand() && mark(q)) group.push_back(&q);
      });
    }
  }
  return groups;
}

// After the neighbourhood's regrouping, the owner's territories become what a
// build would make of its provinces, in the order the build lists them: the
// regrouping keeps a territory whole that has fallen apart farther away, and
// a game saved and loaded, whose territories are built afresh, must go on as
// the game that was saved.
void MatchBuildGroups(CCountry& owner, const CProvince* leaving = nullptr) {
  const std::vector<std::vector<CProvince*>> groups = BuildGroupsOf(owner, leaving);
  std::vector<CTerritory*> ordered;
  std::vector<CTerritory*> made;
  for (const std::vector<CProvince*>& group : groups) {
    CTerritory* target = group.front()->territory;
    const bool taken = std::find(ordered.begin(), ordered.end(), target) != ordered.end();
    if (!target || !target->AsLand() || taken) {
      target = NewTerritory(CTerritory::kLand);
      owner.territories.push_back(target);
      made.push_back(target);
    }
    ordered.push_back(target);
    for (CProvince* p : group) Move(*p, target);
  }
  for (CTerritory* left : std::vector<CTerritory*>(owner.territories)) {
    if (left->provinces.empty()) {
      DeleteTerritory(left, &owner);
    } else if (std::find(ordered.begin(), ordered.end(), left) == ordered.end()) {
      ordered.push_back(left);  // provinces its list does not name: kept, last
    }
  }
  owner.territories = ordered;
  if (const auto added = GetTerritoryHooks().added) {
    for (CTerritory* territory : made) added(territory);
  }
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
  Move(p, target);
  if (const auto added = GetTerritoryHooks().added; added && found.empty()) added(target);
}

}  // namespace

TerritoryHooks& GetTerritoryHooks() {
  static TerritoryHooks hooks;
  return hooks;
}

void CTerritory::AddProvince(CProvince* province) {
  // In province order, whatever the order of the changes that built it: a
  // loaded game groups its territories afresh and must walk them as the
  // game that was saved does.
  const auto at = std::lower_bound(provinces.begin(), provinces.end(), province,
                                   [](const CProvince* a, const CProvince* b) { return a->provinceId < b->provinceId; });
  provinces.insert(at, province);
}

bool CTerritory::RemoveProvince(CProvince* province) {
  const auto it = std::find(provinces.begin(), provinces.end(), province);
  if (it == provinces.end()) return false;
  provinces.erase(it);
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

i32 CTerritory::CountColonialProvinces() const {
  if (kind != kLand) return 0;
  return static_cast<i32>(std::count_if(provinces.begin(), provinces.end(), [](const CProvince* p) { return CountsAsColonial(*p); }));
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
    for (const std::vector<CProvince*>& group : BuildGroupsOf(*country)) {
      CTerritory* territory = NewTerritory(CTerritory::kLand);
      for (CProvince* p : group) {
        territory->AddProvince(p);
        p->territory = territory;
      }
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

void UpdateTerritoriesOnOwnerChange(CProvince& p, CCountry* newOwner, CCountry* oldOwner, bool /*colonial*/) {
  if (!State().built) return;
  if (newOwner == oldOwner) {
    // Nothing moves; but the province may have gone to the end of its
    // owner's list, and the list's order is the build's.
    if (newOwner) MatchBuildGroups(*newOwner);
    return;
  }
  CTerritory* t = oldOwner && p.territory ? p.territory->AsLand() : nullptr;
  if (t) {
    Move(p, nullptr);
    if (t->provinces.empty()) {
      DeleteTerritory(t, oldOwner);
    } else {
      RegroupNeighbours(p, t, oldOwner);
    }
  }
  if (newOwner && p.IsLand()) JoinNewOwner(p, newOwner);
  if (oldOwner) MatchBuildGroups(*oldOwner, &p);
  if (newOwner) MatchBuildGroups(*newOwner);
}

}  // namespace qz
