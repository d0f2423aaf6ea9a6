// The military plans' common machinery: the stack, the strength reckoning,
// the unit claims, engaging, and the news of units and battles.
#include "ai/military/AIMilitaryPlan.h"

#include <algorithm>
#include <cmath>

#include "ai/agents/AIChannels.h"
#include "ai/agents/AIMinister.h"
#include "ai/king/AIKing.h"
#include "ai/military/AIDefencePlan.h"
#include "ai/military/AILandPlans.h"
#include "ai/military/AINavalPlans.h"
#include "ai/military/MilitaryPlanSupport.h"
#include "country/object/Country.h"
#include "military/combat/Combat.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// The position in the table is the kind and the value is the plan type, so the order must follow
// the kind numbers. KindOfType(15), for instance, walks to index 5, and TypeOfKind(5) gives 15
// back. The entries 14, 15 and 3 also have to agree with kPlanType in the naval plan classes.
constexpr std::array<int, CAIMilitaryPlan::kKindCount> kTypeOfKind = {2, 11, 12, 16, 14, 15, 3};

// The newest stamp of the unit lists at the target and beside it, those the
// required strength is counted from. A list that changes takes a stamp
// above every stamp before, so this stays the same only while none of them
// changed.
u64 NewestStampAround(const CProvince& target) {
  u64 newest = target.units->Stamp();
  for (const CNeighbourRecord& record : target.Neighbours().Records()) {
    // A neighbour record with province 0 leads nowhere and is skipped. With stamps 40 at the
    // target and 52 and 47 beside it the result is 52, and any later change lifts it above 52.
    if (record.provinceId != 0) newest = std::max(newest, GetProvince(record.provinceId).units->Stamp());
  }
  return newest;
}

}  // namespace

// One shared set of hooks, built on first use. The pointers start out null, so a caller has to
// test a hook before calling it.
AIMilitaryPlanHooks& GetAIMilitaryPlanHooks() {
  static AIMilitaryPlanHooks hooks;
  return hooks;
}

std::unique_ptr<CAIMilitaryPlan> CAIMilitaryPlan::Make(int kind, CAIAgent* owner) {
  switch (kind) {
    case kLandAttack: return std::make_unique<CAILandAttackPlan>(owner);
    case kConquest: return std::make_unique<CAIConquestPlan>(owner);
    case kDefence: return std::make_unique<CAIDefencePlan>(owner);
    case kInvasion: return std::make_unique<CAIInvasionPlan>(owner);
    case kBreakBlockade: return std::make_unique<CAIBreakBlockadePlan>(owner);
    case kBlockade: return std::make_unique<CAIBlockadePlan>(owner);
    case kNavalAttack: return std::make_unique<CAINavalAttackPlan>(owner);
    default: return nullptr;
  }
}

int CAIMilitaryPlan::KindOfType(int planType) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (kTypeOfKind[static_cast<std::size_t>(kind)] == planType) return kind;
  }
  return -1;
}

int CAIMilitaryPlan::TypeOfKind(int kind) {
  return kind >= 0 && kind < kKindCount ? kTypeOfKind[static_cast<std::size_t>(kind)] : -1;
}

CAIMilitaryPlan::CAIMilitaryPlan(CAIAgent* owner) : CAIProvincePlan(owner) {}

// The stack never owns its units: it only forgets them.
CAIMilitaryPlan::~CAIMilitaryPlan() = default;

// The static cast rests on the IsKing test: any other owner, or none, gives null, and callers must
// be ready for that. The const_cast is there so that const methods can use GetOwner too.
CAIKing* CAIMilitaryPlan::King() const {
  CAIAgent* owner = const_cast<CAIMilitaryPlan*>(this)->GetOwner();
  return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr;
}

CAIMinister* CAIMilitaryPlan::Minister() const {
  // The climb starts at the parent, so the plan itself is never asked, and the nearest minister
  // above it wins.
  for (CAIAgent* agent = GetParent(); agent; agent = agent->GetParent()) {
    if (CAIMinister* minister = agent->AsMinister()) return minister;
  }
  return nullptr;
}

// Above 1 when the enemy's morale is the better one: 0.6 against our 0.5 gives 1.2, which makes
// his strength count for a fifth more.
f32 CAIMilitaryPlan::MoraleRatio(const CCountry* enemy) const {
  return military::SafeRatio(Morale(enemy), Morale(GetCountry()));
}

// --- strength ----------------------------------------------------------------------------

