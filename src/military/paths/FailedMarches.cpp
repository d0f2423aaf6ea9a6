#include "military/paths/FailedMarches.h"

#include <utility>
#include <vector>

#include "military/units/StrengthWitness.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// What of the army or fleet decides where it may step.
struct CMarcher {
  u32 country = 0;
  u32 groundOwner = 0;  // the owner of the province the unit stands in
  bool exiled = false;
  bool naval = false;
  bool explorer = false;  // a fleet's own explorer opens unknown waters
  i32 strength = 0;

  bool Alike(const CMarcher& other) const {
    return country == other.country && groundOwner == other.groundOwner && exiled == other.exiled &&
           naval == other.naval && explorer == other.explorer;
  }
};

struct CFailedMarch {
  CMarcher marcher;
  // The least strength that a fortress or treaty zone the march was
  // stopped by would have let pass.
  i32 strengthBelow = 0;
  std::vector<bool> reached;  // by province id
  // Every province a reached one holds a land-reachable record into: only
  // these could ever be stepped into, as a goal or otherwise.
  std::vector<bool> bordering;
};

// All a conquest route asks of its army but the strength.
struct CRouteArmy {
  u32 country = 0;
  u32 location = 0;  // where it stands, 0 aboard
  bool exiled = false;
  bool explorer = false;
  bool canExplore = false;
  f32 unknownLandFactor = 0.0f;

  bool operator==(const CRouteArmy&) const = default;
};

struct CFailedRoute {
  u32 start = 0;
  u32 goal = 0;
  CRouteArmy army;
  CStrengthRange strength;
};

// All a conquest route asks of its army to know where it may step, but the
// strength and where exactly it stands.
struct CRouteWalker {
  u32 country = 0;
  u32 groundOwner = 0;
  bool exiled = false;
  bool explorer = false;
  bool canExplore = false;
  i32 strength = 0;

  bool Alike(const CRouteWalker& other) const {
    return country == other.country && groundOwner == other.groundOwner && exiled == other.exiled &&
           explorer == other.explorer && canExplore == other.canExplore;
  }
};

struct CRouteReach {
  CRouteWalker walker;
  i32 strengthBelow = 0;  // as a failed march's
  std::vector<bool> reached;  // by province id
  std::vector<bool> bordering;
};

struct CCountryEntry {
  u32 country = 0;
  u32 province = 0;
  bool mayEnter = false;
};

struct CMemory {
  int depth = 0;
  std::vector<CFailedMarch> marches;
  std::vector<CFailedRoute> routes;
  std::vector<CRouteReach> reaches;
  // A grant's routes go to a few goals: a short list, the latest last.
  std::vector<CCountryEntry> entries;
};

CMemory& Memory() {
  static CMemory memory;
  return memory;
}

u32 OwnerIdOf(const CProvince& province) {
  const CCountry* owner = province.GetOwner();
  return owner ? CountryIdOf(owner) : 0;
}

// A march over land asks nothing of an explorer: unknown land is open to it.
CMarcher MarcherOf(const CUnit& unit) {
  const u32 at = unit.GetLocation();
  const bool naval = unit.IsNaval();
  return {unit.GetOwnerId(),   IsMapProvince(at) ? OwnerIdOf(GetProvince(at)) : 0, unit.exiled != 0, naval,
          naval && unit.HasExplorer(), unit.GetStrength()};
}

CRouteArmy RouteArmyOf(const CUnit& army) {
  return {army.GetOwnerId(),     army.GetLocation(), army.exiled != 0,
          army.HasExplorer(),    army.CanExplore(),  army.GetUnknownLandFactor()};
}

CRouteWalker RouteWalkerOf(const CUnit& army) {
  const CMarcher marcher = MarcherOf(army);
  return {marcher.country, marcher.groundOwner, marcher.exiled, army.HasExplorer(), army.CanExplore(),
          marcher.strength};
}

// Whether a search that reached `reached`, bordering `bordering`, could
// arrive at `goal`.
bool Touches(const std::vector<bool>& reached, const std::vector<bool>& bordering, u32 goal) {
  return goal >= kProvinceCount || reached[goal] || bordering[goal];
}

bool Touches(const CFailedMarch& march, u32 goal) { return Touches(march.reached, march.bordering, goal); }

}  // namespace

CFailedMarchScope::CFailedMarchScope() { ++Memory().depth; }

CFailedMarchScope::~CFailedMarchScope() {
  CMemory& memory = Memory();
  if (--memory.depth != 0) return;
  memory.marches.clear();
  memory.routes.clear();
  memory.reaches.clear();
  memory.entries.clear();
  EndStrengthWitness();
}

