#include "backends/sdl/sdl_audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>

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

// Decodes a WAV file into what the output plays. Empty with why when it
// cannot be.
std::shared_ptr<const std::vector<float>> DecodeWav(const std::string& path, std::string& why) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    why = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(buffer, &SDL_FreeWAV);
  std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                         SdlAudioDevice::kChannels, SdlAudioDevice::kFrequency),
      &SDL_FreeAudioStream);
  if (!stream || SDL_AudioStreamPut(stream.get(), wav.get(), static_cast<int>(length)) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  auto samples = std::make_shared<std::vector<float>>(
      static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream.get(), samples->data(),
                                     static_cast<int>(samples->size() * sizeof(float)));
  if (got < 0) {
    why = SDL_GetError();
    return nullptr;
  }
  samples->resize(static_cast<std::size_t>(got) / sizeof(float));
  return samples;
}

// Holds SDL's audio device lock for one scope: the callback does not run
// meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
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
      outputWorks_ = OpenOutput(failure);
    }
  }
  if (!outputWorks_) Log::Warning("No audio device, sound is off -> " + failure);
}

bool SdlAudioDevice::OpenOutput(std::string& why) {
  SDL_AudioSpec wanted{};
  wanted.freq = kFrequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  // 11.6 ms: short enough for a click to follow the tap, and SDL's close
  // waits two buffers for the output to drain.
  wanted.samples = 512;
  wanted.callback = &SdlAudioDevice::Mix;
  wanted.userdata = this;
  // No changes allowed: SDL converts to the hardware's format itself, so the
  // callback always mixes float stereo at 44.1 kHz.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    why = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  lastHeard_ = std::chrono::steady_clock::now();
  return true;
}

void SDLCALL SdlAudioDevice::Mix(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  float* out = reinterpret_cast<float*>(stream);
  const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
  std::fill(out, out + count, 0.0f);
  for (Voice& voice : device.voices_) {
    if (!voice.samples) continue;
    const std::vector<float>& in = *voice.samples;
    const std::size_t n = std::min(count, in.size() - std::min(voice.position, in.size()));
    for (std::size_t i = 0; i < n; ++i) out[i] += in[voice.position + i] * voice.volume;
    voice.position += n;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool SdlAudioDevice::AnyPlaying() const {
  for (int v = 0; v < VoiceCount(); ++v) {
    if (IsPlaying(v)) return true;
  }
  return false;
}

double SdlAudioDevice::CloseWhenQuiet() {
  if (device_ == 0) return std::numeric_limits<double>::infinity();
  const auto now = std::chrono::steady_clock::now();
  if (AnyPlaying()) {
    lastHeard_ = now;
    return 0.1;
  }
  const double quiet = std::chrono::duration<double>(now - lastHeard_).count();
  if (quiet < quietSeconds_) return quietSeconds_ - quiet;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  for (Voice& voice : voices_) voice.samples.reset();
  return std::numeric_limits<double>::infinity();
}

void SdlAudioDevice::Resume() {
  std::string failure;
  bool opened = false;
  {
    QuietStderr quiet;
    opened = OpenOutput(failure);
  }
  if (!opened) {
    Log::Warning("The audio device did not open again, sound is off -> " + failure);
    outputWorks_ = false;
  }
}

void SdlAudioDevice::CloseForExit() {
  outputWorks_ = false;
  if (device_ == 0 || closing_.joinable()) return;
  // Paused under the device lock, the callback never runs again, so nothing
  // of ours is touched by SDL's thread while it winds down.
  SDL_PauseAudioDevice(device_, 1);
  const SDL_AudioDeviceID device = device_;
  device_ = 0;
  for (Voice& voice : voices_) voice.samples.reset();
  closing_ = std::thread([device] { SDL_CloseAudioDevice(device); });
}

SdlAudioDevice::~SdlAudioDevice() {
  if (closing_.joinable()) closing_.join();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  // Samples go with the device, even if someone still holds a clip.
  for (auto& [path, clip] : clips_) clip->samples_.reset();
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
  } else if (outputWorks_) {
    clip->samples_ = DecodeWav(path, failure);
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
  DeviceLock lock(device_);
  voices_.emplace_back();
  return VoiceCount() - 1;
}

void SdlAudioDevice::PlayOneShot(int voice, const AudioClip& clip, float volume) {
  if (!outputWorks_ || voice < 0 || voice >= VoiceCount()) return;
  if (device_ == 0) Resume();
  if (device_ == 0) return;
  lastHeard_ = std::chrono::steady_clock::now();
  const auto* ours = dynamic_cast<const SdlAudioClip*>(&clip);
  if (!ours || !ours->samples_) return;
  const float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  DeviceLock lock(device_);
  voices_[voice] = Voice{ours->samples_, 0, level};
}

bool SdlAudioDevice::IsPlaying(int voice) const {
  if (device_ == 0 || voice < 0 || voice >= VoiceCount()) return false;
  DeviceLock lock(device_);
  const Voice& v = voices_[voice];
  return v.samples && v.position < v.samples->size();
}

float SdlAudioDevice::VoiceVolume(int voice) const {
  if (voice < 0 || voice >= VoiceCount()) return 0.0f;
  DeviceLock lock(device_);
  return voices_[voice].volume;
}

}  // namespace Platform::Sdl
