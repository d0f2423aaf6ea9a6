/*
 * Holds an army as fractional counts of infantry, cavalry and guns, and derives from them its
 * size, combat values, cost, attrition, losses and retreat choices. Most figures round the counts
 * up first and then scale them by factors of the owning country, so a unit without an owner mostly
 * gets zero. Attrition is worked out in one place as a whole percentage, which both the losses and
 * the player's text draw on. A retreat is either tested for one neighbour or picked by scoring the
 * neighbours on the host. An army aboard a fleet has a carrier and province 0, so location
 * questions go to the carrier first.
 */
#include "military/units/LandUnit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/GameRand.h"
#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "country/object/Country.h"
#include "country/state/GlobalState.h"
#include "military/servers/NativesServer.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "military/units/UnitStack.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Ten guns make a regiment, so at this rate an artillery regiment weighs 1000 men, like one of
// infantry or cavalry.
constexpr f32 kMenPerGun = 100.0f;
// The chance in 100 that looting resets the city's counters.
constexpr i32 kLootCounterChance = 20;

// Rounds up, so a remnant of 0.3 men still counts as one and an arm reads as zero only when
// nothing is left of it.
f32 Whole(f32 value) { return std::ceil(value); }

bool FedWithoutLimit(const CCountry* owner) {
  return GlobalState().noTroopLimits != 0 && owner != nullptr && owner->IsLocalPlayer();
}

}  // namespace

// Started regiments count in full: 1200 infantry, 1 cavalryman and 11 guns give 2 + 1 + 2 = 5.
i32 RegimentsOf(f32 infantry, f32 cavalry, f32 artillery) {
  return static_cast<i32>(Whole(infantry / 1000.0f) + Whole(cavalry / 1000.0f) + Whole(artillery / 10.0f));
}

CLandUnit::CLandUnit(CCountry* owner) {
  sprite = CUnitSpriteKeys{};
  SetOwner(owner);
}

CLandUnit::~CLandUnit() {
  // While the unit is still whole: its agents hear which kind went.
  if (auto leaves = GetUnitHooks().unitLeavesGame) leaves(*this);
  // Natives that leave the game go back into their province's count, which is in hundreds of men:
  // 1250 men add 12. Only the host sends the new total; if each machine did, the province would be
  // set several times over.
  if (native && IsHost() && IsMapProvince(provinceId)) {
    const i32 back = static_cast<i32>(Whole(infantry) + Whole(cavalry)) / 100;
    auto set = std::make_unique<CUnitEvent<CUnitWordBody>>(CQZVT_SET_NATIVES, ProvinceId(provinceId));
    set->Body().word = static_cast<u32>(std::max(0, GetProvince(provinceId).natives + back));
    RouteEventEverywhereNow(std::move(set));
  }
  // The carrier lists this unit in its cargo, so it must let go before the unit is gone.
  if (carrier) carrier->DropCargo(*this);
}

i32 CLandUnit::GetSize() const {
  return static_cast<i32>(Whole(infantry) + Whole(cavalry) + kMenPerGun * Whole(artillery));
}

// The exact size, without rounding: a quarter of a gun is 25 men here but 100 in GetSize.
f32 CLandUnit::GetSizeF() const { return kMenPerGun * artillery + infantry + cavalry; }

i32 CLandUnit::GetRegiments() const { return RegimentsOf(infantry, cavalry, artillery); }

// A null owner leaves the old sprite culture in place, so an ownerless unit can still be drawn.
void CLandUnit::SetOwner(CCountry* owner) {
  if (owner) sprite.culture = owner->GetUnitSpriteSet();
  SetOwnerBase(owner);
}

f32& CLandUnit::Arm(int index) {
  if (index == 0) return infantry;
  if (index == 1) return cavalry;
  return artillery;
}

