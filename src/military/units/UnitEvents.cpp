// How a unit answers the events addressed to it on every machine: its three
// update states, new paths, steps into provinces, stops, the start and end
// of its combats, and its finishing.
#include <algorithm>
#include <bit>

#include "core/base/Diagnostics.h"
#include "core/events/EventClasses.h"
#include "core/events/EventSizes.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "country/object/Country.h"
#include "country/object/CountryTable.h"
#include "country/state/GlobalState.h"
#include "game/GameStart.h"
#include "military/servers/NativesServer.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/Unit.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "platform/sound/SoundSystem.h"
#include "world/map/MapConstants.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"

namespace qz {
namespace {

// Turns events into changes of a unit's path, province, combats and update state. HandleEvent
// deals with retreat morale and finishing itself and passes the rest to the handler in state_; the
// generic and combat handlers hand the movement events they accept to MoveUpdate. A path order
// fills path_, an arrival takes off its front step and settles the unit in the province, and the
// start of a combat stops the march and puts the unit in CombatUpdate. Battle checks and agent
// notifications run on the host alone.
constexpr int kArmyEntered = 0;
constexpr int kArmyStopped = 2;
constexpr int kArmyCombatStarted = 10;
constexpr int kArmyCombatEnded = 12;
constexpr u32 kVictoryDiscovery = 5;
constexpr i32 kArmyReadySound = 12;
constexpr i32 kFleetReadySound = 13;
// A path event holds its replace flag at byte 28, its step count at byte 30 and the steps, two
// bytes each, from byte 32.
constexpr u32 kStepsOffset = 32;
constexpr u32 kFlagOffset = 28;
constexpr u32 kCountOffset = 30;
// After this many failed coastal checks the next one succeeds.
constexpr u32 kCoastalFailureLimit = 8;

// The channel of an army's notification, or the fleet's (one above).
int Channel(const CUnit& unit, int armyChannel) { return unit.IsNaval() ? armyChannel + 1 : armyChannel; }

// Callers name the army's channel only; a fleet's notification goes out one higher, so a stopped
// fleet uses 3.
void Notify(CUnit& unit, int armyChannel) {
  if (auto notify = GetUnitHooks().notifyAgents; notify && IsHost()) notify(unit, Channel(unit, armyChannel));
}

void CheckForBattle(CUnit& unit, u32 provinceId) {
  if (auto check = GetUnitHooks().checkForBattle) check(unit, provinceId);
}

// The steps of a path event, as many as its body really holds.
std::vector<u32> PathSteps(const CQZEvent& event) {
  std::vector<u32> steps;
  const u16 size = event.GetSize();
  if (size < kStepsOffset) return steps;
  const u8* bytes = event.GetBodyBytes();
  // The stated count is capped by the room in the body: an event of 40 bytes yields at most (40 -
  // 32) / 2 = 4 steps, even if it claims 10.
  const u32 count = std::min<u32>(LoadU16(bytes, kCountOffset), (size - kStepsOffset) / 2);
  for (u32 i = 0; i < count; ++i) {
    const u32 id = LoadU16(bytes, kStepsOffset + 2 * i);
    if (IsMapProvince(id)) steps.push_back(id);
  }
  return steps;
}

bool PathReplaceFlag(const CQZEvent& event) {
  // An event too short to hold the flag counts as joining the present path.
  return event.GetSize() >= kStepsOffset && LoadU16(event.GetBodyBytes(), kFlagOffset) != 0;
}

bool IsComputerPlayer(const CCountry& country) { return GetControllerType(country.GetCountryId()) == kControllerComputer; }

}  // namespace

// One count in the global state serves the fleets of all countries; it is not kept per unit.
u32& CUnit::CoastalDiscoveryFailures() { return GlobalState().coastalDiscoveryFailures; }

// The state is read off the handler pointer, so there is no second field to keep in step with it.
CUnit::State CUnit::GetState() const {
  if (state_ == &CUnit::MoveUpdate) return State::kMove;
  if (state_ == &CUnit::CombatUpdate) return State::kCombat;
  return State::kGeneric;
}

void CUnit::ResetUpdateState() {
  state_ = &CUnit::GenericUpdate;
  fresh = 0;
}

int CUnit::HandleEvent(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_SET_RETREAT_MORALE: {
      // The word carries the bits of a float, so it is reinterpreted and not converted: the word
      // 1065353216 is a morale of 1.0.
      if (const auto* body = BodyOf<CUnitWordBody>(event)) morale = std::bit_cast<f32>(body->word);
      RefreshStrengthBar();
      // Only a unit on the side of the siege that does not attack has the siege take its morale
      // again.
      if (siege_ && siegeAttacker == 0) {
        if (auto refresh = GetUnitHooks().refreshSiegeMorale) refresh(siege_);
      }
      return 3;
    }
    case CQZEVT_UNIT_FINISH:
      if (!finishIgnored) OnUnitFinish(event);
      return 3;
    default:
      return (this->*state_)(event);
  }
}

