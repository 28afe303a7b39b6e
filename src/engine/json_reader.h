#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_error.h"

namespace Platform {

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
