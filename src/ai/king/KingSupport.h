#pragma once
// What the King's files share: distances, borders, free units and the sea a
// fleet counts from.
#include "country/object/CountryPredicates.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::king {

// Squared map distance between two provinces' centres in map pixels, the
// short way round the east-west wrap; 0 without both.
inline f64 Distance2(const CProvince* a, const CProvince* b) {
  if (!a || !b) return 0.0;
  const f64 d = MapDistance(a->GetCentre(), b->GetCentre()) * 100.0;
  return d * d;
}

// The same from many provinces to one target, whose centre is looked up
// once: a King scores each unit it may hand out by its distance to the
// claim's target.
class CDistanceTo {
 public:
  explicit CDistanceTo(const CProvince* target) : known_(target != nullptr) {
    if (target) centre_ = target->GetCentre();
  }
  f64 From(const CProvince& province) const {
    if (!known_) return 0.0;
    const f64 d = MapDistance(province.GetCentre(), centre_) * 100.0;
    return d * d;
  }

 private:
  bool known_ = false;
  CMapPoint centre_;
};

inline bool Borders(const CTerritory* a, const CTerritory* b) { return a && b && a->FindLink(b) != nullptr; }

// Not retreating, and not fighting other than around a siege.
inline bool IsFree(const CUnit& unit) {
  return unit.retreating == 0 && (!unit.IsFighting() || unit.IsCoveringSiege() || unit.IsBesieging());
}

// Where a fleet counts from: its sea, or the sea of the harbour it lies in
// (none in a land province without one).
inline CProvince* FleetSea(const CUnit& fleet) {
  const u32 at = fleet.GetLocation();
  if (!IsMapProvince(at)) return nullptr;
  CProvince& province = GetProvince(at);
  if (!province.IsLand()) return &province;
  if (!province.port || !IsMapProvince(province.portSeaZone)) return nullptr;
  return &GetProvince(province.portSeaZone);
}

// A fleet a fleet claim may take: without troops aboard, either counted
// by ships or of some fighting worth, and not worn down by attrition.
inline bool FleetQualifies(bool hasCargo, i32 missingShips, f32 combatValue, f32 attritionLosses) {
  if (hasCargo) return false;
  if (missingShips <= 0 && !(combatValue >= 0.1f)) return false;
  return attritionLosses < 0.9f;
}

// The score of a province the King may hand out to recruit in (lower is
// better): the squared distance to the target, 250,000 more with an enemy
// unit in it, and, in another territory than the target's, 40,000 more next
// to it (or without a target territory) and 4,000,000 more farther off.
inline f64 RecruitProvinceScore(const CProvince& province, const CProvince* target, bool enemyThere) {
  const CTerritory* targetLand = target ? target->territory : nullptr;
  f64 score = Distance2(&province, target);
  if (enemyThere) score += 250000.0;
  if (province.territory != targetLand) {
    score += (!targetLand || Borders(targetLand, province.territory)) ? 40000.0 : 4000000.0;
  }
  return score;
}

// The same for a harbour to build ships in: a shipyard takes 9,000,000 off,
// a harbour at a strait crossing adds 9,000,000, another territory than a
// known target's adds 1,000,000.
inline f64 PortProvinceScore(const CProvince& province, const CProvince* target, bool shipyard, bool strait) {
  const CTerritory* targetLand = target ? target->territory : nullptr;
  f64 score = Distance2(&province, target);
  if (shipyard) score -= 9000000.0;
  if (strait) score += 9000000.0;
  if (targetLand && province.territory != targetLand) score += 1000000.0;
  return score;
}

}  // namespace qz::king
