#include "core/events/Scheduler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "EventCoreFixture.h"
#include "core/base/GameRand.h"
#include "core/events/EventHeap.h"
#include "core/events/EventTypes.h"
#include "core/objects/IdHolders.h"
#include "core/time/ClockEvents.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

using test::Dated;
using test::Plain;

// Events here are told apart by the id of their receiver {7, tag}.
CObjectId Tag(u32 tag) { return {IdKind::kRegistered, tag}; }
u32 TagOf(const CQZEvent& event) { return event.GetBody()->receiver.id; }

std::vector<u32> DrainHeap(CEventHeap& heap) {
  std::vector<u32> order;
  while (auto event = heap.Pop()) order.push_back(TagOf(*event));
  return order;
}

TEST(EventHeap, EqualDatesLeaveInHeapOrder) {
  struct Case {
    std::vector<int> days;  // due day of each posted event, tags 1, 2, ...
    std::vector<u32> order;
  };
  const Case cases[] = {
      {{5, 5, 5}, {1, 3, 2}},              // B and C never rise past A; C replaces A at the root and stays
      {{5, 5, 5, 5}, {1, 4, 3, 2}},        //
      {{5, 5, 5, 5, 5}, {1, 5, 4, 3, 2}},  //
      {{7, 5, 5}, {2, 3, 1}},              // B rises past the later A; C does not rise past B
      {{5, 3, 5, 3}, {2, 4, 3, 1}},        //
  };
  for (const Case& c : cases) {
    CEventHeap heap;
    u32 tag = 1;
    for (int day : c.days) heap.Push(Dated(0, Tag(tag++), CGameDate(day, 0, 1500)));
    EXPECT_EQ(DrainHeap(heap), c.order) << ::testing::PrintToString(c.days);
  }
}

// A removal takes the event out as a pop takes the root: the last event
// fills the gap and moves to its place; the rest leave in date order.
TEST(EventHeap, RemovedEventsGoAndTheRestLeaveByDate) {
  CEventHeap heap;
  const int days[] = {9, 3, 7, 3, 8, 1, 6, 2};
  u32 tag = 1;
  for (int day : days) heap.Push(Dated(0, Tag(tag++), CGameDate(day, 0, 1500)));
  const u32 removed = heap.RemoveIf([](const CQZEvent& e) { return TagOf(e) == 2 || TagOf(e) == 6 || TagOf(e) == 9; });
  EXPECT_EQ(removed, 2u);
  EXPECT_EQ(heap.Count(), 6u);
  std::vector<int> left;
  while (auto event = heap.Pop()) left.push_back(event->GetBody()->due.day);
  EXPECT_EQ(left, (std::vector<int>{2, 3, 6, 7, 8, 9}));
}

TEST(EventHeap, ManyEventsLeaveByDateAndInTheSameOrderEveryRun) {
  auto run = [] {
    GameRand rand(12345);
    CEventHeap heap;
    std::vector<u32> order;
    u32 tag = 1;
    for (int round = 0; round < 200; ++round) {
      for (int i = 0; i < 7; ++i) heap.Push(Dated(0, Tag(tag++), CGameDate(rand.Next() % 3, 0, 1500)));
      for (int i = 0; i < 5; ++i) order.push_back(TagOf(*heap.Pop()));
    }
    CGameDate last(0, 0, 0);
    while (auto event = heap.Pop()) {
      EXPECT_FALSE(last.IsAfter(event->GetBody()->due));
      last = event->GetBody()->due;
      order.push_back(TagOf(*event));
    }
    return order;
  };
  const std::vector<u32> first = run();
  EXPECT_EQ(first.size(), 1400u);
  EXPECT_EQ(run(), first);
}

TEST(EventHeap, ForEachWalksInPreOrder) {
  CEventHeap heap;
  for (u32 tag = 1; tag <= 6; ++tag) heap.Push(Dated(0, Tag(tag), CGameDate(1, 0, 1500)));
  std::vector<u32> seen;
  heap.ForEach([&](CQZEvent& event) { seen.push_back(TagOf(event)); });
  // Nodes 1, 2, 4, 5, 3, 6 hold the tags in posting order (no ties move).
  EXPECT_EQ(seen, (std::vector<u32>{1, 2, 4, 5, 3, 6}));
}