f32 CAIMilitaryPlan::EnemyStrengthAtTarget() const {
  const CProvince* target = GetTargetProvince();
  if (!target || !GetCountry()) return 0.0f;
  const military::CHostile hostile = military::HostileIn(*target, *GetCountry());
  if (!hostile.owner) return 0.0f;
  // Only the target province counts here, without the neighbours and the margin that
  // ComputeRequiredStrength adds. This is the bar for engaging, not for asking for units.
  return (hostile.fire + hostile.shock) * MoraleRatio(hostile.owner);
}

// The stack is rebuilt from the two unit lists at each call, which is what keeps departed units
// out of it. The reference returned is to the one shared member, so the next call refills what an
// earlier caller still holds.
const CUnitStack& CAIMilitaryPlan::UnitStack() const {
  stack_.ForEachUnit([&](CUnit* unit) { stack_.Remove(unit); });
  auto* self = const_cast<CAIMilitaryPlan*>(this);
  for (CUnit* unit : self->OwnArmies()) stack_.Add(unit);
  for (CUnit* unit : self->OwnFleets()) stack_.Add(unit);
  return stack_;
}

// Looks in the unit lists themselves and leaves stack_ alone, so it can be asked while the units
// of the stack are being worked through.
bool CAIMilitaryPlan::HoldsInStack(const CUnit& unit) const {
  auto* self = const_cast<CAIMilitaryPlan*>(this);
  const auto has = [&](const std::vector<CUnit*>& list) {
    return std::find(list.begin(), list.end(), &unit) != list.end();
  };
  return has(self->OwnArmies()) || has(self->OwnFleets());
}

f32 CAIMilitaryPlan::CurrentStrength() const { return UnitStack().TotalStrength(); }

f32 CAIMilitaryPlan::UnitStrength() const {
  f32 sum = 0.0f;
  UnitStack().ForEachUnit([&](CUnit* unit) { sum += unit->GetStrengthF(); });
  return sum;
}

// Hostile strength at the target counts in full and that in each neighbour at three quarters. With
// 16 at the target, 8 in one neighbour and a morale ratio of 1.2 the sum is 16 + 6 = 22, weighed
// to 26.4, and the margin of one half makes it 39.6.
void CAIMilitaryPlan::ComputeRequiredStrength() {
  const CProvince* target = GetTargetProvince();
  if (!target || !GetCountry()) {
    required_ = 0.0f;
    return;
  }
  military::CHostile at = military::HostileIn(*target, *GetCountry());
  f32 strength = at.fire + at.shock;
  const CCountry* enemy = at.owner;
  for (const CNeighbourRecord& record : target->Neighbours().Records()) {
    if (record.provinceId == 0) continue;
    const military::CHostile near = military::HostileIn(GetProvince(record.provinceId), *GetCountry());
    strength += 0.75f * (near.fire + near.shock);
    // One country's morale stands for all hostile units: the owner found at the target, or else
    // the first one found among the neighbours. If there is none, the sum stays unweighed.
    if (!enemy) enemy = near.owner;
  }
  if (enemy) strength *= MoraleRatio(enemy);
  required_ = strength * 1.5f;
}

bool CAIMilitaryPlan::IsStrongEnough() const {
  // An engaged plan answers no, whatever its strength. The comparison below is strict, so a plan
  // without units does not engage even where the enemy strength is 0.
  if (IsEngaged()) return false;
  return UnitStrength() > EnemyStrengthAtTarget();
}

bool CAIMilitaryPlan::IsTargetClear() const {
  const CProvince* target = GetTargetProvince();
  const CCountry* country = GetCountry();
  if (!target || !country) return true;
  // Clear does not have to mean empty: a target that our country may not enter counts as clear
  // even with enemy units in it. A missing target or country counts as clear as well, which lets
  // BaseTick end such a plan.
  return !(target->HasEnemyUnitOf(country->GetCountryId()) && country->MayEnterProvince(*target));
}

bool CAIMilitaryPlan::MayPursueTo(const CProvince& /*province*/) { return false; }

void CAIMilitaryPlan::ReckonRequiredStrength() {
  const CProvince* target = GetTargetProvince();
  const CCountry* country = GetCountry();
  // Scope 0 means that nothing may be kept, either because no hand-out is running or because there
  // is no target or country. The kept figure is then dropped and the strength worked out anew.
  const u64 scope = country && target ? military::HostileMemoScopeFor(*country) : 0;
  if (scope == 0) {
    kept_ = {};
    ComputeRequiredStrength();
    return;
  }
  const u64 stamp = NewestStampAround(*target);
  // All three must match: the same hand-out, the same target and unchanged unit lists around it.
  // The figure is put back into required_ because DropRequirement or SetRequiredStrength may have
  // altered it meanwhile.
  if (kept_.scope == scope && kept_.target == target && kept_.stamp == stamp) {
    required_ = kept_.required;
    return;
  }
  ComputeRequiredStrength();
  kept_ = {scope, target, stamp, required_};
}

