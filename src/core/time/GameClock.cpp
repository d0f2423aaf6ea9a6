#include "core/time/GameClock.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/base/Diagnostics.h"
#include "core/events/Router.h"
#include "core/events/Scheduler.h"
#include "core/files/SettingsFile.h"
#include "core/files/TextDB.h"
#include "core/time/ClockEvents.h"

namespace qz {
namespace {

constexpr std::array<u32, kMaxGameSpeed + 1> kTicksPerDay = {512, 266, 133, 67, 34, 17, 11, 6};

CGameClock* g_clock = nullptr;
std::atomic<void (*)()> g_timerTickHook{nullptr};

u32 GameSpeed() {
  const CSettingsFile* settings = SettingsFile();
  return settings ? settings->Word(kWordGameSpeed) : kDefaultGameSpeed;
}

bool Holds(bool (*predicate)()) { return predicate && predicate(); }

void InstallHooks() {
  RouterHooks& router = GetRouterHooks();
  router.gameClock = [](CQZEvent& event) { return g_clock ? g_clock->HandleEvent(event) : kNotConsumed; };
  router.isClockTimerArmed = [] { return g_clock && g_clock->IsTimerArmed(); };
  router.resumeGameClock = [] {
    if (g_clock) g_clock->Resume();
  };
  SchedulerHooks& scheduler = GetSchedulerHooks();
  scheduler.currentDate = [] { return g_clock ? g_clock->GetDate() : CGameDate{}; };
  scheduler.clockTicks = [] { return g_clock ? g_clock->Ticks() : 0u; };
  scheduler.takeNextDay = [] { return g_clock && g_clock->TakeNextDay(); };
  scheduler.showsDayAlone = [] { return Holds(GetClockHooks().showsDayAlone); };
}

void RemoveHooks() {
  RouterHooks& router = GetRouterHooks();
  router.gameClock = nullptr;
  router.isClockTimerArmed = nullptr;
  router.resumeGameClock = nullptr;
  SchedulerHooks& scheduler = GetSchedulerHooks();
  scheduler.currentDate = nullptr;
  scheduler.clockTicks = nullptr;
  scheduler.takeNextDay = nullptr;
  scheduler.showsDayAlone = nullptr;
}

}  // namespace

u32 TicksPerDayAtSpeed(u32 speed) { return kTicksPerDay[speed <= kMaxGameSpeed ? speed : kDefaultGameSpeed]; }

ClockHooks& GetClockHooks() {
  static ClockHooks hooks;
  return hooks;
}

void SetTimerTickHook(void (*hook)()) { g_timerTickHook.store(hook); }

CGameDate GameClockDate() {
  const CGameClock* clock = GameClock();
  return clock ? clock->GetDate() : CGameDate{};
}

CGameClock* GameClock() { return g_clock; }

CGameClock::CGameClock(u32 intervalMs, std::unique_ptr<os::TickSource> source)
    : interval_(intervalMs), source_(std::move(source)) {}

// The source goes first: its destruction waits for a callback in progress,
// which still uses this clock.
CGameClock::~CGameClock() { source_.reset(); }

bool CGameClock::Start(u32 intervalMs) { return Start(intervalMs, os::MakeRealTickSource()); }

bool CGameClock::Start(u32 intervalMs, std::unique_ptr<os::TickSource> source) {
  if (g_clock) return false;
  g_clock = new CGameClock(intervalMs, std::move(source));
  InstallHooks();
  return g_clock->Arm();
}

bool CGameClock::Arm() {
  os::TimerCaps caps;
  if (!source_ || !source_->GetCaps(caps)) return false;
  // The finest resolution the device allows, but never below 1 ms.
  u32 period = std::max<u32>(caps.minPeriod, 1);
  period = std::min(period, caps.maxPeriod);
  source_->BeginPeriod(period);
  std::lock_guard<std::mutex> lock(timerLock_);
  timerId_.store(source_->SetOneShot(interval_, &CGameClock::OnTimer, this));
  return timerId_.load() != 0;
}

void CGameClock::Stop() {
  CGameClock* clock = g_clock;
  if (!clock) return;
  if (!clock->Disarm()) ReportCritical("Timer didn't shut down properly\r\n");
  RemoveHooks();
  g_clock = nullptr;
  delete clock;
}

bool CGameClock::Disarm() {
  std::lock_guard<std::mutex> lock(timerLock_);
  const u32 id = timerId_.exchange(0);
  if (id == 0) return false;
  if (source_) source_->Kill(id);
  return true;
}

void CGameClock::HaltTimer() { Disarm(); }

bool CGameClock::RestartTimer(u32 intervalMs) {
  Disarm();
  {
    std::lock_guard<std::mutex> lock(timerLock_);
    interval_ = intervalMs;
  }
  return Arm();
}

void CGameClock::OnTimer(u32 timerId, void* user) {
  if (user) static_cast<CGameClock*>(user)->Tick(timerId);
}

void CGameClock::Tick(u32 timerId) {
  std::lock_guard<std::mutex> lock(timerLock_);
  // A timer that is no longer the current one (killed by Stop) does nothing.
  if (timerId == 0 || timerId != timerId_.load()) return;
  source_->Kill(timerId);
  ticks_.fetch_add(1);
  if (running_.load() == 1) gameTicks_.fetch_add(1);
  if (void (*hook)() = g_timerTickHook.load()) hook();
  timerId_.store(source_->SetOneShot(interval_, &CGameClock::OnTimer, this));
}

void CGameClock::Resume() {
  const bool gameRunning = Holds(GetRouterHooks().isGameRunning);
  const ClockHooks& hooks = GetClockHooks();
  if (gameRunning && !Holds(hooks.isGameHeld) && !Holds(hooks.isPaused)) running_.store(1);
}

void CGameClock::StopAndClearGameTicks() {
  running_.store(0);
  gameTicks_.store(0);
  gameTicksAtLastStep_ = 0;
  dayFraction_ = 0;
  daysOwed_ = 0;
}

int CGameClock::HandleEvent(CQZEvent&) { return kNotConsumed; }

void CGameClock::Step() {
  daysSinceStep_ = 0;
  ticksPerDay_ = TicksPerDayAtSpeed(GameSpeed());
  const u32 gameTicks = gameTicks_.load();
  const u32 ticks = ticks_.load();
  // Differences of the counters, so that they survive wrap-around.
  const i32 elapsed = static_cast<i32>(ticks - ticksAtLastStep_);
  ticksAtLastStep_ = ticks;
  if (elapsed <= 0) return;

  RouteNow(std::make_unique<CTickAnimationsEvent>(static_cast<u32>(elapsed)));
  if (!IsHost()) return;

  // While an event is due, its time is dropped rather than saved up, so that
  // a burst of due events does not make the days race afterwards.
  const CQZEvent* top = GetScheduler().HeapTop();
  const bool eventDue = (top && !top->GetBody()->due.IsAfter(currentDate_)) || GetScheduler().HoldsDayDecisions();
  // A game-tick count set back (SetDate with an earlier date) gives no time,
  // rather than a negative fraction that would freeze the days.
  const i32 gameElapsed = static_cast<i32>(gameTicks - gameTicksAtLastStep_);
  if (!eventDue && gameElapsed > 0) dayFraction_ += static_cast<f32>(gameElapsed) / static_cast<f32>(ticksPerDay_);
  gameTicksAtLastStep_ = gameTicks;

  const i32 days = static_cast<i32>(dayFraction_);  // toward zero
  if (days <= 0) return;
  dayFraction_ -= static_cast<f32>(days);
  // A machine that falls behind does not race afterwards: beyond a step's
  // worth of days, time is lost.
  daysOwed_ = std::min(daysOwed_ + std::min(static_cast<u32>(days), kMaxDaysPerStep), kMaxDaysPerStep);
}

bool CGameClock::TakeNextDay() {
  if (daysOwed_ == 0 || !IsHost()) return false;
  // Time stopped during the frame (a pause, a dialog, a save) drops the days
  // still owed, as it drops the time itself.
  if (!IsRunning()) {
    daysOwed_ = 0;
    return false;
  }
  // A day the local player must see ends the frame: the next comes with the
  // next step. Only how many days a frame carries changes, never a day.
  if (daysSinceStep_ > 0 && Holds(GetClockHooks().showsDayAlone)) {
    daysOwed_ = 0;
    return false;
  }
  // The day's end and the next date go together: what the end decides is
  // queued due now, ahead of the date, so no frame or save falls between.
  if (const auto ended = GetClockHooks().dayEnded) ended();
  --daysOwed_;
  ++daysSinceStep_;
  PostEventEverywhereNow(std::make_unique<CTimerDateEvent>(1));
  return true;
}

void CGameClock::AddDays(u32 days) {
  if (days == 0) return;
  // A client takes what the host decides in these months and years, and in
  // the checks of the date being left, only after the date has done its own
  // work there (its ledgers rolled over, every country's month run); the
  // host then takes them at the same point.
  const CHostDecisionHold hold;
  // A frame falls on a different date on each machine of a network game, and
  // a frame may carry several dates when a machine catches up. The state's
  // own checks (a bankruptcy, the end of an alliance) therefore run here,
  // where every machine has routed exactly the same events.
  if (const auto done = GetClockHooks().dateDone) done();
  const CGameDate before = currentDate_;
  // 64 bits: a day count from a packet may be anything.
  const i64 target = static_cast<i64>(currentDate_.DayNumber()) + days;
  if (target > kLastGameDate.DayNumber()) {
    currentDate_ = kLastGameDate;
    return;
  }
  currentDate_ = target < kFirstGameDate.DayNumber() ? kFirstGameDate
                                                     : CGameDate::FromDayNumber(static_cast<i32>(target));
  if (currentDate_.month != before.month) {
    RouteNow(std::make_unique<CDateChangeEvent>(CQZEVT_TIMER_MONTH, currentDate_));
  }
  if (currentDate_.year != before.year) {
    RouteNow(std::make_unique<CDateChangeEvent>(CQZEVT_TIMER_YEAR, currentDate_));
    RouteNow(std::make_unique<CPlainEvent>(CQZEVT_UNNAMED_177, IdAll));
  }
}

void CGameClock::SetDate(const CGameDate& date) {
  const ClockHooks& hooks = GetClockHooks();
  const CGameDate start = hooks.startDate ? hooks.startDate() : kFirstGameDate;
  const i64 days = (static_cast<i64>(date.year - start.year) * kMonthsPerYear + (date.month - start.month)) *
                       kDaysPerMonth +
                   (date.day - start.day);
  // The count is a 32-bit counter; a date before the start wraps it, and the
  // step then sees no elapsed time.
  gameTicks_.store(static_cast<u32>(days * static_cast<i64>(ticksPerDay_)));
  currentDate_ = date;
}

std::string FormatDate(const CGameDate& date) {
  const int month = ((date.month % kMonthsPerYear) + kMonthsPerYear) % kMonthsPerYear;
  return FormatGameDate(date, TextDB().GetText(MonthNameKey(month)));
}

}  // namespace qz