// The heap keeps the dates it took at Push; a walk that moves one would
// break its order, so debug builds stop there.
// The fingerprints of a heap's events in the order its walk meets them.
std::vector<u64> Walk(const CEventHeap& heap) {
  std::vector<u64> walk;
  heap.ForEach([&walk](CQZEvent& event) { walk.push_back(EventFingerprint(event)); });
  return walk;
}

TEST(EventHeap, ArrangeLaysTheEventsOutAsASavedHeapHeldThem) {
  // Posted A, B, C for one day, the heap lets them leave as A, C, B; the
  // same events posted C, B, A leave as C, A, B unless laid out again.
  CEventHeap saved;
  for (u32 tag : {1, 2, 3}) saved.Push(Dated(0, Tag(tag), CGameDate(4, 0, 1500)));
  CEventHeap loaded;
  for (u32 tag : {3, 2, 1}) loaded.Push(Dated(0, Tag(tag), CGameDate(4, 0, 1500)));
  ASSERT_TRUE(loaded.Arrange(Walk(saved)));
  EXPECT_EQ(DrainHeap(loaded), (std::vector<u32>{1, 3, 2}));
}

TEST(EventHeap, ArrangeRefusesAWalkOfOtherEventsOrOutOfDateOrder) {
  CEventHeap heap;
  heap.Push(Dated(0, Tag(1), CGameDate(1, 0, 1500)));
  heap.Push(Dated(0, Tag(2), CGameDate(2, 0, 1500)));
  const std::vector<u64> walk = Walk(heap);
  CEventHeap other;
  other.Push(Dated(0, Tag(1), CGameDate(1, 0, 1500)));
  other.Push(Dated(0, Tag(3), CGameDate(2, 0, 1500)));
  EXPECT_FALSE(other.Arrange(walk));
  EXPECT_FALSE(heap.Arrange({walk[0]}));
  // The later event at the root would leave first: refused.
  EXPECT_FALSE(heap.Arrange({walk[1], walk[0]}));
  // Refused walks leave the heap as it was.
  EXPECT_EQ(DrainHeap(heap), (std::vector<u32>{1, 2}));
  EXPECT_EQ(DrainHeap(other), (std::vector<u32>{1, 3}));
}

TEST(EventHeap, AFingerprintLeavesTheReservedWordOut) {
  auto a = Dated(0, Tag(1), CGameDate(1, 0, 1500));
  auto b = Dated(0, Tag(1), CGameDate(1, 0, 1500));
  b->GetBody()->reserved = 77;
  EXPECT_EQ(EventFingerprint(*a), EventFingerprint(*b));
  b->GetBody()->receiver = Tag(2);
  EXPECT_NE(EventFingerprint(*a), EventFingerprint(*b));
}

TEST(EventHeapDeathTest, AWalkThatChangesADueDateStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CEventHeap heap;
  heap.Push(Dated(0, Tag(1), CGameDate(1, 0, 1500)));
  heap.Push(Dated(0, Tag(2), CGameDate(2, 0, 1500)));
  // Changing the receiver is allowed.
  heap.ForEach([](CQZEvent& event) { event.GetBody()->receiver = Tag(9); });
  EXPECT_DEATH(heap.ForEach([](CQZEvent& event) { event.GetBody()->due = CGameDate(0, 0, 1400); }),
               "changed a due date");
#endif
}

class SchedulerTest : public test::EventCoreFixture {
 protected:
  CScheduler& scheduler = GetScheduler();

  // The host's next day, told apart by the tag it carries as its receiver.
  static std::unique_ptr<CQZEvent> NextDate(const CObjectId& tag) {
    auto date = std::make_unique<CTimerDateEvent>(1);
    date->GetBody()->receiver = tag;
    return date;
  }
  // The host's mark that it has routed what was due by today.
  static std::unique_ptr<CQZEvent> DayDone() { return std::make_unique<CTimerDateEvent>(0); }

  // A client (or the host) in a running networked game.
  static void PlayNetworked(bool host) {
    static bool isHost;
    isHost = host;
    GetRouterHooks().isHost = [] { return isHost; };
    GetRouterHooks().hasGameStarted = [] { return true; };
    GetSchedulerHooks().isNetworked = [] { return true; };
  }

