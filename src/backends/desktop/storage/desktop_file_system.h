#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace Platform::Desktop {

// FileSystem on std::filesystem and POSIX calls.
class DesktopFileSystem final : public FileSystem {
 public:
  bool Exists(const std::string& path) const override;
  // Removes a file or an empty folder; a path that is already gone is fine.
  void Delete(const std::string& path) override;
  void CreateDirectories(const std::string& path) override;
  // Streams through the kernel (copy_file_range) when it can, else through a
  // 1 MiB buffer, so memory stays flat whatever the file's size. Write-back
  // is started every 32 MiB so that the fsync before the rename has little
  // left to wait for.
  void CopyFileAtomically(const std::string& source, const std::string& destination) override;
  // Reads the finished temporary back through the page cache for the hash.
  void CopyFileVerified(const std::string& source, const std::string& destination,
                        const std::string& expectedSha256) override;
  // A hard link made under a temporary name and renamed into place; a
  // verified copy when the link is refused (another file system, no links
  // allowed).
  void LinkOrCopyAtomically(const std::string& source, const std::string& destination) override;
  void Rename(const std::string& from, const std::string& to) override;
  std::uint64_t FileSize(const std::string& path) const override;
  std::string Sha256(const std::string& path) const override;
  std::string ReadStart(const std::string& path, std::size_t count) const override;

 private:
  void Copy(const std::string& source, const std::string& destination,
            const std::string* expectedSha256);
};

}  // namespace Platform::Desktop
