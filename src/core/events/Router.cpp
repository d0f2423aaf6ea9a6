/*
 * Sends one event along up to two paths chosen by its flags: a packet copy queued on the scheduler
 * for other machines, and delivery here to one addressed receiver or down a fixed chain of
 * singletons. The routing and posting operations set those flags, then either call Route at once
 * or leave the event with the scheduler, whose later Route call runs the same path. So flags and
 * due date must be set before the event is handed on. The hook table and the depth of the decision
 * holds are shared by all calls and steer where an event goes.
 */
#include "core/events/Router.h"

#include <utility>

#include "core/base/Diagnostics.h"
#include "core/events/EventSizes.h"
#include "core/events/Scheduler.h"
#include "core/objects/IdSpace.h"
#include "core/objects/NamedObject.h"
#include "core/packets/Packet.h"

namespace qz {
namespace {

// What a delivery answered, and whether it ends the routing at once (without
// the after-delivery step).
struct Delivery {
  int result = kNotConsumed;
  bool final = false;
};

int Ask(EventHook hook, CQZEvent& event) { return hook ? hook(event) : kNotConsumed; }
bool Holds(bool (*predicate)()) { return predicate && predicate(); }
void Run(void (*action)()) {
  if (action) action();
}

CNamedObject* OpenOptionsMenu() {
  const auto hook = GetRouterHooks().optionsMenu;
  return hook ? hook() : nullptr;
}

// Game time, the game object, the dispatcher and the session see every event
// while a game runs; the world and the countries only once it has started.
Delivery DeliverWhileGameRuns(CQZEvent& event) {
  const RouterHooks& hooks = GetRouterHooks();
  Ask(hooks.gameClock, event);
  Ask(hooks.gameObject, event);
  Ask(hooks.requestDispatcher, event);
  // A session that consumes the event makes the delivery final, so neither the map view and
  // countries nor the timer check below see it.
  if (Ask(hooks.networkSession, event) == kConsumed) return {kConsumed, true};

  int result = kNotConsumed;
  // The flag is read after the game object has had the event, so an event that starts the game
  // there also reaches the countries in this pass.
  if (Holds(hooks.hasGameStarted)) {
    Ask(hooks.mapView, event);
    Ask(hooks.globalState, event);
    result = Ask(hooks.sideBar, event);
    if (result == kNotConsumed) result = Ask(hooks.countryList, event);
  }
  // This comes after the receivers above have had the event, and its kConsumed replaces whatever
  // they answered.
  if (event.GetType() == CQZEVT_START_GAME_TIMER && Holds(hooks.isClockTimerArmed)) {
    Run(hooks.clearGameHold);
    Run(hooks.resumeGameClock);
    return {kConsumed, true};
  }
  return {result, false};
}

Delivery DeliverToAll(CQZEvent& event) {
  const RouterHooks& hooks = GetRouterHooks();
  // An open menu is asked first, and any answer but kNotConsumed ends the routing, even for the
  // game's winner event.
  if (CNamedObject* menu = OpenOptionsMenu()) {
    const int answer = menu->HandleEvent(event);
    if (answer != kNotConsumed) return {answer, true};
  }
  if (event.GetType() == CQZEVT_GAME_WINNER) {
    CNamedObject* country = hooks.localPlayerCountry ? hooks.localPlayerCountry() : nullptr;
    return {country ? country->HandleEvent(event) : kNotConsumed, true};
  }
  if (Holds(hooks.isGameRunning)) return DeliverWhileGameRuns(event);

  // The menu is looked up afresh, since handling the event above may have closed it. An answer
  // here is not final, so the after-delivery step still runs.
  if (CNamedObject* menu = OpenOptionsMenu()) {
    const int answer = menu->HandleEvent(event);
    if (answer != kNotConsumed) return {answer, false};
  }
  return {Ask(hooks.frontEnd, event), false};
}

// Deletes the object that embeds the holder; its destructor unregisters it.
int Kill(CIdHolderBase& holder) {
  // The holder is part of its owner, so the reference is dead after the delete and must not be
  // touched again.
  if (CNamedObject* owner = holder.GetOwner()) {
    delete owner;
  } else {
    const CObjectId& id = holder.GetId();
    DebugTrace("kill event for {%u, %u}: holder without an object\n", id.kind, id.id);
  }
  return kConsumed;
}

Delivery DeliverToRunTimeObject(CQZEvent& event, const CObjectId& to) {
  const bool kill = event.GetType() == CQZEVT_KILL;
  if (CObjectIdHolder* object = FindObjectById(to)) {
    if (kill) return {Kill(*object), true};
    return {event.DeliverToObject(*object), false};
  }
  if (CReceiverIdHolder* receiver = FindReceiver(to)) {
    if (kill) return {Kill(*receiver), true};
    return {event.DeliverToReceiver(*receiver), false};
  }
  // Neither registry knows the address: the default Delivery means not consumed and not final.
  return {};
}

Delivery DeliverToOne(CQZEvent& event, const CObjectId& to) {
  if (to.kind >= IdKind::kRunTimeBase) return DeliverToRunTimeObject(event, to);

  // kEventHostId is matched as a whole address, so this test must stay ahead of the lookups by
  // kind alone.
  if (to.kind == IdKind::kEventFlagStore || to == kEventHostId) {
    const auto hook = GetRouterHooks().eventFlagStore;
    CReceiverIdHolder* store = hook ? hook() : nullptr;
    return {store ? event.DeliverToReceiver(*store) : kNotConsumed, false};
  }
  if (to.kind == IdKind::kProvince) {
    CReceiverIdHolder* province = FindReceiver(to);
    return {province ? event.DeliverToReceiver(*province) : kNotConsumed, false};
  }
  if (to.kind == IdKind::kRegistered) {
    CReceiverIdHolder* holder = FindReceiver(to);
    CNamedObject* owner = holder ? holder->GetOwner() : nullptr;
    return {owner ? owner->HandleEvent(event) : kNotConsumed, false};
  }
  CIdHolder* holder = FindIdHolder(to);
  return {holder ? event.DeliverToIdHolder(*holder) : kNotConsumed, false};
}

u32 unsendableEvents = 0;

// A body its type's rule refuses is dropped by every peer, and this machine
// alone would go on with what it carried: it is kept back and counted.
void QueueNetworkCopy(const CQZEvent& event) {
  if (CheckReceivedBody({event.GetBodyBytes(), event.GetSize()}) != BodyCheck::kGood) {
    ++unsendableEvents;
    DebugTrace("event %s not sent: no peer takes its body of %u bytes\n", EventName(event.GetType()),
               static_cast<unsigned>(event.GetSize()));
    return;
  }
  GetScheduler().AddOutgoingPacket(CPacketEvent::MakePacket(event));
}

void SetDue(CQZEvent& event, const CGameDate& date) { event.GetBody()->due = date; }

// Host: delivered here only. Client: sent to the host only.
void SetHostOrRemote(CQZEvent& event) {
  event.toLocal = 0;
  if (IsHost()) {
    event.toLocal = 1;
  } else {
    event.toNetwork = 1;
  }
}

}  // namespace

RouterHooks& GetRouterHooks() {
  static RouterHooks hooks;
  return hooks;
}

u32 UnsendableEventCount() { return unsendableEvents; }

bool IsHost() {
  const auto hook = GetRouterHooks().isHost;
  return hook ? hook() : true;
}

int RouteEvent(CQZEvent& event) {
  const CObjectId to = event.GetBody()->receiver;
  // CancelMatchingEvents relies on this: it only nulls the receiver, and the event is dropped here
  // when it falls due, before either flag counts.
  if (to == kNullId) return kNotConsumed;
  // Queued before the local delivery, so packets that the receivers cause in turn stand behind
  // this one in the outgoing list.
  if (event.toNetwork) QueueNetworkCopy(event);
  if (!event.toLocal) return kNotConsumed;

  const Delivery delivery = to == IdAll ? DeliverToAll(event) : DeliverToOne(event, to);
  if (delivery.final) return delivery.result;

  if (event.GetType() == CQZEVT_GAME_STARTED && IsHost()) Run(GetRouterHooks().notifyAgentsGameStarted);
  return delivery.result;
}

int OfferToDrawList(CQZEvent& event) { return Ask(GetRouterHooks().drawListOffer, event); }
int OfferToInputHandler(CQZEvent& event) { return Ask(GetRouterHooks().inputHandler, event); }

// --- posting operations --------------------------------------------------------

namespace {

void SetFlags(CQZEvent& event, u8 network, u8 local) {
  event.toNetwork = network;
  event.toLocal = local;
}

void PostDated(std::unique_ptr<CQZEvent> event, const CGameDate& date) {
  // The date must be in the body before posting, because the scheduler reads it there to choose
  // between heap and due-now queue.
  SetDue(*event, date);
  GetScheduler().PostEvent(std::move(event), false);
}

}  // namespace

// Goes through the event's own Route, not RouteEvent, so classes that replace Route keep their
// behaviour.
int RouteNow(std::unique_ptr<CQZEvent> event) { return event ? event->Route() : kNotConsumed; }

namespace {
// A depth, not a flag: with two nested holds, ending the inner one takes 2 to 1 and decisions stay
// held.
u32 heldDecisionDepth = 0;
}  // namespace

CHostDecisionHold::CHostDecisionHold() { ++heldDecisionDepth; }
CHostDecisionHold::~CHostDecisionHold() { --heldDecisionDepth; }
bool HostDecisionsHeld() { return heldDecisionDepth != 0; }

int RouteEventEverywhereNow(std::unique_ptr<CQZEvent> event) {
  if (!event) return kNotConsumed;
  // Under a hold the event joins the due-now queue; with only the day's deferral in force,
  // PostEvent sets it aside until the day is marked done, unless it is a timer date. The
  // kNotConsumed returned then means not yet delivered.
  if (HostDecisionsHeld() || GetScheduler().DefersHostDecisions()) {
    PostEventEverywhereNow(std::move(event));
    return kNotConsumed;
  }
  SetFlags(*event, 1, 1);
  return event->Route();
}

void RouteEventRemoteNow(std::unique_ptr<CQZEvent> event) {
  if (!event) return;
  SetFlags(*event, 1, 0);
  event->Route();
}

int RouteEventHostOrRemoteNow(std::unique_ptr<CQZEvent> event) {
  if (!event) return kNotConsumed;
  // Only a hold on the host delays this form; a client's request still goes out at once.
  if (HostDecisionsHeld() && IsHost()) {
    PostEventHostOrRemoteNow(std::move(event));
    return kNotConsumed;
  }
  SetHostOrRemote(*event);
  return event->Route();
}

int RouteEventStamped(CQZEvent& event) {
  // SendOutgoingPackets sends through here, so a packet carries the date of its sending, not of
  // its queuing.
  SetDue(event, CurrentGameDate());
  return event.Route();
}

void PostEventNow(std::unique_ptr<CQZEvent> event) { GetScheduler().PostEvent(std::move(event), true); }

void PostEventEverywhereNow(std::unique_ptr<CQZEvent> event) {
  if (!event) return;
  SetFlags(*event, 1, 1);
  GetScheduler().PostEvent(std::move(event), true);
}

void PostEventHostOrRemoteNow(std::unique_ptr<CQZEvent> event) {
  if (!event) return;
  // SetHostOrRemote raises toNetwork but does not lower it, so both flags start from zero here.
  SetFlags(*event, 0, 0);
  SetHostOrRemote(*event);
  GetScheduler().PostEvent(std::move(event), true);
}

void PostEventAt(std::unique_ptr<CQZEvent> event, const CGameDate& date) {
  if (!event) return;
  SetFlags(*event, 0, 1);
  PostDated(std::move(event), date);
}

void PostEventEverywhereAt(std::unique_ptr<CQZEvent> event, const CGameDate& date) {
  if (!event) return;
  // The flags take effect when the event falls due: the packet copy is made then, not at posting.
  SetFlags(*event, 1, 1);
  PostDated(std::move(event), date);
}

void PostEventHostOrRemoteAt(std::unique_ptr<CQZEvent> event, const CGameDate& date) {
  if (!event) return;
  // Whether this machine is the host is settled now and kept in the flags until the due date.
  SetHostOrRemote(*event);
  PostDated(std::move(event), date);
}

}  // namespace qz
