/*
 * Scores provinces for three kinds of expedition and carries each plan from its request to the
 * King through to its end. Start asks for a fleet or an army, the unit arrives through OfferFleet
 * or OfferArmy, and the moved and halted notices then decide whether the plan finishes or is
 * cancelled. The two army plans also tick, to look again at a target or an army between notices.
 * The static scores need only a country and a province, so candidates can be ranked before a plan
 * is started; -1 marks a province that is out of reach or a plan without a country.
 */
#include "ai/colonies/AIExplorePlans.h"

#include <algorithm>

#include "ai/colonies/ColoniesInstaller.h"
#include "ai/colonies/ColonySupport.h"
#include "ai/king/AIKing.h"
#include "country/object/AIPreferences.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/state/GlobalState.h"
#include "military/units/Unit.h"
#include "military/units/UnitOrderChecks.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/provinces/TradeGoods.h"

namespace qz {
namespace {

using colonies::KingOf;

constexpr u32 kExplorerKind = 3;
constexpr u32 kArmyExplorerKind = 2;
constexpr u32 kPortugal = 5;

// A country without preferences gets the base back unchanged, so the scores below still work for
// it.
f32 Interest(const CCountry& country, f32 base, const CProvince& province) {
  return country.aiPreferences ? country.aiPreferences->ScoreProvince(base, province) : base;
}

bool Knows(const CCountry& country, const CProvince& province) { return province.IsKnownBy(country.GetCountryId()); }

// What exploring the zone's region is worth beyond its coasts: the waters
// near home and the Far East nothing, the Portuguese route a little and to
// Portugal only, the rest of the oceans much.
f32 RegionBonus(const CCountry& country, i32 region) {
  if ((region >= 25 && region <= 28) || (region >= 52 && region <= 58)) return 0.0f;
  if (region >= 47 && region <= 51) return country.GetCountryId() == kPortugal ? 10.0f : 0.0f;
  return 100.0f;
}

}  // namespace

void CAIExplorePlanBase::SetUp(CAIAgent* parent, u32 provinceId) {
  SetParent(parent);
  target_ = provinceId;
}

// The trial leaves its province behind as the target, so the last one tried stays until SetUp,
// SetTargetId or another trial replaces it. Without a priority holder the score is lost but the
// target still changes.
void CAIExplorePlanBase::EvaluateTarget(u32 provinceId) {
  target_ = provinceId;
  const f32 score = IsMapProvince(provinceId) ? ScoreTarget(GetProvince(provinceId)) : -1.0f;
  if (CAIPlan* holder = GetPriorityHolder()) holder->SetPriority(score);
}

// One warship or one transport puts every province in reach. Without a capital there is no
// continent to compare, and nothing is ruled out.
bool CAIExplorePlanBase::OutOfReach(const CCountry& country, const CProvince& province) {
  if (country.GetWarshipCount() > 0 || country.GetTransportCount() > 0) return false;
  const CProvince* capital = country.GetCapitalProvince();
  return capital && capital->continent != province.continent;
}

// --- the sea ------------------------------------------------------------------------------

f32 CAISeaExplorePlan::ZoneScore(const CCountry& country, const CProvince& zone) {
  std::vector<const CProvince*> unknown;
  const CProvinceNeighbours& list = zone.Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 id = list.At(i).provinceId;
    if (IsMapProvince(id) && !Knows(country, GetProvince(id))) unknown.push_back(&GetProvince(id));
  }
  // With nothing unknown around it the zone is worth 0, even when it is unknown itself. Leaving
  // here also keeps u above zero for the division below.
  if (unknown.empty()) return 0.0f;
  f32 score = Knows(country, zone) ? 0.0f : 20.0f;
  const f32 u = static_cast<f32>(unknown.size());
  // Dividing by u averages the neighbours, so their number alone does not raise the score. Without
  // preferences, an unowned province with tax 4, price 6 and wilderness 10 gives 10 - 5 = 5, and a
  // poor second one is lifted to 1. Together they add 5/2 + 1/2 = 3, so an unknown zone stands at
  // 23 before the region bonus.
  for (const CProvince* next : unknown) {
    f32 w = static_cast<f32>(next->tax) + (next->goods ? next->goods->price : 0.0f);
    // Doubled before the wilderness is taken off, so foreign ownership does not double the
    // deduction: the 10 above would become 20 - 5 = 15.
    if (next->owner && next->owner != &country) w *= 2.0f;
    w -= static_cast<f32>(next->wilderness / 2);
    w = std::max(w, 1.0f);
    score += Interest(country, w / u, *next);
  }
  if (GlobalState().fantasy == 0) score += RegionBonus(country, zone.region);
  return score;
}