  // A clock that owes days: each day taken moves today and posts the day's
  // first event (type 200) due now; a day's dated events come from the test.
  static inline u32 owedDays = 0;
  static void InstallOwedDays(u32 days) {
    owedDays = days;
    GetSchedulerHooks().takeNextDay = [] {
      if (owedDays == 0 || !IsHost()) return false;
      --owedDays;
      today.AddDays(1);
      PostEventNow(Plain(200, Tag(1)));
      return true;
    };
  }

  std::vector<u32> PopAllDue() {
    std::vector<u32> order;
    while (auto event = scheduler.PopDueEvent()) order.push_back(TagOf(*event));
    return order;
  }
};

TEST_F(SchedulerTest, ThreeEventsForOneDateLeaveAsACB) {
  const CGameDate due(10, 3, 1500);
  for (u32 tag : {1u, 2u, 3u}) scheduler.PostEvent(Dated(0, Tag(tag), due), false);
  today = due;
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{1, 3, 2}));
}

TEST_F(SchedulerTest, DueNowEventsGoFirstInPostingOrder) {
  scheduler.PostEvent(Dated(0, Tag(1), CGameDate(0, 0, 1500)), false);
  scheduler.PostEvent(Dated(0, Tag(2), CGameDate(5, 0, 1499)), false);
  scheduler.PostEvent(Plain(0, Tag(3)), false);                              // zero date: due now
  scheduler.PostEvent(Dated(0, Tag(4), CGameDate(9, 9, 1600)), true);        // immediate
  scheduler.PostEvent(Plain(0, Tag(5)), false);
  EXPECT_EQ(scheduler.HeapCount(), 2u);
  EXPECT_EQ(scheduler.Count(), 5u);
  EXPECT_EQ(TagOf(*scheduler.Peek()), 3u);
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{3, 4, 5, 2, 1}));
  EXPECT_TRUE(scheduler.IsEmpty());
}

TEST_F(SchedulerTest, OnlyEventsDueByTodayArePopped) {
  today = CGameDate(14, 6, 1500);
  scheduler.PostEvent(Dated(0, Tag(1), CGameDate(15, 6, 1500)), false);  // tomorrow
  EXPECT_EQ(scheduler.PopDueEvent(), nullptr);
  EXPECT_FALSE(scheduler.IsEmpty());
  ASSERT_NE(scheduler.HeapTop(), nullptr);
  scheduler.PostEvent(Dated(0, Tag(2), today), false);
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{2}));
  today.AddDays(1);
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{1}));
}

// A client's events from the host come in bursts of several days. Its own
// due-now events run first, then the host's in their order; a new date waits
// until the dated events due today have run, as the host's next day did.
TEST_F(SchedulerTest, AClientsReceivedDateWaitsForTodaysDatedEvents) {
  CGameDate tomorrow = today;
  tomorrow.AddDays(1);
  scheduler.PostEvent(Dated(0, Tag(1), today), false);
  scheduler.PostEvent(Dated(0, Tag(2), tomorrow), false);
  scheduler.PostReceived(Plain(0, Tag(3)));
  scheduler.PostReceived(NextDate(Tag(4)));
  scheduler.PostReceived(Plain(0, Tag(5)));
  scheduler.PostEvent(Plain(0, Tag(6)), true);
  EXPECT_EQ(scheduler.Count(), 6u);
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{6, 3, 1, 4, 5}));
  today = tomorrow;
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{2}));
  EXPECT_TRUE(scheduler.IsEmpty());
}

// Where the host's decisions of a day fall among a client's own dated events
// of that day must not depend on how the host's packets were cut up on the
// way. The host sent S1 while it routed its day (tag 1), marked the day done,
// then sent S2 (tag 2); the client's own event of the day is H (tag 9).
TEST_F(SchedulerTest, AClientPlacesTheHostsDecisionsAroundItsOwnDayWhateverTheArrival) {
  PlayNetworked(false);
  const std::vector<std::vector<int>> arrivals = {
      {3},        // all in one read
      {0, 3},     // nothing yet, then all
      {1, 2},     // S1 alone, then the mark and S2
      {1, 1, 1},  // one at a time
      {2, 1},     // S1 and the mark, then S2
  };
  for (const std::vector<int>& reads : arrivals) {
    scheduler.Clear();
    scheduler.PostEvent(Dated(0, Tag(9), today), false);
    std::vector<std::unique_ptr<CQZEvent>> stream;
    stream.push_back(Plain(0, Tag(1)));
    stream.push_back(DayDone());
    stream.push_back(Plain(0, Tag(2)));
    std::vector<u32> order;
    std::size_t next = 0;
    for (int count : reads) {
      for (int i = 0; i < count; ++i) scheduler.PostReceived(std::move(stream[next++]));
      const std::vector<u32> routed = PopAllDue();
      order.insert(order.end(), routed.begin(), routed.end());
    }
    EXPECT_EQ(order, (std::vector<u32>{1, 9, 2})) << ::testing::PrintToString(reads);
    EXPECT_TRUE(scheduler.IsEmpty());
  }
}

