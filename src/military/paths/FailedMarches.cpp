#include "military/paths/FailedMarches.h"

#include <utility>
#include <vector>

#include "military/units/StrengthWitness.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// What of the army decides where it may step.
struct CMarcher {
  u32 country = 0;
  u32 groundOwner = 0;  // the owner of the province the army stands in
  bool exiled = false;
  i32 strength = 0;

  bool Alike(const CMarcher& other) const {
    return country == other.country && groundOwner == other.groundOwner && exiled == other.exiled;
  }
};

struct CFailedMarch {
  u32 goal = 0;
  CMarcher marcher;
  std::vector<bool> reached;  // by province id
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

struct CMemory {
  int depth = 0;
  std::vector<CFailedMarch> marches;
  std::vector<CFailedRoute> routes;
};

CMemory& Memory() {
  static CMemory memory;
  return memory;
}

u32 OwnerIdOf(const CProvince& province) {
  const CCountry* owner = province.GetOwner();
  return owner ? CountryIdOf(owner) : 0;
}

CMarcher MarcherOf(const CUnit& army) {
  const u32 at = army.GetLocation();
  return {army.GetOwnerId(), IsMapProvince(at) ? OwnerIdOf(GetProvince(at)) : 0, army.exiled != 0, army.GetStrength()};
}

CRouteArmy RouteArmyOf(const CUnit& army) {
  return {army.GetOwnerId(),     army.GetLocation(), army.exiled != 0,
          army.HasExplorer(),    army.CanExplore(),  army.GetUnknownLandFactor()};
}

}  // namespace

CFailedMarchScope::CFailedMarchScope() { ++Memory().depth; }

CFailedMarchScope::~CFailedMarchScope() {
  CMemory& memory = Memory();
  if (--memory.depth != 0) return;
  memory.marches.clear();
  memory.routes.clear();
  EndStrengthWitness();
}

bool IsKnownFailedMarch(const CUnit& army, u32 start, u32 goal) {
  const CMemory& memory = Memory();
  if (memory.depth == 0 || army.IsNaval() || start >= kProvinceCount) return false;
  const CMarcher marcher = MarcherOf(army);
  for (const CFailedMarch& march : memory.marches) {
    if (march.goal == goal && march.marcher.Alike(marcher) && marcher.strength <= march.marcher.strength &&
        march.reached[start]) {
      return true;
    }
  }
  return false;
}

void RememberFailedMarch(const CUnit& army, u32 goal, std::span<CProvince* const> reached) {
  CMemory& memory = Memory();
  if (memory.depth == 0 || army.IsNaval()) return;
  CFailedMarch march{goal, MarcherOf(army), std::vector<bool>(kProvinceCount, false)};
  for (const CProvince* province : reached) {
    if (province->provinceId < kProvinceCount) march.reached[province->provinceId] = true;
  }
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

}  // namespace qz
