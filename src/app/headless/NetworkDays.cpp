#include "app/headless/NetworkDays.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/shell/AppState.h"
#include "app/headless/HeadlessDays.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/NetworkStart.h"
#include "app/shell/ShellHooks.h"
#include "app/hash/StateHash.h"
#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/saves/SaveGameWriter.h"
#include "core/time/GameClock.h"
#include "frontend/net/NetService.h"
#include "frontend/net/NetSession.h"
#include "platform/drawables/ChatDisplay.h"
#include "reports/console/Console.h"
#include "core/events/Scheduler.h"
#include "core/input/InputEvents.h"
#include "reports/messages/PauseControl.h"
#include "reports/network/PlayerLagDialog.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

using Clock = std::chrono::steady_clock;

// The lobby and the handshake wait for the other processes; a game whose
// peers never come ends here (a loaded machine may take minutes).
constexpr auto kStartPatience = std::chrono::seconds(180);
// How long a client waits for the host's next packet before it gives up.
constexpr auto kClientPatience = std::chrono::seconds(120);
// A host holds its days back while a client has this much still to read.
constexpr std::size_t kBacklogBytes = 1u << 20;
// Frames enough for the host to finish a day's events before it leaves.
constexpr u32 kFinishingFrames = 100;
// When a paced run types QZ_CONSOLE's lines.
constexpr i64 kConsoleSecond = 2;

void Rest() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool WaitForTheGame(CHeadlessRun& run) {
  const auto until = Clock::now() + kStartPatience;
  while (!HeadlessGameRuns() && !App().quitRequested && Clock::now() < until) {
    run.RunFrames(1, 1);
    Rest();
  }
  return HeadlessGameRuns();
}

bool SessionOpen() {
  const CNetSession* session = NetSession();
  return session && session->IsOpen();
}

bool Behind() {
  const CNetSession* session = NetSession();
  return session && session->Layer().LargestQueue() > kBacklogBytes;
}

// Whether today still holds work on this machine: events due now, the
// decisions the host holds for the day's end, or a dated event due by today.
bool TodayUnfinished() {
  const CScheduler& scheduler = GetScheduler();
  if (!scheduler.QueueIsEmpty()) return true;
  const CQZEvent* top = scheduler.HeapTop();
  return top != nullptr && GameClock()->GetDate().IsAtOrAfter(top->GetBody()->due);
}

// A frame's pump may stop inside a day. Before it leaves, the host finishes
// that day as it would before its next date: the day's events, its mark and
// the decisions it held for the day's end (a battle day's outcome among
// them), so that its clients can end in the same day's state.
void FinishTheDay(CHeadlessRun& run) {
  for (u32 frame = 0; frame < kFinishingFrames && GameClock() && SessionOpen() && TodayUnfinished(); ++frame) {
    run.RunFrames(1, 0);
  }
  if (GameClock() && SessionOpen()) run.RunFrames(1, 0);
}

i32 HostDays(CHeadlessRun& run, u32 days) {
  const i32 first = GameClock()->GetDate().DayNumber();
  i32 passed = 0;
  while (passed < static_cast<i32>(days) && GameClock() && SessionOpen()) {
    if (Behind()) {
      run.RunFrames(1, 0);
      Rest();
      continue;
    }
    const u32 step = std::min(DaysPerFrame(), days - static_cast<u32>(passed));
    run.RunFrames(1, GameClock()->TicksPerDay() * step);
    if (!GameClock()) break;
    passed = GameClock()->GetDate().DayNumber() - first;
  }
  FinishTheDay(run);
  return passed;
}

// The host's leaving is the end of what it sent: the session is lost only
// after its last packet, and one more frame routes what came with it.
i32 ClientDays(CHeadlessRun& run) {
  const i32 first = GameClock()->GetDate().DayNumber();
  auto heard = Clock::now();
  u64 taken = NetSession()->MessagesTaken();
  while (SessionOpen() && GameClock() && Clock::now() - heard < kClientPatience) {
    run.RunFrames(1, 0);
    if (const u64 now = NetSession()->MessagesTaken(); now != taken) {
      taken = now;
      heard = Clock::now();
    } else {
      Rest();
    }
  }
  run.RunFrames(2, 0);
  return GameClock() ? GameClock()->GetDate().DayNumber() - first : 0;
}

// The seconds of QZ_PACED, 0 when unset.
u32 PacedSeconds() {
  const char* paced = std::getenv("QZ_PACED");
  return paced ? static_cast<u32>(std::min<unsigned long>(std::strtoul(paced, nullptr, 10), 3600)) : 0;
}

i32 DayNumber() { return GameClock() ? GameClock()->GetDate().DayNumber() : 0; }

// The chat lines this machine shows, printed as "chat: LINE" too.
void (*gShownChat)(std::string_view line) = nullptr;

void PrintChat(std::string_view line) {
  std::printf("chat: %.*s\n", static_cast<int>(line.size()), line.data());
  if (gShownChat) gShownChat(line);
}