// The order matters, since the request is the gap between required_ and the stack and would
// otherwise be filed from the old figure.
void CAIMilitaryPlan::Reckon() {
  ReckonRequiredStrength();
  RequestReinforcements();
}

void CAIMilitaryPlan::RequestReinforcements() {
  if (!IsStarted()) return;
  CAIKing* king = King();
  // What the stack does not cover yet.
  const f32 missing = required_ - CurrentStrength();
  const u32 resource = IsNavalPlan() ? ai_resource::kFleets : ai_resource::kArmies;
  // A claim already filed is adjusted in place, so repeated reckoning does not pile up claims with
  // the King. With 39.6 required and 30 in the stack it is set to 9.6; a gap of 1 or less clears
  // it.
  if (CAIBudgetAccount* claim = GetClaim(resource)) {
    if (missing > 1.0f) {
      claim->SetAmount(missing);
    } else {
      claim->Clear();
    }
    return;
  }
  // Written as a negation so that a gap that is not a number files nothing either.
  if (!(missing > 1.0f) || !king) return;
  const u32 kind = military::kClaimKind;
  if (IsNavalPlan()) {
    king->RequestFleet(*this, missing, 0, GetTargetProvince(), kind);
  } else {
    king->RequestArmy(*this, missing, 1, 1, GetTargetProvince(), kind);
  }
}

void CAIMilitaryPlan::RequestUnitLike(const CUnit& unit) {
  CAIKing* king = King();
  if (!king) return;
  if (const CLandUnit* army = unit.AsLandUnit()) {
    // An army is claimed by its weighted strength, with both weights at 1, whereas a fleet is
    // claimed by its plain strength value.
    king->RequestArmy(*this, army->WeightedStrength(1.0f, 1.0f), 1, 1, GetTargetProvince(), military::kClaimKind);
  } else {
    king->RequestFleet(*this, unit.GetStrengthF(), 0, GetTargetProvince(), military::kClaimKind);
  }
}

void CAIMilitaryPlan::DropRequirement() {
  required_ = 0.0f;
  // Only the money claim is cleared here. A claim for armies or fleets stays as it is until
  // RequestReinforcements next runs.
  if (CAIBudgetAccount* money = GetClaim(ai_resource::kMoney)) money->Clear();
}

// --- units -------------------------------------------------------------------------------

bool CAIMilitaryPlan::SendToTarget(CUnit& unit) {
  const CProvince* target = GetTargetProvince();
  if (!target) return false;
  const u32 goal = target->provinceId;
  // An order the unit already follows to the target is the plan's order too;
  // any other order (a scenario's march elsewhere) is replaced whole.
  if (!unit.Path().empty() && unit.Path().back() == goal) return true;
  if (unit.GetLocation() == goal) {
    // Standing in the target: the plan's order is to stay.
    if (!unit.Path().empty()) HaltUnit(unit);
    // Already being there counts as success; otherwise ReceiveUnit would reject the unit and
    // Engage would hand it back to the King.
    return true;
  }
  const int result = MoveUnitByKind(unit, goal);
  // Results 0 and 1 both count as the order being taken; any other means the unit cannot go.
  return result == 0 || result == 1;
}

bool CAIMilitaryPlan::IsOnOperationElsewhere(const CUnit& unit) const {
  const CProvince* target = GetTargetProvince();
  const CCountry* country = GetCountry();
  if (!target || !country) return false;
  // The last province of the path is where the unit is heading. Since 0 is no real province, it
  // serves as the mark for a unit without orders.
  u32 goal = unit.Path().empty() ? 0 : unit.Path().back();
  if (goal == 0) {
    // Sitting before a city it besieges.
    const auto* combat = dynamic_cast<const CCombat*>(unit.GetCombat());
    // Only the besieging side counts: a unit shut up in the city, or one in a field battle, is not
    // on an operation of its own.
    if (!combat || !IsSiegeKind(combat->Kind()) || !combat->Attacker().units.Contains(&unit)) return false;
    goal = unit.GetLocation();
  }
  if (goal == target->provinceId || !IsMapProvince(goal)) return false;
  const CCountry* holder = GetProvince(goal).controller;
  return holder && country->IsAtWarWith(holder->GetCountryId());
}

