#include "support/zip_writer.h"

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

void WriteZip(const std::string& path, const std::map<std::string, std::string>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create the zip " + path);
  for (const auto& [name, bytes] : entries) {
    // The entry's bytes are read at zip_close, while `entries` still lives.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name + " to " + path);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write the zip " + path);
  }
}

std::string ZipBytes(const std::map<std::string, std::string>& entries) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("addonshelf-zip-" + std::to_string(::getpid()) + ".zip");
  WriteZip(path.string(), entries);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

std::string ZipEntriesBytes(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("zip_source_buffer_create failed");
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    throw std::runtime_error(std::string("zip_open_from_source: ") + zip_error_strerror(&error));
  }
  for (const auto& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const bool folder = !entry.name.empty() && entry.name.back() == '/' && entry.content.empty();
    const zip_int64_t index = folder
                                  ? zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW)
                                  : zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_RAW);
    if (folder) zip_source_free(data);
    if (index < 0)
      throw std::runtime_error(std::string("adding ") + entry.name + ": " + zip_strerror(archive));
    if (entry.unixMode != 0 && zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                                                entry.unixMode << 16) != 0) {
      throw std::runtime_error("setting the mode of " + entry.name);
    }
    if (entry.encrypted &&
        zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, "secret") != 0) {
      throw std::runtime_error("encrypting " + entry.name + ": " + zip_strerror(archive));
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  std::string bytes;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

void WriteZipEntries(const std::string& path, const std::vector<ZipEntry>& entries) {
  const std::string bytes = ZipEntriesBytes(entries);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

namespace {

std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

std::uint16_t Read16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

void Write32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i) & 0xff);
}

// Calls found(offset of the header, true for a local header) for each
// header of the entry `name`.
template <typename Found>
void ForEachHeader(const std::string& bytes, const std::string& name, Found&& found) {
  int seen = 0;
  for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
    const std::uint32_t signature = Read32(bytes, at);
    if (signature == 0x04034b50) {
      const std::uint16_t length = Read16(bytes, at + 26);
      if (bytes.compare(at + 30, length, name) == 0 && length == name.size()) {
        found(at, true);
        ++seen;
      }
    } else if (signature == 0x02014b50) {
      const std::uint16_t length = Read16(bytes, at + 28);
      if (bytes.compare(at + 46, length, name) == 0 && length == name.size()) {
        found(at, false);
        ++seen;
      }
    }
  }
  if (seen != 2) throw std::runtime_error("no single entry named " + name);
}

}  // namespace

std::string WithRecordedSize(std::string zipBytes, const std::string& name, std::uint32_t size) {
  ForEachHeader(zipBytes, name, [&](std::size_t at, bool local) {
    Write32(zipBytes, at + (local ? 22 : 24), size);
  });
  return zipBytes;
}

std::string WithDamagedData(std::string zipBytes, const std::string& name) {
  ForEachHeader(zipBytes, name, [&](std::size_t at, bool local) {
    if (!local) return;
    const std::size_t data = at + 30 + Read16(zipBytes, at + 26) + Read16(zipBytes, at + 28);
    zipBytes.at(data) = static_cast<char>(zipBytes.at(data) ^ 0x5a);
  });
  return zipBytes;
}

std::string PackManifestJson(const std::string& uuid, const std::vector<int>& version,
                             const std::string& name, const std::string& moduleType) {
  return nlohmann::json{{"format_version", 2},
                        {"header", {{"name", name}, {"uuid", uuid}, {"version", version}}},
                        {"modules", {{{"type", moduleType}, {"uuid", uuid}, {"version", version}}}}}
      .dump(2);
}

}  // namespace TestSupport
