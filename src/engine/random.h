#pragma once

#include <cstdint>
#include <random>

namespace Platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1], both ends included.
  virtual float Value01() = 0;
};

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
  float Value01() override {
    // Dividing by the largest draw makes 1 reachable as well as 0.
    return static_cast<float>(static_cast<double>(engine_()) /
                              static_cast<double>(std::mt19937::max()));
  }

 private:
  std::mt19937 engine_;
};

}  // namespace Platform
