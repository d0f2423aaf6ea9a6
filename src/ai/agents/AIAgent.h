#pragma once
// CAIAgent: every decision-making object of a computer country (the King,
// its ministers, its relation agents and every plan). Agents form one tree
// per country with the King at its root; an agent owns its children, may
// hold armies and fleets, reserves of five resources and provinces to build
// in, and hands all of it back to its owner (the King) when it ends.
//
// Life: created -> SetParent and the creator's AddChild -> Start (active)
// -> Finish or Cancel (children released, parent told) -> PostKill
// (everything handed back, _CQZEVT_KILL_ posted) -> deleted when the KILL
// arrives. Outside the game's teardown an agent is deleted only by its KILL,
// so that no call with the agent on its stack ever sees it freed.
//
// Files: AIAgent.cpp (tree, life, reserves, hand-overs), AIAgentUnits.cpp
// (merge, move, halt, shipping), AIAgentScores.cpp (province worths and
// hostile strengths).
#include <list>
#include <vector>

#include "ai/agents/AITickReceiver.h"
#include "core/Types.h"

namespace qz {

class CAIAgent;
class CAIMinister;
class CAIPlan;
class CCountry;
class CPathSearch;
class CProvince;
class CUnit;

// One channel's listeners, in the order they hear (AIChannels.h), and where
// an agent stands in one of them.
using AIChannelList = std::list<CAIAgent*>;
struct AIChannelCell {
  int channel;
  AIChannelList::iterator at;
};

class CAIAgent : public CAITickReceiver {
 public:
  // The five reserves, in their slot order.
  enum Resource : int { kMoney, kManpower, kColonists, kDiplomats, kMerchants, kResourceCount };

  explicit CAIAgent(CCountry* country);
  // Deletes the children; forgets this agent everywhere it is named: the
  // provinces it builds in, the units it controls or rejected, the channels.
  ~CAIAgent() override;

  CCountry* GetCountry() const { return country_; }
  CAIAgent* GetParent() const { return parent_; }
  const std::vector<CAIAgent*>& Children() const { return children_; }
  bool IsStarted() const { return started_ != 0; }
  bool IsCancelled() const { return cancelled_ != 0; }
  bool IsFinished() const { return finished_ != 0; }
  // The agent number of trace lines.
  int GetNumber() const { return static_cast<int>(GetId().id); }

  // KILL, TICK_RESOURCE and ADD_OWNERAREA count only when this machine
  // posted them; then the tick receiver's handling.
  int HandleEvent(CQZEvent& event) override;
  bool IsActive() const override { return IsStarted(); }

  // --- tree and life -----------------------------------------------------------
  virtual void SetParent(CAIAgent* parent);
  // Clears the started flag, then ends every child: a started child is
  // cancelled, any other released.
  virtual void ReleaseAll();
  // Hands everything back to the owner and posts this agent's KILL.
  virtual void PostKill();
  virtual void Abort() { Cancel(); }
  virtual void Start() { started_ = 1; }
  virtual void Finish();
  virtual void Cancel();
  // The agent that hand-backs go to (the King).
  virtual CAIAgent* GetOwner() = 0;
  virtual bool IsKing() const { return false; }
  virtual bool IsPlan() const { return false; }
  virtual CAIPlan* AsPlan() { return nullptr; }
  virtual const char* GetAgentName() const { return "Agent"; }
  virtual CAIMinister* AsMinister() { return nullptr; }
  virtual bool IsMinister() const { return false; }
  virtual void AddChild(CAIAgent* child);
  virtual void RemoveChild(CAIAgent* child);
  // RemoveChild; then, when the child's parent is this agent, its PostKill.
  virtual void ReleaseChild(CAIAgent* child);
  virtual void OnChildFinished(CAIAgent* child) { ReleaseChild(child); }
  virtual void OnChildCancelled(CAIAgent* child) { ReleaseChild(child); }
  // The owner's bookkeeping: a plan joins one of its queues (0 money, 7
  // army provinces, 8 fleet provinces), a plan goes. Empty here.
  virtual void QueuePlan(u32 /*queue*/, CAIPlan* /*plan*/) {}
  virtual void OnPlanRemoved(CAIPlan* /*plan*/) {}

