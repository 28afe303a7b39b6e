#pragma once

#include <memory>

#include "platform/ui.h"

namespace Platform {

enum class RotateMode { Fast, FastBeyond360 };
enum class Ease { Linear, OutQuad, InOutQuad };
enum class LoopType { Restart };

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  // Stops the tween; with complete, it first jumps to its end value.
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::shared_ptr<TweenState> state_;
};

// Tweens advanced by game time in the UI system's frame step.
class TweenRunner {
 public:
  // Turns target to the angles over duration seconds. loops -1 repeats
  // without end, each loop restarting from the start angles.
  TweenHandle Rotate(RectTransform& target, Vector3 endAngles, float duration, RotateMode mode,
                     Ease ease, int loops = 1, LoopType loopType = LoopType::Restart);
  void Step(float dt);
  std::size_t ActiveCount() const;

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace Platform
