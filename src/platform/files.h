#pragma once

#include <cstdint>
#include <string>

namespace Platform {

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
  // Renames a finished temporary file onto its real name (same folder).
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  virtual std::uint64_t FileSize(const std::string& path) const = 0;
};

// True for a plain file name: not empty, no path separator, not "." or ".."
// and no ".." inside, no NUL.
bool IsPlainFileName(const std::string& name);

}  // namespace Platform