  // --- reserves (0 and no effect here) -------------------------------------------
  virtual f32 GetMoneyReserve() const { return 0.0f; }
  virtual void AddMoneyReserve(f32 /*amount*/) {}
  virtual void SubMoneyReserve(f32 /*amount*/) {}
  virtual f32 GetManpowerReserve() const { return 0.0f; }
  virtual void AddManpowerReserve(f32 /*amount*/) {}
  virtual void SubManpowerReserve(f32 /*amount*/) {}
  virtual f32 GetColonistReserve() const { return 0.0f; }
  virtual void AddColonistReserve(f32 /*amount*/) {}
  virtual void SubColonistReserve(f32 /*amount*/) {}
  virtual f32 GetDiplomatReserve() const { return 0.0f; }
  virtual void AddDiplomatReserve(f32 /*amount*/) {}
  virtual void SubDiplomatReserve(f32 /*amount*/) {}
  virtual f32 GetMerchantReserve() const { return 0.0f; }
  virtual void AddMerchantReserve(f32 /*amount*/) {}
  virtual void SubMerchantReserve(f32 /*amount*/) {}
  // One resource's three reserve operations, for the code that learns the
  // resource only at run time (a claim, a rise of the country's counts).
  struct ReserveGroup {
    f32 (CAIAgent::*get)() const;
    void (CAIAgent::*add)(f32);
    void (CAIAgent::*sub)(f32);
  };
  // Null for a number outside the five.
  static const ReserveGroup* ReserveGroupOf(int resource);

  // --- rejected units ---------------------------------------------------------------
  void RejectUnit(CUnit& unit);
  void ClearRejectedUnits();
  bool HasRejected(const CUnit& unit) const;
  void RemoveRejected(CUnit& unit);
  void AddRejected(CUnit& unit);
  const std::vector<CUnit*>& RejectedUnits() const { return rejected_; }

  // --- armies and fleets (none here) -------------------------------------------------
  virtual std::vector<CUnit*>* GetArmyList() { return nullptr; }
  virtual bool OfferArmy(CUnit& /*unit*/) { return false; }
  virtual void ReleaseArmy(CUnit& unit);
  virtual std::vector<CUnit*>* GetFleetList() { return nullptr; }
  virtual bool OfferFleet(CUnit& /*unit*/) { return false; }
  virtual void ReleaseFleet(CUnit& unit);

  // --- build provinces (none here) ---------------------------------------------------
  virtual std::vector<CProvince*>* GetArmyBuildProvinces() { return nullptr; }
  virtual void AddArmyBuildProvince(CProvince& /*province*/) {}
  virtual bool RemoveArmyBuildProvince(CProvince& /*province*/) { return false; }
  virtual std::vector<CProvince*>* GetFleetBuildProvinces() { return nullptr; }
  virtual void AddFleetBuildProvince(CProvince& /*province*/) {}
  virtual bool RemoveFleetBuildProvince(CProvince& /*province*/) { return false; }

  // --- hand-overs --------------------------------------------------------------------
  // Takes the unit over (its previous agent releases it first); a
  // cancelled or finished agent lists nothing.
  void AcceptUnit(CUnit& unit);
  void BounceUnit(CUnit& /*unit*/) {}
  bool OfferUnitTo(CAIAgent& receiver, CUnit& unit);
  // In list order, until the first refusal.
  bool OfferUnitsTo(CAIAgent& receiver, const std::vector<CUnit*>& units);
  void GiveReserve(CAIAgent& receiver, Resource resource, f32 amount);
  void GiveMoney(CAIAgent& receiver, f32 amount) { GiveReserve(receiver, kMoney, amount); }
  void GiveManpower(CAIAgent& receiver, f32 amount) { GiveReserve(receiver, kManpower, amount); }
  void GiveColonists(CAIAgent& receiver, f32 amount) { GiveReserve(receiver, kColonists, amount); }
  void GiveDiplomats(CAIAgent& receiver, f32 amount) { GiveReserve(receiver, kDiplomats, amount); }
  void GiveMerchants(CAIAgent& receiver, f32 amount) { GiveReserve(receiver, kMerchants, amount); }
  void GiveArmyBuildProvince(CAIAgent& receiver, CProvince& province);
  void GiveFleetBuildProvince(CAIAgent& receiver, CProvince& province);
  // Every unit and province is given to an agent through these: an agent
  // that was never given one need not look for itself among them when it
  // dies. A unit's agent and refusers change only here (null clears), and
  // each agent counts the units that name it.
  static void SetUnitAgent(CUnit& unit, CAIAgent* agent);
  static void SetProvinceAgent(CProvince& province, CAIAgent* agent);
  static void AddRefuser(CUnit& unit, CAIAgent& agent, bool atHead);
  // Takes the agent's first entry off the unit's refusers; false when none.
  static bool RemoveRefuser(CUnit& unit, const CAIAgent& agent);
  static void ClearRefusers(CUnit& unit);
  // Takes off every refuser the test picks; how many went.
  static u32 DropRefusersIf(CUnit& unit, bool (*drop)(const CAIAgent& agent, const CUnit& unit));
  // The units whose agent this is, and this agent's entries among units'
  // refusers, wherever those units are listed.
  u32 HeldUnitCount() const { return heldUnits_; }
  u32 RefusalCount() const { return refusals_; }

