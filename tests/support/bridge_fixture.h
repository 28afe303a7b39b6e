#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/desktop/curl_http_client.h"
#include "backends/desktop/java/in_process_java_bridge.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "engine/engine.h"
#include "platform/app_paths.h"
#include "platform/file_opener.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "support/catalogue_fixtures.h"
#include "support/recording_java_plugin.h"

namespace TestSupport {

// Settings in memory; every set is also appended to a shared journal so
// tests can check the order of effects across parts.
class JournalSettingsStore final : public Platform::SettingsStore {
 public:
  explicit JournalSettingsStore(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  bool HasKey(const std::string& key) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key,
                        const std::string& defaultValue = "") const override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void Flush() override { ++flushes; }
  std::string FlushFailure() const override { return {}; }

  int flushes = 0;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
  std::vector<std::string>* journal_;
};

// Records what it was asked to open and answers with the result it holds.
class RecordingFileOpener final : public Platform::FileOpener {
 public:
  void OpenFile(const std::string& absolutePath,
                Platform::Action<Platform::FileOpenResult> onResult) override {
    opened.push_back(absolutePath);
    onResult(result);
  }
  std::vector<std::string> opened;
  Platform::FileOpenResult result;
};

// An engine whose services are the real desktop file system and HTTP client,
// the in-process Java bridge with a recording plugin, and test settings, over
// a package folder and a data folder of its own.
class BridgeFixture {
 public:
  static constexpr const char* kIdentifier = "com.addonshelf.app";

  // httpOverride replaces the curl client (for scripted transfers).
  explicit BridgeFixture(Platform::HttpClient* httpOverride = nullptr);
  ~BridgeFixture();

  // Puts an add-on file into the package's add-on folder.
  void Package(const std::string& name, const std::string& content) const;
  std::string AddonsPath() const { return data.str() + "/addons/"; }

  // Runs frames of 0.1 s until the predicate holds (giving worker threads a
  // moment between frames); false if it never did within maxFrames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000);
  void Frames(int count, float dt = 0.1f);

  std::vector<std::string> journal;
  TempTree package{"package"};
  TempTree data{"data"};
  Platform::AppPaths paths;
  Platform::Desktop::DesktopFileSystem files;
  Platform::Desktop::InProcessJavaBridge java;
  std::shared_ptr<RecordingJavaPlugin> plugin;
  Platform::Desktop::CurlHttpClient curl;
  RecordingFileOpener opener;
  JournalSettingsStore settings{&journal};
  std::unique_ptr<Platform::Engine> engine;
};

}  // namespace TestSupport
