#include "core/time/GameClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EventCoreFixture.h"
#include "core/files/DataPath.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/objects/IdHolders.h"
#include "core/time/ClockEvents.h"
#include "os/system/VirtualTickSource.h"
#include "support/TestSupport.h"

namespace qz {
namespace {

// What reached the receivers: every event for all receivers seen by the game
// object, the tick counts the draw list was offered, the days applied.
struct Seen {
  static inline std::vector<u32> allTypes;
  static inline std::vector<CGameDate> routedOn;  // the clock's date as each of allTypes came
  static inline std::vector<CGameDate> announcedDates;
  static inline std::vector<u32> animationTicks;
  static inline std::vector<u32> appliedDays;
  static inline bool host = true;
  static inline bool held = false;
  static inline bool paused = false;
  static void Clear() {
    allTypes.clear();
    routedOn.clear();
    announcedDates.clear();
    animationTicks.clear();
    appliedDays.clear();
    host = true;
    held = paused = false;
  }
};

// Stands in for the event-flag store: applies _CQZEVT_TIMER_DATE_ as the store
// will, and records the days.
struct StoreStandIn : CNamedObject {
  StoreStandIn() : CNamedObject("event-flag store") {}
  int HandleEvent(CQZEvent& event) override {
    u32 days = 0;
    if (ReadTimerDateDays(event, days)) Seen::appliedDays.push_back(days);
    return ApplyTimerDateEvent(event);
  }
};

class GameClockTest : public test::EventCoreFixture {
 protected:
  void SetUp() override {
    EventCoreFixture::SetUp();
    Seen::Clear();
    SetSettingsFile(&settings);
    SetSpeed(7);
    GetClockHooks() = {};
    GetClockHooks().isGameHeld = [] { return Seen::held; };
    GetClockHooks().isPaused = [] { return Seen::paused; };
    GetClockHooks().startDate = [] { return CGameDate{0, 0, 1500}; };

    RouterHooks& router = GetRouterHooks();
    router.isGameRunning = [] { return true; };
    router.isHost = [] { return Seen::host; };
    router.gameObject = [](CQZEvent& event) {
      Seen::allTypes.push_back(event.GetType());
      Seen::routedOn.push_back(GameClockDate());
      if (event.GetSize() >= sizeof(CDateChangeBody)) {
        CGameDate date;
        std::memcpy(&date, event.GetBodyBytes() + offsetof(CDateChangeBody, date), sizeof date);
        Seen::announcedDates.push_back(date);
      }
      return kNotConsumed;
    };
    router.drawListOffer = [](CQZEvent& event) {
      Seen::animationTicks.push_back(static_cast<CTickAnimationsEvent&>(event).Elapsed());
      return kNotConsumed;
    };
    storeHolder = std::make_unique<CReceiverIdHolder>(&store);
    static CReceiverIdHolder* holder;
    holder = storeHolder.get();
    router.eventFlagStore = [] { return holder; };

    auto source = std::make_unique<os::VirtualTickSource>();
    timer = source.get();
    ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::move(source)));
    clock = GameClock();
    ASSERT_NE(clock, nullptr);
  }

  void TearDown() override {
    CGameClock::Stop();
    storeHolder.reset();
    SetSettingsFile(nullptr);
    GetClockHooks() = {};
    EventCoreFixture::TearDown();
  }

  void SetSpeed(u32 speed) { settings.SetWord(kWordGameSpeed, speed); }

  // Lets n timer ticks pass; game ticks count along while game time runs.
  void Tick(u32 n) { timer->Advance(n * kClockIntervalMs); }

  // One frame of the host: the step, then the due events are routed.
  void Frame() {
    clock->Step();
    GetScheduler().RouteAllDue();
  }

  // A frame after one tick with game time stopped: the speed is taken, what
  // went before is consumed, and the records start empty.
  void Settle() {
    clock->StopGameTime();
    Tick(1);
    Frame();
    GetScheduler().SendOutgoingPackets();
    Seen::allTypes.clear();
    Seen::routedOn.clear();
    Seen::announcedDates.clear();
    Seen::animationTicks.clear();
    Seen::appliedDays.clear();
  }

