#include "engine/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "engine/log.h"
#include "engine/text_file.h"

namespace Platform {
namespace {

using nlohmann::json;

// A pointer into the text that also records how far the parser has read, so
// that the parse events can be given a line. The library reads one
// character at a time and never backs up.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    *furthest_ = ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const TrackingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  const char** furthest_;
};

int LineAt(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// The library's own text without its "[json.exception...]" tag and its
// position, which we give in our own words.
std::string ParserDetail(const std::string& what) {
  std::string detail = what;
  if (detail.rfind("[json.exception.", 0) == 0) {
    if (const auto close = detail.find("] "); close != std::string::npos)
      detail.erase(0, close + 2);
  }
  if (detail.rfind("parse error", 0) == 0) {
    if (const auto colon = detail.find(": "); colon != std::string::npos)
      detail.erase(0, colon + 2);
  }
  return detail;
}

// Feeds the text through a SAX handler with a tracking iterator; `furthest`
// follows the parser.
template <typename Handler>
void Run(const std::string& text, Handler& handler, const char*& furthest) {
  furthest = text.data();
  TrackingIterator first(text.data(), &furthest);
  TrackingIterator last(text.data() + text.size(), &furthest);
  json::sax_parse(first, last, &handler);
}

// Builds the document without recursion, refusing nesting beyond the bound.
// Follows the key path as it goes, so that a refusal can say where in the
// document it happened: inside which object or list, at which member.
class Builder {
 public:
  Builder(const std::string& text, const char*& furthest, int maxDepth)
      : text_(text), furthest_(furthest), maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(json::number_integer_t value) { return Put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return Put(value); }
  bool string(json::string_t& value) { return Put(std::move(value)); }
  bool binary(json::binary_t&) { return Fail("binary data is not JSON"); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool key(json::string_t& key) {
    slot_ = &(*open_.back())[key];
    pendingKey_ = key;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // position counts the characters read, the offending one included.
    line_ = LineAt(text_, position > 0 ? position - 1 : 0);
    NoteWhere();
    problem_ = "not valid JSON: " + ParserDetail(e.what());
    return false;
  }

  json& root() { return root_; }
  const std::string& problem() const { return problem_; }
  int line() const { return line_; }
  // Where the refusal happened: the innermost container, and the member
  // whose value was being read when there is one.
  const JsonPath& path() const { return problemPath_; }

 private:
  json* Place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& container = *open_.back();
    pendingKey_.reset();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }
  // The step from the innermost container to the value placed next.
  JsonStep NextStep() const {
    const json& container = *open_.back();
    if (container.is_array()) return container.size();
    return pendingKey_.value_or(std::string());
  }
  void NoteWhere() {
    problemPath_ = path_;
    if (pendingKey_) problemPath_.emplace_back(*pendingKey_);
  }
  bool Put(json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json empty) {
    if (static_cast<int>(open_.size()) >= maxDepth_) {
      return Fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
    }
    if (!open_.empty()) path_.push_back(NextStep());
    open_.push_back(Place(std::move(empty)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    if (!open_.empty()) path_.pop_back();
    return true;
  }
  bool Fail(std::string problem) {
    NoteWhere();
    // Only nesting fails here: the member it started in says enough, where a
    // thousand "[0]" after it would not.
    while (!problemPath_.empty() && std::holds_alternative<std::size_t>(problemPath_.back())) {
      problemPath_.pop_back();
    }
    // The parser has just read the character that broke the bound.
    const auto read = static_cast<std::size_t>(furthest_ - text_.data());
    line_ = LineAt(text_, read > 0 ? read - 1 : 0);
    problem_ = std::move(problem);
    return false;
  }

  const std::string& text_;
  const char*& furthest_;
  int maxDepth_;
  json root_;
  std::vector<json*> open_;                // the containers being filled, innermost last
  json* slot_ = nullptr;                   // the member the next value goes to
  JsonPath path_;                          // of the innermost container
  std::optional<std::string> pendingKey_;  // a member whose value is still to come
  JsonPath problemPath_;
  std::string problem_;
  int line_ = 0;
};

// Finds the line of one path by following the parse events; stops there.
class Locator {
 public:
  Locator(const std::string& text, const char*& furthest, const JsonPath& target)
      : text_(text), furthest_(furthest), target_(target) {}

  bool null() { return Scalar(false); }
  bool boolean(bool) { return Scalar(false); }
  bool number_integer(json::number_integer_t) { return Scalar(true); }
  bool number_unsigned(json::number_unsigned_t) { return Scalar(true); }
  bool number_float(json::number_float_t, const json::string_t&) { return Scalar(true); }
  bool string(json::string_t&) { return Scalar(false); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(false); }
  bool key(json::string_t& key) {
    path_.back() = key;
    return !Matches(false);
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(true); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  int line() const { return line_; }

 private:
  // An element of a list is found where its value starts; a member of an
  // object already at its key.
  bool Element(bool number) {
    if (inList_.empty() || !inList_.back()) return true;
    auto& index = std::get<std::size_t>(path_.back());
    index = index == kNone ? 0 : index + 1;
    return !Matches(number);
  }
  bool Scalar(bool number) { return Element(number); }
  bool Open(bool list) {
    if (!Element(false)) return false;
    inList_.push_back(list);
    path_.push_back(list ? JsonStep{kNone} : JsonStep{std::string()});
    return true;
  }
  bool Close() {
    inList_.pop_back();
    path_.pop_back();
    return true;
  }
  bool Matches(bool number) {
    if (path_ != target_) return false;
    // A number is known only once the character after it was read.
    const std::size_t read = static_cast<std::size_t>(furthest_ - text_.data());
    const std::size_t back = number ? 2 : 1;
    line_ = LineAt(text_, read >= back ? read - back : 0);
    return true;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::string& text_;
  const char*& furthest_;
  const JsonPath& target_;
  JsonPath path_;
  std::vector<bool> inList_;
  int line_ = 0;
};

std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

std::string JsonKindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "a list";
    case json::value_t::string:
      return "a text";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    default:
      return "something else";
  }
}

JsonDocument::JsonDocument(std::string name, std::string text, nlohmann::json root)
    : name_(std::move(name)), text_(std::move(text)), root_(std::move(root)) {}

JsonDocument JsonDocument::ReadFile(const std::string& path, const JsonLimits& limits) {
  std::string text;
  try {
    text = ReadRegularFile(path, limits.maxBytes);
  } catch (const std::runtime_error& e) {
    // The reader's text starts with the path; the error names it again.
    std::string why = e.what();
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    throw JsonError(path, 0, "", why);
  }
  return Parse(std::move(text), path, limits);
}

JsonDocument JsonDocument::Parse(std::string text, std::string name, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    throw JsonError(name, 0, "",
                    "larger than the " + std::to_string(limits.maxBytes) + " bytes allowed");
  }
  const char* furthest = nullptr;
  Builder builder(text, furthest, limits.maxDepth);
  Run(text, builder, furthest);
  if (!builder.problem().empty()) {
    throw JsonError(name, builder.line(), JsonPathText(builder.path()), builder.problem());
  }
  nlohmann::json root = std::move(builder.root());
  return JsonDocument(std::move(name), std::move(text), std::move(root));
}

JsonValue JsonDocument::Root() const {
  return JsonValue(*this, root_, {});
}

int JsonDocument::LineOf(const JsonPath& path) const {
  if (path.empty()) {
    const auto first = text_.find_first_not_of(" \t\r\n");
    return LineAt(text_, first == std::string::npos ? 0 : first);
  }
  const char* furthest = nullptr;
  Locator locator(text_, furthest, path);
  Run(text_, locator, furthest);
  return locator.line();
}

JsonValue::JsonValue(const JsonDocument& document, const nlohmann::json& value, JsonPath path)
    : document_(&document), value_(&value), path_(std::move(path)) {}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  if (!value_->is_object()) return std::nullopt;
  const auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  JsonPath path = path_;
  path.emplace_back(std::string(key));
  return JsonValue(*document_, *it, std::move(path));
}

JsonValue JsonValue::At(std::size_t i) const {
  JsonPath path = path_;
  path.emplace_back(i);
  return JsonValue(*document_, value_->at(i), std::move(path));
}

void JsonValue::ExpectObject(std::string_view expected) const {
  if (!value_->is_object()) FailExpected(expected);
}

void JsonValue::ExpectList(std::string_view expected) const {
  if (!value_->is_array()) FailExpected(expected);
}

std::string JsonValue::Text(std::string_view expected) const {
  if (!value_->is_string()) FailExpected(expected);
  return value_->get<std::string>();
}

bool JsonValue::Bool(std::string_view expected) const {
  if (!value_->is_boolean()) FailExpected(expected);
  return value_->get<bool>();
}

double JsonValue::Number(double min, double max, std::string_view expected) const {
  if (!value_->is_number()) FailExpected(expected);
  const double value = value_->get<double>();
  if (!(value >= min && value <= max)) {
    Fail("expected " + std::string(expected) + ", found " + NumberText(value));
  }
  return value;
}

void JsonValue::ForEachMember(
    const std::function<void(const std::string&, const JsonValue&)>& visit) const {
  ExpectObject();
  for (const auto& [key, member] : value_->items()) {
    JsonPath path = path_;
    path.emplace_back(key);
    visit(key, JsonValue(*document_, member, std::move(path)));
  }
}

void JsonValue::ForEachElement(const std::function<void(const JsonValue&)>& visit) const {
  ExpectList();
  for (std::size_t i = 0; i < value_->size(); ++i) visit(At(i));
}

void JsonValue::Fail(const std::string& problem) const {
  throw JsonError(document_->name(), Line(), KeyPath(), problem);
}

void JsonValue::FailExpected(std::string_view expected) const {
  Fail("expected " + std::string(expected) + ", found " + JsonKindOf(*value_));
}

}  // namespace Platform
