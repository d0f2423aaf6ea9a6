// The automatic choice of a mission's target when no template of the year
// serves. Each kind scores its candidates; the best wins and a tie keeps
// the first found. The rolls are the game's, drawn on the host in this
// order, so the same game offers the same missions.
#include <limits>
#include <vector>

#include "core/base/GameRand.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/ProvinceEconomy.h"
#include "events/missions/Mission.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Areas.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz::missions {
namespace {

constexpr i32 kNoCountryScore = -1500;
constexpr i32 kNavalLevelForShipyard = 16;
constexpr u32 kLastCountryId = 98;
constexpr int kScoredRegions = 25;
constexpr i32 kLakeTerrain = 6;
constexpr i32 kFirstWaterTerrain = 5;

// The best of the candidates offered so far; the first of equals stays.
template <class TScore>
struct CBest {
  TScore score = std::numeric_limits<TScore>::lowest();
  i32 id = 0;
  bool found = false;
  void Offer(i32 candidate, TScore value) {
    if (found && !(value > score)) return;
    score = value;
    id = candidate;
    found = true;
  }
};

f32 RelationTowards(const CCountry& country, u32 other) {
  const CRelation* record = country.relations ? country.relations->At(other) : nullptr;
  return record ? record->GetValue() : 0.0f;
}

bool IsVassal(const CCountry& country) { return country.relations && country.relations->IsVassal(); }
bool IsOverlordOf(const CCountry& country, u32 other) {
  return country.relations && country.relations->IsOverlordOf(other);
}

// Kind 0: the richest foreign, non-capital province next to ours; without
// one, the province of a known foreigner we like least for its tax.
void ChooseConquest(CMission& m, const CCountry& us) {
  CBest<f32> best;
  for (u32 own : ProvinceIds(us.ownedProvinces)) {
    for (const CNeighbourRecord& n : GetProvince(own).Neighbours().Records()) {
      if (!IsMapProvince(n.provinceId)) continue;
      const CProvince& p = GetProvince(n.provinceId);
      if (!p.GetOwner() || p.GetOwner() == &us || p.IsCapital()) continue;
      best.Offer(static_cast<i32>(n.provinceId), GetTotalIncome(p));
    }
  }
  if (best.found) {
    m.SetTarget(best.id);
    m.MarkTarget(true);
    return;
  }
  CBest<f32> distant;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    const CCountry* owner = p.GetOwner();
    if (!owner || owner == &us || p.IsCapital() || !p.IsKnownBy(us.GetCountryId())) continue;
    distant.Offer(static_cast<i32>(id), (200.0f - RelationTowards(us, owner->GetCountryId())) * static_cast<f32>(p.tax));
  }
  if (distant.found) m.SetTarget(distant.id);
  m.MarkTarget(distant.found);
}

void ChooseDiscovery(CMission& m, const CCountry& us) {
  CBest<i32> best;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.IsKnownBy(us.GetCountryId()) || p.terrain == kLakeTerrain) continue;
    i32 score = LocalRoll() % 10 + p.tax;
    if (p.IsCoastal()) score *= 4;
    best.Offer(static_cast<i32>(id), score);
  }
  if (best.found) m.SetTarget(best.id);
  m.MarkTarget(best.found);
}

void ChooseSettlement(CMission& m, const CCountry& us) {
  CBest<i32> best;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.GetOwner() || !p.IsKnownBy(us.GetCountryId()) || p.terrain >= kFirstWaterTerrain) continue;
    best.Offer(static_cast<i32>(id), p.tax + LocalRoll() % 10);
  }
  if (best.found) m.SetTarget(best.id);
  m.MarkTarget(best.found);
}

void ChooseShipyard(CMission& m, const CCountry& us) {
  CBest<f32> best;
  if (us.GetNavalLevel() >= kNavalLevelForShipyard) {
    for (u32 id : ProvinceIds(us.ownedProvinces)) {
      const CProvince& p = GetProvince(id);
      if (p.GetFortLevel() > 0 && !p.HasShipyard()) best.Offer(static_cast<i32>(id), GetTotalIncome(p));
    }
  }
  if (best.found) m.SetTarget(best.id);
  m.MarkTarget(best.found);
}

// Kind 1: a rich province of ours, the more so the more foreigners border it.
void ChooseKeep(CMission& m, const CCountry& us) {
  CBest<f32> best;
  for (u32 id : ProvinceIds(us.ownedProvinces)) {
    const CProvince& p = GetProvince(id);
    f32 score = GetTotalIncome(p);
    for (const CNeighbourRecord& n : p.Neighbours().Records()) {
      if (!IsMapProvince(n.provinceId)) continue;
      const CCountry* owner = GetProvince(n.provinceId).GetOwner();
      if (owner && owner != &us) score *= 2.0f;
    }
    best.Offer(static_cast<i32>(id), score);
  }
  if (best.found) m.SetTarget(best.id);
  m.MarkTarget(best.found);
}