  CSettingsFile settings;
  StoreStandIn store;
  std::unique_ptr<CReceiverIdHolder> storeHolder;
  os::VirtualTickSource* timer = nullptr;
  CGameClock* clock = nullptr;
};

TEST_F(GameClockTest, StartsWithTheInitialCountersAndFillsTheHooks) {
  EXPECT_EQ(clock->TicksPerDay(), kInitialTicksPerDay);
  EXPECT_EQ(clock->Ticks(), 1u);
  EXPECT_EQ(clock->GameTicks(), 1u);
  EXPECT_EQ(clock->TicksAtLastStep(), 1u);
  EXPECT_EQ(clock->GameTicksAtLastStep(), 0u);
  EXPECT_FALSE(clock->IsRunning());
  EXPECT_TRUE(clock->IsTimerArmed());
  EXPECT_EQ(clock->GetDate(), CGameDate{});
  EXPECT_EQ(timer->period, 1u);

  Tick(3);
  EXPECT_EQ(clock->Ticks(), 4u);
  EXPECT_EQ(ClockTicks(), 4u);
  EXPECT_EQ(clock->GameTicks(), 1u) << "game time stands still until resumed";
  clock->SetDate({5, 2, 1500});
  EXPECT_EQ(CurrentGameDate(), (CGameDate{5, 2, 1500}));
}

TEST_F(GameClockTest, TicksPerDayFollowTheSpeedTable) {
  const u32 expected[] = {512, 266, 133, 67, 34, 17, 11, 6};
  for (u32 speed = 0; speed < 8; ++speed) EXPECT_EQ(TicksPerDayAtSpeed(speed), expected[speed]);
  EXPECT_EQ(TicksPerDayAtSpeed(99), TicksPerDayAtSpeed(kDefaultGameSpeed));
}

TEST_F(GameClockTest, OneDayPassesPerTicksPerDayOfTheSpeed) {
  for (const u32 speed : {7u, 0u}) {
    SCOPED_TRACE(speed);
    SetSpeed(speed);
    const u32 perDay = TicksPerDayAtSpeed(speed);
    clock->SetDate({0, 0, 1500});
    Settle();
    clock->Resume();

    Tick(perDay - 1);
    Frame();
    EXPECT_TRUE(Seen::appliedDays.empty());
    Tick(1);
    Frame();
    EXPECT_EQ(Seen::appliedDays, std::vector<u32>{1});
    EXPECT_EQ(clock->GetDate(), (CGameDate{1, 0, 1500}));
    clock->StopGameTime();
  }
}

TEST_F(GameClockTest, StepOwesTheDaysAndEachIsSentToEveryMachineAlone) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  Tick(6 * 3);
  clock->Step();
  EXPECT_TRUE(GetScheduler().IsEmpty()) << "nothing is sent before the day is taken";
  EXPECT_EQ(clock->DaysOwed(), 3u);

  ASSERT_TRUE(clock->TakeNextDay());
  EXPECT_EQ(clock->DaysOwed(), 2u);
  ASSERT_EQ(GetScheduler().Count(), 1u);
  const CQZEvent* posted = GetScheduler().Peek();
  EXPECT_EQ(posted->GetType(), CQZEVT_TIMER_DATE);
  EXPECT_EQ(posted->GetSize(), 24);
  EXPECT_EQ(posted->GetBody()->receiver, kEventFlagStoreId);
  EXPECT_EQ(posted->toNetwork, 1);
  EXPECT_EQ(posted->toLocal, 1);
  u32 days = 0;
  ASSERT_TRUE(ReadTimerDateDays(*posted, days));
  EXPECT_EQ(days, 1u);

  GetScheduler().RouteAllDue();
  EXPECT_EQ(GetScheduler().OutgoingPackets().size(), 3u) << "a copy of each day for the other machines";
  EXPECT_EQ(Seen::appliedDays, (std::vector<u32>{1, 1, 1})) << "and each applied here";
  EXPECT_EQ(clock->GetDate(), (CGameDate{3, 0, 1500}));
  EXPECT_EQ(clock->DaysOwed(), 0u);
  EXPECT_FALSE(clock->TakeNextDay());
}

