#include "support/catalogue_fixtures.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/sha256.h"

namespace TestSupport {
namespace {

namespace fs = std::filesystem;

void Put32(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

std::uint32_t Crc32(const std::string& data) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void Chunk(std::string& out, const char* type, const std::string& body) {
  Put32(out, static_cast<std::uint32_t>(body.size()));
  const std::string typed = std::string(type, 4) + body;
  out += typed;
  Put32(out, Crc32(typed));
}

std::string Ihdr(int width, int height) {
  std::string body;
  Put32(body, static_cast<std::uint32_t>(width));
  Put32(body, static_cast<std::uint32_t>(height));
  body += '\x08';  // bit depth
  body += '\x02';  // truecolour
  body += std::string(3, '\0');
  return body;
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace

TempTree::TempTree(const std::string& tag) {
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() / ("addonshelf-" + tag + "-" + std::to_string(::getpid()) +
                                       "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempTree::~TempTree() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempTree::Write(const std::string& relative, const std::string& content) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string TempTree::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (path_ / relative).string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PngHeaderBytes(int width, int height) {
  std::string out = kSignature;
  Chunk(out, "IHDR", Ihdr(width, height));
  return out;
}

std::string ShippedAssetsDir() {
  return std::string(ADDONSHELF_SOURCE_DIR) + "/assets";
}

Template_28::Core::ModDescription PackagedEntry(const std::string& fileName,
                                                const std::string& content) {
  return Template_28::Core::ModDescription(fileName, {}, {}, {}, {}, Platform::Sha256::Of(content));
}

}  // namespace TestSupport
