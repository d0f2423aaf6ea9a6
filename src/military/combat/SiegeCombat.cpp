#include "military/combat/SiegeCombat.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/AgentNotices.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/time/GameClock.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/rulers/Leader.h"
#include "game/GameStart.h"
#include "military/combat/CombatEvents.h"
#include "military/combat/CombatNews.h"
#include "military/combat/CombatTables.h"
#include "military/leaders/LeaderManager.h"
#include "military/units/LandUnit.h"
#include "world/provinces/Province.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr f32 kCityFloor = 5000.0f;

// The whole fortress level of the province's city (0 without a city).
int WholeFortLevel(const CProvince& province) { return province.GetFortLevel(); }

f32 SumOfLand(const CUnitStack& units, f32 (CLandUnit::*part)() const) {
  f32 total = 0.0f;
  units.ForEachUnit([&](CUnit* unit) {
    if (const CLandUnit* army = unit->AsLandUnit()) total += (army->*part)();
  });
  return total;
}

}  // namespace

// --- the besiegers ------------------------------------------------------------------------------

CSiegeBesiegerSide::CSiegeBesiegerSide(CSiegeCombat& siege) : CLandCombatSide(siege, true), siege_(siege) {}

void CSiegeBesiegerSide::SetOpponent(CCombatSide& opponent) {
  CLandCombatSide::SetOpponent(opponent);
  const CCombatTables& tables = CombatTables();
  fireColumn = tables.Column(Matchup::kAssaultFire, LandGroup(), opponent.LandGroup());
  shockColumn = tables.Column(Matchup::kAssaultShock, LandGroup(), opponent.LandGroup());
}

f32 CSiegeBesiegerSide::GetFireStrength() const { return SumOfLand(units, &CLandUnit::SiegeFire); }
f32 CSiegeBesiegerSide::GetShockStrength() const { return SumOfLand(units, &CLandUnit::SiegeShock); }

// Unbreached walls keep the stormers' rows down by the fortress level.
int CSiegeBesiegerSide::GetFireBonus() const {
  return CLandCombatSide::GetFireBonus() - (siege_.breaches == 0 ? Opponent().GetFortLevel() : 0);
}

int CSiegeBesiegerSide::GetShockBonus() const {
  return CLandCombatSide::GetShockBonus() - (siege_.breaches == 0 ? Opponent().GetFortLevel() : 0);
}

void CSiegeBesiegerSide::OrderRetreat(u32 provinceId) {
  if (!IsHost()) return;
  // Stormers thrown back still strong enough to stay resume the siege.
  if (siege_.Kind() == combat_kind::kAssault) {
    if (siege_.CanBesiege()) {
      siege_.PostChangeMode(combat_kind::kSiege);
      return;
    }
    if (siege_.CanCover()) {
      siege_.PostChangeMode(combat_kind::kCover);
      return;
    }
  }
  CCombatSide::OrderRetreat(provinceId);
  DestroyAllUnits();
}

CCountry* CSiegeBesiegerSide::CountryLedBy(const CLeader* commander) const {
  if (commander && commander->GetOwner()) return commander->GetOwner();
  return siege_.Province().owner;
}

void CSiegeBesiegerSide::SetLeader(CLeader* newLeader) {
  // The besiegers emptied after the garrison gave up: the siege is over and
  // the province's supply follows its new controller instead.
  if (!newLeader && !retreated && Opponent().retreated) {
    CCombatSide::SetLeader(newLeader);
    return;
  }
  CCountry* before = CountryLedBy(leader);
  CCountry* after = CountryLedBy(newLeader);
  CCombatSide::SetLeader(newLeader);
  if (before == after) return;
  CProvince& province = siege_.Province();
  for (CCountry* country : {before, after}) {
    if (country) province.RecomputeSupply(country);
  }
}

// --- the fortress -------------------------------------------------------------------------------

CFortressSide::CFortressSide(CSiegeCombat& siege) : CCombatSide(siege, false), siege_(siege) {}

CFortressSide::~CFortressSide() { DeleteGarrison(); }

void CFortressSide::SetOpponent(CCombatSide& opponent) {
  const int column = CombatTables().Column(Matchup::kAssaultDefender, LandGroup(), opponent.LandGroup());
  fireColumn = column;
  shockColumn = column;
}