TEST_F(GameClockTest, EachDayOfAFrameRunsItsDatedEventsOnItsOwnDate) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  // Events for all receivers, due on the 3rd, the 6th and (twice) the 10th.
  const std::pair<u32, CGameDate> dated[] = {
      {150, {2, 0, 1500}}, {151, {5, 0, 1500}}, {152, {9, 0, 1500}}, {153, {9, 0, 1500}}};
  for (const auto& [type, due] : dated) PostEventAt(test::Plain(type, IdAll), due);
  Tick(6 * 10);
  Frame();
  std::vector<std::pair<u32, CGameDate>> routed;
  for (std::size_t i = 0; i < Seen::allTypes.size(); ++i) {
    if (Seen::allTypes[i] >= 150 && Seen::allTypes[i] <= 153) routed.emplace_back(Seen::allTypes[i], Seen::routedOn[i]);
  }
  EXPECT_EQ(routed, (std::vector<std::pair<u32, CGameDate>>(std::begin(dated), std::end(dated))));
  EXPECT_EQ(Seen::appliedDays, std::vector<u32>(10, 1u));
}

TEST_F(GameClockTest, TimeStoppedInTheFrameDropsTheOwedDays) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  Tick(6 * 3);
  clock->Step();
  clock->StopGameTime();  // a pause clicked in the same frame
  GetScheduler().RouteAllDue();
  EXPECT_TRUE(Seen::appliedDays.empty());
  EXPECT_EQ(clock->DaysOwed(), 0u);
  clock->Resume();
  GetScheduler().RouteAllDue();
  EXPECT_TRUE(Seen::appliedDays.empty());
}

TEST_F(GameClockTest, AStallWorthTwentyFiveDaysSendsTen) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  Tick(6 * 25 + 3);  // 25.5 days
  Frame();
  EXPECT_EQ(Seen::appliedDays, std::vector<u32>(10, 1u));
  EXPECT_EQ(clock->GetDate(), (CGameDate{10, 0, 1500}));
  EXPECT_FLOAT_EQ(clock->DayFraction(), 0.5f) << "the other 15 days are lost";
}

TEST_F(GameClockTest, DaysOwedNeverExceedAStepsWorth) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  for (int frame = 0; frame < 3; ++frame) {
    Tick(6 * 7);
    clock->Step();  // nobody takes them
  }
  EXPECT_EQ(clock->DaysOwed(), kMaxDaysPerStep);
}

TEST_F(GameClockTest, GameTicksAreDroppedWhileADatedEventIsDue) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  PostEventAt(test::Plain(CQZEVT_TIMER_TICK_LOOP, {IdKind::kRegistered, 1}), {0, 0, 1500});  // due today
  Tick(6 * 4);
  clock->Step();
  EXPECT_FLOAT_EQ(clock->DayFraction(), 0.0f);
  EXPECT_EQ(clock->DaysOwed(), 0u) << "no days owed";

  GetScheduler().RouteAllDue();  // the due event leaves; the dropped time stays lost
  Tick(6);
  Frame();
  EXPECT_EQ(Seen::appliedDays, std::vector<u32>{1});
}

TEST_F(GameClockTest, AnEventDueLaterDoesNotStopTheDays) {
  clock->SetDate({0, 0, 1500});
  Settle();
  clock->Resume();
  PostEventAt(test::Plain(CQZEVT_TIMER_TICK_LOOP, {IdKind::kRegistered, 1}), {1, 0, 1500});
  Tick(6);
  clock->Step();
  EXPECT_EQ(clock->DaysOwed(), 1u);
}

