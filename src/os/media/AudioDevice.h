#pragma once
// AudioDevice: the one output of sound, shared by the effects, the music and
// the video player; it lives while any of them holds it.
//
// `sdl`: an SDL audio device at 44,100 Hz, 16-bit stereo, whose callback
// renders the mixer; every change to the mixer goes through Locked, which
// holds the device's lock. `headless`: the same mixer, moved on without a
// sound as the virtual clock moves (Advance), so each voice counts the
// frames it would have sounded.
//
// AcquireAudioDevice opens the device of the chosen backend, or answers the
// one already open; null when no device can be opened (an unknown driver, no
// sound hardware), which the game treats as a machine without sound.
#include <functional>
#include <memory>
#include <string>

#include "os/Types.h"
#include "os/media/AudioMixer.h"

namespace qz::os {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  virtual const char* BackendName() const = 0;

  // Runs f on the mixer while the audio thread cannot render.
  template <class F>
  auto Locked(F&& f) {
    Lock();
    struct Unlocker {
      AudioDevice* device;
      ~Unlocker() { device->Unlock(); }
    } unlock{this};
    return f(mixer_);
  }

 protected:
  AudioDevice() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  AudioMixer mixer_;
};

// The headless device: time moves only when the test or the headless run says.
class HeadlessAudioDevice final : public AudioDevice {
 public:
  const char* BackendName() const override { return "headless"; }
  // Moves the mixer on by ms of output (the remainder of a frame is carried
  // over).
  void Advance(u32 ms);
  u64 FramesRendered() const { return rendered_; }

 protected:
  void Lock() override {}
  void Unlock() override {}

 private:
  u64 rendered_ = 0;
  u32 carry_ = 0;  // thousandths of a frame
};

std::shared_ptr<AudioDevice> AcquireAudioDevice();
// The device while one is open, else null (tests, the headless run).
AudioDevice* CurrentAudioDevice();
HeadlessAudioDevice* CurrentHeadlessAudioDevice();
// Null when the program was built without SDL or the device cannot open;
// after one failure it answers null at once, without asking the system again.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();
// Why the sdl device could not be opened, in SDL's words; empty until it
// failed.
const std::string& AudioDeviceFailure();

}  // namespace qz::os
