#include "ads/utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/random.h"

namespace Template_28::Ads {

bool Utilities::CheckChance(float chance, Platform::RandomSource& random) {
  return random.Value01() <= chance;
}

float Utilities::RetryDelay(int failures) {
  return static_cast<float>(std::pow(2.0, std::min(6, failures)));
}

namespace {

template <typename T>
std::string ShortestFixed(T value) {
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buffer[512];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string Utilities::NumberText(double value) {
  return ShortestFixed(value);
}
std::string Utilities::NumberText(float value) {
  return ShortestFixed(value);
}

}  // namespace Template_28::Ads
