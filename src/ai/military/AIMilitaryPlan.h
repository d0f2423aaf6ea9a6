#pragma once
// CAIMilitaryPlan: the plans a General or an Admiral runs against one
// target province. A plan gathers units in a stack of its own, works out
// the strength it needs from the enemy at and around the target, asks the
// King for the rest, engages when strong enough, follows its units' battles
// and finishes when the target is clear.
//
// The minister keeps one template of each kind (Kind below), evaluates it
// against provinces (EvaluateTarget), keeps the worthwhile ones as
// candidates, makes a fresh template by CreateLike when one is taken, and
// starts the best. The defence plan is one of the General's kinds too: it
// never gathers an army itself, it spreads garrisons (AIDefencePlan.h).
//
// Kinds and files: land attack, conquest and invasion (AILandPlans.h), the
// naval attack, blockade and break blockade (AINavalPlans.h), defence and
// garrison (AIDefencePlan.h).
#include <memory>

#include "ai/military/MilitaryPlanKinds.h"
#include "ai/plans/AIProvincePlan.h"
#include "military/units/UnitStack.h"

namespace qz {

class CAIMinister;
class CAIKing;
class CTerritory;

class CAIMilitaryPlan : public CAIProvincePlan, public MilitaryPlanKinds {
 public:
  // A template of a kind, owned by the owner's owner (the King) and not yet
  // attached; null for a kind outside 0..6.
  static std::unique_ptr<CAIMilitaryPlan> Make(int kind, CAIAgent* owner);
  // The kind of a plan type (2, 11, 12, 16, 14, 15, 3); -1 for any other.
  static int KindOfType(int planType);
  // The plan type of a kind; -1 outside 0..6.
  static int TypeOfKind(int kind);

  // The payload of a base tick run by a plan's own tick: no re-arming.
  static constexpr u32 kNoRearm = static_cast<u32>(-74);

  explicit CAIMilitaryPlan(CAIAgent* owner);
  ~CAIMilitaryPlan() override;

  // --- what the minister calls ----------------------------------------------------
  // A new plan of the same class, owned by `owner`, not attached.
  virtual std::unique_ptr<CAIMilitaryPlan> CreateLike(CAIAgent* owner) const = 0;
  // Sets the target and the priority for a province, the minister's front
  // given (null: none). A priority below 0 means not worth a candidate.
  virtual void EvaluateTarget(CProvince* province, CTerritory* front) = 0;
  // The General's running defence plan is never displaced or offered units.
  virtual bool IsDefencePlan() const { return false; }
  // A unit the minister hands on: the plan sends it towards its target and
  // keeps it (true), or rejects it and asks for strength again (false).
  virtual bool ReceiveUnit(CUnit& unit);
  // An army marching on, or besieging, another province held by an enemy:
  // the conquest and defence plans leave it to that attack.
  bool IsOnOperationElsewhere(const CUnit& unit) const;
  // The King drops the plan's requirement: required strength 0 and the
  // money claim cleared.
  void DropRequirement();
  // The plan's share of the Generals' plans the King weighs claims by.
  void SetShare(f32 share) { share_ = share; }
  f32 GetShare() const { return share_; }

  // --- the stack and the figures -------------------------------------------------------
  // The plan's armies and fleets as a stack: always the units the plan
  // holds as their agent, so that a unit that leaves the plan by any way
  // (deleted, merged away, taken by another agent) leaves the stack too.
  const CUnitStack& UnitStack() const;
  bool IsEngaged() const { return engaged_ != 0; }
  f32 GetRequiredStrength() const { return required_; }
  void SetRequiredStrength(f32 strength) { required_ = strength; }
  // A unit of the stack left it (gone, deleted, taken): when the plan still
  // runs, strength is recomputed and asked for again.
  void UnitLeft(CUnit& unit);
  bool HoldsInStack(const CUnit& unit) const;
  // Fire plus shock of the hostile units at the target, weighed by the
  // enemy's morale against ours.
  f32 EnemyStrengthAtTarget() const;
  // The stack's combat strength.
  f32 CurrentStrength() const;
  // The sum of the units' own strength values.
  f32 UnitStrength() const;
  virtual void ComputeRequiredStrength();
  // The required strength as ComputeRequiredStrength works it out, kept
  // while a King hands out its units: a plan that refuses unit after unit
  // reckons it again at each, from the same hostile units at and around
  // its target. It is taken afresh outside a hand-out, in another one, for
  // another target, or once a unit list at or beside the target changed.
  // Never saved.
  void ReckonRequiredStrength();
  virtual bool IsStrongEnough() const;
  virtual bool IsTargetClear() const;
  // A pursuit may lead to the province (a 40 % chance where it can).
  virtual bool MayPursueTo(const CProvince& province);
  virtual bool KeepsGoing() const { return false; }
  // The land or naval morale of a country (0 for none).
  virtual f32 Morale(const CCountry* country) const = 0;
  // Sends the stack into battle at the target.
  virtual void Engage();
  // Files a unit claim with the King for the target, like the unit.
  virtual void RequestUnitLike(const CUnit& unit);
  // What is still missing: the claim set, cleared, or filed.
  void RequestReinforcements();

