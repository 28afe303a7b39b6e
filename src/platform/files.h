#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Platform {

// A file's content is not what its SHA-256 says it must be.
class IntegrityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file system as the app uses it. Failures throw std::runtime_error with
// a text naming the file.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool Exists(const std::string& path) const = 0;
  virtual void Delete(const std::string& path) = 0;
  virtual void CreateDirectories(const std::string& path) = 0;
  // Copies in chunks to a temporary name beside destination, then renames, so
  // nothing torn is ever left under the real name.
  virtual void CopyFileAtomically(const std::string& source, const std::string& destination) = 0;
  // The same, but the copy is read back and its SHA-256 compared with
  // expectedSha256 before the rename. On a mismatch the temporary goes,
  // nothing appears under destination and IntegrityError is thrown.
  virtual void CopyFileVerified(const std::string& source, const std::string& destination,
                                const std::string& expectedSha256) = 0;
  // Puts a second name on a finished file (atomically, as a copy would),
  // copying only where the file system cannot: across file systems, or where
  // links are not allowed. A copy is verified against the source's hash, as
  // CopyFileVerified does. For a file the app owns and replaces whole, never
  // edits in place.
  virtual void LinkOrCopyAtomically(const std::string& source, const std::string& destination) {
    CopyFileVerified(source, destination, Sha256(source));
  }
  // Renames a finished temporary file onto its real name (same folder).
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  virtual std::uint64_t FileSize(const std::string& path) const = 0;
  // The SHA-256 of a regular file, as 64 lowercase hexadecimal digits.
  virtual std::string Sha256(const std::string& path) const = 0;
  // Up to count bytes from the start of a regular file.
  virtual std::string ReadStart(const std::string& path, std::size_t count) const = 0;
};

// True for a plain file name: not empty, no path separator, not "." or ".."
// and no ".." inside, no NUL.
bool IsPlainFileName(const std::string& name);

// A fresh name for a temporary written beside path and renamed onto it when
// complete: path + ".addonshelf-tmp-" + 12 random lowercase hexadecimal
// digits. Every temporary the app writes has this form, so that the ones a
// crash leaves behind can be told from anyone else's files.
std::string TemporaryNameFor(const std::string& path);

// True for a file name (no folder) of the form TemporaryNameFor makes.
bool IsTemporaryName(const std::string& name);

}  // namespace Platform
