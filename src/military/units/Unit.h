#pragma once
// CUnit: what every army (CLandUnit) and fleet (CNavalUnit) shares. A unit
// has an owner country, a location province (0 while an army is aboard a
// fleet), its leaders with an embedded default leader, a move path, a
// morale, links to the battle and the siege it fights in, the keys of its
// map sprite and flag, and an update state that decides how it answers the
// unit events (UnitEvents.cpp). Every machine holds a copy of every unit;
// the host decides and the executed events keep the copies equal.
//
// Files: Unit.cpp (life, leaders, combat links, morale, shared losses),
// UnitEntry.cpp (entry and move tests), UnitEvents.cpp (events and update
// states), UnitShared.cpp (loss events, hostility, facing), UnitRecords.cpp
// (the "landunit" and "navalunit" blocks of files).
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"
#include "core/objects/PtrList.h"
#include "core/time/GameDate.h"
#include "country/rulers/Leader.h"
#include "military/units/UnitObserver.h"
#include "world/settlements/SpriteSetOwner.h"

namespace qz {

class CAIAgent;
class CCountry;
class CLandUnit;
class CListNode;
class CNavalUnit;
class CProvince;
class CQZEvent;
class CStatementReader;
class CStatusBar;
class CSurfaceImage;
class CUnit;

// Country ids with a fixed meaning for units.
inline constexpr u32 kExploresEverywhere = 96;
inline constexpr u32 kNativesCountry = 97;
inline constexpr u32 kRebelsCountry = 98;

// The sprite keys and placement mode a unit shows on the map.
struct CUnitSpriteKeys {
  i32 culture = 0;
  i32 type = 0;
  i32 action = 0;
  i32 direction = 10;
  i32 level = 1;
  i32 mode = 0;  // 0 placed, 1 and 2 fighting, 3 moving
};

class CUnit : public CNamedObject, public CSpriteSetOwner {
 public:
  enum class State { kMove, kGeneric, kCombat };
  using StateHandler = int (CUnit::*)(CQZEvent& event);

  static constexpr f32 kRegimentMen = 1000.0f;

  ~CUnit() override;
  CUnit(const CUnit&) = delete;
  CUnit& operator=(const CUnit&) = delete;

  // --- identity ------------------------------------------------------------
  const CObjectId& GetId() const { return idHolder_.GetId(); }
  CObjectIdHolder& IdHolder() { return idHolder_; }
  CCountry* GetOwner() const { return owner_; }
  u32 GetOwnerId() const;
  u32 GetLocation() const { return provinceId; }
  CProvince* GetLocationProvince() const;
  // The last province of the path, or the location.
  u32 GetFinalDestination() const;

  // --- the unit's operations (armies and fleets fill them) ----------------
  int HandleEvent(CQZEvent& event) override;
  int Read(CStatementReader& reader) override = 0;
  virtual CListNode* Write() const = 0;
  virtual CLandUnit* AsLandUnit() { return nullptr; }
  virtual CNavalUnit* AsNavalUnit() { return nullptr; }
  virtual const CLandUnit* AsLandUnit() const { return nullptr; }
  virtual const CNavalUnit* AsNavalUnit() const { return nullptr; }
  virtual bool IsLand() const { return false; }
  virtual bool IsNaval() const { return false; }
  // Men (an army) or 5,000 a ship (a fleet).
  virtual i32 GetSize() const { return 0; }
  virtual void SetOwner(CCountry* owner);
  virtual bool CanRetreatTo(u32 provinceId) = 0;
  // Whether some roll of the retreat test would let the unit go there; the
  // test's own roll is left undrawn.
  virtual bool CouldRetreatTo(u32 provinceId) const = 0;
  virtual u32 FindRetreatProvince() = 0;
  virtual f32 GetAttritionRate() { return 0.0f; }
  virtual f32 GetAttritionRateIn(u32 /*provinceId*/) { return 0.0f; }
  virtual f32 GetAttritionLosses() { return 0.0f; }
  virtual f32 GetMaintenance() const = 0;
  virtual void ShowPathArrows();
  virtual void HidePathArrows();
  // The console's two lines about the unit, through the console's printer.
  virtual void PrintConsoleInfo(void (*print)(const char* line)) const;
  virtual void MoveToProvince(u32 provinceId);
  // Takes its place in the province it was read in, where no list holds it
  // yet.
  virtual void PlaceAsRead();
  // After placing a unit read: the entry number its block gave (0: none)
  // and the count of entries before the placing.
  void KeepEntryOrderRead(u32 kept, u32 entries);
  virtual void CancelAllMovement();
  virtual f32 GetMoveTimeFactor() const = 0;
  virtual void RefreshStrengthBar() = 0;
  // The list of the units standing with this one (null when none): a
  // fleet in port lies among the port's ships.
  virtual const CPtrList* GetCoLocatedUnits() const;
  // The units of that list, as it stands now.
  std::vector<CUnit*> CoLocatedUnits() const;
  virtual void RefreshPicture() = 0;
  virtual std::string GetAttritionText() = 0;
  virtual std::string GetAttritionDescription() = 0;
  // The three arms, whole, to the owner's raised counters.
  virtual void AddToRaisedTotals();
  virtual void FaceNextProvince();
  virtual void LoseTroops(f32 a, f32 b, f32 c, u32 cause);
  virtual f32 TakeLosses(f32 amount, u32 cause);
  virtual f32 GetFire() const = 0;
  virtual f32 GetShock() const = 0;
  virtual f32 GetCombatValue() const = 0;
  // Men, or warships and galleys: what fights.
  virtual i32 GetFightingSize() const { return 0; }
  virtual i32 GetStrength() const { return GetFightingSize(); }
  virtual f32 GetSizeF() const = 0;
  virtual f32 GetStrengthF() const { return GetSizeF(); }
  virtual bool RecoverMorale() = 0;
  // The three arms, whole, to and from the owner's unit counts (never
  // below 0).
  virtual void AddToCountryTotals();
  virtual void RemoveFromCountryTotals();
  virtual f32 LoseFirst(f32 amount, u32 cause) = 0;
  virtual f32 LoseSecond(f32 amount, u32 cause) = 0;
  virtual bool ConquistadorRoll(u32 provinceId) = 0;
  virtual void TransferTroops(i32 count) = 0;
  virtual bool GetRemainOnBoard() const { return false; }

