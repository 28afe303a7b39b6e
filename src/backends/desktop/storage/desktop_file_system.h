#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "backends/desktop/storage/atomic_file.h"
#include "platform/files.h"

namespace Platform::Desktop {

// FileSystem on std::filesystem and POSIX calls.
class DesktopFileSystem final : public FileSystem {
 public:
  // `calls` is a seam for tests of the commit's order and failures.
  explicit DesktopFileSystem(AtomicFile::SystemCalls calls = AtomicFile::kSystemCalls)
      : calls_(calls) {}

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
  // A hard link made under a temporary name, locked while in use like every
  // temporary, and renamed into place (where the destination already is
  // that file, the rename does nothing and the temporary is removed); a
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

  AtomicFile::SystemCalls calls_;
};

}  // namespace Platform::Desktop
