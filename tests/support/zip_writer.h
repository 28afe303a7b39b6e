#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

// Writes a zip archive holding `entries` (name inside the archive -> bytes),
// replacing any file at `path`. Throws std::runtime_error when it cannot.
void WriteZip(const std::string& path, const std::map<std::string, std::string>& entries);

// The bytes of such an archive, for a pack nested inside another.
std::string ZipBytes(const std::map<std::string, std::string>& entries);

// One entry of a zip made to test what reading it must refuse: any name
// (also an unsafe one, kept byte for byte), its bytes, and the Unix mode
// recorded for it (0: none recorded).
struct ZipEntry {
  std::string name;
  std::string content;
  std::uint32_t unixMode = 0;
  bool encrypted = false;  // with the traditional PKWARE cipher, password "secret"
};

// Such entries in their order, as a zip's bytes or as a file.
std::string ZipEntriesBytes(const std::vector<ZipEntry>& entries);
void WriteZipEntries(const std::string& path, const std::vector<ZipEntry>& entries);

// The zip's bytes with the uncompressed size recorded for the entry `name`
// (in its local header and in the central directory alike) set to `size`:
// an archive whose entry lies about its length.
std::string WithRecordedSize(std::string zipBytes, const std::string& name, std::uint32_t size);

// The zip's bytes with the first byte of the entry's compressed data
// changed: damaged data under sound headers.
std::string WithDamagedData(std::string zipBytes, const std::string& name);

// A pack manifest: its uuid, version [major, minor, patch], name and module type.
std::string PackManifestJson(const std::string& uuid, const std::vector<int>& version,
                             const std::string& name, const std::string& moduleType);

}  // namespace TestSupport
