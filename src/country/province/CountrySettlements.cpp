// The country's side of its settlements: the treaty zones and what the
// province records and cities ask of countries and their city lists.
#include "country/province/CountrySettlements.h"

#include "core/keywords/StatementReader.h"
#include "country/diplomacy/Relations.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "world/map/FixedIds.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/settlements/City.h"
#include "world/settlements/TradingPost.h"

namespace qz {
namespace {


bool EventFlag(int flag) {
  auto hook = GetProvinceServices().eventFlag;
  return hook && hook(flag);
}

const CSettlement* AsSettlement(const CNamedObject* object) { return dynamic_cast<const CSettlement*>(object); }

void DeleteTradingPost(CTradingPost* post) {
  if (!post) return;
  for (u32 id = 0; id < kCountrySlots; ++id) {
    CCountry* country = GetCountry(id);
    if (country && country->tradingPosts.Contains(static_cast<CNamedObject*>(post))) {
      country->tradingPosts.RemoveAndDelete(post);
      return;
    }
  }
  delete post;
}

// Only the two treaty countries have a zone, and only while the treaty
// holds: every unit's step asks, and the zone's test is the dearest part.
bool IsTreatyCountry(u32 countryId) { return countryId == kSpain || countryId == kPortugal; }

bool TreatyHolds() { return EventFlag(0) && !EventFlag(4); }

bool IsInOwnTreatyZone(u32 countryId, const CProvince& province) {
  return countryId == kSpain ? province.IsInZoneSPA() : province.IsInZonePOR();
}

}  // namespace

bool CCountry::IsTreatyZoneBarred(const CProvince& province) const {
  return IsTreatyCountry(countryId_) && TreatyHolds() && IsInOwnTreatyZone(countryId_, province);
}

bool CCountry::HasTreatyZoneAccess(const CProvince& province) const {
  if (!IsTreatyCountry(countryId_) || !TreatyHolds() || !IsInOwnTreatyZone(countryId_, province)) return false;
  const CCountry* owner = province.GetOwner();
  if (!owner) return true;
  const int faith = owner->religion.stateReligion;
  if (faith != kCatholic && faith != kCounterReformed) return false;
  const CRelation* relation = owner->relations ? owner->relations->At(countryId_) : nullptr;
  return !(relation && relation->militaryAlliance);
}

bool CCountry::MayEnterProvince(const CProvince& province) const {
  const CCountry* owner = province.GetOwner();
  if (!owner) return true;
  // Every answer below is a plain question that opens the way: the cheap
  // and common ones (one's own and one's enemies' land) are asked first.
  if (owner == this || province.GetController() == this) return true;
  const u32 ownerId = owner->GetCountryId();
  if (IsAtWarWith(ownerId) || IsOnSameWarSide(ownerId)) return true;
  if (HasTreatyZoneAccess(province)) return true;
  if (IsAtWar() && IsEmperor() && province.IsImperialProvince()) return true;
  return relations && relations->IsOverlordOf(ownerId);
}

void InstallCountrySettlements() {
  ProvinceServices& s = GetProvinceServices();
  s.setCapitalProvince = [](CCountry* country, u32 provinceId) { country->capital = static_cast<i32>(provinceId); };
  s.recomputeProvinceStatistics = [](CCountry* country) { country->RecomputeProvinceStatistics(); };
  s.isNationalProvince = [](const CCountry* country, u32 provinceId) {
    return country->nationalProvinces.Contains(IntToListValue(static_cast<i32>(provinceId)));
  };
  s.isTreatyZoneBarred = [](const CCountry* country, const CProvince& province) {
    return country->IsTreatyZoneBarred(province);
  };
  s.deleteTradingPost = &DeleteTradingPost;
  s.hasTreatyWith = [](const CCountry* country, u32 otherId) { return country->HasTreatyWith(otherId); };
  s.productionEfficiency = [](const CCountry* country) { return country->GetProductionEfficiency(); };

  CountryHooks& hooks = GetCountryHooks();
  hooks.cityProvince = [](const CNamedObject* settlement) {
    const CSettlement* known = AsSettlement(settlement);
    return known ? known->GetProvinceId() : 0u;
  };
  hooks.markCapital = [](CNamedObject* city) {
    if (auto* known = dynamic_cast<CCity*>(city)) known->MakeCapital();
  };
  hooks.clearCapital = [](CNamedObject* city) {
    if (auto* known = dynamic_cast<CCity*>(city)) known->ClearCapital();
  };
}

}  // namespace qz
