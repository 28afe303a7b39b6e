// Runs the automation scripts of this folder against the real addonshelf
// binary, headless, each in a fresh data folder. A script may start with
// lines "# config: {json}" (merged into a config file for the run) and
// "# args: ..." (extra command-line words); ${DATA}, ${DOWNLOADS},
// ${OPENER_LOG} and ${ROOT} in the script and config stand for the run's
// folders. A line "# restart" ends one run of the app and starts the next on
// the same data. ${TEST_JAVA} stands for the folder of the tests' jars.
//
// For the machine around the app: "# env: NAME=VALUE" sets a variable for the
// runs, "# mkdir: PATH" makes a folder, "# stand-in: PROGRAM" puts a program
// of that name into ${ROOT}/bin that records its arguments, and
// "# expect-args: PROGRAM ARG..." checks, after the last run, that it was
// started exactly once with those arguments. The user's own config folder is
// always a fresh one.
//
// Every script runs on both Java bridges, unless a line "# bridges: jni" (or
// native) names one; on the JNI bridge the JVM checks every JNI call, and a
// warning of its fails the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

RunResult RunCommand(const std::string& command) {
  RunResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A stand-in for the system's file opener: records its arguments, one per line.
void WriteRecordingOpener(const fs::path& script, const fs::path& log) {
  fs::create_directories(script.parent_path());
  WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> " +
                        ShellQuote(log.string()) + "; done\n");
  fs::permissions(script, fs::perms::owner_all);
}

struct Scenario {
  std::string script;
  std::string bridge;  // "native" or "jni"
};

std::string TestJavaDir() {
#ifdef ADDONSHELF_TEST_JAVA_DIR
  return ADDONSHELF_TEST_JAVA_DIR;
#else
  return {};
#endif
}

class ScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTest, Passes) {
  const std::string& name = GetParam().script;
  const bool jni = GetParam().bridge == "jni";
#ifndef ADDONSHELF_HAVE_JNI
  if (jni) GTEST_SKIP() << "built without the JNI bridge (no JDK was found)";
#endif
  const fs::path script = fs::path(ADDONSHELF_TEST_DIR) / "scenarios" / name;
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-scenario-" + std::to_string(::getpid()) + "-" +
                                   fs::path(name).stem().string() + "-" + GetParam().bridge);
  fs::remove_all(root);
  const fs::path data = root / "data";
  const fs::path downloads = root / "downloads";
  const fs::path openerLog = root / "opener.log";
  fs::create_directories(data);
  fs::create_directories(downloads);
  WriteRecordingOpener(root / "opener.sh", openerLog);

  auto substitute = [&](std::string text) {
    text = Replace(text, "${ROOT}", root.string());
    text = Replace(text, "${DATA}", data.string());
    text = Replace(text, "${DOWNLOADS}", downloads.string());
    text = Replace(text, "${OPENER_LOG}", openerLog.string());
    text = Replace(text, "${TEST_JAVA}", TestJavaDir());
    return text;
  };

  nlohmann::json config = {{"installer",
                            {{"downloadsDir", downloads.string()},
                             {"minecraftInstalled", true},
                             {"openCommand", {(root / "opener.sh").string()}}}}};
  std::string args = " --java-bridge " + GetParam().bridge;
  std::string env = "env XDG_CONFIG_HOME=" + ShellQuote((root / "config").string());
  // The JVM handles SIGSEGV itself; ASan must leave it to it.
  if (jni) env += " JAVA_TOOL_OPTIONS=-Xcheck:jni ASAN_OPTIONS=\"${ASAN_OPTIONS}:handle_segv=0\"";
  std::vector<std::pair<std::string, std::vector<std::string>>> expectedArgs;
  std::stringstream lines(ReadFile(script));
  std::string line;
  auto words = [](const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
  };
  while (std::getline(lines, line)) {
    if (line.rfind("# config:", 0) == 0)
      config.merge_patch(nlohmann::json::parse(substitute(line.substr(9))));
    if (line.rfind("# args:", 0) == 0) args += " " + substitute(line.substr(7));
    if (line.rfind("# env:", 0) == 0) env += " " + ShellQuote(substitute(line.substr(7)));
    if (line.rfind("# mkdir:", 0) == 0) fs::create_directories(substitute(line.substr(9)));
    if (line.rfind("# stand-in:", 0) == 0) {
      const std::string program = words(line.substr(11)).at(0);
      WriteRecordingOpener(root / "bin" / program, root / (program + ".log"));
    }
    if (line.rfind("# expect-args:", 0) == 0) {
      auto expected = words(substitute(line.substr(14)));
      const std::string program = expected.at(0);
      expected.erase(expected.begin());
      expectedArgs.emplace_back(program, expected);
    }
  }
  WriteFile(root / "config.json", config.dump(2));

  std::vector<std::string> runs(1);
  std::stringstream body(substitute(ReadFile(script)));
  while (std::getline(body, line)) {
    if (line == "# restart") {
      runs.emplace_back();
      continue;
    }
    runs.back() += line + "\n";
  }
  bool passed = true;
  for (std::size_t i = 0; i < runs.size() && passed; ++i) {
    const fs::path part = root / ("run" + std::to_string(i + 1) + ".script");
    WriteFile(part, runs[i]);
    const std::string command =
        env + " " + ShellQuote(ADDONSHELF_BINARY) + " --headless --seed 7 --assets " +
        ShellQuote(std::string(ADDONSHELF_SOURCE_DIR) + "/assets") + " --data-dir " +
        ShellQuote(data.string()) + " --config " + ShellQuote((root / "config.json").string()) +
        args + " --script " + ShellQuote(part.string());
    RunResult result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 0) << name << " (run " << i + 1 << ") failed:\n" << result.output;
    EXPECT_EQ(result.output.find("JVM: WARNING"), std::string::npos)
        << name << " (run " << i + 1 << "): the JVM warned:\n"
        << result.output;
    passed = result.exitCode == 0;
  }
  for (const auto& [program, expected] : expectedArgs) {
    std::vector<std::string> recorded;
    std::stringstream log(ReadFile(root / (program + ".log")));
    for (std::string arg; std::getline(log, arg);) recorded.push_back(arg);
    EXPECT_EQ(recorded, expected) << name << ": the arguments " << program << " got";
  }
  // The failure output above says what went wrong; the folder goes either way.
  fs::remove_all(root);
}

