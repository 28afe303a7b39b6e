#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/json_stream.h"

// A streamed document as a tree, to hold against the document reader's: the
// stream takes no numbers' values, so both sides show a number as a marker.
namespace TestSupport {

inline const nlohmann::json& NumberMarker() {
  static const nlohmann::json marker = "<number>";
  return marker;
}

inline nlohmann::json Walk(Platform::JsonStream& stream) {
  using Kind = Platform::JsonStream::Kind;
  const Kind kind = stream.Peek();
  switch (kind) {
    case Kind::Object: {
      nlohmann::json object = nlohmann::json::object();
      // A key written twice keeps its last value, as in the document.
      stream.ReadObject([&](const std::string& key) { object[key] = Walk(stream); });
      return object;
    }
    case Kind::List: {
      nlohmann::json list = nlohmann::json::array();
      stream.ReadList([&] { list.push_back(Walk(stream)); });
      return list;
    }
    case Kind::Text:
      return stream.ReadText();
    default:
      stream.Skip();
      if (kind == Kind::Number) return NumberMarker();
      return kind == Kind::Null ? nlohmann::json(nullptr) : nlohmann::json(kind == Kind::True);
  }
}

// The whole document: the top-level value and nothing after it.
inline nlohmann::json WalkWhole(Platform::JsonStream& stream) {
  nlohmann::json tree = Walk(stream);
  stream.Finish();
  return tree;
}

inline nlohmann::json NumbersMarked(const nlohmann::json& value) {
  if (value.is_number()) return NumberMarker();
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, member] : value.items()) out[key] = NumbersMarked(member);
    return out;
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& element : value) out.push_back(NumbersMarked(element));
    return out;
  }
  return value;
}

}  // namespace TestSupport