  // The three arms (an army's infantry, cavalry, artillery; a fleet's
  // warships, galleys, transports) and the country's count of each.
  virtual f32& Arm(int index) = 0;
  f32 Arm(int index) const { return const_cast<CUnit*>(this)->Arm(index); }
  virtual u32 ArmKind(int index) const = 0;
  // The whole counts rounded down, in the order of the file: artillery,
  // cavalry, infantry of an army; warships, galleys, transports of a fleet.
  virtual i32 GetWholeArm0() const = 0;
  virtual i32 GetWholeArm1() const = 0;
  virtual i32 GetWholeArm2() const = 0;

  // --- leaders -----------------------------------------------------------
  // The lowest rank commands, the earlier entry on equal ranks; the
  // commander is moved to the front. The default leader without leaders.
  CLeader* GetCommander();
  const CLeader* GetCommander() const { return const_cast<CUnit*>(this)->GetCommander(); }
  CLeader* AddLeader(const CObjectId& leaderId);
  // Takes a leader object (owned from now on unless historical).
  CLeader* AddLeader(CLeader* leader);
  // A historical leader read with the unit: listed, and deleted with the
  // unit (or the unit that takes its leaders).
  CLeader* AdoptLeader(std::unique_ptr<CLeader> leader);
  void RemoveLeader(const CObjectId& leaderId);
  // The keeping of a historical leader the unit adopted passes to the
  // caller (null when the unit does not keep him).
  std::unique_ptr<CLeader> ReleaseAdoptedLeader(const CLeader* leader);
  void TakeLeadersFrom(CUnit& other);
  // One leader of the other unit (and, for a historical one it adopted, its
  // keeping) passes to this one.
  void TakeLeaderFrom(CUnit& other, const CObjectId& leaderId);
  bool HasLeaderOfCategory(u32 category) const;
  CLeader* GetLeaderOfCategory(u32 category) const;
  bool HasExplorer() const;
  CLeader* GetExplorerLeader() const;
  CLeader* GetBestSiegeLeader();
  const std::vector<CLeader*>& Leaders() const { return leaders_; }
  CGeneratedLeader& DefaultLeader() { return defaultLeader_; }
  const CGeneratedLeader& DefaultLeader() const { return defaultLeader_; }
  bool CanExplore() const;
  // What a step into land the owner has not discovered costs more, by the
  // commander: never below 0.1.
  f32 GetUnknownLandFactor() const;

