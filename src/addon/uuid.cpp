#include "addon/uuid.h"

#include <cctype>

#include "engine/log.h"

namespace Addon {

bool IsUuidShape(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (text[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool IsVersion4Uuid(std::string_view text) {
  if (!IsUuidShape(text)) return false;
  const char variant = static_cast<char>(std::tolower(static_cast<unsigned char>(text[19])));
  return text[14] == '4' && (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

std::string UuidProblem(std::string_view text) {
  if (IsVersion4Uuid(text)) return {};
  const std::string quoted = "\"" + Platform::Printable(std::string(text.substr(0, 64))) + "\"";
  if (!IsUuidShape(text)) return quoted + " is not a uuid";
  return quoted + " is not of the version-4 form";
}

}  // namespace Addon