// Without the mark, a client's event of today waits; one of an earlier day
// does not, and the host's next date ends the host's day as a mark does.
TEST_F(SchedulerTest, AClientsEventsOfTodayWaitForTheHostsMarkOrNextDate) {
  PlayNetworked(false);
  CGameDate yesterday = today;
  yesterday.AddDays(-1);
  scheduler.PostEvent(Dated(0, Tag(1), today), false);
  scheduler.PostEvent(Dated(0, Tag(2), yesterday), false);
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{2}));
  scheduler.PostReceived(Plain(0, Tag(3)));
  scheduler.PostReceived(NextDate(Tag(4)));
  EXPECT_EQ(PopAllDue(), (std::vector<u32>{3, 1, 4}));
}

// The host marks each day once, when nothing more is due by it, and only in
// a running networked game.
TEST_F(SchedulerTest, TheHostMarksEachDayDoneOnceWhenNothingIsDue) {
  static std::vector<u32> sentDays;
  sentDays.clear();
  GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
    CTimerDateBody body;
    ASSERT_GE(message.size(), kPacketHeaderSize + sizeof body);
    std::memcpy(&body, message.data() + kPacketHeaderSize, sizeof body);
    ASSERT_EQ(body.head.type, CQZEVT_TIMER_DATE);
    sentDays.push_back(body.days);
  };
  const auto popAndSend = [&] {
    PopAllDue();
    scheduler.SendOutgoingPackets();
  };
  scheduler.PostEvent(Dated(0, Tag(1), today), false);
  popAndSend();  // a game of one machine marks nothing
  EXPECT_TRUE(sentDays.empty());

  PlayNetworked(true);
  scheduler.PostEvent(Dated(0, Tag(1), today), false);
  EXPECT_EQ(TagOf(*scheduler.PopDueEvent()), 1u);
  EXPECT_TRUE(scheduler.OutgoingPackets().empty());  // not before the day's events are done
  popAndSend();
  popAndSend();
  EXPECT_EQ(sentDays, (std::vector<u32>{0}));
  today.AddDays(1);
  popAndSend();
  EXPECT_EQ(sentDays, (std::vector<u32>{0, 0}));

  GetRouterHooks().hasGameStarted = [] { return false; };  // the lobby and the start
  today.AddDays(1);
  popAndSend();
  EXPECT_EQ(sentDays.size(), 2u);
}

// A client routes what the host sends after its mark behind its own dated
// events of the day, and what came before the mark ahead of them. So the
// host decides before its first dated event of a day (tag 4, at once), or
// holds the decision until it has routed every dated event of the day and
// sent its mark (tag 5, made while tag 1 was routed; tag 6, a dated event
// the host sends). The client's order then is the host's: 4, 1, 2, 5, 6.
TEST_F(SchedulerTest, TheHostTakesWhatItDecidesInsideItsDayAfterItsMark) {
  static std::vector<u32> sent;  // tags; the mark is 0
  sent.clear();
  GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
    CEventBody head;
    ASSERT_GE(message.size(), kPacketHeaderSize + sizeof head);
    std::memcpy(&head, message.data() + kPacketHeaderSize, sizeof head);
    sent.push_back(head.type == CQZEVT_TIMER_DATE ? 0 : head.receiver.id);
  };
  PlayNetworked(true);
  scheduler.PostEvent(Dated(0, Tag(1), today), false);
  scheduler.PostEvent(Dated(0, Tag(2), today), false);
  PostEventEverywhereAt(Plain(CQZEVT_PING, Tag(6)), today);
  RouteEventEverywhereNow(Plain(CQZEVT_PING, Tag(4)));
  EXPECT_FALSE(scheduler.DefersHostDecisions());

  std::unique_ptr<CQZEvent> first = scheduler.PopDueEvent();
  ASSERT_EQ(TagOf(*first), 1u);
  EXPECT_TRUE(scheduler.DefersHostDecisions());
  RouteEventEverywhereNow(Plain(CQZEVT_PING, Tag(5)));  // decided while tag 1 is routed
  std::vector<u32> order;
  while (std::unique_ptr<CQZEvent> event = scheduler.PopDueEvent()) {
    order.push_back(TagOf(*event));
    RouteNow(std::move(event));
  }
  EXPECT_EQ(order, (std::vector<u32>{2, 5, 6}));
  scheduler.SendOutgoingPackets();
  EXPECT_EQ(sent, (std::vector<u32>{4, 0, 5, 6}));
  EXPECT_TRUE(scheduler.IsEmpty());

  // The next day decides at once again until its first dated event.
  today.AddDays(1);
  EXPECT_FALSE(scheduler.DefersHostDecisions());
}