// What QZ_PAUSE_AT's entries are counted from on this machine: the date
// it started with, the first second its date stood days past that, and the
// first second it showed the pause held (counted in); -1 while not yet.
struct PauseMarks {
  i32 firstDate = 0;
  std::vector<std::pair<i32, i64>> dateMoved;
  i64 heldAt = -1;
};

// The second one QZ_PAUSE_AT entry falls due ("8": second 8; "d2": the
// first second this machine's date stands two days past the one it started
// with; "+3": three seconds after the first second this machine showed the
// pause held); -1 while its mark has not come.
i64 DueSecond(std::string_view entry, const PauseMarks& marks) {
  const char kind = entry.empty() ? '\0' : entry.front();
  if (kind == '+' || kind == 'd') entry.remove_prefix(1);
  i64 value = 0;
  for (const char digit : entry) {
    if (digit < '0' || digit > '9' || value > 100000) return -1;
    value = value * 10 + (digit - '0');
  }
  if (entry.empty()) return -1;
  if (kind == '+') return marks.heldAt < 0 ? -1 : marks.heldAt + value;
  if (kind != 'd') return value;
  for (const auto& [days, second] : marks.dateMoved) {
    if (days == value) return second;
  }
  return -1;
}

// Notes the marks this second shows: the days the date has moved so far
// (each first second once) and whether the pause now holds.
void NoteMarks(i64 second, PauseMarks& marks) {
  const i32 days = DayNumber() - marks.firstDate;
  for (i32 day = marks.dateMoved.empty() ? 1 : marks.dateMoved.back().first + 1; day <= days; ++day) {
    marks.dateMoved.emplace_back(day, second);
  }
  const CPauseControl* pause = GetPauseControl();
  if (marks.heldAt < 0 && pause && pause->IsPaused() && !pause->countingIn) marks.heldAt = second;
}

