#include "reports/messages/PauseControl.h"

#include <memory>
#include <type_traits>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/files/TextFormat.h"
#include "core/time/GameClock.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Screen.h"
#include "ui/screen/MainInterface.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/ButtonSet.h"
#include "ui/toolkit/UiHooks.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

CPauseControl* gPauseControl = nullptr;

struct PauseControlBody {
  CEventBody head;
  u32 playerIndex;
};
static_assert(sizeof(PauseControlBody) == 24);
static_assert(offsetof(PauseControlBody, playerIndex) == 20);
static_assert(std::is_standard_layout_v<PauseControlBody> && std::is_trivially_copyable_v<PauseControlBody>);

class CPauseControlEvent final : public CFixedBodyEvent {
 public:
  CPauseControlEvent(u32 type, u32 player) : CFixedBodyEvent(type, IdAll, sizeof(PauseControlBody)) {
    Payload<PauseControlBody>().playerIndex = player;
  }
};

i32 PlayerOf(const CQZEvent& event) {
  const auto* body = BodyOf<PauseControlBody>(event);
  return body ? static_cast<i32>(body->playerIndex) : -1;
}

u32 LocalPlayerIndex() {
  const auto index = GetUiHooks().localPlayerIndex;
  return index ? index() : 0;
}

u32 ClockTicks() {
  const CGameClock* clock = GameClock();
  return clock ? clock->Ticks() : 0;
}

void StopGameTime() {
  if (CGameClock* clock = GameClock()) clock->StopGameTime();
}

void ResumeGameTime() {
  if (CGameClock* clock = GameClock()) clock->Resume();
}

constexpr i32 kPauseWindowWidth = 300;
constexpr i32 kPauseWindowHeight = 48;

}  // namespace

// Lives in the side bar's list; it forgets itself when deleted, whoever
// deletes it.
class CPauseWindow final : public CWindowFrame {
 public:
  CPauseWindow(i32 px, i32 py, const std::string& line) : line_(line) {
    const Position at{px, py};
    Create(&at, kPauseWindowWidth, kPauseWindowHeight, 8);
    current = this;
    if (GetUiHooks().addWindow) GetUiHooks().addWindow(this);
  }
  ~CPauseWindow() override {
    if (current == this) current = nullptr;
    if (GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
  }
  CPauseWindow(const CPauseWindow&) = delete;
  CPauseWindow& operator=(const CPauseWindow&) = delete;

  int Draw(u32 argument) override {
    RenderFrame();
    const CPauseControl* control = GetPauseControl();
    if (control) line_ = control->text;
    if (CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp"); font && Surface()) {
      font->DrawTextCentred(line_, width / 2, (height - font->GetCellHeight()) / 2, Surface(), RgbTo16(255, 255, 255));
    }
    return CWindowFrame::Draw(argument);
  }

  static inline CPauseWindow* current = nullptr;

 private:
  std::string line_;
};

CWindowFrame* CPauseControl::PauseWindow() const { return CPauseWindow::current; }

void CPauseControl::OpenPauseWindow() {
  ClosePauseWindow();
  if (!GetUiHooks().addWindow) return;
  new CPauseWindow((GetScreenWidth() - kSidebarWidth) / 2 + 74, 32, text);
}

void CPauseControl::ClosePauseWindow() { delete CPauseWindow::current; }

void CPauseControl::StartCountdown(u32 seconds) {
  countdown_ = 1;
  deadline_ = ClockTicks() + seconds * kTicksPerSecond;
}

bool CPauseControl::CountdownDone() const { return countdown_ && ClockTicks() >= deadline_; }

u32 CPauseControl::SecondsLeft() const {
  if (!countdown_) return 0;
  const u32 now = ClockTicks();
  return now >= deadline_ ? 0 : (deadline_ - now) / kTicksPerSecond;
}

void CPauseControl::SetPauseButtonTexts(const char* upper) const {
  CMainInterface* main = CurrentPlayerInterface();
  CInterfaceButton* button = main ? main->GetButton(kPauseButtonId) : nullptr;
  if (button) button->SetRolloverTexts(upper, "Shortcut Pause/Break");
}

void CPauseControl::EnablePauseButton() const {
  CMainInterface* main = CurrentPlayerInterface();
  if (CInterfaceButton* button = main ? main->GetButton(kPauseButtonId) : nullptr) button->Enable();
}

int CPauseControl::Unpause() {
  if (paused) {
    countingIn = 1;
    paused = 0;
    removable = 0;
    countdown_ = 0;
    ClosePauseWindow();
    ResumeGameTime();
  }
  return kConsumed;
}

int CPauseControl::OnPauseAsked(const CQZEvent& event) {
  pausingPlayer = PlayerOf(event);
  paused = 1;
  if (!IsNetworkedSession()) {
    text = TextDB().GetText("PAUSE");
    countingIn = 0;
    countdown_ = 0;
    StopGameTime();
    return kConsumed;
  }
  // Game time runs on through the count-in, so every machine stops together.
  SetPauseButtonTexts(TextDB().GetText("NOPAUSE"));
  StartCountdown(kCountInSeconds);
  removable = 0;
  countingIn = 1;
  return kConsumed;
}

int CPauseControl::WhilePaused(const CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_PAUSE) {
    if (PlayerOf(event) == pausingPlayer) {
      PostEventEverywhereNow(std::make_unique<CPauseControlEvent>(CQZEVT_UNPAUSE, static_cast<u32>(pausingPlayer)));
    }
    return kConsumed;
  }
  if (countingIn && CountdownDone()) {
    countdown_ = 0;
    countingIn = 0;
    StopGameTime();
    if (static_cast<u32>(pausingPlayer) != LocalPlayerIndex()) {
      StartCountdown(kRemovalSeconds);
      text = FormatText(TextDB().GetText("PAUSEREMOVAL"), {SecondsLeft()});
      OpenPauseWindow();
    } else {
      removable = 1;
      pauseAvailable = 0;
      // The right to pause again returns five years after the asking event's
      // date; an event due now has no date, so it returns at once.
      CGameDate due = event.GetBody() ? event.GetBody()->due : CGameDate{};
      if (due.year != 0) due.year = static_cast<decltype(due.year)>(due.year + 5);
      PostEventAt(std::make_unique<CPauseControlEvent>(CQZEVT_PAUSEADD, LocalPlayerIndex()), due);
      text = TextDB().GetText("PAUSE");
    }
    return kNotConsumed;
  }
  if (!countingIn && countdown_) {
    if (!CountdownDone()) {
      text = FormatText(TextDB().GetText("PAUSEREMOVAL"), {SecondsLeft()});
    } else {
      countdown_ = 0;
      removable = 1;
      ClosePauseWindow();
      text = TextDB().GetText("PAUSE");
    }
  }
  return kNotConsumed;
}

