#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app_scene.h"
#include "backends/desktop/file_localization.h"
#include "catalogue/catalogue_loader.h"
#include "engine/json_reader.h"
#include "heap_blocks.h"
#include "peak_memory_meter.h"

// Reading the catalogue's entries as the file streams by, against a lower
// bound of reading it as a document: the library's tree of the same file,
// parsed and nothing more (the entries would still have to be made from it),
// measured in the same run. Both the time and the memory gained at the peak.

namespace {

using Clock = std::chrono::steady_clock;

// The time to read, and the memory gained at the peak; what was read is
// freed after both are taken.
template <typename Read>
double Measure(Read&& read, double& peakMb) {
  // What the run before freed is handed back, so each peak is its own.
  ::malloc_trim(0);
  BenchSupport::PeakMemoryMeter meter;
  const auto t0 = Clock::now();
  auto result = read();
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  benchmark::DoNotOptimize(result);
  peakMb = meter.AddedMb();
  return seconds;
}

void BM_ReadCatalogue(benchmark::State& state) {
  const std::string path =
      BenchSupport::CatalogueOfSize(static_cast<int>(state.range(0))) + "/catalogue.json";
  double streamed = 0, document = 0, streamedMb = 0, documentMb = 0;
  for (auto _ : state) {
    double mb = 0;
    const double t = Measure([&] { return Template_28::Core::ReadCatalogueFile(path); }, mb);
    streamed += t;
    streamedMb = std::max(streamedMb, mb);
    state.SetIterationTime(t);
    document += Measure(
        [&] {
          return Platform::JsonDocument::ReadFile(path, {256u << 20, 64});
        },
        mb);
    documentMb = std::max(documentMb, mb);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["stream_ms"] = streamed / n * 1e3;
  state.counters["document_ms"] = document / n * 1e3;
  state.counters["ratio"] = streamed / document;
  state.counters["stream_peak_mb"] = streamedMb;
  state.counters["document_peak_mb"] = documentMb;
  state.counters["memory_ratio"] = documentMb > 0 ? streamedMb / documentMb : 0;
}
BENCHMARK(BM_ReadCatalogue)
    ->Arg(12)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// What the catalogue keeps on the heap per mod once it is read (the
// descriptions stay in the file), in bytes and in blocks, and what the string tables keep per mod
// (each mod's versions text in every language), at 10,000 and 100,000 mods.
std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_HeapPerMod(benchmark::State& state) {
  const int mods = static_cast<int>(state.range(0));
  const std::string assets = BenchSupport::CatalogueOfSize(mods);
  double catalogueBytes = 0, tablesBytes = 0;
  for (auto _ : state) {
    ::malloc_trim(0);
    std::size_t before = HeapInUse();
    {
      auto entries = Template_28::Core::ReadCatalogueFile(assets + "/catalogue.json");
      state.counters["entries_bytes_per_mod"] = static_cast<double>(HeapInUse() - before) / mods;
      benchmark::DoNotOptimize(entries);
    }
    ::malloc_trim(0);
    before = HeapInUse();
    const std::size_t blocksBefore = BenchSupport::LiveHeapBlocks();
    {
      auto catalogue = Template_28::Core::LoadCatalogue(assets);
      catalogueBytes = static_cast<double>(HeapInUse() - before);
      state.counters["catalogue_blocks_per_mod"] =
          static_cast<double>(BenchSupport::LiveHeapBlocks() - blocksBefore) / mods;
      benchmark::DoNotOptimize(catalogue);
    }
    ::malloc_trim(0);
    before = HeapInUse();
    {
      Platform::Desktop::FileLocalization tables(assets + "/locales");
      // A mod's text waits for the mods table of the language shown, read
      // on its own thread: counted with the tables read at start.
      (void)tables.GetLocalizedString(Platform::Desktop::FileLocalization::kTable, "versions_1");
      tablesBytes = static_cast<double>(HeapInUse() - before);
      benchmark::DoNotOptimize(tables);
    }
  }
  state.counters["catalogue_bytes_per_mod"] = catalogueBytes / mods;
  state.counters["tables_bytes_per_mod"] = tablesBytes / mods;
  state.counters["catalogue_mb"] = catalogueBytes / (1 << 20);
  state.counters["tables_mb"] = tablesBytes / (1 << 20);
}
BENCHMARK(BM_HeapPerMod)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The time to free a loaded catalogue (as the app does when it closes),
// against freeing a plain vector of as many strings, each of the catalogue's
// heap bytes per mod: the cost of one block per mod, the least a catalogue
// that holds its entries on the heap can have.
void BM_DestroyCatalogue(benchmark::State& state) {
  const int mods = static_cast<int>(state.range(0));
  const std::string assets = BenchSupport::CatalogueOfSize(mods);
  double catalogueSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    ::malloc_trim(0);
    const std::size_t before = HeapInUse();
    auto catalogue =
        std::make_unique<Template_28::Core::Catalogue>(Template_28::Core::LoadCatalogue(assets));
    const std::size_t perMod = (HeapInUse() - before) / static_cast<std::size_t>(mods);
    auto t0 = Clock::now();
    catalogue.reset();
    const double destroyed = std::chrono::duration<double>(Clock::now() - t0).count();
    catalogueSeconds += destroyed;
    state.SetIterationTime(destroyed);

    ::malloc_trim(0);
    auto plain = std::make_unique<std::vector<std::string>>();
    plain->reserve(static_cast<std::size_t>(mods));
    for (int i = 0; i < mods; ++i) plain->emplace_back(perMod, 'x');
    benchmark::DoNotOptimize(plain->data());
    t0 = Clock::now();
    plain.reset();
    plainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["destroy_ms"] = catalogueSeconds / n * 1e3;
  state.counters["plain_ms"] = plainSeconds / n * 1e3;
  state.counters["destroy_ns_per_mod"] = catalogueSeconds / n / mods * 1e9;
  state.counters["ratio"] = catalogueSeconds / plainSeconds;
}
BENCHMARK(BM_DestroyCatalogue)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