// The kinds stand in the same order as the indexes of Arm, and the two must be changed together.
u32 CLandUnit::ArmKind(int index) const {
  static constexpr std::array<u32, 3> kKinds{kInfantry, kCavalry, kArtillery};
  return kKinds[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

// --- combat values ------------------------------------------------------------------

f32 CLandUnit::NativeFactor() const {
  // Only units of the natives' country fight with the ferocity of the province they stand in; a
  // factor of 1 leaves other units' values as they are.
  if (GetOwnerId() != kNativesCountry || !IsMapProvince(provinceId)) return 1.0f;
  return GetProvince(provinceId).ferocity;
}

namespace {
// Off the map this gives 0, which none of the terrain penalties below match.
int TerrainOf(u32 provinceId) { return IsMapProvince(provinceId) ? GetProvince(provinceId).terrain : 0; }
}  // namespace

f32 CLandUnit::GetFire() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  f32 artilleryA = c->GetLandArtilleryFactorA();
  // Terrain 4 halves the guns' fire; infantry and cavalry fire is untouched by terrain.
  if (TerrainOf(provinceId) == 4) artilleryA *= 0.5f;
  return (Whole(infantry) * c->GetLandInfantryFactorA() + Whole(artillery) * artilleryA +
          Whole(cavalry) * c->GetLandCavalryFactorA()) *
         NativeFactor();
}

f32 CLandUnit::GetShock() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  f32 cavalryB = c->GetLandCavalryFactorB();
  const int terrain = TerrainOf(provinceId);
  // Shock penalises the cavalry instead of the guns, and on three terrains rather than one.
  if (terrain == 1 || terrain == 2 || terrain == 4) cavalryB *= 0.5f;
  return (Whole(infantry) * c->GetLandInfantryFactorB() + Whole(artillery) * c->GetLandArtilleryFactorB() +
          Whole(cavalry) * cavalryB) *
         NativeFactor();
}

// The fire value without the cavalry, which adds nothing to a siege. The terrain rule for guns
// must stay the same as in GetFire.
f32 CLandUnit::SiegeFire() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  f32 artilleryA = c->GetLandArtilleryFactorA();
  if (TerrainOf(provinceId) == 4) artilleryA *= 0.5f;
  return (Whole(infantry) * c->GetLandInfantryFactorA() + Whole(artillery) * artilleryA) * NativeFactor();
}

f32 CLandUnit::SiegeShock() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  return (Whole(infantry) * c->GetLandInfantryFactorB() + Whole(artillery) * c->GetLandArtilleryFactorB()) *
         NativeFactor();
}

// Fire and shock factors together, with neither terrain penalties nor morale, so it can exceed the
// sum of GetFire and GetShock on bad ground.
f32 CLandUnit::GetCombatValue() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  return (Whole(artillery) * (c->GetLandArtilleryFactorA() + c->GetLandArtilleryFactorB()) +
          Whole(cavalry) * (c->GetLandCavalryFactorA() + c->GetLandCavalryFactorB()) +
          Whole(infantry) * (c->GetLandInfantryFactorA() + c->GetLandInfantryFactorB())) *
         NativeFactor();
}

// Judges an army from bare numbers: the country's land morale stands in for a unit's own, and the
// counts are used without rounding. The last count is in guns, not men.
f32 CLandUnit::EstimateStrength(const CCountry& c, f32 i, f32 cav, f32 a) {
  return c.GetLandMorale() * (i * (c.GetLandInfantryFactorA() + c.GetLandInfantryFactorB()) +
                              cav * (c.GetLandCavalryFactorA() + c.GetLandCavalryFactorB()) +
                              a * (c.GetLandArtilleryFactorA() + c.GetLandArtilleryFactorB()));
}

// x weighs the A factor of all three arms, while y weighs only the cavalry's B factor. The unit's
// present morale scales the result, so a broken army rates near zero.
f32 CLandUnit::WeightedStrength(f32 x, f32 y) const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  return ((c->GetLandInfantryFactorA() * x + c->GetLandInfantryFactorB()) * Whole(infantry) +
          (c->GetLandCavalryFactorA() * x + c->GetLandCavalryFactorB() * y) * Whole(cavalry) +
          (c->GetLandArtilleryFactorA() * x + c->GetLandArtilleryFactorB()) * Whole(artillery)) *
         NativeFactor() * morale;
}

// --- money ----------------------------------------------------------------------------

