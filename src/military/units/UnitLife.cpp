/*
 * Fills the hook table from GetUnitLifeHooks with functions that make, describe, end and merge
 * armies and fleets. Units come in as CNamedObject pointers; UnitOf casts them back, and a hook
 * given something that is no unit does nothing or returns an empty answer. New units get their id
 * first and their strength second, while their finish travels as an event that names the unit by
 * id. Leaders change hands as unique_ptr or raw pointers, so each path here settles who owns the
 * leader afterwards. The table holds these functions only once InstallUnitLifeHooks has run.
 */
#include "military/units/UnitLife.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/objects/IdSpace.h"
#include "country/handlers/UnitLifeHooks.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/combat/Combat.h"
#include "military/leaders/LeaderManager.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "platform/drawables/DrawList.h"
#include "world/provinces/Province.h"
#include "world/view/ProvinceSprite.h"

namespace qz {
namespace {

// How long the picture of a lost army takes to fade, in clock ticks.
constexpr i32 kUnitLostFadeTicks = 180;
// The sinking fleet's strip.
constexpr i32 kSinkingFleetType = 1;
constexpr i32 kSinkingFleetAction = 24;
constexpr i32 kSinkingFleetDirection = 1;

// dynamic_cast gives null both for a null pointer and for an object that is no unit, so one test
// of the result covers both cases.
CUnit* UnitOf(CNamedObject* object) { return dynamic_cast<CUnit*>(object); }
const CUnit* UnitOf(const CNamedObject* object) { return dynamic_cast<const CUnit*>(object); }

CNamedObject* NewUnitUnderId(CCountry& owner, bool naval, const CObjectId& id) {
  // A null id, one already taken or one that no registry keeps would leave
  // the unit unreachable or two units under one id.
  if (id.IsNull() || !IsRegistryKind(id.kind) || FindObjectById(id) || FindIdHolder(id)) return nullptr;
  std::unique_ptr<CUnit> unit;
  if (naval) {
    unit = std::make_unique<CNavalUnit>(&owner);
  } else {
    unit = std::make_unique<CLandUnit>(&owner);
  }
  // SetId can still refuse the id; the unique_ptr then destroys the unit. On success release()
  // hands the unit over as a raw pointer, and the caller has to see that something owns it.
  if (!unit->IdHolder().SetId(id)) return nullptr;
  return unit.release();
}

// Marks the unit as still being built and gives it the order's values. The picture and the
// strength bar are refreshed last, once the arms and the morale they may depend on are in place.
void SetUpNewUnit(CNamedObject* object, const CNewUnitOrder& order) {
  CUnit* unit = UnitOf(object);
  if (!unit) return;
  unit->development = 1;
  unit->completionDate = order.date;
  unit->SetProvinceId(order.province);
  for (int i = 0; i < 3; ++i) unit->Arm(i) = order.arms[static_cast<std::size_t>(i)];
  unit->morale = order.morale;
  unit->RefreshPicture();
  unit->RefreshStrengthBar();
}

// The event carries the unit's id, not a pointer, so it can wait in a queue without holding on to
// the unit. The flag is 1 for a finish routed at once and 0 for one posted for a later date.
std::unique_ptr<CUnitFinishEvent> FinishEventFor(const CUnit& unit, u8 flag) {
  return std::make_unique<CUnitFinishEvent>(CQZEVT_UNIT_FINISH, unit.GetId(), flag);
}

void FinishUnitNow(CNamedObject* object) {
  if (const CUnit* unit = UnitOf(object)) RouteNow(FinishEventFor(*unit, 1));
}

// Only the host posts, because its event goes everywhere; a post from each machine would repeat
// the same finish.
void PostUnitFinish(CNamedObject* object, const CGameDate& date) {
  const CUnit* unit = UnitOf(object);
  if (unit && IsHost()) PostEventEverywhereAt(FinishEventFor(*unit, 0), date);
}

// A part counts as a whole one here: 4.2 gives 5.
i32 CeilOf(f32 value) { return static_cast<i32>(std::ceil(value)); }

// Copies the unit's state into plain facts. On false the facts are left as the caller passed them,
// so the result must be tested before they are used.
bool ReadUnitFacts(const CNamedObject* object, CUnitFacts& facts) {
  const CUnit* unit = UnitOf(object);
  if (!unit) return false;
  facts.id = unit->GetId();
  facts.owner = unit->GetOwner();
  facts.location = unit->GetLocation();
  facts.naval = unit->IsNaval();
  facts.deleted = unit->deleted != 0;
  facts.disbanded = unit->disbanded != 0;
  facts.selected = unit->selected != 0;
  facts.unfinished = unit->development != 0;
  for (int i = 0; i < 3; ++i) facts.arms[static_cast<std::size_t>(i)] = unit->Arm(i);
  facts.morale = unit->morale;
  if (const CNavalUnit* fleet = unit->AsNavalUnit()) {
    // Transports add nothing to a fleet's combat size. With 4.2 warships and 2.5 galleys it is 5 +
    // 3 = 8.
    facts.combatSize = CeilOf(fleet->warships) + CeilOf(fleet->galleys);
    facts.atSeaSince = fleet->atSeaSince;
  } else if (const CLandUnit* army = unit->AsLandUnit()) {
    // A gun counts as 100 men, and each arm is rounded up before it is added: 900.5 infantry, no
    // cavalry and 10 guns give 901 + 0 + 1000 = 1901.
    facts.combatSize = CeilOf(army->infantry) + CeilOf(army->cavalry) + 100 * CeilOf(army->artillery);
    // 0 stands for an army that is not aboard a fleet.
    facts.carrierLocation = army->carrier ? army->carrier->GetLocation() : 0;
  }
  return true;
}

// Returns a copy of the cargo list, so a caller may move armies on or off the fleet while it
// loops. An army, or an object that is no unit, gives an empty list.
std::vector<CNamedObject*> CargoOf(const CNamedObject* object) {
  std::vector<CNamedObject*> armies;
  const CUnit* unit = UnitOf(object);
  const CNavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
  if (fleet) fleet->Cargo().Each([&armies](CUnit* army) { armies.push_back(army); });
  return armies;
}

void LeaveCarrier(CNamedObject* object) {
  CUnit* unit = UnitOf(object);
  CLandUnit* army = unit ? unit->AsLandUnit() : nullptr;
  if (army && army->carrier) army->carrier->Disembark(*army);
}

// The fading army, or the sinking fleet, left where the unit was drawn.
void ShowUnitLost(CNamedObject* object) {
  CUnit* unit = UnitOf(object);
  CDrawList* list = GetDrawList();
  const CSpriteSet* picture = unit ? unit->GetMapSprite() : nullptr;
  // The lost unit's place on the screen is taken from its map sprite, so without one, or without a
  // draw list, nothing is shown.
  if (!list || !picture) return;
  auto lost = std::make_unique<CFadingUnitSprite>(static_cast<i32>(unit->GetLocation()), kUnitLostFadeTicks);
  const CUnitSpriteKeys& keys = unit->sprite;
  // A fleet keeps its own culture and level but swaps type, action and direction for the sinking
  // strip; an army fades in the very pose it was drawn in.
  if (unit->IsNaval()) {
    lost->SetKey(keys.culture, kSinkingFleetType, kSinkingFleetAction, kSinkingFleetDirection, keys.level);
  } else {
    lost->SetKey(keys.culture, keys.type, keys.action, keys.direction, keys.level);
  }
  lost->SetPosition(picture->GetX(), picture->GetY());
  list->Add(lost.release(), CFadingUnitSprite::kDrawPriority);
}

void LeaveProvinceOf(CNamedObject* object) {
  CUnit* unit = UnitOf(object);
  // Location 0 means the unit stands in no province, as for an army aboard a fleet, so there is
  // nothing to leave.
  if (!unit || unit->GetLocation() == 0) return;
  CProvince* province = unit->GetLocationProvince();
  if (auto remove = GetUnitHooks().removeUnitFromProvince; remove && province) remove(*province, unit);
}

// n whole regiments or ships of one arm move; the taker's morale and a
// fleet's date at sea are the weighted means of both.
void TransferArm(CNamedObject* fromObject, CNamedObject* toObject, int arm, i32 n) {
  CUnit* from = UnitOf(fromObject);
  CUnit* to = UnitOf(toObject);
  if (!from || !to || arm < 0 || arm > 2) return;
  // The taker's count is rounded down before the gift is added: 3.7 ships that take 2 become 3 + 2
  // = 5, and the 0.7 is dropped.
  const i32 taken = static_cast<i32>(std::floor(to->Arm(arm)));
  // A giver of 4.6 ships that gives 5 (its strength rounded up) keeps none.
  from->Arm(arm) = std::max(std::floor(from->Arm(arm)) - static_cast<f32>(n), 0.0f);
  to->Arm(arm) = static_cast<f32>(taken + n);
  CNavalUnit* fromFleet = from->AsNavalUnit();
  CNavalUnit* toFleet = to->AsNavalUnit();
  // With nothing held and nothing given the weight would be 0, and the means below would divide by
  // it.
  if (taken > 0 || n > 0) {
    const f32 weight = static_cast<f32>(n + taken);
    // Two ships of morale 3.0 joining four of morale 1.5 give (6 + 6) / 6 = 2.0. The giver's
    // morale is not changed.
    to->morale = (from->morale * static_cast<f32>(n) + to->morale * static_cast<f32>(taken)) / weight;
    to->RefreshStrengthBar();
    if (fromFleet && toFleet) {
      // The products are taken in i64 because a day number times a ship count can outgrow an i32:
      // 500,000 times 5,000 is already 2.5 billion.
      const i64 days = (static_cast<i64>(fromFleet->atSeaSince.DayNumber()) * n +
                        static_cast<i64>(toFleet->atSeaSince.DayNumber()) * taken) /
                       (n + taken);
      toFleet->atSeaSince = CGameDate::FromDayNumber(static_cast<i32>(days));
    }
  }
  if (fromFleet && toFleet) {
    const CGameDate earlier = fromFleet->atSeaSince.DayNumber() <= toFleet->atSeaSince.DayNumber()
                                  ? fromFleet->atSeaSince
                                  : toFleet->atSeaSince;
    fromFleet->SetAtSeaSince(earlier);
    toFleet->SetAtSeaSince(earlier);
  }
  from->RefreshStrengthBar();
}

void TransferAllArmies(CNamedObject* fromObject, CNamedObject* toObject) {
  CUnit* from = UnitOf(fromObject);
  CUnit* to = UnitOf(toObject);
  CNavalUnit* toFleet = to ? to->AsNavalUnit() : nullptr;
  if (!from || !toFleet) return;
  // Loops over CargoOf's copy, since embarking an army elsewhere can change the list of the fleet
  // it leaves.
  for (CNamedObject* object : CargoOf(from)) {
    if (CLandUnit* army = UnitOf(object)->AsLandUnit()) toFleet->Embark(*army);
  }
}

void AddUnitLeader(CNamedObject* object, const CObjectId& leaderId) {
  CUnit* unit = UnitOf(object);
  CLeader* leader = LeaderFromId(leaderId);
  // A leader already with this unit is left alone, so that he is not entered twice.
  if (!unit || !leader || leader->GetUnit() == unit) return;
  // A leader who serves another unit is moved from it directly; the manager is asked only about
  // one without a unit.
  if (CUnit* previous = leader->GetUnit()) {
    unit->TakeLeaderFrom(*previous, leaderId);
    return;
  }
  // A leader made for the unit waited with the manager; the unit keeps it
  // from now on.
  if (CLeaderManager* manager = LeaderManager()) manager->TakeCreatedLeader(leader).release();
  // The release() above keeps the temporary unique_ptr from deleting the leader at the end of its
  // statement, so the pointer is still good here.
  unit->AddLeader(leader);
}

// Takes the leader from whoever holds him, unit or manager, and gives him to the caller. A caller
// that drops the result destroys the leader.
std::unique_ptr<CLeader> ReleaseLeader(CLeader* leader) {
  if (!leader) return nullptr;
  if (CUnit* unit = leader->GetUnit()) {
    const CObjectId id = leader->GetId();
    // The leader leaves the unit before the combat sides are refreshed, so that they do not choose
    // him again.
    unit->RemoveLeader(id);
    // The sides the unit fights on follow their best commanders now.
    RefreshLeadersAfterDeath(*unit, *leader);
    // A unit owns its generated leaders, and keeps the historical ones it
    // adopted: both go with the caller, who ends them.
    return leader->IsHistorical() ? unit->ReleaseAdoptedLeader(leader) : std::unique_ptr<CLeader>(leader);
  }
  CLeaderManager* manager = LeaderManager();
  return manager ? manager->TakeCreatedLeader(leader) : nullptr;
}

void InstallUnitMaking(UnitLifeHooks& hooks) {
  hooks.newUnit = &NewUnitUnderId;
  hooks.setUpUnit = &SetUpNewUnit;
  hooks.addUnitLeader = &AddUnitLeader;
  hooks.finishUnitNow = &FinishUnitNow;
  hooks.postUnitFinish = &PostUnitFinish;
  hooks.embark = [](CNamedObject* fleetObject, CNamedObject* armyObject) {
    CUnit* fleet = UnitOf(fleetObject);
    CUnit* army = UnitOf(armyObject);
    if (fleet && army && fleet->AsNavalUnit() && army->AsLandUnit()) fleet->AsNavalUnit()->Embark(*army->AsLandUnit());
  };
  hooks.refreshStrength = [](CNamedObject* object) {
    if (CUnit* unit = UnitOf(object)) unit->RefreshStrengthBar();
  };
  hooks.unitCost = [](const CNamedObject* object) {
    const CUnit* unit = UnitOf(object);
    if (!unit) return 0.0f;
    // A unit that is no army is taken to be a fleet without a further test. The cast gives both
    // returns of the lambda one type, which its deduced return type needs.
    return static_cast<f32>(unit->AsLandUnit() ? unit->AsLandUnit()->GetCost() : unit->AsNavalUnit()->GetCost());
  };
}

void InstallUnitEnding(UnitLifeHooks& hooks) {
  hooks.unitFacts = &ReadUnitFacts;
  hooks.cargoOf = &CargoOf;
  hooks.leaveCarrier = &LeaveCarrier;
  hooks.removeFromOwnerCounts = [](CNamedObject* object) {
    if (CUnit* unit = UnitOf(object)) unit->RemoveFromCountryTotals();
  };
  hooks.showUnitLost = &ShowUnitLost;
  hooks.leaveProvince = &LeaveProvinceOf;
  // Sets the flag that ReadUnitFacts reports as disbanded; the unit itself lives on.
  hooks.markDisbanded = [](CNamedObject* object) {
    if (CUnit* unit = UnitOf(object)) unit->disbanded = 1;
  };
  hooks.takeLosses = [](CNamedObject* object, f32 amount, u32 cause) {
    if (CUnit* unit = UnitOf(object)) unit->TakeLosses(amount, cause);
  };
  // Takes a separate loss for each of the three arms, where takeLosses spreads no arms but passes
  // one amount and a cause.
  hooks.takeSizeLosses = [](CNamedObject* object, const std::array<f32, 3>& arms, u32 flag) {
    if (CUnit* unit = UnitOf(object)) unit->LoseTroops(arms[0], arms[1], arms[2], flag);
  };
}

void InstallUnitTransfers(UnitLifeHooks& hooks) {
  hooks.transferArm = &TransferArm;
  hooks.transferAllArmies = &TransferAllArmies;
  hooks.transferLeader = [](CNamedObject* from, CNamedObject* to, const CObjectId& leaderId) {
    if (UnitOf(from) && UnitOf(to)) UnitOf(to)->TakeLeaderFrom(*UnitOf(from), leaderId);
  };
  hooks.transferAllLeaders = [](CNamedObject* from, CNamedObject* to) {
    if (UnitOf(from) && UnitOf(to)) UnitOf(to)->TakeLeadersFrom(*UnitOf(from));
  };
  // The leader is passed by value, so if the object is no unit he is destroyed when the call ends.
  hooks.adoptUnitLeader = [](CNamedObject* object, std::unique_ptr<CLeader> leader) {
    if (CUnit* unit = UnitOf(object)) unit->AdoptLeader(std::move(leader));
  };
  hooks.keepCreatedLeader = [](std::unique_ptr<CLeader> leader) {
    if (CLeaderManager* manager = LeaderManager()) manager->KeepCreatedLeader(std::move(leader));
  };
  hooks.releaseLeader = &ReleaseLeader;
}

}  // namespace

// The three installers fill different slots, so their order does not matter, and a second call
// only stores the same functions again.
void InstallUnitLifeHooks() {
  UnitLifeHooks& hooks = GetUnitLifeHooks();
  InstallUnitMaking(hooks);
  InstallUnitEnding(hooks);
  InstallUnitTransfers(hooks);
}

}  // namespace qz
