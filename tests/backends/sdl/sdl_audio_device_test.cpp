#include "backends/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_test_pixels.h"
#include "engine/log.h"

namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Sdl::SdlAudioDevice;

void Put(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of silence; long enough that it is still playing
// whenever the test looks.
void WriteWav(const std::string& path, int seconds) {
  const std::uint32_t rate = 8000, samples = rate * seconds, dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  out << "RIFF";
  Put(out, 36 + dataBytes, 4);
  out << "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, rate, 4);
  Put(out, rate * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  out << "data";
  Put(out, dataBytes, 4);
  for (std::uint32_t i = 0; i < samples; ++i) Put(out, 0, 2);
}

int Count(const LogCapture& capture, LogLevel level, const std::string& fragment) {
  int n = 0;
  for (const auto& line : capture.Lines()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteWav(wav, 30); }
  SdlTest::ScratchDir scratch;
  std::string wav = scratch.File("click.wav");
};

TEST_F(SdlAudioDeviceTest, PlaysOneShotsOnTheVoicesChannel) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture capture;
  SdlAudioDevice audio;
  ASSERT_FALSE(audio.IsSilent());

  auto clip = audio.LoadClip(wav);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), wav);
  EXPECT_EQ(audio.LoadClip(wav), clip) << "loaded once per path";

  const std::string missing = scratch.File("missing.wav");
  EXPECT_EQ(audio.LoadClip(missing), nullptr);
  EXPECT_EQ(audio.LoadClip(missing), nullptr);
  EXPECT_EQ(Count(capture, LogLevel::Error, missing), 1);

  int first = audio.OpenVoice();
  int second = audio.OpenVoice();
  EXPECT_NE(first, second);
  EXPECT_FALSE(audio.IsPlaying(first));
  audio.PlayOneShot(first, *clip, 0.5f);
  EXPECT_TRUE(audio.IsPlaying(first));
  EXPECT_FALSE(audio.IsPlaying(second));
  EXPECT_FALSE(audio.IsPlaying(-1));
  EXPECT_FALSE(audio.IsPlaying(99));
  EXPECT_FLOAT_EQ(audio.VoiceVolume(first), 0.5f);

  audio.PlayOneShot(second, *clip, 7.0f);  // clamped to full volume
  EXPECT_TRUE(audio.IsPlaying(second));
  EXPECT_FLOAT_EQ(audio.VoiceVolume(second), 1.0f);
  audio.PlayOneShot(99, *clip, 1.0f);  // not a voice: nothing happens
}

TEST_F(SdlAudioDeviceTest, WithoutAnAudioDeviceItRunsSilent) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture capture;
  SdlAudioDevice audio;
  EXPECT_TRUE(audio.IsSilent());
  int warnings = 0;
  for (const auto& line : capture.Lines()) warnings += line.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);

  auto clip = audio.LoadClip(wav);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), wav);
  EXPECT_EQ(audio.LoadClip(scratch.File("missing.wav")), nullptr);

  int voice = audio.OpenVoice();
  EXPECT_EQ(voice, 0);
  audio.PlayOneShot(voice, *clip, 1.0f);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

// Headless runs must not even probe for a device: no sound library gets the
// chance to print to the console.
TEST_F(SdlAudioDeviceTest, SilentOutputNeverOpensTheAudioSubsystem) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture capture;
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  SdlAudioDevice audio(SdlAudioDevice::Output::Silent);
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(capture.Lines().empty()) << "a silent run has nothing to warn about";
  auto clip = audio.LoadClip(wav);
  ASSERT_NE(clip, nullptr);
  audio.PlayOneShot(audio.OpenVoice(), *clip, 1.0f);
}

// A machine without a sound card: ALSA's own complaints stay off the console,
// and the one warning is ours.
TEST_F(SdlAudioDeviceTest, AMissingDeviceLeavesOnlyOurWarningOnTheConsole) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  SdlTest::ScopedEnv card("ALSA_CARD", "addonshelf-no-such-card");
  LogCapture capture;
  testing::internal::CaptureStderr();
  std::optional<SdlAudioDevice> audio;
  audio.emplace();
  const std::string console = testing::internal::GetCapturedStderr();
  if (!audio->IsSilent()) GTEST_SKIP() << "this machine has an ALSA device";
  EXPECT_EQ(console.find("ALSA lib"), std::string::npos) << console;
  EXPECT_EQ(Count(capture, LogLevel::Warning, "No audio device"), 1);
}

