/*
 * Carries out what armies and fleets do alike and leaves the rest to virtual calls: losses, totals
 * and transfers reach the three arms through Arm and ArmKind, so the same loops serve both kinds.
 * Drawing, province lists and pending steps are reached through the hook table of GetUnitHooks,
 * whose entries are tested before use. Leaders sit in leaders_ with the commander moved to the
 * front, while adopted_ separately owns the historical ones read with the unit. Losses change the
 * arms first, then book whole-number differences with the owner, and AfterLosses ends the work.
 * Province entries are numbered from one global counter, from which the lists are laid out again
 * after a load.
 */
#include "military/units/Unit.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextFormat.h"
#include "core/objects/IdSpace.h"
#include "country/object/Country.h"
#include "country/object/CountryPredicates.h"
#include "country/state/GlobalState.h"
#include "military/leaders/LeaderEvents.h"
#include "military/units/LandUnit.h"
#include "military/units/NavalUnit.h"
#include "military/units/UnitCast.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "platform/drawables/StatusBar.h"
#include "platform/pictures/SurfaceImage.h"
#include "world/map/MapConstants.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

// An arm below this counts as empty. Without the cut, a rounding remainder such as 0.000005 would
// be rounded up and still count as one whole man or ship.
constexpr f32 kLossEpsilon = 0.00001f;
constexpr f32 kLeastUnknownLandFactor = 0.1f;

// The whole-number count an arm loses when it falls from one value to
// another.
f32 WholeLoss(f32 before, f32 after) { return std::ceil(before) - std::ceil(after); }

}  // namespace

// Zero and negative amounts are dropped, so callers may pass every arm's rounded difference
// without testing it, and an arm that grew books nothing. An unknown arm is ignored.
void ReportArmLoss(CCountry& country, u32 arm, f32 amount, u32 cause) {
  if (amount <= 0.0f) return;
  switch (arm) {
    case kWarships: country.LoseWarships(amount, cause); break;
    case kGalleys: country.LoseGalleys(amount, cause); break;
    case kTransports: country.LoseTransports(amount, cause); break;
    case kInfantry: country.LoseInfantry(amount, cause); break;
    case kCavalry: country.LoseCavalry(amount, cause); break;
    case kArtillery: country.LoseArtillery(amount, cause); break;
    default: break;
  }
}

namespace {

}  // namespace

// The one table is built on the first call, so code running during static initialisation may use
// it too. It is returned by reference, and whoever fills in an entry changes it for every unit.
UnitHooks& GetUnitHooks() {
  static UnitHooks hooks;
  return hooks;
}

CUnit::CUnit() {
  defaultLeader_.SetUnit(this);
  completionDate = GlobalState().startDate;
  // The army or fleet part does not exist yet while this runs, so the hook may not call the unit's
  // pure virtual methods or cast it to its final class.
  if (const auto make = GetUnitHooks().makeProfile) profile = make(*this);
}

CUnit::~CUnit() {
  DebugTrace("Unit #%d is deleted\n", static_cast<int>(GetId().id));
  // An observer may take itself out of the list while it is told.
  const std::vector<CUnitObserver*> observers = observers_;
  // The copy still names an observer that another one takes out during the loop, so each must stay
  // alive until the loop ends.
  for (CUnitObserver* observer : observers) observer->OnUnitRemoved(*this);
  observers_.clear();
  // The subclass part is already gone in this destructor, so the virtual call reaches CUnit's own
  // version and not an override.
  HidePathArrows();
  // A step still queued for a unit that is gone must never fall due.
  if (pendingStep) {
    if (auto cancel = GetUnitHooks().cancelPendingStep) cancel(*this);
    pendingStep = nullptr;
  }
  defaultLeader_.SetUnit(nullptr);
  // This needs owner_ as it stands, because the queued deaths are searched for under the owner's
  // country id.
  DeleteLeaders();
  path_.clear();
  if (provinceId != 0) LeaveProvince();
  // A country that sets deleted takes care of its own lists. Otherwise both lists must drop the
  // unit here, or they would keep a pointer to freed memory.
  if (owner_ && !deleted) {
    CNamedObject* self = this;
    owner_->units.Remove(self);
    owner_->unitsUnderConstruction.Remove(self);
  }
  idHolder_.Unregister();
}

