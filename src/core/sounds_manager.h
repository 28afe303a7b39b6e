#pragma once

#include <memory>

#include "engine/game_object.h"
#include "navigation/screen_services.h"
#include "toolkit/audio_source.h"

namespace Template_28::Core {

// The sound switch, the sound level and the click every button plays.
class SoundsManager : public Platform::Component, public ClickSound {
 public:
  std::shared_ptr<Platform::AudioClip> clickClip;  // set in the scene
  // One flag for the whole process; false at process start.
  static bool soundOn;

  bool IsSoundOn() const { return soundOn; }
  void SetIsSoundOn(bool value) { soundOn = value; }

  float SoundLevel() const { return soundLevel; }
  // Sets the level and the source's volume, turns the flag on unless the
  // level is 0, and stores the level under "soundLv".
  void SetSoundLevel(float value);
  // The user's sound switch: level 1 or 0, stored under "soundLv" and
  // flushed at once, so the choice is what the next start reads.
  void SwitchSound(bool on);

  // Plays the click once, unless sound is off or the source is still playing.
  void PlayClick() override;

  Platform::AudioSource* MainSource() const { return mainSource; }

  void Wake() override;

  // Back to the process-start value, for each new app instance.
  static void ResetStatics() { soundOn = false; }

 private:
  float soundLevel = 0.0f;
  Platform::AudioSource* mainSource = nullptr;
};

}  // namespace Template_28::Core
