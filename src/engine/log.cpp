#include "engine/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> stderrSink;
  std::shared_ptr<spdlog::sinks::sink> fileSink;
  bool stderrEnabled = true;
  bool verbose = false;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state;
  return state;
}

void RebuildLogger(LogState& s) {
  std::vector<spdlog::sink_ptr> sinks;
  if (s.stderrEnabled) {
    if (!s.stderrSink) s.stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Info lines are for developers; the user's console stays quiet.
    s.stderrSink->set_level(s.verbose ? spdlog::level::info : spdlog::level::warn);
    sinks.push_back(s.stderrSink);
  }
  if (s.fileSink) sinks.push_back(s.fileSink);
  s.logger = std::make_shared<spdlog::logger>("addonshelf", sinks.begin(), sinks.end());
  s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  s.logger->set_level(spdlog::level::info);
  s.logger->flush_on(spdlog::level::info);
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
    case LogLevel::Exception:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
  }
  return out;
}

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
void Log::Exception(std::string_view text) {
  Write(LogLevel::Exception, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.logger) RebuildLogger(s);
  s.logger->log(ToSpd(level), "{}", text);
  for (LogCapture* capture : s.captures) capture->Append(level, text);
}

void Log::ConfigureDesktop(const DesktopLogOptions& options) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = options.toStderr;
  s.verbose = options.verbose;
  s.fileSink.reset();
  if (!options.filePath.empty()) {
    try {
      s.fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          options.filePath, options.maxFileBytes == 0 ? 1 : options.maxFileBytes,
          options.rotatedFiles, /*rotate_on_open=*/true);
      s.fileSink->set_level(spdlog::level::info);
    } catch (const spdlog::spdlog_ex&) {
      // An unwritable data folder must not stop the app; stderr still works.
      s.fileSink.reset();
    }
  }
  RebuildLogger(s);
}

void Log::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
  RebuildLogger(s);
}

LogCapture::LogCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Append(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace Platform
