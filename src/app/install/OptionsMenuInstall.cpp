#include "app/install/OptionsMenuInstall.h"

#include <vector>

#include "app/install/FillIfUnset.h"
#include "app/install/MediaHooks.h"
#include "core/events/Router.h"
#include "game/GameStartHooks.h"
#include "platform/sound/CdAudioPlayer.h"
#include "reports/briefing/HintWindow.h"
#include "reports/menu/OptionsMenu.h"
#include "reports/menu/OptionsMenuHooks.h"
#include "reports/messages/BoxQueue.h"
#include "reports/messages/MessageBoxes.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/screen/Sidebar.h"

namespace qz {
namespace {

// The hint window belongs to its game: left open, it would stand over the
// front end's next screen after the game ends.
void CloseHintWindows() {
  CSidebar* sidebar = GetSidebar();
  if (!sidebar) return;
  std::vector<CHintWindow*> open;
  for (const CListCell* cell = sidebar->windows.GetFirst(); cell; cell = cell->next) {
    if (cell->removed) continue;
    if (auto* hint = dynamic_cast<CHintWindow*>(static_cast<CNamedObject*>(cell->value))) open.push_back(hint);
  }
  for (CHintWindow* hint : open) delete hint;
}

}  // namespace

void InstallOptionsMenu() {
  FillIfUnset(GetRouterHooks().optionsMenu, [] { return OptionsMenuReceiver(); });
  OptionsMenuSlots& slots = GetOptionsMenuSlots();
  FillIfUnset(slots.open, [] { ShowOptionsMenu(); });
  FillIfUnset(slots.containsPoint, [](i32 x, i32 y) {
    const COptionsMenu* menu = OpenOptionsMenu();
    return menu && menu->ContainsPoint(x, y);
  });
  // Before the messages' installer: the boxes, the hints and the menu go
  // with their game.
  FillIfUnset(GetGameStartHooks().closeMessageBoxes, [] {
    // What still waits for the opening goes unseen with its game.
    ClearBoxQueue();
    CloseOptionsMenu();
    CloseHintWindows();
    CloseAllMessageBoxes();
  });
  OptionsMenuHooks& music = GetOptionsMenuHooks();
  FillIfUnset(music.musicPlaying, [] {
    const CCdAudioPlayer* cd = MediaCdPlayer();
    return cd && cd->IsOpen() && !cd->IsPaused() && cd->CurrentTrack() != 0;
  });
  FillIfUnset(music.musicPaused, [] {
    const CCdAudioPlayer* cd = MediaCdPlayer();
    return cd && cd->IsPaused();
  });
  FillIfUnset(music.pauseResumeMusic, [] {
    if (CCdAudioPlayer* cd = MediaCdPlayer()) cd->PauseResume();
  });
  FillIfUnset(music.playNextTrack, [] {
    if (CMusicSelector* selector = MediaMusicSelector()) selector->PlayNextTrack();
  });
}

}  // namespace qz
