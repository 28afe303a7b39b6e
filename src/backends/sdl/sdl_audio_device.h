#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace Platform::Sdl {

// A sound decoded by SDL_LoadWAV and converted once to what the output plays
// (interleaved float stereo at its rate). Its samples belong to the device
// that loaded it and are released with that device.
class SdlAudioClip final : public AudioClip {
 public:
  explicit SdlAudioClip(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  bool Loaded() const { return samples_ != nullptr; }

 private:
  friend class SdlAudioDevice;
  std::string name_;
  std::shared_ptr<const std::vector<float>> samples_;
};

// Sound output through SDL's own audio device at 44.1 kHz, with a small
// mixer of ours in its callback: one voice per source, each playing one clip
// at its volume. (SDL_mixer would bring a dozen decoder and synthesiser
// libraries into the process for one WAV click.) Without an audio device
// (headless machines, CI) it runs silent: clips load by name, one-shots are
// accepted and nothing ever plays.
class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;

  enum class Output {
    Device,  // the system's audio device, silent with one warning if there is none
    Silent,  // never opens a device (headless runs)
  };

  explicit SdlAudioDevice(Output output = Output::Device);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Loaded once per path; null (and an error logged once per path) when the
  // file cannot be decoded, or when silent, cannot be read.
  std::shared_ptr<AudioClip> LoadClip(const std::string& path) override;
  int OpenVoice() override;
  void PlayOneShot(int voice, const AudioClip& clip, float volume) override;
  bool IsPlaying(int voice) const override;

  bool IsSilent() const { return !outputWorks_; }
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  // The volume of the voice's last one-shot, 0 to 1.
  float VoiceVolume(int voice) const;

  // An open output mixes silence many times a second, so it is closed once
  // nothing has played for a while and opened again by the next one-shot.
  // Called between frames; returns the seconds until it would close (or how
  // soon to look again while something plays; infinity once closed).
  double CloseWhenQuiet();
  bool IsSuspended() const { return outputWorks_ && device_ == 0; }
  void SetQuietSeconds(double seconds) { quietSeconds_ = seconds; }

  // The app is ending: the output goes silent at once and stays closed. SDL's
  // close waits for its audio thread, which first sleeps out two buffers, so
  // the close runs on a thread of its own while the rest of the app winds
  // down; the destructor waits for whatever is left of it.
  void CloseForExit();

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    std::size_t position = 0;
    float volume = 0.0f;
  };

  static void SDLCALL Mix(void* self, Uint8* stream, int bytes);
  bool OpenOutput(std::string& why);
  void Resume();
  bool AnyPlaying() const;

  bool audioSubsystem_ = false;
  bool outputWorks_ = false;
  SDL_AudioDeviceID device_ = 0;
  double quietSeconds_ = 5.0;
  std::chrono::steady_clock::time_point lastHeard_ = std::chrono::steady_clock::now();
  // Read by the callback on SDL's audio thread: changed only with the
  // device locked.
  std::vector<Voice> voices_;
  std::map<std::string, std::shared_ptr<SdlAudioClip>> clips_;
  std::set<std::string> reportedFailures_;
  std::thread closing_;  // CloseForExit's SDL_CloseAudioDevice
};

}  // namespace Platform::Sdl