  // --- life -------------------------------------------------------------------------------
  void Start() override;
  void ReleaseAll() override;
  void OnTick(u32 payload) override;
  bool OfferArmy(CUnit& unit) override;
  bool OfferFleet(CUnit& unit) override;
  void ReleaseArmy(CUnit& unit) override;
  void ReleaseFleet(CUnit& unit) override;
  std::vector<CUnit*>* GetArmyList() override { return &OwnArmies(); }
  std::vector<CUnit*>* GetFleetList() override { return &OwnFleets(); }
  void OnArmyDeleted(CUnit& unit) override;
  void OnFleetDeleted(CUnit& unit) override;
  void OnPeaceBetween(u32 a, u32 b) override;
  void OnCombatEvent(u32 a, CNamedObject* combat, u32 c) override;

  // The save's words of the plan's own fields, and their reading back (false:
  // the words do not fit; the plan is then dropped).
  virtual void WriteFields(std::vector<i32>& out) const;
  virtual bool ReadFields(const std::vector<i32>& words, std::size_t& at);

 protected:
  virtual bool IsNavalPlan() const { return false; }
  // The channel of this plan's unit notices (0 land, 1 naval).
  int UnitChannel() const { return IsNavalPlan() ? 1 : 0; }
  // The base tick: re-arm (unless told not to), reckon and engage, finish
  // when clear.
  void BaseTick(u32 payload);
  // A unit notice of an own unit: pursuit or finish once the target is clear.
  void OwnUnitNotice(CUnit& unit);
  // A unit's battle ended, away from a siege.
  void UnitCombatEnded(CUnit& unit);
  // Sends a unit the plan took towards its target: its own order is kept
  // when it already goes there, else the plan's order replaces it whole.
  virtual bool SendToTarget(CUnit& unit);
  // The morale ratio enemy / own, or 1 when either is not a usable divisor.
  f32 MoraleRatio(const CCountry* enemy) const;
  void SetEngaged(bool engaged) { engaged_ = engaged ? 1 : 0; }
  void Reckon();
  CAIKing* King() const;
  // The General or Admiral above the plan (null: none).
  CAIMinister* Minister() const;

 private:
  void Unsubscribe();

  struct KeptRequirement {
    u64 scope = 0;  // 0: none kept
    const CProvince* target = nullptr;
    u64 stamp = 0;
    f32 required = 0.0f;
  };

  mutable CUnitStack stack_;
  KeptRequirement kept_;
  u8 engaged_ = 0;
  u8 subscribed_ = 0;
  f32 required_ = 0.0f;
  f32 share_ = 0.0f;

  friend class CAgentSave;
};

// What the plans need of the ministers, which are built beside them. Unset:
// no rally province, no rival, no plan counted.
struct AIMilitaryPlanHooks {
  // The minister's rally province (choosing it again first when asked).
  CProvince* (*rallyProvinceOf)(CAIMinister& minister, bool chooseAgain) = nullptr;
  // The number of plan types the minister runs now.
  i32 (*runningPlanCount)(const CAIMinister& minister) = nullptr;
};
AIMilitaryPlanHooks& GetAIMilitaryPlanHooks();

}  // namespace qz