f32 CAISeaExplorePlan::ScoreTarget(const CProvince& province) const {
  return GetCountry() ? ZoneScore(*GetCountry(), province) : -1.0f;
}

void CAISeaExplorePlan::Start() {
  CAIPlan::Start();
  CAIKing* king = KingOf(GetOwner());
  if (king && IsMapProvince(GetTargetId())) king->RequestFleet(*this, 1.0f, 0, &GetProvince(GetTargetId()), kExplorerKind);
}

bool CAISeaExplorePlan::OfferFleet(CUnit& offered) {
  if (!IsRunning() || !OwnFleets().empty() || !Children().empty()) {
    RejectUnit(offered);
    return false;
  }
  // When this yields nothing there is no unit left to reject. From here on the returned fleet is
  // moved, accepted or rejected, not the offered one.
  CUnit* fleet = TakeFleet(offered);
  if (!fleet) return false;
  const int moved = MoveUnitByKind(*fleet, GetTargetId());
  if (moved >= 2) {
    RejectUnit(*fleet);
    return false;
  }
  AcceptUnit(*fleet);
  // A fleet that already stands in the target may have no move to report, so the plan ends here
  // instead of waiting for OnFleetMoved.
  if (moved == 1 && fleet->GetLocation() == GetTargetId()) Finish();
  return true;
}

void CAISeaExplorePlan::OnFleetMoved(CUnit& fleet) {
  if (!IsRunning()) return;
  // The location is tested before the path, since a fleet that has arrived may have an empty path
  // too and would be taken for a stranded one.
  if (fleet.GetLocation() == GetTargetId()) {
    Finish();
  } else if (fleet.Path().empty()) {
    Cancel();
  }
}

void CAISeaExplorePlan::OnFleetHalted(CUnit& /*fleet*/) {
  if (IsRunning()) Cancel();
}

// --- armies ---------------------------------------------------------------------------------

bool CAIArmyExplorePlan::OfferArmy(CUnit& army) {
  // Set before the outcome is known, so a refused army counts as sent too. The land plan's tick
  // relies on it to tell waiting for a first army from having lost it.
  explorerSent_ = 1;
  if (army.GetLocation() == GetTargetId()) {
    AcceptUnit(army);
    if (IsRunning()) Arrived(army);
    return true;
  }
  // Marching is tried first and shipping only when the march fails with a result above 1. A
  // shipped army returns true without AcceptUnit being called here.
  const int moved = MoveArmy(army, GetTargetId());
  if (moved <= 1) {
    AcceptUnit(army);
    return true;
  }
  if (ShipUnit(army, GetTargetId())) return true;
  RejectUnit(army);
  return false;
}

void CAIArmyExplorePlan::OnArmyMoved(CUnit& army) {
  if (!IsRunning()) return;
  if (army.GetLocation() == GetTargetId()) {
    Arrived(army);
  } else if (army.Path().empty()) {
    // A stranded army finishes the plan, where a stranded fleet cancels its own.
    Finish();
  }
}

void CAIArmyExplorePlan::OnArmyHalted(CUnit& /*army*/) {
  if (IsRunning()) Finish();
}

// --- land exploration ---------------------------------------------------------------------------

f32 CAILandExplorePlan::LandScore(const CCountry& country, const CProvince& province) {
  if (OutOfReach(country, province)) return -1.0f;
  if (GlobalState().fantasy != 0) {
    const CProvince* capital = country.GetCapitalProvince();
    const f64 distance = capital ? ProvinceDistance(capital->provinceId, province.provinceId) : 1.0;
    // The nearer the capital the better: distance 4 gives 25, and anything up to 1 gives the full
    // 100, as does a country without a capital.
    return static_cast<f32>(100.0 / std::max(distance, 1.0));
  }
  // The floor of 1 keeps a reachable province above the -1 of an unreachable one, however little
  // the preferences care for it.
  return std::max(Interest(country, 1.0f, province), 1.0f);
}

