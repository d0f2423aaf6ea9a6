#include "military/combat/Combat.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "country/diplomacy/MemberQueries.h"
#include "country/diplomacy/Relations.h"
#include "country/diplomacy/War.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Leader.h"
#include "game/GameStart.h"
#include "military/combat/BattleWatch.h"
#include "military/combat/CombatEvents.h"
#include "military/combat/CombatNews.h"
#include "military/combat/CombatServer.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "world/provinces/Province.h"

namespace qz {
namespace {

constexpr i32 kEurope = 2;
constexpr u32 kBattleVictoryPoints = 2;

// The rebels' battles are no news of a war.
bool HasRebels(const CCombatSide& side) { return side.units.HasUnitOf(kRebelsCountry); }

// The troops that count when a side is routed in Europe.
i32 Troops(const CCombatSide& side, bool naval) {
  return naval ? side.units.NavalGalleys() + side.units.NavalWarships()
               : side.units.LandInfantry() + side.units.LandCavalry();
}

// Some country of the list is at war with another of the same list, or
// with none of the other list (an empty other list included: nobody stands
// there to fight).
bool ListsInvalid(const std::vector<u32>& own, const std::vector<u32>& other) {
  for (u32 id : own) {
    if (!GetCountry(id)) continue;
    if (AnyMemberAtWarWith(own, id) || !AnyMemberAtWarWith(other, id)) return true;
  }
  return false;
}

// A unit's own default commander stands for the unit itself and never
// falls, nor does a monarch at the head of an army; only a leader listed
// with a unit can die.
bool CanFallInBattle(const CLeader& leader) {
  const CUnit* unit = leader.GetUnit();
  return unit && &leader != &unit->DefaultLeader() && !leader.monarch;
}

}  // namespace

CCombat::CCombat(CProvince& province, const CObjectId& id, int combatKind)
    : kind(combatKind), province_(&province), provinceId_(province.provinceId) {
  idHolder_.SetId(id);
  startDate = CurrentGameDate();
}

CCombat::~CCombat() {
  // The sides go first: they let go of their units while the combat is whole.
  attacker_.reset();
  defender_.reset();
  // A next day still queued for a combat that is gone is cancelled in place:
  // it falls due to nobody, and a save keeps it where it stands in the
  // queue, as nothing would queue it again for a loaded game.
  if (IsHost()) GetScheduler().CancelMatchingEvents(CQZEVT_COMBAT_PHASE, GetId(), {});
}

void CCombat::SetSides(std::unique_ptr<CCombatSide> attacker, std::unique_ptr<CCombatSide> defender) {
  attacker_ = std::move(attacker);
  defender_ = std::move(defender);
  MakeName();
}

void CCombat::MakeName() {
  char name[CNamedObject::kNameSize];
  std::snprintf(name, sizeof name, "%s %d in Prov%d", GetKindName(), static_cast<int>(GetId().id),
                static_cast<int>(provinceId_));
  SetName(name);
}

bool CCombat::Holds(const CUnit& unit) const {
  return attacker_->units.Contains(&unit) || defender_->units.Contains(&unit);
}

// --- events ---------------------------------------------------------------------------------

int CCombat::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_COMBAT_RESULT) {
    const auto* body = BodyOf<CCombatResultBody>(event);
    if (!body) return kCombatNotConsumed;
    const u8 was = busy;
    busy = 1;
    ApplyResult(body->fire != 0, body->men, body->morale, body->attacker != 0);
    busy = was;
    return kCombatNotConsumed;
  }
  if (type == CQZEVT_COMBAT_RETREAT) {
    if (const auto* body = BodyOf<CCombatRetreatBody>(event)) Retreat(body->province, body->attacker != 0);
    return kCombatNotConsumed;
  }
  if (type == CQZEVT_KILL_LEADER) {
    OnKillLeader(event);
    return kCombatNotConsumed;
  }
  const auto* body = BodyOf<CCombatUnitBody>(event);
  if (!body) return kCombatNotConsumed;
  switch (type) {
    case CQZEVT_COMBAT_REMOVE_UNIT_27:
      // Typed: an id of anything but a unit adds nothing.
      if (CUnit* unit = UnitFromId(body->unit); unit && !unit->deleted) AddUnit(unit, body->attacker != 0);
      break;
    case CQZEVT_COMBAT_REMOVE_UNIT_28:
      if (CUnit* unit = UnitFromId(body->unit)) DestroyUnit(unit, body->attacker != 0);
      break;
    case CQZEVT_COMBAT_REMOVE_UNIT_29:
      if (CUnit* unit = UnitFromId(body->unit)) RemoveUnit(unit);
      break;
    case CQZEVT_COMBAT_PHASE:
      if (ended) break;
      phaseDue_ = event.GetBody()->due;
      inPhase_ = phaseDue_.DayNumber() >= 1;
      busy = 1;
      // The host alone runs the battle's days and sends what they bring.
      WithLocalStream([this] { DayStep(); });
      if (IsHost()) StampWars();
      busy = 0;
      inPhase_ = false;
      break;
    case CQZEVT_COMBAT_STARTED:
      MakeName();
      busy = 1;
      Start();
      busy = 0;
      break;
    case CQZEVT_COMBAT_ENDED:
      End();
      break;
    default:
      break;
  }
  return kCombatNotConsumed;
}

