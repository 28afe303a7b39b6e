#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace {

struct Idle : Platform::Component {
  void Update() override { benchmark::ClobberMemory(); }
};

struct Sleeper : Platform::Component {
  Platform::Task Sleep() {
    for (;;) co_await Platform::WaitForSeconds{1e9};
  }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainIdle : PlainBase {
  __attribute__((noinline)) void Update() override { benchmark::ClobberMemory(); }
};

// The baseline must make real indirect calls, as the engine does across
// translation units; speculative devirtualization would turn it into an
// inlined loop of nothing.
#ifdef __clang__
__attribute__((noinline)) void
#else
__attribute__((noinline, optimize("no-devirtualize-speculatively", "no-devirtualize"))) void
#endif
CallAll(const std::vector<std::unique_ptr<PlainBase>>& plain) {
  for (auto& p : plain) p->Update();
}

// One frame with 1000 idle components and 100 pending timed tasks, against
// the bare cost of 1000 virtual calls measured in the same run.
void BM_EngineFrame(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> plain;
  for (int i = 0; i < 1000; ++i) plain.push_back(std::make_unique<PlainIdle>());

  Platform::Engine engine;
  engine.SetRenderEveryFrame(false);
  for (int i = 0; i < 1000; ++i) engine.CreateObject("c").AddComponent<Idle>();
  auto& sleeperObj = engine.CreateObject("s");
  auto& sleeper = sleeperObj.AddComponent<Sleeper>();
  for (int i = 0; i < 100; ++i) sleeper.StartTask(sleeper.Sleep());
  engine.RunFrame(0.016f);

  // The baseline runs interleaved with the frames, so both see the same
  // machine state.
  double total = 0;
  double baseline = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.RunFrame(0.016f);
    auto t1 = std::chrono::steady_clock::now();
    CallAll(plain);
    auto t2 = std::chrono::steady_clock::now();
    total += std::chrono::duration<double>(t1 - t0).count();
    baseline += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = total / baseline;
}
BENCHMARK(BM_EngineFrame);

// A list entry as the mod list makes them: an object under one shared
// parent with a few components, one of which keeps a task waiting and one
// of which listens to a scene-wide event (as its texts listen for a change
// of language) until it is destroyed.
struct EntryPart : Platform::Component {};

struct EntryText : Platform::Component {
  explicit EntryText(Platform::Event<>& changed) : languageChanged(changed) {}
  void OnEnable() override { languageChanged.Add(Platform::Bind(this, &EntryText::Refresh)); }
  void OnDestroy() override { languageChanged.Remove(Platform::Bind(this, &EntryText::Refresh)); }
  void Refresh() { benchmark::ClobberMemory(); }
  Platform::Event<>& languageChanged;
};

double SecondsToDestroy(int entries) {
  Platform::Event<> languageChanged;
  Platform::Engine engine;
  engine.SetRenderEveryFrame(false);
  auto& list = engine.CreateObject("list");
  for (int i = 0; i < entries; ++i) {
    auto& entry = list.CreateChild("entry");
    entry.AddComponent<EntryPart>();
    entry.AddComponent<EntryText>(languageChanged);
    auto& sleeper = entry.AddComponent<Sleeper>();
    sleeper.StartTask(sleeper.Sleep());
  }
  engine.RunFrame(0.016f);
  const auto t0 = std::chrono::steady_clock::now();
  engine.Shutdown();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The least a linear teardown of the same shape does: entries of the same
// sizes (an object, three components with a virtual hook each, a shared task
// state and its coroutine-sized frame), hooked and freed in creation order,
// and the list that held them freed too, as a scene frees its child lists.
// Freeing that list (a block past 64 KiB) is when glibc merges the small
// blocks freed before it: left out of the clock, the baseline would show
// none of the allocator's own growth once the entries outgrow the caches.
struct PlainComponent {
  virtual ~PlainComponent() = default;
  __attribute__((noinline)) virtual void OnDestroy() { benchmark::ClobberMemory(); }
  char fields[48];
};
struct PlainEntry {
  std::string name = "entry";
  std::vector<std::unique_ptr<PlainComponent>> components;
  std::shared_ptr<std::array<char, 96>> task = std::make_shared<std::array<char, 96>>();
  std::unique_ptr<char[]> frame{new char[128]};
};

double SecondsToFreePlainEntries(int entries) {
  std::vector<std::unique_ptr<PlainEntry>> list;
  for (int i = 0; i < entries; ++i) {
    auto entry = std::make_unique<PlainEntry>();
    for (int c = 0; c < 3; ++c) entry->components.push_back(std::make_unique<PlainComponent>());
    list.push_back(std::move(entry));
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (auto& entry : list) {
    for (auto& component : entry->components) component->OnDestroy();
  }
  std::vector<std::unique_ptr<PlainEntry>>().swap(list);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Destroying a scene of N entries (3 components, a task and an event
// listener each); ratio is the time for 10,000 entries over ten times the
// time for 1,000, so 1 means the cost grows linearly with the scene.
// baseline_ratio is the same figure for the plain teardown above: the growth
// that caches and the allocator add whatever the engine does.
void BM_DestroyScene(benchmark::State& state) {
  double small = 0, large = 0, smallBlocks = 0, largeBlocks = 0;
  for (auto _ : state) {
    small += SecondsToDestroy(1000);
    large += SecondsToDestroy(10000);
    smallBlocks += SecondsToFreePlainEntries(1000);
    largeBlocks += SecondsToFreePlainEntries(10000);
  }
  state.counters["ratio"] = large / (10 * small);
  state.counters["baseline_ratio"] = largeBlocks / (10 * smallBlocks);
  state.counters["ms_1k"] = 1000 * small / static_cast<double>(state.iterations());
  state.counters["ms_10k"] = 1000 * large / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DestroyScene)->Iterations(10)->Unit(benchmark::kMillisecond);

struct MutexDequeQueue {
  std::mutex m;
  std::deque<std::function<void()>> q;
  void Push(std::function<void()> f) {
    std::lock_guard l(m);
    q.push_back(std::move(f));
  }
  void Drain() {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard l(m);
      batch.swap(q);
    }
    for (auto& f : batch) f();
  }
};

template <typename Push, typename Drain>
double RunProducers(Push push, Drain drain, std::atomic<long>& count) {
  constexpr int kProducers = 4;
  constexpr int kEach = 100000;
  count = 0;
  auto t0 = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int p = 0; p < kProducers; ++p) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) push();
    });
  }
  while (count.load() < kProducers * kEach) drain();
  for (auto& t : threads) t.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// 4 producers x 100,000 actions drained by frames; ratio is our throughput
// over a mutex-and-deque queue's.
void BM_MainThreadQueue(benchmark::State& state) {
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    std::atomic<long> count{0};
    Platform::Engine engine;
    engine.SetRenderEveryFrame(false);
    ours += RunProducers([&] { engine.queue().Enqueue([&count] { count.fetch_add(1); }); },
                         [&] { engine.RunFrame(0.001f); }, count);
    MutexDequeQueue baseline;
    theirs += RunProducers([&] { baseline.Push([&count] { count.fetch_add(1); }); },
                           [&] { baseline.Drain(); }, count);
  }
  state.counters["ratio"] = theirs / ours;
}
BENCHMARK(BM_MainThreadQueue)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
