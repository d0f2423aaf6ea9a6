#include "military/combat/CombatSide.h"

#include <algorithm>
#include <memory>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "country/economy/LevelTables.h"
#include "country/handlers/UnitHandlerBodies.h"
#include "country/object/Country.h"
#include "country/rulers/Leader.h"
#include "military/combat/Combat.h"
#include "military/combat/CombatEvents.h"
#include "military/combat/CombatServer.h"
#include "military/combat/CombatTables.h"
#include "military/leaders/LeaderEvents.h"
#include "military/units/UnitEventBodies.h"

namespace qz {
namespace {

constexpr u32 kLandTrack = 0;
constexpr u32 kNavalTrack = 1;
constexpr f32 kBrokenMorale = 0.4f;
constexpr f32 kGodModeFloor = 0.9f;

int GroupOf(const CUnitStack& units, bool naval) {
  const CCountry* country = units.DominantCountry();
  if (!country) return 0;
  const i32 level = naval ? country->GetNavalLevel() : country->GetLandLevel();
  return ClampCombatGroup(LevelTable(naval ? kNavalTrack : kLandTrack).Row(level).picture);
}

// Every machine applies a day's result to its own copy of the sides, so the
// loss of each unit goes to its owner here only.
void PostCombatLoss(const CUnit& unit, f32 men) {
  auto losses = std::make_unique<CUnitEvent<CUnitLossesBody>>(CQZEVT_UNITLOSSES, CountryId(unit.GetOwnerId()));
  losses->Body().unit = unit.GetId();
  losses->Body().amount = men;
  losses->Body().cause = kLossCombat;
  RouteNow(std::move(losses));
}

void AddOnce(std::vector<u32>& ids, u32 id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

CCombatSide::CCombatSide(CCombat& combat, bool attacker) : isAttacker(attacker ? 1 : 0), combat_(&combat) {}

CCombatSide::~CCombatSide() {
  units.ForEachUnit([this](CUnit* unit) {
    unit->RemoveObserver(this);
    unit->ForgetCombat(combat_);
  });
}

CCombatSide& CCombatSide::Opponent() const { return combat_->SideOf(!IsAttacker()); }

f32 CCombatSide::GetFireStrength() const { return units.TotalFire(); }
f32 CCombatSide::GetShockStrength() const { return units.TotalShock(); }

int CCombatSide::LandGroup() const { return GroupOf(units, false); }
int CCombatSide::NavalGroup() const { return GroupOf(units, true); }

// --- units ------------------------------------------------------------------------------------

void CCombatSide::AddUnit(CUnit* unit, bool asAttacker) {
  if (unit && asAttacker == IsAttacker() && !units.Contains(unit)) {
    AddOnce(countries, unit->GetOwnerId());
    CLeader* commander = unit->GetCommander();
    if (commander && (!leader || commander->rank < leader->rank)) SetLeader(commander);
    const f32 s = static_cast<f32>(unit->GetStrength());
    const f32 S = static_cast<f32>(units.TotalUnitStrength());
    // Two sides of no strength keep the morale they have.
    if (S + s > 0.0f) morale = (S * morale + unit->morale * s) / (s + S);
    startingMen += unit->GetSize();
    units.Add(unit);
    unit->AddObserver(this);
    unit->CombatStarted(&Combat(), isAttacker);
    if (retreating) {
      unit->retreatTarget = retreatProvince;
      unit->SetRetreating();
    }
  }
  units.ForEachUnit([unit](CUnit* other) {
    if (other != unit) other->RefreshStrengthBar();
  });
}

bool CCombatSide::TakeOut(CUnit* unit) {
  if (!unit || !units.Remove(unit)) return false;
  unit->RemoveObserver(this);
  return true;
}

bool CCombatSide::RemoveUnit(CUnit* unit) {
  if (!TakeOut(unit)) return false;
  unit->CombatEnded(&Combat());
  if (units.IsEmpty()) {
    retreated = 1;
    SetLeader(nullptr);
  } else if (leader && leader->GetUnit() == unit) {
    SetLeader(units.BestCommander());
  }
  return true;
}

void CCombatSide::OnUnitRemoved(CUnit& unit) {
  // The unit is being destroyed or deleted: it is told nothing more.
  if (!units.Remove(&unit)) return;
  unit.RemoveObserver(this);
  unit.ForgetCombat(combat_);
  if (units.IsEmpty()) {
    retreated = 1;
    leader = nullptr;
  } else if (leader && leader->GetUnit() == &unit) {
    SetLeader(units.BestCommander());
  }
}

bool CCombatSide::DestroyUnit(CUnit* unit) {
  if (CCountry* owner = unit ? unit->GetOwner() : nullptr) owner->DeleteUnit(unit->GetId());
  return true;
}

void CCombatSide::KillUnit(CUnit& unit) {
  if (CCombatServer* server = CombatServer()) server->LeaveCombat(Combat(), unit, IsAttacker());
  const bool keptByGarrison = IsSiegeKind(Combat().Kind()) && !IsAttacker();
  if (!keptByGarrison) RouteCombatUnitEvent(CQZEVT_COMBAT_REMOVE_UNIT_28, Combat().GetId(), unit.GetId(), isAttacker);
}

void CCombatSide::DestroyAllUnits() {
  if (!IsHost()) return;
  // Each unit leaves on the host's events; one still listed afterwards is
  // taken out here, so the walk always ends.
  std::vector<CUnit*> stack;
  units.ForEachUnit([&stack](CUnit* unit) { stack.push_back(unit); });
  for (CUnit* unit : stack) {
    if (!units.Contains(unit)) continue;
    KillUnit(*unit);
    if (units.Contains(unit)) CCombatSide::RemoveUnit(unit);
  }
}

// --- leaders ------------------------------------------------------------------------------------

void CCombatSide::SetLeader(CLeader* newLeader) {
  leader = newLeader;
  if (!newLeader) return;
  leaderCountry = newLeader->GetOwner() ? newLeader->GetOwner() : leaderCountry;
  if (Opponent().leader) RecomputeModifiers();
}

void CCombatSide::RecomputeModifiers() {
  CCombatSide& other = Opponent();
  if (!leader || !other.leader) return;
  fireModifier = std::max(0, leader->GetFire() - other.leader->GetFire());
  shockModifier = std::max(0, leader->GetShock() - other.leader->GetShock());
  other.fireModifier = std::max(0, other.leader->GetFire() - leader->GetFire());
  other.shockModifier = std::max(0, other.leader->GetShock() - leader->GetShock());
}

void CCombatSide::OnLeaderKilled(const CLeader& dead) {
  if (leader == &dead || (leader && leader->GetId() == dead.GetId())) leader = units.BestCommander();
}

void CCombatSide::RequestReplacementLeader(const CLeader& dead) {
  if (!IsHost()) return;
  const u32 country = dead.GetOwner() ? dead.GetOwner()->GetCountryId() : dead.ownerId;
  if (!units.HasUnitOf(country)) return;
  auto request = std::make_unique<CPayloadEvent<CReplacementLeaderBody>>(
      CQZEVT_REQUEST_REPLACEMENT_LEADER, kLeaderManagerId);
  request->Body().country = country;
  request->Body().unit = dead.GetUnit() ? dead.GetUnit()->GetId() : kNullId;
  request->Body().leader = dead.GetId();
  PostEventNow(std::move(request));
}

// --- the day ------------------------------------------------------------------------------------

void CCombatSide::RollDie() { die = Rand() % 10; }

void CCombatSide::ComputeLosses(const CCombatSide& opponent, bool fire) {
  const f32 strength = fire ? opponent.GetFireStrength() : opponent.GetShockStrength();
  const int column = fire ? opponent.fireColumn : opponent.shockColumn;
  const int row = ClampCombatRow(opponent.die + (fire ? opponent.GetFireBonus() : opponent.GetShockBonus()));
  menLoss = 0.0f;
  moraleLoss = 0.0f;
  if (strength <= 0.0f || column == kNoColumn || opponent.morale <= kBrokenMorale) return;
  const CCombatTables& tables = CombatTables();
  menLoss = tables.Casualty(column, row) * strength * 0.2f;
  moraleLoss = tables.MoraleFactor(column, row) * 0.2f;
}

bool CCombatSide::HasGodModeUnit() const {
  bool found = false;
  units.ForEachUnit([&found](CUnit* unit) { found = found || unit->IsOwnerSpecial(); });
  return found;
}

void CCombatSide::ApplyLosses(f32 men, f32 loss) {
  const f32 total = units.TotalStrengthF();
  const bool godMode = HasGodModeUnit();
  // Every machine knows when the side's last units fall: the host takes
  // them out at once, the others when its word comes, and the side's morale
  // must not hang on which came first.
  std::vector<CUnit*> stack;
  units.ForEachUnit([&stack](CUnit* unit) { stack.push_back(unit); });
  bool everyUnitFell = !stack.empty();
  for (CUnit* unit : stack) {
    if (!units.Contains(unit)) continue;
    // A side of no strength has nothing to share the loss by; its units,
    // all down to nothing, fall all the same.
    const f32 share = total > 0.0f ? unit->GetStrengthF() * men / total : 0.0f;
    if (share > 0.0f) PostCombatLoss(*unit, share);
    if (unit->GetStrengthF() > 0.0f) everyUnitFell = false;
    if (unit->GetStrengthF() <= 0.0f && IsHost() && units.Contains(unit)) KillUnit(*unit);
  }
  if (everyUnitFell || retreated || retreating || Opponent().retreating) return;
  if (godMode && (GetFireStrength() != 0.0f || GetShockStrength() != 0.0f)) {
    loss *= 0.5f;
    if (morale - loss < kGodModeFloor) loss = morale - kGodModeFloor;
    if (loss <= 0.0f) loss = 0.0f;
  }
  morale -= loss;
  if (morale > 0.0f) {
    units.SetMorale(morale);
    return;
  }
  morale = kBrokenMorale;
  units.SetMorale(morale);
  if (IsHost() && !Opponent().retreated) OrderRetreat(0);
}

void CCombatSide::RefreshMorale() { morale = units.AverageMorale(); }

// --- retreat and the end --------------------------------------------------------------------------

void CCombatSide::OrderRetreat(u32 provinceId) {
  if (!IsHost()) return;
  auto event = std::make_unique<CPayloadEvent<CCombatRetreatBody>>(CQZEVT_COMBAT_RETREAT, Combat().GetId());
  event->Body().combat = Combat().GetId();
  event->Body().province = provinceId;
  event->Body().attacker = isAttacker;
  RouteEventEverywhereNow(std::move(event));
}

void CCombatSide::Retreat(u32 provinceId) {
  retreating = 1;
  retreatProvince = provinceId;
  const int kind = Combat().Kind();
  const bool pursued = kind == combat_kind::kLand || kind == combat_kind::kNaval || kind == combat_kind::kAssault;
  if (IsHost() && pursued) {
    const CCombatSide& other = Opponent();
    const i32 d = (other.leader ? other.leader->manoeuvre : 0) - (leader ? leader->manoeuvre : 0);
    if (d > 0) Combat().PostResult(menLoss * static_cast<f32>(d), 0.0f, IsAttacker());
  }
  units.ForEachUnit([provinceId](CUnit* unit) {
    if (unit->retreating) return;
    unit->retreatTarget = provinceId;
    unit->SetRetreating();
  });
}

void CCombatSide::BeginPursuit() const {
  DebugTrace("Combat: the %s pursue in %s\n", IsAttacker() ? "attackers" : "defenders", Combat().GetName());
}

void CCombatSide::RetreatUnits() {
  if (!IsHost()) return;
  std::vector<CUnit*> stack;
  units.ForEachUnit([&stack](CUnit* unit) { stack.push_back(unit); });
  for (CUnit* unit : stack) {
    if (!units.Contains(unit)) continue;
    u32 target = retreatProvince;
    if (target == 0 || !unit->CanRetreatTo(target)) target = unit->FindRetreatProvince();
    if (target == 0) {
      KillUnit(*unit);
      continue;
    }
    if (CCombatServer* server = CombatServer()) server->LeaveCombat(Combat(), *unit, IsAttacker());
    auto move = std::make_unique<CUnitEvent<CAddDestinationBody>>(CQZEVT_UNITMOVE_ADD_DEST, kUnitServerId);
    move->Body().unit = unit->GetId();
    move->Body().province = static_cast<u16>(target);
    move->Body().flag = 1;
    RouteNow(std::move(move));
  }
  retreated = 1;
}

void CCombatSide::EndCombat() {
  if (leader) SetLeader(nullptr);
  std::vector<CUnit*> stack;
  units.ForEachUnit([&stack](CUnit* unit) { stack.push_back(unit); });
  for (CUnit* unit : stack) TakeOut(unit);
  for (CUnit* unit : stack) unit->CombatEnded(&Combat());
}

void CCombatSide::RecordWinners() {
  countries.clear();
  units.ForEachUnit([this](CUnit* unit) { AddOnce(countries, unit->GetOwnerId()); });
}

}  // namespace qz
