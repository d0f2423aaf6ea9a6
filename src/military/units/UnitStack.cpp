#include "military/units/UnitStack.h"

#include <array>
#include <type_traits>

#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u8 kAttritionCause = 0;

void KeepBetter(CLeader*& best, CLeader* candidate) {
  if (candidate && (!best || candidate->rank < best->rank)) best = candidate;
}

bool IsEnemyOf(const CCountry& country, const CUnit& unit) {
  return unit.GetOwner() && country.IsAtWarWith(unit.GetOwnerId());
}

// Sums a value over every unit.
template <class T, class F>
T Sum(const CTypedPtrList<CUnit>& units, F&& value) {
  T total{};
  units.Each([&](CUnit* unit) { total += value(*unit); });
  return total;
}

// Whether any unit answers true (the walk goes on to the end: lists are short).
template <class F>
bool Any(const CTypedPtrList<CUnit>& units, F&& test) {
  bool found = false;
  units.Each([&](CUnit* unit) { found = found || test(*unit); });
  return found;
}

// The regiments a fleet's whole ships carry, a part-ship counting for
// nothing: a transport 2, a warship or a galley 1.
i32 WholeShipRoom(const CNavalUnit& fleet) {
  return fleet.GetWholeArm0() + 2 * fleet.GetWholeArm2() + fleet.GetWholeArm1();
}

}  // namespace

template <class Part, class F>
void CUnitStack::EachOf(F&& f) const {
  units_->Each([&](CUnit* unit) {
    if constexpr (std::is_same_v<Part, CLandUnit>) {
      if (CLandUnit* army = unit->AsLandUnit()) f(*army);
    } else {
      if (CNavalUnit* fleet = unit->AsNavalUnit()) f(*fleet);
    }
  });
}

// --- the list ------------------------------------------------------------------

void CUnitStack::Add(CUnit* unit) {
  if (unit) units_->AddTail(unit);
}

bool CUnitStack::Remove(CUnit* unit) { return units_->Remove(unit); }

void CUnitStack::Select(CUnit* unit) {
  if (!unit || Contains(unit)) return;
  units_->AddTail(unit);
  unit->selected = 1;
  unit->ShowPathArrows();
}

bool CUnitStack::Deselect(CUnit* unit) {
  if (!unit || !units_->Remove(unit)) return false;
  unit->selected = 0;
  unit->HidePathArrows();
  return true;
}

void CUnitStack::ClearSelection() {
  units_->Each([](CUnit* unit) {
    unit->selected = 0;
    unit->HidePathArrows();
  });
  units_->RemoveAll();
}

void CUnitStack::AddAll(const CUnitStack& other) {
  if (&other == this) return;  // appending a list to itself would never end
  other.ForEachUnit([this](CUnit* unit) { Add(unit); });
}

// --- totals ----------------------------------------------------------------------

i32 CUnitStack::TotalSize() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.GetSize(); });
}

i32 CUnitStack::TotalSizeOf(u32 countryId) const {
  return Sum<i32>(*units_, [&](const CUnit& u) { return u.GetOwnerId() == countryId ? u.GetSize() : 0; });
}

i32 CUnitStack::TotalHostileSize(const CCountry& country) const {
  return Sum<i32>(*units_, [&](const CUnit& u) { return IsEnemyOf(country, u) ? u.GetSize() : 0; });
}

i32 CUnitStack::TotalUnitStrength() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.GetStrength(); });
}

f32 CUnitStack::TotalStrengthF() const {
  return Sum<f32>(*units_, [](const CUnit& u) { return u.GetStrengthF(); });
}

f32 CUnitStack::TotalStrength() const {
  return Sum<f32>(*units_, [](const CUnit& u) { return u.GetCombatValue(); });
}

f32 CUnitStack::TotalFire() const {
  return Sum<f32>(*units_, [](const CUnit& u) { return u.GetFire(); });
}

f32 CUnitStack::TotalShock() const {
  return Sum<f32>(*units_, [](const CUnit& u) { return u.GetShock(); });
}

i32 CUnitStack::TotalInfantry() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.GetWholeArm2(); });
}

i32 CUnitStack::TotalCavalry() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.GetWholeArm1(); });
}

i32 CUnitStack::TotalArtillery() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.GetWholeArm0(); });
}

i32 CUnitStack::LandInfantry() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.IsLand() ? u.GetWholeArm2() : 0; });
}

i32 CUnitStack::LandCavalry() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.IsLand() ? u.GetWholeArm1() : 0; });
}

i32 CUnitStack::LandArtillery() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.IsLand() ? u.GetWholeArm0() : 0; });
}

