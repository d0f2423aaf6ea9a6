#include "platform/sound/DirectSound.h"

#include <algorithm>

#include "core/base/Diagnostics.h"
#include "core/files/DataPath.h"
#include "core/files/TextDB.h"
#include "os/media/AudioDevice.h"
#include "platform/sound/WaveReader.h"

namespace qz {
namespace {

bool ValidEffect(i32 effect) { return effect >= 0 && effect < kSoundSlots; }

// Hundredths of a decibel below full for a volume of 0 to 10,000.
i32 Attenuation(i32 volume) { return std::clamp(volume, 0, kFullVolume) - kFullVolume; }

}  // namespace

SoundHooks& GetSoundHooks() {
  static SoundHooks hooks;
  return hooks;
}

bool& NoSoundBoxShown() {
  static bool shown = false;
  return shown;
}

CDirectSound::CDirectSound() : device_(os::AcquireAudioDevice()), sounds_(kSoundSlots), table_(kSoundSlots, -1) {
  if (!device_) DebugTrace("\nError Reported in DirectSound (%d) no audio device\n", __LINE__);
}

CDirectSound::~CDirectSound() {
  if (!device_) return;
  device_->Locked([&](os::AudioMixer& mixer) {
    for (Sound& sound : sounds_) {
      for (u32& voice : sound.voices) {
        if (voice) mixer.RemoveVoice(voice);
        voice = 0;
      }
    }
    return 0;
  });
}

CDirectSound::Sound* CDirectSound::Find(i32 effect) {
  if (!ValidEffect(effect)) return nullptr;
  const i32 sound = table_[effect];
  if (sound < 0 || sounds_[sound].voices[0] == 0) return nullptr;
  return &sounds_[sound];
}

i32 CDirectSound::SoundOf(i32 effect) const { return ValidEffect(effect) ? table_[effect] : -1; }

u32 CDirectSound::VoiceOf(i32 sound, u32 copy) const {
  if (sound < 0 || sound >= kSoundSlots || copy >= kSoundCopies) return 0;
  return sounds_[sound].voices[copy];
}

CDirectSound::CopyState CDirectSound::StateOf(i32 sound, u32 copy) const {
  if (sound < 0 || sound >= kSoundSlots || copy >= kSoundCopies) return kIdle;
  return sounds_[sound].states[copy];
}

const std::string& CDirectSound::NameOf(i32 sound) const {
  static const std::string none = "empty";
  return sound >= 0 && sound < kSoundSlots ? sounds_[sound].name : none;
}

void CDirectSound::ShowNoSoundBoxOnce() {
  if (NoSoundBoxShown()) return;
  NoSoundBoxShown() = true;
  if (const auto& show = GetSoundHooks().showBox) show(TextDB().GetText("SFXERROR"), TextDB().GetText("CRITER"));
}

u32 CDirectSound::MakeVoice(const char* fileName) {
  if (!device_) {
    ShowNoSoundBoxOnce();
    return 0;
  }
  auto pcm = std::make_shared<os::PcmSound>();
  if (!ReadWaveFile(DataPath(fileName), *pcm)) {
    DebugTrace("\nError Reported in DirectSound (%d) %s is no playable wave\n", __LINE__, fileName);
    return 0;
  }
  return device_->Locked([&](os::AudioMixer& mixer) { return mixer.AddVoice(std::move(pcm)); });
}

bool CDirectSound::LoadSound(i32 effect, const char* fileName, bool copies) {
  if (!ValidEffect(effect) || !fileName || nextFree_ >= kSoundSlots) return false;
  Sound& sound = sounds_[nextFree_];
  u32 voice = 0;
  for (i32 earlier = 0; earlier < nextFree_ && voice == 0; ++earlier) {
    if (sounds_[earlier].name == fileName && sounds_[earlier].voices[0] != 0) {
      const u32 original = sounds_[earlier].voices[0];
      voice = device_->Locked([&](os::AudioMixer& mixer) { return mixer.Duplicate(original); });
    }
  }
  sound.name = fileName;
  if (voice == 0) voice = MakeVoice(fileName);
  if (voice == 0) return false;
  sound.voices[0] = voice;
  sound.states[0] = kIdle;
  sound.loops[0] = 0;
  if (copies) {
    device_->Locked([&](os::AudioMixer& mixer) {
      for (u32 copy = 1; copy < kSoundCopies; ++copy) {
        sound.voices[copy] = mixer.Duplicate(voice);
        // A copy that could not be made stays empty; the others still serve.
        if (sound.voices[copy] == 0) {
          DebugTrace("\nError Reported in DirectSound (%d) copy %u of %s not made\n", __LINE__, copy, fileName);
        }
        sound.states[copy] = kIdle;
        sound.loops[copy] = 0;
      }
      return 0;
    });
  }
  table_[effect] = nextFree_++;
  return true;
}

void CDirectSound::ReleaseSound(i32 effect) {
  Sound* sound = Find(effect);
  if (!sound) return;
  device_->Locked([&](os::AudioMixer& mixer) {
    for (u32& voice : sound->voices) {
      if (voice) mixer.RemoveVoice(voice);
      voice = 0;
    }
    return 0;
  });
  sound->states.fill(kIdle);
}

bool CDirectSound::IsSounding(u32 voice) const {
  if (voice == 0) return false;
  os::AudioMixer::VoiceState state;
  return device_->Locked([&](os::AudioMixer& mixer) { return mixer.GetState(voice, state) && state.playing; });
}

void CDirectSound::Play(i32 effect, bool loop, i32 volume, i32 pan) {
  Sound* sound = Find(effect);
  if (!sound) return;
  u32 copy = 0;
  for (u32 c = 0; c < kSoundCopies; ++c) {
    if (sound->voices[c] != 0 && !IsSounding(sound->voices[c])) {
      copy = c;
      break;
    }
  }
  const u32 voice = sound->voices[copy];
  device_->Locked([&](os::AudioMixer& mixer) {
    mixer.SetVolume(voice, Attenuation(volume));
    mixer.SetPan(voice, pan);
    mixer.SetPosition(voice, 0);
    return mixer.Play(voice, loop);
  });
  sound->loops[copy] = loop ? 1 : 0;
  sound->states[copy] = kStarted;
}

void CDirectSound::Stop(i32 effect) {
  ForEachCopy(effect, [](os::AudioMixer& mixer, u32 voice) { mixer.Stop(voice); });
}

void CDirectSound::Pause(i32 effect) {
  Sound* sound = Find(effect);
  if (!sound) return;
  for (u32 c = 0; c < kSoundCopies; ++c) {
    const u32 voice = sound->voices[c];
    if (!IsSounding(voice)) {
      sound->states[c] = kIdle;
      continue;
    }
    device_->Locked([&](os::AudioMixer& mixer) { return mixer.Stop(voice); });
    sound->states[c] = kPaused;
  }
}

void CDirectSound::Resume(i32 effect) {
  Sound* sound = Find(effect);
  if (!sound) return;
  for (u32 c = 0; c < kSoundCopies; ++c) {
    if (sound->states[c] != kPaused) continue;
    const u32 voice = sound->voices[c];
    const bool loop = sound->loops[c] != 0;
    device_->Locked([&](os::AudioMixer& mixer) { return mixer.Play(voice, loop); });
    sound->states[c] = kStarted;
  }
}

template <class F>
void CDirectSound::ForEachCopy(i32 effect, F&& change) {
  Sound* sound = Find(effect);
  if (!sound) return;
  device_->Locked([&](os::AudioMixer& mixer) {
    for (u32 voice : sound->voices) change(mixer, voice);
    return 0;
  });
}

void CDirectSound::SetFrequency(i32 effect, i32 hertz) {
  const u32 clamped = static_cast<u32>(std::clamp<i32>(hertz, 100, 100000));
  ForEachCopy(effect, [&](os::AudioMixer& mixer, u32 voice) { mixer.SetFrequency(voice, clamped); });
}

void CDirectSound::SetPan(i32 effect, i32 pan) {
  const i32 clamped = std::clamp(pan, -10000, 10000);
  ForEachCopy(effect, [&](os::AudioMixer& mixer, u32 voice) { mixer.SetPan(voice, clamped); });
}

void CDirectSound::SetVolume(i32 effect, i32 volume) {
  const i32 level = Attenuation(volume);
  ForEachCopy(effect, [&](os::AudioMixer& mixer, u32 voice) { mixer.SetVolume(voice, level); });
}

// Every loaded effect, the first one too.
void CDirectSound::SetAllVolumes(i32 level) {
  const i32 volume = std::clamp(level, 0, 255) * kFullVolume / 255;
  for (i32 effect = kSoundSlots - 1; effect >= 0; --effect) {
    if (table_[effect] >= 0) SetVolume(effect, volume);
  }
}

bool CDirectSound::IsPlaying(i32 effect) {
  Sound* sound = Find(effect);
  if (!sound) return false;
  return std::any_of(sound->voices.begin(), sound->voices.end(), [&](u32 voice) { return IsSounding(voice); });
}

}  // namespace qz
