#include "toolkit/tween.h"

#include <algorithm>
#include <cmath>

namespace Platform {

struct TweenState {
  RectTransform* target = nullptr;
  Vector3 start{};
  Vector3 delta{};
  float duration = 0;
  Ease ease = Ease::Linear;
  int loops = 1;  // -1: endless
  float elapsed = 0;
  std::uint64_t createdFrame = 0;
  bool alive = true;

  void ApplyAt(float t) const {
    const float e = Evaluate(ease, std::clamp(t, 0.0f, 1.0f));
    target->localEulerAngles =
        Vector3{start.x + delta.x * e, start.y + delta.y * e, start.z + delta.z * e};
  }
};

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

void TweenHandle::Kill(bool complete) {
  if (!state_ || !state_->alive) return;
  if (complete) state_->ApplyAt(1);
  state_->alive = false;
}

bool TweenHandle::IsActive() const {
  return state_ && state_->alive;
}

namespace {

// The shortest signed turn from 0 to angle, in (-180, 180].
float ShortestTurn(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace

TweenRunner::~TweenRunner() {
  for (auto& t : tweens_) t->alive = false;
}

TweenHandle TweenRunner::Rotate(RectTransform& target, Vector3 endAngles, float duration,
                                RotateMode mode, Ease ease, int loops, LoopType) {
  auto state = std::make_shared<TweenState>();
  state->target = &target;
  state->start = target.localEulerAngles;
  state->delta = Vector3{endAngles.x - state->start.x, endAngles.y - state->start.y,
                         endAngles.z - state->start.z};
  if (mode == RotateMode::Fast) {
    state->delta = Vector3{ShortestTurn(state->delta.x), ShortestTurn(state->delta.y),
                           ShortestTurn(state->delta.z)};
  }
  state->duration = std::max(0.0f, duration);
  state->ease = ease;
  state->loops = loops == 0 ? 1 : loops;
  state->createdFrame = time_ ? time_->frameCount : 0;
  tweens_.push_back(state);
  return TweenHandle(state);
}

void TweenRunner::Step(float dt) {
  // Copied: a tween's end may start or kill others.
  const auto running = tweens_;
  for (const auto& t : running) {
    if (!t->alive) continue;
    // A tween made during this frame waits for the next one.
    if (time_ && t->createdFrame == time_->frameCount && time_->frameCount != 0) continue;
    t->elapsed += std::max(0.0f, dt);
    if (t->duration <= 0) {
      t->ApplyAt(1);
      if (t->loops >= 0) t->alive = false;
      continue;
    }
    const float loopsDone = std::floor(t->elapsed / t->duration);
    if (t->loops > 0 && loopsDone >= static_cast<float>(t->loops)) {
      t->ApplyAt(1);
      t->alive = false;
      continue;
    }
    // Restart: each loop begins again from the start angles.
    const float intoLoop = t->elapsed - loopsDone * t->duration;
    t->ApplyAt(intoLoop / t->duration);
    if (t->loops < 0) t->elapsed = intoLoop;  // endless: keep the count small
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<TweenState>& t) { return !t->alive; }),
                tweens_.end());
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(),
                    [](const std::shared_ptr<TweenState>& t) { return t->alive; }));
}

bool TweenRunner::AnyVisible() const {
  return std::any_of(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenState>& t) {
    return t->alive && t->target && t->target->gameObject().activeInHierarchy();
  });
}

void TweenRunner::KillTarget(const RectTransform* target) {
  for (auto& t : tweens_) {
    if (t->target == target) t->alive = false;
  }
}

}  // namespace Platform