// Unlinks every leader from the unit and deletes those that are not historical, after taking their
// dated deaths out of the queue.
void CUnit::DeleteLeaders() {
  for (CLeader* leader : leaders_) {
    leader->SetUnit(nullptr);
    // A historical leader is only unlinked. One that the unit adopted is freed with adopted_, and
    // deleting him here as well would free him twice.
    if (leader->IsHistorical()) continue;
    // A leader that goes with its unit dies with it: its dated death would
    // stay queued in this game and not in one saved and loaded.
    const CObjectId id = leader->GetId();
    if (owner_ && !id.IsNull()) {
      GetScheduler().RemoveMatchingEvents(CQZEVT_KILL_LEADER, CountryId(owner_->GetCountryId()), [&id](const CQZEvent& event) {
        // The size is checked before the body is read as a leader id. An event of another size
        // does not match and stays queued.
        const CLeaderIdBody* body = event.GetSize() == sizeof(CLeaderIdBody) ? BodyOf<CLeaderIdBody>(event) : nullptr;
        return body && body->leader == id;
      });
    }
    delete leader;
  }
  leaders_.clear();
}

u32 CUnit::GetOwnerId() const { return owner_ ? owner_->GetCountryId() : 0; }

bool CUnit::IsMapProvinceId(u32 id) { return IsMapProvince(id); }

CProvince* CUnit::GetLocationProvince() const { return provinceId ? &GetProvince(provinceId) : nullptr; }

u32 CUnit::GetFinalDestination() const { return path_.empty() ? provinceId : path_.back(); }

void CUnit::SetOwner(CCountry* owner) { SetOwnerBase(owner); }

// Sets the owner for the unit, its default leader and its listed leaders. Queued deaths are
// readdressed and the hook is told only when one country replaces another, not when a first owner
// is given or the owner is cleared. The closing RefreshFlag also ends a retreat.
void CUnit::SetOwnerBase(CCountry* owner) {
  CCountry* previous = owner_;
  owner_ = owner;
  // GetOwnerId reads owner_, so the new owner must be stored before this line.
  native = GetOwnerId() == kNativesCountry ? 1 : 0;
  defaultLeader_.SetOwner(owner);
  for (CLeader* leader : leaders_) leader->SetOwner(owner);
  if (previous && owner && previous != owner) {
    ReaddressLeaderDeaths(*previous, *owner);
    if (auto changes = GetUnitHooks().unitChangesSides) changes(*this);
  }
  RefreshFlag();
}

// A leader who changes sides with his unit (an annexation, a switch of
// allegiance) still dies when his time comes: his death was dated for the
// country that had him, which would look for him among its own units in
// vain, or, once annexed, never hear of it. A game saved and loaded dates
// it anew for the owner, so the game going on must too.
void CUnit::ReaddressLeaderDeaths(const CCountry& from, const CCountry& to) {
  std::vector<CObjectId> own;
  for (const CLeader* leader : leaders_) {
    if (!leader->IsHistorical() && !leader->GetId().IsNull()) own.push_back(leader->GetId());
  }
  // With no leader who can have a death queued, the walk over the whole scheduler is spared.
  if (own.empty()) return;
  const CObjectId before = CountryId(from.GetCountryId());
  const CObjectId after = CountryId(to.GetCountryId());
  GetScheduler().ForEachEvent([&](CQZEvent& event) {
    if (event.GetType() != CQZEVT_KILL_LEADER || event.GetBody()->receiver != before) return;
    const CLeaderIdBody* body = event.GetSize() == sizeof(CLeaderIdBody) ? BodyOf<CLeaderIdBody>(event) : nullptr;
    // Only the receiver is rewritten in place, so the event keeps its type, its body's leader and
    // its date.
    if (body && std::find(own.begin(), own.end(), body->leader) != own.end()) event.GetBody()->receiver = after;
  });
}

const CPtrList* CUnit::GetCoLocatedUnits() const {
  return IsMapProvinceId(provinceId) ? GetProvince(provinceId).units.get() : nullptr;
}

