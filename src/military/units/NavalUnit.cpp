/*
 * Runs a fleet: its ship counts, the armies in its hold, its time at sea, attrition, battle
 * losses, moves and retreats. Ship counts are fractions so that losses can build up gradually,
 * while capacity, fighting values and cost round them up to whole ships. Moves go through Place,
 * which keeps the harbour's ship list, the date of leaving port and the landing of cargo in step
 * before the base class changes the province. A carried army is held on both sides, in the fleet's
 * cargo list and in the army's carrier pointer, and the two must change together. Attrition reads
 * the time at sea and the commander and yields a whole percent.
 */
#include "military/units/NavalUnit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/Diagnostics.h"
#include "core/base/GameRand.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/keywords/StatementReader.h"
#include "country/object/Country.h"
#include "country/state/GlobalState.h"
#include "game/GameStart.h"
#include "military/units/LandUnit.h"
#include "military/units/UnitEventBodies.h"
#include "military/units/UnitHooks.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/Neighbours.h"
#include "world/provinces/Province.h"
#include "world/provinces/ProvinceTable.h"
#include "world/settlements/City.h"

namespace qz {
namespace {

constexpr int kFleetCulture = 19;

// A unit as its country's lists hold it.
const CNamedObject* AsObject(const CUnit& unit) { return &unit; }
// The strength bar's width in pixels: the bar is full at two ships a pixel.
constexpr i32 kBarWidth = 24;
constexpr std::size_t kMaxRetreatCandidates = 50;

// A damaged ship still counts as one, so 2.1 gives 3, and a count reaches 0 only when nothing at
// all is left.
f32 WholeShips(f32 value) { return std::ceil(value); }

bool HasPort(u32 id) { return IsMapProvince(id) && GetProvince(id).port != nullptr; }

// The square keeps the order of distances without a root, and the 64-bit products leave room for
// the penalties FindRetreatProvince adds.
i64 SquaredDistance(const CMapPoint& a, const CMapPoint& b) {
  const i64 dx = a.x - b.x;
  const i64 dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

CNavalUnit::CNavalUnit(CCountry* owner) {
  if (IsGameRunning()) atSeaSince = CurrentGameDate();
  sprite = CUnitSpriteKeys{};
  sprite.culture = kFleetCulture;
  sprite.type = 1;
  SetOwner(owner);
}

// Takes the fleet out of its harbour and empties the hold, so that neither keeps a pointer to it.
// If the fleet is marked deleted, the armies are only detached and their deletion is left to the
// country; otherwise they go down with the fleet.
CNavalUnit::~CNavalUnit() {
  // While the unit is still whole: its agents hear which kind went.
  if (auto leaves = GetUnitHooks().unitLeavesGame) leaves(*this);
  if (HasPort(provinceId)) GetProvince(provinceId).port->RemoveShip(this);
  // When the country deletes all its units it deletes the armies aboard too.
  while (CListCell* cell = cargo_.GetFirst()) {
    CUnit* unit = CTypedPtrList<CUnit>::ValueOf(cell);
    // The cell goes and the carrier is cleared before the army is deleted, so a DropCargo for this
    // army would return at once and the loop never meets a dead pointer.
    cargo_.RemoveAt(cell);
    CLandUnit* army = unit ? unit->AsLandUnit() : nullptr;
    if (!army) continue;
    army->carrier = nullptr;
    army->previousProvince = 0;
    if (!deleted) delete army;
  }
}

// The unload order is settled here and never reaches the base class, while the order to stay
// aboard sets the flag and then still passes through the base handler.
int CNavalUnit::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_UNIT_UNLOADONARRIVAL) {
    remainOnBoard = 0;
    return 3;
  }
  if (event.GetType() == CQZEVT_UNIT_REMAINONBOARD) remainOnBoard = 1;
  return CUnit::HandleEvent(event);
}

// Each whole ship counts as 5000, so 1.5 warships and 2 transports give 4 ships and a size of
// 20000.
i32 CNavalUnit::GetSize() const {
  return 5000 * static_cast<i32>(WholeShips(warships) + WholeShips(galleys) + WholeShips(transports));
}

// Transports are left out here but counted in GetStrength, so a fleet of transports alone has
// strength yet no fighting size.
i32 CNavalUnit::GetFightingSize() const { return static_cast<i32>(WholeShips(warships) + WholeShips(galleys)); }

i32 CNavalUnit::GetStrength() const { return static_cast<i32>(WholeShips(warships) + WholeShips(galleys) + WholeShips(transports)); }

f32& CNavalUnit::Arm(int index) {
  if (index == 0) return warships;
  if (index == 1) return galleys;
  return transports;
}

// The order must match Arm: 0 warships, 1 galleys, 2 transports. An index outside that range is
// clamped here, whereas Arm takes anything but 0 and 1 as transports.
u32 CNavalUnit::ArmKind(int index) const {
  static constexpr std::array<u32, 3> kKinds{kWarships, kGalleys, kTransports};
  return kKinds[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

// --- cargo ---------------------------------------------------------------------------

i32 CNavalUnit::GetCapacity() const {
  // Rounding comes before doubling, so 1.5 transports and 2.2 warships carry 2 * 2 + 3 = 7
  // regiments.
  return static_cast<i32>(2.0f * WholeShips(transports) + WholeShips(warships) + WholeShips(galleys));
}

i32 CNavalUnit::GetCargoRegiments() const {
  i32 regiments = 0;
  cargo_.Each([&](CUnit* unit) {
    if (const CLandUnit* army = unit->AsLandUnit()) regiments += army->GetRegiments();
  });
  return regiments;
}

// The armies are weighed together against the room left, and a null entry needs none. Embark makes
// no such test itself, so callers have to ask here first.
bool CNavalUnit::CanCarry(const std::vector<CLandUnit*>& armies) const {
  i32 need = 0;
  for (const CLandUnit* army : armies) need += army ? army->GetRegiments() : 0;
  return need <= GetFreeCapacity();
}

// A loaded game puts a fleet's cargo, in its order, just before the fleet in
// the country's list of units (a save keeps the cargo inside its fleet), and
// that order decides ties wherever the list is walked. Aboard, an army is
// kept there; ashore again it goes just after the fleet, out of the run.
void CNavalUnit::Embark(CLandUnit& army) {
  if (army.carrier == this) return;
  // Leaving the old fleet comes first, since Disembark moves the army to just behind that fleet
  // and the move below must have the last word. Armies boarding one after another then stand
  // before the fleet in cargo order: first, second, fleet.
  if (army.carrier) army.carrier->Disembark(army);
  CCountry* owner = army.GetOwner();
  if (owner && !army.deleted) owner->units.MoveBefore(AsObject(army), AsObject(*this));
  cargo_.AddTail(&army);
  army.carrier = this;
  army.previousProvince = 0;
  // An army changing fleets at sea has location 0 and so has no province to leave. By now its
  // carrier is already set.
  if (army.GetLocation() != 0) army.LeaveProvinceForFleet();
  army.RefreshFlag();
}

void CNavalUnit::Disembark(CLandUnit& army) {
  if (army.carrier != this) return;
  DropCargo(army);
  CCountry* owner = army.GetOwner();
  if (owner && !army.deleted) owner->units.MoveAfter(AsObject(army), AsObject(*this));
}

void CNavalUnit::DropCargo(CLandUnit& army) {
  if (army.carrier != this) return;
  army.carrier = nullptr;
  army.previousProvince = 0;
  cargo_.Remove(&army);
}

// Tells whether the cargo could go ashore in an adjacent land province. Land the owner does not
// know is open only if a single army aboard can both explore and enter it; one army that explores
// and another that may enter do not add up.
bool CNavalUnit::CanLandIn(u32 id) const {
  if (!IsMapProvince(id) || !HasCargo() || !IsMapProvince(provinceId)) return false;
  const CProvince& p = GetProvince(id);
  if (!p.IsLand() || !GetProvince(provinceId).IsNeighbour(id)) return false;
  if (p.IsKnownBy(GetOwnerId())) return true;
  bool explorer = false;
  cargo_.Each([&](CUnit* army) { explorer = explorer || (army->CanExplore() && army->CanEnterProvince(id)); });
  return explorer;
}

// A fleet under way or in battle cannot land anything, whatever lies beside it.
bool CNavalUnit::CanLandNearby() const {
  if (!path_.empty() || IsFighting() || !IsMapProvince(provinceId)) return false;
  const CProvinceNeighbours& list = GetProvince(provinceId).Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    if (CanLandIn(list.At(i).provinceId)) return true;
  }
  return false;
}

// The armies are copied out first because landing one may take it off cargo_, which must not
// change while it is being walked.
void CNavalUnit::LandCargo(u32 id) {
  std::vector<CLandUnit*> armies;
  cargo_.Each([&](CUnit* unit) {
    if (CLandUnit* army = unit->AsLandUnit()) armies.push_back(army);
  });
  for (CLandUnit* army : armies) army->BoardOrLand(id, this);
}

i32 CNavalUnit::MonthsAtSea() const {
  if (!IsMapProvince(provinceId) || GetProvince(provinceId).IsLand()) return 0;
  const CGameDate today = CurrentGameDate();
  // Counts calendar months and ignores the day: from November of one year to February of the next
  // is 12 - 11 + 2 = 3. A fleet in a land province, that is in harbour, gets 0.
  return (today.year - atSeaSince.year) * 12 - atSeaSince.month + today.month;
}

// Looks one province around the fleet for a port whose controller is at war with the owner. It is
// the controller that counts, so an occupied port follows its occupier.
bool CNavalUnit::IsNearHostilePort() const {
  if (!IsMapProvince(provinceId)) return false;
  const CProvince& here = GetProvince(provinceId);
  if (!here.IsCoastal() && !here.IsSeaNextToLand()) return false;
  const CProvinceNeighbours& list = here.Neighbours();
  for (int i = 0; i < list.GetCount(); ++i) {
    const u32 n = list.At(i).provinceId;
    if (!HasPort(n)) continue;
    const CCountry* controller = GetProvince(n).GetController();
    if (controller && GetOwner() && GetOwner()->IsAtWarWith(controller->GetCountryId())) return true;
  }
  return false;
}

// --- combat values and money -------------------------------------------------------------

f32 CNavalUnit::GetFire() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  return WholeShips(warships) * c->GetNavalWarshipFactorA() + WholeShips(galleys) * c->GetNavalGalleyFactorA();
}

f32 CNavalUnit::GetShock() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  return WholeShips(warships) * c->GetNavalWarshipFactorB() + WholeShips(galleys) * c->GetNavalGalleyFactorB();
}

