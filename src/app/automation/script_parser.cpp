#include "app/automation/script_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace AddonShelf {
namespace {

struct Range {
  double min;
  double max;
  const char* expected;
};

Range RangeOf(ScriptArg kind) {
  switch (kind) {
    case ScriptArg::Seconds:
      return {0, kMaxWaitSeconds, "a duration in seconds from 0 to 3600"};
    case ScriptArg::Count:
      return {0, kMaxFrames, "a whole number of frames from 0 to 1000000"};
    case ScriptArg::Distance:
      return {-kMaxDistance, kMaxDistance, "a distance from -100000 to 100000"};
    case ScriptArg::ClockShift:
      return {-kMaxClockShift, kMaxClockShift, "a number of seconds from -1e9 to 1e9"};
    default:
      return {0, 0, ""};
  }
}

// A finite decimal number taking the whole word, whatever the locale.
bool ParseNumber(const std::string& word, double& value) {
  const char* first = word.data();
  const char* last = first + word.size();
  if (first != last && *first == '+') ++first;  // from_chars takes no '+'
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && first != last && std::isfinite(value);
}

std::string Plural(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

ScriptCommand Check(int line, std::vector<std::string> words) {
  const std::string name = words.front();
  const ScriptSyntax* syntax = nullptr;
  for (const ScriptSyntax& s : ScriptCommands()) {
    if (name == s.name) syntax = &s;
  }
  if (!syntax) throw ScriptError(line, "bad command: unknown command \"" + name + "\"");
  words.erase(words.begin());
  if (words.size() != syntax->args.size()) {
    throw ScriptError(line, "bad command: " + name + " takes " + Plural(syntax->args.size()) +
                                ", found " + std::to_string(words.size()));
  }
  ScriptCommand command{line, name, std::move(words), {}};
  for (std::size_t i = 0; i < syntax->args.size(); ++i) {
    const ScriptArg kind = syntax->args[i];
    const std::string& word = command.words[i];
    if (kind == ScriptArg::Word) continue;
    if (kind == ScriptArg::Key) {
      std::string known;
      bool found = false;
      for (const ScriptKey& key : ScriptKeys()) {
        found = found || word == key.name;
        known += (known.empty() ? "" : ", ") + std::string(key.name);
      }
      if (!found) {
        throw ScriptError(line, "bad command: unknown key " + word + " (known: " + known + ")");
      }
      continue;
    }
    if (kind == ScriptArg::Cursor) {
      if (word != "hand" && word != "arrow") {
        throw ScriptError(line,
                          "bad command: " + name + " takes hand or arrow, found \"" + word + "\"");
      }
      continue;
    }
    const Range range = RangeOf(kind);
    double value = 0;
    const bool ok = ParseNumber(word, value) && value >= range.min && value <= range.max &&
                    (kind != ScriptArg::Count || value == std::floor(value));
    if (!ok) {
      throw ScriptError(
          line, "bad command: " + name + " takes " + range.expected + ", found \"" + word + "\"");
    }
    command.numbers.push_back(value);
  }
  return command;
}

}  // namespace

const std::vector<ScriptKey>& ScriptKeys() {
  using Platform::Key;
  static const std::vector<ScriptKey> keys = {
      {"back", Key::Escape, false}, {"tab", Key::Tab, false},     {"shift-tab", Key::Tab, true},
      {"enter", Key::Enter, false}, {"space", Key::Space, false}, {"up", Key::Up, false},
      {"down", Key::Down, false},   {"left", Key::Left, false},   {"right", Key::Right, false},
  };
  return keys;
}

const std::vector<ScriptSyntax>& ScriptCommands() {
  using A = ScriptArg;
  static const std::vector<ScriptSyntax> commands = {
      {"wait", {A::Seconds}},
      {"frames", {A::Count}},
      {"tap", {A::Word}},
      {"double-tap", {A::Word}},
      {"drag", {A::Word, A::Distance, A::Distance}},
      {"key", {A::Key}},
      {"hover", {A::Word}},
      {"pause", {}},
      {"resume", {}},
      {"clock", {A::ClockShift}},
      {"expect-active", {A::Word}},
      {"expect-inactive", {A::Word}},
      {"expect-no-object", {A::Word}},
      {"expect-focused", {A::Word}},
      {"expect-cursor", {A::Cursor}},
      {"expect-text", {A::Word, A::Word}},
      {"expect-on", {A::Word}},
      {"expect-off", {A::Word}},
      {"expect-image", {A::Word, A::Word}},
      {"expect-log", {A::Word}},
      {"expect-no-log", {A::Word}},
      {"expect-file", {A::Word}},
      {"expect-no-file", {A::Word}},
      {"screenshot", {A::Word}},
  };
  return commands;
}

std::vector<std::string> SplitScriptLine(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          word += e == 'n' ? '\n' : e;
          continue;
        }
        word += c;
      }
      if (!closed) throw std::invalid_argument("unclosed quote");
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        word += line[i++];
      }
    }
    words.push_back(word);
  }
  return words;
}

std::vector<ScriptCommand> ParseScript(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    if (line.back() == '\r') line.pop_back();
    std::vector<std::string> words;
    try {
      words = SplitScriptLine(line);
    } catch (const std::invalid_argument& e) {
      throw ScriptError(number, std::string("bad command: ") + e.what());
    }
    if (words.empty()) continue;  // only blanks that are not spaces or tabs
    commands.push_back(Check(number, std::move(words)));
  }
  return commands;
}

}  // namespace AddonShelf
