#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "backends/desktop/storage/desktop_file_system.h"
#include "bench_folder.h"
#include "child_process.h"
#include "peak_memory_meter.h"

namespace {

constexpr std::size_t kFileBytes = 200u << 20;

void WriteRandomFile(const std::string& path, std::size_t size) {
  std::mt19937_64 engine(7);
  std::vector<std::uint64_t> block((1 << 20) / sizeof(std::uint64_t));
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < size; written += 1 << 20) {
    for (auto& word : block) word = engine();
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(std::min<std::size_t>(1 << 20, size - written)));
  }
}

// fsync of one file: only our own dirty data is flushed, not the whole
// machine's as sync() would.
void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

template <typename F>
double SecondsOf(F&& body) {
  const auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Staging a 200 MB download into the add-on folder with
// CopyFileAtomically, against cp of the same file in the same run. Our copy
// fsyncs before it renames and cp does not, so a second baseline, cp
// followed by sync of the copied file, gives the same durability. Each copy
// starts with the previous one's data already on disk, so its write-back does
// not land on the next one's clock.
//   ratio          our throughput / cp's
//   ratio_durable  our throughput / (cp + sync FILE)'s
//   peak_mb        peak RSS added during our copy (VmHWM after a reset)
void BM_Staging(benchmark::State& state) {
  BenchSupport::BenchFolder folder;
  const std::string source = folder.File("source.bin");
  const std::string ours = folder.File("ours.bin");
  const std::string theirs = folder.File("cp.bin");
  WriteRandomFile(source, kFileBytes);
  SyncFile(source);

  Platform::Desktop::DesktopFileSystem files;
  double oursTotal = 0, cpTotal = 0, cpSyncTotal = 0, peakMb = 0;
  for (auto _ : state) {
    std::remove(ours.c_str());
    BenchSupport::PeakMemoryMeter meter;
    const double t = SecondsOf([&] { files.CopyFileAtomically(source, ours); });
    peakMb = std::max(peakMb, meter.AddedMb());
    oursTotal += t;
    state.SetIterationTime(t);

    cpTotal += SecondsOf([&] { BenchSupport::RunAndWait({"/bin/cp", source, theirs}); });
    SyncFile(theirs);
    std::remove(theirs.c_str());
    cpSyncTotal += SecondsOf([&] {
      BenchSupport::RunAndWait({"/bin/cp", source, theirs});
      BenchSupport::RunAndWait({"sync", theirs});
    });
    std::remove(theirs.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
  state.counters["ratio"] = cpTotal / oursTotal;
  state.counters["ratio_durable"] = cpSyncTotal / oursTotal;
  state.counters["peak_mb"] = peakMb;
}
BENCHMARK(BM_Staging)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