bool KnowsCountry(const CCountry& us, const CCountry& other) {
  const CProvince* capital = other.GetCapitalProvince();
  return capital && capital->IsKnownBy(us.GetCountryId());
}

bool SameReligion(const CCountry& a, const CCountry& b) {
  return a.religion.stateReligion == b.religion.stateReligion;
}

bool HasMilitaryAllianceWith(const CCountry& us, u32 other) {
  return us.relations && us.relations->FindMilitaryAllianceWith(other) != nullptr;
}

bool MarriedTo(const CCountry& us, u32 other) {
  const CRelation* record = us.relations ? us.relations->At(other) : nullptr;
  return record && record->dynasticAlliance != 0;
}

// The score of a candidate country for the kind; false when it is none.
bool ScoreCountry(u32 kind, const CCountry& us, const CCountry& other, i32& score) {
  const u32 id = other.GetCountryId();
  const bool neighbour = us.neighbourFlags[id] != 0;
  const i32 relation = static_cast<i32>(RelationTowards(us, id));
  switch (kind) {
    case 2:
      if (other.major || !SameReligion(us, other) || IsVassal(us)) return false;
      score = relation + LocalRoll() % 50 - us.badboy;
      if (neighbour) score *= 2;
      return true;
    case 3:
      if (other.major || !neighbour || (IsVassal(us) && !IsOverlordOf(us, id))) return false;
      score = (relation + LocalRoll() % 50 - us.badboy) * 2 * 10;
      return true;
    case 9:
      if (HasMilitaryAllianceWith(us, id) || (IsVassal(us) && !IsOverlordOf(us, id))) return false;
      score = relation + LocalRoll() % 50 + us.badboy;
      return true;
    case 10:
      if (IsVassal(us) || MarriedTo(us, id) || !SameReligion(us, other)) return false;
      score = relation + LocalRoll() % 50 + us.badboy;
      return true;
    default:
      return false;
  }
}

}  // namespace

void CProvinceMission::ChooseTarget() {
  SetKindValues();
  target_ = country_ ? country_->capital : 0;
  hasTarget_ = 0;
  if (!country_) return;
  switch (kind_) {
    case 0: ChooseConquest(*this, *country_); break;
    case 1: ChooseKeep(*this, *country_); break;
    case 4: ChooseShipyard(*this, *country_); break;
    case 6: ChooseDiscovery(*this, *country_); break;
    default: ChooseSettlement(*this, *country_); break;
  }
  if (hasTarget_) BuildTexts();
}

void CCountryMission::ChooseTarget() {
  SetKindValues();
  hasTarget_ = 0;
  if (!country_) return;
  i32 best = kNoCountryScore;
  for (u32 id = 1; id <= kLastCountryId; ++id) {
    const CCountry* other = ::qz::GetCountry(id);
    if (!other || other == country_ || !IsRealCountry(id) || !KnowsCountry(*country_, *other)) continue;
    i32 score = 0;
    if (!ScoreCountry(kind_, *country_, *other, score) || score <= best) continue;
    best = score;
    target_ = static_cast<i32>(id);
    hasTarget_ = 1;
  }
  if (hasTarget_) BuildTexts();
}

void CRegionMission::ChooseTarget() {
  SetKindValues();
  hasTarget_ = 0;
  if (!country_) return;
  bool found = false;
  i32 bestScore = 0;
  for (int region = 0; region < kScoredRegions; ++region) {
    const CProvinceList& provinces = RegionProvinces(region);
    const i32 size = static_cast<i32>(provinces.GetCount());
    provinces.Each([&](const CProvince* p) {
      const CCountry* owner = p ? p->GetOwner() : nullptr;
      if (!owner || owner == country_ || !owner->major) return;
      const CProvince* capital = owner->GetCapitalProvince();
      if (capital && capital->region == region) return;
      const i32 score = static_cast<i32>(RelationTowards(*country_, owner->GetCountryId())) - 2 * size;
      if (found && score <= bestScore) return;
      found = true;
      bestScore = score;
      target_ = static_cast<i32>(owner->GetCountryId());
      region_ = region;
    });
  }
  if (!found) return;
  hasTarget_ = 1;
  BuildTexts();
}

}  // namespace qz::missions
