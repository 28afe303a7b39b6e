#pragma once

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace BenchSupport {

// Measures how much resident memory the process gains at its peak while the
// meter lives. The kernel's high-water mark (VmHWM) is reset to the current
// RSS by writing "5" to /proc/self/clear_refs, so the mark read at the end is
// the peak of this span alone, however short. Where that reset is refused,
// a thread samples VmRSS every millisecond instead (which can miss a spike
// shorter than that).
class PeakMemoryMeter {
 public:
  PeakMemoryMeter() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    hwmReset_ = clear.good();
    baselineKb_ = ReadKb("VmRSS:");
    if (!hwmReset_) {
      peakKb_ = baselineKb_;
      sampler_ = std::thread([this] {
        while (!stop_.load()) {
          const long rss = ReadKb("VmRSS:");
          if (rss > peakKb_.load()) peakKb_.store(rss);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
    }
  }

  ~PeakMemoryMeter() { Stop(); }
  PeakMemoryMeter(const PeakMemoryMeter&) = delete;
  PeakMemoryMeter& operator=(const PeakMemoryMeter&) = delete;

  // MiB above the RSS at construction.
  double AddedMb() {
    Stop();
    const long peak = hwmReset_ ? ReadKb("VmHWM:") : peakKb_.load();
    return peak > baselineKb_ ? (peak - baselineKb_) / 1024.0 : 0.0;
  }

  bool UsesHighWaterMark() const { return hwmReset_; }

 private:
  static long ReadKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return 0;
  }

  void Stop() {
    stop_.store(true);
    if (sampler_.joinable()) sampler_.join();
  }

  bool hwmReset_ = false;
  long baselineKb_ = 0;
  std::atomic<long> peakKb_{0};
  std::atomic<bool> stop_{false};
  std::thread sampler_;
};

}  // namespace BenchSupport