TEST_F(SdlAudioDeviceTest, AClipOutlivingItsDeviceIsHarmless) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::shared_ptr<Platform::AudioClip> kept;
  {
    SdlAudioDevice audio;
    kept = audio.LoadClip(wav);
    ASSERT_NE(kept, nullptr);
    audio.PlayOneShot(audio.OpenVoice(), *kept, 1.0f);
  }
  EXPECT_EQ(kept->Name(), wav);
  EXPECT_FALSE(static_cast<Platform::Sdl::SdlAudioClip&>(*kept).Loaded());
}

// An open output mixes silence all the time; after a quiet spell it closes,
// and the next one-shot opens it again with every clip and voice in place.
TEST_F(SdlAudioDeviceTest, AQuietOutputClosesAndTheNextOneShotOpensItAgain) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture capture;
  SdlAudioDevice audio;
  ASSERT_FALSE(audio.IsSilent());
  auto clip = audio.LoadClip(wav);
  ASSERT_NE(clip, nullptr);
  const int voice = audio.OpenVoice();

  EXPECT_GT(audio.CloseWhenQuiet(), 0) << "not quiet for long enough yet";
  EXPECT_FALSE(audio.IsSuspended());
  audio.SetQuietSeconds(0);
  EXPECT_EQ(audio.CloseWhenQuiet(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(audio.IsSuspended());
  EXPECT_FALSE(audio.IsPlaying(voice));

  audio.PlayOneShot(voice, *clip, 0.5f);
  EXPECT_FALSE(audio.IsSuspended());
  EXPECT_TRUE(audio.IsPlaying(voice));
  EXPECT_FLOAT_EQ(audio.VoiceVolume(voice), 0.5f);
  EXPECT_LE(audio.CloseWhenQuiet(), 0.1) << "playing: looked at again soon";
  EXPECT_FALSE(audio.IsSuspended());
  EXPECT_EQ(Count(capture, LogLevel::Error, ""), 0);
  EXPECT_EQ(Count(capture, LogLevel::Warning, ""), 0);
}

// On the way out the output goes silent at once and nothing opens it again,
// whether it was playing, suspended by a quiet spell or never there; the
// device's own close finishes by the time the object goes.
TEST_F(SdlAudioDeviceTest, ClosingForExitSilencesAtOnceAndNothingOpensItAgain) {
  SdlTest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  for (const char* state : {"playing", "suspended", "silent"}) {
    SCOPED_TRACE(state);
    LogCapture capture;
    std::optional<SdlAudioDevice> audio;
    if (std::string(state) == "silent") {
      audio.emplace(SdlAudioDevice::Output::Silent);
    } else {
      audio.emplace();
    }
    auto clip = audio->LoadClip(wav);
    ASSERT_NE(clip, nullptr);
    const int voice = audio->OpenVoice();
    if (std::string(state) == "suspended") {
      audio->SetQuietSeconds(0);
      audio->CloseWhenQuiet();
      EXPECT_TRUE(audio->IsSuspended());
    } else {
      audio->PlayOneShot(voice, *clip, 1.0f);
    }
    EXPECT_EQ(audio->IsPlaying(voice), std::string(state) == "playing");

    audio->CloseForExit();
    EXPECT_FALSE(audio->IsPlaying(voice));
    EXPECT_TRUE(audio->IsSilent());
    EXPECT_FALSE(audio->IsSuspended());
    audio->PlayOneShot(voice, *clip, 1.0f);
    EXPECT_FALSE(audio->IsPlaying(voice)) << "a sound after the close stays unheard";
    EXPECT_FALSE(audio->IsSuspended()) << "and does not open the output again";
    EXPECT_EQ(audio->CloseWhenQuiet(), std::numeric_limits<double>::infinity());
    audio->CloseForExit();  // a second time does nothing
    audio.reset();
    EXPECT_EQ(Count(capture, LogLevel::Error, ""), 0);
    EXPECT_EQ(Count(capture, LogLevel::Warning, ""), 0);
  }
}

}  // namespace