// Each script on each bridge its "# bridges:" line allows (both without one).
std::vector<Scenario> Scenarios() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(ADDONSHELF_TEST_DIR) / "scenarios")) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<Scenario> out;
  for (const auto& name : names) {
    std::string bridges = "native jni";
    std::stringstream lines(ReadFile(fs::path(ADDONSHELF_TEST_DIR) / "scenarios" / name));
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("# bridges:", 0) == 0) bridges = line.substr(10);
    }
    for (const char* bridge : {"native", "jni"}) {
      if (bridges.find(bridge) != std::string::npos) out.push_back({name, bridge});
    }
  }
  return out;
}

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.script << " on " << s.bridge;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& row) {
                           std::string name =
                               fs::path(row.param.script).stem().string() + "_" + row.param.bridge;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The automation's own failures: a bad command, an unknown object.
TEST(ScriptFailures, ReportTheirLineAndExitOne) {
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-script-fail-" + std::to_string(::getpid()));
  fs::remove_all(root);
  struct Case {
    std::string script;
    std::string expected;
  } cases[] = {
      {"frames 2\nfly away\n", "bad.script:2: bad command: unknown command \"fly\""},
      {"# comment\n\nframes 1\ntap NoSuchThing/button\n",
       "bad.script:4: expected an active object at NoSuchThing/button, found none"},
      {"wait 8\nexpect-text MainMenu/modsButton \"Nope\"\n",
       "bad.script:2: expected text \"Nope\", found \"Mods\""},
      {"expect-log \"never written\"\n",
       "bad.script:1: expected a log line containing \"never written\", found none"},
      {"frames 1\nwait inf\n",
       "bad.script:2: bad command: wait takes a duration in seconds from 0 to 3600, found \"inf\""},
  };
  for (const auto& c : cases) {
    WriteFile(root / "bad.script", c.script);
    const std::string command =
        "cd " + ShellQuote(root.string()) +
        " && env XDG_CONFIG_HOME=" + ShellQuote((root / "config").string()) + " " +
        ShellQuote(ADDONSHELF_BINARY) + " --headless --seed 1 --assets " +
        ShellQuote(std::string(ADDONSHELF_SOURCE_DIR) + "/assets") + " --data-dir " +
        ShellQuote((root / "data").string()) + " --script bad.script";
    RunResult result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 1) << c.script;
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << "output was:\n"
                                                                 << result.output;
  }
  fs::remove_all(root);
}

