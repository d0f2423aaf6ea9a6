/*
 * Turns a wanted number of men, guns or ships into unit orders, one province at a time. A plan
 * asks the King for a province, sizes an order to the room there, claims its price, and orders the
 * unit once the money is in. It then books the order against wanted_ and asks for another province
 * while at least one whole step of some arm is missing. Finished units go on to the parent or the
 * owner, and cancelled ones are added back to wanted_. The army and fleet plans supply the step
 * sizes, prices, room and order calls.
 */
#include "ai/plans/AIBuildPlan.h"

#include <algorithm>
#include <cmath>

#include "ai/economy/KingEconomy.h"
#include "ai/king/AIKing.h"
#include "core/base/Diagnostics.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "military/units/Unit.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// How far the price may exceed the sum already claimed before the plan asks for more.
constexpr f32 kMoneySlack = 0.01f;
// A hundredth short still builds: the float sum must not make it wait.
constexpr f32 kShortfallAllowed = 0.0101f;

CAIKing* OwningKing(CAIAgent* owner) { return owner && owner->IsKing() ? static_cast<CAIKing*>(owner) : nullptr; }

// Rounds to the nearest step, halves upward: with a step of 1000, 1499 gives 1000 and 1500 gives
// 2000. Zero and negative needs give 0.
i32 RoundedTo(i32 x, i32 step) {
  if (x <= 0) return 0;
  return ((x + step / 2) / step) * step;
}

// A float amount truncated and held inside i32; 0 when not finite.
i32 WholeAmount(f64 x) {
  if (!std::isfinite(x)) return 0;
  // The bounds lie inside the range of i32, so the cast stays defined for huge amounts.
  return static_cast<i32>(std::clamp(std::trunc(x), -2.0e9, 2.0e9));
}

// A part of a man or ship counts as a whole one: 999.2 gives 1000.
i32 CeilCount(f32 x) { return std::isfinite(x) ? WholeAmount(std::ceil(static_cast<f64>(x))) : 0; }

}  // namespace

// Null when the id is null, when nothing is registered under it, or when its owner is not a unit.
// Callers keep ids and not pointers, so a unit that has gone is found missing here.
CUnit* UnitOfId(const CObjectId& id) {
  if (id.IsNull()) return nullptr;
  CObjectIdHolder* holder = FindObjectById(id);
  return holder ? dynamic_cast<CUnit*>(holder->GetOwner()) : nullptr;
}

CAIBuildPlan::CAIBuildPlan(CAIAgent* owner, const std::array<i32, 3>& quanta) : CAIProvincePlan(owner), quantum_(quanta) {}

void CAIBuildPlan::Start() {
  CAIProvincePlan::Start();
  RequestProvince();
}

void CAIBuildPlan::Finish() {
  // With wanted_ at zero first, nothing that runs during the base class's finish can find a unit
  // still wanted.
  wanted_ = {};
  CAIProvincePlan::Finish();
}

void CAIBuildPlan::Cancel() {
  wanted_ = {};
  CAIProvincePlan::Cancel();
}

void CAIBuildPlan::ReleaseAll() {
  CAIProvincePlan::ReleaseAll();
  // Walks a copy, so the loop stays valid even if giving a province back changes inWork_.
  for (CProvince* province : std::vector<CProvince*>(inWork_)) ReturnProvince(*province);
  inWork_.clear();
  for (const CObjectId& id : ordered_) {
    // A unit that has since passed to another agent is left with it.
    if (CUnit* unit = UnitOfId(id); unit && unit->GetAgent() == this) CAIAgent::SetUnitAgent(*unit, nullptr);
  }
}

void CAIBuildPlan::AddMoneyReserve(f32 amount) {
  CAIProvincePlan::AddMoneyReserve(amount);
  TryBuild();
}

// What is left below one step does not count: 900 men with a step of 1000 ask for no further
// province.
bool CAIBuildPlan::StillWantsAUnit() const {
  for (std::size_t t = 0; t < 3; ++t) {
    if (wanted_[t] >= quantum_[t]) return true;
  }
  return false;
}

bool CAIBuildPlan::IsOrdered(const CObjectId& id) const {
  return std::find(ordered_.begin(), ordered_.end(), id) != ordered_.end();
}

void CAIBuildPlan::RemoveOrdered(const CObjectId& id) {
  const auto at = std::find(ordered_.begin(), ordered_.end(), id);
  if (at != ordered_.end()) ordered_.erase(at);
}

