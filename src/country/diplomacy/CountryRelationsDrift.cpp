// The monthly drift of a country's relations: toward the diplomatic
// matrix's leaning, pushed by alliances, refusals, wars, badboy, technology
// and religion, never faster than 5/12 a month.
#include <algorithm>

#include "country/diplomacy/DiplomaticMatrix.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/TechBase.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kLastCountryId = 98;
constexpr f32 kMaxDrift = 0.41666666f;

i32 TechLead(const CCountry& a, const CCountry& k) {
  const auto lead = [&](u32 track) { return a.technology->GetLevel(track) - k.technology->GetLevel(track); };
  i32 t = 0;
  if (lead(kLandTech) > 2) ++t;
  if (lead(kNavalTech) > 2) ++t;
  if (lead(kTradeTech) > 2) ++t;
  if (lead(kInfraTech) > 0) ++t;
  return t;
}

bool PeaceOfReligion() {
  auto hook = GetProvinceServices().eventFlag;
  return hook && hook(4);
}

bool InRange(u32 faith, u32 low, u32 high) { return faith >= low && faith <= high; }

}  // namespace

bool CCountry::IsReligiousEnemyOf(u32 id) const {
  const CCountry* other = GetCountry(id);
  if (!other) return true;
  const u32 r = religion.stateReligion;
  const u32 s = other->religion.stateReligion;
  if (!PeaceOfReligion() && ((InRange(r, 0, 1) && InRange(s, 2, 3)) || (InRange(s, 0, 1) && InRange(r, 2, 3)))) return true;
  if ((InRange(r, 5, 6) && InRange(s, 0, 4)) || (InRange(s, 5, 6) && InRange(r, 0, 4))) return true;
  if ((r == kPagan) != (s == kPagan)) return true;
  return (r == kSunni && s == kShiite) || (r == kShiite && s == kSunni);
}

void CCountry::ChangeRelation(u32 otherId, f32 amount) {
  CCountry* other = GetCountry(otherId);
  CRelation* mine = relations ? relations->At(otherId) : nullptr;
  CRelation* theirs = other && other->relations ? other->relations->At(countryId_) : nullptr;
  if (!mine) return;
  mine->SetValue(mine->GetValue() + amount);
  if (theirs) theirs->SetValue(mine->GetValue());
}

void CCountry::UpdateRelationsMonthly() {
  if (!relations || !technology) return;
  for (u32 id = 0; id <= kLastCountryId; ++id) {
    // The country's own record is walked too: it knows its own capital, and
    // its record toward itself moves like any other.
    CCountry* k = GetCountry(id);
    if (!k) continue;
    const u32 capitalId = static_cast<u32>(k->capital);
    if (capitalId > kLastMapProvince || !GetProvince(capitalId).IsKnownBy(countryId_)) continue;
    const CRelation* r = relations->At(id);
    if (!r) continue;
    const f32 m = static_cast<f32>(DiplomaticMatrixCell(countryId_, id));
    f32 d = 0.0f;
    if (m < 0.0f) d = -0.05f;
    if (m > 0.0f) d = 0.05f;
    if (r->militaryAlliance) d += 0.25f;
    if (r->dynasticAlliance) d += 0.25f;
    if (relations->RefusesTradeWith(id)) d -= 0.1f;
    if (relations->IsAtWarWith(id)) d -= 0.1f;
    if (k->badboy > 10) d -= 0.5f;
    if (k->badboy > 15) d -= 0.5f;
    if (k->badboy > 20) d -= 0.5f;
    if (r->holdsNationalProvince) d -= 0.5f;
    if ((id < neighbourFlags.size() && neighbourFlags[id]) || k->totalProvinceValue > 200) {
      if (k->technology) d += static_cast<f32>(TechLead(*this, *k)) * 0.083333336f;
    }
    const u32 faith = k->religion.stateReligion;
    if (faith != kPagan) d += religion.GetAttitude(faith) * 0.025f;
    if (IsReligiousEnemyOf(id)) d -= 0.1f;
    const f32 v = r->GetValue();
    if (v > m) d -= 0.02f;
    d = std::clamp(d, -kMaxDrift, kMaxDrift);
    if (v > m && d > 0.0f) d = 0.0f;
    ChangeRelation(id, d);
  }
}

}  // namespace qz