int CFortressSide::GetFortLevel() const { return WholeFortLevel(siege_.Province()); }

void CFortressSide::Prepare() {
  CLeader* commander = garrison_ ? garrison_->GetCommander() : nullptr;
  if (commander && !(leader && leader->rank <= commander->rank)) SetLeader(commander);
}

bool CFortressSide::RemoveUnit(CUnit* unit) {
  if (!unit || unit != garrison_) return false;
  DeleteGarrison();
  retreated = 1;
  return true;
}

bool CFortressSide::DestroyUnit(CUnit* /*unit*/) { return true; }

void CFortressSide::OnUnitRemoved(CUnit& unit) {
  if (&unit == garrison_) garrison_ = nullptr;
  CCombatSide::OnUnitRemoved(unit);
}

void CFortressSide::EndCombat() {
  if (CCity* city = siege_.City()) city->ClearSiege();
  DeleteGarrison();
}

void CFortressSide::DeleteGarrison() {
  CLandUnit* garrison = garrison_;
  if (!garrison) return;
  // Once: the side forgets the garrison before anything it calls can ask.
  garrison_ = nullptr;
  units.Remove(garrison);
  garrison->RemoveObserver(this);
  leader = nullptr;
  garrison->deleted = 1;
  delete garrison;
}

void CFortressSide::CreateGarrison(const CObjectId& unitId, const CObjectId& leaderId, i32 infantry, i32 cavalry,
                                   i32 artillery) {
  CProvince& province = siege_.Province();
  CCountry* controller = province.GetController();
  if (garrison_ || !controller || !province.city || unitId.IsNull() || FindObjectById(unitId)) return;
  province.city->SetSiege(siege_.GetId());
  auto* garrison = new CLandUnit(controller);
  garrison->IdHolder().SetId(unitId);
  garrison->infantry = static_cast<f32>(std::max(0, infantry));
  garrison->cavalry = static_cast<f32>(std::max(0, cavalry));
  garrison->artillery = static_cast<f32>(std::max(0, artillery));
  garrison->ResetUpdateState();
  garrison->MoveToProvince(province.provinceId);
  garrison->morale = controller->GetLandMorale();
  garrison->RefreshPicture();
  garrison->RefreshStrengthBar();
  garrison_ = garrison;
  // The leader the host made reached this machine as a created leader the
  // manager keeps until its unit takes it: the garrison owns it from now on.
  CLeader* leader = leaderId.IsNull() ? nullptr : LeaderFromId(leaderId);
  CLeaderManager* manager = LeaderManager();
  std::unique_ptr<CLeader> owned = leader && manager ? manager->TakeCreatedLeader(leader) : nullptr;
  if (owned) {
    garrison->AddLeader(owned.release());
  } else if (leader) {
    garrison->AddLeader(leaderId);
  }
  siege_.AddUnit(garrison, false);
}

void CFortressSide::RetreatUnits() {
  FortressDamage(1.0f);
  const CCountry* defending = leaderCountry;
  const CCountry* besieging = Opponent().leaderCountry;
  if (defending && besieging && defending->IsReligiousFoe(*besieging)) {
    CityDamage(static_cast<f32>(siege_.BesiegerStrength()) * 0.1f);
  }
  retreated = 1;
}

void CFortressSide::FortressDamage(f32 amount) {
  const int r = Rand();
  const CCity* city = siege_.City();
  if (r % 100 <= 79 || GetFortLevel() <= 0 || !city) return;
  // The last level of the walls is never lost.
  const f32 level = city->fortress.GetLevel();
  if (level - amount <= 1.0f) amount = level - 1.0f;
  if (amount <= 0.0f) return;
  auto event = std::make_unique<CPayloadEvent<CFortressDamageBody>>(CQZEVT_FORTRESS_DAMAGE, siege_.Province().GetId());
  event->Body().amount = amount;
  RouteEventEverywhereNow(std::move(event));
}

void CFortressSide::CityDamage(f32 amount) {
  const CCity* city = siege_.City();
  if (!city || city->GetPopulation() <= kCityFloor) return;
  amount = std::min(amount, city->GetPopulation() - kCityFloor);
  auto event = std::make_unique<CPayloadEvent<CFortressDamageBody>>(CQZEVT_CITY_DAMAGE, siege_.Province().GetId());
  event->Body().amount = amount;
  RouteEventEverywhereNow(std::move(event));
}

