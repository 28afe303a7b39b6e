#include "engine/json_error.h"

#include "engine/log.h"

namespace Platform {
namespace {

std::string DetailOf(int line, const std::string& keyPath, const std::string& problem) {
  std::string text;
  if (line > 0) text += "line " + std::to_string(line) + ": ";
  if (!keyPath.empty()) text += Printable(keyPath) + ": ";
  return text + Printable(problem);
}

}  // namespace

JsonError::JsonError(std::string file, int line, std::string keyPath, std::string problem)
    : std::runtime_error(Printable(file) + ": " + DetailOf(line, keyPath, problem)),
      file_(std::move(file)),
      line_(line),
      keyPath_(std::move(keyPath)),
      problem_(std::move(problem)),
      detail_(DetailOf(line_, keyPath_, problem_)) {}

std::string JsonPathText(const JsonPath& path) {
  std::string text;
  for (const JsonStep& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) {
      if (!text.empty()) text += '.';
      text += *key;
    } else {
      text += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
    }
  }
  return text;
}

}  // namespace Platform
