#include "backends/desktop/storage/json_settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "support/interrupt_if_blocked.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Desktop::JsonSettingsStore;

// The moved-aside copies in the folder, oldest first, with their contents.
std::vector<std::pair<std::string, std::string>> CorruptCopies(const ScratchDir& dir) {
  std::vector<std::pair<std::string, std::string>> copies;
  for (const auto& name : dir.List()) {
    if (name.rfind("settings.json.corrupt", 0) == 0) copies.emplace_back(name, dir.Read(name));
  }
  return copies;
}

int WarningsNaming(const LogCapture& capture, const std::string& fragment) {
  int n = 0;
  for (const auto& line : capture.Lines()) {
    if (line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

class JsonSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::Log::SetStderrEnabled(false); }
  ScratchDir dir;
  std::string path = dir.File("settings.json");
};

TEST_F(JsonSettingsStoreTest, MissingFileIsAnEmptyStoreWithoutWarning) {
  LogCapture capture;
  JsonSettingsStore store(path);
  EXPECT_FALSE(store.HasKey("volume"));
  EXPECT_EQ(store.GetFloat("volume", 0.7f), 0.7f);
  EXPECT_EQ(store.GetString("name", "none"), "none");
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(JsonSettingsStoreTest, ValuesAreVisibleAtOnceAndTypesAreKeptApart) {
  JsonSettingsStore store(path);
  store.SetFloat("volume", 0.25f);
  store.SetString("name", "Alex");
  EXPECT_TRUE(store.HasKey("volume"));
  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(store.GetString("name"), "Alex");
  // Asking for the other type gives the default, not a conversion.
  EXPECT_EQ(store.GetString("volume", "dflt"), "dflt");
  EXPECT_EQ(store.GetFloat("name", 3.0f), 3.0f);
  // Setting the other type replaces the value.
  store.SetString("volume", "loud");
  EXPECT_EQ(store.GetString("volume"), "loud");
  EXPECT_EQ(store.GetFloat("volume", -1.0f), -1.0f);
  // Nothing is written before Flush.
  EXPECT_TRUE(dir.List().empty());
}

TEST_F(JsonSettingsStoreTest, NonFiniteFloatIsRefusedAndOldValueStays) {
  JsonSettingsStore store(path);
  store.SetFloat("volume", 0.5f);
  LogCapture capture;
  store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("volume", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_EQ(WarningsNaming(capture, "volume"), 2);
}

TEST_F(JsonSettingsStoreTest, FlushWritesAtomicallyAndAReopenedStoreSeesTheValues) {
  {
    JsonSettingsStore store(path);
    store.SetFloat("volume", 0.1f);
    store.SetFloat("big", 123456.75f);
    store.SetString("name", "Zoë \"Z\" \\ /");
    store.Flush();
    store.SetFloat("volume", 0.9f);
    store.Flush();
  }
  // No temporary left; the lock's file stays for the next flush.
  EXPECT_EQ(dir.List(), (std::set<std::string>{"settings.json", "settings.json.lock"}));
  const auto doc = nlohmann::json::parse(dir.Read("settings.json"));
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.size(), 3u);

  JsonSettingsStore reopened(path);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.9f);
  EXPECT_EQ(reopened.GetFloat("big"), 123456.75f);
  EXPECT_EQ(reopened.GetString("name"), "Zoë \"Z\" \\ /");
}

// Found by fuzzing: the largest float is saved as "3.4028235e+38", which as
// a double lies above it; it must still be read back.
TEST_F(JsonSettingsStoreTest, EveryFiniteFloatSurvivesASaveAndARestart) {
  using Limits = std::numeric_limits<float>;
  const float values[] = {Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min(),
                          -0.0f,         0.1f,           16777216.0f,   1e-30f};
  {
    JsonSettingsStore store(path);
    for (std::size_t i = 0; i < std::size(values); ++i) {
      store.SetFloat(std::string(1, static_cast<char>('a' + i)), values[i]);
    }
    store.Flush();
  }
  LogCapture capture;
  JsonSettingsStore reopened(path);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(reopened.GetFloat(std::string(1, static_cast<char>('a' + i)), 7.0f), values[i])
        << values[i];
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(JsonSettingsStoreTest, FlushCreatesTheDataFolder) {
  const std::string nested = dir.File("a/b/settings.json");
  JsonSettingsStore store(nested);
  store.SetString("k", "v");
  store.Flush();
  EXPECT_EQ(JsonSettingsStore(nested).GetString("k"), "v");
}

TEST_F(JsonSettingsStoreTest, FlushThatCannotWriteLogsAnErrorAndKeepsValues) {
  dir.Write("blocker", "a file where a folder should be");
  JsonSettingsStore store(dir.File("blocker/settings.json"));
  store.SetString("k", "v");
  LogCapture capture;
  store.Flush();
  EXPECT_TRUE(capture.Contains("blocker/settings.json"));
  EXPECT_EQ(store.GetString("k"), "v");
}

// A FIFO named settings.json would block a plain open for good.
TEST_F(JsonSettingsStoreTest, ANonRegularFileIsRefusedAtOnceAndMovedAside) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // A blocking open fails here rather than hanging the test.
  const TestSupport::InterruptIfBlocked guard;
  LogCapture capture;
  JsonSettingsStore store(path);
  EXPECT_EQ(WarningsNaming(capture, "not a regular file (a FIFO)"), 1);
  const auto left = dir.List();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.begin()->rfind("settings.json.corrupt-", 0), 0u) << *left.begin();
  store.SetString("locale", "de");
  store.Flush();
  EXPECT_EQ(nlohmann::json::parse(dir.Read("settings.json")).at("locale"), "de");
}

