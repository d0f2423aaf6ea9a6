#include "app/install/MediaHooks.h"

#include <cstdio>
#include <memory>

#include "app/shell/AppState.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/WindowProc.h"
#include "core/events/Router.h"
#include "core/time/GameClock.h"
#include "country/object/CountryHooks.h"
#include "os/display/MessageBox.h"
#include "os/media/AudioDevice.h"
#include "os/system/Backend.h"
#include "platform/sound/CdAudioPlayer.h"
#include "platform/sound/DirectSound.h"
#include "platform/sound/SoundFormat.h"
#include "platform/sound/SoundPattern.h"
#include "platform/video/VideoPlayer.h"
#include "ui/toolkit/UiHooks.h"
#include "world/map/MapGeometry.h"

namespace qz {
namespace {

struct Media {
  std::unique_ptr<CSoundFormat> format;
  std::unique_ptr<CDirectSound> sound;
  std::string musicFolder = "music";
  std::unique_ptr<CCdAudioPlayer> cd;
  std::unique_ptr<CMusicSelector> selector;
  std::unique_ptr<CVideoPlayer> video;
};

Media& M() {
  static Media media;
  return media;
}

// The no-sound box: a system box on the sdl backend, a line on stderr
// otherwise.
void ShowSoundBox(const std::string& text, const std::string& title) {
  if (App().options.systemBoxes && !os::HeadlessBackendChosen()) {
    os::ShowStopBox(title.c_str(), text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

// A machine without a sound device gets one line of the game's own, with the
// system's reason, before the no-sound box.
void CreateSoundManager() {
  M().sound = std::make_unique<CDirectSound>();
  SetSoundManager(M().sound.get());
  if (M().sound->HasDevice() || os::AudioDeviceFailure().empty()) return;
  std::fprintf(stderr, "quinta: no sound device (%s); the game plays without sound\n",
               os::AudioDeviceFailure().c_str());
}

void DeleteSoundManager() {
  SetSoundManager(nullptr);
  M().sound.reset();
}

void InstallSoundHooks() {
  StartupHooks& start = GetStartupHooks();
  ShutDownHooks& stop = GetShutDownHooks();
  GetSoundHooks().showBox = &ShowSoundBox;
  GetUiHooks().playEffect = &PlayEffect;
  GetCountryHooks().playEffect = &PlayEffect;
  start.createVersionProbe = [] { M().format = std::make_unique<CSoundFormat>(); };
  stop.deleteVersionProbe = [] { M().format.reset(); };
  start.createSoundManager = &CreateSoundManager;
  stop.deleteSoundManager = [] {
    GetPatternPlayer().Clear();
    DeleteSoundManager();
  };
  start.loadSoundEffect = [](u32 slot, const char* fileName) {
    if (M().sound) M().sound->LoadSound(static_cast<i32>(slot), fileName, true);
  };
  start.setEffectVolume = [](u32 volume) {
    if (M().sound) M().sound->SetAllVolumes(static_cast<i32>(volume));
  };
}

void PlayCdTrack(u32 track) {
  if (M().cd) M().cd->PlayTrack(track);
}

// The game as the track selector sees it: a game runs once the front end has
// started it; the year is the clock's.
void InstallSelectorHooks() {
  MusicSelectorHooks& hooks = GetMusicSelectorHooks();
  hooks.gameRunning = [] {
    const auto started = GetRouterHooks().hasGameStarted;
    return started && started() && AskHook(GetFrameHooks().hasGameObject, false);
  };
  hooks.localCountry = [](u32& countryId) {
    countryId = AskHook<u32>(GetFrameHooks().localPlayerCountryId, 0u);
    return countryId != 0;
  };
  hooks.year = [] { return GameClock() ? static_cast<i32>(GameClock()->GetDate().year) : 1492; };
}

void InstallMusicHooks() {
  StartupHooks& start = GetStartupHooks();
  ShutDownHooks& stop = GetShutDownHooks();
  FrameHooks& frame = GetFrameHooks();
  // The "drive" is the data folder's music folder.
  start.findCdDrive = [] { M().musicFolder = "music"; };
  start.createCdAudioPlayer = [] { M().cd = std::make_unique<CCdAudioPlayer>(IsMusicDisabled(), M().musicFolder); };
  start.playCdTrack = &PlayCdTrack;
  stop.deleteCdAudioPlayer = [] { M().cd.reset(); };
  start.createMusicSelector = [] { M().selector = std::make_unique<CMusicSelector>(&PlayCdTrack); };
  stop.freeMusicSelector = [] { M().selector.reset(); };
  frame.cdDeviceId = [] { return M().cd ? M().cd->GetDeviceId() : 0u; };
  frame.playNextTrack = [] {
    if (M().selector) M().selector->PlayNextTrack();
  };
  InstallSelectorHooks();
}

// A video plays to its end, or until a key or a click stops it, while the
// window's messages are pumped.
void PlayVideo(const char* fileName) {
  CVideoPlayer* video = M().video.get();
  if (!video) return;
  video->Play(fileName, 1, true);
  PumpWhileVideo([video] { return video->Update(); });
  video->Close();
}

void InstallVideoHooks() {
  StartupHooks& start = GetStartupHooks();
  ShutDownHooks& stop = GetShutDownHooks();
  FrameHooks& frame = GetFrameHooks();
  start.createVideoPlayer = [] { M().video = std::make_unique<CVideoPlayer>(); };
  stop.deleteVideoPlayer = [] { M().video.reset(); };
  frame.isVideoPlaying = [] { return M().video && M().video->IsPlaying(); };
  frame.updateVideo = [] { return M().video && M().video->Update(); };
  frame.stopVideo = [] {
    if (M().video) M().video->Close();
  };
  frame.playVideo = &PlayVideo;
}

}  // namespace

void InstallMediaHooks() {
  NoSoundBoxShown() = false;
  InstallSoundHooks();
  InstallMusicHooks();
  InstallVideoHooks();
}

// The listener is the centre of the map view.
void StepSoundPatterns() {
  const CGameClock* clock = GameClock();
  if (!clock) return;
  const CMapViewState& view = MapViewState();
  const CMapPoint scroll = GetMapScroll();
  const i32 x = scroll.x + (view.viewport[2] - view.viewport[0]) / 2;
  const i32 y = scroll.y + (view.viewport[3] - view.viewport[1]) / 2;
  GetPatternPlayer().CatchUp(clock->Ticks(), x, y, SoundManager());
}

CDirectSound* MediaSoundManager() { return M().sound.get(); }
CCdAudioPlayer* MediaCdPlayer() { return M().cd.get(); }
CMusicSelector* MediaMusicSelector() { return M().selector.get(); }
CVideoPlayer* MediaVideoPlayer() { return M().video.get(); }

}  // namespace qz
