#include "app/automation/script_parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/automation/automation.h"

namespace {

using AddonShelf::ParseScript;
using AddonShelf::ScriptCommand;
using AddonShelf::ScriptError;

TEST(ScriptParser, ReadsCommandsWithTheirWordsAndNumbers) {
  const auto commands = ParseScript(
      "# a comment\n"
      "\n"
      "wait 0.5\r\n"
      "   frames +3\n"
      "drag \"Mod List/scroll\" -0 1e3\n"
      "expect-text a/b \"say \\\"hi\\\"\\nback\\\\slash\"\n"
      "clock -3600\n"
      "key back\n"
      "pause\n");
  ASSERT_EQ(commands.size(), 7u);
  const struct {
    int line;
    const char* name;
    std::vector<std::string> words;
    std::vector<double> numbers;
  } expected[] = {
      {3, "wait", {"0.5"}, {0.5}},
      {4, "frames", {"+3"}, {3}},
      {5, "drag", {"Mod List/scroll", "-0", "1e3"}, {0, 1000}},
      {6, "expect-text", {"a/b", "say \"hi\"\nback\\slash"}, {}},
      {7, "clock", {"-3600"}, {-3600}},
      {8, "key", {"back"}, {}},
      {9, "pause", {}, {}},
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ScriptCommand& c = commands[i];
    EXPECT_EQ(c.line, expected[i].line);
    EXPECT_EQ(c.name, expected[i].name);
    EXPECT_EQ(c.words, expected[i].words) << c.name;
    EXPECT_EQ(c.numbers, expected[i].numbers) << c.name;
  }
}

TEST(ScriptParser, RefusesBadLinesNamingTheLine) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"wait inf", "wait takes a duration in seconds from 0 to 3600, found \"inf\""},
      {"wait nan", "found \"nan\""},
      {"wait 1e30", "found \"1e30\""},
      {"wait 1e400", "found \"1e400\""},
      {"wait -1", "found \"-1\""},
      {"wait soon", "found \"soon\""},
      {"wait 1s", "found \"1s\""},
      {"clock nan", "clock takes a number of seconds from -1e9 to 1e9, found \"nan\""},
      {"clock -inf", "found \"-inf\""},
      {"frames 1e10", "frames takes a whole number of frames from 0 to 1000000, found \"1e10\""},
      {"frames 2.5", "found \"2.5\""},
      {"frames -1", "found \"-1\""},
      {"drag x 1e30 0", "drag takes a distance from -100000 to 100000, found \"1e30\""},
      {"fly away", "unknown command \"fly\""},
      {"wait", "wait takes 1 argument, found 0"},
      {"tap a b", "tap takes 1 argument, found 2"},
      {"pause now", "pause takes 0 arguments, found 1"},
      {"key front",
       "unknown key front (known: back, tab, shift-tab, enter, space, up, down, left, right)"},
      {"expect-cursor pointy", "expect-cursor takes hand or arrow, found \"pointy\""},
      {"tap \"open", "unclosed quote"},
  };
  for (const auto& c : cases) {
    try {
      ParseScript("frames 1\n# two\n" + std::string(c.line) + "\nframes 1\n");
      ADD_FAILURE() << "accepted " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 3) << c.line;
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("bad command: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(ScriptRunnerChecks, ABadLineStopsTheScriptBeforeItsFirstCommandRuns) {
  AddonShelf::AutomationHost host;
  int frames = 0;
  host.stepFrame = [&] { ++frames; };
  AddonShelf::ScriptRunner runner(host);
  std::stringstream err;
  EXPECT_EQ(runner.RunText("s.script", "frames 3\nframes 2\nclock nan\n", err), 1);
  EXPECT_EQ(err.str(),
            "s.script:3: bad command: clock takes a number of seconds from -1e9 to 1e9, found "
            "\"nan\"\n");
  EXPECT_EQ(frames, 0);
}

}  // namespace
