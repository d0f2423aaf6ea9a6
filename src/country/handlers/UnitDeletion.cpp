// Armies and fleets leave the game: deleted at once from every list and
// destroyed a moment later by the kill event the deletion posts; disbanded,
// with losses of their own; worn down by losses; or handed to another
// country when they change sides.
#include <cmath>
#include <memory>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "country/economy/EconomyHooks.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/Country.h"
#include "country/object/CountryHooks.h"
#include "country/requests/RequestBodies.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {

UnitLifeHooks& GetUnitLifeHooks() {
  static UnitLifeHooks hooks;
  return hooks;
}

CNamedObject* FindUnitWithFacts(const CObjectId& id, CUnitFacts& facts) {
  const auto read = GetUnitLifeHooks().unitFacts;
  if (id.IsNull() || !read) return nullptr;
  CObjectIdHolder* holder = FindObjectById(id);
  CNamedObject* object = holder ? holder->GetOwner() : nullptr;
  return object && read(object, facts) ? object : nullptr;
}

namespace {

constexpr u32 kArmyDestroyedMessage = 123;
constexpr u32 kNavyDestroyedMessage = 124;
constexpr std::array<u32, 3> kArmyArms{kInfantry, kCavalry, kArtillery};
constexpr std::array<u32, 3> kFleetArms{kWarships, kGalleys, kTransports};

const std::array<u32, 3>& ArmsOf(const CUnitFacts& facts) { return facts.naval ? kFleetArms : kArmyArms; }

// The local player hears that a unit was wiped out where it stood.
void AnnounceUnitLost(const CCountry& country, const CUnitFacts& facts) {
  const u32 provinceId = facts.location != 0 ? facts.location : facts.carrierLocation;
  const auto post = GetEconomyHooks().postProvinceMessage;
  if (!post || !IsMapProvince(provinceId)) return;
  post(facts.naval ? kNavyDestroyedMessage : kArmyDestroyedMessage, country.GetCountryId(),
       GetProvince(provinceId).GetName(), provinceId);
}

// The armies a fleet carries are lost with it: their men count as worn away.
void DeleteCargo(CCountry& country, CNamedObject* fleet) {
  const auto cargoOf = GetUnitLifeHooks().cargoOf;
  if (!cargoOf) return;
  for (CNamedObject* army : cargoOf(fleet)) {
    CUnitFacts facts;
    const auto read = GetUnitLifeHooks().unitFacts;
    if (!read || !read(army, facts) || facts.deleted) continue;
    for (std::size_t i = 0; i < 3; ++i) {
      *country.losses[kLossAttrition].Arm(kArmyArms[i]) += std::ceil(facts.arms[i]);
    }
    CCountry* owner = facts.owner ? facts.owner : &country;
    owner->DeleteUnit(facts.id);
  }
}

bool IsOwnLiveUnit(const CCountry& country, const CUnitFacts& facts) {
  return facts.owner == &country && !facts.deleted;
}

}  // namespace

i32 CCountry::DeleteUnit(const CObjectId& unitId) {
  CUnitFacts facts;
  CNamedObject* unit = FindUnitWithFacts(unitId, facts);
  // A unit already deleted waits for its kill event: deleting it again would
  // count its arms off twice and post a second kill. Another country's unit
  // is not in this country's lists.
  if (!unit || !IsOwnLiveUnit(*this, facts)) return 0;
  const UnitLifeHooks& hooks = GetUnitLifeHooks();
  if (IsHost() && hooks.notifyUnitDeleted) hooks.notifyUnitDeleted(unit);
  if (facts.naval) DeleteCargo(*this, unit);
  units.Remove(unit);
  if (!facts.naval && hooks.leaveCarrier) hooks.leaveCarrier(unit);
  if (hooks.removeFromOwnerCounts) hooks.removeFromOwnerCounts(unit);
  if (!facts.disbanded) {
    if (hooks.showUnitLost) hooks.showUnitLost(unit);
    if (IsLocalPlayer() && facts.combatSize < 1) AnnounceUnitLost(*this, facts);
  }
  if (facts.selected) DeselectDeletedUnit(unit);
  if (hooks.leaveProvince) hooks.leaveProvince(unit);
  unitsUnderConstruction.Remove(unit);
  if (auto mark = GetCountryHooks().markUnitDeleted) mark(unit);
  PostEventNow(std::make_unique<CKillEvent>(facts.id));
  return 0;
}