// --- the siege ----------------------------------------------------------------------------------

CSiegeCombat::CSiegeCombat(CProvince& province, const CObjectId& id, bool raiseGarrison)
    : CLandCombat(province, id, combat_kind::kCover, nullptr, nullptr),
      rollSound_(province.armyPos.x, province.armyPos.y) {
  SetSides(std::make_unique<CSiegeBesiegerSide>(*this), std::make_unique<CFortressSide>(*this));
  terrainBonus = province.terrain == kPlains ? 0 : 2;
  fortLevel = Fortress().GetFortLevel();
  mapSprite_ = std::make_unique<CSiegeSprite>();
  if (raiseGarrison && IsHost()) RaiseGarrison(NewObjectId());
  TellAgents(agent_notice::kSiege, province.provinceId);
}

CSiegeCombat::~CSiegeCombat() {
  if (CCity* city = City(); city && city->IsBesieged()) city->ClearSiege();
}

CCity* CSiegeCombat::City() const { return Province().city; }

void CSiegeCombat::RaiseGarrison(const CObjectId& unitId, bool newLeader) {
  CCountry* controller = Province().GetController();
  const CCity* city = City();
  if (!controller || !city) return;
  CLeaderManager* manager = newLeader ? LeaderManager() : nullptr;
  garrisonLeader_.reset(manager ? manager->CreateLeader(controller->GetCountryId(), kNullId, -1) : nullptr);
  const i32 level = static_cast<i32>(city->fortress.GetLevel());
  i32 infantry = level * 5000;
  i32 artillery = controller->HasArtillery() ? level * 10 : 0;
  if (city->GetPopulation() < kCityFloor) {
    infantry /= 2;
    artillery /= 2;
  }
  auto event = std::make_unique<CPayloadEvent<CFortressUnitBody>>(CQZEVT_CREATE_FORTRESS_UNIT, GetId());
  event->Body().siege = GetId();
  // When it was built, for a reader of the packets: no machine acts on it.
  event->Body().ticks = GameClock() ? GameClock()->Ticks() : 0;
  event->Body().unit = unitId;
  event->Body().leader = garrisonLeader_ ? garrisonLeader_->GetId() : kNullId;
  event->Body().infantry = infantry;
  event->Body().artillery = artillery;
  RouteEventEverywhereNow(std::move(event));
}

int CSiegeCombat::HandleEvent(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_SIEGE_CHANGEMODE: {
      const auto* body = BodyOf<CCombatCreateBody>(event);
      const u32 mode = body ? body->kind : 0;
      if (IsSiegeKind(static_cast<int>(mode))) ChangeMode(static_cast<int>(mode));
      return kCombatNotConsumed;
    }
    case CQZEVT_SIEGE_RESULT: {
      const auto* body = BodyOf<CSiegeResultBody>(event);
      if (!body || body->roll < 1 || body->roll > 10) return kCombatNotConsumed;
      // The host took the sides' morale from their units when it rolled;
      // every machine takes it again with the roll, or the others' would
      // keep whatever the last battle left them.
      RefreshSidesMorale();
      SiegeRoll(body->roll);
      return kCombatNotConsumed;
    }
    case CQZEVT_CREATE_FORTRESS_UNIT: {
      const auto* body = BodyOf<CFortressUnitBody>(event);
      if (!body) return kCombatNotConsumed;
      // The host hands the leader it made; the others take theirs by id.
      if (garrisonLeader_ && garrisonLeader_->GetId() == body->leader) {
        Fortress().CreateGarrison(body->unit, kNullId, body->infantry, body->cavalry, body->artillery);
        if (CLandUnit* garrison = Fortress().Garrison()) {
          garrison->AddLeader(garrisonLeader_.release());
          Fortress().Prepare();
        }
      } else {
        Fortress().CreateGarrison(body->unit, body->leader, body->infantry, body->cavalry, body->artillery);
      }
      return kCombatNotConsumed;
    }
    default:
      return CLandCombat::HandleEvent(event);
  }
}

int CSiegeCombat::GetPursuitValue(const CCombatSide& retreating, const CCombatSide& pursuing) const {
  if (kind != combat_kind::kAssault) return 0;
  return CLandCombat::GetPursuitValue(Attacker(), &retreating == &Attacker() ? pursuing : retreating);
}