i32 CUnitStack::NavalWarships() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.IsNaval() ? u.GetWholeArm0() : 0; });
}

i32 CUnitStack::NavalGalleys() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.IsNaval() ? u.GetWholeArm1() : 0; });
}

i32 CUnitStack::NavalTransports() const {
  return Sum<i32>(*units_, [](const CUnit& u) { return u.IsNaval() ? u.GetWholeArm2() : 0; });
}

i32 CUnitStack::CountLandRegiments() const {
  i32 regiments = 0;
  EachOf<CLandUnit>([&](const CLandUnit& army) { regiments += army.GetRegiments(); });
  return regiments;
}

i32 CUnitStack::CargoRoom() const {
  i32 room = 0;
  EachOf<CNavalUnit>([&](const CNavalUnit& fleet) { room += WholeShipRoom(fleet); });
  return room;
}

i32 CUnitStack::CargoAboard() const {
  i32 aboard = 0;
  EachOf<CNavalUnit>([&](const CNavalUnit& fleet) { aboard += fleet.GetCargoRegiments(); });
  return aboard;
}

i32 CUnitStack::FreeRoomOf(u32 countryId) const {
  i32 room = 0;
  EachOf<CNavalUnit>([&](const CNavalUnit& fleet) {
    if (fleet.GetOwnerId() == countryId) room += WholeShipRoom(fleet) - fleet.GetCargoRegiments();
  });
  return room;
}

f32 CUnitStack::LandValueA() const {
  f32 value = 0.0f;
  EachOf<CLandUnit>([&](const CLandUnit& army) { value += army.SiegeFire(); });
  return value;
}

f32 CUnitStack::LandValueB() const {
  f32 value = 0.0f;
  EachOf<CLandUnit>([&](const CLandUnit& army) { value += army.SiegeShock(); });
  return value;
}

f32 CUnitStack::AverageMorale() const {
  f32 weighted = 0.0f;
  f32 size = 0.0f;
  units_->Each([&](CUnit* unit) {
    const f32 s = static_cast<f32>(unit->GetSize());
    weighted += unit->morale * s;
    size += s;
  });
  return size != 0.0f ? weighted / size : 0.0f;
}

CLeader* CUnitStack::GetStrengthOf(u32 countryId, f32& fire, f32& shock) const {
  fire = 0.0f;
  shock = 0.0f;
  CLeader* best = nullptr;
  units_->Each([&](CUnit* unit) {
    if (unit->GetOwnerId() != countryId) return;
    fire += unit->GetFire();
    shock += unit->GetShock();
    KeepBetter(best, unit->GetCommander());
  });
  return best;
}

void CUnitStack::GetHostileStrength(const CCountry& country, f32& fire, f32& shock) const {
  fire = 0.0f;
  shock = 0.0f;
  units_->Each([&](CUnit* unit) {
    if (!IsEnemyOf(country, *unit)) return;
    fire += unit->GetFire();
    shock += unit->GetShock();
  });
}

CArmTotals CUnitStack::HostileLandTotals(const CCountry& country) const {
  CArmTotals totals;
  EachOf<CLandUnit>([&](CLandUnit& army) {
    if (!IsEnemyOf(country, army)) return;
    totals.first += army.GetWholeArm2();
    totals.second += army.GetWholeArm1();
    totals.third += army.GetWholeArm0();
    KeepBetter(totals.commander, army.GetCommander());
  });
  return totals;
}

CArmTotals CUnitStack::HostileNavalTotals(const CCountry& country) const {
  CArmTotals totals;
  EachOf<CNavalUnit>([&](CNavalUnit& fleet) {
    if (!IsEnemyOf(country, fleet)) return;
    totals.first += fleet.GetWholeArm0();
    totals.second += fleet.GetWholeArm1();
    totals.third += fleet.GetWholeArm2();
    KeepBetter(totals.commander, fleet.GetCommander());
  });
  return totals;
}

CLeader* CUnitStack::BestCommander() const {
  CLeader* best = nullptr;
  units_->Each([&](CUnit* unit) { KeepBetter(best, unit->GetCommander()); });
  return best;
}

CCountry* CUnitStack::DominantCountry() const {
  std::array<i64, kCountrySlotCount> totals{};
  CCountry* leader = nullptr;
  i64 lead = -1;  // the first unit's country leads even with a size of 0
  units_->Each([&](CUnit* unit) {
    const u32 id = unit->GetOwnerId();
    if (!unit->GetOwner() || id >= kCountrySlotCount) return;
    totals[id] += unit->GetSize();
    if (totals[id] > lead) {
      lead = totals[id];
      leader = unit->GetOwner();
    }
  });
  return leader;
}