  // --- unit orders (AIAgentUnits.cpp) --------------------------------------------------
  // Merges this agent's units of the unit's kind standing with it into it.
  bool MergeUnitInto(CUnit& unit, const std::vector<CUnit*>* list);
  // 0 moving, 1 already there or halted, 2 no path, 3 busy.
  int MoveUnit(CUnit& unit, u32 goal, CPathSearch& search, u32 skip);
  int MoveArmy(CUnit& unit, u32 goal, u32 skip = 0);
  int MoveUnitByKind(CUnit& unit, u32 goal, u32 skip = 0);
  void MoveOwnUnits(const std::vector<CUnit*>& units, u32 goal);
  bool MoveAndTakeUnit(CUnit& unit, u32 goal);
  // Takes the unit where it stands in the goal, or carries an army there
  // by sea under a transport plan of this agent; false when neither can be.
  bool ShipUnit(CUnit& unit, u32 goal);
  void HaltUnit(CUnit& unit);
  // One destination order to the unit server, on this machine: the first
  // replaces the unit's orders, the others queue behind them.
  static void OrderDestination(const CUnit& unit, u32 province, bool first);
  // The pass-through hooks: the unit an operation goes on with.
  virtual CUnit* PassShipped(CUnit* unit) { return unit; }
  virtual CUnit* PassThrough(CUnit* unit) { return unit; }
  virtual CUnit* PassTaken(CUnit* unit) { return unit; }

  // --- what military agents weigh (AIAgentScores.cpp) ------------------------------------
  // Two worths of a province for this agent's country: the first favours
  // its capital's and its own marches, the second what it owns or controls;
  // both fall with the supply the country finds there.
  f32 ProvinceScore(const CProvince& province) const;
  f32 ProvinceWorth(const CProvince& province) const;
  // Fire plus shock of the units at war with this country in a province,
  // and the strongest such stack in a neighbour on the unit's side of the
  // coast (land or sea).
  f32 HostileStrengthIn(const CProvince& province) const;
  f32 HostileStrengthAround(const CUnit& unit) const;

 protected:
  // A unit is busy: marked, or fighting other than around a siege.
  static bool IsBusy(const CUnit& unit);
  // The country is being deleted while the agent lives on until its KILL.
  void ForgetCountry() { country_ = nullptr; }
  // A plan that hands its units on before the finish proper.
  void MarkFinished() { finished_ = 1; }
  // A plan that tells its parent before the cancel proper.
  void MarkCancelled() { cancelled_ = 1; }

 private:
  void HandBackTo(CAIAgent& owner);
  void ForgetEverywhere();
  void RouteDestinations(CUnit& unit, const std::vector<u32>& path, u32 skip);

  CCountry* country_;
  u8 started_ = 0;
  u8 cancelled_ = 0;
  u8 finished_ = 0;
  CAIAgent* parent_ = nullptr;
  std::vector<CAIAgent*> children_;
  std::vector<CUnit*> rejected_;
  // Whether a unit (its agent or one of its refusers) or a province was
  // ever given this agent.
  bool namedByUnits_ = false;
  bool namedByProvinces_ = false;
  u32 heldUnits_ = 0;
  u32 refusals_ = 0;
  // Its live cells in the channels; AIChannels.cpp alone keeps them.
  std::vector<AIChannelCell> channelCells_;

  friend class CAIPlan;
  friend class CAgentSave;
  friend void Subscribe(CAIAgent& agent, int channel, bool atHead);
  friend void Unsubscribe(CAIAgent& agent, int channel);
  friend void UnsubscribeEverywhere(CAIAgent& agent);
  friend bool ClearChannels();
};

// Agents whose KILL is posted and not yet delivered. The game's teardown
// drops the queue: it deletes them here first.
u32 DyingAgentCount();
// Agents alive now (every King, minister, relation agent and plan).
u32 LiveAgentCount();
void DeleteDyingAgents();

// What the agents need of the unit server and the fleets, which are built
// beside them. Unset: a halt is skipped, a fleet is never split, a ship's
// strength is 0.
struct AIUnitServerHooks {
  void (*haltUnit)(CUnit& unit) = nullptr;
  // Splits the fleet so that it keeps the given ships; the new fleet with
  // all the rest (null when none was made).
  CUnit* (*splitFleetKeeping)(CUnit& fleet, i32 warships, i32 galleys, i32 transports) = nullptr;
  void (*transferOneLeader)(CUnit& from, CUnit& to) = nullptr;
  // The country's strength of one ship of an arm (0 warship, 1 galley).
  f32 (*shipStrength)(const CCountry* country, int arm) = nullptr;
};
AIUnitServerHooks& GetAIUnitServerHooks();

// The agent events that count only when this machine posted them.
class CAIAgentEvent final : public CFixedBodyEvent {
 public:
  CAIAgentEvent(u32 type, const CObjectId& receiver);
  template <class TBody>
  TBody& Body() {
    return Payload<TBody>();
  }
};

// _CQZEVT_KILL_ (204): the agent to delete.
struct CAIKillBody {
  CEventBody head;
  CObjectId agent;
};
static_assert(sizeof(CAIKillBody) == 28 && offsetof(CAIKillBody, agent) == 20);

}  // namespace qz
