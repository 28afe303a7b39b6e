#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace Platform {

// SHA-256 over OpenSSL's EVP interface, fed piece by piece. Digests are
// written as 64 lowercase hexadecimal digits.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t size);
  // Ends the hash; Update must not be called afterwards.
  std::string HexDigest();

  static std::string Of(std::string_view data);

 private:
  struct ContextDeleter {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
};

// The digest of everything read from fd from offset 0 on (pread, so the
// descriptor's position is left alone). Throws std::runtime_error naming
// `name` when a read fails.
std::string Sha256OfDescriptor(int fd, const std::string& name);

// The digest of a regular file. Throws std::runtime_error naming the file
// when it cannot be opened or read, or is not a regular file (a FIFO would
// block the read forever).
std::string Sha256OfFile(const std::string& path);

// True for 64 hexadecimal digits, in either case.
bool IsSha256Hex(std::string_view text);

// Two digests name the same content, whatever the case of their digits.
bool SameSha256(std::string_view a, std::string_view b);

}  // namespace Platform