int CUnit::MoveUpdate(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_UNITMOVE: OnArrival(event); break;
    case CQZEVT_UNITMOVECANCEL: CancelAllMovement(); break;
    case CQZEVT_UNITMOVEPATH:
      SetMovePath(PathReplaceFlag(event), PathSteps(event));
      // Called after the path is stored, because the hook judges whether the unit has a step due.
      if (auto reached = GetUnitHooks().pathReached) reached(*this);
      break;
    case CQZEVT_SET_IN_PROVINCE:
      if (const auto* body = BodyOf<CUnitWordBody>(event); body && IsMapProvince(body->word)) {
        // The path goes first, so that MoveToProvince finds none and shows the unit standing.
        CancelAllMovement();
        MoveToProvince(body->word);
      }
      break;
    default:
      DebugTrace("unknown event sent to unit in moveupdate state cid %d uid %d (%s)\n", static_cast<int>(GetOwnerId()),
                 static_cast<int>(GetId().id), EventName(event));
  }
  return 0;
}

int CUnit::GenericUpdate(CQZEvent& event) {
  if (event.GetType() == CQZEVT_UNITLOSSES) {
    if (const auto* body = BodyOf<CUnitLossesBody>(event)) TakeLosses(body->amount, body->cause);
    return 0;
  }
  // An idle unit needs these as well: a path order is what sets it marching, and a unit whose
  // combat has ended with steps left still receives its arrivals here.
  if (event.GetType() == CQZEVT_UNITMOVE || event.GetType() == CQZEVT_UNITMOVECANCEL ||
      event.GetType() == CQZEVT_UNITMOVEPATH || event.GetType() == CQZEVT_SET_IN_PROVINCE) {
    return MoveUpdate(event);
  }
  DebugTrace("unknown event sent to unit in genericupdate cid %d uid %d (%s)\n", static_cast<int>(GetOwnerId()),
             static_cast<int>(GetId().id), EventName(event));
  return 0;
}

int CUnit::CombatUpdate(CQZEvent& event) {
  switch (event.GetType()) {
    case CQZEVT_UNITLOSSES:
      if (const auto* body = BodyOf<CUnitLossesBody>(event)) TakeLosses(body->amount, body->cause);
      return 0;
    // A cancel event is not among these, so a fighting unit only traces it.
    case CQZEVT_UNITMOVE:
    case CQZEVT_UNITMOVEPATH:
    case CQZEVT_SET_IN_PROVINCE: return MoveUpdate(event);
    default:
      DebugTrace("unknown event sent to unit in combatupdate cid %d uid %d (%s)\n", static_cast<int>(GetOwnerId()),
                 static_cast<int>(GetId().id), EventName(event));
      return 0;
  }
}

// --- finishing ------------------------------------------------------------------------