void CSiegeCombat::RecomputeNumbers() {
  besiegerSiegeRating = Attacker().units.HighestSiegeRating();
  garrisonSiegeRating = Defender().units.HighestSiegeRating();
  fortLevel = Fortress().GetFortLevel();
  const i32 guns = Attacker().units.TotalArtillery();
  if (guns >= 30 * fortLevel) {
    artilleryClass = 3;
  } else if (guns >= 20 * fortLevel) {
    artilleryClass = 1;
  } else if (guns >= 1) {
    artilleryClass = 0;
  } else {
    artilleryClass = -1;
  }
}

int CSiegeCombat::SiegeModifier() const {
  const int besiegers = artilleryClass + besiegerSiegeRating;
  const int fortress = terrainBonus - static_cast<int>(std::trunc(supplyShortage)) - siegeProgress + fortLevel +
                       garrisonSiegeRating;
  return besiegers - fortress;
}

void CSiegeCombat::MarkCapitalSiege(CCombatSide& /*winner*/, CCombatSide& /*loser*/) {
  const CCity* city = City();
  decisiveVictory = city && city->IsCapitalCity() ? 1 : 0;
}

void CSiegeCombat::AddUnit(CUnit* unit, bool asAttacker) {
  CLandCombat::AddUnit(unit, asAttacker);
  RecomputeNumbers();
  if (IsHost() && !restoring && asAttacker && kind == combat_kind::kCover && CanBesiege()) PostChangeMode(combat_kind::kSiege);
}

bool CSiegeCombat::RemoveUnit(CUnit* unit) {
  const bool besieger = unit && Attacker().units.Contains(unit);
  const bool removed = CLandCombat::RemoveUnit(unit);
  // An emptied side has given up: the numbers stay as the siege last stood.
  if (removed && !SideOf(besieger).units.IsEmpty()) RecomputeNumbers();
  return removed;
}

bool CSiegeCombat::JoinArrivingUnit(CUnit& unit) {
  // Only an army standing before the walls, not one aboard or passing by.
  const CLandUnit* army = unit.AsLandUnit();
  if (!army || !unit.Path().empty() || army->carrier || unit.GetLocation() != ProvinceId()) return false;
  if (!Defender().units.AllHostileTo(unit) || Attacker().units.AllHostileTo(unit)) return false;
  PostAddUnitAsAttacker(&unit);
  return true;
}

void CSiegeCombat::Start() {
  Init();
  if (!CanCover()) {
    if (IsHost()) {
      Attacker().OrderRetreat(0);
      Finish();
    }
    return;
  }
  const u32 local = LocalPlayerCountryId();
  if (!HasGameStarted() || local == 0) return;
  const CCountry* besieger = Attacker().leaderCountry;
  const u32 besiegerId = besieger ? besieger->GetCountryId() : 0;
  const char* besiegerName = besieger ? besieger->GetName() : "";
  const CCountry* controller = Province().GetController();
  if (controller && controller->GetCountryId() == local && !Attacker().units.HasUnitOf(kRebelsCountry)) {
    PostCombatNews(combat_news::kSiegeOfOwnProvince, besiegerId, besiegerName, Province());
  } else if (Attacker().units.HasUnitOf(local)) {
    PostCombatNews(combat_news::kSiegeLaid, besiegerId, besiegerName, Province());
  }
}

void CSiegeCombat::StartAssault() {
  if (kind != combat_kind::kAssault) PostChangeMode(combat_kind::kAssault);
}

void CSiegeCombat::PostChangeMode(int mode) {
  if (!IsHost()) return;
  auto event = std::make_unique<CPayloadEvent<CCombatCreateBody>>(CQZEVT_SIEGE_CHANGEMODE, GetId());
  event->Body().kind = static_cast<u32>(mode);
  RouteEventEverywhereNow(std::move(event));
}

void CSiegeCombat::CancelPendingPhases() {
  if (!IsHost()) return;
  GetScheduler().CancelMatchingEvents(CQZEVT_COMBAT_PHASE, GetId(), {});
}

