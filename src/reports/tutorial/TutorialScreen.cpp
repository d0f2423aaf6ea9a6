#include "reports/tutorial/TutorialScreen.h"

#include <algorithm>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/time/GameClock.h"
#include "country/requests/RequestBodies.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "ui/screen/InfoArrow.h"
#include "ui/toolkit/WindowFrame.h"

namespace qz {
namespace {

bool IsArrowAction(i32 action) {
  return action == kTutorialAddArrows || action == kTutorialAddArrowsPos || action == kTutorialAddArrowsPid;
}

std::vector<std::unique_ptr<CTutorialStep>> ScriptOfScenario() {
  const CScenarioInfo* info = ScenarioInfo();
  return LoadTutorialScript(info ? std::string_view(info->tutorialFile) : std::string_view());
}

}  // namespace

CTutorialScreen::CTutorialScreen() : CTutorialScreen(ScriptOfScenario()) {}

CTutorialScreen::CTutorialScreen(std::vector<std::unique_ptr<CTutorialStep>> script) { SetScript(std::move(script)); }

void CTutorialScreen::SetScript(std::vector<std::unique_ptr<CTutorialStep>> script) {
  script_.clear();
  for (auto& step : script) {
    if (step) script_.push_back(std::move(step));
  }
  current_.reset();
  stepCounter_ = 0;
  rememberedProvince_ = 0;
  merchantsArrived_.clear();
  arrows_.clear();
  ForgetMessage();
}

// A message of the script left behind is no longer waited for.
void CTutorialScreen::ForgetMessage() {
  if (pausedForMessage_) PostLocalPause(CQZEVT_UNPAUSE);
  pausedForMessage_ = 0;
  messageShown_ = 0;
  openMessage_ = 0;
}

// The pause control goes with the game, and with it any pause of an open
// message.
CTutorialScreen::~CTutorialScreen() = default;

int CTutorialScreen::HandleEvent(CQZEvent& event) {
  if (event.GetType() == CQZEVT_TIMER_TICK_LOOP) {
    RunTutorialStep();
    for (auto it = arrows_.begin(); it != arrows_.end();) {
      if ((*it)->HandleEvent(event) == kRemoveAndDelete) {
        it = arrows_.erase(it);
      } else {
        ++it;
      }
    }
  }
  const int result = CMainInterface::HandleEvent(event);
  if (event.GetType() == CQZEVT_TIMER_TICK_LOOP) ApplyDisabledButtons();
  return result;
}

int CTutorialScreen::DrawInterface(u32 pass) {
  if (pass == 2 && current_ && IsArrowAction(current_->action)) {
    ArrowAction(*current_);
    current_.reset();
  }
  const int result = CMainInterface::DrawInterface(pass);
  if (pass == 2) {
    for (const auto& arrow : arrows_) arrow->Draw(pass);
  }
  return result;
}

i32 CTutorialScreen::GetColonisationChance(u32 provinceId) const {
  return alwaysSuccess ? 100 : CMainInterface::GetColonisationChance(provinceId);
}

int CTutorialScreen::OnMerchantSuccess(CQZEvent& event) {
  if (current_ && current_->action == kTutorialCheckMerchant) {
    if (const auto* body = BodyOf<CMerchantBody>(event)) {
      const i32 payload = static_cast<i32>(body->province);
      const auto& listed = current_->arguments;
      const bool wanted = std::find(listed.begin(), listed.end(), payload) != listed.end();
      if (wanted && std::find(merchantsArrived_.begin(), merchantsArrived_.end(), payload) == merchantsArrived_.end()) {
        merchantsArrived_.push_back(payload);
      }
      std::size_t met = 0;
      for (const i32 value : listed) {
        met += std::find(merchantsArrived_.begin(), merchantsArrived_.end(), value) != merchantsArrived_.end() ? 1 : 0;
      }
      if (met > 0 && Enough(*current_, met)) {
        current_.reset();
        merchantsArrived_.clear();
      }
    }
  }
  return CMainInterface::OnMerchantSuccess(event);
}

bool CTutorialScreen::CanDeclareWar(u32 id) const {
  if (ownWarsAllowed) return CMainInterface::CanDeclareWar(id);
  if (!current_ || current_->action != kTutorialDeclareWar) return false;
  const auto& targets = current_->arguments;
  if (std::find(targets.begin(), targets.end(), static_cast<i32>(id)) == targets.end()) return false;
  return CMainInterface::CanDeclareWar(id);
}

void CTutorialScreen::RunTutorialStep() {
  if (const CGameStart* game = GameObject(); game && game->clockHeld) return;
  // The lesson goes on with game time: not before the game's time first
  // runs, nor while the player or another box holds it. Only its own
  // message, which holds the time itself, is watched for its closing.
  const CGameClock* clock = GameClock();
  const bool ownMessage = current_ && current_->action == kTutorialShowMessage && messageShown_;
  if ((!clock || !clock->IsRunning()) && !ownMessage) return;
  if (!current_) {
    if (script_.empty()) return;
    current_ = std::move(script_.front());
    script_.pop_front();
    ++stepCounter_;
    merchantsArrived_.clear();
  }
  if (Act(*current_)) current_.reset();
}

void CTutorialScreen::SetTutorialStep(i32 n) {
  // The steps before the saved one are done; the saved one begins again and
  // counts as begun once it does.
  const std::size_t done = n >= 2 ? static_cast<std::size_t>(n - 1) : 0;
  const std::size_t removed = std::min(done, script_.size());
  arrows_.clear();
  for (std::size_t i = 0; i < removed; ++i) RestoreDoneStep(*script_[i]);
  script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(removed));
  stepCounter_ = static_cast<i32>(done);
  current_.reset();
  merchantsArrived_.clear();
  ForgetMessage();
}

// What a finished step left on this screen alone, which the save does not
// carry: the flags, the disabled buttons, the arrows still standing and the
// remembered city. Its changes to the world are in the save already.
void CTutorialScreen::RestoreDoneStep(const CTutorialStep& step) {
  switch (step.action) {
    case kTutorialAlwaysSuccess: alwaysSuccess = 1; break;
    case kTutorialEnableCavalry: cavalryEnabled = 1; break;
    case kTutorialDisableButtons: SetButtons(step, false); break;
    case kTutorialEnableButtons: SetButtons(step, true); break;
    case kTutorialRemoveArrows: arrows_.clear(); break;
    case kTutorialAddArrows:
    case kTutorialAddArrowsPos:
    case kTutorialAddArrowsPid: ArrowAction(step); break;
    case kTutorialCheckForCities: CheckForCities(step); break;
    default: break;
  }
}

i32 CTutorialScreen::SavedStep() const { return current_ ? stepCounter_ : stepCounter_ + 1; }

bool CTutorialScreen::Enough(const CTutorialStep& step, std::size_t met) {
  const std::size_t listed = step.arguments.size();
  if (listed == 0) return true;
  return step.all ? met >= listed : met > 0;
}

CTutorialScreen* CurrentTutorialScreen() { return dynamic_cast<CTutorialScreen*>(CurrentPlayerInterface()); }

}  // namespace qz
