// The streaming reader against the document reader: both take the same
// texts, refuse the same texts, and read the same values, whatever the size
// of the pieces the text arrives in. The first byte picks the piece size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_reader.h"
#include "engine/json_stream.h"
#include "fuzz_support.h"
#include "support/json_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 9;  // 0: the whole text at once
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Platform::JsonLimits limits{1 << 20, 16};

  std::optional<nlohmann::json> document;
  try {
    document =
        TestSupport::NumbersMarked(Platform::JsonDocument::Parse(text, "doc.json", limits).json());
  } catch (const Platform::JsonError&) {
  }
  std::optional<nlohmann::json> streamed;
  try {
    Platform::JsonStream stream(text, "doc.json", limits, piece);
    streamed = TestSupport::WalkWhole(stream);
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
