#include "engine/json_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_reader.h"
#include "support/interrupt_if_blocked.h"
#include "support/json_walk.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::JsonDocument;
using Platform::JsonError;
using Platform::JsonLimits;
using Platform::JsonStream;
using Kind = Platform::JsonStream::Kind;
using TestSupport::NumbersMarked;
using TestSupport::WalkWhole;

std::optional<JsonError> StreamError(const std::string& text, std::size_t pieceBytes,
                                     const JsonLimits& limits = {}) {
  try {
    JsonStream stream(text, "doc.json", limits, pieceBytes);
    WalkWhole(stream);
  } catch (const JsonError& e) {
    return e;
  }
  return std::nullopt;
}

// Whole, and in pieces small enough to cut every token and UTF-8 sequence.
const std::size_t kPieceSizes[] = {0, 1, 2, 3, 5, 7, 64};

TEST(JsonStream, ReadsWhatTheDocumentReaderReadsInPiecesOfAnySize) {
  const std::vector<std::string> documents = {
      R"({"data": [{"fileName": "01_A.mcpack", "title": {"en": "Castle", "de": "Burg"},
          "gallery": ["a.png", "gallery/b.png"], "extra": {"deep": [[[]], {}], "n": -12.5e-3}},
         {"fileName": "02_B.mcpack"}], "count": 0, "flags": [true, false, null]})",
      // Escapes, and raw UTF-8 of two, three and four bytes.
      R"(["line\nbreak\ttab \"quoted\" back\\slash \/ \b\f\r", "\u00e9\u20ac\ud83d\ude00",
          "é € 😀 Тестовая", "\u0000", ""])",
      "\xEF\xBB\xBF{\"after a byte order mark\": 1}",
      "  \r\n\t 12 \n",
      "[0, -0, 1E+2, 3.25, 10e-400, 123456789012345678901234567890]",
  };
  for (const std::string& text : documents) {
    const nlohmann::json expected = NumbersMarked(JsonDocument::Parse(text, "doc.json").json());
    for (const std::size_t piece : kPieceSizes) {
      JsonStream stream(text, "doc.json", {}, piece);
      EXPECT_EQ(WalkWhole(stream), expected) << "pieces of " << piece << ": " << text;
    }
  }
}

// A value's place in the text, in pieces of any size: its bytes read again
// alone are the value.
TEST(JsonStream, OffsetsMarkWhereEachValueStartsAndEnds) {
  const std::string text =
      "\xEF\xBB\xBF{\"a\": [1, {\"x\": 2}],\n \"b\" :\t\"t\\u00e9 \\\"q\\\" \xC3\xA9\",  "
      "\"c\": {\"en\": \"one\", \"de\": \"eins\"}, \"d\": null}";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "[1, {\"x\": 2}]"},
      {"b", "\"t\\u00e9 \\\"q\\\" \xC3\xA9\""},
      {"c", "{\"en\": \"one\", \"de\": \"eins\"}"},
      {"d", "null"},
  };
  for (const std::size_t piece : kPieceSizes) {
    JsonStream stream(text, "doc.json", {}, piece);
    std::vector<std::pair<std::string, std::string>> found;
    stream.ReadObject([&](const std::string& key) {
      stream.Peek();
      const std::size_t start = stream.Offset();
      const std::string name = key;
      stream.Skip();
      found.emplace_back(name, text.substr(start, stream.Offset() - start));
    });
    stream.Finish();
    EXPECT_EQ(stream.Offset(), text.size()) << "pieces of " << piece;
    EXPECT_EQ(found, expected) << "pieces of " << piece;
  }
}

