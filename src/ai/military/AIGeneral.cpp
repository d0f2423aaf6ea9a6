#include "ai/military/AIGeneral.h"

#include <algorithm>
#include <deque>

#include "ai/agents/AIChannels.h"
#include "ai/king/AIKing.h"
#include "ai/military/AIDefencePlan.h"
#include "ai/military/AIMilitaryPlan.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/object/CountryTable.h"
#include "country/province/ProvinceEconomy.h"
#include "country/province/Territory.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr int kGeneralLandAttackType = 2;
constexpr int kGeneralConquestType = 11;
constexpr int kGeneralInvasionType = 16;
constexpr u32 kGeneralLastCountryId = 98;
// The nearness to the front counts nothing from this many map pixels on.
constexpr f64 kGeneralFarthest = 400.0;
// More than this share of the front lost calls for invasions.
constexpr f64 kGeneralLostShare = 0.25;

bool GeneralHasUnitsOf(const CProvince& province, u32 countryId) {
  bool found = false;
  province.units->Each([&](CUnit* unit) {
    if (unit && unit->GetOwnerId() == countryId) found = true;
  });
  return found;
}

}  // namespace

// --- set-up and life -------------------------------------------------------------------------

void CAIGeneral::SetUp(CTerritory& front) {
  CAIKing& king = King();
  for (const int kind : {kLandAttack, kConquest, kDefence, kInvasion}) {
    SetTemplate(kind, CAIMilitaryPlan::Make(kind, &king).release());
  }
  StartFront(front);
  SubscribeAlso({ai_channel::kUnitMoved, ai_channel::kController, ai_channel::kSiege, ai_channel::kArmyOrdered});
  if (front.provinces.empty()) return;
  CAIMilitaryPlan* defence = CAIMilitaryPlan::Make(kDefence, &king).release();
  if (!defence) return;
  defence->SetParent(this);
  defence->EvaluateTarget(front.provinces.front(), &front);
  AddChild(defence);
  defence->Start();
}

void CAIGeneral::OnTick(u32 payload) {
  if (payload == 1) CheckFront();
  CAIMilitaryMinister::OnTick(payload);
}

bool CAIGeneral::ReceiveUnit(CUnit& unit) {
  if (OfferUnit(unit)) return true;
  RejectUnit(unit);
  return false;
}

void CAIGeneral::ChooseRallyProvince() {
  CProvince* best = nullptr;
  f32 bestScore = 0.0f;
  for (CProvince* province : FrontProvinces()) {
    if (!province || province->controller != GetCountry() || !GetCountry()) continue;
    f32 score = GetTotalIncome(*province) + 2.0f * static_cast<f32>(province->GetFortLevel());
    if (province->IsCoastal()) score -= 4.0f;
    if (province->HasForeignLandBorder()) score -= 10.0f;
    if (province->HasBarrack()) score += 10.0f;
    if (!best || score > bestScore) {
      best = province;
      bestScore = score;
    }
  }
  SetRallyProvince(best);
}

// --- worth ---------------------------------------------------------------------------------

f32 CAIGeneral::ProvinceValue(const CProvince& province) const {
  const CCountry* country = GetCountry();
  if (!country) return 0.0f;
  // Enemies weigh double; our own units and those of our war side not at all.
  const CUnitStrengths sums = province.SumUnitStrengths(country);
  const f64 threat = std::min(1.0, 0.0001 * sums.atWar + 0.00005 * sums.neutral);
  f64 nearness = 0.0;
  if (province.owner == country) {
    nearness = 1.0;
  } else if (province.IsFriendlyFor(country)) {
    nearness = 0.9;
  } else {
    f64 nearest = kGeneralFarthest;
    for (const CProvince* member : FrontProvinces()) {
      if (member) nearest = std::min(nearest, MapDistance(province.GetCentre(), member->GetCentre()) * 100.0);
    }
    nearness = std::max(0.0, 1.0 - 0.0025 * nearest);
  }
  return static_cast<f32>(0.6 * threat + 0.4 * nearness);
}

