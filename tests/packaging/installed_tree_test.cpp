// The program as `cmake --install` lays it out: it runs from any working
// folder with the assets installed beside it, the menu entry's command starts
// it, and the desktop metadata passes the freedesktop validators.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/png_header.h"
#include "support/catalogue_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "com.addonshelf.addonshelf";

struct Ran {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text between the first `open` and the `close` after it; empty when
// there is none.
std::string ValueOf(const std::string& text, const std::string& open, const std::string& close) {
  const auto at = text.find(open);
  if (at == std::string::npos) return {};
  const auto start = at + open.size();
  const auto end = text.find(close, start);
  return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

// Runs a shell command line with stdout and stderr kept apart.
Ran Shell(const std::string& command, const fs::path& scratch) {
  const fs::path out = scratch / "stdout", err = scratch / "stderr";
  const int status =
      std::system((command + " >" + Quote(out.string()) + " 2>" + Quote(err.string())).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// One installed tree for every test of this file.
class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new TestSupport::TempTree("installed");
    prefix_ = tree_->path() / "usr";
    const Ran install =
        Shell(Quote(ADDONSHELF_CMAKE) + " --install " + Quote(ADDONSHELF_BUILD_DIR) + " --prefix " +
                  Quote(prefix_.string()),
              tree_->path());
    installExit_ = install.exitCode;
    installOutput_ = install.out + install.err;
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(installExit_, 0) << installOutput_;
    fs::create_directories(home());
  }

  fs::path home() const { return tree_->path() / "home"; }
  // A user's session with nothing of this machine's own: run from "/", the
  // XDG folders in their default places under an empty home.
  std::string InSession(const std::string& command) const {
    return "cd / && env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME"
           " -u XDG_DOWNLOAD_DIR -u SDL_AUDIODRIVER HOME=" +
           Quote(home().string()) + " PATH=" + Quote((prefix_ / "bin").string()) +
           ":/usr/bin:/bin " + command;
  }
  fs::path stateDir() const { return home() / ".local/state/addonshelf"; }

  static TestSupport::TempTree* tree_;
  static fs::path prefix_;
  static int installExit_;
  static std::string installOutput_;
};

TestSupport::TempTree* InstalledTree::tree_ = nullptr;
fs::path InstalledTree::prefix_;
int InstalledTree::installExit_ = -1;
std::string InstalledTree::installOutput_;

TEST_F(InstalledTree, LaysOutTheProgramAssetsMenuEntryIconsAndManual) {
  for (const std::string& file : std::vector<std::string>{
           "bin/addonshelf", "share/addonshelf/catalogue.json", "share/addonshelf/config.json",
           "share/addonshelf/locales/index.json", "share/addonshelf/locales/mods/en.json",
           std::string("share/applications/") + kAppId + ".desktop",
           std::string("share/metainfo/") + kAppId + ".metainfo.xml",
           "share/man/man1/addonshelf.1.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  }
  EXPECT_FALSE(fs::exists(prefix_ / "bin" / "addonshelf.assets"))
      << "the build tree's note must not be installed";
}

// The menu entry's icon and the metadata's launchable name what is
// installed: a menu shows a blank icon for an Icon= no theme holds, and a
// software centre offers no launch for a desktop id that is not there.
TEST_F(InstalledTree, TheMenuEntrysIconAndTheMetadatasLaunchableAreInstalled) {
  const std::string desktop =
      ReadFile(prefix_ / "share/applications" / (std::string(kAppId) + ".desktop"));
  const std::string icon = ValueOf(desktop, "\nIcon=", "\n");
  ASSERT_FALSE(icon.empty()) << desktop;
  EXPECT_EQ(icon.find('/'), std::string::npos) << "a theme icon's name, not a path";
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const auto png = Platform::PngHeader::Read(
        (prefix_ / "share/icons/hicolor" / dim / "apps" / (icon + ".png")).string());
    ASSERT_TRUE(png.has_value()) << dim << " " << icon;
    EXPECT_EQ(png->width, size) << dim;
    EXPECT_EQ(png->height, size) << dim;
  }

  const std::string metainfo =
      ReadFile(prefix_ / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml"));
  const std::string launchable =
      ValueOf(metainfo, "<launchable type=\"desktop-id\">", "</launchable>");
  ASSERT_FALSE(launchable.empty()) << metainfo;
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/applications" / launchable)) << launchable;
}

// How many times the text holds the part.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++n;
  return n;
}

// A menu and a software centre speak the session's language where the app
// does: every shipped language but the default has its name, comment and
// keywords in the menu entry, and its summary and every paragraph of the
// description in the metadata.
TEST_F(InstalledTree, TheMenuEntryAndTheMetadataSpeakEveryShippedLanguage) {
  const auto index =
      nlohmann::json::parse(ReadFile(prefix_ / "share" / "addonshelf" / "locales" / "index.json"));
  const std::string desktop =
      ReadFile(prefix_ / "share/applications" / (std::string(kAppId) + ".desktop"));
  const std::string metainfo =
      ReadFile(prefix_ / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml"));
  const std::string description = ValueOf(metainfo, "<description>", "</description>");
  const std::size_t paragraphs = Count(description, "<p>");
  ASSERT_GE(paragraphs, 1u) << metainfo;
  std::size_t translated = 0;
  for (const auto& locale : index.at("locales")) {
    std::string code = locale.at("code");
    if (code == index.value("default", "")) continue;
    // The menu and AppStream write a region the POSIX way: pt_BR.
    for (char& c : code) c = c == '-' ? '_' : c;
    SCOPED_TRACE(code);
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
      EXPECT_NE(desktop.find("\n" + std::string(key) + "[" + code + "]="), std::string::npos)
          << key;
    }
    EXPECT_EQ(Count(metainfo, "<summary xml:lang=\"" + code + "\">"), 1u);
    EXPECT_EQ(Count(description, "<p xml:lang=\"" + code + "\">"), paragraphs);
    ++translated;
  }
  EXPECT_GE(translated, 1u) << "no language but the default is shipped";
}

// The installed assets win over the source tree this machine also has, and
// a copy of the program with nothing beside it says where it looked.
TEST_F(InstalledTree, FindsItsAssetsBesideItselfFromAnyWorkingFolder) {
  const std::string program = (prefix_ / "bin" / "addonshelf").string();
  Ran run = Shell(InSession(Quote(program) + " --check-assets"), tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "assets OK: " + (prefix_ / "share" / "addonshelf").string() + "\n");

  fs::create_directories(tree_->path() / "stray");
  fs::copy_file(program, tree_->path() / "stray" / "addonshelf",
                fs::copy_options::overwrite_existing);
  run =
      Shell(InSession(Quote((tree_->path() / "stray" / "addonshelf").string()) + " --check-assets"),
            tree_->path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot find the assets"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find((tree_->path() / "share" / "addonshelf").string()), std::string::npos)
      << run.err;
}

#ifdef ADDONSHELF_HAVE_JNI
// The JNI bridge of an installed program takes the jars installed beside it.
TEST_F(InstalledTree, TheJavaBridgeRunsOnTheInstalledJars) {
  const std::string program = (prefix_ / "bin" / "addonshelf").string();
  const Ran run =
      Shell(InSession(Quote(program) + " --headless --frames 40 --java-bridge jni"), tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string log = ReadFile(stateDir() / "log.txt");
  EXPECT_NE(log.find("the app's classes from " +
                     (prefix_ / "share" / "addonshelf" / "java" / "mcplugin.jar").string()),
            std::string::npos)
      << log;
}
#endif

// The menu entry's command is quiet on the console through a session that
// loads ads and installs an add-on: the ad units' developer lines (at warning
// level) and the rest go to the log file only. Its files land where XDG puts
// each kind: the log in the state folder, the staged copy in the cache, the
// saved add-on in the download folder the environment names.
TEST_F(InstalledTree, TheMenuEntrysCommandRunsHeadlessAndQuietly) {
  const std::string desktop =
      ReadFile(prefix_ / "share/applications" / (std::string(kAppId) + ".desktop"));
  const auto at = desktop.find("\nExec=");
  ASSERT_NE(at, std::string::npos) << desktop;
  const std::string exec = desktop.substr(at + 6, desktop.find('\n', at + 6) - at - 6);
  ASSERT_EQ(exec, "addonshelf") << "started by name from PATH, as a menu does";

  const fs::path session = tree_->path() / "session";
  fs::create_directories(session);
  // Every ad fills, so the app-open ad loads during the start.
  std::ofstream(session / "config.json")
      << R"({"ads": {"simulated": {"fill": 1, "loadSeconds": 1, "rewardSeconds": 3}}})";
  std::ofstream(session / "install.script") << R"(wait 2
expect-log "OPEN APP AD LOADED"
tap AdOverlay/closeButton
wait 6
expect-active MainMenu
tap MainMenu/modsButton
wait 0.5
tap ModSelectScrollViewItem_0/descriptionButton
wait 5.5
expect-active AppDescriptionScreen_0
tap AppDescriptionScreen_0/installButton
wait 0.5
tap WatchAdScreen/yesButton
wait 4
tap AdOverlay/closeButton
wait 0.5
tap InstallScreen/installModManuallyButton
wait 1
expect-active InstallScreenResult
tap UniversalMessage/yesButton
wait 0.3
tap InstallScreenResult/backToModsButton
wait 1.5
)";
  const fs::path downloads = home() / "Saved here";
  const Ran run =
      Shell(InSession("XDG_DOWNLOAD_DIR=" + Quote(downloads.string()) + " " + exec +
                      " --seed 1 --config " + Quote((session / "config.json").string()) +
                      " --script " + Quote((session / "install.script").string())),
            tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "the console stays quiet";
  EXPECT_TRUE(fs::is_regular_file(downloads / "Castle_Builder .mcaddon"));
  EXPECT_TRUE(fs::is_regular_file(home() / ".cache/addonshelf/addons/01_Castle_Builder.mcaddon"));
  EXPECT_TRUE(fs::is_regular_file(home() / ".local/share/addonshelf/settings.json"));
  const std::string log = ReadFile(stateDir() / "log.txt");
  for (const char* line : {"] [warning] LOADED -> ", "] [warning] OPEN APP AD LOADED",
                           "] [warning] LOAD AD", "] [warning] REQ -> START"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << " in:\n" << log;
  }
  EXPECT_FALSE(fs::exists(home() / ".local/share/addonshelf/log.txt"));

  // --verbose brings the developers' lines back to the console.
  const Ran verbose = Shell(InSession(exec + " --headless --frames 120 --verbose"), tree_->path());
  EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("] [warning] OPEN APP AD LOADED"), std::string::npos) << verbose.err;

  const Ran version = Shell(InSession(exec + " --version"), tree_->path());
  EXPECT_EQ(version.out, "addonshelf " + std::string(ADDONSHELF_VERSION) + "\n");
}

TEST_F(InstalledTree, DesktopMetadataAndManualPassTheirValidators) {
  const fs::path share = prefix_ / "share";
  Ran run =
      Shell("appstreamcli validate --no-net --pedantic " +
                Quote((share / "metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()),
            tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("P: "), std::string::npos) << "pedantic hints count too:\n" << run.out;
  run = Shell("desktop-file-validate " +
                  Quote((share / "applications" / (std::string(kAppId) + ".desktop")).string()),
              tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out + run.err, "") << "hints count too";
  run = Shell(
      "zcat " + Quote((share / "man/man1/addonshelf.1.gz").string()) + " | groff -man -t -ww -z",
      tree_->path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "") << "groff found faults in the manual";
}

}  // namespace