int CCountry::OnUnitDelete(CQZEvent& event) {
  if (const auto* body = BodyOf<CObjectOrderBody>(event)) DeleteUnit(body->object);
  return kNotConsumed;
}

int CCountry::OnDisbandUnit(CQZEvent& event) {
  const auto* body = BodyOf<CObjectOrderBody>(event);
  CUnitFacts facts;
  CNamedObject* unit = body ? FindUnitWithFacts(body->object, facts) : nullptr;
  if (!unit || !IsOwnLiveUnit(*this, facts)) return kConsumed;
  const std::array<u32, 3>& arms = ArmsOf(facts);
  for (std::size_t i = 0; i < 3; ++i) *losses[kLossDisband].Arm(arms[i]) += std::trunc(facts.arms[i]);
  if (auto mark = GetUnitLifeHooks().markDisbanded) mark(unit);
  DeleteUnit(facts.id);
  RefreshWindows();
  return kConsumed;
}

int CCountry::OnUnitLosses(CQZEvent& event) {
  const auto* body = BodyOf<CUnitLossEventBody>(event);
  // A cause beyond the three loss records, or a loss that is not a number,
  // would write outside the records or poison them.
  if (!body || body->cause >= kLossCauseCount || !std::isfinite(body->amount)) return kNotConsumed;
  CUnitFacts facts;
  CNamedObject* unit = FindUnitWithFacts(body->unit, facts);
  if (!unit || facts.deleted) return kNotConsumed;
  if (auto take = GetUnitLifeHooks().takeLosses) take(unit, body->amount, body->cause);
  return kNotConsumed;
}

int CCountry::OnUnitSizeLosses(CQZEvent& event) {
  const auto* body = BodyOf<CUnitSizeLossEventBody>(event);
  if (!body) return kNotConsumed;
  const std::array<f32, 3> arms{body->arms[0], body->arms[1], body->arms[2]};
  for (f32 arm : arms) {
    if (!std::isfinite(arm)) return kNotConsumed;
  }
  CUnitFacts facts;
  CNamedObject* unit = FindUnitWithFacts(body->unit, facts);
  if (!unit || facts.deleted) return kNotConsumed;
  if (auto take = GetUnitLifeHooks().takeSizeLosses) take(unit, arms, body->flag);
  return kNotConsumed;
}

int CCountry::OnSwitchAllegiance(CQZEvent& event) {
  const auto* body = BodyOf<CObjectOrderBody>(event);
  CUnitFacts facts;
  CNamedObject* unit = body ? FindUnitWithFacts(body->object, facts) : nullptr;
  if (!unit || facts.deleted || facts.owner == this) return kConsumed;
  const bool unfinished = facts.owner && facts.owner->unitsUnderConstruction.Contains(unit);
  // A siege's garrison stands in its province's list but in no country's:
  // its siege deletes it when the siege ends. Listed here, it would stay in
  // this country's units after that, freed.
  const bool listed = !facts.owner || unfinished || facts.owner->units.Contains(unit);
  if (facts.owner) {
    facts.owner->units.Remove(unit);
    facts.owner->unitsUnderConstruction.Remove(unit);
  }
  if (auto setOwner = GetCountryHooks().setUnitOwner) setOwner(unit, this);
  if (!listed) return kConsumed;
  CTypedPtrList<CNamedObject>& list = unfinished ? unitsUnderConstruction : units;
  if (!list.Contains(unit)) list.AddTail(unit);
  return kConsumed;
}

}  // namespace qz
