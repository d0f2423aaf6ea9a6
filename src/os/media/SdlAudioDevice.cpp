// The `sdl` audio device: SDL converts the mixer's 44,100 Hz 16-bit stereo
// to whatever the driver wants.
//
// It is asked for quietly and once: the sound libraries under SDL write
// their own errors to the terminal (ALSA some thirty lines on a machine
// without a sound card), so their error output is taken before SDL starts
// them; a machine that has no device is not asked again by every part that
// wants one, and AudioDeviceFailure keeps SDL's reason for the game's line.
#include "os/media/AudioDevice.h"

#include <dlfcn.h>

#include <string>

#ifdef QZ_HAVE_SDL
#include <SDL.h>
#endif

namespace qz::os {
namespace {

std::string g_failure;

}  // namespace

const std::string& AudioDeviceFailure() { return g_failure; }

#ifdef QZ_HAVE_SDL
namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The library stays loaded for the life of the program: SDL's ALSA driver
// opens this very library, and the handler goes with it.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&IgnoreAlsaError);
}

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* BackendName() const override { return "sdl"; }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioUp_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(AudioMixer::kRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 protected:
  void Lock() override { SDL_LockAudioDevice(device_); }
  void Unlock() override { SDL_UnlockAudioDevice(device_); }

 private:
  static void Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const u32 frames = static_cast<u32>(length) / 4;
    self->mixer_.Render(reinterpret_cast<i16*>(stream), frames);
  }

  SDL_AudioDeviceID device_ = 0;
  bool audioUp_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
  if (!g_failure.empty()) return nullptr;
  QuietAlsa();
  auto device = std::make_unique<SdlAudioDevice>();
  if (device->Open()) return device;
  const char* why = SDL_GetError();
  g_failure = why != nullptr && *why != '\0' ? why : "no audio driver could be started";
  return nullptr;
}
#else
std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
  g_failure = "built without SDL";
  return nullptr;
}
#endif

}  // namespace qz::os