void CCombat::PostAddUnitAsAttacker(CUnit* unit) {
  if (unit && !unit->deleted) RouteCombatUnitEvent(CQZEVT_COMBAT_REMOVE_UNIT_27, GetId(), unit->GetId(), 1);
}

void CCombat::PostAddUnitAsDefender(CUnit* unit) {
  if (unit && !unit->deleted) RouteCombatUnitEvent(CQZEVT_COMBAT_REMOVE_UNIT_27, GetId(), unit->GetId(), 0);
}

void CCombat::AddUnit(CUnit* unit, bool asAttacker) {
  if (!unit) return;
  largestUnitSize = std::max(largestUnitSize, unit->GetSize());
  attacker_->AddUnit(unit, asAttacker);
  defender_->AddUnit(unit, asAttacker);
}

bool CCombat::RemoveUnit(CUnit* unit) {
  // A unit of the local player falling back ends its battle for the player.
  NoteBattleDay(*this);
  const bool fromAttacker = attacker_->RemoveUnit(unit);
  const bool fromDefender = defender_->RemoveUnit(unit);
  const bool held = fromAttacker || fromDefender;
  if (held && IsHost() && !busy && !ended && IsDecided()) Finish();
  return held;
}

void CCombat::DestroyUnit(CUnit* unit, bool asAttacker) { SideOf(asAttacker).DestroyUnit(unit); }

bool CCombat::JoinArrivingUnit(CUnit& unit) {
  const bool attackerHostile = attacker_->units.AllHostileTo(unit);
  const bool defenderHostile = defender_->units.AllHostileTo(unit);
  if (attackerHostile && !defenderHostile) {
    PostAddUnitAsDefender(&unit);
    return true;
  }
  if (defenderHostile && !attackerHostile) {
    PostAddUnitAsAttacker(&unit);
    return true;
  }
  return false;
}

// --- the start and the phases ------------------------------------------------------------------

void CCombat::Start() {
  Init();
  if (IsHost()) {
    if (IsDecided()) {
      Finish();
    } else {
      ScheduleNextDay();
    }
  }
  NoteBattleDay(*this);
  if (HasGameStarted()) PostStartMessage();
}

void CCombat::PostStartMessage() const {
  const u32 local = LocalPlayerCountryId();
  if (local == 0) return;
  const bool land = province_->IsLand();
  const u32 attacking = attacker_->leaderCountry ? attacker_->leaderCountry->GetCountryId()
                                                 : (attacker_->countries.empty() ? 0 : attacker_->countries.front());
  const CCountry* attackingCountry = GetCountry(attacking);
  const char* attackingName = attackingCountry ? attackingCountry->GetName() : "";
  u32 type = 0;
  if (defender_->units.HasUnitOf(local) && !HasRebels(*attacker_)) {
    type = land ? combat_news::kLandAttacked : combat_news::kNavalAttacked;
  } else if (attacker_->units.HasUnitOf(local) && !HasRebels(*defender_)) {
    type = land ? combat_news::kLandAttacking : combat_news::kNavalAttacking;
  }
  if (type != 0) PostCombatNews(type, attacking, attackingName, *province_);
}

