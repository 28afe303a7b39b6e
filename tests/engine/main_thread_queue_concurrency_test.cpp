#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace {

// Producers on their own threads; frames drain on this one. Nothing may be
// lost, and each producer's actions must run in the order it queued them.
TEST(MainThreadQueueConcurrency, ProducersLoseNothingAndKeepTheirOrder) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 20000;
  Platform::Engine engine;
  std::vector<std::vector<int>> seen(kProducers);
  std::atomic<int> finished{0};

  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        engine.queue().Enqueue([&seen, p, i] { seen[p].push_back(i); });
      }
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kProducers || !engine.queue().Empty()) engine.RunFrame(0.001f);
  for (auto& t : producers) t.join();
  engine.RunFrame(0.001f);

  for (int p = 0; p < kProducers; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kPerProducer)) << "producer " << p;
    for (int i = 0; i < kPerProducer; ++i) ASSERT_EQ(seen[p][i], i);
  }
}

// A producer that never pauses: every frame still ends, having run at most
// the bound, and the frames together run everything in order.
TEST(MainThreadQueueConcurrency, AProducerThatNeverPausesCannotHoldAFrame) {
  Platform::Engine engine;
  std::atomic<bool> stop{false};
  std::atomic<long> queued{0};
  std::vector<long> seen;
  std::thread producer([&] {
    for (long i = 0; !stop.load(); ++i) {
      engine.queue().Enqueue([&seen, i] { seen.push_back(i); });
      queued.fetch_add(1);
    }
  });
  std::size_t most = 0;
  for (int frame = 0; frame < 50; ++frame) {
    while (queued.load() <
           static_cast<long>(seen.size() + 2 * Platform::MainThreadQueue::kMaxPerDrain)) {
      std::this_thread::yield();
    }
    const std::size_t before = seen.size();
    engine.RunFrame(0.001f);
    most = std::max(most, seen.size() - before);
  }
  stop = true;
  producer.join();
  EXPECT_EQ(most, Platform::MainThreadQueue::kMaxPerDrain);
  for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<long>(i));
}

TEST(MainThreadQueue, ADrainRunsAtMostItsBoundAndTheRestWaitsInOrder) {
  Platform::TaskRunner runner;
  Platform::MainThreadQueue queue;
  std::vector<int> ran;
  for (int i = 0; i < 7; ++i) queue.Enqueue([&ran, i] { ran.push_back(i); });
  const struct {
    std::size_t limit;
    std::size_t runs;
    std::size_t left;
  } steps[] = {{3, 3, 4}, {3, 3, 1}, {3, 1, 0}, {3, 0, 0}};
  for (const auto& step : steps) {
    EXPECT_EQ(queue.Drain(runner, step.limit), step.runs);
    EXPECT_EQ(queue.Size(), step.left);
  }
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
