#include "platform/files.h"

namespace Platform {

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == ".") return false;
  // ".." anywhere, not only as the whole name: "a..b" is harmless, but names
  // reach shells and archive tools we do not control, so we stay strict.
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\') return false;
    if (c < 0x20 || c == 0x7f) return false;  // NUL and other control characters
  }
  return true;
}

}  // namespace Platform
