#pragma once
// CCombat: one battle or siege in one province between two sides. The
// combat exists on every machine and is addressed by its object id; only
// the host rolls dice and decides, and the clients follow from the events
// it routes. A battle alternates fire and shock phases (the first 4 days,
// then 5 each) and ends when a side has retreated; the winner and the loser
// are then told through their countries. CLandCombat, CNavalCombat and
// CSiegeCombat override a few operations (LandNavalCombat.h, SiegeCombat.h).
//
// Kinds: 1 land battle, 2 naval battle, 3 siege with the city covered, 4
// siege with the city besieged, 5 assault; 3 to 5 are the siege kinds.
#include <memory>
#include <vector>

#include "core/Types.h"
#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"
#include "core/time/GameDate.h"
#include "military/combat/CombatSide.h"

namespace qz {

class CLeader;
class CProvince;
class CQZEvent;
class CSiegeCombat;
class CUnit;

namespace combat_kind {
inline constexpr int kLand = 1;
inline constexpr int kNaval = 2;
inline constexpr int kCover = 3;
inline constexpr int kSiege = 4;
inline constexpr int kAssault = 5;
}  // namespace combat_kind

// What a combat answers every event it takes: others may want it too.
inline constexpr int kCombatNotConsumed = 0;

inline bool IsSiegeKind(int kind) { return kind >= combat_kind::kCover && kind <= combat_kind::kAssault; }

class CCombat : public CNamedObject {
 public:
  ~CCombat() override;
  CCombat(const CCombat&) = delete;
  CCombat& operator=(const CCombat&) = delete;

  // Always 0 (other receivers may want the same event).
  int HandleEvent(CQZEvent& event) override;

  virtual const char* GetKindName() const { return "Combat"; }
  virtual bool HasFirePhase() const = 0;
  virtual void RollDecisiveVictory(CCombatSide& winner, CCombatSide& loser);
  virtual bool IsValid() const;
  virtual CSiegeCombat* AsSiege() { return nullptr; }
  virtual int GetPursuitValue(const CCombatSide& /*retreating*/, const CCombatSide& /*pursuing*/) const { return 0; }
  virtual void AddUnit(CUnit* unit, bool asAttacker);
  virtual bool RemoveUnit(CUnit* unit);
  virtual void ApplyResult(bool fire, f32 men, f32 moraleLoss, bool forAttacker);
  virtual bool JoinArrivingUnit(CUnit& unit);
  virtual void Start();
  virtual void ScheduleNextDay();
  virtual void BeginPhase(bool fire);
  virtual void DayStep();

  void DestroyUnit(CUnit* unit, bool asAttacker);
  // The unit is deleted: out of both sides without being told.
  void ForgetUnit(CUnit& unit);
  void PostResult(f32 men, f32 moraleLoss, bool forAttacker);
  void Retreat(u32 provinceId, bool attackerRetreats);
  void RefreshLeaders(const CLeader& dead);
  void End();
  void PostAddUnitAsAttacker(CUnit* unit);
  void PostAddUnitAsDefender(CUnit* unit);
  void Finish();
  void Init();
  bool IsDecided() const { return attacker_->retreated || defender_->retreated; }
  // The unit stands on one of the sides.
  bool Holds(const CUnit& unit) const;

  const CObjectId& GetId() const { return idHolder_.GetId(); }
  int Kind() const { return kind; }
  CProvince& Province() const { return *province_; }
  u32 ProvinceId() const { return provinceId_; }
  CCombatSide& Attacker() const { return *attacker_; }
  CCombatSide& Defender() const { return *defender_; }
  CCombatSide& SideOf(bool attacker) const { return attacker ? *attacker_ : *defender_; }

  // The phase and day a save keeps (the combat block leaves them out).
  void RestorePhase(bool fire, i32 day) {
    firePhase = fire ? 1 : 0;
    phaseDay = day;
  }

  u8 ended = 0;
  u8 firePhase = 1;
  i32 phaseDay = 0;
  u8 decisiveVictory = 0;
  i32 largestUnitSize = 0;
  u8 busy = 0;
  // Set while a save's units are put back: nothing is posted for them.
  u8 restoring = 0;
  i32 kind = combat_kind::kLand;
  CGameDate startDate;
  // Set to 1 when made; the combat never reads it.
  u32 spare = 1;

 protected:
  CCombat(CProvince& province, const CObjectId& id, int combatKind);
  // The two sides, made by the kind (the combat owns them).
  void SetSides(std::unique_ptr<CCombatSide> attacker, std::unique_ptr<CCombatSide> defender);
  void MakeName();
  // The day of a battle: phases, the day's results, breaking and the rout
  // of a far weaker side in Europe, the end or the next day.
  void BattleDay();
  void ApplyDay();
  void PhaseEnded();
  void PostAftermath();
  void StampWars() const;
  void PostStartMessage() const;
  // The local player has units on either side.
  bool LocalPlayerFights() const;
  // The day the next combat day counts from: the due day of the day being
  // fought (a frame that falls behind the clock must not push the battle
  // later), else today.
  CGameDate DayBase() const;

 private:
  void OnKillLeader(const CQZEvent& event);
  void RoutWeakerSide(bool defenderFirst);

  CObjectIdHolder idHolder_{this};
  CGameDate phaseDue_;
  bool inPhase_ = false;
  CProvince* province_;
  u32 provinceId_;
  std::unique_ptr<CCombatSide> attacker_;
  std::unique_ptr<CCombatSide> defender_;
};

// The combat an id names, when the id names a combat (a unit's id, or any
// other object's, is no combat).
CCombat* CombatFromId(const CObjectId& id);
// The combats of the province in its list's order.
std::vector<CCombat*> CombatsIn(const CProvince& province);
CCombat* AsCombat(CNamedObject* object);
const CCombat* AsCombat(const CNamedObject* object);

// Takes the unit out of the sides of its battle and its siege on this
// machine (its country deletes it).
void LeaveAllCombats(CUnit& unit);
// The unit lost a leader: the sides of its battle and siege follow their
// best commanders.
void RefreshLeadersAfterDeath(CUnit& unit, const CLeader& dead);

}  // namespace qz
