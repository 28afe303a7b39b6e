#include "platform/files.h"

#include <cstdint>
#include <random>
#include <string_view>

namespace Platform {
namespace {

constexpr std::string_view kTemporaryMark = ".addonshelf-tmp-";
constexpr std::size_t kRandomDigits = 12;

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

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

std::string TemporaryNameFor(const std::string& path) {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t bits = engine();
  std::string suffix(kRandomDigits, '0');
  for (char& c : suffix) {
    c = kDigits[bits & 0xf];
    bits >>= 4;
  }
  return path + std::string(kTemporaryMark) + suffix;
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t tail = kTemporaryMark.size() + kRandomDigits;
  // A temporary always belongs to some real name before the mark.
  if (name.size() <= tail || name.find('/') != std::string::npos) return false;
  const std::size_t mark = name.size() - tail;
  if (name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0) return false;
  for (std::size_t i = mark + kTemporaryMark.size(); i < name.size(); ++i) {
    if (!IsLowerHex(name[i])) return false;
  }
  return true;
}

}  // namespace Platform