// Returns a snapshot, so a caller may move units while it walks the result. Cells marked removed
// can still be linked in the list and are passed over.
std::vector<CUnit*> CUnit::CoLocatedUnits() const {
  std::vector<CUnit*> units;
  const CPtrList* list = GetCoLocatedUnits();
  if (!list) return units;
  for (const CListCell* cell = list->GetFirst(); cell; cell = cell->next) {
    if (!cell->removed && cell->value) units.push_back(static_cast<CUnit*>(cell->value));
  }
  return units;
}

void CUnit::PrintConsoleInfo(void (*print)(const char* line)) const {
  if (!print) return;
  print(FormatText("%%BLUE Unit %%WHITE %s\n", {GetName()}).c_str());
  print(FormatText("Location %%GREEN %d\n", {static_cast<i32>(provinceId)}).c_str());
}

// The wish to see arrows is kept even without a path; only the drawing is skipped.
void CUnit::ShowPathArrows() {
  arrowsShown = 1;
  if (path_.empty()) return;
  if (auto redraw = GetUnitHooks().redrawPathArrows) redraw(*this);
}

void CUnit::HidePathArrows() {
  arrowsShown = 0;
  ClearPathArrows();
}

void CUnit::ClearPathArrows() {
  if (auto hide = GetUnitHooks().hidePathArrows) hide(*this);
}

// Takes the unit off the province's list but leaves provinceId as it was. Callers set the new
// location afterwards, since the hook needs the old one.
void CUnit::LeaveProvince() {
  if (auto remove = GetUnitHooks().removeUnitFromProvince; remove && IsMapProvinceId(provinceId)) {
    remove(GetProvince(provinceId), this);
  }
}

void CUnit::LeaveProvinceForFleet() {
  LeaveProvince();
  SetProvinceId(0);
}

namespace {
// These two carry what KeepUnitEntryOrder learns during a load to RestoreProvinceUnitOrder, which
// uses them once and resets them.
bool g_entryOrderRead = false;
u32 g_highestEntryRead = 0;

// Puts a list of units read from a save back in the order they entered.
// A province's list holds the local player's units at its head, the latest
// first, and the others' at its tail; a port takes every fleet at its tail.
void SortByEntry(CPtrList& units, bool localAtHead) {
  if (units.GetCount() < 2) return;
  std::vector<CUnit*> listed;
  for (const CListCell* cell = units.GetFirst(); cell; cell = cell->next) {
    if (!cell->removed) listed.push_back(static_cast<CUnit*>(cell->value));
  }
  const auto local = [localAtHead](const CUnit* unit) {
    return localAtHead && unit->GetOwner() && unit->GetOwner()->IsLocalPlayer();
  };
  // Local units come first with falling numbers, the others follow with rising ones. Local entries
  // 5 and 9 with foreign entries 3 and 7 give 9, 5, 3, 7; in a port the same four give 3, 5, 7, 9.
  // Equal numbers keep the order they had.
  std::stable_sort(listed.begin(), listed.end(), [&](const CUnit* a, const CUnit* b) {
    if (local(a) != local(b)) return local(a);
    return local(a) ? a->entryOrder > b->entryOrder : a->entryOrder < b->entryOrder;
  });
  units.RemoveAll();
  for (CUnit* unit : listed) units.AddTail(unit);
}
}  // namespace

// The counter is raised before it is read, so the number returned is larger than the count before
// it.
u32 NextUnitEntryOrder() { return ++GlobalState().unitEntries; }

void KeepUnitEntryOrder(u32 order) {
  GlobalState().unitEntries = std::max(GlobalState().unitEntries, order);
  g_highestEntryRead = std::max(g_highestEntryRead, order);
  g_entryOrderRead = true;
}

bool RestoreProvinceUnitOrder() {
  if (!g_entryOrderRead) return false;
  g_entryOrderRead = false;
  // The count goes on from the save's, never below a number a unit holds.
  CGlobalState& globals = GlobalState();
  // With 40 saved and 43 the highest number read, the count becomes 43 and the next entry gets 44.
  // Entries numbered while the units were being placed are thereby forgotten.
  if (globals.savedUnitEntries) globals.unitEntries = std::max(*globals.savedUnitEntries, g_highestEntryRead);
  globals.savedUnitEntries.reset();
  g_highestEntryRead = 0;
  for (u32 id = 1; id <= kLastMapProvince; ++id) {
    CProvince& province = GetProvince(id);
    SortByEntry(*province.units, true);
    if (province.port) SortByEntry(province.port->ships, false);
  }
  return true;
}