int CUnit::OnUnitFinish(CQZEvent& event) {
  CCountry* owner = owner_;
  CNamedObject* self = this;
  // Only a unit still on the construction list is moved over and announced; a unit that was never
  // on it just has its state and totals set below.
  if (owner && owner->unitsUnderConstruction.Contains(self)) {
    owner->unitsUnderConstruction.Remove(self);
    if (!owner->units.Contains(self)) owner->units.AddTail(self);
    if (owner->IsLocalPlayer()) PlayEffect(IsNaval() ? kFleetReadySound : kArmyReadySound);
    // Runs while fresh is not yet cleared, so for a fresh unit SettleIn skips its battle check and
    // the one below does it.
    MoveToProvince(provinceId);
  }
  development = 0;
  state_ = &CUnit::GenericUpdate;
  fresh = 0;
  AddToCountryTotals();
  AddToRaisedTotals();
  if (IsHost() && IsGameRunning()) {
    // The battle check comes before the agents hear of the unit.
    CheckForBattle(*this, provinceId);
    if (!finishIgnored) {
      if (auto tell = GetUnitHooks().newUnitForComputerPlayer) tell(*this);
      Notify(*this, kArmyEntered);
    }
  }
  const auto* body = BodyOf<CUnitFinishBody>(event);
  // Flag 0 means the build time has passed. A unit finished as part of its creation, or one of a
  // computer player, is not merged.
  if (body && body->flag == 0 && owner && !IsComputerPlayer(*owner)) MergeIntoIdleNeighbours();
  return 3;
}

void CUnit::MergeIntoIdleNeighbours() {
  // Only the host merges, and not while the province has combats.
  if (!IsHost() || !IsMapProvince(provinceId) || GetProvince(provinceId).HasCombats()) return;
  i32 count = 0;
  for (const CUnit* other : CoLocatedUnits()) {
    // A receiver is another unit of the same owner and the same arm, standing still. With three
    // such armies here, one of them led by an explorer, the count is 2.
    if (other == this || other->IsNaval() != IsNaval() || other->owner_ != owner_ || !other->path_.empty()) continue;
    if (!other->HasExplorer()) ++count;
  }
  if (count == 0) return;
  // The troops are handed over before the disband request, which would otherwise take them along.
  TransferTroops(count);
  if (auto disband = GetUnitHooks().requestDisband; disband && owner_) disband(*owner_, *this);
}

// --- paths and stops --------------------------------------------------------------------

void CUnit::SetMovePath(bool replace, const std::vector<u32>& ids) {
  // Remembered before the path changes, as it decides below whether a march begins or only grows.
  // With steps 10 and 11 waiting, an order for 12 gives 12 alone when it replaces and 10, 11, 12
  // when it joins.
  const bool wasEmpty = path_.empty();
  if (!wasEmpty && replace) {
    // The old arrows go; the new path's are drawn below while the player
    // shows them.
    ClearPathArrows();
    path_.clear();
  }
  for (u32 id : ids) {
    if (IsMapProvince(id)) path_.push_back(id);
  }
  DebugTrace("New move path size: %d in Unit #%d.\n", static_cast<int>(path_.size()), static_cast<int>(GetId().id));
  // The unit is already on its way, so joined steps leave its facing, sprite and state alone.
  if (!wasEmpty && !replace) {
    if (arrowsShown) ShowPathArrows();
    return;
  }
  if (path_.empty()) return;
  FaceNextProvince();
  SetSpriteMode(3);
  state_ = &CUnit::MoveUpdate;
  if (arrowsShown) ShowPathArrows();
}

void CUnit::CancelAllMovement() {
  DebugTrace("Unit #%d (%s) cancels all movement!!!\n", static_cast<int>(GetId().id), GetName());
  // Read before the path is cleared; a unit that was not moving causes no battle check and no stop
  // notification.
  const bool wasMoving = !path_.empty();
  if (IsHost()) {
    // The pending step is disarmed before its pointer is dropped, or it could still come due for a
    // path that is gone.
    if (auto cancel = GetUnitHooks().cancelPendingStep) cancel(*this);
    pendingStep = nullptr;
  }
  retreating = 0;
  sprite.action = 0;
  sprite.direction = 10;
  SetSpriteMode(0);
  state_ = &CUnit::GenericUpdate;
  ClearPathArrows();
  path_.clear();
  if (provinceId != 0 && wasMoving && IsHost()) {
    // CombatStarted records its combat before it calls this, so a unit halted by a combat does not
    // look for another battle here.
    if (!IsFighting()) CheckForBattle(*this, provinceId);
    Notify(*this, kArmyStopped);
  }
}