int CPauseControl::HandleEvent(CQZEvent& event) {
  const u32 type = event.GetType();
  if (type == CQZEVT_UNPAUSE) return Unpause();
  if (paused) return WhilePaused(event);
  if (type == CQZEVT_PAUSEADD) {
    if (PlayerOf(event) != static_cast<i32>(LocalPlayerIndex())) return kNotConsumed;
    pauseAvailable = 1;
    EnablePauseButton();
    SetPauseButtonTexts("Pause Available");
    return kConsumed;
  }
  if (type == CQZEVT_PAUSE) return OnPauseAsked(event);
  return kNotConsumed;
}

void CPauseControl::PauseForMessage() {
  paused = 1;
  StopGameTime();
}

void CPauseControl::ResumeFromMessage() {
  paused = 0;
  ResumeGameTime();
}

void CPauseControl::Draw() const {
  if (!paused) return;
  CBitmapFont* font = CFontCache::GetFont("gfx\\fonts\\garamond14bold.bmp");
  CImage* screen = GetScreenImage();
  if (!font || !screen) return;
  const std::string line =
      countingIn ? FormatText(TextDB().GetText("PAUSETIMEOUT"), {SecondsLeft()}) : text;
  if (line.empty()) return;
  const auto bookOpen = GetYearReportSlots().isOpen;
  const bool book = bookOpen && bookOpen();
  const i32 x = book ? 400 : (GetScreenWidth() - kSidebarWidth) / 2 + kSidebarWidth;
  const i32 y = book ? 14 : 40;
  font->DrawTextCentred(line, x, y, screen, RgbTo16(255, 255, 255));
}

CPauseControl* GetPauseControl() { return gPauseControl; }

void CreatePauseControl() {
  DeletePauseControl();
  gPauseControl = new CPauseControl;
}

void DeletePauseControl() {
  if (gPauseControl) gPauseControl->ClosePauseWindow();
  delete gPauseControl;
  gPauseControl = nullptr;
}

}  // namespace qz