struct UnreadableCase {
  const char* name;
  std::string content;
  std::map<std::string, float> floatsKept;
  std::map<std::string, std::string> stringsKept;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableSettingsTest : public JsonSettingsStoreTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettingsTest, StartsWithWhatCouldBeReadWarnsOnceAndMovesTheFileAside) {
  const auto& c = GetParam();
  dir.Write("settings.json", c.content);
  LogCapture capture;

  JsonSettingsStore store(path);

  EXPECT_EQ(WarningsNaming(capture, path), 1);
  for (const auto& [key, value] : c.floatsKept) EXPECT_EQ(store.GetFloat(key, -1.0f), value) << key;
  for (const auto& [key, value] : c.stringsKept) EXPECT_EQ(store.GetString(key), value) << key;
  for (const char* dropped : {"bad", "list", "nothing", "flag", "object", "huge"}) {
    EXPECT_FALSE(store.HasKey(dropped)) << dropped;
  }
  const auto copies = CorruptCopies(dir);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(dir.List(), std::set<std::string>{copies[0].first}) << "the file itself is gone";
  EXPECT_EQ(copies[0].second, c.content);
  EXPECT_TRUE(capture.Contains(copies[0].first)) << "the warning says where it went";

  // Saving afterwards writes a clean file and leaves the unreadable one be.
  store.SetFloat("volume", 0.5f);
  store.Flush();
  EXPECT_EQ(dir.Read(copies[0].first), c.content);
  EXPECT_TRUE(nlohmann::json::parse(dir.Read("settings.json")).is_object());
}