  // --- entry (UnitEntry.cpp) ---------------------------------------------
  bool CanEnterProvince(u32 provinceId) const;
  bool CanMoveTo(u32 provinceId);
  // The move-order check of the interface: the destination test of move
  // orders holds and a path (by land for an army, by sea for a fleet) leads
  // there from where the unit stands; false for an id off the map and while
  // the unit stands nowhere (aboard). Draws no random number.
  bool CanMoveAlongPath(u32 provinceId) const;
  bool IsFriendlyGround(u32 provinceId) const;

  // --- combat links --------------------------------------------------------
  CNamedObject* GetBattle() const { return battle_; }
  CNamedObject* GetSiege() const { return siege_; }
  CNamedObject* GetCombat() const { return battle_ ? battle_ : siege_; }
  bool IsFighting() const { return battle_ != nullptr || siege_ != nullptr; }
  bool IsCoveringSiege() const { return SiegeKindIs(3); }
  bool IsBesieging() const { return SiegeKindIs(4); }
  bool IsAssaulting() const { return SiegeKindIs(5); }
  void CombatStarted(CNamedObject* combat, u8 side);
  // The unit's figures as the combat's kind shows them: standing before a
  // covered or besieged city, fighting in a battle or a storm.
  void ShowCombatSprite(const CNamedObject* combat);
  // 0 placed, 1 fighting on the attacking side, 2 on the defending side, 3
  // moving: the marker stands at the province's place for the mode (its
  // army position, its battle places) from the next drawing on.
  void SetSpriteMode(i32 mode) { sprite.mode = mode; }
  // The owner plays in god mode.
  bool IsOwnerSpecial() const;
  void CombatEnded(CNamedObject* combat);
  // The combat goes away (deleted, or the unit is): the link is dropped
  // without the unit's own end-of-combat work.
  void ForgetCombat(const CNamedObject* combat);

  // --- morale, flag, bar -------------------------------------------------
  static const char* GetMoraleLevelName(f32 morale);
  static int GetMoraleBand(f32 fraction);
  // Red, green, blue of the band.
  static std::array<u8, 3> GetMoraleColour(f32 fraction);
  f32 GetMaxMorale() const;
  void SetRetreating();
  void RefreshFlag();
  const std::string& GetFlagFile() const { return flagFile_; }
  i32 GetBarFill() const { return barFill_; }
  i32 GetBarBand() const { return barBand_; }

  // --- events and states (UnitEvents.cpp) ----------------------------------
  State GetState() const;
  void SetMovePath(bool replace, const std::vector<u32>& ids);
  void ResetUpdateState();
  void DiscoverProvince(u32 provinceId);
  const std::vector<u32>& Path() const { return path_; }
  // An army going aboard: out of its province, location 0, sprite off the map.
  void LeaveProvinceForFleet();
  // The failure counter of the coastal discovery checks (game state).
  static u32& CoastalDiscoveryFailures();

  // --- shared operations (UnitShared.cpp) -----------------------------------
  void PostLosses(f32 men, u8 cause) const;
  void PostSizeLosses(f32 a, f32 b, f32 c, u8 flag) const;
  bool IsHostileTo(const CUnit& other) const;
  bool IsInFriendlyLand() const;
  i32 PathAttritionTotal();
  CAIAgent* GetAgent() const { return agent_; }
  // The computer player's agents that refused the unit, the latest first.
  const std::vector<CAIAgent*>& RejectedBy() const { return rejectedBy_; }
  void AddObserver(CUnitObserver* observer);
  void RemoveObserver(CUnitObserver* observer);

  // A free name from the owner's lists, posted to every machine for
  // tomorrow (military/servers/UnitNames.cpp, beside the lists).
  void ChooseName();

  // --- files (UnitRecords.cpp) ----------------------------------------------
  CListNode* WriteCommon() const;