// Equals fire plus shock times the current morale. Transports add nothing, and a fleet without an
// owner is worth 0.
f32 CNavalUnit::GetCombatValue() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  return (WholeShips(warships) * (c->GetNavalWarshipFactorA() + c->GetNavalWarshipFactorB()) +
          WholeShips(galleys) * (c->GetNavalGalleyFactorA() + c->GetNavalGalleyFactorB())) *
         morale;
}

// The same formula as GetCombatValue for a fleet that need not exist: it takes the country's naval
// morale instead of a unit's and uses the counts as given, without rounding up.
f32 CNavalUnit::EstimateFleetStrength(const CCountry& c, f32 w, f32 g) {
  return c.GetNavalMorale() * (w * (c.GetNavalWarshipFactorA() + c.GetNavalWarshipFactorB()) +
                               g * (c.GetNavalGalleyFactorA() + c.GetNavalGalleyFactorB()));
}

i32 CNavalUnit::GetCost() const {
  const CCountry* c = GetOwner();
  if (!c) return 0;
  return static_cast<i32>(WholeShips(warships)) * c->GetWarshipCost() + static_cast<i32>(WholeShips(galleys)) * c->GetGalleyCost() +
         static_cast<i32>(WholeShips(transports)) * c->GetTransportCost();
}

