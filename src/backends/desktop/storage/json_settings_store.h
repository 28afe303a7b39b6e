#pragma once

#include <map>
#include <mutex>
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
// Thread-safe.
class JsonSettingsStore final : public SettingsStore {
 public:
  explicit JsonSettingsStore(std::string filePath);

  bool HasKey(const std::string& key) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  // NaN and infinities have no JSON form; they are refused with a warning and
  // the old value stays.
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  // Writes the file atomically. A failure is logged as an error; the values
  // stay in memory for the next try.
  void Flush() override;

  const std::string& filePath() const { return filePath_; }

 private:
  using Value = std::variant<float, std::string>;
  void Load();

  std::string filePath_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace Platform::Desktop