TEST_F(GameClockTest, AClientRoutesAnimationTicksButSendsNoDays) {
  Seen::host = false;
  clock->SetDate({0, 0, 1500});
  clock->Resume();
  Tick(6 * 5);
  Frame();
  EXPECT_FALSE(Seen::animationTicks.empty());
  EXPECT_TRUE(Seen::appliedDays.empty());
  EXPECT_TRUE(GetScheduler().OutgoingPackets().empty());
  EXPECT_EQ(clock->GetDate(), (CGameDate{0, 0, 1500}));
}

TEST_F(GameClockTest, AnimationTicksCarryTheElapsedTicksPastTheRouter) {
  Tick(4);
  clock->Step();
  clock->Step();  // nothing elapsed: nothing built
  EXPECT_EQ(Seen::animationTicks, std::vector<u32>{4});
  EXPECT_TRUE(Seen::allTypes.empty()) << "the tick-animation event reaches the draw list only";
}

TEST_F(GameClockTest, AYearChangeAnnouncesMonthThenYearThen177) {
  clock->SetDate({28, 11, 1599});
  clock->AddDays(3);
  EXPECT_EQ(clock->GetDate(), (CGameDate{1, 0, 1600}));
  EXPECT_EQ(Seen::allTypes, (std::vector<u32>{CQZEVT_TIMER_MONTH, CQZEVT_TIMER_YEAR, CQZEVT_UNNAMED_177}));
  EXPECT_EQ(Seen::announcedDates, (std::vector<CGameDate>{{1, 0, 1600}, {1, 0, 1600}}));
}

// What the host decides while the countries take their month (money given on
// the last day of a year, a revolt) waits for the year to turn, as a client
// takes it only after its own date has run.
TEST_F(GameClockTest, DecisionsMadeInTheMonthAreRoutedAfterTheYearTurns) {
  GetRouterHooks().gameObject = [](CQZEvent& event) {
    Seen::allTypes.push_back(event.GetType());
    if (event.GetType() == CQZEVT_TIMER_MONTH) RouteEventEverywhereNow(test::Plain(CQZEVT_PING, IdAll));
    return kNotConsumed;
  };
  clock->SetDate({28, 11, 1599});
  clock->AddDays(3);
  EXPECT_FALSE(HostDecisionsHeld());
  EXPECT_EQ(Seen::allTypes, (std::vector<u32>{CQZEVT_TIMER_MONTH, CQZEVT_TIMER_YEAR, CQZEVT_UNNAMED_177}));
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Seen::allTypes,
            (std::vector<u32>{CQZEVT_TIMER_MONTH, CQZEVT_TIMER_YEAR, CQZEVT_UNNAMED_177, CQZEVT_PING}));
}

// The state's own checks run once for each date the clock leaves, with that
// date, before the new date's month: a frame that carries three dates runs
// them three times, a frame without a date not at all.
TEST_F(GameClockTest, TheDatesChecksRunOnceForEachDateLeftBeforeTheMonth) {
  static std::vector<CGameDate> checked;
  checked.clear();
  GetClockHooks().dateDone = [] {
    checked.push_back(GameClockDate());
    Seen::allTypes.push_back(0);
    RouteEventEverywhereNow(test::Plain(CQZEVT_PING, IdAll));  // a decision: after the date's work
  };
  GetRouterHooks().gameObject = [](CQZEvent& event) {
    Seen::allTypes.push_back(event.GetType());
    return kNotConsumed;
  };
  clock->SetDate({28, 4, 1600});
  clock->AddDays(1);
  clock->AddDays(0);  // moves nothing, checks nothing
  clock->AddDays(1);
  GetClockHooks().dateDone = nullptr;
  EXPECT_EQ(checked, (std::vector<CGameDate>{{28, 4, 1600}, {29, 4, 1600}}));
  EXPECT_EQ(clock->GetDate(), (CGameDate{0, 5, 1600}));
  EXPECT_EQ(Seen::allTypes, (std::vector<u32>{0, 0, CQZEVT_TIMER_MONTH}));
  GetScheduler().RouteAllDue();
  EXPECT_EQ(Seen::allTypes, (std::vector<u32>{0, 0, CQZEVT_TIMER_MONTH, CQZEVT_PING, CQZEVT_PING}));
}