// Each arm pays a share of its purchase cost, scaled by the owner's maintenance setting, with
// transports at ten times the share of the fighting ships. War raises the sum by half.
f32 CNavalUnit::GetMaintenance() const {
  const CCountry* c = GetOwner();
  if (!c) return 0.0f;
  f32 upkeep = (WholeShips(warships) * static_cast<f32>(c->GetWarshipCost()) * 0.001f +
                WholeShips(galleys) * static_cast<f32>(c->GetGalleyCost()) * 0.001f +
                WholeShips(transports) * static_cast<f32>(c->GetTransportCost()) * 0.01f) *
               c->navalMaintenance * 0.008333334f;
  if (c->IsAtWar()) upkeep *= 1.5f;
  return upkeep;
}

f32 CNavalUnit::GetMoveTimeFactor() const {
  // Any galley, even part of one, holds the whole fleet at 3. Without galleys naval technology
  // raises the value in whole steps: level 20 gives 3 + 200 / 42 = 7.
  if (galleys > 0.0f) return 3.0f;
  const i32 level = GetOwner() && GetOwner()->technology ? GetOwner()->technology->GetLevel(kNavalTech) : 0;
  return 3.0f + static_cast<f32>((10 * level) / 42);
}

void CNavalUnit::RefreshStrengthBar() {
  // With the bar 24 wide, 12 ships fill 12 * 100 / 48 = 25 percent, and from 48 ships on it stays
  // at 100.
  barFill_ = std::min(100, GetStrength() * 100 / (2 * kBarWidth));
  const f32 max = GetMaxMorale();
  barBand_ = GetMoraleBand(max > 0.0f ? morale / max : 0.0f);
}