void CAIBuildPlan::AskMoney(f32 amount) {
  if (CAIKing* king = OwningKing(GetOwner())) king->RequestMoney(*this, amount);
}

void CAIBuildPlan::ClearMoneyClaim() {
  if (CAIBudgetAccount* claim = GetClaim(ai_resource::kMoney)) claim->Clear();
}

// With nothing more to order, the plan still waits for the units under construction and finishes
// only when ordered_ is empty.
void CAIBuildPlan::AskAgainOrFinish() {
  if (StillWantsAUnit()) {
    RequestProvince();
  } else if (IsStarted() && ordered_.empty()) {
    Finish();
  }
}

// Leaves order_ in steps, not men; ProvinceOffered multiplies it out afterwards. Wanting 2600,
// 1400 and 20 with steps of 1000, 1000 and 10 gives 3, 1 and 2. With room for 4 the third arm gets
// nothing, since earlier arms are served first. With room for 8 an army plan puts the 2 left over
// into the first arm, making it 5.
void CAIBuildPlan::PlanOrders(i32 capacity) {
  for (std::size_t t = 0; t < 3; ++t) order_[t] = std::max(0, (wanted_[t] + quantum_[t] / 2) / quantum_[t]);
  i32 left = std::max(capacity, 0);
  for (std::size_t t = 0; t < 3; ++t) {
    order_[t] = std::min(order_[t], left);
    left -= order_[t];
  }
  if (IsArmyPlan()) order_[0] += left;
}

void CAIBuildPlan::ProvinceOffered(CProvince& province) {
  candidates_.push_back(&province);
  PlanOrders(ProvinceCapacity(province));
  // The province has no room, or every need rounds to zero: it goes back at once, and the plan
  // asks for another or finishes.
  if (order_[0] == 0 && order_[1] == 0 && order_[2] == 0) {
    candidates_.erase(std::remove(candidates_.begin(), candidates_.end(), &province), candidates_.end());
    ReturnProvince(province);
    AskAgainOrFinish();
    return;
  }
  for (std::size_t t = 0; t < 3; ++t) order_[t] *= quantum_[t];
  const f32 cost = UnitCost(order_[0], order_[1], order_[2], province.provinceId);
  // pending_ is the sum claimed so far for the order, which TryBuild compares with the money held.
  pending_ += cost;
  AskMoney(cost);
}

void CAIBuildPlan::TryBuild() {
  if (!IsStarted() || IsFinished() || IsCancelled()) return;
  if (!StillWantsAUnit()) {
    Finish();
    return;
  }
  if (candidates_.empty()) return;
  const f32 money = GetMoneyReserve();
  if (pending_ - money > kShortfallAllowed) return;
  CProvince& at = *candidates_.front();
  f32 cost = UnitCost(order_[0], order_[1], order_[2], at.provinceId);
  // The price is worked out anew, as it may have risen since the claim. With 500 claimed and a
  // price of 540, 40 more are asked and the order waits for them.
  if (pending_ + kMoneySlack < cost) {
    AskMoney(cost - pending_);
    pending_ = cost;
    return;
  }
  // Leftover money buys more of the first arm while the province has room.
  const i32 used = order_[0] / quantum_[0] + order_[1] / quantum_[1] + order_[2] / quantum_[2];
  // Room is counted in steps of an arm, so the order is brought back to steps before it is taken
  // off.
  const i32 free = ProvinceCapacity(at) - used;
  const f32 surplus = money - cost;
  if (surplus > 1.0f && free > 0) {
    const f32 unitPrice = UnitCost(quantum_[0], 0, 0, at.provinceId);
    if (unitPrice > 0.0f) {
      // A surplus of 250 at 100 a step would buy 2, but with room for 1 only 1 is added.
      const i32 k = std::min(WholeAmount(surplus / unitPrice), free);
      cost += static_cast<f32>(k) * unitPrice;
      order_[0] += k * quantum_[0];
    }
  }
  // The candidate and the claim are closed before any money moves, so a later call of TryBuild
  // finds no candidate and cannot place the same order twice.
  candidates_.clear();
  pending_ = 0.0f;
  ClearMoneyClaim();
  const bool some = order_[0] >= quantum_[0] || order_[1] >= quantum_[1] || order_[2] >= quantum_[2];
  if (some && CanBuild(at.provinceId, order_[0], order_[1], order_[2])) {
    // The surplus goes back to the owner first. The order may be up to about a hundredth short, so
    // the sum taken next is held to what the reserve has.
    if (CAIAgent* owner = GetOwner(); owner && money > cost) GiveMoney(*owner, money - cost);
    // The rest is spent on the order.
    SubMoneyReserve(std::min(cost, GetMoneyReserve()));
    // The plan makes the id itself and keeps it, which is how UnitReceived and
    // ConstructionCancelled know the unit as its own.
    const CObjectId id = NewObjectId();
    OrderUnit(id, order_[0], order_[1], order_[2], at.provinceId);
    Trace(true, at.provinceId);
    ++KingEconomyCounts().unitsOrdered;
    inWork_.push_back(&at);
    ordered_.push_back(id);
    // Must follow the order and its trace, because booking changes the figures in order_.
    BookOrder();
  } else {
    Trace(false, at.provinceId);
    ReturnProvince(at);
    // Nothing was bought, so the whole reserve goes back. wanted_ is untouched, and the plan goes
    // on to ask for another province.
    if (CAIAgent* owner = GetOwner()) GiveMoney(*owner, GetMoneyReserve());
  }
  order_ = {};
  AskAgainOrFinish();
}

