#pragma once

#include <string>

namespace Platform {

// The key-value store the app keeps between runs. Values set are visible to
// later gets at once; Flush makes them durable.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // A key that is absent, or holds the other type, gives the default.
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key,
                                const std::string& defaultValue = "") const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void Flush() = 0;
  // Why the first flush of this run that did not reach the disk failed, in
  // the system's words; empty while every flush has. The values stay in
  // memory either way, for this run and the next try.
  virtual std::string FlushFailure() const = 0;
};

}  // namespace Platform
