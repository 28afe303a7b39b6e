#include "toolkit/audio_source.h"

#include "engine/game_object.h"

namespace Platform {

int AudioSource::Voice() {
  if (voice_ < 0 && services().audio) voice_ = services().audio->OpenVoice();
  return voice_;
}

bool AudioSource::isPlaying() const {
  if (!services().audio || voice_ < 0) return false;
  return services().audio->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
  ++oneShots_;
  if (!services().audio) return;
  int voice = Voice();
  if (voice >= 0) services().audio->PlayOneShot(voice, clip, volume_);
}

}  // namespace Platform
