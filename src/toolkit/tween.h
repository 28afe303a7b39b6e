#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "toolkit/ui.h"

namespace Platform {

// Fast takes the shortest way to each angle; FastBeyond360 turns through the
// whole difference (0 to -360 is one full clockwise turn).
enum class RotateMode { Fast, FastBeyond360 };
enum class Ease { Linear, OutQuad, InOutQuad };
enum class LoopType { Restart };

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  // Stops the tween; with complete, it first jumps to its end value. Killing
  // an empty or finished handle does nothing.
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::shared_ptr<TweenState> state_;
};

// Tweens advanced by game time in the UI system's frame step.
class TweenRunner {
 public:
  // With the engine's time, a tween made during a frame starts counting from
  // the next frame, so it never takes in time from before it existed.
  explicit TweenRunner(const Time* time = nullptr) : time_(time) {}
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Turns target to the angles over duration seconds, from the angles it has
  // now. loops -1 repeats without end, each loop restarting from the start
  // angles; a positive count ends on the end angles.
  TweenHandle Rotate(RectTransform& target, Vector3 endAngles, float duration, RotateMode mode,
                     Ease ease, int loops = 1, LoopType loopType = LoopType::Restart);
  void Step(float dt);
  std::size_t ActiveCount() const;
  // Whether a running tween turns something on show.
  bool AnyVisible() const;
  // Kills every tween of a target without completing it (its object goes).
  void KillTarget(const RectTransform* target);

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
  const Time* time_ = nullptr;
};

// The easing curve at t in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace Platform