// The location and a fresh entry number are set before the hook runs, so it sees the unit as
// already arrived. A number is used up even when the id is off the map and no list takes the unit.
void CUnit::EnterProvince(u32 id) {
  SetProvinceId(id);
  entryOrder = NextUnitEntryOrder();
  if (auto add = GetUnitHooks().addUnitToProvince; add && IsMapProvinceId(id)) add(GetProvince(id), this);
}

// --- leaders ------------------------------------------------------------------

CLeader* CUnit::GetCommander() {
  if (leaders_.empty()) return &defaultLeader_;
  std::size_t best = 0;
  for (std::size_t i = 1; i < leaders_.size(); ++i) {
    if (leaders_[i]->rank < leaders_[best]->rank) best = i;
  }
  if (best != 0) std::rotate(leaders_.begin(), leaders_.begin() + static_cast<std::ptrdiff_t>(best),
                             leaders_.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  return leaders_.front();
}

CLeader* CUnit::AddLeader(const CObjectId& leaderId) {
  CLeader* leader = LeaderFromId(leaderId);
  return leader ? AddLeader(leader) : nullptr;
}

// A new leader goes in at the front and so takes the command from one of equal rank. A leader
// already listed is not added twice. The result is the commander, who need not be the leader
// passed in.
CLeader* CUnit::AddLeader(CLeader* leader) {
  if (!leader) return nullptr;
  if (std::find(leaders_.begin(), leaders_.end(), leader) == leaders_.end()) {
    leader->SetOwner(owner_);
    leader->SetUnit(this);
    leaders_.insert(leaders_.begin(), leader);
  }
  return GetCommander();
}

// Unlike AddLeader, this returns the leader passed in, whoever commands. The keeping goes to
// adopted_ and the listing to leaders_, and both must be moved when he leaves.
CLeader* CUnit::AdoptLeader(std::unique_ptr<CLeader> leader) {
  if (!leader) return nullptr;
  CLeader* added = leader.get();
  adopted_.push_back(std::move(leader));
  AddLeader(added);
  return added;
}

// Ends the listing only. An adopted leader stays in adopted_, and any other remains alive without
// a unit, for the caller to place or delete.
void CUnit::RemoveLeader(const CObjectId& leaderId) {
  CLeader* leader = LeaderFromId(leaderId);
  auto it = std::find(leaders_.begin(), leaders_.end(), leader);
  if (!leader || it == leaders_.end()) return;
  leaders_.erase(it);
  leader->SetUnit(nullptr);
}

// Hands over ownership without touching leaders_, so the caller must also see to the listing, or
// the unit would point to a leader it no longer keeps.
std::unique_ptr<CLeader> CUnit::ReleaseAdoptedLeader(const CLeader* leader) {
  for (auto it = adopted_.begin(); it != adopted_.end(); ++it) {
    if (it->get() != leader) continue;
    std::unique_ptr<CLeader> kept = std::move(*it);
    adopted_.erase(it);
    return kept;
  }
  return nullptr;
}

void CUnit::TakeLeadersFrom(CUnit& other) {
  if (&other == this) return;
  // Each one taken goes to the front in the other's order, so the last
  // taken stands first unless a higher rank commands.
  const std::vector<CLeader*> taken = other.leaders_;
  other.leaders_.clear();
  for (CLeader* leader : taken) AddLeader(leader);
  // Ownership must follow the listing, or these leaders would be freed with the other unit while
  // this one still lists them.
  for (auto& leader : other.adopted_) adopted_.push_back(std::move(leader));
  other.adopted_.clear();
  GetCommander();
}

void CUnit::TakeLeaderFrom(CUnit& other, const CObjectId& leaderId) {
  CLeader* leader = LeaderFromId(leaderId);
  // This test must come before RemoveLeader, which clears the leader's link to his unit.
  if (&other == this || !leader || leader->GetUnit() != &other) return;
  other.RemoveLeader(leaderId);
  for (auto it = other.adopted_.begin(); it != other.adopted_.end(); ++it) {
    if (it->get() != leader) continue;
    adopted_.push_back(std::move(*it));
    other.adopted_.erase(it);
    break;
  }
  AddLeader(leader);
}

bool CUnit::HasLeaderOfCategory(u32 category) const {
  return std::any_of(leaders_.begin(), leaders_.end(), [&](const CLeader* l) { return l->category == category; });
}

// The search runs to the end, so the last match in the list is returned, and one with negative
// manoeuvre is passed over.
CLeader* CUnit::GetLeaderOfCategory(u32 category) const {
  CLeader* found = nullptr;
  for (CLeader* leader : leaders_) {
    if (leader->category == category && leader->manoeuvre >= 0) found = leader;
  }
  return found;
}

namespace {
bool IsExplorerCategory(u32 category) {
  return category == leader_category::kConquistador || category == leader_category::kExplorer;
}
}  // namespace

// The default leader's category counts here, whereas CanExplore asks only about the listed
// leaders.
bool CUnit::HasExplorer() const { return IsExplorerCategory(defaultLeader_.category) || GetExplorerLeader(); }

CLeader* CUnit::GetExplorerLeader() const {
  for (CLeader* leader : leaders_) {
    if (IsExplorerCategory(leader->category)) return leader;
  }
  return nullptr;
}

// The default leader is the starting mark, so a listed leader must have a higher siege value to
// replace him, and the result is never null.
CLeader* CUnit::GetBestSiegeLeader() {
  CLeader* best = &defaultLeader_;
  for (CLeader* leader : leaders_) {
    if (leader->siege > best->siege) best = leader;
  }
  return best;
}

bool CUnit::CanExplore() const {
  if (GetOwnerId() == kExploresEverywhere) return true;
  if (GetExplorerLeader()) return true;
  if (!owner_ || !owner_->technology) return false;
  return IsLand() ? owner_->technology->CanLandUnitsExplore() : owner_->technology->CanFleetsExplore();
}

f32 CUnit::GetUnknownLandFactor() const {
  const CLeader* commander = GetCommander();
  f32 factor = 2.2f;
  if (commander->category == leader_category::kGeneral) factor = 5.0f;
  if (commander->category == leader_category::kAdmiral) factor = 4.0f;
  // A commander of great manoeuvre (as a file may give) would make unknown
  // land free or cheaper than nothing; every step must cost something.
  return std::max(factor + 1.5f - 0.15f * static_cast<f32>(commander->manoeuvre), kLeastUnknownLandFactor);
}

// --- combat links --------------------------------------------------------------

bool CUnit::SiegeKindIs(int kind) const {
  if (!siege_) return false;
  // For a unit linked to both, this is the battle, because GetCombat prefers it. Without the hook
  // the kind counts as 1, so the covering, besieging and assaulting tests are all false.
  const CNamedObject* combat = GetCombat();
  const auto kindOf = GetUnitHooks().combatKind;
  return (kindOf ? kindOf(combat) : 1) == kind;
}

// --- morale, flag, bar -----------------------------------------------------------

const char* CUnit::GetMoraleLevelName(f32 morale) {
  // The bounds belong to the higher name: exactly 2.5 is STRONG. This goes by the morale itself,
  // while GetMoraleBand takes a fraction and puts a value on a bound in the lower band.
  if (morale >= 4.5f) return "INVINCIBLE";
  if (morale >= 3.5f) return "VERYSTRONG";
  if (morale >= 2.5f) return "STRONG";
  if (morale >= 1.5f) return "DISCIPLINED";
  if (morale >= 0.75f) return "WEAK";
  if (morale >= 0.25f) return "BREAKING";
  return "PANIC";
}

int CUnit::GetMoraleBand(f32 fraction) {
  if (fraction > 0.8f) return 0;
  if (fraction > 0.6f) return 1;
  if (fraction > 0.4f) return 2;
  if (fraction > 0.2f) return 3;
  return 4;
}

std::array<u8, 3> CUnit::GetMoraleColour(f32 fraction) {
  static constexpr std::array<std::array<u8, 3>, 5> kColours{
      {{0, 255, 0}, {128, 255, 0}, {255, 255, 0}, {255, 128, 0}, {255, 0, 0}}};
  return kColours[static_cast<std::size_t>(GetMoraleBand(fraction))];
}

f32 CUnit::GetMaxMorale() const {
  if (!owner_) return 0.0f;
  return IsNaval() ? owner_->GetNavalMorale() : owner_->GetLandMorale();
}

// Flag and file stay in this state until RefreshFlag, which resets both.
void CUnit::SetRetreating() {
  if (retreating) return;
  retreating = 1;
  flagFile_ = "gfx\\map\\flags\\flag_retreat.bmp";
}

void CUnit::RefreshFlag() {
  retreating = 0;
  if (exiled && !IsFighting()) {
    flagFile_ = "gfx\\map\\flags\\flag_exiled.bmp";
  } else {
    flagFile_ = owner_ ? GetFlagFileName(owner_->GetCountryId()) : "";
  }
}

// Moves morale towards the target from either side by 30 percent of the target, without passing
// it. For a target of 3 it goes 0, 0.9, 1.8, 2.7, 3. The result is false when nothing changed.
bool CUnit::RecoverMoraleTo(f32 target) {
  const f32 step = 0.3f * target;
  const f32 before = morale;
  if (morale >= target) {
    morale = std::max(morale - step, target);
  } else {
    morale = std::min(morale + step, target);
  }
  RefreshStrengthBar();
  return morale != before;
}

bool CUnit::IsOwnerSpecial() const { return owner_ && owner_->godMode; }

// --- losses ----------------------------------------------------------------------

void CUnit::LoseTroops(f32 a, f32 b, f32 c, u32 cause) {
  if (IsOwnerSpecial()) {
    a *= 0.5f;
    b *= 0.5f;
    c *= 0.5f;
  }
  const std::array<f32, 3> loss{a, b, c};
  for (int i = 0; i < 3; ++i) {
    f32& arm = Arm(i);
    const f32 before = arm;
    arm -= loss[static_cast<std::size_t>(i)];
    if (arm < kLossEpsilon) arm = 0.0f;
    // Fractions are booked only when the rounded-up count falls: 9.2 to 8.7 books 10 - 9 = 1,
    // while 9.8 to 9.2 books nothing. Over many small losses the bookings therefore add up to the
    // whole count lost.
    const f32 whole = WholeLoss(before, arm);
    if (owner_) ReportArmLoss(*owner_, ArmKind(i), whole, cause);
  }
  AfterLosses();
}

void CUnit::AfterLosses() {
  if (IsNaval()) {
    // Fleets only. The overload hook runs on the host alone, as the other machines do not decide.
    if (auto refresh = GetUnitHooks().refreshCoastal) refresh(provinceId);
    if (auto fix = GetUnitHooks().fixFleetOverload; fix && IsHost()) fix(*this);
  }
  RefreshStrengthBar();
}

// Splits the loss two to one between LoseFirst and LoseSecond, and what the first cannot place is
// added to the second. Of 900, 600 go to the first; if 100 come back, the second is asked for 400.
// Returns what neither took.
f32 CUnit::TakeLosses(f32 amount, u32 cause) {
  f32 first = amount * 0.6666667f;
  f32 second = amount - first;
  if (IsOwnerSpecial()) {
    const f32 floor = IsNaval() ? 17.0f : 1972.0f;
    first = second = amount * 0.5f;
    // A special owner's army of 2,100 asked for 400 has halves of 200. As 1,900 is under 1,972,
    // each half becomes 128.
    if (GetSizeF() - first < floor) first = second = GetSizeF() - floor;
  }
  // A size at or below the floor makes the halves zero or negative and ends here. Written as a
  // negated test, it also stops a value that is not a number.
  if (!(first > 0.0f && second > 0.0f)) return 0.0f;
  const f32 left = LoseFirst(first, cause);
  const f32 rest = LoseSecond(second + left, cause);
  AfterLosses();
  return rest;
}

f32 CUnit::SpreadEvenly(const std::array<f32*, 3>& arms, std::size_t eligible, f32 amount) {
  // Enough rounds for three arms whatever the amounts; an army whose
  // eligible arms are empty takes nothing and the loop ends at once.
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds && amount > kLossEpsilon; ++round) {
    std::size_t standing = 0;
    for (std::size_t i = 0; i < eligible; ++i) standing += *arms[i] > kLossEpsilon ? 1 : 0;
    if (standing == 0) break;
    // The share is fixed for the round while amount falls. Arms of 2, 10, 10 and a loss of 12 give
    // a share of 4 and take 2, 4, 4; the 2 left over are split 1 and 1 in the next round.
    const f32 share = amount / static_cast<f32>(standing);
    for (std::size_t i = 0; i < eligible; ++i) {
      if (*arms[i] <= kLossEpsilon) continue;
      const f32 take = std::min(share, *arms[i]);
      *arms[i] -= take;
      amount -= take;
    }
  }
  return amount < kLossEpsilon ? 0.0f : amount;
}

