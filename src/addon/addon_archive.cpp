#include "addon/addon_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <string_view>

namespace Addon {

struct AddonArchive::Source {
  ~Source() {
    if (archive) zip_discard(archive);
  }
  std::string buffer;  // the bytes of a nested archive; outlives `archive`
  zip_t* archive = nullptr;
  std::string name;  // for messages
};

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::string ZipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// The entry's name as a path that stays inside the folder it is unpacked in;
// empty for the archive's own root folder. Backslashes count as separators,
// as archivers on Windows write them.
std::string CheckedPath(const std::string& raw, bool& isFolder) {
  if (raw.empty()) throw ArchiveRefused("an entry has no name");
  for (unsigned char c : raw) {
    if (c < 0x20 || c == 0x7f) throw ArchiveRefused("an entry name holds a control character");
  }
  std::string name = raw;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.front() == '/') throw ArchiveRefused("absolute path " + raw);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    throw ArchiveRefused("absolute path " + raw);
  }
  isFolder = name.back() == '/';
  std::string path;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part(name.data() + start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") throw ArchiveRefused("path leaving its folder " + raw);
    if (!path.empty()) path += '/';
    path += part;
  }
  if (path.empty() && !isFolder) throw ArchiveRefused("an entry has no file name: " + raw);
  return path;
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot write: ") + std::strerror(errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Reads one entry in chunks, never past its recorded size.
template <typename Sink>
void ReadEntry(zip_t* archive, const ArchiveFile& file, Sink&& sink) {
  zip_file_t* entry = zip_fopen_index(archive, file.index, 0);
  if (!entry) {
    throw ArchiveRefused("cannot read " + file.path + ": " + zip_strerror(archive));
  }
  struct Closer {
    zip_file_t* entry;
    ~Closer() { zip_fclose(entry); }
  } closer{entry};
  std::string chunk(kChunk, '\0');
  std::uint64_t done = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(entry, chunk.data(), chunk.size());
    if (n < 0) {
      throw ArchiveRefused("damaged entry " + file.path + ": " + zip_file_strerror(entry));
    }
    if (n == 0) break;
    done += static_cast<std::uint64_t>(n);
    if (done > file.size) throw ArchiveRefused("entry longer than recorded: " + file.path);
    sink(chunk.data(), static_cast<std::size_t>(n));
  }
  if (done != file.size) throw ArchiveRefused("entry shorter than recorded: " + file.path);
}

}  // namespace

AddonArchive::AddonArchive(AddonArchive&&) noexcept = default;
AddonArchive& AddonArchive::operator=(AddonArchive&&) noexcept = default;
AddonArchive::~AddonArchive() = default;

AddonArchive AddonArchive::Open(const std::string& path, const ArchiveLimits& limits) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) throw ArchiveRefused("not a readable zip archive (" + ZipError(code) + ")");
  auto source = std::make_unique<Source>();
  source->archive = archive;
  source->name = path;

  AddonArchive result;
  std::uint64_t total = 0;
  result.AddArchive(std::move(source), "", true, limits, total);

  // A name may not be both a file and a folder: unpacking would have to pick.
  std::set<std::string> folders;
  for (const auto& file : result.files_) {
    for (auto slash = file.path.find('/'); slash != std::string::npos;
         slash = file.path.find('/', slash + 1)) {
      folders.insert(file.path.substr(0, slash));
    }
  }
  for (const auto& file : result.files_) {
    if (folders.count(file.path))
      throw ArchiveRefused("a file and a folder share the name " + file.path);
  }
  return result;
}

void AddonArchive::AddArchive(std::unique_ptr<Source> source, const std::string& prefix, bool outer,
                              const ArchiveLimits& limits, std::uint64_t& total) {
  zip_t* archive = source->archive;
  const std::size_t archiveIndex = sources_.size();
  sources_.push_back(std::move(source));

  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) throw ArchiveRefused("unreadable list of entries");
  if (files_.size() + static_cast<std::uint64_t>(count) > limits.maxEntries) {
    throw ArchiveRefused("more than " + std::to_string(limits.maxEntries) + " entries");
  }
  std::set<std::string> seen;
  for (const auto& file : files_) seen.insert(file.path);

  std::vector<ArchiveFile> nested;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      throw ArchiveRefused("unreadable entry " + std::to_string(i));
    }
    const std::string raw = st.name;
    bool isFolder = false;
    std::string path = CheckedPath(raw, isFolder);

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, i, 0, &system, &attributes) != 0) {
      throw ArchiveRefused("unreadable attributes of " + raw);
    }
    if (system == ZIP_OPSYS_UNIX) {
      const zip_uint32_t type = (attributes >> 16) & S_IFMT;
      if (type == S_IFLNK) throw ArchiveRefused("symbolic link " + raw);
      if (type == S_IFDIR) isFolder = true;
      if (type != 0 && type != S_IFREG && type != S_IFDIR) {
        throw ArchiveRefused("special file " + raw);
      }
    }
    if (isFolder) continue;  // folders come from the paths of their files

    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      throw ArchiveRefused("encrypted entry " + raw);
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
      throw ArchiveRefused("unknown compression of " + raw);
    }
    if (st.size > limits.maxEntryBytes) {
      throw ArchiveRefused("entry " + raw + " is larger than " +
                           std::to_string(limits.maxEntryBytes) + " bytes");
    }
    total += st.size;
    if (total > limits.maxTotalBytes) {
      throw ArchiveRefused("contents larger than " + std::to_string(limits.maxTotalBytes) +
                           " bytes");
    }
    path = prefix + path;
    if (!seen.insert(path).second) throw ArchiveRefused("two entries named " + path);
    ArchiveFile file{path, st.size, archiveIndex, i};
    // Packs and worlds inside an add-on are unpacked as folders of their
    // own; deeper nesting is just a file.
    if (outer && (EndsWithNoCase(path, ".mcpack") || EndsWithNoCase(path, ".mcworld") ||
                  EndsWithNoCase(path, ".mctemplate"))) {
      nested.push_back(file);
    } else {
      files_.push_back(file);
    }
  }

  for (const auto& container : nested) {
    auto inner = std::make_unique<Source>();
    inner->buffer = Read(container);
    inner->name = container.path;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* bytes =
        zip_source_buffer_create(inner->buffer.data(), inner->buffer.size(), 0, &error);
    if (!bytes) {
      zip_error_fini(&error);
      throw ArchiveRefused("cannot open " + container.path);
    }
    inner->archive = zip_open_from_source(bytes, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!inner->archive) {
      zip_source_free(bytes);
      const std::string why = zip_error_strerror(&error);
      zip_error_fini(&error);
      throw ArchiveRefused(container.path + " is not a readable zip archive (" + why + ")");
    }
    zip_error_fini(&error);
    AddArchive(std::move(inner), container.path + "/", false, limits, total);
  }
}

std::string AddonArchive::Read(const ArchiveFile& file) const {
  std::string out;
  out.reserve(static_cast<std::size_t>(file.size));
  ReadEntry(sources_.at(file.archive)->archive, file,
            [&](const char* data, std::size_t size) { out.append(data, size); });
  return out;
}

void AddonArchive::CopyTo(const ArchiveFile& file, int fd) const {
  ReadEntry(sources_.at(file.archive)->archive, file,
            [&](const char* data, std::size_t size) { WriteAll(fd, data, size); });
}

void AddonArchive::Verify() const {
  for (const ArchiveFile& file : files_) {
    ReadEntry(sources_.at(file.archive)->archive, file, [](const char*, std::size_t) {});
  }
}

}  // namespace Addon
