#pragma once

#include "engine/game_object.h"
#include "platform/audio.h"

namespace Platform {

// Audio source component: a voice with a volume.
class AudioSource : public Component {
 public:
  float volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v; }
  bool isPlaying() const;
  void PlayOneShot(const AudioClip& clip);
  // How many one-shots were asked for (an always-available counter the tests
  // and the automation read, also without a sound device).
  int oneShotCount() const { return oneShots_; }

 private:
  int Voice();
  float volume_ = 1.0f;
  int voice_ = -1;
  int oneShots_ = 0;
};

}  // namespace Platform
