/*
 * Checks where the router sends an event: to all receivers in a fixed order, to one receiver found
 * by its id, to the outgoing packets, or to the scheduler for later. Fakes installed in the
 * router's hooks write their names to the shared Visits log, so a test routes an event and then
 * compares the log, the result and the scheduler's contents. The World statics tell the fakes what
 * to answer and are read at call time, so a test can change them after SetUp has installed the
 * hooks.
 */
#include "core/events/Router.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventCoreFixture.h"
#include "core/objects/IdHolders.h"

namespace qz {
namespace {

using test::Plain;
using test::RecordingObject;
using test::Visits;
using VisitNames = std::vector<std::string>;

int Record(const char* name, int answer) {
  Visits().push_back(name);
  return answer;
}

// The singletons of the delivery to all receivers, each a recording fake.
struct World {
  // Statics, because the hook lambdas capture nothing and must still reach them. They outlive a
  // test, which is why Install puts the flags and answers back to their defaults.
  static inline bool running = false, started = false, timerArmed = false, host = true;
  static inline int menu = -1;  // -1 closed, else its answer
  static inline int session = 0, sideBar = 0, countries = 0, frontEnd = 0;
  static inline RecordingObject* menuObject = nullptr;
  static inline RecordingObject* localCountry = nullptr;

  static void Install() {
    running = started = timerArmed = false;
    host = true;
    menu = -1;
    session = sideBar = countries = frontEnd = 0;
    RouterHooks& h = GetRouterHooks();
    h.optionsMenu = []() -> CNamedObject* {
      // A negative menu means no menu object at all, so the router has nobody to ask; 0 and above
      // is copied into the fake as its answer.
      if (menu < 0) return nullptr;
      menuObject->answer = menu;
      return menuObject;
    };
    h.localPlayerCountry = []() -> CNamedObject* { return localCountry; };
    h.isGameRunning = [] { return running; };
    h.hasGameStarted = [] { return started; };
    h.isClockTimerArmed = [] { return timerArmed; };
    h.isHost = [] { return host; };
    // The answers of these are ignored; they answer 3 to show it.
    h.gameClock = [](CQZEvent&) { return Record("clock", kConsumed); };
    h.gameObject = [](CQZEvent&) { return Record("game", kConsumed); };
    h.requestDispatcher = [](CQZEvent&) { return Record("dispatcher", kConsumed); };
    h.mapView = [](CQZEvent&) { return Record("map", kConsumed); };
    h.globalState = [](CQZEvent&) { return Record("state", kConsumed); };
    // These four answer what the current case put into World, since their results decide how the
    // delivery goes on or ends.
    h.networkSession = [](CQZEvent&) { return Record("session", session); };
    h.sideBar = [](CQZEvent&) { return Record("sidebar", sideBar); };
    h.countryList = [](CQZEvent&) { return Record("countries", countries); };
    h.frontEnd = [](CQZEvent&) { return Record("frontend", frontEnd); };
    h.clearGameHold = [] { Record("hold cleared", 0); };
    h.resumeGameClock = [] { Record("clock resumed", 0); };
    h.notifyAgentsGameStarted = [] { Record("agents", 0); };
  }
};

class RouterTest : public test::EventCoreFixture {
 protected:
  void SetUp() override {
    EventCoreFixture::SetUp();
    Visits().clear();
    World::menuObject = &menu;
    World::localCountry = &localCountry;
    World::Install();
  }
  void TearDown() override {
    // The fakes die with this fixture, so no pointer to them may stay behind.
    World::menuObject = World::localCountry = nullptr;
    EventCoreFixture::TearDown();
  }

  int RouteToAll(u32 type) {
    CPlainEvent event(type, IdAll);
    return event.Route();
  }

