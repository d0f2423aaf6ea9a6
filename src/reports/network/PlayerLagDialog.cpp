#include "reports/network/PlayerLagDialog.h"

#include <algorithm>
#include <cstdio>

#include "core/base/Diagnostics.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventTypes.h"
#include "core/events/Router.h"
#include "core/files/TextDB.h"
#include "core/time/GameClock.h"
#include "core/time/ClockEvents.h"
#include "game/GameStart.h"
#include "platform/fonts/BitmapFont.h"
#include "platform/fonts/FontCache.h"
#include "platform/pictures/Colour.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "reports/briefing/BriefingEvents.h"
#include "reports/briefing/BriefingWindow.h"
#include "reports/messages/ButtonClick.h"
#include "ui/screen/Sidebar.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/ScrollBox.h"
#include "ui/toolkit/UiHooks.h"

namespace qz {
namespace {

constexpr const char* kHeaderFont = "gfx\\fonts\\garamond18bold.bmp";
constexpr const char* kButtonFont = "gfx\\fonts\\garamond14bold.bmp";
constexpr const char* kRowFont = "gfx\\fonts\\garamond14.bmp";
constexpr i32 kTileSize = 16;
constexpr i32 kListX = 20;
constexpr i32 kListY = 34;
constexpr i32 kHeaderTop = 8;
constexpr i32 kButtonGap = 16;
constexpr i32 kMarkerX = 140;
constexpr i32 kNameX = 56;

CPlayerLagDialog* gLagDialog = nullptr;

std::unique_ptr<CButton> MakeButton(const char* key) {
  return std::make_unique<CButton>(TextDB().GetText(key), CFontCache::GetFont(kButtonFont), 0);
}

u32 TicksSinceClockStep() {
  const CGameClock* clock = GameClock();
  return clock && clock->Ticks() > clock->TicksAtLastStep() ? clock->Ticks() - clock->TicksAtLastStep() : 0;
}

void StopGameTime() {
  if (CGameClock* clock = GameClock()) clock->StopGameTime();
}

// Game time runs again unless the game has not begun yet.
void ResumeUnlessBeforeStart() {
  CGameClock* clock = GameClock();
  if (!clock) return;
  const auto start = GetClockHooks().startDate;
  if (start && start().DayNumber() > clock->GetDate().DayNumber()) return;
  clock->Resume();
}

}  // namespace

std::string PlayerDropSaveName(i32 year) {
  char name[64];
  std::snprintf(name, sizeof name, "scenarios\\save games\\playerdrop%d.qzg", year);
  return name;
}

CLagPlayerRow::CLagPlayerRow(std::string name, CImageBase* surface) : name_(std::move(name)), surface_(surface) {}

int CLagPlayerRow::Draw(u32) {
  CBitmapFont* font = CFontCache::GetFont(kRowFont);
  if (!font || !surface_) return 0;
  font->DrawText("!!!!!!", x + kMarkerX, y, surface_, RgbTo16(255, 0, 0));
  font->DrawText(name_, x + kNameX, y, surface_, RgbTo16(255, 189, 0));
  return 0;
}

CPlayerLagDialog::CPlayerLagDialog()
    : saveQuit_(MakeButton("BTN_SAVEQUIT")),
      drop_(MakeButton("BTN_DROPCONT")),
      wait_(MakeButton("HOST_DROP_MSG_CLIENT_BTN2")) {}

CPlayerLagDialog::~CPlayerLagDialog() {
  if (gLagDialog == this) gLagDialog = nullptr;
  if (registered_ && GetUiHooks().removeWindow) GetUiHooks().removeWindow(this);
  ResumeUnlessBeforeStart();
}

// The present players other than this machine's, silent past the limit,
// in table order.
std::vector<LagPlayerRecord> CPlayerLagDialog::SilentPlayers() const {
  std::vector<LagPlayerRecord> silent;
  const i32 local = NetworkLocalPlayer();
  const i32 since = static_cast<i32>(std::min<u32>(TicksSinceClockStep(), 1u << 20));
  for (i32 i = 0; i < playerCount_ && static_cast<i32>(silent.size()) < kMaxListed; ++i) {
    LagPlayerRecord record;
    if (i == local || !NetworkPlayer(i, record) || record.id == 0 || !record.present) continue;
    if (record.silence + since <= kListedAfterTicks) continue;
    silent.push_back(std::move(record));
  }
  return silent;
}

void CPlayerLagDialog::ListSilentPlayers() {
  listed_ = SilentPlayers();
  // The host's own record comes first in every machine's table.
  hostId_ = 0;
  if (LagPlayerRecord host; NetworkLocalPlayer() != 0 && NetworkPlayer(0, host)) hostId_ = host.id;
  hostListed_ = std::any_of(listed_.begin(), listed_.end(), [&](const LagPlayerRecord& r) { return r.id == hostId_; });
}

void CPlayerLagDialog::MakeRows() {
  if (!list_) return;
  list_->TakeLines();
  for (const LagPlayerRecord& record : listed_) list_->AddLine(std::make_unique<CLagPlayerRow>(record.name, Surface()));
}

// A player who falls silent while the dialog is open joins the list, and
// one heard again leaves it: drop-and-continue drops exactly the players
// who are silent when it is pressed. While nobody is silent any more the
// list stays as it was; the frame closes the dialog then.
void CPlayerLagDialog::FollowSilence() {
  std::vector<LagPlayerRecord> silent = SilentPlayers();
  if (silent.empty()) return;
  const auto sameIds = [](const LagPlayerRecord& a, const LagPlayerRecord& b) { return a.id == b.id; };
  if (std::equal(silent.begin(), silent.end(), listed_.begin(), listed_.end(), sameIds)) return;
  for (const LagPlayerRecord& record : silent) {
    const bool known = std::any_of(listed_.begin(), listed_.end(), [&](const auto& r) { return r.id == record.id; });
    if (!known) DebugTrace("player lag: %s is silent too\n", record.name.c_str());
  }
  listed_ = std::move(silent);
  hostListed_ = std::any_of(listed_.begin(), listed_.end(), [&](const LagPlayerRecord& r) { return r.id == hostId_; });
  MakeRows();
}

void CPlayerLagDialog::Init() {
  StopGameTime();
  playerCount_ = NetworkPlayerCount();
  ListSilentPlayers();
  // One row space a player, capped to the screen; the list takes what the
  // header and the three buttons leave.
  const i32 buttons = 3 * saveQuit_->GetHeight() + 3 * kButtonGap;
  const i32 wanted = std::clamp(playerCount_ * kRowSpace + 40, kListY + CLagPlayerRow::kHeight + buttons, GetScreenHeight());
  const Position place{(GetScreenWidth() - kSidebarWidth) / 2 + kSidebarWidth - kWidth / 2, (GetScreenHeight() - wanted) / 2};
  Create(&place, kWidth, wanted, kTileSize);
  KeepSurface(Surface(), picture_);
  drop_->Disable();
  // Capped, the list shows whole rows only, and scrolls through the rest.
  const i32 room = height - kListY - buttons;
  const i32 listHeight =
      std::max(CLagPlayerRow::kHeight, std::min((playerCount_ - 1) * kRowSpace, room - room % CLagPlayerRow::kHeight));
  list_ = std::make_unique<CScrollBox>(kWidth - 2 * kListX, listHeight, 0);
  list_->SetSurface(Surface());
  MakeRows();
  PlaceButtons(x, y, nullptr);
  if (GetUiHooks().addWindow) {
    GetUiHooks().addWindow(this);
    registered_ = true;
  }
  saving_ = 0;
  openTicks_ = 0;
}

// The three buttons centred and stacked from the window's foot:
// save-and-quit lowest, then drop-and-continue, then keep-waiting.
void CPlayerLagDialog::PlaceButtons(i32 left, i32 top, CImageBase* target) {
  i32 bottom = top + height - kButtonGap;
  for (CButton* button : {saveQuit_.get(), drop_.get(), wait_.get()}) {
    button->SetPosition(left + width / 2 - button->GetWidth() / 2, bottom - button->GetHeight());
    button->SetTarget(target);
    bottom -= button->GetHeight() + kButtonGap;
  }
  if (list_) list_->SetPosition(left + kListX, top + kListY);
}

bool CPlayerLagDialog::SessionChanged() const {
  return !NetworkSessionOpen() || NetworkPlayerCount() != playerCount_;
}

void CPlayerLagDialog::ForgetSilence() const {
  const auto forget = GetNetworkSessionSlots().forgetSilence;
  if (!forget) return;
  for (const LagPlayerRecord& record : listed_) forget(record.id);
}

void CPlayerLagDialog::DropSilentPlayers() {
  if (const auto drop = GetNetworkSessionSlots().dropPlayer) {
    for (const LagPlayerRecord& record : listed_) drop(record.id);
  }
  ForgetSilence();
}

int CPlayerLagDialog::AskForSave() {
  CGameStart* game = GameObject();
  const CGameClock* clock = GameClock();
  if (!game || !clock) return kConsumed;
  savesWrittenBefore_ = game->savesWritten;
  savesFailedBefore_ = game->savesFailed;
  game->RequestSave(PlayerDropSaveName(clock->GetDate().year));
  saving_ = kSavePending;
  return kConsumed;
}

void CPlayerLagDialog::SaveAndQuit() {
  if (saving_ == kNotSaving) AskForSave();
}

void CPlayerLagDialog::SaveAndQuitForClient() {
  clientWaits_ = true;
  SaveAndQuit();
}

// The host's save for a client's save-and-quit failed: everybody hears
// that the game goes on, and the asking client takes clicks again.
void CPlayerLagDialog::TellSaveFailed() {
  if (!clientWaits_) return;
  clientWaits_ = false;
  PostEventEverywhereNow(std::make_unique<CChatEvent>(TextDB().GetText("SAVEQUIT_FAILED"), -1, IdAll));
}

// The end without a winner: from the host to everybody; from a client to
// the host, which carries it out for all, or, when the host is the silent
// one, here alone.
int CPlayerLagDialog::EndWithoutWinner() {
  auto end = std::make_unique<CBriefingWordEvent>(CQZEVT_GAME_WINNER, static_cast<u32>(-1));
  if (NetworkSessionIsHost()) {
    PostEventEverywhereNow(std::move(end));
    return kRemoveAndDelete;
  }
  if (hostListed_) {
    DebugTrace("player lag: the host is silent; this game alone ends\n");
    PostEventNow(std::move(end));
    return kRemoveAndDelete;
  }
  PostEventHostOrRemoteNow(std::move(end));
  saving_ = kAskedHost;
  askedAt_ = openTicks_;
  return kNotConsumed;
}

// A client whose host has not ended the game a while after it asked (its
// save failed, or it saw nobody silent) takes clicks again: nobody waits
// for an end that never comes. Should the end come later, it still ends
// the game.
void CPlayerLagDialog::GiveUpAskingHost() {
  if (openTicks_ - askedAt_ <= kHostAnswerTicks) return;
  DebugTrace("player lag: the host did not end the game; the dialog takes clicks again\n");
  saving_ = kNotSaving;
  StopGameTime();
}

// The game ends for everybody only once its save is written; a save that
// failed has shown its report, and the dialog stays so nobody loses the
// game.
int CPlayerLagDialog::FollowSave() {
  const CGameStart* game = GameObject();
  if (!game) return kRemoveAndDelete;
  if (saving_ == kAskedHost) {
    GiveUpAskingHost();
    return kNotConsumed;
  }
  if (game->savesWritten != savesWrittenBefore_) return EndWithoutWinner();
  if (game->savesFailed != savesFailedBefore_) {
    DebugTrace("player lag: the save failed; the game goes on waiting\n");
    saving_ = kNotSaving;
    StopGameTime();
    TellSaveFailed();
  }
  return kNotConsumed;
}

int CPlayerLagDialog::HandleEvent(CQZEvent& event) {
  PlaceButtons(x, y, nullptr);
  if (event.GetType() == CQZEVT_TICK_ANIMATIONS) {
    if (const auto* body = BodyOf<CTickAnimationsBody>(event)) {
      openTicks_ = static_cast<i32>(std::min<i64>(i64{openTicks_} + body->elapsed, 1 << 30));
    }
    if (openTicks_ > kDropAfterTicks && NetworkSessionIsHost()) drop_->Enable();
    if (waiting && !saving_ && !SessionChanged()) FollowSilence();
  }
  if (!waiting || SessionChanged()) {
    ForgetSilence();
    return kRemoveAndDelete;
  }
  if (saving_) {
    if (const int answer = FollowSave(); answer != kNotConsumed) return answer;
    if (saving_) return CWindowFrame::HandleEvent(event);
  }
  int answer = kNotConsumed;
  if (ClickedByButton(saveQuit_.get(), event, answer)) return AskForSave();
  if (answer != kNotConsumed) return answer;
  if (!drop_->disabled && ClickedByButton(drop_.get(), event, answer)) {
    DropSilentPlayers();
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  if (ClickedByButton(wait_.get(), event, answer)) {
    ForgetSilence();
    return kRemoveAndDelete;
  }
  if (answer != kNotConsumed) return answer;
  if (list_) {
    if (const int scrolled = list_->HandleEvent(event); scrolled != kNotConsumed) return scrolled;
  }
  return CWindowFrame::HandleEvent(event);
}

int CPlayerLagDialog::Draw(u32 argument) {
  if (!waiting || SessionChanged()) return 0;
  RestoreSurface(Surface(), picture_);
  PlaceButtons(0, 0, Surface());
  if (CBitmapFont* font = CFontCache::GetFont(kHeaderFont); font && Surface()) {
    font->DrawTextCentred(TextDB().GetText("PLAYERLAG_HEADER"), width / 2, kHeaderTop, Surface(), RgbTo16(255, 255, 255));
  }
  if (list_) list_->Draw(argument);
  saveQuit_->Draw(argument);
  drop_->Draw(argument);
  wait_->Draw(argument);
  CWindowFrame::Draw(argument);
  PlaceButtons(x, y, nullptr);
  return 0;
}

void ShowPlayerLagDialog() {
  if (gLagDialog) {
    gLagDialog->waiting = 1;
    return;
  }
  // Nothing could ever answer a dialog without a side bar to hold it.
  if (!GetUiHooks().addWindow) {
    DebugTrace("player lag: a player is silent, and no side bar holds the dialog\n");
    return;
  }
  gLagDialog = new CPlayerLagDialog();
  gLagDialog->Init();
}

void EndPlayerLagDialog() {
  if (!gLagDialog) return;
  gLagDialog->waiting = 0;
  gLagDialog = nullptr;
}

CPlayerLagDialog* CurrentPlayerLagDialog() { return gLagDialog; }

bool PlayerLagHoldsTime() { return gLagDialog && gLagDialog->waiting; }

bool TakeSaveAndQuitRequest(const CQZEvent& event) {
  const auto* end = BodyOf<CBriefingWordBody>(event);
  if (event.GetType() != CQZEVT_GAME_WINNER || !end || end->value != static_cast<u32>(-1) || !NetworkSessionIsHost()) {
    return false;
  }
  if (!gLagDialog || !gLagDialog->waiting) {
    DebugTrace("player lag: a save-and-quit came while nobody is silent here\n");
    return false;
  }
  gLagDialog->SaveAndQuitForClient();
  return true;
}

}  // namespace qz