i32 CLandUnit::GetCost() const {
  const CCountry* c = GetOwner();
  if (!c) return 0;
  const i32 wholeCavalry = static_cast<i32>(Whole(cavalry));
  const i32 wholeInfantry = static_cast<i32>(Whole(infantry));
  const i32 wholeArtillery = static_cast<i32>(Whole(artillery));
  // Only full regiments have a price, unlike in RegimentsOf: 1999 infantry cost as much as 1000,
  // and 999 cost nothing.
  return c->GetCavalryCost() * (wholeCavalry / 1000) + c->GetInfantryCost() * (wholeInfantry / 1000) +
         c->GetArtilleryCost() * (wholeArtillery / 10);
}

f32 CLandUnit::GetMaintenance() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  f32 upkeep = (Whole(infantry) * static_cast<f32>(c->GetInfantryCost()) * 0.001f +
                Whole(cavalry) * static_cast<f32>(c->GetCavalryCost()) * 0.001f +
                Whole(artillery) * static_cast<f32>(c->GetArtilleryCost()) * 0.01f) *
               c->landMaintenance * 0.020833334f;
  // War raises the upkeep by half, on top of the country's maintenance setting.
  if (c->IsAtWar()) upkeep *= 1.5f;
  return upkeep;
}

// The order of the tests matters: a single gun decides for the whole army, then infantry, and 3 is
// left for cavalry alone or an empty unit.
f32 CLandUnit::GetMoveTimeFactor() const {
  if (artillery > 0.0f) return 1.5f;
  if (infantry <= 0.0f) return 3.0f;
  return 2.0f;
}

// --- bar, picture, totals ------------------------------------------------------------

void CLandUnit::RefreshStrengthBar() {
  // The bar is full at 50000 men; 12500 fill 25 percent. The product is taken in 64 bits because a
  // very large size times 100 would overflow 32.
  barFill_ = std::min(100, static_cast<i32>(static_cast<i64>(GetSize()) * 100 / 50000));
  const f32 max = GetMaxMorale();
  barBand_ = GetMoraleBand(max > 0.0f ? morale / max : 0.0f);
}

const CPtrList* CLandUnit::GetCoLocatedUnits() const {
  // An army at sea has the fleet's other cargo for company, not the units of a province.
  if (carrier) return &carrier->Cargo();
  return CUnit::GetCoLocatedUnits();
}

void CLandUnit::RefreshPicture() {
  if (GetOwner()) sprite.level = GetOwner()->GetLandUnitPicture();
}

bool CLandUnit::RecoverMorale() {
  // An exiled unit recovers towards a fixed 1.0, whatever its country's land morale is.
  if (exiled) return RecoverMoraleTo(1.0f);
  return RecoverMoraleTo(GetOwner() ? GetOwner()->GetLandMorale() : 0.0f);
}

// --- losses ---------------------------------------------------------------------------

f32 CLandUnit::LoseFirst(f32 amount, u32 cause) {
  // The strengths must be copied before the first subtraction, since BookLosses is given them as
  // the state before the loss.
  const std::array<f32, 3> before{infantry, cavalry, artillery};
  f32 take = std::min(amount, infantry);
  infantry -= take;
  amount -= take;
  take = std::min(amount, cavalry);
  cavalry -= take;
  amount -= take;
  take = std::min(amount, artillery * kMenPerGun);
  artillery -= take / kMenPerGun;
  amount -= take;
  BookLosses(before, cause);
  return amount;
}

f32 CLandUnit::LoseSecond(f32 amount, u32 cause) {
  const std::array<f32, 3> before{infantry, cavalry, artillery};
  // Artillery counts in men here; cause 0 (attrition) spares it.
  f32 gunMen = artillery * kMenPerGun;
  const f32 rest = SpreadEvenly({&infantry, &cavalry, &gunMen}, cause == 0 ? 2 : 3, amount);
  // The spreading worked on a local count of gun crews, so it has to be turned back into guns
  // before the losses are booked.
  artillery = gunMen / kMenPerGun;
  BookLosses(before, cause);
  return rest;
}

// --- attrition ------------------------------------------------------------------------

f32 CLandUnit::GetAttritionRate() {
  if (carrier) return carrier->GetAttritionRate();
  return GetAttritionRateIn(provinceId);
}

