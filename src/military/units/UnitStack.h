#pragma once
// CUnitStack: a group of units and what the game asks of it: the units of a
// province, a country's units, a battle side, a selection, an agent's army
// group. A stack either keeps a list of its own or views a list kept
// elsewhere (a province's unit list), and it never owns a unit: removing a
// unit from a stack never deletes it. Every walk takes the next cell before
// it handles the current one, so a handler may remove the current unit.
//
// Regiments: ceil(infantry / 1000) + ceil(cavalry / 1000) + ceil(artillery
// / 10); a fleet carries warships + 2 × transports + galleys of them. Arms
// count as whole numbers (rounded down). A commander is best by the lowest
// rank value, the first found on equal values.
#include "core/Types.h"
#include "core/objects/PtrList.h"

namespace qz {

class CCountry;
class CLandUnit;
class CLeader;
class CProvince;
class CQZEvent;
class CSpriteSet;
class CUnit;

// Whole arms of the units of one kind in the order infantry, cavalry,
// artillery (of armies) or warships, galleys, transports (of fleets), with
// the best commander among those units.
struct CArmTotals {
  i32 first = 0;
  i32 second = 0;
  i32 third = 0;
  CLeader* commander = nullptr;
};

class CUnitStack {
 public:
  // A stack with a list of its own.
  CUnitStack() : units_(&own_) {}
  // A view of a list kept elsewhere; changes go to that list. A null list
  // gives an empty stack of its own.
  explicit CUnitStack(CTypedPtrList<CUnit>* units) : units_(units ? units : &own_) {}
  CUnitStack(const CUnitStack&) = delete;
  CUnitStack& operator=(const CUnitStack&) = delete;

  // --- the list ------------------------------------------------------------
  const CTypedPtrList<CUnit>& Units() const { return *units_; }
  u32 GetCount() const { return units_->GetCount(); }
  bool IsEmpty() const { return units_->IsEmpty(); }
  bool Contains(const CUnit* unit) const { return units_->Contains(unit); }
  // Appends the unit (a stack may list a unit twice if told to).
  void Add(CUnit* unit);
  // Takes the unit out of the list; false when it was not in it.
  bool Remove(CUnit* unit);
  // Appends every unit of the other stack, in its order.
  void AddAll(const CUnitStack& other);
  // Calls f(CUnit*) for every unit; f may remove the unit it is given.
  template <class F>
  void ForEachUnit(F&& f) const {
    units_->Each(f);
  }

  // --- totals (an empty stack gives 0 or null) ------------------------------
  i32 TotalSize() const;
  i32 TotalSizeOf(u32 countryId) const;
  // Units whose owner is at war with the country.
  i32 TotalHostileSize(const CCountry& country) const;
  i32 TotalUnitStrength() const;
  f32 TotalStrengthF() const;
  // The combat values.
  f32 TotalStrength() const;
  f32 TotalFire() const;
  f32 TotalShock() const;
  // The third, second and first arm of every unit: an army's infantry,
  // cavalry and artillery, a fleet's transports, galleys and warships.
  i32 TotalInfantry() const;
  i32 TotalCavalry() const;
  i32 TotalArtillery() const;
  i32 LandInfantry() const;
  i32 LandCavalry() const;
  i32 LandArtillery() const;
  i32 NavalWarships() const;
  i32 NavalGalleys() const;
  i32 NavalTransports() const;
  // The regiments of the armies.
  i32 CountLandRegiments() const;
  // The regiments the fleets can carry, and those already aboard.
  i32 CargoRoom() const;
  i32 CargoAboard() const;
  // The free room of the country's fleets (room minus the regiments aboard).
  i32 FreeRoomOf(u32 countryId) const;
  // The armies' fire and shock without cavalry: what a siege counts.
  f32 LandValueA() const;
  f32 LandValueB() const;
  // Morale weighted by size; 0 when the units have no size.
  f32 AverageMorale() const;
  // Fire and shock of the country's units; their best commander.
  CLeader* GetStrengthOf(u32 countryId, f32& fire, f32& shock) const;
  // Fire and shock of the units whose owner is at war with the country.
  void GetHostileStrength(const CCountry& country, f32& fire, f32& shock) const;
  // The armies (fleets) of the countries at war with the country.
  CArmTotals HostileLandTotals(const CCountry& country) const;
  CArmTotals HostileNavalTotals(const CCountry& country) const;
  CLeader* BestCommander() const;
  // The country whose units add up to the largest size; on equal totals the
  // country that reached it first.
  CCountry* DominantCountry() const;
  // The best siege rating of any unit's leaders (its default leader when it
  // has none listed).
  i32 HighestSiegeRating() const;

  // --- queries ------------------------------------------------------------
  bool HasUnitOf(u32 countryId) const;
  // A unit with a path.
  bool AnyMoving() const;
  bool AnySelected() const;
  bool HasUnitThatCanExplore() const;
  // All stand in one province of the map (false when empty).
  bool AllInOneProvince() const;
  // All in one province, none in a battle or siege, none with a path.
  bool AllIdleTogether() const;
  // Not empty, and every unit is hostile to the other one.
  bool AllHostileTo(const CUnit& other) const;
  // Not empty, and every unit's fleet (a fleet itself, an army its carrier)
  // may land troops in the province.
  bool AllFleetsCanUnload(u32 provinceId) const;
  // Fleets of the army's owner, in no combat, with the army's controlling
  // agent, whose free room (their whole ships' room less the regiments
  // aboard) covers the army's regiments.
  bool HasFleetWithRoom(const CLandUnit& army) const;
  // What a move order asks of the selection: the province every unit stands
  // in (null when empty, aboard or spread), a commander who is a
  // conquistador or an explorer, a unit storming a fortress, an army.
  CProvince* GetCommonProvince() const;
  bool HasConquistador() const;
  bool HasExplorer() const;
  bool AnyStorming() const;
  bool AnyLandUnit() const;
  // The free room of this stack's fleets covers the armies' regiments, owner
  // by owner.
  bool CanCarry(const CUnitStack& armies) const;