// A trace line of the plan's build step, with the order and the province.
void CAIBuildPlan::Trace(bool ordered, u32 provinceId) const {
  const CCountry* country = GetCountry();
  DebugTrace("BuildPlan #%d of %s %s (%d,%d,%d) in province %u.\n", GetNumber(), country ? country->GetTag() : "?",
             ordered ? "orders" : "cannot build", order_[0], order_[1], order_[2], provinceId);
}

// The order counts against what is wanted, the third arm first; an arm
// overbuilt lowers the next one by its strength in that arm's terms (never
// through a strength of 0).
void CAIBuildPlan::BookOrder() {
  for (std::size_t t = 2; t > 0; --t) {
    wanted_[t] -= order_[t];
    if (wanted_[t] < 0) {
      if (strength_[t - 1] > 0.0f) {
        // Wanting 1600 riders and ordering 2000 leaves 400 too many. At a strength of 2 a rider
        // and 1 a man they stand for 800 infantry, which are then no longer wanted.
        order_[t - 1] += WholeAmount(static_cast<f64>(-wanted_[t]) * strength_[t] / strength_[t - 1]);
      }
      wanted_[t] = 0;
    }
  }
  wanted_[0] = std::max(0, wanted_[0] - order_[0]);
}

void CAIBuildPlan::LeaveProvinceOf(const CUnit& unit) {
  const u32 location = unit.GetLocation();
  // Removes a single entry, found by where the unit stands; a unit standing in none of the
  // provinces in work gives nothing back.
  const auto at = std::find_if(inWork_.begin(), inWork_.end(),
                               [&](const CProvince* province) { return province->provinceId == location; });
  if (at == inWork_.end()) return;
  CProvince& province = **at;
  inWork_.erase(at);
  ReturnProvince(province);
}

// The parent is offered the unit first, and the owner only if the parent did not take it and is
// someone else. A unit the plan did not order is left alone.
bool CAIBuildPlan::UnitReceived(CUnit& unit) {
  if (!IsOrdered(unit.GetId())) return true;
  RemoveOrdered(unit.GetId());
  ++KingEconomyCounts().unitsReceived;
  LeaveProvinceOf(unit);
  CAIAgent* parent = GetParent();
  CAIAgent* owner = GetOwner();
  const bool taken = parent && parent != this && OfferUnitTo(*parent, unit);
  if (!taken && owner && owner != parent) OfferUnitTo(*owner, unit);
  // The last delivery ends the plan, provided no whole step is still missing.
  if (IsStarted() && !IsFinished() && !IsCancelled() && ordered_.empty() && !StillWantsAUnit()) Finish();
  return true;
}

