#pragma once
// CScheduler: the single holder of events that are not being routed right
// now. It owns every event it holds:
//   - the heap of dated events (core/events/EventHeap.h for the order of ties),
//   - the due-now queue, first in first out, always ahead of the heap,
//   - on a client, the events received from the host, first in first out,
//     behind the due-now queue; a date among them waits until the heap holds
//     nothing due by today, as the host's next day waits for its heap,
//   - in a running networked game, the day marks: once the host has routed
//     everything due by today, it sends a date of zero days; a client routes
//     its own dated events of a day only after the host's events received
//     before that mark (or before the next date). So where the host's
//     decisions of a day fall among a client's own events of that day does
//     not depend on when its packets arrive,
//   - the outgoing list: packet events (core/packets/Packet.h) that wait for the end
//     of the frame to be sent to the other machines,
//   - the input list: input events collected since the last frame.
// The frames drain it: input first, then due events under a budget of clock
// ticks and of events, then the outgoing packets.
//
// The game clock and the network session are reached through SchedulerHooks,
// which those subsystems install. Unset: the date is the zero date, the tick
// counter stands still (the pump then routes all that is due, without a
// limit) and there is no networked session (outgoing packets are dropped
// unsent).
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/events/Event.h"
#include "core/events/EventHeap.h"
#include "core/packets/Packet.h"

namespace qz {

struct SchedulerHooks {
  CGameDate (*currentDate)() = nullptr;  // the game clock's date
  u32 (*clockTicks)() = nullptr;         // the clock's 15 ms tick counter
  // The clock's next owed day, sent as a date event; false when none is
  // owed here (a client's days come from the host).
  bool (*takeNextDay)() = nullptr;
  // Today is a day the local player must see alone (a battle of theirs):
  // a client's frame then takes no further date from the host.
  bool (*showsDayAlone)() = nullptr;
  bool (*isNetworked)() = nullptr;       // a session exists and is networked
  // The session's send: one message (a packet, its length rounded up to 4
  // bytes) from the local player to all players, with guaranteed delivery.
  void (*sendMessage)(std::span<const u8> message) = nullptr;
  // Told once per frame in which the outgoing list refused packets: the
  // session answers this machine's own flood as it would a peer's.
  void (*outgoingOverflow)(u32 refused) = nullptr;
};

SchedulerHooks& GetSchedulerHooks();
CGameDate CurrentGameDate();
u32 ClockTicks();
bool IsNetworked();

// The in-game pump's budget: about 45 ms.
inline constexpr u32 kPumpBudgetTicks = 3;
// And at most this many events a frame, whatever the clock says: a virtual
// clock stands still inside a frame, and a chain of events that post each
// other due now would otherwise hold the frame for ever. The busiest frame
// of the grand campaign routes far fewer.
inline constexpr u32 kPumpEventLimit = 20000;
// Packets one frame may queue for the network. More is a flood, however it
// came about; those beyond are not sent.
inline constexpr u32 kOutgoingPacketLimit = 4096;

class CScheduler {
 public:
  CScheduler() = default;
  ~CScheduler() = default;
  CScheduler(const CScheduler&) = delete;
  CScheduler& operator=(const CScheduler&) = delete;

  // Takes ownership. A dated event (not immediate, due date's day number at
  // least 1) goes into the heap, everything else to the due-now queue. Dated
  // events for the computer players' agents wait in a heap of their own:
  // what they do never changes how the game's own events are laid out, so a
  // loaded game, whose agents start afresh, routes the game's events in the
  // order the saved one would.
  // On the host of a running networked game, an event for every machine
  // posted due now after the host routed a dated event of today (a decision
  // made inside the day) waits until the host has routed all its dated
  // events of today and marked the day done (DefersHostDecisions).
  void PostEvent(std::unique_ptr<CQZEvent> event, bool immediate);
  // The host of a running networked game has routed a dated event of today
  // and not yet marked the day done:
  // a client routes what the host sends after its day mark behind its own
  // dated events of the day, so the host takes what it decides from here on
  // in that place too, whichever of its own dated events it came from.
  bool DefersHostDecisions() const;