void CSiegeCombat::ChangeMode(int mode) {
  const int previous = kind;
  kind = mode;
  // The storm is over: its battle sounds end with it.
  if (previous == combat_kind::kAssault && mode != combat_kind::kAssault) Sounds().Stop();
  switch (mode) {
    case combat_kind::kCover:
      CancelPendingPhases();
      break;
    case combat_kind::kSiege:
      if (previous != combat_kind::kAssault) {
        CancelPendingPhases();
        ScheduleIn(1, 0);
      } else if (CLandUnit* garrison = Fortress().Garrison()) {
        garrison->RecoverMorale();
        garrison->RecoverMorale();
      }
      break;
    case combat_kind::kAssault:
      RefreshSidesMorale();
      Init();
      CancelPendingPhases();
      ScheduleNextDay();
      break;
    default:
      break;
  }
  for (CCombatSide* side : {&Attacker(), &Defender()}) {
    side->units.ForEachUnit([this](CUnit* unit) { unit->ShowCombatSprite(this); });
  }
}

void CSiegeCombat::ScheduleIn(int days, int months) {
  if (!IsHost()) return;
  CGameDate due = DayBase();
  if (months > 0) due.AddMonths(months);
  if (days > 0) due.AddDays(days);
  PostCombatUnitEventAt(CQZEVT_COMBAT_PHASE, GetId(), due);
}

void CSiegeCombat::ScheduleNextDay() {
  if (kind == combat_kind::kAssault) ScheduleIn(1, 0);
  if (kind == combat_kind::kSiege) ScheduleIn(0, 1);
}

void CSiegeCombat::BeginPhase(bool fire) {
  if (kind == combat_kind::kAssault) {
    CLandCombat::BeginPhase(fire);
    return;
  }
  CCombat::BeginPhase(fire);
}

void CSiegeCombat::RefreshSidesMorale() {
  Attacker().RefreshMorale();
  Defender().RefreshMorale();
}

bool CSiegeCombat::BesiegerInBattle() const {
  bool engaged = false;
  Attacker().units.ForEachUnit([&engaged](CUnit* unit) {
    engaged = engaged || (unit->GetBattle() != nullptr && unit->GetSiege() != nullptr);
  });
  return engaged;
}

void CSiegeCombat::DayStep() {
  if (BesiegerInBattle()) {
    RefreshSidesMorale();
    ScheduleNextDay();
    return;
  }
  if (kind == combat_kind::kAssault) {
    BattleDay();
    return;
  }
  RefreshSidesMorale();
  PostRoll();
  if (!IsDecided()) {
    if (!CanCover()) {
      Attacker().OrderRetreat(0);
    } else if (!CanBesiege()) {
      PostChangeMode(combat_kind::kCover);
    } else {
      ScheduleNextDay();
    }
  }
  if (IsDecided()) Finish();
}

void CSiegeCombat::PostRoll() {
  auto event = std::make_unique<CPayloadEvent<CSiegeResultBody>>(CQZEVT_SIEGE_RESULT, GetId());
  event->Body().siege = GetId();
  event->Body().roll = Rand() % 10 + 1;
  event->Body().second = -100000;
  RouteEventEverywhereNow(std::move(event));
}

void CSiegeCombat::GarrisonLosses() {
  if (IsHost()) Defender().units.PostAttritionLosses();
}

void CSiegeCombat::SiegeRoll(i32 roll) {
  if (mapSprite_) mapSprite_->RestartAnimation();
  if (LocalPlayerFights()) rollSound_.Restart();
  RecomputeNumbers();
  const int v = roll + SiegeModifier();
  if (v < 3) {
    Attacker().attrition += 0.05f;
  } else if (v <= 4) {
    // the walls hold and the garrison eats
  } else if (v <= 7) {
    siegeProgress += 1;
    Defender().attrition += 0.01f;
    GarrisonLosses();
  } else if (v <= 10) {
    siegeProgress += 3;
    Defender().attrition += 0.03f;
    GarrisonLosses();
  } else if (v <= 12) {
    breaches += 1;
    siegeProgress += 2;
    GarrisonLosses();
  } else if (v == 13) {
    Defender().attrition += 0.1f;
    GarrisonLosses();
  } else {
    if (IsHost()) Defender().OrderRetreat(0);
    return;
  }
  const CProvince& province = Province();
  if (!province.port || province.blockaded) {
    supplyShortage += 0.3f;
  } else {
    supplyShortage -= 0.3f;
    if (supplyShortage < 0.01f) supplyShortage = 0.0f;
  }
  siegeProgress = std::min(siegeProgress, 8);
  RecomputeNumbers();
}

}  // namespace qz
