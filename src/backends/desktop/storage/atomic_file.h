#pragma once

#include <stdio.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "backends/desktop/storage/unique_fd.h"

namespace Platform::Desktop {

// A file written under a temporary name beside its destination
// (Platform::TemporaryNameFor) and renamed onto it by Commit, so that the
// destination always holds either the old content or the complete new one.
// Destroyed without Commit, it removes the temporary; while it lives the
// temporary is locked, which tells it from one a crash left behind. Failures
// throw std::system_error (a std::runtime_error) naming the destination.
class AtomicFile {
 public:
  // The calls that make a commit durable and visible, as a seam: a test
  // records their order or makes one fail.
  struct SystemCalls {
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
  };
  static constexpr SystemCalls kSystemCalls{::fsync, ::rename};

  explicit AtomicFile(std::string destination, SystemCalls calls = kSystemCalls);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  int fd() const { return fd_.get(); }
  const std::string& destination() const { return destination_; }
  const std::string& tempPath() const { return tempPath_; }

  void Write(const void* data, std::size_t size);
  // fsyncs the data, renames it into place and fsyncs the folder, so the new
  // name survives a power cut too. On a failure the destination keeps what
  // it held and the temporary goes with this object.
  void Commit();
  // Reads back what was written and checks its SHA-256 before Commit; on a
  // mismatch throws Platform::IntegrityError (the temporary goes with this
  // object).
  void Verify(const std::string& expectedSha256) const;

 private:
  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::string destination_;
  SystemCalls calls_;
  std::string tempPath_;
  UniqueFd fd_;
  bool committed_ = false;
};

// Opens path for writing and reading back (flags as for open(2), O_RDWR and
// O_CLOEXEC added) and holds an exclusive flock on it for as long as the descriptor
// lives, so that the start-up clean-up never takes a temporary in use for a
// crash's leftover. Returns an invalid descriptor with errno set on failure.
UniqueFd OpenLockedForWriting(const std::string& path, int flags);

// fsyncs a folder so that a rename inside it is durable. Best effort: some
// file systems refuse fsync on folders, which is not worth failing over.
void SyncFolder(const std::string& folder, int (*fsync)(int) = ::fsync);

// The folder part of a path ("." for a bare name).
std::string ParentFolder(const std::string& path);

}  // namespace Platform::Desktop