  // --- fields --------------------------------------------------------------
  CUnitSpriteKeys sprite;
  u8 native = 0;
  u8 battleAttacker = 0;
  u8 siegeAttacker = 0;
  u8 retreating = 0;
  u8 exiled = 0;
  // The exile came from a save ("exiled" of the army's block): the start of
  // the loaded game keeps it rather than measuring it afresh, as the flag
  // follows the army's entries and the wars' changes, not the day's map.
  u8 exiledFromSave = 0;
  // When the unit last entered a province, counted over all units: a
  // province lists the local player's units newest first, then the others
  // oldest first, and a loaded game lays each province's list out again by
  // these numbers ("entry" of the unit's block), as the game saved had it.
  u32 entryOrder = 0;
  u8 selected = 0;  // in the local player's selection on the map
  u8 finishIgnored = 0;
  u8 arrowsShown = 0;
  u8 inPort = 0;
  u8 development = 0;  // under construction until its finish event
  u8 deleted = 0;      // its country deletes it; it leaves no list itself
  u8 busy = 0;         // a computer player may not hand it to another agent
  u8 disbanded = 0;    // sent home: its deletion leaves no picture
  CGameDate stepDue;
  CGameDate stepStart;
  u32 previousProvince = 0;
  CQZEvent* pendingStep = nullptr;  // the unit server's, on the host
  CGameDate completionDate;
  u32 fresh = 1;
  f32 morale = 0.0f;
  u32 retreatTarget = 0;
  // The strength bar shown beside the marker; null when none is made.
  std::unique_ptr<CStatusBar> profile;
  // The flag above the marker, made from the flag file when the marker is
  // placed (flagPicture names the file it shows); flagShown while it stands
  // where the map last drew it.
  std::unique_ptr<CSurfaceImage> flag;
  std::string flagPicture;
  u8 flagShown = 0;
  // Where the flag stood on the screen when placed (left, top, right,
  // bottom), while flagScreenKnown.
  std::array<i32, 4> flagScreen{};
  u8 flagScreenKnown = 0;

 protected:
  CUnit();
  // Shared with the subclasses.
  bool RecoverMoraleTo(f32 target);
  void SetOwnerBase(CCountry* owner);
  // The dated deaths of the unit's own leaders go to the country that now
  // has them.
  void ReaddressLeaderDeaths(const CCountry& from, const CCountry& to);
  void AfterLosses();
  int MoveUpdate(CQZEvent& event);
  int GenericUpdate(CQZEvent& event);
  int CombatUpdate(CQZEvent& event);
  int OnUnitFinish(CQZEvent& event);
  void OnArrival(CQZEvent& event);
  void LeaveProvince();
  void EnterProvince(u32 provinceId);
  // Hides and clears the drawn arrows; whether the player shows them stays.
  void ClearPathArrows();
  // MoveToProvince once the unit has left where it stood.
  void SettleIn(u32 provinceId);
  void MergeIntoIdleNeighbours();
  // Spreads a loss evenly over the first `eligible` arms, re-dividing what an
  // exhausted arm cannot take, for a bounded number of rounds; what is left.
  static f32 SpreadEvenly(const std::array<f32*, 3>& arms, std::size_t eligible, f32 amount);
  // Shares the three arms among the idle units of the owner's kind here,
  // count at a time: one transfer event per {event type, arm index}, in
  // that order.
  void ShareWithIdleNeighbours(i32 count, const std::array<std::pair<u32, int>, 3>& transfers);
  // Books the whole-number losses since the arms were `before`.
  void BookLosses(const std::array<f32, 3>& before, u32 cause);
  // The province stands in the map's records (1..1,472).
  static bool IsMapProvinceId(u32 id);

  std::vector<u32> path_;
  i32 barFill_ = 0;
  i32 barBand_ = 0;

 private:
  bool SiegeKindIs(int kind) const;
  // The destination test of a unit in no battle and no assault.
  bool CanMoveOutOfBattleTo(u32 provinceId) const;
  void DeleteLeaders();
  // The agent and the refusers change only through CAIAgent's unit
  // bookkeeping, which counts how many units name each agent: an agent that
  // no unit names then dies without walking every unit of the game.
  friend class CAIAgent;
  void SetAgent(CAIAgent* agent) { agent_ = agent; }

  CObjectIdHolder idHolder_{this};
  CCountry* owner_ = nullptr;
  std::vector<CLeader*> leaders_;
  std::vector<std::unique_ptr<CLeader>> adopted_;
  CGeneratedLeader defaultLeader_;
  CNamedObject* battle_ = nullptr;
  CNamedObject* siege_ = nullptr;
  CAIAgent* agent_ = nullptr;
  std::vector<CAIAgent*> rejectedBy_;
  std::vector<CUnitObserver*> observers_;

  StateHandler state_ = &CUnit::GenericUpdate;
  std::string flagFile_;
};

// Books a whole-number loss of an arm (country/object/Country.h's Arm) with the
// country under its cause.
void ReportArmLoss(CCountry& country, u32 arm, f32 amount, u32 cause);

// The unit an id names (null when none is registered).
CUnit* UnitFromId(const CObjectId& id);

// The next number of the province entries, and a number read from a save
// that later entries must pass.
u32 NextUnitEntryOrder();
void KeepUnitEntryOrder(u32 order);
// Each province's list of units in the order their entries give (after a
// save is read); false when no unit read had a number.
bool RestoreProvinceUnitOrder();

}  // namespace qz
