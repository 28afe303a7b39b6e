#include "support/bridge_fixture.h"

#include <chrono>
#include <thread>

#include "engine/services.h"
#include "install/minecraft_plugin.h"

namespace TestSupport {

bool JournalSettingsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return floats_.count(key) || strings_.count(key);
}

float JournalSettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = floats_.find(key);
  return it == floats_.end() ? defaultValue : it->second;
}

std::string JournalSettingsStore::GetString(const std::string& key,
                                            const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = strings_.find(key);
  return it == strings_.end() ? defaultValue : it->second;
}

void JournalSettingsStore::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(mutex_);
  strings_.erase(key);
  floats_[key] = value;
  if (journal_) journal_->push_back("set " + key);
}

void JournalSettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  floats_.erase(key);
  strings_[key] = value;
  if (journal_) journal_->push_back("set " + key + "=" + value);
}

BridgeFixture::BridgeFixture(Platform::HttpClient* httpOverride)
    : paths{data.str(), package.str(), kIdentifier, data.str() + "/downloads"},
      plugin(RecordingJavaPlugin::RegisterOn(java)) {
  Template_28::Core::MinecraftPlugin::ResetStatics();
  Platform::Services services;
  services.paths = &paths;
  services.files = &files;
  services.java = &java;
  services.http = httpOverride ? httpOverride : &curl;
  services.fileOpener = &opener;
  services.settings = &settings;
  engine = std::make_unique<Platform::Engine>(services);
}

BridgeFixture::~BridgeFixture() {
  engine.reset();
  Template_28::Core::MinecraftPlugin::ResetStatics();
}

void BridgeFixture::Package(const std::string& name, const std::string& content) const {
  package.Write("addons/" + name, content);
}

bool BridgeFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine->RunFrame(0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

void BridgeFixture::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine->RunFrame(dt);
}

}  // namespace TestSupport
