#include "engine/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Platform {
namespace {

constexpr std::size_t kReadChunk = 1 << 20;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

// Closes a descriptor this file opened.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void Sha256::ContextDeleter::operator()(evp_md_ctx_st* context) const {
  EVP_MD_CTX_free(context);
}

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
    Fail("SHA-256 is not available from the crypto library");
  }
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  if (size > 0 && EVP_DigestUpdate(context_.get(), data, size) != 1) Fail("SHA-256 update failed");
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) Fail("SHA-256 final failed");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0xf];
  }
  return hex;
}

std::string Sha256::Of(std::string_view data) {
  Sha256 hash;
  hash.Update(data.data(), data.size());
  return hash.HexDigest();
}

std::string Sha256OfDescriptor(int fd, const std::string& name) {
  Sha256 hash;
  std::vector<char> buffer(kReadChunk);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Could not read " + name + ": " + std::strerror(errno));
    }
    hash.Update(buffer.data(), static_cast<std::size_t>(n));
    offset += n;
  }
  return hash.HexDigest();
}

std::string Sha256OfFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) Fail("Could not open " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) Fail("Could not read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) Fail("Could not read " + path + ": not a regular file");
  return Sha256OfDescriptor(in.fd, path);
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (unsigned char c : text) {
    if (!std::isxdigit(c)) return false;
  }
  return true;
}

bool SameSha256(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || !IsSha256Hex(a)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace Platform
