#pragma once
// CGameClock: the one clock of the program.
//
// A one-shot timer of 15 ms that re-arms itself from its callback counts
// ticks on the timer thread (os/system/TickSource.h); a second counter, the game
// ticks, moves only while game time runs. Both are atomic: the timer thread
// increments them, the main thread reads them. Everything else belongs to the
// main thread.
//
// Once a frame, Step tells the drawables how many ticks passed and, on the
// host only, turns game ticks into whole days at the rate of the game speed
// (at most 10 a step; time is dropped while a scheduled event is already
// due) and keeps them owed. The scheduler takes the owed days one at a time
// (TakeNextDay), each once everything due by today has been routed: the
// host sends every machine _CQZEVT_TIMER_DATE_ of one day. Every machine
// applies that event in the event-flag store, which calls AddDays: the date
// moves, held between 1 January 1492 and 1 January 1793, and new months and
// years are announced to all receivers. So the events of a day always run
// on their own day, whatever number of days a frame carries, and a client's
// date moves only when the host's days arrive.
//
// Start fills the router's clock hooks and the scheduler's date, tick and
// day hooks; Stop clears them.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/events/Event.h"
#include "core/time/GameDate.h"
#include "os/system/TickSource.h"

namespace qz {

inline constexpr u32 kClockIntervalMs = 15;
inline constexpr u32 kMaxDaysPerStep = 10;
inline constexpr u32 kInitialTicksPerDay = 66;
inline constexpr CGameDate kFirstGameDate{0, 0, 1492};
inline constexpr CGameDate kLastGameDate{0, 0, 1793};

// Whether a date is one the clock can show: its day and month in range and
// the date between the calendar's first and last day, both included.
constexpr bool IsInCalendar(const CGameDate& date) {
  return date.day >= 0 && date.day < kDaysPerMonth && date.month >= 0 && date.month < kMonthsPerYear &&
         date.IsAtOrAfter(kFirstGameDate) && kLastGameDate.IsAtOrAfter(date);
}

// The date itself when it is in the calendar, else the calendar's nearer end.
constexpr CGameDate HeldToCalendar(const CGameDate& date) {
  if (IsInCalendar(date)) return date;
  return date.DayNumber() < kFirstGameDate.DayNumber() ? kFirstGameDate : kLastGameDate;
}

// Game ticks per game day at speeds 0 to 7; a speed outside them counts as the
// default speed.
u32 TicksPerDayAtSpeed(u32 speed);

// What the clock asks of later subsystems. Unset: nothing holds game time,
// and the game starts on 1 January 1492.
struct ClockHooks {
  bool (*isGameHeld)() = nullptr;      // the game object's hold flag
  bool (*isPaused)() = nullptr;        // the local player's pause control
  CGameDate (*startDate)() = nullptr;  // the global game state's start date
  // The checks of the game's state that every machine makes once the date
  // being left has done all its work, before the clock moves on (see AddDays).
  void (*dateDone)() = nullptr;
  // On the host, once everything due by today has been routed and before
  // the next date is sent: the checks only the host makes (missions,
  // pirates, the world's events), decided after the day's dated events as
  // a client takes them behind its own.
  void (*dayEnded)() = nullptr;
  // Whether the local player must see the end of today before the next day
  // is taken (a battle of theirs began today or still runs): the host's
  // frame then ends after its first day, and the days it still owed are
  // dropped as a slow frame drops them. Unset: never.
  bool (*showsDayAlone)() = nullptr;
};
ClockHooks& GetClockHooks();

// The sound pattern player's per-tick play of its queued battle sounds. It
// runs on the timer thread (so it must not call the clock), which is why it
// is set apart from ClockHooks, atomically. Null: nothing.
void SetTimerTickHook(void (*hook)());

class CGameClock {
 public:
  // Creates the clock and arms its timer: with the real tick source, or with
  // the one given (the clock owns it). False when the timer capabilities
  // cannot be read or no timer could be set; the clock then exists without a
  // timer and never ticks. False too when a clock already exists, which is
  // left as it is.
  static bool Start(u32 intervalMs);
  static bool Start(u32 intervalMs, std::unique_ptr<os::TickSource> source);
  // Kills the timer (the critical box "Timer didn't shut down properly" when
  // there was none) and deletes the clock. No callback runs afterwards.
  static void Stop();