const CPtrList* CNavalUnit::GetCoLocatedUnits() const {
  if (HasPort(provinceId)) return &GetProvince(provinceId).port->ships;
  return CUnit::GetCoLocatedUnits();
}

void CNavalUnit::RefreshPicture() {
  if (GetOwner()) sprite.level = 1 + GetOwner()->GetNavalUnitPicture();
}

bool CNavalUnit::RecoverMorale() { return RecoverMoraleTo(GetOwner() ? GetOwner()->GetNavalMorale() : 0.0f); }

// --- losses ----------------------------------------------------------------------------

f32 CNavalUnit::LoseFirst(f32 amount, u32 cause) {
  const std::array<f32, 3> before{warships, galleys, transports};
  const bool spareTransports = IsOwnerSpecial();
  for (f32* ships : {&galleys, &warships, &transports}) {
    if (ships == &transports && spareTransports) break;
    const f32 take = std::min(amount, *ships);
    *ships -= take;
    amount -= take;
  }
  BookLosses(before, cause);
  return amount;
}

// Spreads the loss over the arms instead of using them up in turn. For cause 0 only the first two
// listed, warships and galleys, are handed over, so the order of that list matters.
f32 CNavalUnit::LoseSecond(f32 amount, u32 cause) {
  const std::array<f32, 3> before{warships, galleys, transports};
  const f32 rest = SpreadEvenly({&warships, &galleys, &transports}, cause == 0 ? 2 : 3, amount);
  BookLosses(before, cause);
  return rest;
}

// --- attrition -------------------------------------------------------------------------

f32 CNavalUnit::GetAttritionRateIn(u32 id) { return static_cast<f32>(AttritionPercent(id, nullptr)) * 0.01f; }

// Works out the monthly rate in whole percent for a province, filling terms if given. A port, a
// province off the map or a fleet without ships gives 0 and leaves terms untouched. Months at sea
// and hostile ports are judged where the fleet stands now, even if id is another province.
i32 CNavalUnit::AttritionPercent(u32 id, Terms* terms) {
  const i32 ships = GetStrength();
  if (!IsMapProvince(id) || HasPort(id) || ships == 0) return 0;
  const CProvince& p = GetProvince(id);
  const CCountry* owner = GetOwner();
  Terms t;
  t.ships = ships;
  const auto supply = GetUnitHooks().supplyValue;
  t.supply = supply ? supply(p, owner, false) : 0;
  const f32 factor = owner ? owner->GetNavalValue36() : 0.0f;
  t.atSea = static_cast<i32>(factor * 2.0f * static_cast<f32>(MonthsAtSea()));
  // With a factor of 0.5, 6 months at sea and supply 4 this is 6 + 4 = 10. An ordinary commander
  // of manoeuvre 3 brings it to 7, and an explorer, who counts double, to 4.
  i32 r = static_cast<i32>(factor * 2.0f * static_cast<f32>(MonthsAtSea()) + static_cast<f32>(t.supply));
  const CLeader* commander = GetCommander();
  i32 floor = 1;
  if (commander->category == leader_category::kExplorer) {
    t.leader = 2 * commander->manoeuvre;
    floor = 0;
  } else {
    t.leader = commander->manoeuvre;
  }
  r -= t.leader;
  t.hostilePort = IsNearHostilePort();
  if (t.hostilePort) r -= 3;
  if (path_.empty()) floor = 0;
  // The rate is capped at the share of one ship: 20 ships lose at most 5 percent. A small positive
  // rate is lifted to a tenth of that cap, so 4 ships with a rate of 1 get 25 / 10 = 2.
  const i32 q = 100 / ships;
  r = std::min(r, q);
  if (r > 0 && r < q / 10) r = q / 10;
  // A moving fleet loses at least 1 percent unless an explorer leads it; one lying still may come
  // down to 0.
  r = std::max(r, floor);
  if (terms) *terms = t;
  return r;
}