f32 CLandUnit::GetAttritionRateIn(u32 id) { return static_cast<f32>(AttritionPercent(id, nullptr)) * 0.01f; }

// Adds up what strains the army, takes off leader and supply, then applies the province's cap and
// two lower bounds, in that order. With 20 regiments, foreign winter ground (+25), a leader of
// manoeuvre 2 (-4) and a supply of 15, 26 remain; a province rate of 10 cuts that to 10 percent.
i32 CLandUnit::AttritionPercent(u32 id, Terms* terms) {
  const i32 size = GetSize();
  // The early return for an empty unit also keeps the division by size further down from dividing
  // by zero.
  if (size == 0 || !IsMapProvince(id)) return 0;
  const CProvince& p = GetProvince(id);
  const UnitHooks& hooks = GetUnitHooks();
  Terms t;
  // Counts the regiments of the whole stack, so armies standing together raise each other's
  // attrition.
  t.regiments = CUnitStack(p.units.get()).CountLandRegiments();
  i32 r = t.regiments;
  if (p.IsWinter()) {
    r += 10;
    if (p.owner != GetOwner()) r += 15;
  }
  if (p.climate == 4 || p.climate == 6) r += 5;
  const CLeader* commander = GetCommander();
  const bool conquistador = commander->category == leader_category::kConquistador;
  t.leader = (conquistador ? 4 : 2) * commander->manoeuvre;
  r -= t.leader;
  const bool besieging = IsBesiegingOutside();
  t.supply = hooks.supplyValue ? hooks.supplyValue(p, GetOwner(), besieging) : 0;
  // The console's "no troop limits": the province feeds every regiment of
  // the player's armies, however many stand in it.
  if (FedWithoutLimit(GetOwner())) t.supply = std::max(t.supply, t.regiments);
  r -= t.supply;
  t.provinceRate = hooks.provinceAttritionRate ? hooks.provinceAttritionRate(p, GetOwner(), besieging) : 0;
  // The province's rate is a ceiling, not an addition. With no hook set it is 0, and only the
  // marching minimum below can still apply.
  r = std::min(r, t.provinceRate);
  // Small units lose about ten men at least once they suffer at all: 200 men give 5 percent. Above
  // 1000 men this is 0 and has no effect. It comes after the cap and may exceed it.
  const i32 least = 1000 / size;
  if (r > 0 && r < least) r = least;
  // An army with a path loses at least 1 percent unless a conquistador leads it. For the rest the
  // bound of 0 removes negative results from good supply or leadership.
  const i32 floor = (!path_.empty() && !conquistador) ? 1 : 0;
  r = std::max(r, floor);
  if (terms) *terms = t;
  return r;
}

bool CLandUnit::MayLoot() const {
  if (carrier || !IsMapProvince(provinceId)) return false;
  const CProvince& p = GetProvince(provinceId);
  if (!p.IsLand() || p.looted == 1 || !p.city || p.IsBesieged()) return false;
  const CCountry* owner = GetOwner();
  return p.owner == owner || (p.owner && owner && owner->IsAtWarWith(p.owner->GetCountryId()));
}

// Not a plain getter: asking also loots the province when that is allowed, on all machines. It
// returns the men to be lost, 150 for 5000 men at 0.03, and leaves taking them to the caller.
f32 CLandUnit::GetAttritionLosses() {
  const f32 rate = GetAttritionRate();
  if (!IsInFriendlyLand() && MayLoot()) {
    RouteEventEverywhereNow(std::make_unique<CPlainEvent>(CQZEVT_LOOT_PROVINCE, ProvinceId(provinceId)));
    // A looted town may lose its counters, as one that changes hands.
    MaybeResetCityCounters(provinceId, kLootCounterChance);
  }
  return rate > 0.0f ? static_cast<f32>(GetSize()) * rate : 0.0f;
}

