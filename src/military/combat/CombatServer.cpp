#include "military/combat/CombatServer.h"

#include <memory>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/object/Country.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatEvents.h"
#include "military/combat/SiegeCombat.h"
#include "military/units/UnitEventBodies.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

constexpr int kServerConsumed = 3;
constexpr i32 kPassingStrength = 2500;

std::unique_ptr<CCombatServer>& ServerHolder() {
  static std::unique_ptr<CCombatServer> server;
  return server;
}

// The narrow seas where a home fleet knows every current.
bool IsHomeWatersStrait(u32 provinceId) {
  return provinceId == 251 || provinceId == 307 || provinceId == 357 || provinceId == 445 || provinceId == 732;
}

// A coastal sea with a port whose controller is at war with the country.
bool HasHostilePortNextTo(const CProvince& sea, const CCountry* country) {
  if (!country) return false;
  const CProvinceNeighbours& next = sea.Neighbours();
  for (int i = 0; i < next.GetCount(); ++i) {
    const u32 id = next.At(i).provinceId;
    if (!IsMapProvince(id)) continue;
    const CProvince& p = GetProvince(id);
    if (p.portSeaZone != 0 && p.controller && p.controller->IsAtWarWith(country->GetCountryId())) return true;
  }
  return false;
}

i32 Manoeuvre(const CUnit& unit) {
  const CLeader* commander = unit.GetCommander();
  return commander ? commander->manoeuvre : 0;
}

// The combats of the province, the last added first.
std::vector<CCombat*> CombatsOf(const CProvince& province) {
  std::vector<CCombat*> list = CombatsIn(province);
  return {list.rbegin(), list.rend()};
}

std::vector<CUnit*> UnitsOf(const CProvince& province) {
  std::vector<CUnit*> list;
  if (!province.units) return list;
  province.units->Each([&list](CUnit* unit) { list.push_back(unit); });
  return list;
}

// A unit its country lists: not a garrison, which stays behind its walls
// and fights only its siege.
bool IsFieldUnit(const CUnit& unit) {
  const CCountry* owner = unit.GetOwner();
  return !unit.deleted && owner && owner->units.Contains(&unit);
}

bool IsPlainBattle(const CUnit& unit) {
  const CCombat* battle = AsCombat(unit.GetBattle());
  return battle && !IsSiegeKind(battle->Kind());
}

}  // namespace

// --- events -------------------------------------------------------------------------------------

int CCombatServer::HandleEvent(CQZEvent& event) {
  if (!IsHost()) return 0;
  switch (event.GetType()) {
    case CQZEVT_COMBAT_REMOVE_UNIT_29: {
      const auto* body = BodyOf<CCombatUnitBody>(event);
      CCombat* combat = body ? CombatFromId(body->combat) : nullptr;
      CUnit* unit = body ? UnitFromId(body->unit) : nullptr;
      if (combat && unit) LeaveCombat(*combat, *unit, body->attacker != 0);
      return kServerConsumed;
    }
    case CQZEVT_COMBAT_ENDED: {
      const auto* body = BodyOf<CCombatCreateBody>(event);
      if (CCombat* combat = body ? CombatFromId(body->combat) : nullptr) CombatEnded(*combat);
      return kServerConsumed;
    }
    case CQZEVT_SIEGE_ASSAULT: {
      const auto* body = BodyOf<CCombatCreateBody>(event);
      CCombat* combat = body ? CombatFromId(body->combat) : nullptr;
      if (CSiegeCombat* siege = combat ? combat->AsSiege() : nullptr) siege->StartAssault();
      return kServerConsumed;
    }
    case CQZEVT_UNITMOVECANCEL: {
      const auto* body = BodyOf<CUnitIdBody>(event);
      CUnit* unit = body ? UnitFromId(body->unit) : nullptr;
      if (unit && !unit->deleted) CheckLocation(*unit, unit->GetLocation());
      return kServerConsumed;
    }
    default:
      return 0;
  }
}

// --- arrivals -----------------------------------------------------------------------------------

void CCombatServer::CheckLocation(CUnit& unit, u32 provinceId) {
  if (!IsMapProvince(provinceId) || !IsFieldUnit(unit)) return;
  CProvince& province = GetProvince(provinceId);
  // Leaving its combat (the battle, else the siege) takes the unit out of
  // every combat of that province.
  if (CCombat* combat = AsCombat(unit.GetCombat())) LeaveCombat(*combat, unit, combat->Attacker().units.Contains(&unit));
  FindCombatToJoin(province, unit);
  if (!unit.IsFighting()) ResolveArrivalCombat(province, unit);
  if (!unit.IsFighting() && !unit.exiled && province.GetFortLevel() == 0) province.TakeControl(unit.GetOwner());
}

