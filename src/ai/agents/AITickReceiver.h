#pragma once
// CAITickReceiver: every agent and plan of a computer country drives itself.
// It posts itself a dated _CQZEVT_AI_TICK_ (ScheduleTick) and does its next
// piece of work when the tick arrives (OnTick). Nothing re-arms a tick: an
// agent that wants to act again schedules from its OnTick. Ticks never leave
// the machine that runs the simulation, and a tick for an agent that no
// longer exists finds no receiver and is dropped by the router.
//
// The class also carries the 36 notification hooks, one per channel of
// ai/agents/AIChannels.h, all empty here. A "value" is a u32: a country id (0
// for none), a province id, or a number the sender names.
#include "core/Types.h"
#include "core/base/GameRand.h"
#include "core/events/Event.h"
#include "core/events/EventClasses.h"
#include "core/objects/IdHolders.h"
#include "core/objects/NamedObject.h"

namespace qz {

class CUnit;

// _CQZEVT_AI_TICK_ (203): the receiver is the agent that scheduled it.
struct CAITickBody {
  CEventBody head;
  u32 payload;
};
static_assert(sizeof(CAITickBody) == 24 && offsetof(CAITickBody, payload) == 20);

class CAITickReceiver : public CNamedObject {
 public:
  CAITickReceiver();
  // Unregisters the id: a pending tick then finds nobody.
  ~CAITickReceiver() override;
  CAITickReceiver(const CAITickReceiver&) = delete;
  CAITickReceiver& operator=(const CAITickReceiver&) = delete;

  const CObjectId& GetId() const { return idHolder_.GetId(); }
  CReceiverIdHolder& IdHolder() { return idHolder_; }
  // A new agent id, registered, so that events addressed to it arrive.
  virtual bool AssignNewId();

  // 0 for any type but the tick; 3 for a tick, which runs OnTick only while
  // the receiver is active.
  int HandleEvent(CQZEvent& event) override;
  virtual bool IsActive() const { return true; }
  virtual void OnTick(u32 /*payload*/) {}

  // One more pending tick, due `days` after today; never delivered during
  // the call, even for 0 days (the event pump delivers it).
  void ScheduleTick(u32 days, u32 payload = 0);

  // --- notification hooks (channel in brackets) ------------------------------
  virtual void OnArmyMoved(CUnit& /*unit*/) {}               // 1 [0]
  virtual void OnFleetMoved(CUnit& /*unit*/) {}              // 2 [1]
  virtual void OnArmyHalted(CUnit& /*unit*/) {}              // 3 [2]
  virtual void OnFleetHalted(CUnit& /*unit*/) {}             // 4 [3]
  virtual void OnArmyCreated(CUnit& /*unit*/) {}             // 5 [4]
  virtual void OnFleetCreated(CUnit& /*unit*/) {}            // 6 [5]
  virtual void OnArmyDeleted(CUnit& /*unit*/) {}             // 7 [6]
  virtual void OnFleetDeleted(CUnit& /*unit*/) {}            // 8 [7]
  virtual void OnArmyBuildCancelled(CUnit& /*unit*/) {}      // 9 [8]
  virtual void OnFleetBuildCancelled(CUnit& /*unit*/) {}     // 10 [9]
  virtual void OnArmyCombatStarted(CUnit& /*unit*/) {}       // 11 [10]
  virtual void OnFleetCombatStarted(CUnit& /*unit*/) {}      // 12 [11]
  virtual void OnArmyCombatEnded(CUnit& /*unit*/) {}         // 13 [12]
  virtual void OnFleetCombatEnded(CUnit& /*unit*/) {}        // 14 [13]
  virtual void OnCombatEvent(u32 /*a*/, CNamedObject* /*combat*/, u32 /*c*/) {}  // 15 [14]
  // The King's household: country, other country, province, worth.
  virtual void OnHouseholdNotice(u32 /*a*/, u32 /*b*/, u32 /*c*/, f32 /*value*/) {}  // 16 [20]
  virtual void OnControllerChanged(u32 /*a*/, u32 /*b*/) {}  // 17 [21]
  // The old owner and the province.
  virtual void OnProvinceOwnerChanged(u32 /*country*/, u32 /*province*/) {}  // 18 [22]
  virtual void OnArmyOrdered(u32 /*a*/) {}                   // 19 [27]
  virtual void OnSiegeEvent(u32 /*a*/) {}                    // 20 [26]
  virtual void OnProvinceChanged(u32 /*province*/, u32 /*value*/) {}  // 21 [15]
  virtual void OnProvinceDiscovered(u32 /*country*/, u32 /*province*/) {}  // 22 [16]
  virtual void OnCasusBelli(u32 /*a*/, u32 /*b*/) {}         // 23 [28]
  virtual void OnTradeRefused(u32 /*a*/, u32 /*b*/) {}       // 24 [17]
  virtual void OnPeaceBetween(u32 /*a*/, u32 /*b*/) {}       // 25 [18]
  virtual void OnWarBetween(u32 /*attacker*/, u32 /*defender*/) {}  // 26 [19]
  virtual void OnReligionChanged(u32 /*country*/) {}         // 27 [25]
  virtual void OnAllianceChanged(u32 /*a*/, u32 /*b*/) {}    // 28 [29, 30]
  virtual void OnHook29(u32 /*a*/, u32 /*b*/) {}             // 29 (no channel)
  virtual void OnAllianceJoined(u32 /*a*/, u32 /*b*/) {}     // 30 [31]
  virtual void OnAllianceLeft(u32 /*a*/, u32 /*b*/) {}       // 31 [32]
  virtual void OnHook32(u32 /*a*/, u32 /*b*/) {}             // 32 [33, no sender]
  virtual void OnAllianceLeftThird(u32 /*a*/, u32 /*b*/) {}  // 33 [34]
  virtual void OnSettlementChanged(u32 /*country*/, u32 /*province*/) {}  // 34 [23]
  virtual void OnMerchantSucceeded(u32 /*a*/, u32 /*b*/) {}  // 35 [24]
  virtual void OnLeaderNotice(u32 /*country*/, u32 /*category*/) {}  // 36 [35]

 private:
  CReceiverIdHolder idHolder_{this};
};

// The tick event: never sent to the network.
class CAITickEvent final : public CFixedBodyEvent {
 public:
  CAITickEvent(const CObjectId& receiver, u32 payload);
  u32 TickPayload() const;
};

// The agents' ids count from 1 again (the game's teardown, once every agent
// is gone).
void ResetAgentIds();
// The last agent number handed out, and a saved game's, taken up so that
// its new agents number on as the saved game's would.
u32 AgentIdCounter();
void SetAgentIdCounter(u32 counter);
// Uses up the next agent number without an agent: an offer refused before
// its agent is made numbers the later agents as the made-and-dropped one did.
void SkipAgentNumber();

// The computer players' random stream, this machine's own: they run on the host
// only, so their rolls never touch the game's generator. Seeded from the
// game's seed as the first King starts, and saved with them.
GameRand& AIRand();
inline int AIRoll() { return AIRand().Next(); }

// The delay agents pass to ScheduleTick: baseDays and a spread added to it,
// each shortened by a tenth per unit of the game's AI aggressiveness; at
// least 1 day. The draw comes from the agents' own stream.
i32 RandomDelay(i32 baseDays, i32 spreadDays);
// The same under a given aggressiveness.
i32 RandomDelayAt(i32 baseDays, i32 spreadDays, i32 aggressiveness);

}  // namespace qz