i32 CUnitStack::HighestSiegeRating() const {
  i32 best = 0;
  units_->Each([&](CUnit* unit) {
    const CLeader* leader = unit->GetBestSiegeLeader();
    if (leader && leader->siege > best) best = leader->siege;
  });
  return best;
}

// --- queries ---------------------------------------------------------------------------

bool CUnitStack::HasUnitOf(u32 countryId) const {
  return Any(*units_, [&](const CUnit& u) { return u.GetOwnerId() == countryId; });
}

bool CUnitStack::AnyMoving() const {
  return Any(*units_, [](const CUnit& u) { return !u.Path().empty(); });
}

bool CUnitStack::AnySelected() const {
  return Any(*units_, [](const CUnit& u) { return u.selected != 0; });
}

bool CUnitStack::HasUnitThatCanExplore() const {
  return Any(*units_, [](const CUnit& u) { return u.CanExplore(); });
}

u32 CUnitStack::CommonLocation() const {
  const CUnit* first = CTypedPtrList<CUnit>::ValueOf(units_->GetFirst());
  if (!first) return 0;
  const u32 location = first->GetLocation();
  const bool spread = Any(*units_, [&](const CUnit& u) { return u.GetLocation() != location; });
  return !spread && IsMapProvince(location) ? location : 0;
}

bool CUnitStack::AllInOneProvince() const { return CommonLocation() != 0; }

bool CUnitStack::AllIdleTogether() const {
  if (!AllInOneProvince()) return false;
  return !Any(*units_, [](const CUnit& u) { return u.IsFighting() || !u.Path().empty(); });
}

bool CUnitStack::AllHostileTo(const CUnit& other) const {
  if (IsEmpty()) return false;
  return !Any(*units_, [&](const CUnit& u) { return !u.IsHostileTo(other); });
}

bool CUnitStack::AllFleetsCanUnload(u32 provinceId) const {
  if (IsEmpty()) return false;
  return !Any(*units_, [&](const CUnit& u) {
    const CLandUnit* army = u.AsLandUnit();
    const CNavalUnit* fleet = army ? army->carrier : u.AsNavalUnit();
    return !fleet || !fleet->CanLandIn(provinceId);
  });
}

bool CUnitStack::HasFleetWithRoom(const CLandUnit& army) const {
  i32 need = army.GetRegiments();
  bool covered = false;
  EachOf<CNavalUnit>([&](const CNavalUnit& fleet) {
    if (covered || fleet.GetOwner() != army.GetOwner() || fleet.IsFighting()) return;
    if (fleet.GetAgent() != army.GetAgent()) return;
    need -= WholeShipRoom(fleet) - fleet.GetCargoRegiments();
    covered = need <= 0;
  });
  return covered;
}

// --- changes ---------------------------------------------------------------------------

void CUnitStack::SetMorale(f32 morale) const {
  units_->Each([morale](CUnit* unit) {
    unit->morale = morale;
    unit->RefreshStrengthBar();
  });
}

void UpdateArmyExiled(CLandUnit& army) {
  const CCountry* owner = army.GetOwner();
  if (!owner || !IsMapProvince(army.GetLocation())) return;
  army.exiled = owner->MayEnterProvince(GetProvince(army.GetLocation())) ? 0 : 1;
  if (!army.retreating) army.RefreshFlag();
}

void CUnitStack::UpdateExiled() const {
  EachOf<CLandUnit>([](CLandUnit& army) { UpdateArmyExiled(army); });
}

void CUnitStack::PostAttritionLosses() const {
  if (!IsHost()) return;
  units_->Each([](CUnit* unit) {
    const f32 losses = unit->GetAttritionLosses();
    if (losses > 0.0f) unit->PostLosses(losses, kAttritionCause);
  });
}

i32 RegimentsBoundFor(u32 provinceId, u32 countryId) {
  if (!IsMapProvince(provinceId)) return 0;
  i32 regiments = 0;
  const CProvinceNeighbours& list = GetProvince(provinceId).Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (!IsMapProvince(n) || !GetProvince(n).IsLand()) continue;
    GetProvince(n).units->Each([&](CUnit* unit) {
      const CLandUnit* army = unit->AsLandUnit();
      if (army && army->GetOwnerId() == countryId && !army->Path().empty() && army->Path().front() == provinceId) {
        regiments += army->GetRegiments();
      }
    });
  }
  return regiments;
}

}  // namespace qz