int CCombatServer::FindCombatToJoin(CProvince& province, CUnit& unit) {
  const u32 owner = unit.GetOwnerId();
  for (int walk = 0; walk < 2; ++walk) {
    for (CCombat* combat : CombatsOf(province)) {
      if (unit.exiled && IsSiegeKind(combat->Kind())) continue;
      if (walk == 0 && !combat->Attacker().units.HasUnitOf(owner) && !combat->Defender().units.HasUnitOf(owner)) continue;
      if (combat->JoinArrivingUnit(unit)) return combat->Kind();
    }
  }
  return 0;
}

int CCombatServer::ResolveArrivalCombat(CProvince& province, CUnit& unit) {
  if (unit.IsFighting()) return 0;
  for (CUnit* other : UnitsOf(province)) {
    // The cheap test first: a country's own stack of thousands would
    // otherwise look each of its units up in the country's list.
    if (other == &unit || !unit.IsHostileTo(*other) || !IsFieldUnit(*other) || IsPlainBattle(*other)) continue;
    if (province.IsLand()) {
      CreateCombat(province, combat_kind::kLand, unit, other);
      return combat_kind::kLand;
    }
    if (!NavalEngagementRoll(unit, *other)) break;
    CreateCombat(province, combat_kind::kNaval, unit, other);
    return combat_kind::kNaval;
  }
  const int kind = SiegeDecision(province, unit);
  if (kind != 0) CreateCombat(province, kind, unit, nullptr);
  return kind;
}

int CCombatServer::SiegeDecision(CProvince& province, CUnit& unit) {
  if (province.HasCombats() || !unit.IsLand() || unit.exiled) return 0;
  if (!unit.Path().empty() && unit.GetStrength() >= kPassingStrength) return 0;
  if (!province.city || province.GetFortLevel() < 1) return 0;
  CCountry* controller = province.GetController();
  CCountry* owner = unit.GetOwner();
  // A fortress nobody holds has nobody to garrison it.
  if (!controller || !owner || controller == owner) return 0;
  if (owner->IsAtWarWith(controller->GetCountryId())) return combat_kind::kCover;
  if (owner->IsTreatyZoneBarred(province) && !owner->IsOnSameWarSide(controller->GetCountryId())) {
    return combat_kind::kCover;
  }
  return 0;
}

bool CCombatServer::NavalEngagementRoll(CUnit& arriving, CUnit& met) {
  const bool arrivingIdle = arriving.Path().empty();
  const bool metIdle = met.Path().empty();
  if (arrivingIdle && metIdle) return true;
  const CProvince& sea = GetProvince(arriving.GetLocation());
  const i32 bonus = IsHomeWatersStrait(sea.provinceId) ? 125 : 25;
  const bool nextToMet = sea.IsAdjacentToOwnedBy(met.GetOwner());
  const bool nextToArriving = sea.IsAdjacentToOwnedBy(arriving.GetOwner());
  i32 chance = 0;
  if (!metIdle) {
    chance = arriving.GetStrength();
    if (nextToMet) chance -= 25;
    if (nextToArriving) chance += bonus;
  } else {
    chance = arriving.GetStrength() + met.GetStrength() + 2 * (Manoeuvre(met) - Manoeuvre(arriving));
    if (HasHostilePortNextTo(sea, met.GetOwner())) chance += 50;
    if (nextToMet) chance += bonus;
    if (nextToArriving) chance -= 25;
  }
  const int spread = LocalRoll() % 25;
  return LocalRoll() % 100 < chance + spread;
}

CCombat* CCombatServer::CreateCombat(CProvince& province, int kind, CUnit& unit, CUnit* opponent) {
  const CObjectId id = NewObjectId();
  auto create = std::make_unique<CPayloadEvent<CCombatCreateBody>>(CQZEVT_COMBAT_CREATE, province.GetId());
  create->Body().kind = static_cast<u32>(kind);
  create->Body().combat = id;
  create->Body().date = CurrentGameDate();
  RouteEventEverywhereNow(std::move(create));
  CCombat* combat = CombatFromId(id);
  if (!combat) return nullptr;
  combat->PostAddUnitAsAttacker(&unit);
  combat->PostAddUnitAsDefender(opponent);
  for (CUnit* other : UnitsOf(province)) {
    if (other != &unit && other != opponent && IsFieldUnit(*other) && !combat->Holds(*other)) {
      combat->JoinArrivingUnit(*other);
    }
  }
  RouteCombatNotice(CQZEVT_COMBAT_STARTED, id, id);
  return combat;
}

