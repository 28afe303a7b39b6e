#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

// Bounds every JSON file the app reads is held to. The nesting bound keeps
// everything that walks a document recursively (merging, dumping, the
// library's own code) far from the end of the stack.
struct JsonLimits {
  std::size_t maxBytes = 16 * 1024 * 1024;
  int maxDepth = 64;
};

// A JSON file refused, malformed, or holding a value of the wrong kind.
// what() is one line: "FILE: line N: KEY.PATH: problem", without the parts
// that are not known; outside text in it is made printable.
class JsonError : public std::runtime_error {
 public:
  JsonError(std::string file, int line, std::string keyPath, std::string problem);

  const std::string& file() const { return file_; }
  int line() const { return line_; }  // 0 when not known
  const std::string& keyPath() const { return keyPath_; }
  const std::string& problem() const { return problem_; }
  // what() without the file: "line N: KEY.PATH: problem".
  const std::string& detail() const { return detail_; }

 private:
  std::string file_;
  int line_;
  std::string keyPath_;
  std::string problem_;
  std::string detail_;
};

// One step from a value into a member (its key) or an element (its index).
using JsonStep = std::variant<std::string, std::size_t>;
using JsonPath = std::vector<JsonStep>;

// "ads.simulated.fill", "data[3].gallery[0]"; empty for the top level.
std::string JsonPathText(const JsonPath& path);

}  // namespace Platform
