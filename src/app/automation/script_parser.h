#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input.h"

namespace AddonShelf {

// What an argument of an automation command must be.
enum class ScriptArg {
  Word,        // any word: an object path, a text, a file
  Seconds,     // a duration of virtual time, 0 to kMaxWaitSeconds
  Count,       // a whole number of frames, 0 to kMaxFrames
  Distance,    // reference units, either sign, up to kMaxDistance
  ClockShift,  // seconds, either sign, up to kMaxClockShift
  Key,         // the name of a key in ScriptKeys()
  Cursor,      // a pointer shape: "hand" or "arrow"
};

// A key a script can press by name.
struct ScriptKey {
  const char* name;
  Platform::Key key;
  bool shift;
};

// Every key a script can press, "back" first.
const std::vector<ScriptKey>& ScriptKeys();

inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr double kMaxFrames = 1000000;
inline constexpr double kMaxDistance = 100000;
inline constexpr double kMaxClockShift = 1e9;

// A command and the arguments it takes.
struct ScriptSyntax {
  const char* name;
  std::vector<ScriptArg> args;
};

// Every command a script may use.
const std::vector<ScriptSyntax>& ScriptCommands();

// One checked line of a script.
struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> words;  // the arguments, quotes and escapes resolved
  std::vector<double> numbers;     // the numeric arguments, in order, within their ranges
};

// A line that is not a valid command; what() says why, without file or line.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Splits a script line into words; a double-quoted word takes \" \\ \n
// escapes. Throws std::invalid_argument on an unclosed quote.
std::vector<std::string> SplitScriptLine(const std::string& line);

// Checks a whole script before any of it runs: one command per line; blank
// lines and lines starting with '#' are skipped. Throws ScriptError for the
// first line with an unknown command, a wrong number of arguments, or a
// number that is not finite or is outside its command's range.
std::vector<ScriptCommand> ParseScript(const std::string& text);

}  // namespace AddonShelf
