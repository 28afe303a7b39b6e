#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "backends/desktop/curl_http_client.h"
#include "bench_folder.h"
#include "child_process.h"
#include "peak_memory_meter.h"

namespace {

constexpr std::size_t kBodyBytes = 100u << 20;
constexpr std::size_t kServeChunk = 1u << 20;

// fsync of one file: only its own dirty data is flushed, as our download
// does before it renames its file into place.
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

// A 100 MB body from 127.0.0.1, fetched by CurlHttpClient (polled until done,
// as the frame loop does) and by the curl command line in the same run. The
// server holds the body in memory, allocated before any measurement, and
// hands it out in 1 MiB slices without copying it. Our download syncs its
// file before it is used and curl -o does not, so a second baseline is curl
// followed by an fsync of its file.
//   ratio          our throughput / curl's
//   ratio_durable  our throughput / (curl + fsync of the file)'s
//   peak_mb        peak RSS added during our download
void BM_Download(benchmark::State& state) {
  BenchSupport::BenchFolder folder;
  std::string body(kBodyBytes, '\0');
  std::mt19937_64 engine(11);
  for (std::size_t i = 0; i + 8 <= body.size(); i += 8) {
    const std::uint64_t word = engine();
    std::memcpy(body.data() + i, &word, 8);
  }

  httplib::Server server;
  server.Get("/big.mcpack", [&body](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        body.size(), "application/octet-stream",
        [&body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          return sink.write(body.data() + offset, std::min(kServeChunk, body.size() - offset));
        });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serverThread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/big.mcpack";

  const std::string ours = folder.File("ours.part");
  const std::string theirs = folder.File("curl.part");
  Platform::Desktop::CurlHttpClient client;
  double oursTotal = 0, curlTotal = 0, curlSyncTotal = 0, peakMb = 0;
  for (auto _ : state) {
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    BenchSupport::PeakMemoryMeter meter;
    const double t = SecondsOf([&] {
      auto download = client.Download(url, ours, 0);
      while (!download->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (download->Result() != Platform::HttpResult::Success) {
        state.SkipWithError(download->Error().c_str());
      }
    });
    peakMb = std::max(peakMb, meter.AddedMb());
    oursTotal += t;
    state.SetIterationTime(t);

    curlTotal += SecondsOf([&] { BenchSupport::RunAndWait({"curl", "-s", "-o", theirs, url}); });
    std::remove(theirs.c_str());
    curlSyncTotal += SecondsOf([&] {
      BenchSupport::RunAndWait({"curl", "-s", "-o", theirs, url});
      SyncFile(theirs);
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodyBytes));
  state.counters["ratio"] = curlTotal / oursTotal;
  state.counters["ratio_durable"] = curlSyncTotal / oursTotal;
  state.counters["peak_mb"] = peakMb;

  server.stop();
  serverThread.join();
}
BENCHMARK(BM_Download)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