// What a held decision decides in its turn, after the mark, is routed at
// once: its maker sees it done, and it goes out right behind the decision
// (tag 7 while tag 5 is taken), before the next held one (tag 6).
TEST_F(SchedulerTest, WhatAHeldDecisionDecidesAfterTheMarkIsRoutedAtOnce) {
  static std::vector<u32> sent;  // tags; the mark is 0
  sent.clear();
  GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
    CEventBody head;
    ASSERT_GE(message.size(), kPacketHeaderSize + sizeof head);
    std::memcpy(&head, message.data() + kPacketHeaderSize, sizeof head);
    sent.push_back(head.type == CQZEVT_TIMER_DATE ? 0 : head.receiver.id);
  };
  PlayNetworked(true);
  scheduler.PostEvent(Dated(0, Tag(1), today), false);
  ASSERT_EQ(TagOf(*scheduler.PopDueEvent()), 1u);
  RouteEventEverywhereNow(Plain(CQZEVT_PING, Tag(5)));
  RouteEventEverywhereNow(Plain(CQZEVT_PING, Tag(6)));
  std::unique_ptr<CQZEvent> held = scheduler.PopDueEvent();
  ASSERT_EQ(TagOf(*held), 5u);
  EXPECT_FALSE(scheduler.DefersHostDecisions());
  RouteNow(std::move(held));
  RouteEventEverywhereNow(Plain(CQZEVT_PING, Tag(7)));  // decided while tag 5 is taken
  std::vector<u32> order;
  while (std::unique_ptr<CQZEvent> event = scheduler.PopDueEvent()) {
    order.push_back(TagOf(*event));
    RouteNow(std::move(event));
  }
  EXPECT_EQ(order, (std::vector<u32>{6}));
  scheduler.SendOutgoingPackets();
  EXPECT_EQ(sent, (std::vector<u32>{0, 5, 7, 6}));
}

TEST_F(SchedulerTest, PostingAtADateBeforeDayOneQueuesAsDueNow) {
  PostEventAt(Plain(0, Tag(1)), CGameDate(0, 0, 0));
  PostEventAt(Plain(0, Tag(2)), CGameDate(-3, 0, 0));
  PostEventAt(Plain(0, Tag(3)), CGameDate(1, 0, 0));
  EXPECT_EQ(scheduler.HeapCount(), 1u);
  EXPECT_EQ(scheduler.Count(), 3u);
}

TEST_F(SchedulerTest, CancellationNullsOnlyMatchingEventsAndKeepsThemQueued) {
  // Tag 1 is the receiver that the cancellation names; the payload-free
  // predicate tells events apart by their due year.
  scheduler.PostEvent(Dated(CQZEVT_UNNAMED_57, Tag(1), CGameDate(1, 0, 1501)), false);  // cancelled
  scheduler.PostEvent(Dated(CQZEVT_UNNAMED_57, Tag(1), CGameDate(1, 0, 1502)), false);  // predicate says no
  scheduler.PostEvent(Dated(CQZEVT_UNITMOVE, Tag(1), CGameDate(1, 0, 1501)), false);    // other type
  scheduler.PostEvent(Dated(CQZEVT_UNNAMED_57, Tag(2), CGameDate(1, 0, 1501)), false);  // other receiver
  scheduler.PostEvent(Plain(CQZEVT_UNNAMED_57, Tag(1)), true);                          // cancelled
  const auto before = scheduler.Count();
  const u32 cancelled = scheduler.CancelMatchingEvents(
      CQZEVT_UNNAMED_57, Tag(1), [](CQZEvent& e) { return e.GetBody()->due.year != 1502; });
  EXPECT_EQ(cancelled, 2u);
  EXPECT_EQ(scheduler.Count(), before);

  std::vector<CObjectId> receivers;
  scheduler.ForEachEvent([&](CQZEvent& e) { receivers.push_back(e.GetBody()->receiver); });
  int nulls = 0;
  for (const CObjectId& r : receivers) nulls += r == kNullId;
  EXPECT_EQ(nulls, 2);
  EXPECT_EQ(receivers.front(), kNullId);  // the due-now one comes first
}

