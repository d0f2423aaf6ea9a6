#include "core/app/MediaHooks.h"

#include <cstdio>
#include <memory>

#include "core/app/AppState.h"
#include "core/app/ShellHooks.h"
#include "os/Backend.h"
#include "os/MessageBox.h"
#include "platform/DirectSound.h"
#include "platform/SoundFormat.h"

namespace qz {
namespace {

struct Media {
  std::unique_ptr<CSoundFormat> format;
  std::unique_ptr<CDirectSound> sound;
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

void CreateSoundManager() {
  M().sound = std::make_unique<CDirectSound>();
  SetSoundManager(M().sound.get());
}

void DeleteSoundManager() {
  SetSoundManager(nullptr);
  M().sound.reset();
}

void InstallSoundHooks() {
  StartupHooks& start = GetStartupHooks();
  ShutDownHooks& stop = GetShutDownHooks();
  GetSoundHooks().showBox = &ShowSoundBox;
  start.createVersionProbe = [] { M().format = std::make_unique<CSoundFormat>(); };
  stop.deleteVersionProbe = [] { M().format.reset(); };
  start.createSoundManager = &CreateSoundManager;
  stop.deleteSoundManager = &DeleteSoundManager;
  start.loadSoundEffect = [](u32 slot, const char* fileName) {
    if (M().sound) M().sound->LoadSound(static_cast<i32>(slot), fileName, true);
  };
  start.setEffectVolume = [](u32 volume) {
    if (M().sound) M().sound->SetAllVolumes(static_cast<i32>(volume));
  };
}

}  // namespace

void InstallMediaHooks() {
  NoSoundBoxShown() = false;
  InstallSoundHooks();
}

CDirectSound* MediaSoundManager() { return M().sound.get(); }

}  // namespace qz
