#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backends/sdl/sdl_handles.h"
#include "platform/audio.h"

namespace Platform::Sdl {

// A sound decoded by SDL_mixer. Its samples belong to the device that loaded
// it and are released with that device.
class SdlAudioClip final : public AudioClip {
 public:
  explicit SdlAudioClip(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  Mix_Chunk* chunk() const { return chunk_.get(); }

 private:
  friend class SdlAudioDevice;
  std::string name_;
  ChunkPtr chunk_;
};

// Sound output through SDL_mixer at 44.1 kHz: one mixer channel per voice.
// Without an audio device (headless machines, CI) it runs silent: clips load
// by name, one-shots are accepted and nothing ever plays.
class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kFrequency = 44100;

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

  bool IsSilent() const { return !mixerOpen_; }
  int VoiceCount() const { return voices_; }

  // An open output mixes silence many times a second, so it is closed once
  // nothing has played for a while and opened again by the next one-shot.
  // Called between frames; returns the seconds until it would close (or how
  // soon to look again while something plays; infinity once closed).
  double CloseWhenQuiet();
  bool IsSuspended() const { return suspended_; }
  void SetQuietSeconds(double seconds) { quietSeconds_ = seconds; }

 private:
  bool OpenMixer();
  void Resume();

  bool audioSubsystem_ = false;
  bool mixerOpen_ = false;
  bool suspended_ = false;
  double quietSeconds_ = 5.0;
  std::chrono::steady_clock::time_point lastHeard_ = std::chrono::steady_clock::now();
  int voices_ = 0;
  std::map<std::string, std::shared_ptr<SdlAudioClip>> clips_;
  std::set<std::string> reportedFailures_;
};

}  // namespace Platform::Sdl