// An id off the map leaves the unit where it is, since it is tested before the unit leaves its
// province.
void CUnit::MoveToProvince(u32 id) {
  if (!IsMapProvince(id)) return;
  LeaveProvince();
  SettleIn(id);
}

// Only entering: looking for the unit in its province's list first would
// make reading a file take time in the square of the units of a province.
void CUnit::PlaceAsRead() {
  // Both values are taken before SettleIn, since entering the province can change them.
  const u32 kept = entryOrder;
  const u32 entries = GlobalState().unitEntries;
  if (IsMapProvince(provinceId)) SettleIn(provinceId);
  KeepEntryOrderRead(kept, entries);
}

// Placing a unit read is no entry of the game's: the count stays as the
// save left it.
void CUnit::KeepEntryOrderRead(u32 kept, u32 entries) {
  // Order 0 means none was read: the unit then keeps the order its entry gave it, and the count is
  // not set back.
  if (kept == 0) return;
  GlobalState().unitEntries = entries;
  entryOrder = kept;
  KeepUnitEntryOrder(kept);
}

void CUnit::SettleIn(u32 id) {
  if (GetOwnerId() == kNativesCountry) {
    static constexpr int kCultures[10] = {12, 12, 15, 16, 17, 13, 14, 14, 13, 17};
    const int typeClass = ProvinceTypeClass(id);
    // A type class outside the ten entries falls back to culture 16.
    sprite.culture = (typeClass >= 0 && typeClass < 10) ? kCultures[typeClass] : 16;
  }
  EnterProvince(id);
  // The local player hears only of the end of a journey: not of steps with more path ahead, nor of
  // a unit put back where it came from.
  if (path_.empty() && previousProvince != 0 && previousProvince != id && owner_ && owner_->IsLocalPlayer()) {
    if (auto post = GetUnitHooks().postArrivalMessage) post(*this, id);
  }
  SetSpriteMode(path_.empty() ? 0 : 3);
  if (IsHost() && IsGameRunning()) {
    // A fresh unit is left to OnUnitFinish, which checks for a battle once the unit counts as
    // finished.
    if (id != previousProvince && fresh == 0) CheckForBattle(*this, id);
    if (!finishIgnored) Notify(*this, kArmyEntered);
  }
}

// --- arrival --------------------------------------------------------------------------------

