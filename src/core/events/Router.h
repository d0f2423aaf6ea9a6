#pragma once
// The router and the posting operations.
//
// RouteEvent is the one place where an event leaves its poster: an event for
// the null id is dropped; with the network flag a packet copy (core/packets/Packet.h)
// goes onto the scheduler's outgoing list; with the local flag it is delivered here,
// either to the one receiver its address names or, for IdAll, to a fixed
// sequence of singletons that ends in the country list. It never deletes or
// keeps the event.
//
// The singletons belong to later subsystems, so the router reaches them
// through RouterHooks, which each subsystem fills when it creates its object
// and clears when it deletes it. An unset hook is skipped; an unset
// predicate answers false, except isHost (unset: this machine is the host).
//
// Single receivers are found by kind: run-time kinds (4712 and above) in the
// object registry, then the receiver registry; kind 8 or {2, 7} is the
// event-flag store; kind 4 a province; kind 7 a registered receiver, whose
// owning object gets the event; kinds 2 and 3 the host request dispatcher
// and the countries (core/objects/IdSpace.h). An address that resolves to nothing
// gives result 0. _CQZEVT_KILL_ for a run-time object deletes the object that
// embeds the holder (such objects are made with new).
#include <memory>

#include "core/events/Event.h"
#include "core/time/GameDate.h"

namespace qz {

class CNamedObject;
class CReceiverIdHolder;

// A receiver's event handler; answers a handler result.
using EventHook = int (*)(CQZEvent& event);

struct RouterHooks {
  // The delivery to all receivers asks these in this order.
  CNamedObject* (*optionsMenu)() = nullptr;         // the in-game options menu; null while closed
  CNamedObject* (*localPlayerCountry)() = nullptr;  // takes _CQZEVT_GAME_WINNER_ alone
  bool (*isGameRunning)() = nullptr;
  EventHook gameClock = nullptr;          // answer ignored
  EventHook gameObject = nullptr;         // answer ignored
  EventHook requestDispatcher = nullptr;  // answer ignored
  EventHook networkSession = nullptr;     // 3 ends the routing
  bool (*hasGameStarted)() = nullptr;     // the game object's started flag
  EventHook mapView = nullptr;            // answer ignored
  EventHook globalState = nullptr;        // answer ignored
  EventHook sideBar = nullptr;            // non-zero keeps the event from the countries
  EventHook countryList = nullptr;        // the country list's OfferEvent
  bool (*isClockTimerArmed)() = nullptr;  // the clock's timer id is non-zero
  void (*clearGameHold)() = nullptr;      // clears the game object's hold flag
  void (*resumeGameClock)() = nullptr;
  EventHook frontEnd = nullptr;  // while no game runs

  // The receiver of kind 8 and of {2, 7}.
  CReceiverIdHolder* (*eventFlagStore)() = nullptr;
  // The computer players' game-start notification, on the host.
  void (*notifyAgentsGameStarted)() = nullptr;

  // Events that bypass the router: the tick-animation event goes to the draw
  // list's offer, input events to the side bar's input handler.
  EventHook drawListOffer = nullptr;
  EventHook inputHandler = nullptr;

  // The network session's answer; unset: no session, so this is the host.
  bool (*isHost)() = nullptr;
};

RouterHooks& GetRouterHooks();

// True without a network session, in a session that is not networked, and on
// the machine that hosts it.
bool IsHost();

// The router proper, which CQZEvent::Route runs; answers a handler result.
int RouteEvent(CQZEvent& event);

// For the classes that replace Route: hand the event to the draw list or to
// the input handler; 0 while that does not exist.
int OfferToDrawList(CQZEvent& event);
int OfferToInputHandler(CQZEvent& event);

// Posting operations. Each takes ownership: the "Route" forms route at once
// and delete the event, the "Post" forms hand it to the scheduler. A null
// event does nothing. Host-or-remote: on the host the event is delivered
// locally only; on a client it goes to the network only.
int RouteNow(std::unique_ptr<CQZEvent> event);
int RouteEventEverywhereNow(std::unique_ptr<CQZEvent> event);
void RouteEventRemoteNow(std::unique_ptr<CQZEvent> event);
int RouteEventHostOrRemoteNow(std::unique_ptr<CQZEvent> event);
// Writes today's date into the due date, then routes; the caller keeps it.
int RouteEventStamped(CQZEvent& event);

// A client applies what the host decides inside a month only after its own
// month has run. While a CHostDecisionHold lives, the host waits as well: the
// events it routes everywhere, or to itself as the host, at once go to the
// due-now queue instead, and are routed (and sent) after the event being
// routed, in the order they were made. Holds nest.
class CHostDecisionHold {
 public:
  CHostDecisionHold();
  ~CHostDecisionHold();
  CHostDecisionHold(const CHostDecisionHold&) = delete;
  CHostDecisionHold& operator=(const CHostDecisionHold&) = delete;
};
bool HostDecisionsHeld();

// Events meant for the network whose body no peer would take (the wrong size
// for their type), kept back since the program started.
u32 UnsendableEventCount();

void PostEventNow(std::unique_ptr<CQZEvent> event);
void PostEventEverywhereNow(std::unique_ptr<CQZEvent> event);
void PostEventHostOrRemoteNow(std::unique_ptr<CQZEvent> event);
// A date whose day number is below 1 queues the event as due now.
void PostEventAt(std::unique_ptr<CQZEvent> event, const CGameDate& date);
void PostEventEverywhereAt(std::unique_ptr<CQZEvent> event, const CGameDate& date);
void PostEventHostOrRemoteAt(std::unique_ptr<CQZEvent> event, const CGameDate& date);

}  // namespace qz