  RecordingObject menu{"menu"};
  RecordingObject localCountry{"local country", kConsumed};
};

TEST_F(RouterTest, DeliveryToAllFollowsTheFixedOrder) {
  struct Case {
    const char* label;
    u32 type;
    bool running, started;
    int menu;
    int session, sideBar, countries;
    bool timerArmed, host;
    VisitNames visits;
    int result;
  };
  // The part asked as soon as a game runs; the four names added below need a started game as well.
  const VisitNames inGame = {"clock", "game", "dispatcher", "session"};
  const VisitNames started = {"clock", "game", "dispatcher", "session", "map", "state", "sidebar", "countries"};
  auto with = [](VisitNames names, std::initializer_list<const char*> more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
  };
  const VisitNames menuThenStarted = with({"menu"}, {"clock", "game", "dispatcher", "session", "map", "state", "sidebar",
                                                 "countries"});
  // The front end answers 2 in these rows, so a result of 2 shows that it was asked. In the side
  // bar row the bar answers 3 and the countries would answer 1: the result is 3 and the countries
  // are missing from the log. In the armed timer row the receivers whose answers count give 0, yet
  // the result is 3, because the router itself consumes the event after clearing the hold and
  // resuming the clock.
  const Case cases[] = {
      {"no game: the front end answers", CQZEVT_TIMER_MONTH, false, false, -1, 0, 0, 0, false, true, {"frontend"}, 2},
      {"no game, menu open answering 0: asked twice, then the front end", CQZEVT_TIMER_MONTH, false, false, 0, 0, 0,
       0, false, true, {"menu", "menu", "frontend"}, 2},
      {"menu answering non-zero stops everything, even the game-start step", CQZEVT_GAME_STARTED, true, true, 3, 0, 0,
       0, false, true, {"menu"}, 3},
      {"game running, not started: the world is not asked", CQZEVT_TIMER_MONTH, true, false, -1, 0, 3, 3, false, true,
       inGame, 0},
      {"started, menu open answering 0: the whole sequence; the countries answer", CQZEVT_TIMER_MONTH, true, true, 0,
       0, 0, 1, false, true, menuThenStarted, 1},
      {"the side bar keeps the event from the countries", CQZEVT_TIMER_YEAR, true, true, -1, 0, 3, 1, false, true,
       {"clock", "game", "dispatcher", "session", "map", "state", "sidebar"}, 3},
      {"the session stops BOOTUP_READY on the host", CQZEVT_BOOTUP_READY, true, true, -1, 3, 0, 0, false, true,
       inGame, 3},
      {"the game winner goes to the local country alone", CQZEVT_GAME_WINNER, true, true, -1, 0, 0, 0, false, true,
       {"local country"}, 3},
      {"START_GAME_TIMER with the timer armed resumes the clock after all have seen it", CQZEVT_START_GAME_TIMER, true,
       true, -1, 0, 0, 0, true, true, with(started, {"hold cleared", "clock resumed"}), 3},
      {"START_GAME_TIMER without a timer is an ordinary event", CQZEVT_START_GAME_TIMER, true, true, -1, 0, 0, 1,
       false, true, started, 1},
      {"GAME_STARTED on the host notifies the computer players", CQZEVT_GAME_STARTED, true, true, -1, 0, 0, 0, false,
       true, with(started, {"agents"}), 0},
      {"GAME_STARTED on a client does not", CQZEVT_GAME_STARTED, true, true, -1, 0, 0, 0, false, false, started, 0},
      {"GAME_STARTED while no game runs notifies too", CQZEVT_GAME_STARTED, false, false, -1, 0, 0, 0, false, true,
       {"frontend", "agents"}, 2},
  };
  for (const Case& c : cases) {
    World::running = c.running;
    World::started = c.started;
    World::menu = c.menu;
    World::session = c.session;
    World::sideBar = c.sideBar;
    World::countries = c.countries;
    World::timerArmed = c.timerArmed;
    World::host = c.host;
    World::frontEnd = 2;
    Visits().clear();
    EXPECT_EQ(RouteToAll(c.type), c.result) << c.label;
    EXPECT_EQ(Visits(), c.visits) << c.label;
  }
}

TEST_F(RouterTest, UnsetHooksAreSkipped) {
  // Clears the table and puts back just the two questions that lead into the started-game path, so
  // the router meets an unset hook at each receiver it would ask there.
  GetRouterHooks() = {};
  GetRouterHooks().isGameRunning = [] { return true; };
  GetRouterHooks().hasGameStarted = [] { return true; };
  for (u32 type : {CQZEVT_TIMER_MONTH, CQZEVT_GAME_WINNER, CQZEVT_START_GAME_TIMER, CQZEVT_GAME_STARTED}) {
    EXPECT_EQ(RouteToAll(type), kNotConsumed) << type;
  }
  GetRouterHooks() = {};
  EXPECT_TRUE(IsHost());
  EXPECT_EQ(RouteToAll(CQZEVT_TIMER_MONTH), kNotConsumed);
  CPlainEvent toStore(CQZEVT_TIMER_DATE, kEventFlagStoreId);
  EXPECT_EQ(toStore.Route(), kNotConsumed);
  CPlainEvent tick(CQZEVT_TICK_ANIMATIONS, IdAll);
  EXPECT_EQ(OfferToDrawList(tick), kNotConsumed);
  EXPECT_EQ(OfferToInputHandler(tick), kNotConsumed);
}

TEST_F(RouterTest, NullReceiverIsDroppedWhateverTheFlags) {
  // A started game would log visits for an event to all, and the network flag would make a packet;
  // neither may happen without a receiver.
  World::running = World::started = true;
  auto event = Plain(CQZEVT_GAME_STARTED, kNullId);
  event->toNetwork = 1;
  EXPECT_EQ(RouteNow(std::move(event)), kNotConsumed);
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  EXPECT_TRUE(Visits().empty());
}

TEST_F(RouterTest, NetworkOnlyEventMakesOneOutgoingEntryAndNoLocalDelivery) {
  World::running = World::started = true;
  CFixedBodyEvent event(CQZEVT_TIMER_MONTH, IdAll);
  event.GetBody()->due = CGameDate(4, 5, 1600);
  event.toNetwork = 1;
  event.toLocal = 0;
  EXPECT_EQ(event.Route(), kNotConsumed);
  EXPECT_TRUE(Visits().empty());
  const auto& outgoing = GetScheduler().OutgoingPackets();
  ASSERT_EQ(outgoing.size(), 1u);
  // Asserted first, since memcmp reads this many bytes from both bodies.
  ASSERT_EQ(outgoing[0]->GetSize(), event.GetSize());
  EXPECT_EQ(std::memcmp(outgoing[0]->GetBodyBytes(), event.GetBodyBytes(), event.GetSize()), 0);
}

TEST_F(RouterTest, EventForBothGoesOutAndIsDeliveredHere) {
  World::running = World::started = true;
  EXPECT_EQ(RouteEventEverywhereNow(Plain(CQZEVT_TIMER_MONTH, IdAll)), kNotConsumed);
  EXPECT_EQ(GetScheduler().OutgoingPackets().size(), 1u);
  // The eight receivers of a started game: clock, game, dispatcher, session, map, state, side bar
  // and countries.
  EXPECT_EQ(Visits().size(), 8u);
}

// What the host decides while holding goes out and is applied after the
// event being routed, in the order made, as every client applies it; a
// host-only request waits too, and a client's request is not held.
TEST_F(RouterTest, HeldDecisionsWaitForTheQueueInTheirOrder) {
  World::running = World::started = true;
  {
    CHostDecisionHold outer;
    {
      // Holds nest. The end of the inner one releases nothing while the outer still stands, which
      // the empty log and packet list further down confirm.
      CHostDecisionHold inner;
      EXPECT_TRUE(HostDecisionsHeld());
      RouteEventEverywhereNow(Plain(CQZEVT_TIMER_MONTH, IdAll));
    }
    RouteEventHostOrRemoteNow(Plain(CQZEVT_TIMER_YEAR, IdAll));
    EXPECT_TRUE(Visits().empty());
    EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  }
  EXPECT_FALSE(HostDecisionsHeld());
  // Both events come from the queue with their flags already decided: the first goes to the
  // network and is applied here, the second is for the host alone.
  auto first = GetScheduler().PopDueEvent();
  auto second = GetScheduler().PopDueEvent();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetType(), CQZEVT_TIMER_MONTH);
  EXPECT_EQ(first->toNetwork, 1);
  EXPECT_EQ(first->toLocal, 1);
  EXPECT_EQ(second->GetType(), CQZEVT_TIMER_YEAR);
  EXPECT_EQ(second->toNetwork, 0);
  EXPECT_EQ(second->toLocal, 1);

