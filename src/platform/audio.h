#pragma once

#include <memory>
#include <string>

namespace Platform {

// A decoded sound owned by the audio device.
class AudioClip {
 public:
  virtual ~AudioClip() = default;
  virtual const std::string& Name() const = 0;
};

// The sound output. One voice per source; a one-shot plays the clip once at
// the given volume.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& path) = 0;
  virtual int OpenVoice() = 0;
  virtual void PlayOneShot(int voice, const AudioClip& clip, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace Platform