TEST_F(GameClockTest, AMonthChangeAnnouncesTheMonthOnly) {
  clock->SetDate({25, 4, 1600});
  clock->AddDays(3);
  EXPECT_TRUE(Seen::allTypes.empty());
  clock->AddDays(3);
  EXPECT_EQ(Seen::allTypes, std::vector<u32>{CQZEVT_TIMER_MONTH});
  EXPECT_EQ(Seen::announcedDates, std::vector<CGameDate>{(CGameDate{1, 5, 1600})});
}

TEST_F(GameClockTest, TheDateHoldsAtTheUpperBound) {
  clock->SetDate({25, 11, 1792});
  clock->AddDays(5);  // exactly 1 January 1793: announced
  EXPECT_EQ(clock->GetDate(), kLastGameDate);
  EXPECT_EQ(Seen::allTypes, (std::vector<u32>{CQZEVT_TIMER_MONTH, CQZEVT_TIMER_YEAR, CQZEVT_UNNAMED_177}));

  Seen::allTypes.clear();
  clock->AddDays(1);
  clock->AddDays(0xFFFFFFFFu);  // any count from a packet
  EXPECT_EQ(clock->GetDate(), kLastGameDate);
  EXPECT_TRUE(Seen::allTypes.empty());

  clock->SetDate({25, 11, 1792});
  clock->AddDays(10);  // past the bound: held there, no announcement
  EXPECT_EQ(clock->GetDate(), kLastGameDate);
  EXPECT_TRUE(Seen::allTypes.empty());
}

TEST_F(GameClockTest, TheDateIsRaisedToTheLowerBound) {
  clock->AddDays(1);  // from the all-zero date of a new clock
  EXPECT_EQ(clock->GetDate(), kFirstGameDate);
  EXPECT_EQ(Seen::allTypes, (std::vector<u32>{CQZEVT_TIMER_YEAR, CQZEVT_UNNAMED_177}));
}

TEST_F(GameClockTest, SetDateCountsGameTicksFromTheStartDate) {
  Settle();  // ticks per day 6; the last step took game tick 1
  ASSERT_EQ(clock->GameTicksAtLastStep(), 1u);
  clock->SetDate({0, 1, 1500});
  EXPECT_EQ(clock->GameTicks(), 30u * 6u);
  EXPECT_EQ(clock->GetDate(), (CGameDate{0, 1, 1500}));

  Tick(1);  // the step needs an elapsed clock tick
  clock->Step();
  clock->Resume();
  GetScheduler().RouteAllDue();
  // (180 - 1) / 6 days and a sixth left over: 10 are sent, the whole days
  // beyond are lost.
  EXPECT_EQ(Seen::appliedDays, std::vector<u32>(10, 1u));
  EXPECT_GE(clock->DayFraction(), 0.0f);
  EXPECT_LT(clock->DayFraction(), 1.0f);
  EXPECT_EQ(clock->GameTicksAtLastStep(), 180u);
}

TEST_F(GameClockTest, GameTicksSinceStartUseTheClocksTicksPerDay) {
  Settle();  // ticks per day 6, the start 1 January 1500
  EXPECT_EQ((CGameDate{0, 1, 1500}).GameTicksSinceStart(), 180);  // 30 days
  EXPECT_EQ((CGameDate{0, 0, 1500}).GameTicksSinceStart(), 0);
  EXPECT_EQ((CGameDate{29, 11, 1499}).GameTicksSinceStart(), -6);
  EXPECT_EQ((CGameDate{3, 0, 1501}).GameTicksSinceStart(), (360 + 3) * 6);
  // What SetDate stores is the same count.
  clock->SetDate({7, 2, 1500});
  EXPECT_EQ(static_cast<i32>(clock->GameTicks()), (CGameDate{7, 2, 1500}).GameTicksSinceStart());
}

