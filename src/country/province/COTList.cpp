#include "country/province/COTList.h"

#include <algorithm>
#include <cmath>

#include "core/base/Diagnostics.h"
#include "country/diplomacy/Relations.h"
#include "country/economy/MerchantEvents.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/object/TagTable.h"
#include "country/province/ProvinceEconomy.h"
#include "country/rulers/CountryReligion.h"
#include "world/map/FixedIds.h"
#include "world/map/MapConstants.h"
#include "world/map/WorldNames.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceServices.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr u32 kNewCentreMessage = 34;
constexpr u32 kLondon = 247;
constexpr u32 kProvincesPerCentre = 25;
constexpr f32 kVictoryLevel = 5.0f;
constexpr f32 kMonthlyVictoryPoints = 0.16f;

bool IsChristian(u32 religion) { return religion <= static_cast<u32>(kOrthodox); }

// What p's owner gains by trading in a centre whose province q is owned by b.
f32 Score(const CProvince& p, const CProvince& q, const CCentreOfTrade& centre) {
  const CCountry* a = p.owner;
  const CCountry* b = q.owner;
  f32 s = 2.0f * GetProvinceValue(q);
  if (a == b && !a->IsNonEuropeanPower()) s += p.continent == kEuropeContinent ? 25.0f : 1000.0f;
  const u32 bId = b ? b->GetCountryId() : 0;
  const CRelations* relations = a->relations.get();
  const CRelation* towardB = relations ? relations->At(bId) : nullptr;
  if (!relations || !relations->IsAtWarWith(bId)) s += 5.0f;
  if (!towardB || (towardB->casusBelli.empty() && towardB->militaryAlliance == 0)) s += 2.0f;
  if (b && relations && relations->IsOverlordOf(bId)) s += 3.0f;
  if (towardB && towardB->dynasticAlliance != 0) s += 2.0f;
  if (b) {
    const u32 ra = a->religion.stateReligion;
    const u32 rb = b->religion.stateReligion;
    if (!IsOtherFaith(ra, rb)) s += 2.0f;
    if (IsChristian(ra) && IsChristian(rb)) s += 25.0f;
    if (relations && relations->IsRefusedTradeBy(bId)) s -= 50.0f;
  }
  // Provinces whose boxes share a centre stand one pixel apart.
  const f64 distance2 = std::max(centre.Distance2(p.provinceId), 1.0);
  return static_cast<f32>(s / std::sqrt(distance2));
}

bool IsOwnedLand(const CProvince& p) { return p.IsLand() && p.owner != nullptr; }

}  // namespace

CCOTList& CentresOfTrade() {
  static CCOTList list;
  return list;
}

bool HostsCentreOfTrade(const CProvince& province) {
  return province.cot != nullptr && province.cot->provinceId == province.provinceId;
}

void CCOTList::Clear() {
  if (ProvinceTable().HasRecords()) {
    for (u32 id = 0; id < kProvinceCount; ++id) GetProvince(id).cot = nullptr;
  }
  for (auto& centre : centres_) centre.reset();
  count_ = 0;
  candidateCount_ = 0;
  cursor_ = 0;
}

std::unique_ptr<CCentreOfTrade> CCOTList::NewCentre(u32 province) const {
  auto centre = std::make_unique<CCentreOfTrade>();
  centre->SetProvinceId(province);
  return centre;
}

bool CCOTList::RegisterCentre(std::unique_ptr<CCentreOfTrade> centre) {
  if (!centre || count_ >= kMaxCentres) {
    DebugTrace("COT: the table is full; a centre is discarded\n");
    return false;
  }
  if (!IsMapProvince(centre->provinceId)) return false;
  CProvince& province = GetProvince(centre->provinceId);
  if (HostsCentreOfTrade(province) && province.cot != centre.get()) {
    DebugTrace("COT: province %u already hosts a centre; another is discarded\n", centre->provinceId);
    return false;
  }
  centre->index = count_;
  province.cot = centre.get();
  centre->SumMerchants();
  centres_[count_++] = std::move(centre);
  return true;
}