// --- war and peace -------------------------------------------------------------------------

bool CAIGeneral::ConsiderWar() {
  const CCountry* country = GetCountry();
  if (!country) return false;
  bool taken = false;
  for (u32 id = 1; id <= kGeneralLastCountryId; ++id) {
    if (!qz::GetCountry(id) || !country->IsAtWarWith(id)) continue;
    std::vector<CProvince*> where;
    for (CProvince* province : FrontProvinces()) {
      if (province && GeneralHasUnitsOf(*province, id)) where.push_back(province);
    }
    if (!where.empty() && ConsiderProvinces(kLandAttack, where)) taken = true;
  }
  return taken;
}

bool CAIGeneral::ConsiderProvinceAttack(CProvince& province) {
  if (province.IsSea()) return false;
  return ConsiderProvince(kLandAttack, province);
}

bool CAIGeneral::ConsiderProvinceConquest(CProvince& province) {
  if (province.IsSea()) return false;
  return ConsiderProvince(kConquest, province);
}

bool CAIGeneral::ConsiderAttacks() {
  const bool inFront = ConsiderProvinces(kConquest, FrontProvinces());
  const bool beyond = FindConquestTarget();
  return inFront || beyond;
}

bool CAIGeneral::ConsiderConquestsIn(const CTerritory& territory) {
  return ConsiderProvinces(kConquest, territory.provinces);
}

bool CAIGeneral::FindConquestTarget() {
  CTerritory* front = GetFront();
  const CCountry* country = GetCountry();
  if (!front || !country) return false;
  // The territories seen live in this call only: nothing is left marked
  // on any way out.
  std::vector<const CTerritory*> seen{front};
  const auto mark = [&seen](const CTerritory* territory) {
    if (std::find(seen.begin(), seen.end(), territory) != seen.end()) return false;
    seen.push_back(territory);
    return true;
  };
  const auto ownerId = [](const CTerritory& territory) {
    const CCountry* owner = territory.GetOwner();
    return owner ? owner->GetCountryId() : 0u;
  };
  const auto atWar = [&](const CTerritory& territory) {
    const u32 id = ownerId(territory);
    return id != 0 && country->IsAtWarWith(id);
  };
  bool taken = false;
  for (CTerritory* next : OrderedNeighbours(*front)) {
    if (next->kind != CTerritory::kLand || !atWar(*next)) continue;
    if (ConsiderConquestsIn(*next)) {
      mark(next);
      taken = true;
    }
  }
  std::deque<const CTerritory*> queue{front};
  while (!queue.empty()) {
    const CTerritory* at = queue.front();
    queue.pop_front();
    if (atWar(*at) && !at->HoldsOwnerCapital() && ConsiderConquestsIn(*at)) return true;
    for (const CTerritory* next : OrderedNeighbours(*at)) {
      if (next->kind != CTerritory::kLand || !mark(next)) continue;
      const u32 id = ownerId(*next);
      const bool ours = next->GetOwner() == country;
      if (!ours && !atWar(*next) && !(id != 0 && country->IsOnSameWarSide(id))) continue;
      // A capital's land is fought for at once, our own or an ally's too
      // when the enemy holds some of it.
      if (next->HoldsOwnerCapital() && ConsiderConquestsIn(*next)) return true;
      queue.push_back(next);
    }
  }
  return taken;
}

void CAIGeneral::ConsiderPeace() {
  const CCountry* country = GetCountry();
  if (!country || country->IsAtWar()) return;
  if (auto* defence = dynamic_cast<CAIDefencePlan*>(FindDefencePlan())) defence->PeaceReplan();
}

void CAIGeneral::ConsiderDefence() {
  if (auto* defence = dynamic_cast<CAIDefencePlan*>(FindDefencePlan())) defence->CancelGarrisons();
}