f32 CNavalUnit::GetAttritionLosses() {
  const f32 rate = GetAttritionRate();
  return rate > 0.0f ? static_cast<f32>(GetStrength()) * rate : 0.0f;
}

std::string CNavalUnit::GetAttritionText() {
  const CTextDB& db = TextDB();
  if (HasPort(provinceId)) return db.GetText("NU_ATTRITION_I7");
  std::string text = db.GetText("NU_ATTRITION_I0");
  const auto describe = GetUnitHooks().provinceAttritionText;
  if (describe && IsMapProvince(provinceId)) text += describe(GetProvince(provinceId), GetOwner(), false);
  Terms t;
  // Called only for its terms. They stay zero when there is no rate to explain, and the lines
  // below are then left out.
  AttritionPercent(provinceId, &t);
  if (t.hostilePort) text += FormatText(db.GetText("NU_ATTRITION_I2"), {3});
  if (t.atSea != 0) text += FormatText(db.GetText("NU_ATTRITION_I6"), {t.atSea});
  if (t.leader != 0) text += FormatText(db.GetText("NU_ATTRITION_I4"), {t.leader});
  const i32 rest = t.supply + t.atSea - t.leader - (t.ships > 0 ? 100 / t.ships : 0);
  if (rest > 0) text += FormatText(db.GetText("NU_ATTRITION_I5"), {rest});
  return text;
}

std::string CNavalUnit::GetAttritionDescription() { return TextDB().GetText("NU_ATTRITION_D"); }

// --- movement --------------------------------------------------------------------------

void CNavalUnit::MoveToProvince(u32 id) { Place(id, true); }

void CNavalUnit::PlaceAsRead() {
  const u32 kept = entryOrder;
  const u32 entries = GlobalState().unitEntries;
  // A fleet read in its harbour holds the ships the save counted: the
  // harbour makes whole ships of a fleet sailing in, and this one was there
  // already (losses in port leave parts of ships).
  const f32 ships[] = {warships, galleys, transports};
  // The fleet is placed where it already is, so Place sees no departure and the date it put to sea
  // is kept.
  Place(provinceId, false);
  warships = ships[0];
  galleys = ships[1];
  transports = ships[2];
  KeepEntryOrderRead(kept, entries);
}

// Puts the fleet into a province and keeps harbour lists, inPort and the sea date right. The steps
// before the base call still need the old provinceId. An invalid target, or land without a port,
// leaves the fleet where it was.
void CNavalUnit::Place(u32 id, bool landCargo) {
  if (!IsMapProvince(id)) return;
  const CProvince& target = GetProvince(id);
  if (IsMapProvince(provinceId) && GetProvince(provinceId).IsLand() && !HasPort(provinceId)) {
    DebugTrace("Error: Naval Unit #%d (%s) moved from a land province  (%d) without a port!\n",
               static_cast<int>(GetId().id), GetName(), static_cast<int>(provinceId));
  }
  if (target.IsLand() && !target.port) {
    DebugTrace("Error: Naval Unit #%d (%s) moved to a land province (%d) without a port!\n",
               static_cast<int>(GetId().id), GetName(), static_cast<int>(id));
    return;
  }
  // The time at sea starts on leaving a harbour, so moves from one sea zone to the next do not
  // restart it.
  if (HasPort(provinceId) && provinceId != id) {
    GetProvince(provinceId).port->RemoveShip(this);
    inPort = 0;
    atSeaSince = CurrentGameDate();
  }
  if (target.port) {
    inPort = 1;
    target.port->AddShip(this);
    // Entering a harbour makes damaged ships whole: 4.2 warships become 5.
    warships = WholeShips(warships);
    galleys = WholeShips(galleys);
    transports = WholeShips(transports);
    // In its destination port the armies go ashore before the fleet takes
    // its place there.
    if (landCargo && path_.empty()) LandCargo(id);
  }
  CUnit::MoveToProvince(id);
}