f32 CAILandExplorePlan::ScoreTarget(const CProvince& province) const {
  return GetCountry() ? LandScore(*GetCountry(), province) : -1.0f;
}

u32 CAILandExplorePlan::GatheringProvince() const {
  const CCountry* country = GetCountry();
  if (!country) return 0;
  u32 gathering = 0;
  if (IsMapProvince(GetTargetId())) {
    const CProvinceNeighbours& list = GetProvince(GetTargetId()).Neighbours();
    for (int i = 0; i < list.GetCount(); ++i) {
      const u32 id = list.At(i).provinceId;
      if (IsMapProvince(id) && GetProvince(id).IsLand() && Knows(*country, GetProvince(id))) gathering = id;
    }
  }
  // Province id 0 stands for none found. If the capital is missing as well, 0 goes back to Start,
  // which then asks for the army without a gathering place.
  if (gathering != 0) return gathering;
  const CProvince* capital = country->GetCapitalProvince();
  return capital ? capital->provinceId : 0;
}

void CAILandExplorePlan::Start() {
  const u32 gathering = GatheringProvince();
  CAIPlan::Start();
  if (CAIKing* king = KingOf(GetOwner())) {
    king->RequestArmy(*this, 4000.0f, 1, 1, IsMapProvince(gathering) ? &GetProvince(gathering) : nullptr,
                      kArmyExplorerKind);
  }
  ScheduleTick(static_cast<u32>(30 + AIRoll() % 30));
}

void CAILandExplorePlan::OnTick(u32 /*payload*/) {
  // Booked before the checks, so a plan that goes on waiting is sure of its next tick.
  ScheduleTick(static_cast<u32>(30 + AIRoll() % 30));
  const CCountry* country = GetCountry();
  if (!country || !RejectedUnits().empty()) {
    Cancel();
    return;
  }
  // The target may become known by other means than this plan's army, and then nothing is left to
  // explore.
  if (IsMapProvince(GetTargetId()) && Knows(*country, GetProvince(GetTargetId()))) {
    Cancel();
    return;
  }
  // Before any army was offered the plan simply waits. Afterwards a remaining child keeps it alive
  // even when it holds no army itself.
  if (HasSentExplorer() && OwnArmies().empty() && Children().empty()) Cancel();
}

void CAILandExplorePlan::Arrived(CUnit& /*army*/) { Finish(); }

// --- natives ------------------------------------------------------------------------------------

f32 CAINativePlan::NativeScore(const CCountry& country, const CProvince& province) {
  if (OutOfReach(country, province)) return -1.0f;
  return static_cast<f32>(province.natives);
}

f32 CAINativePlan::ScoreTarget(const CProvince& province) const {
  return GetCountry() ? NativeScore(*GetCountry(), province) : -1.0f;
}

f32 CAINativePlan::StrengthWanted(const CProvince& province) { return static_cast<f32>(province.natives) * 150.0f; }

void CAINativePlan::Start() {
  CAIPlan::Start();
  if (CAIKing* king = KingOf(GetOwner()); king && IsMapProvince(GetTargetId())) {
    CProvince& target = GetProvince(GetTargetId());
    // The strength follows the natives at the time of the request: 20 of them ask for 3000. It is
    // not adjusted if their number changes later.
    king->RequestArmy(*this, StrengthWanted(target), 1, 1, &target, 0);
  }
  ScheduleTick(static_cast<u32>(10 + AIRoll() % 15));
}

void CAINativePlan::OnTick(u32 /*payload*/) {
  ScheduleTick(static_cast<u32>(20 + AIRoll() % 10));
  if (OwnArmies().empty()) return;
  CUnit& army = *OwnArmies().front();
  // An army in the target attacks again on each tick, because a requested attack does not end the
  // plan. Only the front army is looked at.
  if (army.GetLocation() == GetTargetId()) {
    AttackNatives(army);
  } else if (army.Path().empty()) {
    Finish();
  }
}

void CAINativePlan::AttackNatives(CUnit& army) {
  if (!IsRunning()) return;
  if (GetCountry() && CanAttackNatives(army)) {
    ++ColonyCounts().nativeAttacks;
    GetCountry()->RequestNativeAttack(army.GetLocation());
    return;
  }
  // The way out of the repeated attacks: the plan ends once CanAttackNatives refuses the army or
  // there is no country to ask.
  Finish();
}

}  // namespace qz