std::string CLandUnit::GetAttritionText() {
  const CTextDB& db = TextDB();
  std::string text = db.GetText("LU_ATTRITION_I0");
  if (carrier) {
    return text + FormatText(db.GetText("LU_ATTRITION_I1"), {static_cast<i32>(carrier->GetAttritionRate())});
  }
  Terms t;
  // Takes the terms from the same calculation that sets the rate, so the numbers shown are those
  // the attrition was built from.
  AttritionPercent(provinceId, &t);
  if (t.regiments != 0) text += FormatText(db.GetText("LU_ATTRITION_I2"), {t.regiments});
  if (t.supply != 0) text += FormatText(db.GetText("LU_ATTRITION_I3"), {t.supply});
  if (t.leader != 0) text += FormatText(db.GetText("LU_ATTRITION_I4"), {t.leader});
  const i32 rest = t.regiments - t.supply - t.leader - t.provinceRate;
  if (rest > 0) text += FormatText(db.GetText("LU_ATTRITION_I5"), {rest});
  return text;
}

std::string CLandUnit::GetAttritionDescription() {
  const auto describe = GetUnitHooks().provinceAttritionText;
  if (!describe || !IsMapProvince(provinceId)) return {};
  return describe(GetProvince(provinceId), GetOwner(), IsBesiegingOutside());
}

// --- retreat --------------------------------------------------------------------------

bool CLandUnit::CanRetreatTo(u32 id) {
  if (!MayTryRetreatTo(id)) return false;
  // The leader's manoeuvre is the chance in ten to skip the safety test: with 3, three rolls in
  // ten need only a province the unit can enter. Because of the roll, two calls may answer
  // differently.
  if (Rand() % 10 < GetCommander()->manoeuvre) return CanEnterProvince(id);
  return MayRetreatSafelyTo(id);
}

// Answers without rolling whether CanRetreatTo could succeed, so it can be asked repeatedly
// without using up random numbers.
bool CLandUnit::CouldRetreatTo(u32 id) const {
  if (!MayTryRetreatTo(id)) return false;
  // A roll below the manoeuvre is possible from a manoeuvre of 1.
  if (GetCommander()->manoeuvre > 0) return CanEnterProvince(id);
  return MayRetreatSafelyTo(id);
}

bool CLandUnit::MayTryRetreatTo(u32 id) const {
  const u32 ownerId = GetOwnerId();
  if (!GetOwner() || !IsMapProvince(id) || ownerId == kNativesCountry || ownerId == kRebelsCountry) return false;
  if (!IsMapProvince(provinceId) || !GetProvince(provinceId).IsNeighbour(id)) return false;
  const CProvince& p = GetProvince(id);
  // A retreat to sea needs a fleet there that has room for this whole unit.
  if (p.area == kSeaArea && !CUnitStack(p.units.get()).HasFleetWithRoom(*this)) return false;
  return p.IsKnownBy(ownerId);
}

// Uses the owner unchecked, so MayTryRetreatTo, which refuses ownerless units, must have passed
// first.
bool CLandUnit::MayRetreatSafelyTo(u32 id) const {
  if (!CanEnterProvince(id)) return false;
  const CProvince& p = GetProvince(id);
  const CCountry* owner = GetOwner();
  if (!p.owner || !p.controller) return true;
  const u32 o = p.owner->GetCountryId();
  // The land of a country that is neither on our side nor our enemy is refused, even if a friend
  // controls it.
  if (!owner->IsOnSameSide(o) && !owner->IsAtWarWith(o)) return false;
  if (owner->IsOnSameSide(p.controller->GetCountryId())) return true;
  if (p.GetFortLevel() < 1) return false;
  // The fortress stands with its controller.
  return owner->IsOnSameSide(p.controller->GetCountryId());
}

