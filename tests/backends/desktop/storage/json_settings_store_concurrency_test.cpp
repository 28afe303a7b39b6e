#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/storage/json_settings_store.h"
#include "support/scratch_dir.h"

namespace {

using Platform::Desktop::JsonSettingsStore;

// Writers, readers and flushes from several threads: every value lands and
// the file on disk is always a whole JSON object.
TEST(JsonSettingsStoreConcurrencyTest, ConcurrentSetsGetsAndFlushesKeepTheFileWhole) {
  DesktopTest::ScratchDir dir;
  JsonSettingsStore store(dir.File("settings.json"));
  constexpr int kThreads = 4;
  constexpr int kKeys = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
        store.SetFloat(key, static_cast<float>(k));
        store.SetString(key + "s", key);
        store.GetFloat(key);
        store.HasKey(key + "s");
        if (k % 10 == 0) store.Flush();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  store.Flush();

  const auto doc = nlohmann::json::parse(dir.Read("settings.json"));
  EXPECT_EQ(doc.size(), static_cast<std::size_t>(kThreads * kKeys * 2));
  EXPECT_EQ(dir.List(), (std::set<std::string>{"settings.json", "settings.json.lock"}));
}

}  // namespace
