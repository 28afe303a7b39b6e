#include "backends/desktop/storage/json_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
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

#include "addon/rename_no_replace.h"
#include "backends/desktop/storage/atomic_file.h"
#include "backends/desktop/storage/unique_fd.h"
#include "engine/json_reader.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

// Written with float as the number type, so 0.1f is saved as "0.1" rather
// than as the double nearest to it.
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

// Three settings need a few bytes; a file near this is not ours.
constexpr JsonLimits kSettingsLimits{1024 * 1024, 16};

// Whether a number read from the file rounds to a finite float. The largest
// float is saved in its shortest form, "3.4028235e+38", which lies above it as
// a double but still rounds to it: everything short of half a step beyond
// does.
bool FitsFloat(double value) {
  constexpr float kMax = std::numeric_limits<float>::max();
  const double limit = static_cast<double>(kMax) + std::ldexp(1.0, 103);
  return std::isfinite(value) && std::fabs(value) < limit;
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
    // Never over an earlier copy from the same second.
    if (Addon::RenameNoReplace(path, aside)) return aside;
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

namespace {

// The values of a settings file: its number and string members. `problem`
// says what could not be read (then only the readable values are given).
JsonSettingsStore::Values ReadValues(const std::string& path, std::string& problem) {
  JsonSettingsStore::Values values;
  std::string dropped;
  try {
    const JsonDocument doc = JsonDocument::ReadFile(path, kSettingsLimits);
    doc.Root().ExpectObject("a JSON object at the top level");
    for (const auto& [key, value] : doc.json().items()) {
      if (value.is_string()) {
        values[key] = value.get<std::string>();
      } else if (value.is_number() && FitsFloat(value.get<double>())) {
        values[key] = static_cast<float>(value.get<double>());
      } else {
        dropped += (dropped.empty() ? "" : ", ") + Printable(key);
      }
    }
    if (!dropped.empty()) problem = "values that are not numbers or strings: " + dropped;
  } catch (const JsonError& e) {
    problem = e.detail();
  }
  return values;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Where a flush writes: the file itself, or the file a link there points at
// (which keeps the link for whoever made it).
std::string WriteTarget(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  const auto target = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : target.string();
}

// Held while a flush reads, merges and writes, so that two copies' flushes
// never interleave.
UniqueFd LockSettings(const std::string& path) {
  UniqueFd lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) {
    const int error = errno;
    throw std::system_error(error, std::generic_category(), "Could not lock " + path);
  }
  int locked;
  do {
    locked = ::flock(lock.get(), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  // A file system without locks: the flush goes on unguarded, as a lone copy.
  return lock;
}

}  // namespace

void JsonSettingsStore::Load() {
  if (!Exists(filePath_)) return;  // first run

  std::string problem;
  values_ = ReadValues(filePath_, problem);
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
  Log::Warning("Settings file " + Printable(filePath_) + " could not be read (" + problem + "); " +
               outcome +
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
    Log::Warning("Setting " + Printable(key) + " was not changed: " + std::to_string(value) +
                 " cannot be saved");
    return;
  }
  std::lock_guard lock(mutex_);
  values_[key] = value;
  changed_.insert(key);
}

void JsonSettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  changed_.insert(key);
}

void JsonSettingsStore::Flush() {
  // Held for the whole write so that two flushes cannot finish out of order
  // and leave the older snapshot on disk.
  std::lock_guard lock(mutex_);
  if (changed_.empty()) return;
  try {
    Merge();
    changed_.clear();
  } catch (const std::exception& e) {
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    // A full disk fails every flush alike: said once, not at every change.
    if (reportedFailures_.insert(system ? system->code().value() : -1).second) {
      Log::Error(std::string("Settings were not saved: ") + e.what());
    }
  }
}

void JsonSettingsStore::Merge() {
  std::error_code ec;
  std::filesystem::create_directories(ParentFolder(filePath_), ec);
  const UniqueFd held = LockSettings(filePath_);
  const std::string target = WriteTarget(filePath_);

  // What another copy wrote since this one read is kept; only this copy's
  // changes go over it. A file that has become unreadable since the start
  // gives way to what this copy knows.
  Values merged = values_;
  if (Exists(target)) {
    std::string problem;
    Values onDisk = ReadValues(target, problem);
    if (problem.empty()) {
      for (const std::string& key : changed_) onDisk[key] = values_.at(key);
      merged = std::move(onDisk);
    }
  }

  FloatJson doc = FloatJson::object();
  for (const auto& [key, value] : merged) {
    if (const float* f = std::get_if<float>(&value)) {
      doc[key] = *f;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  // Invalid UTF-8 (a string that came from raw bytes) is replaced rather
  // than failing the whole save.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  AtomicFile file(target);
  file.Write(text.data(), text.size());
  file.Commit();
  values_ = std::move(merged);
}

}  // namespace Platform::Desktop
