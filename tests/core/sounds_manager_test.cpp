#include "core/sounds_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/services.h"
#include "support/bridge_fixture.h"
#include "toolkit/audio_source.h"

namespace {

using Template_28::Core::SoundsManager;

class NamedClip final : public Platform::AudioClip {
 public:
  const std::string& Name() const override { return name_; }

 private:
  std::string name_ = "click";
};

// One voice whose "playing" state the test sets.
class ScriptedAudio final : public Platform::AudioDevice {
 public:
  struct Shot {
    std::string clip;
    float volume;
  };
  std::shared_ptr<Platform::AudioClip> LoadClip(const std::string&) override {
    return std::make_shared<NamedClip>();
  }
  int OpenVoice() override { return 0; }
  void PlayOneShot(int, const Platform::AudioClip& clip, float volume) override {
    shots.push_back({clip.Name(), volume});
  }
  bool IsPlaying(int) const override { return playing; }

  std::vector<Shot> shots;
  bool playing = false;
};

class SoundsManagerTest : public ::testing::Test {
 protected:
  SoundsManagerTest() {
    SoundsManager::ResetStatics();
    Platform::Services services;
    services.audio = &audio;
    services.settings = &settings;
    engine = std::make_unique<Platform::Engine>(services);
    auto& object = engine->CreateObject("AppCore");
    source = &object.AddComponent<Platform::AudioSource>();
    sounds = &object.AddComponent<SoundsManager>();
    sounds->clickClip = std::make_shared<NamedClip>();
  }
  ~SoundsManagerTest() override { SoundsManager::ResetStatics(); }

  ScriptedAudio audio;
  TestSupport::JournalSettingsStore settings;
  std::unique_ptr<Platform::Engine> engine;
  Platform::AudioSource* source = nullptr;
  SoundsManager* sounds = nullptr;
};

TEST_F(SoundsManagerTest, TakesTheAudioSourceOfItsObjectWhenItWakes) {
  EXPECT_EQ(sounds->MainSource(), source);
}

TEST_F(SoundsManagerTest, TheLevelSetsVolumeFlagAndStore) {
  const struct {
    float level;
    bool soundOn;
  } cases[] = {{1.0f, true}, {0.25f, true}, {0.0f, false}, {0.7f, true}};
  for (const auto& c : cases) {
    sounds->SetSoundLevel(c.level);
    EXPECT_FLOAT_EQ(sounds->SoundLevel(), c.level);
    EXPECT_FLOAT_EQ(source->volume(), c.level);
    EXPECT_EQ(sounds->IsSoundOn(), c.soundOn) << c.level;
    EXPECT_EQ(SoundsManager::soundOn, c.soundOn);
    EXPECT_FLOAT_EQ(settings.GetFloat("soundLv", -1.0f), c.level);
  }
  EXPECT_EQ(settings.flushes, 0) << "the level is stored without a flush";
}

TEST_F(SoundsManagerTest, TheFlagIsOneForTheProcessAndNothingIsStored) {
  EXPECT_FALSE(sounds->IsSoundOn()) << "off at process start";
  EXPECT_FLOAT_EQ(sounds->SoundLevel(), 0.0f);
  sounds->SetIsSoundOn(true);
  EXPECT_TRUE(SoundsManager::soundOn);
  EXPECT_FALSE(settings.HasKey("soundLv"));
}

TEST_F(SoundsManagerTest, AClickPlaysOnceUnlessSoundIsOffOrTheSourceIsBusy) {
  sounds->SetSoundLevel(0.5f);
  sounds->PlayClick();
  ASSERT_EQ(audio.shots.size(), 1u);
  EXPECT_EQ(audio.shots[0].clip, "click");
  EXPECT_FLOAT_EQ(audio.shots[0].volume, 0.5f);

  audio.playing = true;
  sounds->PlayClick();
  EXPECT_EQ(audio.shots.size(), 1u) << "dropped while the source plays, not queued";
  audio.playing = false;
  sounds->PlayClick();
  EXPECT_EQ(audio.shots.size(), 2u);

  sounds->SetIsSoundOn(false);
  sounds->PlayClick();
  EXPECT_EQ(audio.shots.size(), 2u);
}

// The user's switch is kept as the level the next start reads: off is 0, on
// is 1 (so switching on after a stored 0 is heard), flushed at once.
TEST_F(SoundsManagerTest, TheSwitchStoresLevelOneOrZeroAndFlushesAtOnce) {
  sounds->SetSoundLevel(0.0f);
  const struct {
    bool on;
    float level;
  } steps[] = {{true, 1.0f}, {false, 0.0f}, {true, 1.0f}};
  int flushes = settings.flushes;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.on);
    sounds->SwitchSound(step.on);
    EXPECT_EQ(sounds->IsSoundOn(), step.on);
    EXPECT_FLOAT_EQ(sounds->SoundLevel(), step.level);
    EXPECT_FLOAT_EQ(source->volume(), step.level);
    EXPECT_FLOAT_EQ(settings.GetFloat("soundLv", -1.0f), step.level);
    EXPECT_EQ(settings.flushes, ++flushes);
  }
  sounds->PlayClick();
  ASSERT_EQ(audio.shots.size(), 1u);
  EXPECT_FLOAT_EQ(audio.shots[0].volume, 1.0f) << "switched on, the click is heard";
}

// The bare flag, as the start-up sets it: it does not touch the level.
TEST_F(SoundsManagerTest, AtLevelZeroTheBareFlagLeavesTheClickInaudible) {
  sounds->SetSoundLevel(0.0f);
  sounds->PlayClick();
  EXPECT_TRUE(audio.shots.empty());
  sounds->SetIsSoundOn(true);
  sounds->PlayClick();
  ASSERT_EQ(audio.shots.size(), 1u);
  EXPECT_FLOAT_EQ(audio.shots[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(settings.GetFloat("soundLv", -1.0f), 0.0f);
}

}  // namespace