// Completes a loss whose arms were already reduced without a report, as SpreadEvenly does. The
// caller must copy the arms into before ahead of that reduction.
void CUnit::BookLosses(const std::array<f32, 3>& before, u32 cause) {
  for (int i = 0; i < 3; ++i) {
    f32& arm = Arm(i);
    if (arm < kLossEpsilon) arm = 0.0f;
    if (owner_) ReportArmLoss(*owner_, ArmKind(i), WholeLoss(before[static_cast<std::size_t>(i)], arm), cause);
  }
}

void CUnit::ShareWithIdleNeighbours(i32 count, const std::array<std::pair<u32, int>, 3>& transfers) {
  if (!IsHost() || !IsMapProvince(provinceId) || GetProvince(provinceId).HasCombats()) return;
  // The loop walks a snapshot, as the events routed inside it may change the province's list.
  for (CUnit* unit : CoLocatedUnits()) {
    if (count <= 0) break;
    if (unit == this || unit->IsNaval() != IsNaval() || unit->owner_ != owner_) continue;
    if (!unit->path_.empty() || unit->IsFighting() || unit->HasLeaderOfCategory(leader_category::kConquistador)) {
      continue;
    }
    for (const auto& [type, arm] : transfers) {
      auto transfer = std::make_unique<CUnitEvent<CTransferBody>>(type, CountryId(GetOwnerId()));
      transfer->Body().source = GetId();
      transfer->Body().target = unit->GetId();
      // The divisor is the number of neighbours still to be served. With 10 and a count of 3 the
      // first gets 3; once that is taken off, the next gets 7 / 2 = 3 and the last gets 4, so no
      // remainder is lost to the division.
      transfer->Body().amount = static_cast<u32>(static_cast<i32>(std::ceil(Arm(arm))) / count);
      RouteEventEverywhereNow(std::move(transfer));
    }
    --count;
  }
}

