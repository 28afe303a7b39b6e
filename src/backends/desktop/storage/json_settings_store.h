#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>

#include "platform/settings_store.h"

namespace Platform::Desktop {

// Settings kept in one JSON object file: numbers as floats, strings as
// strings. A file that cannot be read in full is moved aside to
// "<path>.corrupt-<UTC YYYYMMDD-HHMMSS>" (with "-2", "-3"... within one
// second) with one warning, and only the values that were readable (for a
// valid object: its number and string members) are kept, so a later Flush
// never destroys data silently. The newest five such copies are kept.
//
// Two copies of the app may share the file: a flush writes only the keys
// this copy set since its last successful flush, over what the file holds
// then (read, apply, write a temporary, rename), under a lock on the
// sibling "<path>.lock" (the settings file itself is replaced by each
// rename, so it cannot carry the lock), and then takes the other keys' values
// from the file too. A settings file that is a symbolic link is written
// through to the file it points at, which keeps the link. Thread-safe.
class JsonSettingsStore final : public SettingsStore {
 public:
  using Value = std::variant<float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  explicit JsonSettingsStore(std::string filePath);

  bool HasKey(const std::string& key) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  // NaN and infinities have no JSON form; they are refused with a warning and
  // the old value stays.
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  // Writes the keys this copy changed, atomically. A failure is logged as an
  // error once per kind (a full disk, a read-only folder...), not at every
  // flush; the changes stay in memory for the next try.
  void Flush() override;

  const std::string& filePath() const { return filePath_; }

 private:
  void Load();
  void Merge();

  std::string filePath_;
  mutable std::mutex mutex_;
  Values values_;
  // Keys set since the last flush that reached the disk.
  std::set<std::string, std::less<>> changed_;
  // Kinds of failure (error codes; -1 for others) already logged.
  std::set<int> reportedFailures_;
};

}  // namespace Platform::Desktop