TEST(GameTicksSinceStart, WithoutAClockTheInitialTicksPerDayFromThe1492Start) {
  ASSERT_EQ(GameClock(), nullptr);
  const ClockHooks saved = GetClockHooks();
  GetClockHooks() = {};
  EXPECT_EQ((CGameDate{0, 1, 1492}).GameTicksSinceStart(), 30 * 66);
  EXPECT_EQ((CGameDate{1, 0, 1492}).GameTicksSinceStart(), 66);
  GetClockHooks() = saved;
}

TEST_F(GameClockTest, AnEarlierDateGivesNoElapsedGameTime) {
  Settle();
  clock->SetDate({0, 0, 1501});
  Settle();
  clock->SetDate({0, 0, 1500});  // a new game: the count starts again below the last step's
  Tick(1);
  Frame();
  EXPECT_TRUE(Seen::appliedDays.empty());
  clock->Resume();
  Tick(6);
  Frame();
  EXPECT_EQ(Seen::appliedDays, std::vector<u32>{1}) << "days run again at once";
}

TEST_F(GameClockTest, ResumeLetsGameTimeRunOnlyWhenNothingHoldsIt) {
  struct Case {
    bool gameRunning, held, paused, runs;
  };
  for (const Case c : {Case{true, false, false, true}, Case{false, false, false, false},
                       Case{true, true, false, false}, Case{true, false, true, false}}) {
    clock->StopGameTime();
    static bool running;
    running = c.gameRunning;
    GetRouterHooks().isGameRunning = [] { return running; };
    Seen::held = c.held;
    Seen::paused = c.paused;
    clock->Resume();
    EXPECT_EQ(clock->IsRunning(), c.runs);
  }
}

TEST_F(GameClockTest, StartGameTimerResumesTheArmedClockThroughTheRouter) {
  Seen::held = false;
  GetRouterHooks().clearGameHold = [] { Seen::allTypes.push_back(9999); };
  EXPECT_EQ(RouteNow(test::Plain(CQZEVT_START_GAME_TIMER, IdAll)), kConsumed);
  EXPECT_TRUE(clock->IsRunning());
  Tick(2);
  EXPECT_EQ(clock->GameTicks(), 3u);
}

TEST_F(GameClockTest, ATimerThatIsNoLongerCurrentDoesNothing) {
  CGameClock::OnTimer(12345, clock);
  EXPECT_EQ(clock->Ticks(), 1u);
  Tick(1);
  EXPECT_EQ(clock->Ticks(), 2u);
  EXPECT_EQ(timer->PendingCount(), 1u) << "the timer re-armed itself once";
}

TEST_F(GameClockTest, ApplyTimerDateIgnoresOtherBodies) {
  clock->SetDate({0, 0, 1500});
  CPlainEvent shortBody(CQZEVT_TIMER_DATE, kEventFlagStoreId);
  EXPECT_EQ(ApplyTimerDateEvent(shortBody), kNotConsumed);
  CDateChangeEvent other(CQZEVT_TIMER_MONTH, {0, 0, 1600});
  ApplyTimerDateEvent(other);
  EXPECT_EQ(clock->GetDate(), (CGameDate{0, 0, 1500}));
  ApplyTimerDateEvent(CTimerDateEvent(4));
  EXPECT_EQ(clock->GetDate(), (CGameDate{4, 0, 1500}));
}

TEST(GameClockEventsTest, BodiesHaveTheirWireSizes) {
  EXPECT_EQ(CTimerDateEvent(3).GetSize(), 24);
  EXPECT_EQ(CDateChangeEvent(CQZEVT_TIMER_YEAR, {}).GetSize(), 28);
  EXPECT_EQ(CTickAnimationsEvent(1).GetSize(), 24);

  const CDateChangeEvent month(CQZEVT_TIMER_MONTH, {7, 3, 1650});
  const u8* bytes = month.GetBodyBytes();
  u32 type = 0;
  std::memcpy(&type, bytes, 4);
  EXPECT_EQ(type, CQZEVT_TIMER_MONTH);
  EXPECT_EQ(bytes[24], 7);
  EXPECT_EQ(bytes[25], 3);
  i16 year = 0;
  std::memcpy(&year, bytes + 26, 2);
  EXPECT_EQ(year, 1650);
  EXPECT_EQ(month.GetBody()->receiver, IdAll);
  EXPECT_TRUE(month.GetBody()->due.IsDueNow());
}