  // Halts the timer and keeps the clock with all its counts, for a video
  // that has the machine to itself; no tick is counted until RestartTimer.
  void HaltTimer();
  // Arms the timer again at the given period; false when none could be set
  // (the clock then goes on without ticks).
  bool RestartTimer(u32 intervalMs);

  // The timer callback (timer thread); user is the clock.
  static void OnTimer(u32 timerId, void* user);

  // Lets game time run when a game runs, the game object does not hold it
  // and the player has not paused.
  void Resume();
  // Game time stands still (deactivation, saving, pause, dialogs).
  void StopGameTime() { running_.store(0); }
  // The game is over: time stops and the game-tick counts start again.
  void StopAndClearGameTicks();

  // The per-frame step (main thread).
  void Step();
  // On the host while game time runs, one owed day: the day's end
  // (ClockHooks::dayEnded), then the date event of one day to every machine,
  // queued behind what the end decided. Answers
  // whether it did either; false (and, with game time stopped, or a day
  // already taken since the step while ClockHooks::showsDayAlone holds, the
  // owed days are dropped) otherwise.
  bool TakeNextDay();
  // Days counted by the steps and not yet taken.
  u32 DaysOwed() const { return daysOwed_; }
  // Adds days to the date and announces month and year changes.
  void AddDays(u32 days);
  // Sets the date and the game-tick count that matches it since the start
  // date; the global game state's loader calls it.
  void SetDate(const CGameDate& date);
  const CGameDate& GetDate() const { return currentDate_; }

  // The router offers every event for all receivers; the clock takes none.
  virtual int HandleEvent(CQZEvent& event);

  u32 Ticks() const { return ticks_.load(); }
  u32 GameTicks() const { return gameTicks_.load(); }
  u32 TicksAtLastStep() const { return ticksAtLastStep_; }
  u32 GameTicksAtLastStep() const { return gameTicksAtLastStep_; }
  u32 TicksPerDay() const { return ticksPerDay_; }
  f32 DayFraction() const { return dayFraction_; }
  bool IsRunning() const { return running_.load() != 0; }
  bool IsTimerArmed() const { return timerId_.load() != 0; }
  u32 Interval() const { return interval_; }

 protected:
  CGameClock(u32 intervalMs, std::unique_ptr<os::TickSource> source);
  virtual ~CGameClock();

 private:
  CGameClock(const CGameClock&) = delete;
  CGameClock& operator=(const CGameClock&) = delete;

  bool Arm();
  void Tick(u32 timerId);
  // Kills the pending timer; false when there was none.
  bool Disarm();

  u32 ticksPerDay_ = kInitialTicksPerDay;
  std::atomic<u32> gameTicks_{1};
  u32 gameTicksAtLastStep_ = 0;
  f32 dayFraction_ = 0;
  u32 daysOwed_ = 0;
  u32 daysSinceStep_ = 0;
  CGameDate currentDate_;
  std::atomic<u32> timerId_{0};
  std::atomic<u8> running_{0};
  std::atomic<u32> ticks_{1};
  u32 ticksAtLastStep_ = 1;
  u32 interval_;

  // Serialises the timer id between the callback's re-arming and Start/Stop.
  std::mutex timerLock_;
  std::unique_ptr<os::TickSource> source_;
};

// The clock between Start and Stop; null otherwise.
CGameClock* GameClock();

// The running clock's date; the zero date while no clock exists.
CGameDate GameClockDate();

// "%d %s %d": the day of the real month, the month's name from the text
// database ("JANUARY" ...) and the year.
std::string FormatDate(const CGameDate& date);

}  // namespace qz
