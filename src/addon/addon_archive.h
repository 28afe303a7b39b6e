#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Addon {

// Bounds on what an add-on file may unpack to.
struct ArchiveLimits {
  std::uint64_t maxEntryBytes = 64ull << 20;
  std::uint64_t maxTotalBytes = 256ull << 20;
  std::size_t maxEntries = 20000;
};

// An add-on file that must not be unpacked: why, in a few words.
class ArchiveRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One file of an add-on. Its path is relative, '/'-separated and has no
// empty, "." or ".." parts, so it cannot leave the folder it is unpacked in.
// Files of a .mcpack, .mcworld or .mctemplate inside a .mcaddon appear below
// a folder named after it ("Extras.mcpack/manifest.json").
struct ArchiveFile {
  std::string path;
  std::uint64_t size = 0;
  std::size_t archive = 0;  // which of the opened archives holds it
  std::uint64_t index = 0;  // its entry there
};

// A .mcpack or .mcaddon (a zip), opened read-only, with every entry checked
// when it opens, before a byte of content is read: absolute paths, "..",
// symbolic links and other special files, encrypted entries, unknown
// compression, duplicate names and sizes beyond the limits are refused with
// ArchiveRefused. A .mcpack, .mcworld or .mctemplate inside it is opened and
// checked the same way (one level deep; deeper ones are plain files).
class AddonArchive {
 public:
  static AddonArchive Open(const std::string& path, const ArchiveLimits& limits = {});

  AddonArchive(AddonArchive&&) noexcept;
  AddonArchive& operator=(AddonArchive&&) noexcept;
  ~AddonArchive();

  // Files only (folders are implied by their paths), in archive order.
  const std::vector<ArchiveFile>& Files() const { return files_; }

  // The whole content of a file (for manifests and nested archives).
  std::string Read(const ArchiveFile& file) const;
  // Streams a file's content to fd, never more than its recorded size.
  // Throws ArchiveRefused when the data is damaged or its length is not the
  // recorded one, std::runtime_error when fd cannot be written.
  void CopyTo(const ArchiveFile& file, int fd) const;
  // Reads every file to its end, as unpacking would, keeping nothing: throws
  // ArchiveRefused at the first damaged one.
  void Verify() const;

 private:
  struct Source;
  AddonArchive() = default;
  void AddArchive(std::unique_ptr<Source> source, const std::string& prefix, bool outer,
                  const ArchiveLimits& limits, std::uint64_t& total);

  std::vector<std::unique_ptr<Source>> sources_;
  std::vector<ArchiveFile> files_;
};

}  // namespace Addon