void CAIBuildPlan::ConstructionCancelled(CUnit& unit) {
  if (!IsOrdered(unit.GetId())) return;
  for (std::size_t t = 0; t < 3; ++t) {
    // The lost strength is wanted again. The sum is made in 64 bits and capped, so repeated
    // cancellations cannot overflow the count.
    const i64 more = static_cast<i64>(wanted_[t]) + CeilCount(unit.Arm(static_cast<int>(t)));
    wanted_[t] = static_cast<i32>(std::clamp<i64>(more, 0, 1 << 30));
  }
  RemoveOrdered(unit.GetId());
  if (unit.GetAgent() == this) CAIAgent::SetUnitAgent(unit, nullptr);
  LeaveProvinceOf(unit);
  // A candidate still waiting for its money means an order is already on its way, so no second
  // province is asked for.
  if (!candidates_.empty() || !IsStarted() || IsFinished() || IsCancelled()) return;
  AskAgainOrFinish();
}

// --- armies -------------------------------------------------------------------------------------

CAIBuildArmyPlan::CAIBuildArmyPlan(CAIAgent* owner) : CAIBuildPlan(owner, {1000, 1000, 10}) {}

// Splits a strength into three arms: cavalry and artillery are sized first, and infantry makes up
// the rest. A priority of -1 marks a plan with nothing to build, or one without a country or a
// finite strength.
void CAIBuildArmyPlan::SetUp(f32 strength, const std::array<i32, 3>& present, f32 fire, f32 shock,
                             CProvince* province) {
  SetPriority(1.0f);
  SetTargetProvince(province);
  const CCountry* country = GetCountry();
  if (!country || !std::isfinite(strength)) {
    SetPriority(-1.0f);
    return;
  }
  const f32 perMan = country->GetLandInfantryFactorA() * fire + country->GetLandInfantryFactorB();
  const f32 perRider = country->GetLandCavalryFactorA() * fire + country->GetLandCavalryFactorB() * shock;
  const f32 perGun = country->GetLandArtilleryFactorA() * fire * shock + country->GetLandArtilleryFactorB();
  SetStrengths({perMan, perRider, perGun});
  i32 cavalry = 0;
  if (country->HasCavalry()) {
    const f32 share = shock > 1.1f ? 0.6f : 0.25f;
    // A strength of 10,000 with shock at 1.0 and 500 riders present gives 2500 - 500 = 2000
    // riders.
    cavalry = RoundedTo(WholeAmount(strength * share) - present[1], 1000);
  }
  i32 artillery = 0;
  if (country->HasArtillery()) {
    i32 x = perGun > 0.0f ? WholeAmount(strength * 0.1f / perGun) : 0;
    const CCountry* holder = province ? province->controller : nullptr;
    // A target held by an enemy adds 10 guns for each fortress level, so 30 for level 3.
    if (holder && country->IsAtWarWith(holder->GetCountryId())) x += 10 * province->GetFortLevel();
    artillery = RoundedTo(x - present[2], 10);
  }
  // A country whose riders exceed a quarter of its infantry, or whose guns exceed one per thousand
  // infantry, gets no more of that arm. Both tests come before the infantry is worked out, so the
  // strength freed goes to infantry.
  if (country->GetCavalryCount() > country->GetInfantryCount() / 4.0f) cavalry = 0;
  if (WholeAmount(country->GetArtilleryCount()) > WholeAmount(country->GetInfantryCount()) / 1000) artillery = 0;
  i32 infantry = 0;
  if (perMan > 0.0f) {
    // Strength 10,000 less 2000 riders worth 2 each and 100 guns worth 10 each leaves 5000, which
    // is 5000 men at a strength of 1.
    const f32 rest = strength - static_cast<f32>(cavalry) * perRider - static_cast<f32>(artillery) * perGun;
    infantry = RoundedTo(WholeAmount(rest / perMan), 1000);
  }
  wanted_ = {infantry, cavalry, artillery};
  if (infantry == 0 && cavalry == 0 && artillery == 0) SetPriority(-1.0f);
}

void CAIBuildArmyPlan::AddArmyBuildProvince(CProvince& province) {
  CAIPlan::AddArmyBuildProvince(province);
  ProvinceOffered(province);
}

f32 CAIBuildArmyPlan::UnitCost(i32 a, i32 b, i32 c, u32 /*provinceId*/) const {
  const CCountry* country = GetCountry();
  return country ? static_cast<f32>(country->GetArmyPrice(a, b, c)) : 0.0f;
}

i32 CAIBuildArmyPlan::ProvinceCapacity(const CProvince& province) const {
  const CCountry* country = GetCountry();
  // Room in whole regiments of 1000: 3700 men available give 3.
  return country ? country->GetAvailableInfantry(province.provinceId) / 1000 : 0;
}

