#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "install/mc_plugin_callback.h"
#include "support/jni_fixture.h"

namespace {

// Several Java threads report through one callback at once; each report is
// handed to the main thread through the queue, as the application core does.
// Every report must arrive there once, and each thread's in the order sent.
TEST(JniReportsConcurrency, EveryReportFromSeveralJavaThreadsReachesTheMainThreadOnceInOrder) {
  constexpr int kThreads = 8;
  constexpr int kEach = 125;
  TestSupport::JniFixture f;
  Platform::Engine engine;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);
  int received = 0;
  int offTheMainThread = 0;
  int malformed = 0;

  auto callback = std::make_shared<Template_28::Core::McPluginCallback>();
  callback->OnOperationError = [&](std::string message) {
    engine.queue().Enqueue([&, message] {
      if (std::this_thread::get_id() != mainThread) ++offTheMainThread;
      ++received;
      const auto colon = message.find(':');
      const int thread = colon == std::string::npos ? -1 : std::stoi(message.substr(0, colon));
      if (thread < 0 || thread >= kThreads) {
        ++malformed;
        return;
      }
      seen[thread].push_back(std::stoi(message.substr(colon + 1)));
    });
  };

  const Platform::JavaObjectRef storm =
      f.bridge().NewObject("com.addonshelf.probe.ReportStorm", {});
  f.bridge().CallStatic(*storm, "start", {Platform::JavaObjectRef(callback), kThreads, kEach});
  // The bound only keeps a failure from hanging.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (received < kThreads * kEach && std::chrono::steady_clock::now() < giveUp) {
    engine.RunFrame(1.0f / 60.0f);
    std::this_thread::yield();
  }
  f.bridge().CallStatic(*storm, "join", {});
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);  // anything sent twice shows now

  EXPECT_EQ(received, kThreads * kEach);
  EXPECT_EQ(offTheMainThread, 0);
  EXPECT_EQ(malformed, 0);
  for (int t = 0; t < kThreads; ++t) {
    std::vector<int> expected(kEach);
    for (int i = 0; i < kEach; ++i) expected[i] = i;
    EXPECT_EQ(seen[t], expected) << "thread " << t;
  }
}

}  // namespace