// Each bad start keeps its own copy: a second corrupt file never overwrites
// the first one's, and only the newest few stay.
TEST_F(JsonSettingsStoreTest, EveryCorruptFileIsKeptApartUpToTheNewestFive) {
  dir.Write("settings.json.corrupt", "left by an older version");
  dir.Write("settings.json.corrupt-notes.txt", "not one of ours");
  std::vector<std::string> contents;
  for (int start = 1; start <= 7; ++start) {
    contents.push_back("{broken " + std::to_string(start));
    dir.Write("settings.json", contents.back());
    JsonSettingsStore store(path);
    const auto copies = CorruptCopies(dir);
    std::vector<std::string> kept;
    for (const auto& copy : copies) {
      if (copy.first != "settings.json.corrupt-notes.txt") kept.push_back(copy.second);
    }
    // Names sort by time, and within one second by their counter as long as
    // it has one digit; the contents tell the order either way.
    std::set<std::string> keptSet(kept.begin(), kept.end());
    std::set<std::string> expected(contents.end() - std::min<int>(5, start), contents.end());
    if (start < 5) expected.insert("left by an older version");
    EXPECT_EQ(keptSet, expected) << "after start " << start;
  }
  EXPECT_EQ(dir.Read("settings.json.corrupt-notes.txt"), "not one of ours");
  EXPECT_FALSE(dir.List().count("settings.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSettingsTest,
    ::testing::Values(
        UnreadableCase{"Empty", "", {}, {}},
        UnreadableCase{"Truncated", R"({"volume": 0.5, "name": "Al)", {}, {}},
        UnreadableCase{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12), {}, {}},
        UnreadableCase{"InvalidUtf8InString", "{\"name\": \"\xff\xfe\"}", {}, {}},
        UnreadableCase{"TopLevelArray", "[1, 2, 3]", {}, {}},
        UnreadableCase{"TopLevelString", "\"volume\"", {}, {}},
        UnreadableCase{"OnlyWrongValueTypes",
                       R"({"list": [1], "nothing": null, "flag": true, "object": {"a": 1}})",
                       {},
                       {}},
        UnreadableCase{"NestedTooDeep",
                       "{\"volume\": 0.5, \"deep\": " + std::string(100000, '[') +
                           std::string(100000, ']') + "}",
                       {},
                       {}},
        UnreadableCase{"SomeWrongValueTypes",
                       R"({"volume": 0.5, "count": 3, "name": "Alex", "bad": null,
                           "huge": 1e300})",
                       {{"volume", 0.5f}, {"count", 3.0f}},
                       {{"name", "Alex"}}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// Two copies of the app on one data folder, each with the snapshot it read
// at its start: whichever exits last, what either of them changed is kept.
TEST_F(JsonSettingsStoreTest, TwoCopiesKeepEachOthersChangesWhateverTheOrder) {
  for (const bool pickerLeavesFirst : {true, false}) {
    SCOPED_TRACE(pickerLeavesFirst ? "the copy that picked leaves first" : "it leaves last");
    dir.Write("settings.json", R"({"locale": "en", "soundLv": 1.0})");
    JsonSettingsStore idle(path);
    JsonSettingsStore picker(path);
    picker.SetString("locale", "ru");
    if (pickerLeavesFirst) {
      picker.Flush();
      idle.Flush();  // the idle copy's exit
    } else {
      idle.Flush();
      picker.Flush();
    }
    EXPECT_EQ(JsonSettingsStore(path).GetString("locale"), "ru");
    // Each writes its own key over the other's.
    idle.SetFloat("soundLv", 0.0f);
    idle.Flush();
    picker.Flush();
    const JsonSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetString("locale"), "ru");
    EXPECT_EQ(reopened.GetFloat("soundLv", 1.0f), 0.0f);
    EXPECT_EQ(idle.GetString("locale"), "ru") << "a flush takes in what the other copy wrote";
  }
}

// A link in place of the settings file (into a dotfiles folder, say) stays a
// link: the save goes to the file it points at.
TEST_F(JsonSettingsStoreTest, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
  dir.Write("dotfiles/settings.json", R"({"soundLv": 0.5})");
  ASSERT_EQ(::symlink("dotfiles/settings.json", path.c_str()), 0);
  JsonSettingsStore store(path);
  EXPECT_EQ(store.GetFloat("soundLv"), 0.5f);
  store.SetString("locale", "de");
  store.Flush();
  struct stat info {};
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "still a link";
  const auto doc = nlohmann::json::parse(dir.Read("dotfiles/settings.json"));
  EXPECT_EQ(doc, nlohmann::json::parse(R"({"soundLv": 0.5, "locale": "de"})"));
  const auto names = dir.List();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return name.find("tmp") != name.npos; }),
            0);
}

// A flush that keeps failing the same way (a full disk, a file where the
// folder should be) is said once; a new kind of failure once more; the
// changes wait in memory and reach the file once it can be written.
TEST_F(JsonSettingsStoreTest, AFailingFlushIsLoggedOncePerKindAndSavedWhenItCanBe) {
  const std::string nested = dir.File("data/settings.json");
  dir.Write("data", "a file where the folder should be");
  JsonSettingsStore store(nested);
  LogCapture capture;
  auto errors = [&] {
    const auto lines = capture.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const auto& line) { return line.level == LogLevel::Error; });
  };
  for (int i = 0; i < 3; ++i) {
    store.SetFloat("soundLv", static_cast<float>(i));
    store.Flush();
  }
  EXPECT_EQ(errors(), 1) << "one kind (not a folder), one line";
  std::filesystem::remove(dir.File("data"));
  std::filesystem::create_directories(dir.File("data/settings.json/in-the-way"));
  for (int i = 0; i < 3; ++i) {
    store.SetString("locale", "de");
    store.Flush();
  }
  EXPECT_EQ(errors(), 2) << "another kind (a folder in the file's place), one more line";
  std::filesystem::remove_all(dir.File("data/settings.json"));
  store.Flush();
  EXPECT_EQ(errors(), 2);
  const JsonSettingsStore reopened(nested);
  EXPECT_EQ(reopened.GetFloat("soundLv"), 2.0f);
  EXPECT_EQ(reopened.GetString("locale"), "de");
}

}  // namespace