void CUnit::AddToRaisedTotals() {
  if (!owner_) return;
  for (int i = 0; i < 3; ++i) owner_->raisedCounts[ArmKind(i)] += static_cast<i32>(std::ceil(Arm(i)));
}

void CUnit::AddToCountryTotals() {
  if (!owner_) return;
  for (int i = 0; i < 3; ++i) owner_->unitCounts[ArmKind(i)] += static_cast<i32>(std::ceil(Arm(i)));
}

// Rounds up as the adding does, so unchanged arms take off exactly what they put on.
void CUnit::RemoveFromCountryTotals() {
  if (!owner_) return;
  for (int i = 0; i < 3; ++i) {
    i32& count = owner_->unitCounts[ArmKind(i)];
    count = std::max(0, count - static_cast<i32>(std::ceil(Arm(i))));
  }
}

// Gives null for a null id, for an id with no holder and for an object that is not a unit.
CUnit* UnitFromId(const CObjectId& id) {
  if (id.IsNull()) return nullptr;
  CObjectIdHolder* holder = FindObjectById(id);
  return holder ? ObjectAsUnit(holder->GetOwner()) : nullptr;
}

// The two unit classes compared by the address of their type record, which
// is one in the program; a class derived from them, or any other object,
// takes the full cast.
CUnit* ObjectAsUnit(CNamedObject* object) {
  // typeid on a null pointer's object would throw, so null is answered first.
  if (!object) return nullptr;
  const std::type_info& type = typeid(*object);
  if (&type == &typeid(CLandUnit)) return static_cast<CLandUnit*>(object);
  if (&type == &typeid(CNavalUnit)) return static_cast<CNavalUnit*>(object);
  return dynamic_cast<CUnit*>(object);
}

// Each observer is listed once, so it is told once. RemoveObserver accepts one that is not listed.
void CUnit::AddObserver(CUnitObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void CUnit::RemoveObserver(CUnitObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace qz