// A registered receiver {7, 1} that records the types it is handed.
struct TypeRecorder : CNamedObject {
  TypeRecorder() : holder(this) { holder.SetId(Tag(1)); }
  int HandleEvent(CQZEvent& event) override {
    types.push_back(event.GetType());
    if (onEvent) onEvent(event);
    return kConsumed;
  }
  CReceiverIdHolder holder;
  std::vector<u32> types;
  std::function<void(CQZEvent&)> onEvent;
};

TEST_F(SchedulerTest, AClientsPumpStopsWhenItsTickBudgetIsSpent) {
  PlayNetworked(false);
  TypeRecorder recorder;
  recorder.onEvent = [](CQZEvent&) { ++ticks; };  // every event takes one clock tick
  for (u32 type = 100; type < 110; ++type) scheduler.PostEvent(Plain(type, Tag(1)), true);
  EXPECT_EQ(scheduler.PumpDueEvents(), 3u);
  EXPECT_EQ(recorder.types, (std::vector<u32>{100, 101, 102}));
  EXPECT_EQ(scheduler.Count(), 7u);
  EXPECT_EQ(scheduler.PumpDueEvents(), 3u);
  recorder.onEvent = nullptr;  // a fast frame drains the rest
  EXPECT_EQ(scheduler.PumpDueEvents(), 4u);
  EXPECT_TRUE(scheduler.IsEmpty());
  EXPECT_EQ(scheduler.PumpDueEvents(), 0u);
}

TEST_F(SchedulerTest, AClientsFrameTakesOneHostDateWhileTheDayShowsAlone) {
  PlayNetworked(false);
  static bool battle;
  battle = false;
  GetSchedulerHooks().showsDayAlone = [] { return battle; };
  const auto receiveThreeDays = [this] {
    for (u32 day = 0; day < 3; ++day) {
      scheduler.PostReceived(NextDate(Tag(10 + day)));
      scheduler.PostReceived(Plain(0, Tag(20 + day)));
    }
  };
  // Three days of the host's arrive in one frame: all of them run.
  receiveThreeDays();
  EXPECT_EQ(scheduler.PumpDueEvents(), 6u);
  // While a battle of the player's shows, each frame takes one date and
  // what the host sent with it; the rest waits, in its order.
  receiveThreeDays();
  battle = true;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(scheduler.PumpDueEvents(), 2u) << frame;
    EXPECT_EQ(scheduler.Count(), static_cast<u32>(4 - 2 * frame)) << frame;
  }
  EXPECT_EQ(scheduler.PumpDueEvents(), 0u);
}

TEST_F(SchedulerTest, TheHostsPumpFinishesTheDayItBeganAndTakesNoNewOneOnceTheBudgetIsSpent) {
  TypeRecorder recorder;
  recorder.onEvent = [](CQZEvent&) { ++ticks; };
  InstallOwedDays(3);
  // Tomorrow holds two dated events, the day after one.
  scheduler.PostEvent(Dated(101, Tag(1), CGameDate(1, 0, 1500)), false);
  scheduler.PostEvent(Dated(102, Tag(1), CGameDate(1, 0, 1500)), false);
  scheduler.PostEvent(Dated(103, Tag(1), CGameDate(2, 0, 1500)), false);
  // Four events of today: over the budget of three ticks, yet all routed.
  for (u32 type = 1; type <= 4; ++type) scheduler.PostEvent(Plain(type, Tag(1)), true);
  EXPECT_EQ(scheduler.PumpDueEvents(), 4u);
  EXPECT_EQ(recorder.types, (std::vector<u32>{1, 2, 3, 4}));
  EXPECT_EQ(owedDays, 3u) << "no new day once the budget is spent";

  recorder.types.clear();
  recorder.onEvent = nullptr;
  EXPECT_EQ(scheduler.PumpDueEvents(), 6u);
  EXPECT_EQ(recorder.types, (std::vector<u32>{200, 101, 102, 200, 103, 200}))
      << "each day's events run on their own day, after its first event";
  EXPECT_EQ(today, CGameDate(3, 0, 1500));
  EXPECT_EQ(owedDays, 0u);
}