TEST(JsonStream, RefusesWhatTheDocumentReaderRefusesNamingTheLine) {
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"empty", "", 1, "the text ends where a value should be"},
      {"only white space", "\n\n  ", 3, "the text ends"},
      {"trailing comma in an object", "{\n  \"a\": 1,\n}", 3, "member name"},
      {"trailing comma in a list", "[1,\n2,\n]", 3, "unexpected ']'"},
      {"cut short", "[1,\n2,\n", 3, "the text ends where a value should be"},
      {"cut short after a value", "[1,\n2\n", 3, "the text ends inside a list"},
      {"missing colon", "{\"a\" 1}", 1, "expected ':'"},
      {"key not in quotes", "{\"a\": {\"b\": 1,\n 7: 2}}", 2, "member name"},
      {"garbage after the document", "{}\n\nx", 3, "after the end of the document"},
      {"two documents", "1 2", 1, "after the end"},
      {"unfinished text", "[\"abc", 1, "ends inside a text"},
      {"raw line break in a text", "{\"t\": [\"a\nb\"]}", 1, "control character"},
      {"raw escape character", "[\"\x1b[31m\"]", 1, "control character"},
      {"unknown escape", "[\"\\x\"]", 1, "unknown escape"},
      {"short \\u escape", "[\"\\u12\"]", 1, "four hexadecimal digits"},
      {"lone high surrogate", "[\"\\ud800\"]", 1, "half a character"},
      {"lone low surrogate", "[\"\\udc00\"]", 1, "half a character"},
      {"high surrogate with no low one", "[\"\\ud800\\u0041\"]", 1, "half a character"},
      {"a byte that is no UTF-8", "[\n\"\xff\"]", 2, "not UTF-8"},
      {"overlong form", "[\"\xC0\x80\"]", 1, "not UTF-8"},
      {"encoded surrogate", "[\"\xED\xA0\x80\"]", 1, "not UTF-8"},
      {"beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]", 1, "not UTF-8"},
      {"cut sequence", "[\"\xE2\x82\"]", 1, "not UTF-8"},
      {"leading zero", "[01]", 1, "expected ',' or ']'"},
      {"lone minus", "[-]", 1, "without digits"},
      {"point without digits", "[1.]", 1, "after its point"},
      {"exponent without digits", "[1e]", 1, "exponent"},
      {"number beyond double", "{\n\"n\": 1e400}", 2, "too large"},
      {"misspelt literal", "[tru]", 1, "true"},
      {"broken byte order mark", "\xEF\xBB{}", 1, "0xEF"},
      {"a value where none may start", "{\"a\": }", 1, "unexpected '}'"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(nlohmann::json::accept(c.text)) << c.what << ": the case is not malformed";
    for (const std::size_t piece : kPieceSizes) {
      const auto error = StreamError(c.text, piece);
      ASSERT_TRUE(error) << c.what << " (pieces of " << piece << ")";
      EXPECT_EQ(error->file(), "doc.json");
      EXPECT_EQ(error->line(), c.line) << c.what << ": " << error->what();
      EXPECT_NE(error->problem().find(c.says), std::string::npos)
          << c.what << ": " << error->what();
      EXPECT_EQ(std::string(error->what()).find('\n'), std::string::npos) << "one line";
    }
  }
}

TEST(JsonStream, NestingBeyondTheBoundIsRefusedWhereItBegan) {
  const JsonLimits limits{1 << 20, 4};
  EXPECT_FALSE(StreamError(R"({"a": {"b": [[1]]}})", 0, limits)) << "four levels are allowed";
  for (const std::size_t piece : kPieceSizes) {
    const auto error = StreamError("{\"a\": {\"b\": [\n[[1]]]}}", piece, limits);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem(), "nested deeper than 4 levels");
    EXPECT_EQ(error->line(), 2);
    EXPECT_EQ(error->keyPath(), "a.b") << "the member it began in, without the [0]s";
  }
  // Skipped values are held to the same bound.
  JsonStream stream("{\"skipped\": [[[[[]]]]]}", "doc.json", limits);
  try {
    stream.Skip();
    FAIL() << "no error";
  } catch (const JsonError& e) {
    EXPECT_EQ(e.keyPath(), "skipped");
  }
}