std::optional<bool> KnownCountryEntry(u32 country, u32 province) {
  const CMemory& memory = Memory();
  if (memory.depth == 0) return std::nullopt;
  for (auto entry = memory.entries.rbegin(); entry != memory.entries.rend(); ++entry) {
    if (entry->country == country && entry->province == province) return entry->mayEnter;
  }
  return std::nullopt;
}

void RememberCountryEntry(u32 country, u32 province, bool mayEnter) {
  CMemory& memory = Memory();
  if (memory.depth == 0) return;
  memory.entries.push_back({country, province, mayEnter});
}

bool IsKnownFailedMarch(const CUnit& army, u32 start, u32 goal) {
  const CMemory& memory = Memory();
  if (memory.depth == 0) return false;
  const CMarcher marcher = MarcherOf(army);
  for (const CFailedMarch& march : memory.marches) {
    if (start < kProvinceCount && march.marcher.Alike(marcher) && marcher.strength < march.strengthBelow &&
        march.reached[start] && !Touches(march, goal)) {
      return true;
    }
  }
  BeginStrengthWitness();
  return false;
}

void RememberFailedMarch(const CUnit& army, u32 goal, std::span<CProvince* const> reached) {
  CMemory& memory = Memory();
  if (memory.depth == 0) return;
  CFailedMarch march{MarcherOf(army), EndStrengthWitness().below, std::vector<bool>(kProvinceCount, false),
                     std::vector<bool>(kProvinceCount, false)};
  for (const CProvince* province : reached) {
    const u32 id = province->provinceId;
    if (id >= kProvinceCount) continue;
    march.reached[id] = true;
    for (const CNeighbourRecord& record : ProvinceNeighbours(id).LandRecords()) {
      if (record.provinceId < kProvinceCount) march.bordering[record.provinceId] = true;
    }
  }
  // The goal it looked for lay beyond all it reached.
  if (goal < kProvinceCount && (march.reached[goal] || march.bordering[goal])) return;
  memory.marches.push_back(std::move(march));
}

bool IsKnownFailedRoute(const CUnit& army, u32 start, u32 goal) {
  const CMemory& memory = Memory();
  if (memory.depth == 0 || army.IsNaval()) return false;
  const CRouteArmy alike = RouteArmyOf(army);
  for (const CFailedRoute& route : memory.routes) {
    if (route.start == start && route.goal == goal && route.army == alike && route.strength.Holds(army.GetStrength())) {
      return true;
    }
  }
  BeginStrengthWitness();
  return false;
}

void RememberFailedRoute(const CUnit& army, u32 start, u32 goal) {
  CMemory& memory = Memory();
  const CStrengthRange strength = EndStrengthWitness();
  if (memory.depth == 0 || army.IsNaval()) return;
  memory.routes.push_back({start, goal, RouteArmyOf(army), strength});
}

bool IsBeyondRouteReach(const CUnit& army, u32 start, u32 goal) {
  const CMemory& memory = Memory();
  if (memory.depth == 0 || army.IsNaval() || start >= kProvinceCount) return false;
  const CRouteWalker walker = RouteWalkerOf(army);
  for (const CRouteReach& reach : memory.reaches) {
    if (reach.walker.Alike(walker) && walker.strength < reach.strengthBelow && reach.reached[start] &&
        !Touches(reach.reached, reach.bordering, goal)) {
      return true;
    }
  }
  return false;
}

void RememberRouteReach(const CUnit& army, u32 start, const std::function<bool(const CProvince&)>& mayEnter) {
  CMemory& memory = Memory();
  if (memory.depth == 0 || army.IsNaval() || !IsMapProvince(start)) return;
  CRouteReach reach{RouteWalkerOf(army), 0, std::vector<bool>(kProvinceCount, false),
                    std::vector<bool>(kProvinceCount, false)};
  BeginStrengthWitness();
  // Each province is asked once: refused, it stays bordering only.
  std::vector<bool> asked(kProvinceCount, false);
  std::vector<u32> walk{start};
  reach.reached[start] = true;
  asked[start] = true;
  while (!walk.empty()) {
    const u32 at = walk.back();
    walk.pop_back();
    for (const CNeighbourRecord& record : ProvinceNeighbours(at).LandRecords()) {
      const u32 id = record.provinceId;
      if (!IsMapProvince(id)) continue;
      reach.bordering[id] = true;
      if (asked[id]) continue;
      asked[id] = true;
      if (!mayEnter(GetProvince(id))) continue;
      reach.reached[id] = true;
      walk.push_back(id);
    }
  }
  reach.strengthBelow = EndStrengthWitness().below;
  memory.reaches.push_back(std::move(reach));
}

}  // namespace qz