TEST_F(SchedulerTest, RouteAllDueTakesEveryOwedDayAndAClientTakesNone) {
  TypeRecorder recorder;
  InstallOwedDays(2);
  scheduler.PostEvent(Dated(101, Tag(1), CGameDate(2, 0, 1500)), false);
  PlayNetworked(false);
  scheduler.RouteAllDue();
  EXPECT_TRUE(recorder.types.empty());
  EXPECT_EQ(owedDays, 2u);
  PlayNetworked(true);
  GetRouterHooks().hasGameStarted = [] { return false; };  // no day marks to send
  scheduler.RouteAllDue();
  EXPECT_EQ(recorder.types, (std::vector<u32>{200, 200, 101}));
  EXPECT_EQ(today, CGameDate(2, 0, 1500));
}

TEST_F(SchedulerTest, PumpRoutesEventsPostedDueNowInTheSamePass) {
  TypeRecorder recorder;
  recorder.onEvent = [](CQZEvent& e) {
    if (e.GetType() == 1) PostEventNow(Plain(2, Tag(1)));
  };
  scheduler.PostEvent(Plain(1, Tag(1)), true);
  EXPECT_EQ(scheduler.PumpDueEvents(), 2u);
  EXPECT_EQ(recorder.types, (std::vector<u32>{1, 2}));
}

TEST_F(SchedulerTest, PumpEndsAFrameThatAChainOfEventsWouldHoldForEver) {
  // The clock never moves: only the count of events ends the frame.
  TypeRecorder recorder;
  recorder.onEvent = [](CQZEvent& e) { PostEventNow(Plain(e.GetType() + 1, Tag(1))); };
  scheduler.PostEvent(Plain(0, Tag(1)), true);
  EXPECT_EQ(scheduler.PumpDueEvents(), kPumpEventLimit);
  ASSERT_EQ(recorder.types.size(), kPumpEventLimit);
  EXPECT_EQ(recorder.types.back(), kPumpEventLimit - 1);
  EXPECT_EQ(scheduler.Count(), 1u);  // the next link waits
  EXPECT_EQ(scheduler.PumpDueEvents(), kPumpEventLimit);  // and the next frame goes on with it
  EXPECT_EQ(recorder.types[kPumpEventLimit], kPumpEventLimit);
  EXPECT_EQ(recorder.types.back(), 2 * kPumpEventLimit - 1);
}

TEST_F(SchedulerTest, EventsBeyondThePumpsLimitRunTheNextFrameInTheirOrder) {
  TypeRecorder recorder;
  for (u32 type = 0; type < kPumpEventLimit + 3; ++type) scheduler.PostEvent(Plain(type, Tag(1)), true);
  scheduler.PostEvent(Dated(7, Tag(1), CGameDate(0, 0, 1499)), false);  // due since yesterday
  scheduler.PostEvent(Dated(8, Tag(1), CGameDate(1, 0, 1500)), false);  // due tomorrow
  EXPECT_EQ(scheduler.PumpDueEvents(), kPumpEventLimit);
  recorder.types.clear();
  EXPECT_EQ(scheduler.PumpDueEvents(), 4u);
  EXPECT_EQ(recorder.types, (std::vector<u32>{kPumpEventLimit, kPumpEventLimit + 1, kPumpEventLimit + 2, 7}));
  EXPECT_EQ(scheduler.Count(), 1u);
}