CCentreOfTrade* CCOTList::AddCentreOfTrade(u32 id) {
  if (!IsMapProvince(id) || HostsCentreOfTrade(GetProvince(id))) return nullptr;
  // A full table founds nothing, yet the province's news and its owner's
  // merchant still come, as they do for a centre that is founded.
  CCentreOfTrade* centre = nullptr;
  if (count_ < kMaxCentres && RegisterCentre(NewCentre(id))) centre = centres_[count_ - 1].get();
  const CProvince& province = GetProvince(id);
  const ProvinceServices& services = GetProvinceServices();
  if (const u32 local = LocalPlayerCountryId(); local != 0 && province.IsKnownBy(local) && services.postProvinceMessage) {
    services.postProvinceMessage(kNewCentreMessage, id);
  }
  if (CCountry* owner = province.owner) {
    PostLocalMerchantGrant(owner->GetCountryId());
    RouteFirstMerchant(owner->GetCountryId(), id);
  }
  return centre;
}

// A saved game's centres name the provinces that traded with them; the
// game's start takes that instead of scoring.
bool CCOTList::AssignFromSave(u32 id) {
  bool saved = false;
  for (u32 i = 0; i < count_; ++i) {
    CCentreOfTrade* centre = centres_[i].get();
    if (!centre->membersKnown) continue;
    saved = true;
    for (const u32 member : centre->membersRead) {
      if (member == id) {
        GetProvince(id).cot = centre;
        return true;
      }
    }
  }
  return saved;
}

void CCOTList::AssignProvince(u32 id) {
  if (!IsMapProvince(id)) return;
  if (AssignFromSave(id)) {
    if (id == kLastMapProvince) ForgetSavedMembers();
    return;
  }
  CProvince& p = GetProvince(id);
  if (!IsOwnedLand(p) || HostsCentreOfTrade(p)) return;
  CCentreOfTrade* best = nullptr;
  f32 bestScore = 0.0f;
  for (u32 i = 0; i < count_; ++i) {
    CCentreOfTrade* centre = centres_[i].get();
    const f32 s = Score(p, GetProvince(centre->provinceId), *centre);
    if (s > bestScore) {
      best = centre;
      bestScore = s;
    }
  }
  p.cot = best;
}

void CCOTList::BuildCandidates() {
  candidateCount_ = 0;
  cursor_ = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    const CProvince& p = GetProvince(id);
    if (!p.city || !IsOwnedLand(p) || HostsCentreOfTrade(p)) continue;
    candidates_[id] = {id, GetProvinceValue(p)};
    order_[candidateCount_++] = id;
  }
  // Best first; equal scores by province id, so every machine agrees.
  std::sort(order_.begin(), order_.begin() + candidateCount_, [this](u32 a, u32 b) {
    if (candidates_[a].score != candidates_[b].score) return candidates_[a].score > candidates_[b].score;
    return a < b;
  });
}

u32 CCOTList::NextMovingCandidate() {
  while (cursor_ < candidateCount_) {
    const u32 id = order_[cursor_++];
    const CProvince& p = GetProvince(id);
    if (p.cot && !HostsCentreOfTrade(p)) return id;
  }
  return 0;
}

void CCOTList::Replace(u32 index, u32 province) {
  CCentreOfTrade* old = centres_[index].get();
  // Nothing may point at the old centre once it is gone: its traders choose
  // again below.
  for (u32 id = 0; id < kProvinceCount; ++id) {
    if (GetProvince(id).cot == old) GetProvince(id).cot = nullptr;
  }
  centres_[index] = NewCentre(province);
}

