#include "backends/desktop/java/jvm_output.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Desktop {
namespace {

struct Output {
  std::mutex mutex;
  std::string pending;  // the JVM's message so far, up to its newline
  bool exiting = false;
  bool holding = false;
  std::vector<std::pair<LogLevel, std::string>> held;
};

// Never destroyed: Java threads may still print while the process exits.
Output& TheOutput() {
  static auto* output = new Output;
  return *output;
}

void WriteLocked(Output& output, LogLevel level, std::string_view line) {
  if (output.exiting) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  Log::Write(level, line);
}

}  // namespace

LogLevel JvmLineLevel(std::string_view line) {
  // Unified logging decorates a line with [uptime][level][tags]; the level
  // is the first bracket that names one.
  static constexpr std::pair<std::string_view, LogLevel> kLevels[] = {
      {"[error]", LogLevel::Error}, {"[warning]", LogLevel::Warning}, {"[info]", LogLevel::Info},
      {"[debug]", LogLevel::Info},  {"[trace]", LogLevel::Info},
  };
  if (line.empty() || line.front() != '[') return LogLevel::Warning;
  std::size_t first = std::string_view::npos;
  LogLevel level = LogLevel::Warning;
  for (const auto& [mark, named] : kLevels) {
    const auto at = line.find(mark);
    if (at != std::string_view::npos && at < first) {
      first = at;
      level = named;
    }
  }
  return level;
}

extern "C" jint JNICALL PrintFromJvm(FILE*, const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return length;
  std::string piece(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(piece.data(), piece.size(), format, args);
  piece.resize(static_cast<std::size_t>(length));

  Output& output = TheOutput();
  std::lock_guard lock(output.mutex);
  output.pending += piece;
  for (auto end = output.pending.find('\n'); end != std::string::npos;
       end = output.pending.find('\n')) {
    const std::string line = output.pending.substr(0, end);
    output.pending.erase(0, end + 1);
    if (line.empty()) continue;
    if (output.holding) {
      output.held.emplace_back(JvmLineLevel(line), line);
    } else {
      WriteLocked(output, JvmLineLevel(line), "JVM: " + line);
    }
  }
  return length;
}

void WriteJvmLine(LogLevel level, std::string_view text) {
  Output& output = TheOutput();
  std::lock_guard lock(output.mutex);
  WriteLocked(output, level, text);
}

extern "C" void StopLoggingFromJvm() {
  Output& output = TheOutput();
  std::lock_guard lock(output.mutex);
  output.exiting = true;
}

void HoldJvmStartLines() {
  Output& output = TheOutput();
  std::lock_guard lock(output.mutex);
  output.holding = true;
  output.held.clear();
}

namespace {
std::string JoinHeld(const Output& output) {
  std::string text;
  for (const auto& [level, line] : output.held) text += (text.empty() ? "" : "; ") + line;
  // A line the JVM has not ended yet still tells the reason.
  if (!output.pending.empty()) text += (text.empty() ? "" : "; ") + output.pending;
  return text;
}
}  // namespace

std::string JvmStartLines() {
  Output& output = TheOutput();
  std::lock_guard lock(output.mutex);
  return JoinHeld(output);
}

std::string EndJvmStart(bool started) {
  Output& output = TheOutput();
  std::lock_guard lock(output.mutex);
  std::string text = JoinHeld(output);
  for (const auto& [level, line] : output.held) {
    WriteLocked(output, started ? level : LogLevel::Info, "JVM: " + line);
  }
  output.held.clear();
  output.holding = false;
  return text;
}

}  // namespace Platform::Desktop
