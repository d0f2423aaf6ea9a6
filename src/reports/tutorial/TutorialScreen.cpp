#include "reports/tutorial/TutorialScreen.h"

#include <algorithm>
#include <vector>

#include "core/events/EventClasses.h"
#include "core/events/EventTypes.h"
#include "core/time/GameClock.h"
#include "country/requests/RequestBodies.h"
#include "game/GameStart.h"
#include "game/ScenarioInfo.h"
#include "reports/messages/MessageBoxes.h"
#include "ui/screen/InfoArrow.h"
#include "ui/toolkit/WindowFrame.h"
#include "world/map/MapConstants.h"
#include "world/map/MapGeometry.h"
#include "world/map/WorldMap.h"

namespace qz {
namespace {

// The main interface's last pass, after the top bar and the message boxes.
constexpr u32 kArrowPass = 5;
// Half an arrow: a province closer than this to the box counts as under it.
constexpr i32 kArrowReach = 32;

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
  messageClosed_ = 0;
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
  // The arrows point at what the lesson's box talks about: they stand over
  // the boxes and the top bar, which are drawn after the side bar's pass.
  if (pass == kArrowPass) {
    for (const auto& arrow : arrows_) arrow->Draw(pass);
  }
  return result;
}

namespace {

struct ScreenBox {
  i32 left, top, right, bottom;
};

// Every point is in the view and clear of the box by half an arrow.
bool AllBesideBox(const std::vector<CMapPoint>& places, const ScreenBox& view, const CMessageButtonsBox& box) {
  for (const CMapPoint& place : places) {
    CMapPoint at;
    MapToScreen(place.x, place.y, at);
    const bool inView = at.x >= view.left && at.x < view.right && at.y >= view.top && at.y < view.bottom;
    const bool underBox = at.x > box.x - kArrowReach && at.x < box.x + box.width + kArrowReach &&
                          at.y > box.y - kArrowReach && at.y < box.y + box.height + kArrowReach;
    if (!inView || underBox) return false;
  }
  return true;
}

// Scrolls so that the map point stands in the middle of one part of the
// view beside the box: the wider part, or the other one.
void CentreBesideBox(const CMapPoint& middle, const ScreenBox& view, const CMessageButtonsBox& box, bool wider) {
  const i32 leftPart = box.x - view.left;
  const i32 rightPart = view.right - (box.x + box.width);
  const bool right = (rightPart >= leftPart) == wider;
  const i32 wantX = right ? (box.x + box.width + view.right) / 2 : (view.left + box.x) / 2;
  const i32 wantY = (view.top + view.bottom) / 2;
  const int zoom = MapViewState().zoom;
  SetMapScroll(middle.x - ((wantX - (view.left + view.right) / 2) << zoom),
               middle.y - ((wantY - (view.top + view.bottom) / 2) << zoom));
}

// The map still shows more than the view's width at one zoom step out.
bool CanZoomOutFrom(int zoom) {
  const CMapViewState& view = MapViewState();
  const i32 shown = (view.limits[2] - view.limits[0]) >> (zoom + 1);
  return zoom < kMaxZoomShift && shown > view.viewport[2] - view.viewport[0];
}

}  // namespace

// The provinces the lesson points at must not lie under the lesson's own box:
// when one would, or one is out of view, the map moves so that the middle of
// them all stands in the middle of the wider part of the view beside the box,
// else of the other part, else the map zooms out a step at a time until all
// of them stand clear. When nothing shows them all, the wider part at the
// zoom the player chose is kept.
void CTutorialScreen::ShowArrowedProvincesBesideBox() {
  const CMessageButtonsBox* box = FindMessageBox(openMessage_);
  if (!box) return;
  const CMapViewState& state = MapViewState();
  const ScreenBox view{state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]};
  if (view.right <= view.left || view.bottom <= view.top) return;
  // The places taken the short way round the map from the first one.
  std::vector<CMapPoint> places;
  for (const auto& arrow : arrows_) {
    if (arrow->province == 0 || !IsMapProvince(arrow->province)) continue;
    CMapPoint at = GetProvinceCentre(static_cast<i32>(arrow->province));
    if (!places.empty()) {
      if (at.x - places.front().x > kMapWidth / 2) at.x -= kMapWidth;
      if (places.front().x - at.x > kMapWidth / 2) at.x += kMapWidth;
    }
    places.push_back(at);
  }
  if (places.empty() || AllBesideBox(places, view, *box)) return;
  CMapPoint low = places.front(), high = places.front();
  for (const CMapPoint& at : places) {
    low = {std::min(low.x, at.x), std::min(low.y, at.y)};
    high = {std::max(high.x, at.x), std::max(high.y, at.y)};
  }
  CMapPoint middle{(low.x + high.x) / 2, (low.y + high.y) / 2};
  if (middle.x < 0) middle.x += kMapWidth;
  if (middle.x >= kMapWidth) middle.x -= kMapWidth;
  const int chosenZoom = state.zoom;
  SetMapDirty();
  for (int zoom = chosenZoom;; ++zoom) {
    SetMapZoom(zoom);
    for (const bool wider : {true, false}) {
      CentreBesideBox(middle, view, *box, wider);
      if (AllBesideBox(places, view, *box)) return;
    }
    if (!CanZoomOutFrom(zoom)) break;
  }
  SetMapZoom(chosenZoom);
  CentreBesideBox(middle, view, *box, true);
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
  // The lesson goes on with game time: not before the game's time first
  // runs, nor while the player or another box holds it, nor on a tick loop
  // after which no game time has passed. A loaded game's first frames, which
  // start its clock but let no time pass, so leave the lesson where the
  // saved game left it: the unsaved game, too, would take its next step only
  // after its next time. Only the lesson's own message, which holds the time
  // itself, is watched for its closing, and the step after it begins on the
  // next tick loop that time runs.
  const CGameClock* clock = GameClock();
  const u32 gameTicks = clock ? clock->GameTicks() : 0;
  const bool timePassed = gameTicks != ticksAtLastLoop_ || messageClosed_;
  ticksAtLastLoop_ = gameTicks;
  if (const CGameStart* game = GameObject(); game && game->clockHeld) return;
  const bool ownMessage = current_ && current_->action == kTutorialShowMessage && messageShown_;
  if ((!clock || !clock->IsRunning() || !timePassed) && !ownMessage) return;
  messageClosed_ = 0;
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