void CCombat::Init() {
  attacker_->Prepare();
  defender_->Prepare();
  attacker_->SetOpponent(*defender_);
  defender_->SetOpponent(*attacker_);
  BeginPhase(HasFirePhase());
}

void CCombat::BeginPhase(bool fire) {
  phaseDay = 0;
  firePhase = fire ? 1 : 0;
  attacker_->RollDie();
  defender_->RollDie();
  attacker_->ComputeLosses(*defender_, fire);
  defender_->ComputeLosses(*attacker_, fire);
}

CGameDate CCombat::DayBase() const { return inPhase_ ? phaseDue_ : CurrentGameDate(); }

void CCombat::ScheduleNextDay() {
  if (!IsHost()) return;
  CGameDate tomorrow = DayBase();
  tomorrow.AddDays(1);
  PostCombatUnitEventAt(CQZEVT_COMBAT_PHASE, GetId(), tomorrow);
}

void CCombat::DayStep() { BattleDay(); }

void CCombat::BattleDay() {
  phaseDay += 1;
  if (phaseDay > 4) {
    PhaseEnded();
    BeginPhase(firePhase ? false : HasFirePhase());
  }
  ApplyDay();
  const bool host = IsHost();
  if (!firePhase && host && attacker_->menLoss <= 0.0f && attacker_->moraleLoss <= 0.0f &&
      attacker_->morale <= 0.4f && !defender_->retreated) {
    attacker_->OrderRetreat(0);
  }
  if (host && province_->continent == kEurope && !IsSiegeKind(kind)) {
    RoutWeakerSide(true);
    RoutWeakerSide(false);
  }
  if (!host) return;
  if (IsDecided()) {
    Finish();
  } else {
    ScheduleNextDay();
  }
}

// A side of less than a tenth of the other's troops gives way in Europe.
void CCombat::RoutWeakerSide(bool defenderFirst) {
  CCombatSide& weak = SideOf(!defenderFirst);
  CCombatSide& strong = SideOf(defenderFirst);
  const bool naval = kind == combat_kind::kNaval;
  const f32 weakTroops = static_cast<f32>(Troops(weak, naval));
  const f32 strongTroops = static_cast<f32>(Troops(strong, naval));
  if (weakTroops < 0.1f * strongTroops && !weak.retreated && !strong.retreated && !weak.retreating) {
    weak.OrderRetreat(0);
  }
}

void CCombat::ApplyDay() {
  PostResult(attacker_->menLoss, attacker_->moraleLoss, true);
  if (!IsDecided()) PostResult(defender_->menLoss, defender_->moraleLoss, false);
}

void CCombat::PostResult(f32 men, f32 moraleLoss, bool forAttacker) {
  auto event = std::make_unique<CPayloadEvent<CCombatResultBody>>(CQZEVT_COMBAT_RESULT, GetId());
  event->Body().combat = GetId();
  event->Body().fire = firePhase;
  event->Body().men = men;
  event->Body().morale = moraleLoss;
  event->Body().attacker = forAttacker ? 1 : 0;
  RouteEventEverywhereNow(std::move(event));
}

void CCombat::ApplyResult(bool /*fire*/, f32 men, f32 moraleLoss, bool forAttacker) {
  SideOf(forAttacker).ApplyLosses(men, moraleLoss);
}

void CCombat::PhaseEnded() {
  if (!IsHost()) return;
  for (CCombatSide* side : {attacker_.get(), defender_.get()}) {
    const int r = Rand();
    CLeader* leader = side->leader;
    if (r % 100 != 17 || !leader || !CanFallInBattle(*leader)) continue;
    auto kill = std::make_unique<CPayloadEvent<CKillLeaderBody>>(CQZEVT_KILL_LEADER, GetId());
    kill->Body().leader = leader->GetId();
    RouteEventEverywhereNow(std::move(kill));
  }
}