void CCOTList::YearlyUpdate() {
  BuildCandidates();
  u32 owned = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) owned += IsOwnedLand(GetProvince(id)) ? 1 : 0;
  const u32 wanted = owned / kProvincesPerCentre;
  if (wanted > count_ && count_ < kMaxCentres) {
    const CProvince& london = GetProvince(kLondon);
    const CCountry* england = GetCountry(kEngland);
    if (london.cot && !HostsCentreOfTrade(london) && england && england->technology &&
        england->technology->GetLevel(kTradeTech) > 3) {
      AddCentreOfTrade(kLondon);
    } else {
      while (cursor_ < candidateCount_) {
        const u32 id = order_[cursor_++];
        if (!HostsCentreOfTrade(GetProvince(id))) {
          AddCentreOfTrade(id);
          break;
        }
      }
    }
  }
  for (u32 i = 0; i < count_; ++i) {
    if (centres_[i]->merchantTotal == 0) {
      const u32 k = NextMovingCandidate();
      if (k != 0) {
        const CProvince& candidate = GetProvince(k);
        const f64 reach = candidates_[k].score - candidate.cot->Distance2(k);
        if (GetProvinceValue(GetProvince(centres_[i]->provinceId)) < reach) Replace(i, k);
      }
    }
    CCentreOfTrade* centre = centres_[i].get();
    GetProvince(centre->provinceId).cot = centre;
    centre->index = i;
    centre->SumMerchants();
  }
  for (u32 id = 0; id <= kLastMapProvince; ++id) AssignProvince(id);
}

void CCOTList::MonthlyUpdate() {
  for (u32 i = 0; i < count_; ++i) {
    CCentreOfTrade* centre = centres_[i].get();
    centre->ResetValues();
    centre->SumMerchants();
    for (u32 slot = 0; slot < CCentreOfTrade::kCountrySlots; ++slot) {
      const CCOTMerchant* record = centre->Merchant(slot);
      CCountry* country = record ? GetCountry(slot) : nullptr;
      if (country && record->level > kVictoryLevel) country->baseVictoryPoints.Add(0, kMonthlyVictoryPoints);
    }
  }
}

void CCOTList::ForgetSavedMembers() {
  for (u32 i = 0; i < count_; ++i) {
    centres_[i]->membersRead.clear();
    centres_[i]->membersKnown = 0;
  }
}

void CCOTList::RecomputeValues() {
  for (u32 i = 0; i < count_; ++i) centres_[i]->value = 0.0f;
  for (u32 id = 1; id < kProvinceCount; ++id) {
    const CProvince& p = GetProvince(id);
    if (p.cot) p.cot->value += GetTradeValue(p) * 12.0f;
  }
}

void CCOTList::RecomputeValuesAtStart() {
  bool kept = false;
  for (u32 i = 0; i < count_; ++i) {
    kept = kept || centres_[i]->valueRead != 0;
    centres_[i]->valueRead = 0;
  }
  if (!kept) RecomputeValues();
}

u32 CCOTList::CountOwnerless() const {
  u32 n = 0;
  for (u32 i = 0; i < count_; ++i) n += GetProvince(centres_[i]->provinceId).owner ? 0 : 1;
  return n;
}

i32 CCOTList::CountAbove(u32 countryId, f32 level) const {
  i32 n = 0;
  for (u32 i = 0; i < count_; ++i) {
    const CCOTMerchant* record = centres_[i]->Merchant(countryId);
    if (record && record->level > level) ++n;
  }
  return n;
}

void CCOTList::TransferMerchants(u32 fromId, u32 toId) {
  if (fromId == toId || fromId >= CCentreOfTrade::kCountrySlots || toId >= CCentreOfTrade::kCountrySlots) return;
  for (u32 i = 0; i < count_; ++i) {
    CCentreOfTrade& centre = *centres_[i];
    std::unique_ptr<CCOTMerchant> taken = std::move(centre.merchants[fromId]);
    if (!taken) continue;
    taken->arrivals.clear();
    std::unique_ptr<CCOTMerchant>& kept = centre.merchants[toId];
    if (!kept) {
      taken->country = toId;
      kept = std::move(taken);
    } else {
      kept->SetLevel(kept->level + taken->level);
      kept->value += taken->value;
    }
    centre.SumMerchants();
  }
}

}  // namespace qz
