// The streaming reader against the document reader: both take the same
// texts, refuse the same texts, and read the same values, whatever the size
// of the pieces the text arrives in. The first byte picks the piece size.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/engine/json_reader.h"
#include "platform/engine/json_stream.h"

namespace {

using Platform::JsonStream;
using Kind = Platform::JsonStream::Kind;

// The stream takes no numbers' values: both sides show a number as this.
const nlohmann::json kNumber = "<number>";

nlohmann::json Walk(JsonStream& stream) {
  const Kind kind = stream.Peek();
  switch (kind) {
    case Kind::Object: {
      nlohmann::json object = nlohmann::json::object();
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
      if (kind == Kind::Number) return kNumber;
      return kind == Kind::Null ? nlohmann::json(nullptr) : nlohmann::json(kind == Kind::True);
  }
}

nlohmann::json NumbersMarked(const nlohmann::json& value) {
  if (value.is_number()) return kNumber;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 9;  // 0: the whole text at once
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Platform::JsonLimits limits{1 << 20, 16};

  std::optional<nlohmann::json> document;
  try {
    document = NumbersMarked(Platform::JsonDocument::Parse(text, "doc.json", limits).json());
  } catch (const Platform::JsonError&) {
  }
  std::optional<nlohmann::json> streamed;
  try {
    JsonStream stream(text, "doc.json", limits, piece);
    nlohmann::json tree = Walk(stream);
    stream.Finish();
    streamed = std::move(tree);
  } catch (const Platform::JsonError& e) {
    FuzzSupport::Require(e.line() >= 1, "a refusal names a line");
    FuzzSupport::Require(std::string_view(e.what()).find('\n') == std::string_view::npos,
                         "a refusal is one line");
  }
  // The document reader's library ends the text at a NUL byte where a token
  // may start and takes what came before; the stream refuses the NUL.
  const bool hasNul = text.find('\0') != std::string::npos;
  if (!hasNul) {
    FuzzSupport::Require(document.has_value() == streamed.has_value(),
                         "both readers take the same texts");
  }
  FuzzSupport::Require(!streamed || document, "the stream takes nothing the document refuses");
  // A key written twice: the document keeps the last, and so does the walk.
  if (document && streamed) FuzzSupport::Require(*document == *streamed, "the same values");
  return 0;
}
