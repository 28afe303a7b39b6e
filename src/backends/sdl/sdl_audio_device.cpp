#include "backends/sdl/sdl_audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/log.h"

namespace Platform::Sdl {
namespace {

// Sound libraries below SDL (ALSA above all) print their own complaints
// straight to stderr when no device exists. For the time of the probe those
// go to /dev/null; what went wrong is logged once by us instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlAudioDevice::SdlAudioDevice(Output output) {
  if (output == Output::Silent) return;
  std::string failure;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else {
      audioSubsystem_ = true;
      if (!OpenMixer()) {
        failure = Mix_GetError();
      } else {
        mixerOpen_ = true;
      }
    }
  }
  if (!mixerOpen_) {
    Log::Warning("No audio device, sound is off -> " + failure);
    return;
  }
}

bool SdlAudioDevice::OpenMixer() {
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  // Channels are made as voices open; none are handed out by SDL_mixer itself.
  Mix_AllocateChannels(voices_);
  lastHeard_ = std::chrono::steady_clock::now();
  return true;
}

double SdlAudioDevice::CloseWhenQuiet() {
  if (!mixerOpen_ || suspended_) return std::numeric_limits<double>::infinity();
  const auto now = std::chrono::steady_clock::now();
  if (voices_ > 0 && Mix_Playing(-1) > 0) {
    lastHeard_ = now;
    return 0.1;
  }
  const double quiet = std::chrono::duration<double>(now - lastHeard_).count();
  if (quiet < quietSeconds_) return quietSeconds_ - quiet;
  // Samples go before the mixer closes; they are decoded again on resume.
  for (auto& [path, clip] : clips_) clip->chunk_.reset();
  Mix_CloseAudio();
  suspended_ = true;
  return std::numeric_limits<double>::infinity();
}

void SdlAudioDevice::Resume() {
  suspended_ = false;
  bool opened = false;
  {
    QuietStderr quiet;
    opened = OpenMixer();
  }
  if (!opened) {
    Log::Warning(std::string("The audio device did not open again, sound is off -> ") +
                 Mix_GetError());
    mixerOpen_ = false;
    return;
  }
  for (auto& [path, clip] : clips_) {
    clip->chunk_.reset(Mix_LoadWAV(path.c_str()));
    if (!clip->chunk_ && reportedFailures_.insert(path).second) {
      Log::Error("Cannot load sound -> " + path + " (" + Mix_GetError() + ")");
    }
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  if (mixerOpen_ && !suspended_) {
    Mix_HaltChannel(-1);
    // Samples go before the mixer closes, even if someone still holds a clip.
    for (auto& [path, clip] : clips_) clip->chunk_.reset();
    Mix_CloseAudio();
  }
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  auto clip = std::make_shared<SdlAudioClip>(path);
  std::string failure;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // Checked first for a clear message, and so that silent runs notice a
    // missing sound as a real device would; a FIFO would block the decoder.
    failure = "not a readable file";
  } else if (mixerOpen_) {
    if (suspended_) Resume();
    clip->chunk_.reset(Mix_LoadWAV(path.c_str()));
    if (!clip->chunk_) failure = Mix_GetError();
  }
  if (!failure.empty()) {
    if (reportedFailures_.insert(path).second) {
      Log::Error("Cannot load sound -> " + path + " (" + failure + ")");
    }
    return nullptr;
  }
  clips_[path] = clip;
  return clip;
}

int SdlAudioDevice::OpenVoice() {
  int voice = voices_++;
  if (mixerOpen_ && !suspended_) Mix_AllocateChannels(voices_);
  return voice;
}

void SdlAudioDevice::PlayOneShot(int voice, const AudioClip& clip, float volume) {
  if (!mixerOpen_ || voice < 0 || voice >= voices_) return;
  if (suspended_) Resume();
  if (!mixerOpen_) return;
  lastHeard_ = std::chrono::steady_clock::now();
  const auto* ours = dynamic_cast<const SdlAudioClip*>(&clip);
  if (!ours || !ours->chunk()) return;
  float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  Mix_Volume(voice, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(voice, ours->chunk(), 0) < 0) {
    Log::Warning("Cannot play sound -> " + clip.Name() + " (" + Mix_GetError() + ")");
  }
}

bool SdlAudioDevice::IsPlaying(int voice) const {
  if (!mixerOpen_ || suspended_ || voice < 0 || voice >= voices_) return false;
  return Mix_Playing(voice) != 0;
}

}  // namespace Platform::Sdl