// A fleet halted in harbour lands its armies there, since no later arrival will do it.
void CNavalUnit::CancelAllMovement() {
  if (HasPort(provinceId)) LandCargo(provinceId);
  CUnit::CancelAllMovement();
}

// --- retreat ---------------------------------------------------------------------------

bool CNavalUnit::CouldRetreatTo(u32 id) const {
  if (!IsMapProvince(id) || !IsMapProvince(provinceId) || !GetProvince(provinceId).IsNeighbour(id)) return false;
  const CProvince& p = GetProvince(id);
  if (!p.IsKnownBy(GetOwnerId())) return false;
  if (p.IsSea()) return true;
  return p.port && p.controller && GetOwner() && GetOwner()->IsOnSameSide(p.controller->GetCountryId());
}

// Picks the neighbouring province that lies closest to the best home port, so the fleet heads for
// harbour even when that is several moves away. Returns 0 when not the host or when no neighbour
// will take the fleet.
u32 CNavalUnit::FindRetreatProvince() {
  if (!IsHost() || !IsMapProvince(provinceId)) return 0;
  std::vector<u32> candidates;
  const CProvinceNeighbours& list = GetProvince(provinceId).Neighbours();
  for (int i = 0; i < list.GetCount() && candidates.size() < kMaxRetreatCandidates; ++i) {
    if (CanRetreatTo(list.At(i).provinceId)) candidates.push_back(list.At(i).provinceId);
  }
  if (candidates.empty()) return 0;
  const CMapPoint here = GetProvince(provinceId).GetCentre();
  const CCountry* owner = GetOwner();
  u32 bestPort = 0;
  i64 bestScore = 0;
  if (owner) {
    for (CListCell* cell = owner->ownedProvinces.GetFirst(); cell; cell = cell->next) {
      const u32 id = static_cast<u32>(ListValueToInt(cell->value));
      if (cell->removed || !HasPort(id)) continue;
      const CProvince& port = GetProvince(id);
      i64 score = SquaredDistance(port.GetCentre(), here);
      // Penalties are added to squared distances, so 1000000 weighs as much as 1000 map units. A
      // port held by another or under siege is thus chosen only when better ones are very far off
      // or missing.
      if (port.owner != owner) score += 1000000;
      if (port.controller != owner) score += 4000000;
      if (port.IsBesieged()) score += 16000000;
      if (bestPort == 0 || score < bestScore) {
        bestPort = id;
        bestScore = score;
      }
    }
  }
  // With no port to make for, one of the possible neighbours is drawn by lot.
  if (bestPort == 0) return candidates[static_cast<std::size_t>(LocalRoll()) % candidates.size()];
  const CMapPoint goal = GetProvince(bestPort).GetCentre();
  u32 best = candidates.front();
  i64 nearest = SquaredDistance(GetProvince(best).GetCentre(), goal);
  for (u32 id : candidates) {
    const i64 d = SquaredDistance(GetProvince(id).GetCentre(), goal);
    if (d < nearest) {
      nearest = d;
      best = id;
    }
  }
  return best;
}

bool CNavalUnit::ConquistadorRoll(u32 id) {
  const CLeader* leader = GetLeaderOfCategory(leader_category::kExplorer);
  if (!leader || !IsMapProvince(id)) return false;
  const CProvince& p = GetProvince(id);
  // Manoeuvre 3 and a draw of 50 give 80, and a port brings that down to 60. The clamp keeps the
  // value within 0 to 99 before RollOutcome.
  int chance = Rand() % 101 + 10 * leader->manoeuvre;
  if (p.port) chance -= 20;
  if (p.climate == 0) chance -= 20;
  return RollOutcome(std::clamp(chance, 0, 99)) >= 2;
}

void CNavalUnit::TransferTroops(i32 count) {
  // The number beside each event is the Arm index it moves, so these pairs must follow any change
  // to Arm.
  ShareWithIdleNeighbours(count, {{{CQZEVT_TRANSFER_WARSHIPS, 0}, {CQZEVT_TRANSFER_TRANSPORTS, 2}, {CQZEVT_TRANSFER_GALLEYS, 1}}});
}

}  // namespace qz