  // A client's event from the host, due now (core/packets/PacketBridge.h).
  // The host routed it, and the events it sent before, in its order; what
  // this machine posts for itself while routing one runs before the next,
  // and its dated events of a day before the host's next date.
  void PostReceived(std::unique_ptr<CQZEvent> event);

  // The due-now queue's head; else the next received event, unless it is a
  // new date while a heap's top is due; else the earlier of the two heaps'
  // tops (the game's on a tie) when today is on or after its due date (on a
  // client, of today only once the host's day is marked done); else the next
  // received event; else the host marks its day done and takes the decisions
  // it held for the day's end, in order; else null.
  std::unique_ptr<CQZEvent> PopDueEvent();
  // The heap's top whatever its date.
  std::unique_ptr<CQZEvent> Pop() { return heap_.Pop(); }

  // Pops one due event and routes it with RouteNow; false when none was due.
  bool RouteOneDue();
  // Routes until nothing is due and no day is owed, without a time limit.
  void RouteAllDue();
  // Routes until nothing is due or `limit` were routed (a handler that posts
  // again at once must not hold the caller for ever); how many it routed.
  // Takes no day: the front end's frames use it.
  u32 RouteDueUpTo(u32 limit);
  // The in-game pump: routes due events, and when nothing is due takes the
  // clock's next owed day, while fewer than kPumpEventLimit were routed. A
  // day begun is routed whole; a new one is taken only while fewer than
  // kPumpBudgetTicks clock ticks have passed since the pump began. A client,
  // which takes no days, stops at the budget wherever it is in the host's
  // stream. Events posted due now while it runs are routed in the same pass;
  // what is left waits for the next pass, in the same order. Returns how
  // many it routed.
  u32 PumpDueEvents();

  void AddInputEvent(std::unique_ptr<CQZEvent> event);
  // Routes every input event in list order (those queued meanwhile too),
  // then empties the list.
  void RouteInputEvents();
  // Deletes queued input without delivering it (a new run starts clean).
  void DropInputEvents() { input_.clear(); }

  // Queues a packet for the end of the frame. Once kOutgoingPacketLimit
  // wait, further packets are deleted unqueued (a trace says so once a
  // frame) and counted for the overflow hook.
  void AddOutgoingPacket(std::unique_ptr<CPacketEvent> packet);
  // In list order: when a networked session exists, stamps the current date
  // into the packet's body and sends it; every packet is deleted afterwards,
  // sent or not. Then tells the overflow hook how many were refused, if any.
  void SendOutgoingPackets();
  // Packets refused since the last SendOutgoingPackets.
  u32 RefusedPackets() const { return refused_; }

  // The due-now queue in order, the received events in order, then the heap
  // in pre-order. The function may
  // change an event (its receiver, its body) but never its due date: the
  // heap keeps each event's date as it was queued, and a changed one would
  // leave the event out of order. Debug builds check it.
  void ForEachEvent(const std::function<void(CQZEvent&)>& function) const;
  // The events due now in the order they will be routed: the due-now queue,
  // then the decisions the host holds for the end of today.
  void ForEachDueNow(const std::function<void(const CQZEvent&)>& function) const;

  // Sets the receiver of every queued event (queue and heap) of this type
  // and receiver for which the predicate holds to the null id, so that Route
  // drops it when it falls due; the events stay where they are. An empty
  // predicate holds for all. Returns how many were cancelled.
  u32 CancelMatchingEvents(u32 type, const CObjectId& receiver, const std::function<bool(CQZEvent&)>& predicate);

  // Deletes every queued event (queue, received and heap) of this type and
  // receiver for which the predicate holds: a request that can no longer
  // mean anything, which no save would bring back. Returns how many went.
  u32 RemoveMatchingEvents(u32 type, const CObjectId& receiver, const std::function<bool(const CQZEvent&)>& predicate);

