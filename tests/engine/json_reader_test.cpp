#include "engine/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::JsonDocument;
using Platform::JsonError;
using Platform::JsonLimits;
using Platform::JsonPath;

std::optional<JsonError> ParseError(const std::string& text, const JsonLimits& limits = {}) {
  try {
    JsonDocument::Parse(text, "doc.json", limits);
  } catch (const JsonError& e) {
    return e;
  }
  return std::nullopt;
}

std::optional<JsonError> ReadError(const std::string& path, const JsonLimits& limits = {}) {
  try {
    JsonDocument::ReadFile(path, limits);
  } catch (const JsonError& e) {
    return e;
  }
  return std::nullopt;
}

TEST(JsonReader, MalformedTextIsOneLineNamingTheFileAndTheLineInOurOwnWords) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* keyPath;  // where the parser was: the member or the container
    const char* says;
  };
  const std::vector<Case> cases = {
      {"empty", "", 1, "", "not valid JSON"},
      {"trailing comma", "{\n  \"a\": 1,\n}", 3, "", "not valid JSON"},
      {"cut short", "[1,\n2,\n", 3, "", "not valid JSON"},
      {"garbage after the value", "{}\n\nx", 3, "", "not valid JSON"},
      {"number beyond double", "{\n\"n\": 1e400}", 2, "n", "1e400"},
      {"number beyond double, deeper", "{\"ads\": {\"list\": [1,\n{\"popupDelay\": 1e400}]}}", 2,
       "ads.list[1].popupDelay", "1e400"},
      {"a bad value after good members", "{\"a\": {\"b\": 1,\n\"c\": tru}}", 2, "a.c",
       "not valid JSON"},
      {"a bad key inside an object", "{\"a\": {\"b\": 1,\n 7: 2}}", 2, "a", "not valid JSON"},
      {"ill-formed UTF-8", "[\n\"\xff\"]", 2, "", "UTF-8"},
      {"raw line break in a text", "{\"t\": [\"a\nb\"]}", 1, "t", "not valid JSON"},
      {"raw escape character in a text", "[\"\x1b[31m\"]", 1, "", "not valid JSON"},
  };
  for (const auto& c : cases) {
    const auto error = ParseError(c.text);
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->file(), "doc.json");
    EXPECT_EQ(error->line(), c.line) << c.what << ": " << error->what();
    EXPECT_EQ(error->keyPath(), c.keyPath) << c.what << ": " << error->what();
    const std::string message = error->what();
    EXPECT_EQ(message.rfind("doc.json: line " + std::to_string(c.line) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    for (const char ch : message) {
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20)
          << c.what << ": a control character in " << message;
    }
  }
}

TEST(JsonReader, NestingBeyondTheBoundIsRefusedAtItsLine) {
  const JsonLimits limits{1024 * 1024, 4};
  EXPECT_FALSE(ParseError("[[{\"a\": [1]}]]", limits)) << "four levels are allowed";
  const auto error = ParseError("[[{\"a\":\n[[1]]}]]", limits);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line(), 2);
  EXPECT_EQ(error->keyPath(), "[0][0].a") << "the member the deep lists start in";
  EXPECT_NE(error->problem().find("nested deeper than 4 levels"), std::string::npos);

  // A hundred thousand levels in 200 KB: refused, not a stack overflow.
  const int levels = 100000;
  const auto deep = ParseError(std::string(levels, '[') + std::string(levels, ']'));
  ASSERT_TRUE(deep);
  EXPECT_NE(deep->problem().find("nested deeper"), std::string::npos);
  EXPECT_EQ(deep->keyPath(), "") << "no run of list indices";
}

TEST(JsonReader, FilesBeyondTheSizeBoundAreRefused) {
  ScratchDir dir;
  const JsonLimits limits{16, 8};
  const std::string fits = dir.Write("fits.json", "[1,2,3,4,5,6,7]");  // 15 bytes
  const std::string over = dir.Write("over.json", "[1,2,3,4,5,6,7,8]");
  EXPECT_FALSE(ReadError(fits, limits));
  const auto error = ReadError(over, limits);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file(), over);
  EXPECT_NE(error->problem().find("larger than the 16 bytes allowed"), std::string::npos)
      << error->what();
  EXPECT_TRUE(ParseError("[1,2,3,4,5,6,7,8]", limits));
}

// None of these may block: a FIFO opened for reading would wait for a writer.
TEST(JsonReader, OnlyRegularFilesAreRead) {
  ScratchDir dir;
  const std::string fifo = dir.File("catalogue.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  const std::string folder = dir.File("folder.json");
  std::filesystem::create_directories(folder);
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {fifo, "not a regular file (a FIFO)"},
      {folder, "not a regular file (a folder)"},
      {"/dev/null", "not a regular file (a device)"},
      {dir.File("absent.json"), "no such file"},
  };
  for (const auto& c : cases) {
    const auto error = ReadError(c.path);
    ASSERT_TRUE(error) << c.path;
    EXPECT_EQ(std::string(error->what()), c.path + ": " + c.says);
  }
}

TEST(JsonReader, LinesOfValuesByKeyPath) {
  const auto doc = JsonDocument::Parse(R"({
  "ads": {
    "popupDelay": 3,
    "simulated": {"fill":
      {"banner": 0.5}}
  },
  "list": [
    1,
    "two",
    [3,
     4],
    {"k": null}
  ],
  "last": 7
})",
                                       "doc.json");
  const struct {
    JsonPath path;
    int line;
  } cases[] = {
      {{}, 1},
      {{"ads"}, 2},
      {{"ads", "popupDelay"}, 3},
      {{"ads", "simulated", "fill"}, 4},
      {{"ads", "simulated", "fill", "banner"}, 5},
      {{"list", std::size_t{0}}, 8},  // a number at the end of its line
      {{"list", std::size_t{1}}, 9},
      {{"list", std::size_t{2}}, 10},
      {{"list", std::size_t{2}, std::size_t{1}}, 11},
      {{"list", std::size_t{3}, "k"}, 12},
      {{"last"}, 14},
      {{"absent"}, 0},
      {{"list", std::size_t{9}}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc.LineOf(c.path), c.line) << Platform::JsonPathText(c.path);
  }
}

TEST(JsonReader, ChecksOnValuesNameFileLineKeyPathAndExpectation) {
  const auto doc = JsonDocument::Parse(
      "{\"a\": {\n \"b\": [\"x\",\n 5]},\n \"n\": 1e30,\n \"bad\\nkey\": 1}", "doc.json");
  const auto root = doc.Root();
  const auto element = root.Find("a")->Find("b")->At(1);
  EXPECT_EQ(element.KeyPath(), "a.b[1]");
  try {
    element.Text("a name");
    ADD_FAILURE();
  } catch (const JsonError& e) {
    EXPECT_STREQ(e.what(), "doc.json: line 3: a.b[1]: expected a name, found a number");
  }
  try {
    root.Find("n")->Number(0, 60, "seconds from 0 to 60");
    ADD_FAILURE();
  } catch (const JsonError& e) {
    EXPECT_STREQ(e.what(), "doc.json: line 4: n: expected seconds from 0 to 60, found 1e+30");
  }
  try {
    root.Find("bad\nkey")->Text();
    ADD_FAILURE();
  } catch (const JsonError& e) {
    EXPECT_STREQ(e.what(), "doc.json: line 5: bad\\nkey: expected a text, found a number")
        << "a key cannot forge a second line";
  }
  EXPECT_FALSE(root.Find("absent"));
  EXPECT_FALSE(element.Find("anything")) << "not an object";
}

}  // namespace
