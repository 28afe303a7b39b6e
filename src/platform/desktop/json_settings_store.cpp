#include "platform/desktop/json_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/desktop/atomic_file.h"
#include "platform/desktop/unique_fd.h"
#include "platform/engine/log.h"

namespace Platform::Desktop {
namespace {

// Written with float as the number type, so 0.1f is saved as "0.1" rather
// than as the double nearest to it.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// missing: there is no file at all; error: why an existing one could not be
// read.
struct ReadResult {
  std::string text;
  bool missing = false;
  std::string error;
};

ReadResult ReadWholeFile(const std::string& path) {
  ReadResult result;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) {
      result.missing = true;
    } else {
      result.error = std::strerror(errno);
    }
    return result;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = std::strerror(errno);
      return result;
    }
    result.text.append(buffer, static_cast<std::size_t>(n));
  }
  return result;
}

bool FitsFloat(double value) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// Moved-aside copies kept beside the settings file, the newest ones: enough
// to recover from a few bad starts, never a folder filling up.
constexpr std::size_t kKeptCorruptCopies = 5;

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Where a copy of the settings file was moved aside: "<name>.corrupt" (as
// older versions named it) or "<name>.corrupt-<YYYYMMDD-HHMMSS>[-<n>]".
struct CorruptCopy {
  std::string name;
  std::string stamp;  // empty for the unstamped one, the oldest
  unsigned long n = 1;
  bool operator<(const CorruptCopy& other) const {
    return std::tie(stamp, n) < std::tie(other.stamp, other.n);
  }
};

std::optional<CorruptCopy> ParseCorruptCopy(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".corrupt";
  if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string rest = name.substr(prefix.size());
  if (rest.empty()) return CorruptCopy{name, "", 0};
  auto digits = [](const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  // "-YYYYMMDD-HHMMSS", then optionally "-n".
  if (rest.size() < 16 || rest[0] != '-' || rest[9] != '-' || !digits(rest.substr(1, 8)) ||
      !digits(rest.substr(10, 6))) {
    return std::nullopt;
  }
  CorruptCopy copy{name, rest.substr(1, 15), 1};
  if (rest.size() == 16) return copy;
  const std::string counter = rest.substr(17);
  if (rest[16] != '-' || !digits(counter) || counter.size() > 9) return std::nullopt;
  copy.n = std::stoul(counter);
  return copy;
}

// Renames without replacing: an earlier copy is never overwritten by a later
// one from the same second.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: test first, which is good enough for
  // the one process that owns this folder.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// The moved-aside copies of path that are in its folder, in no order.
std::vector<CorruptCopy> CorruptCopiesOf(const std::string& path) {
  const std::string base = std::filesystem::path(path).filename().string();
  std::vector<CorruptCopy> copies;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ParentFolder(path), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (auto copy = ParseCorruptCopy(entry.path().filename().string(), base)) {
      copies.push_back(*copy);
    }
  }
  return copies;
}

// Moves the unreadable file aside under a fresh stamped name, numbered after
// every copy of the same second so that it sorts as the newest; empty with
// errno set when it could not be moved.
std::string MoveAside(const std::string& path) {
  const std::string stamp = UtcStamp();
  unsigned long n = 1;
  for (const CorruptCopy& copy : CorruptCopiesOf(path)) {
    if (copy.stamp == stamp) n = std::max(n, copy.n + 1);
  }
  for (int attempt = 0; attempt < 1000; ++attempt, ++n) {
    const std::string aside =
        path + ".corrupt-" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (RenameNoReplace(path, aside)) return aside;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// Removes all but the newest kKeptCorruptCopies copies of path.
void PruneCorruptCopies(const std::string& path) {
  std::vector<CorruptCopy> copies = CorruptCopiesOf(path);
  if (copies.size() <= kKeptCorruptCopies) return;
  std::sort(copies.begin(), copies.end());
  const std::string folder = ParentFolder(path);
  std::error_code ec;
  for (std::size_t i = 0; i + kKeptCorruptCopies < copies.size(); ++i) {
    std::filesystem::remove(folder + "/" + copies[i].name, ec);
  }
}

}  // namespace

JsonSettingsStore::JsonSettingsStore(std::string filePath) : filePath_(std::move(filePath)) {
  Load();
}

void JsonSettingsStore::Load() {
  ReadResult read = ReadWholeFile(filePath_);
  if (read.missing) return;  // first run

  std::string problem;
  std::string dropped;
  if (!read.error.empty()) {
    problem = read.error;
  } else {
    const auto doc = nlohmann::json::parse(read.text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      problem = "not valid JSON";
    } else if (!doc.is_object()) {
      problem = "the top level is not a JSON object";
    } else {
      for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
          values_[key] = value.get<std::string>();
        } else if (value.is_number() && FitsFloat(value.get<double>())) {
          values_[key] = static_cast<float>(value.get<double>());
        } else {
          dropped += (dropped.empty() ? "" : ", ") + key;
        }
      }
      if (!dropped.empty()) problem = "values that are not numbers or strings: " + dropped;
    }
  }
  if (problem.empty()) return;

  // Moved aside rather than overwritten by the next Flush: whatever could
  // not be read may still be recovered by hand, also after later bad starts.
  const std::string aside = MoveAside(filePath_);
  std::string outcome;
  if (!aside.empty()) {
    outcome = "moved it to " + aside;
    PruneCorruptCopies(filePath_);
  } else {
    outcome = "could not move it aside (" + std::string(std::strerror(errno)) +
              "), so the next save replaces it";
  }
  Log::Warning("Settings file " + filePath_ + " could not be read (" + problem + "); " + outcome +
               (values_.empty() ? "; starting with no settings"
                                : "; keeping the values that could be read"));
}

bool JsonSettingsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

float JsonSettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string JsonSettingsStore::GetString(const std::string& key,
                                         const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void JsonSettingsStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Setting " + key + " was not changed: " + std::to_string(value) +
                 " cannot be saved");
    return;
  }
  std::lock_guard lock(mutex_);
  values_[key] = value;
}

void JsonSettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
}

void JsonSettingsStore::Flush() {
  // Held for the whole write so that two flushes cannot finish out of order
  // and leave the older snapshot on disk.
  std::lock_guard lock(mutex_);
  FloatJson doc = FloatJson::object();
  for (const auto& [key, value] : values_) {
    if (const float* f = std::get_if<float>(&value)) {
      doc[key] = *f;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  try {
    // Invalid UTF-8 (a string that came from raw bytes) is replaced rather
    // than failing the whole save.
    const std::string text =
        doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(ParentFolder(filePath_), ec);
    AtomicFile file(filePath_);
    file.Write(text.data(), text.size());
    file.Commit();
  } catch (const std::exception& e) {
    Log::Error(std::string("Settings were not saved: ") + e.what());
  }
}

}  // namespace Platform::Desktop