// Inputs the app refuses to start with: one line on stderr naming the file,
// the line and the key where known, and exit code 1; never a hang or a crash.
TEST(StartFailures, BadFilesStopTheStartWithOneLineNamingThem) {
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-start-fail-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path shipped = fs::path(ADDONSHELF_SOURCE_DIR) / "assets";
  // Shipped assets whose catalogue is a FIFO.
  const fs::path fifoAssets = root / "fifo-assets";
  fs::create_directories(fifoAssets);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "catalogue.json") {
      fs::create_symlink(entry.path(), fifoAssets / entry.path().filename());
    }
  }
  ASSERT_EQ(::mkfifo((fifoAssets / "catalogue.json").c_str(), 0600), 0);
  // Shipped assets with one file (at most one folder down) replaced.
  auto assetsWith = [&](const std::string& name, const fs::path& replaced,
                        const std::string& content) {
    const fs::path assets = root / name;
    fs::create_directories(assets / replaced.parent_path());
    const fs::path top = *replaced.begin();
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != top) {
        fs::create_symlink(entry.path(), assets / entry.path().filename());
      }
    }
    if (replaced.has_parent_path()) {
      for (const auto& entry : fs::directory_iterator(shipped / replaced.parent_path())) {
        if (entry.path().filename() != replaced.filename()) {
          fs::create_symlink(entry.path(),
                             assets / replaced.parent_path() / entry.path().filename());
        }
      }
    }
    WriteFile(assets / replaced, content);
    return assets;
  };
  std::string catalogue = ReadFile(shipped / "catalogue.json");
  const std::string firstName = "01_Castle_Builder.mcaddon";
  ASSERT_NE(catalogue.find(firstName), std::string::npos);
  catalogue.replace(catalogue.find(firstName), firstName.size(), "../../../etc/passwd");
  const struct {
    const char* what;
    std::string config;  // written to the --config file; empty: no --config
    fs::path assets;
    std::string expected;
  } cases[] = {
      {"override of the wrong type", "{\n\"ads\": {\"adsDelay\": \"5\"}}", shipped,
       "line 2: ads.adsDelay: expected a number of seconds from 0 to 86400, found a text"},
      {"delay out of range", "{\"ads\": {\"popupDelay\": 1e30}}", shipped,
       "line 1: ads.popupDelay: expected a number of seconds from 0 to 60, found 1e+30"},
      {"number beyond double", "{\"ads\": {\"popupDelay\": 1e400}}", shipped,
       "line 1: ads.popupDelay: not valid JSON: number overflow parsing '1e400'"},
      {"nested a hundred thousand levels",
       "{\"ads\": " + std::string(100000, '[') + std::string(100000, ']') + "}", shipped,
       "line 1: ads: nested deeper than"},
      {"catalogue is a FIFO", "", fifoAssets, "catalogue.json: not a regular file (a FIFO)"},
      {"an entry that can never install", "", assetsWith("bad-entry", "catalogue.json", catalogue),
       "data[0].fileName: \"../../../etc/passwd\" is not a plain file name"},
      {"a locale index cut short", "",
       assetsWith("bad-index", "locales/index.json", "{\"locales\": [\n"),
       "locales/index.json: line 2: locales: not valid JSON"},
      {"a locale text of the wrong type", "",
       assetsWith("bad-table", "locales/de.json", "{\"title\": \"Titel\",\n\"file_saved\": 5}"),
       "locales/de.json: line 2: file_saved: expected a text, found a number"},
  };
  for (const auto& c : cases) {
    std::string command = "env XDG_CONFIG_HOME=" + ShellQuote((root / "config").string()) + " " +
                          ShellQuote(ADDONSHELF_BINARY) + " --headless --frames 1 --assets " +
                          ShellQuote(c.assets.string()) + " --data-dir " +
                          ShellQuote((root / "data").string());
    if (!c.config.empty()) {
      WriteFile(root / "config.json", c.config);
      command += " --config " + ShellQuote((root / "config.json").string());
    }
    const RunResult result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 1) << c.what << ":\n" << result.output;
    EXPECT_NE(result.output.find("addonshelf: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.what << ":\n"
                                                                 << result.output;
    EXPECT_EQ(result.output.find("json.exception"), std::string::npos) << result.output;
  }
  const RunResult missing =
      RunCommand("env XDG_CONFIG_HOME=" + ShellQuote((root / "config").string()) + " " +
                 ShellQuote(ADDONSHELF_BINARY) + " --headless --frames 1 --data-dir " +
                 ShellQuote((root / "data").string()) + " --config " +
                 ShellQuote((root / "absent.json").string()));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find((root / "absent.json").string() + ": no such file"),
            std::string::npos)
      << missing.output;
  fs::remove_all(root);
}

TEST(ScriptFailures, AFolderGivenAsTheScriptIsAnError) {
  const fs::path root =
      fs::temp_directory_path() / ("addonshelf-script-dir-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "scripts");
  const std::string command = "env XDG_CONFIG_HOME=" + ShellQuote((root / "config").string()) +
                              " " + ShellQuote(ADDONSHELF_BINARY) + " --headless --assets " +
                              ShellQuote(std::string(ADDONSHELF_SOURCE_DIR) + "/assets") +
                              " --data-dir " + ShellQuote((root / "data").string()) + " --script " +
                              ShellQuote((root / "scripts").string());
  RunResult result = RunCommand(command);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find((root / "scripts").string() +
                               ": cannot read the script: not a regular file (a folder)"),
            std::string::npos)
      << result.output;
  fs::remove_all(root);
}

}  // namespace