  World::host = false;
  // A client's hold does not stop the request: it becomes a packet at once and leaves nothing in
  // the queue.
  CHostDecisionHold hold;
  RouteEventHostOrRemoteNow(Plain(CQZEVT_TIMER_YEAR, IdAll));
  EXPECT_EQ(GetScheduler().OutgoingPackets().size(), 1u);
  EXPECT_EQ(GetScheduler().PopDueEvent(), nullptr);
}

// A run-time object that embeds its holder: a unit (object registry) or an
// agent (receiver registry).
template <class Holder>
struct RunTimeObject : CNamedObject {
  // The holder already knows its owner when AssignNewId gives it an id, so looking up that id can
  // lead to this object.
  RunTimeObject(const char* name, bool& deleted) : CNamedObject(name), holder(this), deleted(deleted) {
    holder.AssignNewId();
  }
  ~RunTimeObject() override { deleted = true; }
  int HandleEvent(CQZEvent&) override { return Record(GetName(), kConsumed); }
  Holder holder;
  bool& deleted;
};
using Unit = RunTimeObject<CObjectIdHolder>;
using Agent = RunTimeObject<CReceiverIdHolder>;

TEST_F(RouterTest, KillEventDeletesItsRunTimeObject) {
  bool unitDeleted = false, agentDeleted = false;
  // Made with new and not deleted here: routing CQZEVT_KILL to them is what frees them.
  auto* unit = new Unit("unit", unitDeleted);
  auto* agent = new Agent("agent", agentDeleted);
  const CObjectId unitId = unit->holder.GetId(), agentId = agent->holder.GetId();
  ASSERT_GE(unitId.kind, IdKind::kRunTimeBase);

  EXPECT_EQ(RouteNow(Plain(CQZEVT_UNITMOVE, unitId)), kConsumed);
  EXPECT_EQ(Visits(), (VisitNames{"unit"}));

  Visits().clear();
  // The router deletes the object instead of handing it the event, so HandleEvent logs nothing and
  // the result is still kConsumed.
  EXPECT_EQ(RouteNow(Plain(CQZEVT_KILL, unitId)), kConsumed);
  EXPECT_EQ(RouteNow(Plain(CQZEVT_KILL, agentId)), kConsumed);
  EXPECT_TRUE(unitDeleted);
  EXPECT_TRUE(agentDeleted);
  EXPECT_TRUE(Visits().empty());
  EXPECT_EQ(FindObjectById(unitId), nullptr);
  EXPECT_EQ(FindReceiver(agentId), nullptr);
  EXPECT_EQ(RouteNow(Plain(CQZEVT_KILL, unitId)), kNotConsumed);  // nothing left to kill
}

// A holder whose own slot records, to show which one the router calls.
struct RecordingHolder : CReceiverIdHolder {
  using CReceiverIdHolder::CReceiverIdHolder;
  // Would put its own name in the log and answer 1, so a router calling the holder and not its
  // owner shows up in both checks.
  int HandleEvent(CQZEvent&) override { return Record("holder slot", 1); }
};

TEST_F(RouterTest, RegisteredKindSevenGoesToTheOwningObject) {
  RecordingObject flagTrigger("trigger", kConsumed);
  RecordingHolder holder(&flagTrigger);
  holder.SetId({IdKind::kRegistered, 7});
  EXPECT_EQ(RouteNow(Plain(CQZEVT_EXECUTE_EVENT, {IdKind::kRegistered, 7})), kConsumed);
  // The kill rule is only for run-time objects: here it is an ordinary event.
  EXPECT_EQ(RouteNow(Plain(CQZEVT_KILL, {IdKind::kRegistered, 7})), kConsumed);
  // The second entry comes from CQZEVT_KILL, which trigger got like any event. The object is a
  // local variable, so the router must not delete it.
  EXPECT_EQ(Visits(), (VisitNames{"trigger", "trigger"}));
  EXPECT_EQ(RouteNow(Plain(CQZEVT_EXECUTE_EVENT, {IdKind::kRegistered, 8})), kNotConsumed);
}

// Fixed receivers reached through the id space's hooks, each recording.
struct FixedReceivers {
  // Statics for the same reason as in World. They point at locals of one test and are valid just
  // while it runs.
  static inline CReceiverIdHolder* storeHolder;
  static inline CIdHolder* dispatcherHolder;
  static inline CIdHolder* countryHolder;
  static inline CReceiverIdHolder* provinceHolder;
};

TEST_F(RouterTest, SingleReceiversAreFoundByKind) {
  RecordingObject store("store", 0), dispatcher("dispatcher", 0), country("country", 0), province("province", 0);
  CReceiverIdHolder storeHolder(&store), provinceHolder(&province);
  CIdHolder dispatcherHolder(&dispatcher), countryHolder(&country);
  FixedReceivers::storeHolder = &storeHolder;
  FixedReceivers::dispatcherHolder = &dispatcherHolder;
  FixedReceivers::countryHolder = &countryHolder;
  FixedReceivers::provinceHolder = &provinceHolder;
  // Static so that the lambda can use it without a capture, and cleared because it keeps its
  // contents if the test is run again.
  static std::vector<u32> provinceLookups;
  provinceLookups.clear();
  GetRouterHooks().eventFlagStore = [] { return FixedReceivers::storeHolder; };
  // The store is found through the router's own hooks, the other three through the id space. The
  // country hook answers for each number it is given, so a country that is not reached was refused
  // before the hook.
  GetIdSpaceHooks().hostDispatcher = [] { return FixedReceivers::dispatcherHolder; };
  GetIdSpaceHooks().country = [](u32) { return FixedReceivers::countryHolder; };
  GetIdSpaceHooks().province = [](u32 id) {
    provinceLookups.push_back(id);
    return FixedReceivers::provinceHolder;
  };

  struct Case {
    CObjectId to;
    const char* reaches;  // null: nothing
  };
  // The rows test the edges of the tables: countries 98 and 99, provinces 1476 and 1477. For the
  // store the second number does not matter, so 99 reaches it too.
  const Case cases[] = {
      {kEventFlagStoreId, "store"},
      {{IdKind::kEventFlagStore, 99}, "store"},
      {kEventHostId, "store"},  // {2, 7} is the event-flag store, not the dispatcher
      {kHostRequestDispatcherId, "dispatcher"},
      {kUnitServerId, "dispatcher"},  // every kind-2 address
      {CountryId(0), "country"},
      {CountryId(98), "country"},
      {CountryId(99), nullptr},  // outside the country table
      {ProvinceId(1), "province"},
      {ProvinceId(1476), "province"},
      {ProvinceId(1477), nullptr},  // outside the province table
      {ProvinceId(0xFFFFFFFFu), nullptr},
      {{IdKind::kLeader, 3}, nullptr},
      {{5, 1}, nullptr},
      {{IdKind::kRunTimeBase, 12345}, nullptr},
  };
  for (const Case& c : cases) {
    Visits().clear();
    RouteNow(Plain(CQZEVT_TIMER_DATE, c.to));
    EXPECT_EQ(Visits(), c.reaches ? VisitNames{c.reaches} : VisitNames{}) << c.to.kind << "," << c.to.id;
  }
  // The lookups for 1477 and 0xFFFFFFFF are missing: the range is tested before the hook is
  // called.
  EXPECT_EQ(provinceLookups, (std::vector<u32>{1, 1476}));
}

TEST_F(RouterTest, GameStartedToOneReceiverOnTheHostNotifiesTheComputerPlayers) {
  RecordingObject trigger("trigger", 0);
  CReceiverIdHolder holder(&trigger);
  holder.SetId({IdKind::kRegistered, 1});
  // On the host the agents are told after the receiver has had the event; the second route, as a
  // client, adds just trigger.
  RouteNow(Plain(CQZEVT_GAME_STARTED, {IdKind::kRegistered, 1}));
  World::host = false;
  RouteNow(Plain(CQZEVT_GAME_STARTED, {IdKind::kRegistered, 1}));
  EXPECT_EQ(Visits(), (VisitNames{"trigger", "agents", "trigger"}));
}

// Where each posting operation sends an event, on the host and on a client.
TEST_F(RouterTest, PostingOperationsSetTheFlagsOfTheirRow) {
  RecordingObject target("target", 0);
  CReceiverIdHolder holder(&target);
  const CObjectId to{IdKind::kRegistered, 3};
  holder.SetId(to);
  const CGameDate later(1, 1, 1600);

  using Post = std::function<void(std::unique_ptr<CQZEvent>)>;
  // presetNetwork is the network flag the event carries before posting, which tells operations
  // that keep it from those that overwrite it. network and local are compared when something is
  // queued; in rows that queue nothing their zeros are not looked at.
  struct Case {
    const char* name;
    Post post;
    bool host;
    bool presetNetwork;
    int outgoing;    // packets queued at once
    bool delivered;  // delivered at once
    int queued;      // 0 none, 1 due-now queue, 2 heap
    u8 network, local;
  };
  auto routeNow = [](std::unique_ptr<CQZEvent> e) { RouteNow(std::move(e)); };
  auto everywhereNow = [](std::unique_ptr<CQZEvent> e) { RouteEventEverywhereNow(std::move(e)); };
  auto remoteNow = [](std::unique_ptr<CQZEvent> e) { RouteEventRemoteNow(std::move(e)); };
  auto hostOrRemoteNow = [](std::unique_ptr<CQZEvent> e) { RouteEventHostOrRemoteNow(std::move(e)); };
  auto at = [later](std::unique_ptr<CQZEvent> e) { PostEventAt(std::move(e), later); };
  auto everywhereAt = [later](std::unique_ptr<CQZEvent> e) { PostEventEverywhereAt(std::move(e), later); };
  auto hostOrRemoteAt = [later](std::unique_ptr<CQZEvent> e) { PostEventHostOrRemoteAt(std::move(e), later); };
  // Host rows with the flag set beforehand show the difference: PostEventNow keeps it at 1,
  // PostEventHostOrRemoteNow and PostEventAt turn it to 0, and PostEventHostOrRemoteAt queues it
  // as 1. On a client the host-or-remote operations leave just the network way open: a packet at
  // once, or a queued event with network 1 and local 0.
  const Case cases[] = {
      {"RouteNow", routeNow, true, true, 1, true, 0, 0, 0},
      {"RouteEventEverywhereNow", everywhereNow, true, false, 1, true, 0, 0, 0},
      {"RouteEventRemoteNow", remoteNow, true, false, 1, false, 0, 0, 0},
      {"RouteEventHostOrRemoteNow host", hostOrRemoteNow, true, false, 0, true, 0, 0, 0},
      {"RouteEventHostOrRemoteNow host keeps a set network flag", hostOrRemoteNow, true, true, 1, true, 0, 0, 0},
      {"RouteEventHostOrRemoteNow client", hostOrRemoteNow, false, false, 1, false, 0, 0, 0},
      {"PostEventNow", PostEventNow, true, true, 0, false, 1, 1, 1},
      {"PostEventEverywhereNow", PostEventEverywhereNow, true, false, 0, false, 1, 1, 1},
      {"PostEventHostOrRemoteNow host", PostEventHostOrRemoteNow, true, true, 0, false, 1, 0, 1},
      {"PostEventHostOrRemoteNow client", PostEventHostOrRemoteNow, false, false, 0, false, 1, 1, 0},
      {"PostEventAt", at, true, true, 0, false, 2, 0, 1},
      {"PostEventEverywhereAt", everywhereAt, true, false, 0, false, 2, 1, 1},
      {"PostEventHostOrRemoteAt host", hostOrRemoteAt, true, true, 0, false, 2, 1, 1},
      {"PostEventHostOrRemoteAt client", hostOrRemoteAt, false, false, 0, false, 2, 1, 0},
  };
  for (const Case& c : cases) {
    // Drops the packets and queued events of the row before, so the counts below belong to one
    // operation.
    GetScheduler().Clear();
    Visits().clear();
    World::host = c.host;
    auto event = Plain(CQZEVT_GAINMONEY, to);
    event->toNetwork = c.presetNetwork;
    c.post(std::move(event));
    EXPECT_EQ(GetScheduler().OutgoingPackets().size(), static_cast<std::size_t>(c.outgoing)) << c.name;
    EXPECT_EQ(Visits(), c.delivered ? VisitNames{"target"} : VisitNames{}) << c.name;
    EXPECT_EQ(GetScheduler().Count(), c.queued ? 1u : 0u) << c.name;
    // Count includes the heap, so a heap row gives 1 in both and a due-now row gives 1 and 0.
    EXPECT_EQ(GetScheduler().HeapCount(), c.queued == 2 ? 1u : 0u) << c.name;
    if (CQZEvent* queued = GetScheduler().Peek()) {
      EXPECT_EQ(queued->toNetwork, c.network) << c.name;
      EXPECT_EQ(queued->toLocal, c.local) << c.name;
      if (c.queued == 2) {
        EXPECT_EQ(queued->GetBody()->due, later) << c.name;
      }
    }
  }
}

TEST_F(RouterTest, StampedRouteWritesTodayAndKeepsTheEvent) {
  today = CGameDate(7, 8, 1650);
  CFixedBodyEvent event(CQZEVT_PING, kEventFlagStoreId);
  event.toNetwork = 1;
  event.toLocal = 0;
  RouteEventStamped(event);
  // The caller's event carries the date as well as the packet, so the stamp is written to the
  // event itself before it goes out.
  EXPECT_EQ(event.GetBody()->due, today);
  ASSERT_EQ(GetScheduler().OutgoingPackets().size(), 1u);
  EXPECT_EQ(GetScheduler().OutgoingPackets()[0]->GetBody()->due, today);
}

}  // namespace
}  // namespace qz