// The order is given before the unit is taken, so one that cannot reach the target never joins the
// plan. After a refusal the strength is reckoned again, so that the claim still covers the gap.
bool CAIMilitaryPlan::ReceiveUnit(CUnit& unit) {
  if (!SendToTarget(unit)) {
    RejectUnit(unit);
    Reckon();
    return false;
  }
  AcceptUnit(unit);
  // The answer is read from the unit's agent after the acceptance, not assumed.
  return unit.GetAgent() == this;
}

bool CAIMilitaryPlan::OfferArmy(CUnit& unit) {
  if (IsNavalPlan() || !IsStarted() || IsCancelled() || IsFinished()) return false;
  return ReceiveUnit(unit);
}

bool CAIMilitaryPlan::OfferFleet(CUnit& unit) {
  if (!IsNavalPlan() || !IsStarted() || IsCancelled() || IsFinished()) return false;
  // From here on the plan works with the fleet that TakeFleet returns and no longer with the one
  // offered; null ends the offer.
  CUnit* kept = TakeFleet(unit);
  return kept && ReceiveUnit(*kept);
}

void CAIMilitaryPlan::UnitLeft(CUnit& unit) {
  // Makes a second call for the same unit harmless: when a release is followed by the news of the
  // deletion, the unit is no longer in the lists and nothing is reckoned twice.
  if (!HoldsInStack(unit)) return;
  if (unit.IsNaval()) {
    // The base class is named on purpose. A plain ReleaseFleet would come back to UnitLeft with
    // the unit still in the list, and so on without end.
    CAIProvincePlan::ReleaseFleet(unit);
  } else {
    CAIProvincePlan::ReleaseArmy(unit);
  }
  if (IsStarted() && !IsFinished() && !IsCancelled()) Reckon();
}

void CAIMilitaryPlan::ReleaseArmy(CUnit& unit) { UnitLeft(unit); }
void CAIMilitaryPlan::ReleaseFleet(CUnit& unit) { UnitLeft(unit); }

// Released before the news: a held unit has left already.
void CAIMilitaryPlan::OnArmyDeleted(CUnit& unit) { UnitLeft(unit); }
void CAIMilitaryPlan::OnFleetDeleted(CUnit& unit) { UnitLeft(unit); }

void CAIMilitaryPlan::Engage() {
  engaged_ = 1;
  if (!GetTargetProvince()) return;
  // The units are copied first because sending them off or offering them to the King can change
  // the lists behind the stack.
  std::vector<CUnit*> units;
  UnitStack().ForEachUnit([&](CUnit* unit) { units.push_back(unit); });
  CAIKing* king = King();
  for (CUnit* unit : units) {
    // An earlier turn of the loop may have taken this unit out of the plan, so membership is asked
    // again before it gets an order.
    if (!HoldsInStack(*unit) || SendToTarget(*unit)) continue;
    // A unit that cannot go goes back to the King.
    if (king) OfferUnitTo(*king, *unit);
  }
}

// --- life ---------------------------------------------------------------------------------

void CAIMilitaryPlan::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = 0;
  // The qz:: prefix is needed: inside the class the plain name finds this method, which takes no
  // arguments. The channels left here must mirror those joined in Start.
  qz::Unsubscribe(*this, ai_channel::kPeace);
  qz::Unsubscribe(*this, ai_channel::kCombatEvent);
  qz::Unsubscribe(*this, UnitChannel());
  if (!IsNavalPlan()) qz::Unsubscribe(*this, ai_channel::kController);
}

void CAIMilitaryPlan::Start() {
  CAIProvincePlan::Start();
  // A plan read back from a save may have the flag set already; its channels come back with the
  // save, so it must not join them a second time.
  const bool subscribe = subscribed_ == 0;
  subscribed_ = 1;
  // The news of peace and battles first; the plan hears of its own units
  // once it has asked for them.
  if (subscribe) {
    qz::Subscribe(*this, ai_channel::kPeace, true);
    qz::Subscribe(*this, ai_channel::kCombatEvent, true);
  }
  Reckon();
  ScheduleTick(static_cast<u32>(RandomDelay(5, 5)));
  if (subscribe) {
    qz::Subscribe(*this, UnitChannel(), true);
    if (!IsNavalPlan()) qz::Subscribe(*this, ai_channel::kController, true);
  }
}

