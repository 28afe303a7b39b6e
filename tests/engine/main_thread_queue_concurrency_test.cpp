#include <gtest/gtest.h>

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

}  // namespace