  // --- move orders (UnitStackOrders.cpp) ------------------------------------
  // Every unit that is not retreating is told, on every machine at once, to
  // go to the province: flag 1 makes it the new destination, 0 appends it to
  // the unit's queue. AddDestination is the flag-1 order.
  void QueueDestination(u32 provinceId, u8 flag) const;
  void AddDestination(u32 provinceId) const { QueueDestination(provinceId, 1); }

  // --- the unit markers of one province (UnitStackMarkers.cpp) -------------
  // Each unit shows its map sprite as a marker with its flag above it. The
  // markers of one layer (the unit's placement mode: 0 standing, 1 and 2
  // fighting, 3 moving) fan out 6 pixels apart, alternately right and left
  // of the anchor, at most kMaxMarkers of them; those beyond are hidden. A
  // fleet's first unit aboard shows as its cargo marker above it.
  static constexpr i32 kMaxMarkers = 10;
  static constexpr i32 kMarkerSpacing = 6;
  // The fan's x offset of the n-th marker of a layer, n counted from the
  // layer's size downwards to 1.
  static i32 MarkerOffset(i32 n);
  void PlaceMarkers(i32 anchorX, i32 anchorY) const;
  // One layer's markers; highlighted ones stand aside by (-15, -25).
  void DrawMarkerLayer(i32 layer, bool highlight, u32 pass) const;
  // Layer 0 (highlighted while a unit of the stack fights), then 3, 2, 1.
  void DrawMarkers(u32 pass) const;
  // Every marker's animation, the cargo's too.
  void AnimateMarkers(CQZEvent& event) const;
  // The first unit whose shown marker holds the screen point; for the
  // carried units, the first unit aboard the first fleet whose cargo marker
  // holds it. Null when none.
  CUnit* HitTestMarkers(i32 x, i32 y) const;
  CUnit* HitTestCargoMarkers(i32 x, i32 y) const;
  // The strength bars: each unit's below its marker and the strength label,
  // an army aboard below its fleet's. The selection picks its units through them: the first unit
  // whose bar holds the point; the first unit aboard the first fleet whose
  // cargo icon holds it. Null when none.
  static constexpr i32 kProfileDrop = 28;
  void DrawProfiles(u32 pass) const;
  CUnit* HitTestProfiles(i32 x, i32 y) const;
  CUnit* HitTestCargoIcons(i32 x, i32 y) const;
  // The label beside the markers: armies in thousands of men, else ships.
  i32 MarkerLabelValue() const;

  // --- changes ------------------------------------------------------------
  // The player's selection on the map: a selected unit shows its path
  // arrows and carries the selected mark; one taken out hides them again.
  // Select appends (a unit already selected stays once); Deselect answers
  // false when the unit was not selected.
  void Select(CUnit* unit);
  bool Deselect(CUnit* unit);
  void ClearSelection();
  // Every unit's morale, and its strength bar.
  void SetMorale(f32 morale) const;
  // Every army of the stack, as UpdateArmyExiled below.
  void UpdateExiled() const;
  // On the host: every unit with attrition losses announces them (cause 0).
  void PostAttritionLosses() const;

 private:
  template <class Part, class F>
  void EachOf(F&& f) const;
  // The province every unit stands in; 0 when empty, aboard or spread.
  u32 CommonLocation() const;

  CTypedPtrList<CUnit> own_;
  CTypedPtrList<CUnit>* units_;
};

// An army standing in a province is exiled there when its owner may not
// enter it; one that is not retreating shows its flag anew.
void UpdateArmyExiled(CLandUnit& army);

// The map's units layer of a province: its units' markers with their
// strength label, and the flags of the ships lying in its port beside the
// port's picture; and their animation step.
void DrawProvinceUnits(CProvince& province, u32 pass);
void AnimateProvinceUnits(CProvince& province, CQZEvent& event);
void AnimatePortShips(CProvince& province, CQZEvent& event);

// The unit's flag stands where the map last drew it and an opaque pixel of
// it lies under the screen point.
bool UnitFlagHolds(const CUnit& unit, i32 x, i32 y);
// A quick look before UnitFlagHolds: the unit's flag is shown and the
// screen point lies near where it stood when the map placed it (any flag
// placed otherwise is left to UnitFlagHolds).
bool UnitFlagNear(const CUnit& unit, i32 x, i32 y);
// The units whose flags stand beside the unit's, in the order the map puts
// them on top of each other (the first on top): the ships of its port when
// it lies there, else its province's units. Null off the map.
const CPtrList* FlagNeighbours(const CUnit& unit);
// The offset of a unit's flag from its marker (map pixels): the flag's
// middle, so that it flies just above the figure's head.
inline constexpr i32 kUnitFlagDx = 12;
inline constexpr i32 kUnitFlagDy = -40;

// Gives a unit's map sprite that still shows the placeholder the look of its
// keys, or the nearest look the sprite library has (the owner's culture,
// facing left, the first level): the map keys a marker only when it places
// it, so a picture of the unit shown elsewhere asks for its look first. The
// unit's sprite, or null.
CSpriteSet* KeyUnitFigure(CUnit& unit);

// Regiments of the country's armies in the land neighbours of a province
// whose next step is that province.
i32 RegimentsBoundFor(u32 provinceId, u32 countryId);

}  // namespace qz