// --- leaving and the end ------------------------------------------------------------------------

void CCombatServer::LeaveCombat(CCombat& combat, CUnit& unit, bool attacker) {
  for (CCombat* each : CombatsOf(combat.Province())) {
    RouteCombatUnitEvent(CQZEVT_COMBAT_REMOVE_UNIT_29, each->GetId(), unit.GetId(), attacker ? 1 : 0);
  }
}

void CCombatServer::CombatEnded(CCombat& combat) {
  CProvince& province = combat.Province();
  auto remove = std::make_unique<CPayloadEvent<CCombatCreateBody>>(CQZEVT_COMBAT_DELETE, province.GetId());
  remove->Body().kind = static_cast<u32>(combat.Kind());
  remove->Body().combat = combat.GetId();
  RouteEventEverywhereNow(std::move(remove));
  for (CUnit* unit : UnitsOf(province)) {
    if (!IsFieldUnit(*unit) || unit->IsFighting() || unit->retreating) continue;
    FindCombatToJoin(province, *unit);
    if (!unit->IsFighting() && !unit->retreating) ResolveArrivalCombat(province, *unit);
  }
  CSiegeCombat* siege = nullptr;
  for (CCombat* each : CombatsOf(province)) {
    if (!siege && each->AsSiege()) siege = each->AsSiege();
  }
  if (siege && siege->Kind() != combat_kind::kAssault && !siege->CanCover() && !siege->Attacker().retreating &&
      !siege->BesiegerInBattle()) {
    siege->Attacker().OrderRetreat(0);
  }
}

void CCombatServer::ApplyAttrition(CUnit& unit) {
  if (unit.deleted) return;
  if (unit.GetStrengthF() <= 0.0f) {
    if (CCombat* combat = AsCombat(unit.GetCombat())) LeaveCombat(*combat, unit, combat->Attacker().units.Contains(&unit));
    auto remove = std::make_unique<CPayloadEvent<COneIdBody>>(CQZEVT_UNITDELETE, CountryId(unit.GetOwnerId()));
    remove->Body().id = unit.GetId();
    RouteEventEverywhereNow(std::move(remove));
    return;
  }
  CCombat* combat = AsCombat(unit.GetSiege());
  CSiegeCombat* siege = combat ? combat->AsSiege() : nullptr;
  if (siege && siege->Kind() != combat_kind::kAssault && !siege->Attacker().retreating && !siege->CanCover()) {
    siege->Attacker().OrderRetreat(0);
  }
}

void CCombatServer::ValidateCombats(CCountry& country) {
  std::vector<CCombat*> invalid;
  country.units.Each([&invalid](CNamedObject* object) {
    const CUnit* unit = dynamic_cast<const CUnit*>(object);
    CCombat* combat = unit ? AsCombat(unit->GetCombat()) : nullptr;
    if (!combat || combat->IsValid()) return;
    for (CCombat* seen : invalid) {
      if (seen == combat) return;
    }
    invalid.push_back(combat);
  });
  for (CCombat* combat : invalid) {
    DebugTrace("Server: Invalid combat detected! (%s)\n", combat->GetName());
    combat->Finish();
  }
  std::vector<CUnit*> idle;
  country.units.Each([&idle](CNamedObject* object) {
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (unit && !unit->deleted && !unit->IsFighting() && !unit->retreating && !unit->finishIgnored) idle.push_back(unit);
  });
  for (CUnit* unit : idle) CheckLocation(*unit, unit->GetLocation());
}

// --- the game's server --------------------------------------------------------------------------

CCombatServer* CombatServer() { return ServerHolder().get(); }
void CreateCombatServer() { ServerHolder() = std::make_unique<CCombatServer>(); }
void DestroyCombatServer() { ServerHolder().reset(); }

int OfferToCombatServer(CQZEvent& event) {
  CCombatServer* server = CombatServer();
  return server ? server->HandleEvent(event) : 0;
}

}  // namespace qz
