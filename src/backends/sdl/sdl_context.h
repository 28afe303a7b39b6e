#pragma once

namespace Platform::Sdl {

// Brings up the SDL libraries a renderer needs and shuts them down in reverse
// order. Instances nest: SDL and SDL_ttf count their users, so a window, an
// offscreen device and a test may each hold one. Pictures need no library
// set-up: the PNG decoder is our own on libpng.
class SdlContext {
 public:
  enum class Mode {
    Offscreen,  // fonts only: no video, works without a display
    Windowed,   // also the video and event subsystems
  };

  // Throws std::runtime_error naming what failed.
  explicit SdlContext(Mode mode);
  ~SdlContext();
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;

  Mode mode() const { return mode_; }

 private:
  Mode mode_;
  bool video_ = false;
  bool ttf_ = false;
};

}  // namespace Platform::Sdl