void CAIGeneral::OnPlanEnded(int planType, CProvince* province, bool /*succeeded*/) {
  if (!province || !province->owner || !GetCountry()) return;
  bool taken = false;
  if (planType == kGeneralLandAttackType) {
    taken = ConsiderProvince(kConquest, *province);
  } else if (planType == kGeneralConquestType) {
    if (GetCountry()->IsAtWarWith(province->owner->GetCountryId()) && province->territory) {
      taken = ConsiderProvinces(kConquest, province->territory->provinces);
    }
  } else if (planType == kGeneralInvasionType) {
    CheckFront();
    return;
  }
  if (taken) return;
  ConsiderWar();
  ConsiderAttacks();
}

void CAIGeneral::CheckFront() {
  const std::vector<CProvince*> provinces = FrontProvinces();
  // An empty front has nothing to take back.
  if (provinces.empty()) return;
  std::size_t lost = 0;
  for (const CProvince* province : provinces) {
    if (province && (province->controller != GetCountry() || province->IsBesieged())) ++lost;
  }
  if (static_cast<f64>(lost) / static_cast<f64>(provinces.size()) > kGeneralLostShare) ConsiderProvinces(kInvasion, provinces);
}

int CAIGeneral::ProvinceStatus(const CProvince& province) const {
  const CCountry* country = GetCountry();
  if (!country || province.owner != country) return 0;
  for (const CNeighbourRecord& record : province.Neighbours().Records()) {
    if (record.provinceId == 0 || !IsMapProvince(record.provinceId)) continue;
    const CProvince& next = GetProvince(record.provinceId);
    if (next.terrain > 4 || next.owner != country) return 2;
  }
  return 3;
}

// --- the front's provinces -----------------------------------------------------------------

CProvince* CAIGeneral::FrontProvince(u32 provinceId) const {
  if (!IsStarted() || GetPlanLimit() == 0 || !IsMapProvince(provinceId)) return nullptr;
  CProvince& province = GetProvince(provinceId);
  return GetFront() && province.territory == GetFront() ? &province : nullptr;
}

void CAIGeneral::OnControllerChanged(u32 /*country*/, u32 provinceId) {
  CProvince* province = FrontProvince(provinceId);
  if (!province) return;
  if (!ConsiderProvince(kConquest, *province)) ConsiderProvince(kInvasion, *province);
}

void CAIGeneral::OnFrontEvent(u32 provinceId) {
  CProvince* province = FrontProvince(provinceId);
  if (!province || ConsiderProvince(kConquest, *province)) return;
  ConsiderProvince(kLandAttack, *province);
  ConsiderProvince(kInvasion, *province);
}

// --- the General for a war front -------------------------------------------------------------

void CAIWarFrontGeneral::SetUp(CTerritory& front) {
  CAIGeneral::SetUp(front);
  CheckFront();
}

void CAIWarFrontGeneral::OnProvinceOwnerChanged(u32 country, u32 province) {
  if (!IsStarted()) return;
  if (!GetFront() || GetFront()->provinces.empty()) {
    Cancel();
    return;
  }
  CAIGeneral::OnProvinceOwnerChanged(country, province);
}

void CAIWarFrontGeneral::OnPeaceBetween(u32 a, u32 b) {
  if (!IsStarted()) return;
  const bool emptied = !GetFront() || GetFront()->provinces.empty();
  if (!IsMine(a) && !IsMine(b)) {
    if (emptied) Cancel();
    return;
  }
  const CCountry* owner = emptied ? nullptr : GetFront()->GetOwner();
  const u32 ownerId = owner ? owner->GetCountryId() : 0;
  if (ownerId != 0 && (ownerId == a || ownerId == b)) {
    // The war over this front is decided: the King forgets the General as
    // it hears of the finish.
    Finish();
    return;
  }
  CAIGeneral::OnPeaceBetween(a, b);
}

}  // namespace qz