TEST_F(SchedulerTest, TheOutgoingListRefusesAFloodAndTellsTheSession) {
  static std::vector<u32> told;
  told.clear();
  GetSchedulerHooks().outgoingOverflow = [](u32 refused) { told.push_back(refused); };
  test::TraceCapture traces;
  for (u32 i = 0; i < kOutgoingPacketLimit + 5; ++i) RouteEventRemoteNow(Plain(CQZEVT_PING, kEventFlagStoreId));
  EXPECT_EQ(scheduler.OutgoingPackets().size(), kOutgoingPacketLimit);
  EXPECT_EQ(scheduler.RefusedPackets(), 5u);
  int floodTraces = 0;
  for (const std::string& line : traces.Lines()) floodTraces += line.find("outgoing packets: more than") == 0;
  EXPECT_EQ(floodTraces, 1);  // once a frame, not once a packet
  scheduler.SendOutgoingPackets();
  EXPECT_EQ(told, (std::vector<u32>{5}));
  EXPECT_EQ(scheduler.RefusedPackets(), 0u);
  // The next frame queues again, and a frame without a flood tells nothing.
  RouteEventRemoteNow(Plain(CQZEVT_PING, kEventFlagStoreId));
  EXPECT_EQ(scheduler.OutgoingPackets().size(), 1u);
  scheduler.SendOutgoingPackets();
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(SchedulerTest, InputEventsAreRoutedInOrderAndTheListEmptied) {
  TypeRecorder recorder;
  recorder.onEvent = [&](CQZEvent& e) {
    if (e.GetType() == 13) scheduler.AddInputEvent(Plain(14, Tag(1)));
  };
  for (u32 type : {17u, 13u, 20u}) scheduler.AddInputEvent(Plain(type, Tag(1)));
  scheduler.Clear();  // a game's teardown keeps the input
  EXPECT_EQ(scheduler.InputCount(), 3u);
  scheduler.RouteInputEvents();
  EXPECT_EQ(recorder.types, (std::vector<u32>{17, 13, 20, 14}));
  EXPECT_EQ(scheduler.InputCount(), 0u);
}

TEST_F(SchedulerTest, OutgoingPacketsAreStampedAndSentOnlyWhenNetworked) {
  static std::vector<std::vector<u8>> sent;
  sent.clear();
  GetSchedulerHooks().sendMessage = [](std::span<const u8> message) {
    sent.emplace_back(message.begin(), message.end());
  };

  RouteEventRemoteNow(Plain(CQZEVT_PING, kEventFlagStoreId));
  scheduler.SendOutgoingPackets();  // no networked session: dropped unsent
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(scheduler.OutgoingPackets().empty());

  GetSchedulerHooks().isNetworked = [] { return true; };
  RouteEventRemoteNow(Plain(CQZEVT_PING, kEventFlagStoreId));
  RouteEventRemoteNow(Plain(CQZEVT_TIMER_DATE, kEventFlagStoreId));
  today = CGameDate(3, 4, 1600);
  scheduler.SendOutgoingPackets();
  ASSERT_EQ(sent.size(), 2u);
  CEventBody first, second;
  // A ping travels with its 24-byte body.
  ASSERT_EQ(sent[0].size(), kPacketHeaderSize + 24u);
  std::memcpy(&first, sent[0].data() + kPacketHeaderSize, sizeof first);
  std::memcpy(&second, sent[1].data() + kPacketHeaderSize, sizeof second);
  EXPECT_EQ(first.type, CQZEVT_PING);
  EXPECT_EQ(second.type, CQZEVT_TIMER_DATE);
  EXPECT_EQ(second.receiver, kEventFlagStoreId);
  const CGameDate stamped = second.due;
  EXPECT_EQ(stamped, today);
  EXPECT_TRUE(scheduler.OutgoingPackets().empty());
}

TEST_F(SchedulerTest, ClearDeletesQueuedDatedAndOutgoingEvents) {
  scheduler.PostEvent(Plain(1, Tag(1)), true);
  scheduler.PostEvent(Dated(1, Tag(1), CGameDate(1, 1, 1600)), false);
  RouteEventRemoteNow(Plain(CQZEVT_PING, kEventFlagStoreId));
  scheduler.Clear();
  EXPECT_TRUE(scheduler.IsEmpty());
  EXPECT_TRUE(scheduler.QueueIsEmpty());
  EXPECT_TRUE(scheduler.OutgoingPackets().empty());
  EXPECT_EQ(scheduler.Peek(), nullptr);
  EXPECT_EQ(scheduler.PopDueEvent(), nullptr);
}

}  // namespace
}  // namespace qz