TEST(JsonStream, ChecksNameTheMemberTheLineAndWhatWasFound) {
  const std::string text =
      "{\"data\": [\n"
      "  {\"title\": \"A\"},\n"
      "  {\"title\":\n"
      "     7}\n"
      "]}";
  auto failure = [&](const std::function<void(JsonStream&)>& walk) -> std::string {
    JsonStream stream(text, "catalogue.json");
    try {
      walk(stream);
    } catch (const JsonError& e) {
      return e.what();
    }
    return "(no error)";
  };
  auto eachTitle = [](JsonStream& s, const std::function<void()>& title) {
    s.ReadObject([&](const std::string&) {
      s.ReadList([&] { s.ReadObject([&](const std::string&) { title(); }); });
    });
  };
  EXPECT_EQ(failure([&](JsonStream& s) { eachTitle(s, [&] { s.ReadText(); }); }),
            "catalogue.json: line 4: data[1].title: expected a text, found a number");
  EXPECT_EQ(failure([&](JsonStream& s) {
              eachTitle(s, [&] {
                if (s.Peek() == Kind::Number) s.Fail("no number here", 2);
                s.Skip();
              });
            }),
            "catalogue.json: line 2: data[1].title: no number here");
  EXPECT_EQ(failure([](JsonStream& s) { s.ReadList([] {}, "a list of entries"); }),
            "catalogue.json: line 1: expected a list of entries, found an object");
  // After a list's element is taken, the walk is still at that element; the
  // line it began on is the caller's to keep.
  EXPECT_EQ(failure([](JsonStream& s) {
              s.ReadObject([&](const std::string&) {
                s.ReadList([&] {
                  s.Peek();
                  const int line = s.Line();
                  s.Skip();
                  if (s.KeyPath() == "data[1]") s.Fail("the second entry", line);
                });
              });
            }),
            "catalogue.json: line 3: data[1]: the second entry");
}

TEST(JsonStream, AKeyStaysValidWhileItsValueIsRead) {
  JsonStream stream(R"({"outer": {"inner": {"deepest": 1}, "next": 2}, "last": 3})", "doc.json", {},
                    3);
  std::vector<std::string> seen;
  stream.ReadObject([&](const std::string& key) {
    if (stream.Peek() == Kind::Object) {
      stream.ReadObject([&](const std::string& inner) {
        stream.Skip();
        seen.push_back(key + "." + inner);
      });
    } else {
      stream.Skip();
    }
    seen.push_back(key);
  });
  stream.Finish();
  EXPECT_EQ(seen, (std::vector<std::string>{"outer.inner", "outer.next", "outer", "last"}));
}

TEST(JsonStream, FilesAreReadInPiecesWithTheFileRefusals) {
  ScratchDir dir;
  // Texts longer than a piece, and many small ones across piece ends.
  nlohmann::json big = nlohmann::json::object();
  big["long"] = std::string(200 * 1024, 'x') + "é" + std::string(70 * 1024, 'y');
  for (int i = 0; i < 3000; ++i) big["list"].push_back({{"name", "entry é " + std::to_string(i)}});
  const std::string path = dir.path() + "/big.json";
  std::ofstream(path) << big.dump(1);
  JsonStream stream = JsonStream::OpenFile(path);
  EXPECT_EQ(WalkWhole(stream), big);

  const std::string fifo = dir.path() + "/fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  const struct {
    std::string path;
    JsonLimits limits;
    const char* says;
  } refused[] = {
      {dir.path() + "/absent.json", {}, "no such file"},
      {fifo, {}, "not a regular file"},
      {dir.path(), {}, "not a regular file"},
      {path, {1024, 64}, "larger than the 1 KiB allowed"},
  };
  for (const auto& r : refused) {
    try {
      JsonStream::OpenFile(r.path, r.limits);
      ADD_FAILURE() << r.path << ": no error";
    } catch (const JsonError& e) {
      EXPECT_EQ(e.file(), r.path);
      EXPECT_NE(e.problem().find(r.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
