#include "engine/log.h"

#include <fcntl.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace Platform {
namespace {

// Dated, since a log file holds several runs and may span days.
constexpr const char* kFilePattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";
// The user's console: what went wrong, said as a command-line program does.
constexpr const char* kConsolePattern = "addonshelf: %v";

// The log file. The run that holds the lock on the file's folder owns it: it
// keeps the previous run's file on opening and rotates by size. Any other
// run (a second copy of the app) appends to the same file and moves nothing,
// so the first copy's open file is never renamed under it.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  LogFileSink(std::string path, std::size_t maxBytes, std::size_t rotatedFiles)
      : path_(std::move(path)),
        maxBytes_(std::max<std::size_t>(maxBytes, 1)),
        rotatedFiles_(rotatedFiles) {
    std::string folder = std::filesystem::path(path_).parent_path().string();
    if (folder.empty()) folder = ".";
    lock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    owner_ = lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0;
    std::error_code ec;
    if (owner_ && std::filesystem::file_size(path_, ec) > 0 && !ec) Rotate();
    if (!file_) Open();
  }
  ~LogFileSink() override {
    if (file_) std::fclose(file_);
    if (lock_ >= 0) ::close(lock_);
  }
  LogFileSink(const LogFileSink&) = delete;
  LogFileSink& operator=(const LogFileSink&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    // Appends land at the file's end whoever wrote last, so its position is
    // its size, the other copy's lines included.
    const long size = std::ftell(file_);
    if (owner_ && size > 0 && static_cast<std::size_t>(size) + line.size() > maxBytes_) Rotate();
    std::fwrite(line.data(), 1, line.size(), file_);
  }
  void flush_() override { std::fflush(file_); }

 private:
  void Open() {
    file_ = std::fopen(path_.c_str(), "ae");
    if (!file_) throw spdlog::spdlog_ex("cannot open the log file " + path_, errno);
  }
  void Rotate() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    using Rotating = spdlog::sinks::rotating_file_sink_mt;
    if (rotatedFiles_ == 0) {
      std::remove(path_.c_str());
    } else {
      std::remove(Rotating::calc_filename(path_, rotatedFiles_).c_str());
      for (std::size_t i = rotatedFiles_; i > 0; --i) {
        std::rename(Rotating::calc_filename(path_, i - 1).c_str(),
                    Rotating::calc_filename(path_, i).c_str());
      }
    }
    Open();
  }

  std::string path_;
  std::size_t maxBytes_;
  std::size_t rotatedFiles_;
  std::FILE* file_ = nullptr;
  int lock_ = -1;
  bool owner_ = false;
};

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  // The developers' lines when the console is not verbose: the file alone.
  std::shared_ptr<spdlog::logger> fileOnly;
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
    // Verbose is the developers' view: their lines as the file has them.
    s.stderrSink->set_pattern(s.verbose ? kFilePattern : kConsolePattern);
    sinks.push_back(s.stderrSink);
  }
  std::vector<spdlog::sink_ptr> fileSinks;
  if (s.fileSink) {
    s.fileSink->set_pattern(kFilePattern);
    sinks.push_back(s.fileSink);
    fileSinks.push_back(s.fileSink);
  }
  auto make = [](const std::vector<spdlog::sink_ptr>& to) {
    auto logger = std::make_shared<spdlog::logger>("addonshelf", to.begin(), to.end());
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    return logger;
  };
  s.logger = make(sinks);
  s.fileOnly = make(fileSinks);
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

void Log::Write(LogLevel level, std::string_view text, bool developer) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.logger) RebuildLogger(s);
  (developer && !s.verbose ? s.fileOnly : s.logger)->log(ToSpd(level), "{}", text);
  for (LogCapture* capture : s.captures) capture->Append(level, text, developer);
}

void DeveloperLog::Info(std::string_view text) {
  Log::Write(LogLevel::Info, text, true);
}
void DeveloperLog::Warning(std::string_view text) {
  Log::Write(LogLevel::Warning, text, true);
}
void DeveloperLog::Error(std::string_view text) {
  Log::Write(LogLevel::Error, text, true);
}

void Log::ConfigureDesktop(const DesktopLogOptions& options) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = options.toStderr;
  s.verbose = options.verbose;
  // The old file (and its folder's lock) goes before the new one is opened.
  s.logger.reset();
  s.fileOnly.reset();
  s.fileSink.reset();
  if (!options.filePath.empty()) {
    try {
      s.fileSink = std::make_shared<LogFileSink>(options.filePath, options.maxFileBytes,
                                                 options.rotatedFiles);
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

void LogCapture::Append(LogLevel level, std::string_view text, bool developer) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text), developer});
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