// The player presses the pause button for each QZ_PAUSE_AT entry (',' between
// them) that fell due after second `after` and by `second`, printing "pause
// pressed at S"; a loaded machine may skip a second, and what was due in it
// comes now.
void PressPauseDue(i64 after, i64 second, const PauseMarks& marks) {
  const char* list = std::getenv("QZ_PAUSE_AT");
  std::string_view rest = list ? list : "";
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(','), rest.size());
    const i64 due = DueSecond(rest.substr(0, end), marks);
    if (due > after && due <= second) {
      PostPlayerPauseEverywhere();
      std::printf("pause pressed at %lld\n", static_cast<long long>(second));
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

// The pause line this machine shows, when it shows one.
void PrintPause(i64 second) {
  const CPauseControl* pause = GetPauseControl();
  if (!pause || !pause->IsPaused()) return;
  const std::string line = pause->countingIn ? FormatText(TextDB().GetText("PAUSETIMEOUT"), {pause->SecondsLeft()})
                                             : pause->text;
  std::printf("pause at %lld: %s\n", static_cast<long long>(second), line.c_str());
}

// QZ_CONSOLE's lines, ';' between them, typed into the console one after
// the other; what each prints is printed as "console: LINE".
void RunConsoleLines() {
  const char* lines = std::getenv("QZ_CONSOLE");
  CConsole* console = Console();
  if (!lines || !console) return;
  std::string_view rest = lines;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    console->SetInput(rest.substr(0, end));
    const i32 before = console->LineCount();
    console->Execute();
    for (i32 i = std::min(console->LineCount() - before, CConsole::kHistorySize) - 1; i >= 0; --i) {
      if (const CConsole::Line* line = console->LineAt(i)) std::printf("console: %s\n", line->text.c_str());
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

// The button of the player lag dialog QZ_LAG_PRESS names ("save", "drop"
// or "wait"); null for none.
CButton* LagButtonNamed(const CPlayerLagDialog& dialog) {
  const char* press = std::getenv("QZ_LAG_PRESS");
  const std::string_view name = press ? press : "";
  if (name == "save") return dialog.SaveQuitButton();
  if (name == "drop") return dialog.DropButton();
  if (name == "wait") return dialog.WaitButton();
  return nullptr;
}

// The player presses QZ_LAG_PRESS's button once the dialog has been open
// two seconds, and once it takes clicks: a click at its middle, through
// the input queue as the mouse's would come.
void PressLagButton(i64 second, i64 openedAt, bool& pressed) {
  const CPlayerLagDialog* dialog = CurrentPlayerLagDialog();
  CButton* button = dialog ? LagButtonNamed(*dialog) : nullptr;
  if (pressed || !button || button->disabled || second < openedAt + 2) return;
  pressed = true;
  for (const u32 type : {CQZEVT_MOUSEMOVE, CQZEVT_MOUSELBDOWN, CQZEVT_MOUSELBUP}) {
    auto click = std::make_unique<CInputEvent>(type, IdAll);
    click->Input().x = button->x + button->GetWidth() / 2;
    click->Input().y = button->y + button->GetHeight() / 2;
    GetScheduler().AddInputEvent(std::move(click));
  }
  std::printf("lag pressed %s at %lld\n", std::getenv("QZ_LAG_PRESS"), static_cast<long long>(second));
}

// What the open dialog shows, printed when it changes: the silent players
// ("lag lists at S: NAME, NAME") and, on a client that asked the host to
// save and quit, the wait for its end ("lag asked host at S") and its
// release when none came ("lag released at S").
struct LagShown {
  std::string names;
  bool asked = false;
};

void PrintLagChanges(i64 second, LagShown& shown) {
  const CPlayerLagDialog* dialog = CurrentPlayerLagDialog();
  if (!dialog) return;
  std::string names;
  for (const LagPlayerRecord& record : dialog->Listed()) names += (names.empty() ? "" : ", ") + record.name;
  const long long at = static_cast<long long>(second);
  if (names != shown.names) std::printf("lag lists at %lld: %s\n", at, names.c_str());
  shown.names = std::move(names);
  if (dialog->AskedHost() != shown.asked) std::printf("lag %s at %lld\n", shown.asked ? "released" : "asked host", at);
  shown.asked = dialog->AskedHost();
}

// The game's end as this machine shows it: "game ended at date D winner W"
// (-1: nobody won).
std::function<void()> gShowEndOfGame;

void PrintGameEnd() {
  const auto winner = GetFrameHooks().gameWinner;
  std::printf("game ended at date %d winner %d\n", DayNumber(), winner ? static_cast<i32>(winner()) : 0);
  std::fflush(stdout);
  if (gShowEndOfGame) gShowEndOfGame();
}

// Chat lines and the game's end are printed from the start on: a machine
// still loading hears what a faster one says at its second 2.
void PrintChatAndEnd() {
  gShownChat = GetChatHooks().addToMessageLog;
  GetChatHooks().addToMessageLog = &PrintChat;
  gShowEndOfGame = GetFrameHooks().showEndOfGame;
  GetFrameHooks().showEndOfGame = &PrintGameEnd;
}

// Real time: the wall clock's 15 ms ticks go to the game clock frame by
// frame, whatever a stop in between did to them.
i32 PacedDays(CHeadlessRun& run, u32 seconds) {
  const i32 first = DayNumber();
  const auto began = Clock::now();
  auto fed = began;
  i64 secondShown = -1;
  i64 lagOpenedAt = 0;
  bool lag = false;
  bool pressed = false;
  LagShown lagShown;
  PauseMarks marks{first, {}, -1};
  while (GameClock() && SessionOpen() && Clock::now() - began < std::chrono::seconds(seconds)) {
    const auto now = Clock::now();
    const i64 ticks = std::chrono::duration_cast<std::chrono::milliseconds>(now - fed).count() / kClockIntervalMs;
    fed += std::chrono::milliseconds(ticks * kClockIntervalMs);
    run.RunFrames(1, static_cast<u32>(ticks));
    const i64 second = std::chrono::duration_cast<std::chrono::seconds>(now - began).count();
    if (App().lagDialogShown != lag) {
      lag = App().lagDialogShown;
      lagOpenedAt = second;
      pressed = false;
      lagShown = {};
      std::printf("lag %s at %lld date %d\n", lag ? "open" : "closed", static_cast<long long>(second), DayNumber());
    }
    if (lag) PrintLagChanges(second, lagShown);
    if (lag) PressLagButton(second, lagOpenedAt, pressed);
    if (second != secondShown) {
      // A loaded machine may skip a second: what was due in it comes now.
      if (secondShown < kConsoleSecond && second >= kConsoleSecond) RunConsoleLines();
      NoteMarks(second, marks);
      PressPauseDue(secondShown, second, marks);
      PrintPause(second);
      secondShown = second;
      std::printf("at %lld date %d\n", static_cast<long long>(second), DayNumber());
    }
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return DayNumber() - first;
}

}  // namespace

int RunNetworkDays(CHeadlessRun& run, u32 days) {
  const u32 paced = PacedSeconds();
  // Days as fast as they go keep no time between the machines: the host's
  // clock runs far ahead of a client's, so nobody's silence means lag there.
  if (paced == 0) GetFrameHooks().checkLag = nullptr;
  if (paced > 0) PrintChatAndEnd();
  if (!WaitForTheGame(run)) {
    std::fprintf(stderr, "the network game did not start\n");
    run.Finish();
    return 1;
  }
  const bool host = NetworkStartIsHost();
  const auto began = Clock::now();
  if (paced > 0) days = 0;
  const i32 passed = paced > 0 ? PacedDays(run, paced) : host ? HostDays(run, days) : ClientDays(run);
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::printf("days %d, game days per second %.1f\n", passed, seconds > 0 ? passed / seconds : 0.0);
  bool saved = true;
  if (const char* save = std::getenv("QZ_SAVE"); save != nullptr && *save != '\0') {
    saved = WriteSaveGame(save) == 0;
    if (!saved) std::fprintf(stderr, "the game could not be saved to %s\n", save);
  }
  // The host's generator and private queue are its own: the machines
  // compare what they all hold.
  std::printf("state %016" PRIx64 "\n", ComputeSharedStateHash());
  std::fflush(stdout);
  run.Finish();
  return saved && (!host || passed >= static_cast<i32>(days)) ? 0 : 1;
}

}  // namespace qz
