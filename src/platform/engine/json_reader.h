#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

class JsonValue;

// One JSON document read within bounds. Keeps its text, so that a value
// found wrong later can still be traced to its line.
class JsonDocument {
 public:
  // Reads and parses a file. Throws JsonError naming `path`: missing, not a
  // regular file, larger or deeper than the limits, or not valid JSON.
  static JsonDocument ReadFile(const std::string& path, const JsonLimits& limits = {});
  // Parses text; `name` stands for the file in errors.
  static JsonDocument Parse(std::string text, std::string name, const JsonLimits& limits = {});

  const std::string& name() const { return name_; }
  const nlohmann::json& json() const { return root_; }
  JsonValue Root() const;
  // The line of the value at `path` (of its key, for a member); 0 when the
  // path is not in the text.
  int LineOf(const JsonPath& path) const;

 private:
  JsonDocument(std::string name, std::string text, nlohmann::json root);

  std::string name_;
  std::string text_;
  nlohmann::json root_;
};

// A value inside a document together with where it lies, for reading it with
// checks: every check that fails throws JsonError naming the file, the line,
// the key path and what was expected. The document must outlive it.
class JsonValue {
 public:
  JsonValue(const JsonDocument& document, const nlohmann::json& value, JsonPath path);

  const nlohmann::json& json() const { return *value_; }
  const JsonPath& path() const { return path_; }
  std::string KeyPath() const { return JsonPathText(path_); }
  const JsonDocument& document() const { return *document_; }
  int Line() const { return document_->LineOf(path_); }
  bool IsNull() const { return value_->is_null(); }

  // The member `key` of an object; nullopt when absent or when this is not
  // an object.
  std::optional<JsonValue> Find(std::string_view key) const;
  // Element i of a list; i < size of the list.
  JsonValue At(std::size_t i) const;

  // Checks that take the expectation as a phrase ("a text", "a list of
  // texts") and throw "expected PHRASE, found KIND" when it is not met.
  void ExpectObject(std::string_view expected = "an object") const;
  void ExpectList(std::string_view expected = "a list") const;
  std::string Text(std::string_view expected = "a text") const;
  bool Bool(std::string_view expected = "true or false") const;
  // A number from min to max, both included.
  double Number(double min, double max, std::string_view expected) const;

  // Each member of an object, in key order; fails unless this is an object.
  void ForEachMember(const std::function<void(const std::string&, const JsonValue&)>& visit) const;
  // Each element of a list; fails unless this is a list.
  void ForEachElement(const std::function<void(const JsonValue&)>& visit) const;

  [[noreturn]] void Fail(const std::string& problem) const;
  [[noreturn]] void FailExpected(std::string_view expected) const;

 private:
  const JsonDocument* document_;
  const nlohmann::json* value_;
  JsonPath path_;
};

// How a value's kind reads in an error: "a text", "a number", "a list", ...
std::string JsonKindOf(const nlohmann::json& value);

}  // namespace Platform