void CUnit::OnArrival(CQZEvent& event) {
  const auto* body = BodyOf<CUnitMoveBody>(event);
  if (!body || !IsMapProvince(body->province)) return;
  const u32 p = body->province;
  DebugTrace("Unit #%d moved to Prov%d\n", static_cast<int>(GetId().id), static_cast<int>(p));
  const u32 ownerId = GetOwnerId();
  // Taken before the unit moves, because SettleIn compares it with the new province to tell a real
  // arrival.
  previousProvince = provinceId;
  if (!GetProvince(p).IsKnownBy(ownerId)) DiscoverProvince(p);
  // A fleet at sea may also discover the unknown land provinces beside it, each by its own check;
  // the province it enters needed none.
  if (IsNaval() && GetProvince(p).area == kSeaArea && owner_) {
    const CProvinceNeighbours& list = GetProvince(p).Neighbours();
    for (int i = 0; i < list.GetCount(); ++i) {
      const u32 n = list.At(i).provinceId;
      if (!IsMapProvince(n) || !GetProvince(n).IsLand() || GetProvince(n).IsKnownBy(ownerId)) continue;
      if (owner_->technology && owner_->technology->HasNavalLevel13()) {
        DiscoverProvince(n);
        continue;
      }
      if (!HasExplorer()) continue;
      const CLeader* explorer = GetExplorerLeader();
      u32& failures = CoastalDiscoveryFailures();
      const i32 manoeuvre = explorer ? explorer->manoeuvre : defaultLeader_.manoeuvre;
      // The roll is a sum of game values and not a random draw, so machines with the same values
      // agree. On day 12, unit 45 in province 300 looking at 310 gets 667 % 100 = 67, and a
      // manoeuvre of 5 fails.
      const u32 roll = (static_cast<u32>(CurrentGameDate().day) + p + GetId().id + n) % 100;
      // With the count at 8 a check can still fail; at 9 it succeeds whatever the roll. A success
      // starts the count anew.
      if (static_cast<i32>(roll) < manoeuvre || failures > kCoastalFailureLimit) {
        DiscoverProvince(n);
        failures = 0;
      } else {
        ++failures;
      }
    }
  }
  // A step is taken off only when it is the one entered; an arrival elsewhere leaves the path as
  // it is.
  if (!path_.empty() && path_.front() == p) {
    path_.erase(path_.begin());
  } else {
    DebugTrace("Unit #%d moved, but didn't have a path!?", static_cast<int>(GetId().id));
  }
  if (arrowsShown) ShowPathArrows();
  if (path_.empty()) {
    state_ = &CUnit::GenericUpdate;
    if (retreating) RefreshFlag();
  }
  // Exile ends in the first province entered that the owner has a right to enter.
  if (exiled && owner_ && owner_->MayEnterProvince(GetProvince(p))) {
    exiled = 0;
    RefreshFlag();
  }
  CLandUnit* army = AsLandUnit();
  // An army aboard (province 0 with a carrier) goes by its carrier, one entering the sea by the
  // fleet named in the event, and the rest move on their own.
  if (army && provinceId == 0 && army->carrier) {
    army->BoardOrLand(p, army->carrier);
  } else if (army && GetProvince(p).IsSea()) {
    CUnit* fleet = UnitFromId(body->fleet);
    army->BoardOrLand(p, fleet ? fleet->AsNavalUnit() : nullptr);
  } else {
    MoveToProvince(p);
  }
  // Comes last, when both the front of the path and the unit's province are up to date.
  FaceNextProvince();
}

void CUnit::DiscoverProvince(u32 id) {
  if (!owner_ || !IsMapProvince(id)) return;
  const CProvince& p = GetProvince(id);
  const u32 ownerId = GetOwnerId();
  // A known province earns nothing, so the points come with the discovery alone.
  if (p.IsKnownBy(ownerId)) return;
  f32 points = 0.0f;
  if (p.IsSea()) {
    // Sea beside land gives 0 points and open sea 0.3; coastal land gives 0.3 and inland 2.0.
    points = p.IsSeaNextToLand() ? 0.0f : 0.3f;
  } else {
    points = p.IsCoastal() ? 0.3f : 2.0f;
  }
  owner_->baseVictoryPoints.Add(kVictoryDiscovery, points);
  auto discover = std::make_unique<CUnitEvent<CUnitWordBody>>(CQZEVT_DISCOVERPROVINCE, CountryId(ownerId));
  discover->Body().word = id;
  RouteNow(std::move(discover));
}

// --- combats --------------------------------------------------------------------------------

void CUnit::ShowCombatSprite(const CNamedObject* combat) {
  const auto kindOf = GetUnitHooks().combatKind;
  // Without a combat or a hook the kind is 1, a land battle.
  const int kind = combat && kindOf ? kindOf(combat) : 1;
  if (kind == 3 || kind == 4) {
    sprite.action = 0;
    sprite.direction = 10;
    return;
  }
  sprite.action = 2;
  // Kind 5 shows the attacker's direction for both sides.
  sprite.direction = (battleAttacker == 1 || kind == 5) ? 1 : 5;
}

