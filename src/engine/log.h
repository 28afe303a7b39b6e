#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
  LogLevel level;
  std::string text;
  bool developer = false;  // written through DeveloperLog
};

// Where the desktop build writes its log.
struct DesktopLogOptions {
  // Every line goes here, dated; empty means no file.
  std::string filePath;
  // The console shows warnings and errors; verbose brings back the info
  // lines and the developers' lines.
  bool verbose = false;
  bool toStderr = true;
  // The file is rotated by size: log.txt, then log.1.txt, log.2.txt...; the
  // previous run's file is kept as log.1.txt rather than truncated. Only the
  // run that holds the folder's lock rotates: a second copy of the app
  // appends to the same log.txt and never moves the first one's file.
  std::size_t maxFileBytes = 1024 * 1024;
  std::size_t rotatedFiles = 2;
};

// The app's developer log. Lines keep the caller's text unchanged; sinks are
// spdlog's (stderr, a rotating file) plus optional in-memory captures for
// tests and the automation.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // An error entry for a caught or reported exception.
  static void Exception(std::string_view text);

  static void Write(LogLevel level, std::string_view text, bool developer = false);

  // Desktop set-up. Without a call warnings and errors go to stderr only.
  static void ConfigureDesktop(const DesktopLogOptions& options);
  // Stops writing to stderr (quiet tests).
  static void SetStderrEnabled(bool enabled);
};

// Lines for the app's own developers (the ad units' traces): at their level
// in the file and in captures like any other, on the console only when
// verbose.
class DeveloperLog {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
};

// text with every control character (newline, carriage return, escape, NUL,
// ...) written as an escape (\n, \r, \t, \xNN), for names and other
// outside text in a log line: a newline in a file name must not start a
// line of its own that looks like the app's.
std::string Printable(std::string_view text);

// Records every line written while it lives. Thread-safe.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

  void Append(LogLevel level, std::string_view text, bool developer = false);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace Platform
