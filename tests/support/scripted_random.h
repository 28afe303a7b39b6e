#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace Template_28::Testing {

// Hands out the given values in order, then repeats the last one; counts the
// draws so a test can tell whether anything was drawn.
class ScriptedRandom final : public Platform::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<float> values = {0.5f}) : values_(std::move(values)) {}
  void Script(std::vector<float> values) {
    values_ = std::move(values);
    next_ = 0;
  }
  float Value01() override {
    ++draws_;
    if (values_.empty()) return 0.5f;
    const float v = values_[next_ < values_.size() ? next_ : values_.size() - 1];
    if (next_ < values_.size()) ++next_;
    return v;
  }
  int Draws() const { return draws_; }

 private:
  std::vector<float> values_;
  std::size_t next_ = 0;
  int draws_ = 0;
};

}  // namespace Template_28::Testing