bool CAIBuildArmyPlan::CanBuild(u32 provinceId, i32 a, i32 b, i32 c) const {
  const CCountry* country = GetCountry();
  return country && country->CanRecruitArmy(provinceId, a, b, c);
}

void CAIBuildArmyPlan::OrderUnit(const CObjectId& id, i32 a, i32 b, i32 c, u32 provinceId) {
  if (CCountry* country = GetCountry()) {
    country->BuildArmy(id, provinceId, static_cast<u32>(a), static_cast<u32>(b), static_cast<u32>(c), GetId());
  }
}

void CAIBuildArmyPlan::RequestProvince() {
  if (CAIKing* king = OwningKing(GetOwner())) king->RequestRecruitProvince(*this, GetTargetProvince());
}

void CAIBuildArmyPlan::ReturnProvince(CProvince& province) {
  if (CAIAgent* owner = GetOwner()) GiveArmyBuildProvince(*owner, province);
}

// --- fleets -------------------------------------------------------------------------------------

CAIBuildFleetPlan::CAIBuildFleetPlan(CAIAgent* owner) : CAIBuildPlan(owner, {1, 1, 1}) {}

void CAIBuildFleetPlan::SetUp(i32 warships, i32 galleys, i32 transports, CProvince* province) {
  SetPriority(1.0f);
  SetTargetProvince(province);
  if (const CCountry* country = GetCountry()) {
    // Transports have no fighting strength, so building too many of them does not lower the
    // galleys wanted.
    SetStrengths({country->GetNavalWarshipFactorA() + country->GetNavalWarshipFactorB(),
                  country->GetNavalGalleyFactorA() + country->GetNavalGalleyFactorB(), 0.0f});
  }
  wanted_ = {warships, galleys, transports};
  // Ships already on order are taken off the new target, so a plan set up again while running does
  // not order them twice: 10 warships with 4 on order leave 6.
  for (const CObjectId& id : OrderedUnits()) {
    const CUnit* unit = UnitOfId(id);
    if (!unit) continue;
    for (std::size_t t = 0; t < 3; ++t) wanted_[t] -= CeilCount(unit->Arm(static_cast<int>(t)));
  }
  for (i32& w : wanted_) w = std::max(w, 0);
  if (wanted_[0] != 0 || wanted_[1] != 0 || wanted_[2] != 0) return;
  SetPriority(-1.0f);
  if (IsStarted() && !IsFinished() && !IsCancelled()) Finish();
}

void CAIBuildFleetPlan::AddFleetBuildProvince(CProvince& province) {
  CAIPlan::AddFleetBuildProvince(province);
  ProvinceOffered(province);
}

f32 CAIBuildFleetPlan::UnitCost(i32 a, i32 b, i32 c, u32 /*provinceId*/) const {
  const CCountry* country = GetCountry();
  return country ? static_cast<f32>(country->GetFleetPrice(a, b, c)) : 0.0f;
}

i32 CAIBuildFleetPlan::ProvinceCapacity(const CProvince& province) const {
  const CCountry* country = GetCountry();
  return country ? country->GetAvailableShips(province.provinceId) : 0;
}

bool CAIBuildFleetPlan::CanBuild(u32 provinceId, i32 a, i32 b, i32 c) const {
  const CCountry* country = GetCountry();
  return country && country->CanBuildFleet(provinceId, a, b, c);
}

void CAIBuildFleetPlan::OrderUnit(const CObjectId& id, i32 a, i32 b, i32 c, u32 provinceId) {
  if (CCountry* country = GetCountry()) {
    // The order takes 16-bit counts. Without the clamp 70,000 ships would wrap to 4464; with it
    // they become 65,535.
    const auto ships = [](i32 n) { return static_cast<u16>(std::clamp(n, 0, 0xFFFF)); };
    country->BuildFleet(id, provinceId, ships(a), ships(b), ships(c), GetId());
  }
}

void CAIBuildFleetPlan::RequestProvince() {
  if (CAIKing* king = OwningKing(GetOwner())) king->RequestPortProvince(*this, GetTargetProvince());
}

void CAIBuildFleetPlan::ReturnProvince(CProvince& province) {
  if (CAIAgent* owner = GetOwner()) GiveFleetBuildProvince(*owner, province);
}

}  // namespace qz