void CUnit::CombatStarted(CNamedObject* combat, u8 side) {
  if (!combat) return;
  DebugTrace("Combat: Unit #%d (%s) got CombatStarted!\n", static_cast<int>(GetId().id), GetName());
  retreating = 0;
  // Asked before the combat is recorded, as afterwards the answer would be yes even for a first
  // combat.
  const bool wasFighting = IsFighting();
  const auto kindOf = GetUnitHooks().combatKind;
  const int kind = kindOf ? kindOf(combat) : 1;
  // Sieges and battles have a slot each, so a unit can be in one of both at once.
  if (kind >= 3 && kind <= 5) {
    siege_ = combat;
    siegeAttacker = side;
  } else {
    battle_ = combat;
    battleAttacker = side;
  }
  // Must precede the sprite and state set below, because it resets both to those of an idle unit.
  CancelAllMovement();
  SetSpriteMode(side ? 1 : 2);
  ShowCombatSprite(combat);
  if (IsMapProvince(provinceId) && GetOwnerId() < kCountrySlotCount) {
    GetProvince(provinceId).countryFlags[GetOwnerId()] = 1;
  }
  state_ = &CUnit::CombatUpdate;
  // A second combat beside a running one is not announced again.
  if (!wasFighting) {
    if (auto refresh = GetUnitHooks().refreshCoastal; refresh && IsNaval()) refresh(provinceId);
    Notify(*this, kArmyCombatStarted);
  }
}

// Drops the pointers only: side, sprite and update state stay, unlike in CombatEnded.
void CUnit::ForgetCombat(const CNamedObject* combat) {
  if (!combat) return;
  if (battle_ == combat) battle_ = nullptr;
  if (siege_ == combat) siege_ = nullptr;
}

void CUnit::CombatEnded(CNamedObject* combat) {
  DebugTrace("Combat: Unit #%d (%s) got CombatEnded!\n", static_cast<int>(GetId().id), GetName());
  if (!combat) return;
  u8 attacker = 0;
  if (battle_ == combat) {
    // The side is kept before its field is cleared, since the morale rule below needs it.
    attacker = battleAttacker;
    battle_ = nullptr;
    battleAttacker = 0;
  } else if (siege_ == combat) {
    attacker = siegeAttacker;
    siege_ = nullptr;
    siegeAttacker = 0;
  } else {
    return;
  }
  const UnitHooks& hooks = GetUnitHooks();
  if (!IsFighting()) {
    const bool mine = attacker != 0;
    // Morale recovers twice when the other side retreated and this one did not; if both did, or
    // the hook is unset, there is no gain.
    if (hooks.sideRetreated && !hooks.sideRetreated(combat, mine) && hooks.sideRetreated(combat, !mine)) {
      RecoverMorale();
      RecoverMorale();
    }
    if (IsMapProvince(provinceId) && GetOwnerId() < kCountrySlotCount) {
      GetProvince(provinceId).countryFlags[GetOwnerId()] = 0;
    }
    // Generic even with steps left, because GenericUpdate passes arrivals on to MoveUpdate and the
    // march goes on.
    state_ = &CUnit::GenericUpdate;
    if (!path_.empty()) {
      FaceNextProvince();
      SetSpriteMode(3);
    } else {
      sprite.action = 0;
      sprite.direction = 10;
      SetSpriteMode(0);
    }
  } else {
    // One combat is still running; the sprite takes the unit's side from the battle if there is
    // one, else from the siege.
    const u8 remaining = battle_ ? battleAttacker : siegeAttacker;
    SetSpriteMode(remaining ? 1 : 2);
    if (path_.empty()) {
      const int kind = hooks.combatKind ? hooks.combatKind(GetCombat()) : 1;
      sprite.action = (kind >= 3 && kind <= 5) ? 0 : 2;
      sprite.direction = (kind >= 3 && kind <= 5) ? 10 : (remaining ? 9 : 8);
    } else {
      FaceNextProvince();
      SetSpriteMode(3);
    }
  }
  RefreshStrengthBar();
  if (!IsFighting()) {
    if (hooks.refreshCoastal && IsNaval()) hooks.refreshCoastal(provinceId);
    Notify(*this, kArmyCombatEnded);
  }
  // The host alone posts the pacification, so it is sent once and not by each machine. It does not
  // wait for the unit's other combat to end.
  if (GetOwnerId() == kNativesCountry && IsHost()) {
    auto pacify = std::make_unique<CUnitEvent<CUnitIdBody>>(CQZEVT_PACIFY_NATIVE, IdAll);
    pacify->Body().unit = GetId();
    PostEventAt(std::move(pacify), CurrentGameDate());
  }
}

}  // namespace qz
