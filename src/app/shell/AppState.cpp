#include "app/shell/AppState.h"

#include "core/files/SettingsFile.h"
#include "os/display/DisplayDevice.h"
#include "os/display/InputSource.h"
#include "os/display/Window.h"
#include "os/system/TickSource.h"
#include "platform/drawables/DrawList.h"
#include "platform/drawables/LoadingBar.h"
#include "platform/pictures/Image.h"
#include "platform/pictures/Screen.h"
#include "platform/pictures/SurfaceImage.h"

namespace qz {
namespace {

std::unique_ptr<CAppState>& State() {
  static std::unique_ptr<CAppState> state = std::make_unique<CAppState>();
  return state;
}

}  // namespace

CAppState::CAppState() = default;
CAppState::~CAppState() = default;

CAppState& App() { return *State(); }

void ResetAppState(AppOptions options) {
  // A run that ended before its window opened never ran ShutDown: its
  // settings go with the old state, and the global must not outlive them.
  if (SettingsFile() == State()->settings.get()) SetSettingsFile(nullptr);
  State() = std::make_unique<CAppState>();
  State()->options = std::move(options);
}

bool IsMusicDisabled() { return App().musicDisabled; }

}  // namespace qz