  // Deletes the queued, dated and outgoing events; keeps the input list.
  void Clear();

  CQZEvent* Peek() const;
  // The dated events' fingerprints in ForEachEvent's order (window
  // refreshes left out), and the heap laid out again from such a list
  // (CEventHeap::Arrange).
  std::vector<u64> HeapWalk() const;
  bool ArrangeHeap(const std::vector<u64>& walk) { return heap_.Arrange(walk); }
  // The bodies of the dated events the predicate holds for, in
  // ForEachEvent's order.
  std::vector<std::vector<u8>> HeapBodies(const std::function<bool(const CQZEvent&)>& which) const;
  // Queues again, for the date its head names, each body whose fingerprint
  // the walk (HeapWalk's) holds more often than the heap does: the events a
  // saved game's heap held that nothing queued again on load. A body shorter
  // than a head or longer than CRestoredEvent::kMaxBody, or one due now, is
  // left out. Returns how many were queued.
  u32 RestoreMissing(const std::vector<u64>& walk, const std::vector<std::vector<u8>>& bodies);
  CQZEvent* HeapTop() const { return heap_.Top(); }
  u32 HeapCount() const { return heap_.Count(); }
  bool HeapIsEmpty() const { return heap_.IsEmpty(); }
  u32 Count() const {
    return heap_.Count() + agentHeap_.Count() +
           static_cast<u32>(queue_.size() + received_.size() + dayDecisions_.size());
  }
  // Decisions the host holds for the end of today (see PostEvent).
  bool HoldsDayDecisions() const { return !dayDecisions_.empty(); }
  // Dated events waiting for the computer players' agents.
  u32 AgentHeapCount() const { return agentHeap_.Count(); }
  // Routes the agents' dated events that are due, and nothing else (the
  // computer players' benchmark); how many it routed.
  u32 RouteDueAgentEvents();
  // The agents' dated events in the heap's pre-order, and that heap laid out
  // again from such a walk of fingerprints (a loaded game's, whose agents
  // came back with their events).
  void ForEachAgentEvent(const std::function<void(CQZEvent&)>& function) const { agentHeap_.ForEach(function); }
  bool ArrangeAgentHeap(const std::vector<u64>& walk) { return agentHeap_.Arrange(walk); }
  bool IsEmpty() const { return Count() == 0; }
  bool QueueIsEmpty() const { return queue_.empty() && received_.empty() && dayDecisions_.empty(); }
  u32 InputCount() const { return static_cast<u32>(input_.size()); }
  const std::vector<std::unique_ptr<CPacketEvent>>& OutgoingPackets() const { return outgoing_; }

 private:
  void TakeHostDayMarkers();
  // The earlier heap's top when due by today; one due today only when
  // `mayRouteToday`, one of an earlier day always.
  std::unique_ptr<CQZEvent> PopDueDated(bool mayRouteToday);
  void MarkDayDoneForClients();
  // The clock's next owed day, when it has one.
  static bool TakeNextDay();

  CEventHeap heap_;
  CEventHeap agentHeap_;
  std::deque<std::unique_ptr<CQZEvent>> queue_;
  std::deque<std::unique_ptr<CQZEvent>> received_;
  std::deque<std::unique_ptr<CQZEvent>> dayDecisions_;  // the host's, for the end of today
  std::vector<std::unique_ptr<CPacketEvent>> outgoing_;
  std::vector<std::unique_ptr<CQZEvent>> input_;
  u32 refused_ = 0;
  CGameDate hostDayDone_;  // a client: the last day the host marked done
  bool pumping_ = false;   // inside PumpDueEvents
  bool pumpTookDate_ = false;  // a client: this pump routed a date of the host's
  CGameDate markedDay_;    // the host: the last day it marked done
  CGameDate datedDay_;     // the host: the last day it routed a dated event of
};

// The one scheduler of the program.
CScheduler& GetScheduler();

}  // namespace qz