void CAIMilitaryPlan::ReleaseAll() {
  Unsubscribe();
  CAIProvincePlan::ReleaseAll();
}

void CAIMilitaryPlan::OnTick(u32 payload) { BaseTick(payload); }

void CAIMilitaryPlan::BaseTick(u32 payload) {
  if (!IsStarted()) return;
  // The next tick is arranged before anything else, so each early return below leaves the plan
  // with one to come. A derived tick that passes kNoRearm has to arrange its own.
  if (payload != kNoRearm) ScheduleTick(static_cast<u32>(RandomDelay(10, 20)));
  if (!IsTargetClear()) {
    // Once engaged, the tick neither asks for units nor engages again while the target is
    // contested; OnCombatEvent does the reckoning then.
    if (IsEngaged()) return;
    Reckon();
    if (IsStrongEnough()) Engage();
    return;
  }
  if (!KeepsGoing()) Finish();
}

void CAIMilitaryPlan::OwnUnitNotice(CUnit& unit) {
  // The unit notices come over a channel, so units of other countries are filtered out here.
  if (!IsStarted() || !GetCountry() || unit.GetOwner() != GetCountry()) return;
  if (!IsTargetClear()) return;
  CProvince* at = unit.GetLocationProvince();
  // The target itself is rolled for like any other province: a pursuit
  // there keeps the plan a while longer.
  if (at && MayPursueTo(*at)) {
    // A pursuit moves the target of this same plan, so its units and claims carry over and no new
    // plan is needed.
    SetTargetProvince(at);
    if (!IsEngaged()) Engage();
    return;
  }
  Finish();
}

void CAIMilitaryPlan::UnitCombatEnded(CUnit& unit) {
  if (!IsStarted()) return;
  if (IsTargetClear()) {
    Finish();
    return;
  }
  // The end of a siege is no battle of the field.
  if (CNamedObject* combat = unit.GetCombat()) {
    if (auto* fight = dynamic_cast<CCombat*>(combat); fight && IsSiegeKind(fight->Kind())) return;
  }
  const CProvince* target = GetTargetProvince();
  if (target && unit.GetLocation() != target->provinceId) {
    // A unit that ends its battle away from the target is offered to the King, and the strength is
    // reckoned afterwards, when the stack already shows whether it went.
    if (CAIKing* king = King()) OfferUnitTo(*king, unit);
    Reckon();
    return;
  }
  if (!IsEngaged()) Engage();
}

void CAIMilitaryPlan::OnPeaceBetween(u32 a, u32 b) {
  if (!IsStarted() || !GetCountry()) return;
  const u32 own = GetCountry()->GetCountryId();
  // Peace matters only if our country is one of the two sides, and even then the plan goes on
  // while the target is still contested.
  if ((a == own || b == own) && IsTargetClear()) Finish();
}

void CAIMilitaryPlan::OnCombatEvent(u32 /*result*/, CNamedObject* combat, u32 country) {
  if (!IsStarted() || !IsEngaged() || !GetCountry() || country != GetCountry()->GetCountryId()) return;
  const auto* fight = dynamic_cast<const CCombat*>(combat);
  const CProvince* target = GetTargetProvince();
  if (!fight || !target || fight->ProvinceId() != target->provinceId) return;
  if (!IsTargetClear()) {
    Reckon();
  } else if (!KeepsGoing()) {
    Finish();
  }
}

// --- save ---------------------------------------------------------------------------------

void CAIMilitaryPlan::WriteFields(std::vector<i32>& out) const {
  out.push_back(engaged_);
  out.push_back(subscribed_);
  out.push_back(military::Bits(required_));
  out.push_back(military::Bits(share_));
}

// The units come back with the plan's own army and fleet lists.
bool CAIMilitaryPlan::ReadFields(const std::vector<i32>& words, std::size_t& at) {
  military::CWords in(words, at);
  const i32 engaged = in.Int(0, 1);
  const i32 subscribed = in.Int(0, 1);
  const f32 required = in.Float();
  const f32 share = in.Float();
  // Nothing is assigned before all four words have been read, so a failed read leaves both the
  // plan and the position untouched.
  if (!in.Ok()) return false;
  at = in.At();
  engaged_ = static_cast<u8>(engaged);
  // Channels are restored by the save's own channel lists.
  subscribed_ = static_cast<u8>(subscribed);
  required_ = required;
  share_ = share;
  return true;
}

}  // namespace qz