class GameClockStartTest : public test::EventCoreFixture {
 protected:
  void TearDown() override {
    CGameClock::Stop();
    EventCoreFixture::TearDown();
  }
};

TEST_F(GameClockStartTest, TheResolutionIsTheDeviceMinimumButAtLeastOneMillisecond) {
  struct Case {
    u32 min, max, period;
  };
  test::CriticalBoxRecorder boxes;  // the last device cannot set the timer
  for (const Case c : {Case{0, 100, 1}, Case{5, 100, 5}, Case{20, 10, 10}}) {
    auto source = std::make_unique<os::VirtualTickSource>();
    source->caps = {c.min, c.max};
    const os::VirtualTickSource* timer = source.get();
    CGameClock::Start(kClockIntervalMs, std::move(source));
    EXPECT_EQ(timer->period, c.period) << c.min << " " << c.max;
    CGameClock::Stop();
  }
}

TEST_F(GameClockStartTest, AFailedStartLeavesAClockThatNeverTicks) {
  test::CriticalBoxRecorder boxes;
  for (const bool capsFail : {true, false}) {
    auto source = std::make_unique<os::VirtualTickSource>();
    source->capsFail = capsFail;
    source->setFails = !capsFail;
    os::VirtualTickSource* timer = source.get();
    EXPECT_FALSE(CGameClock::Start(kClockIntervalMs, std::move(source)));
    ASSERT_NE(GameClock(), nullptr);
    EXPECT_FALSE(GameClock()->IsTimerArmed());
    timer->Advance(1000);
    EXPECT_EQ(GameClock()->Ticks(), 1u);
    CGameClock::Stop();
    EXPECT_EQ(GameClock(), nullptr);
  }
  EXPECT_EQ(boxes.Messages(), (std::vector<std::string>{"Timer didn't shut down properly\r\n",
                                                        "Timer didn't shut down properly\r\n"}));
}

TEST_F(GameClockStartTest, ASecondStartLeavesTheRunningClock) {
  ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::make_unique<os::VirtualTickSource>()));
  CGameClock* first = GameClock();
  EXPECT_FALSE(CGameClock::Start(kClockIntervalMs, std::make_unique<os::VirtualTickSource>()));
  EXPECT_EQ(GameClock(), first);
}

TEST_F(GameClockStartTest, StopClearsTheHooks) {
  test::CriticalBoxRecorder boxes;
  ASSERT_TRUE(CGameClock::Start(kClockIntervalMs, std::make_unique<os::VirtualTickSource>()));
  EXPECT_NE(GetRouterHooks().gameClock, nullptr);
  CGameClock::Stop();
  EXPECT_EQ(GetRouterHooks().gameClock, nullptr);
  EXPECT_EQ(GetRouterHooks().isClockTimerArmed, nullptr);
  EXPECT_EQ(GetSchedulerHooks().clockTicks, nullptr);
  EXPECT_TRUE(boxes.Messages().empty());
}

// Real time: only "at least this many ticks, eventually" is asserted.
TEST_F(GameClockStartTest, TheRealTimerTicksUntilStopped) {
  test::CriticalBoxRecorder boxes;
  ASSERT_TRUE(CGameClock::Start(kClockIntervalMs));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (GameClock()->Ticks() < 6 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(GameClock()->Ticks(), 6u);
  CGameClock::Stop();
  EXPECT_EQ(GameClock(), nullptr);
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST(FormatDateTest, UsesTheRealMonthDayAndTheMonthName) {
  SetDataRoot(test::TestDataDir());
  TextDB().Load(0);
  SetDataRoot(".");
  EXPECT_EQ(FormatDate({29, 1, 1492}), "28 February 1492");
  EXPECT_EQ(FormatDate({0, 11, 1700}), "1 December 1700");
  EXPECT_EQ(FormatDate({29, 0, 1600}), "30 January 1600");
}

}  // namespace
}  // namespace qz