void CCombat::OnKillLeader(const CQZEvent& event) {
  const auto* body = BodyOf<CKillLeaderBody>(event);
  CLeader* leader = body ? LeaderFromId(body->leader) : nullptr;
  if (!leader || leader->monarch) return;
  if (CCountry* country = leader->GetOwner()) {
    country->baseVictoryPoints.Add(kBattleVictoryPoints, 25.0f + static_cast<f32>(leader->rank));
  }
  attacker_->RequestReplacementLeader(*leader);
  defender_->RequestReplacementLeader(*leader);
  // The leader's country lets the leader go; the sides then follow their
  // best commanders (the release refreshes every combat of the unit).
  const u32 owner = leader->GetOwner() ? leader->GetOwner()->GetCountryId() : leader->ownerId;
  auto kill = std::make_unique<CPayloadEvent<CKillLeaderBody>>(CQZEVT_KILL_LEADER, CountryId(owner));
  kill->Body().leader = body->leader;
  RouteNow(std::move(kill));
}

void CCombat::RefreshLeaders(const CLeader& dead) {
  attacker_->OnLeaderKilled(dead);
  defender_->OnLeaderKilled(dead);
  for (CCombatSide* side : {attacker_.get(), defender_.get()}) {
    const CCombatSide& other = side->Opponent();
    if (!side->leader) {
      side->fireModifier = 0;
      side->shockModifier = 0;
      continue;
    }
    const i32 otherFire = other.leader ? other.leader->GetFire() : 0;
    const i32 otherShock = other.leader ? other.leader->GetShock() : 0;
    side->fireModifier = std::max(0, side->leader->GetFire() - otherFire);
    side->shockModifier = std::max(0, side->leader->GetShock() - otherShock);
  }
}

// --- retreat and the end -----------------------------------------------------------------------

void CCombat::Retreat(u32 provinceId, bool attackerRetreats) {
  CCombatSide& retreating = SideOf(attackerRetreats);
  CCombatSide& pursuing = SideOf(!attackerRetreats);
  const bool already = retreating.retreating != 0;
  retreating.Retreat(provinceId);
  pursuing.BeginPursuit();
  if (already || pursuing.retreating) return;
  // Every machine marks the side retreated here, before the host takes its
  // units off the field (and rolls the walls' damage) and the others see
  // them leave on its word: what the mark decides meanwhile (a day's
  // morale, a siege's supply) falls alike everywhere.
  retreating.retreated = 1;
  if (!IsHost()) return;
  WithLocalStream([&retreating] { retreating.RetreatUnits(); });
}

void CCombat::Finish() {
  // A combat ends once, whoever else finds it decided.
  if (!IsHost() || ended) return;
  if (!attacker_->retreated && defender_->retreated) {
    attacker_->RecordWinners();
    RollDecisiveVictory(*attacker_, *defender_);
  } else if (!defender_->retreated && attacker_->retreated) {
    defender_->RecordWinners();
    RollDecisiveVictory(*defender_, *attacker_);
  }
  RouteCombatNotice(CQZEVT_COMBAT_ENDED, GetId(), GetId());
  PostAftermath();
  auto server = std::make_unique<CPayloadEvent<CCombatCreateBody>>(CQZEVT_COMBAT_ENDED, CCombatServer::kId);
  server->Body().combat = GetId();
  PostEventNow(std::move(server));
}

void CCombat::RollDecisiveVictory(CCombatSide& winner, CCombatSide& loser) {
  decisiveVictory = 0;
  if (winner.startingMen < 10000 || loser.startingMen < 10000) return;
  const i32 loserLoss = loser.startingMen - loser.CurrentMen();
  const i32 winnerLoss = winner.startingMen - winner.CurrentMen();
  // Two thirds in double: in f32 the product of a large army rounds up to
  // the next man (49,503 men would need 32,969 fallen instead of 32,968).
  const i32 needed = static_cast<i32>(static_cast<double>(loser.startingMen) * 0.666);
  if (loserLoss >= needed && winnerLoss < static_cast<i32>(static_cast<double>(loserLoss) * 0.5)) decisiveVictory = 1;
}

void CCombat::End() {
  NoteBattleDay(*this);
  ended = 1;
  attacker_->EndCombat();
  defender_->EndCombat();
}