u32 CLandUnit::FindRetreatProvince() {
  const u32 ownerId = GetOwnerId();
  if (!IsHost() || !GetOwner() || ownerId == kNativesCountry || ownerId == kRebelsCountry || !IsMapProvince(provinceId)) {
    return 0;
  }
  const CCountry* owner = GetOwner();
  const CProvinceNeighbours& list = GetProvince(provinceId).Neighbours();
  u32 best = 0;
  // Sea without room scores 0 and stays below this start value. Equal scores keep the neighbour
  // listed first, and a result of 0 means there is nowhere to go.
  f32 bestScore = 0.1f;
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (!IsMapProvince(n)) continue;
    const CProvince& p = GetProvince(n);
    f32 score = 0.0f;
    if (p.IsLand()) {
      if (!p.IsKnownBy(ownerId) || !CanEnterProvince(n)) continue;
      f32 fire = 0.0f, shock = 0.0f;
      CUnitStack(p.units.get()).GetHostileStrength(*owner, fire, shock);
      // Quiet land starts at 100 and so beats the flat 50 of a sea with room. Own land with 500
      // natives scores only 1/500 + 16, about 16, and loses to that sea.
      score = (p.natives < 1 && fire == 0.0f && shock == 0.0f) ? 100.0f
                                                               : 1.0f / (static_cast<f32>(p.natives) + fire);
      // Control weighs more than ownership: a province we hold but do not own adds 12, one we own
      // but have lost adds 8 unless our war side holds it.
      const u32 o = p.owner ? p.owner->GetCountryId() : 0;
      const u32 k = p.controller ? p.controller->GetCountryId() : 0;
      auto warSide = [&](u32 id) { return id && owner->IsOnSameWarSide(id); };
      if (!p.owner) score += 4;
      else if (o == ownerId && k == ownerId) score += 16;
      else if (warSide(o) && warSide(k)) score += 14;
      else if (k == ownerId) score += 12;
      else if (warSide(k)) score += 10;
      else if (o == ownerId) score += 8;
      else if (warSide(o)) score += 6;
      else score += 2;
    } else if (p.IsSea() && GetProvince(provinceId).IsNeighbour(n)) {
      const i32 room = CUnitStack(p.units.get()).FreeRoomOf(ownerId);
      const i32 need = GetRegiments();
      // Regiments already on their way to this sea need room too: with room for 10, a need of 4
      // and 7 under way, the sea is refused.
      if (need <= room && need + RegimentsBoundFor(n, ownerId) <= room) score = 50.0f;
    }
    if (score > bestScore) {
      bestScore = score;
      best = n;
    }
  }
  return best;
}

bool CLandUnit::ConquistadorRoll(u32 id) {
  const CLeader* leader = GetLeaderOfCategory(leader_category::kConquistador);
  if (!leader || !IsMapProvince(id)) return false;
  const CProvince& p = GetProvince(id);
  int chance = Rand() % 101 + 10 * leader->manoeuvre;
  if (p.terrain == 3) chance -= 20;
  // The province's two harbour bytes: its port and the port's blockade.
  if (p.port || p.blockaded) chance += 20;
  // The clamp keeps the chance within 0 to 99 for the outcome roll. A throw of 50 with manoeuvre 3
  // gives 80, terrain 3 lowers it to 60 and a port brings it back to 80.
  return RollOutcome(std::clamp(chance, 0, 99)) >= 2;
}

// --- transfers and fleets ------------------------------------------------------------------

void CLandUnit::TransferTroops(i32 count) {
  // Each event is paired with the index Arm uses for that troop type.
  ShareWithIdleNeighbours(count, {{{CQZEVT_TRANSFER_INFANTRY, 0}, {CQZEVT_TRANSFER_CAVALRY, 1}, {CQZEVT_TRANSFER_ARTILLERY, 2}}});
}

void CLandUnit::BoardOrLand(u32 id, CNavalUnit* fleet) {
  if (!fleet) {
    // Without a fleet only land can be entered; an order to a sea province is silently dropped.
    if (IsMapProvince(id) && GetProvince(id).IsLand()) MoveToProvince(id);
    return;
  }
  // An army already aboard lands in the province given, and the fleet passed in serves only as a
  // sign that ships are involved.
  if (provinceId == 0 && carrier) {
    // The origin is read from the carrier before Disembark ends the link to it.
    previousProvince = carrier->GetLocation();
    carrier->Disembark(*this);
    MoveToProvince(id);
  } else {
    // Saved before boarding, because an army aboard stands in province 0.
    previousProvince = provinceId;
    fleet->Embark(*this);
  }
  if (auto notify = GetUnitHooks().notifyAgents; notify && IsHost()) notify(*this, 0);
}

}  // namespace qz