void CCombat::PostAftermath() {
  const bool attackerWon = !attacker_->retreated && defender_->retreated;
  const bool defenderWon = !defender_->retreated && attacker_->retreated;
  const bool draw = !attackerWon && !defenderWon;
  CCombatSide& winner = attackerWon ? *attacker_ : *defender_;
  CCombatSide& loser = attackerWon ? *defender_ : *attacker_;
  const bool siege = IsSiegeKind(kind);
  // A siege whose besiegers gave up: the garrison held, and nobody is told.
  const bool garrisonHeld = !draw && siege && attacker_->retreated;
  if (!draw && !garrisonHeld && province_->IsLand() && winner.leaderCountry &&
      !(kind == combat_kind::kLand && province_->GetFortLevel() >= 1)) {
    province_->TakeControl(winner.leaderCountry);
  }
  const bool tell = !draw && !garrisonHeld;
  const u32 wonType = siege ? CQZEVT_PROVSIEGEWON : CQZEVT_PROVBATTLEWON;
  const u32 lostType = siege ? CQZEVT_PROVSIEGELOST : CQZEVT_PROVBATTLELOST;
  const auto notice = GetAgentNoticeHooks().combatNotice;
  // Only the battle's first notice, whichever side it goes to, is marked first.
  bool first = true;
  for (u32 id : winner.countries) {
    if (tell) RouteBattleWon(wonType, id, provinceId_, decisiveVictory != 0, loser.countries);
    if (notice) notice(draw ? 2 : 0, this, id, first);
    first = false;
  }
  for (u32 id : loser.countries) {
    if (tell) RouteBattleLost(lostType, id, provinceId_, decisiveVictory != 0);
    if (notice) notice(draw ? 2 : 1, this, id, first);
    first = false;
  }
}

void CCombat::StampWars() const {
  const CGameDate today = CurrentGameDate();
  for (u32 a : attacker_->countries) {
    const CCountry* country = GetCountry(a);
    if (!country || !country->relations) continue;
    for (u32 d : defender_->countries) {
      if (!GetCountry(d) || !country->IsAtWarWith(d)) continue;
      if (CWar* war = country->relations->FindWarWith(d)) war->end = today;
    }
  }
}

bool CCombat::IsValid() const {
  if (ListsInvalid(attacker_->countries, defender_->countries)) return false;
  if (ListsInvalid(defender_->countries, attacker_->countries)) return false;
  if (!IsSiegeKind(kind)) return true;
  bool valid = true;
  const CCountry* controller = province_->GetController();
  attacker_->units.ForEachUnit([&](CUnit* unit) {
    if (unit->exiled || (controller && unit->GetOwner() == controller)) valid = false;
  });
  return valid;
}

bool CCombat::LocalPlayerFights() const {
  const u32 local = LocalPlayerCountryId();
  return local != 0 && (attacker_->units.HasUnitOf(local) || defender_->units.HasUnitOf(local));
}

// --- look-ups ----------------------------------------------------------------------------------

CCombat* AsCombat(CNamedObject* object) { return dynamic_cast<CCombat*>(object); }
const CCombat* AsCombat(const CNamedObject* object) { return dynamic_cast<const CCombat*>(object); }

CCombat* CombatFromId(const CObjectId& id) {
  const CObjectIdHolder* holder = FindObjectById(id);
  return holder ? AsCombat(holder->GetOwner()) : nullptr;
}

std::vector<CCombat*> CombatsIn(const CProvince& province) {
  std::vector<CCombat*> list;
  if (!province.combats) return list;
  province.combats->ForEach([&list](void* value) {
    if (CCombat* combat = AsCombat(static_cast<CNamedObject*>(value))) list.push_back(combat);
  });
  return list;
}

void LeaveAllCombats(CUnit& unit) {
  for (CNamedObject* object : {unit.GetBattle(), unit.GetSiege()}) {
    if (CCombat* combat = AsCombat(object)) combat->ForgetUnit(unit);
  }
}

void CCombat::ForgetUnit(CUnit& unit) {
  const bool held = Holds(unit);
  attacker_->OnUnitRemoved(unit);
  defender_->OnUnitRemoved(unit);
  unit.ForgetCombat(this);
  // Decided by the loss: finished while the game's server runs (not while
  // the game is taken down).
  if (held && IsHost() && CombatServer() && !busy && !ended && IsDecided()) Finish();
}

void RefreshLeadersAfterDeath(CUnit& unit, const CLeader& dead) {
  for (CNamedObject* object : {unit.GetBattle(), unit.GetSiege()}) {
    if (CCombat* combat = AsCombat(object)) combat->RefreshLeaders(dead);
  }
}

}  // namespace qz
