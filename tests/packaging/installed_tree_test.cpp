// The program as `cmake --install` lays it out: it runs from any working
// folder with the assets installed beside it, the menu entry's command starts
// it, and the desktop metadata passes the freedesktop validators.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/png_header.h"
#include "support/catalogue_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAppId = "com.addonshelf.AddonShelf";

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

// "[12:34:56.789] [warning] text" or the same with "[error]".
bool IsLogWarningOrError(const std::string& line) {
  const std::string digits = "0123456789";
  if (line.size() < 15 || line[0] != '[' || line.substr(13, 2) != "] ") return false;
  for (std::size_t i : {1u, 2u, 4u, 5u, 7u, 8u, 10u, 11u, 12u}) {
    if (digits.find(line[i]) == std::string::npos) return false;
  }
  if (line[3] != ':' || line[6] != ':' || line[9] != '.') return false;
  const std::string rest = line.substr(15);
  return rest.rfind("[warning] ", 0) == 0 || rest.rfind("[error] ", 0) == 0;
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
  // A user's session with nothing of this machine's own: run from "/".
  std::string InSession(const std::string& command) const {
    return "cd / && env HOME=" + Quote(home().string()) +
           " XDG_DATA_HOME=" + Quote((home() / "data").string()) +
           " XDG_CONFIG_HOME=" + Quote((home() / "config").string()) +
           " PATH=" + Quote((prefix_ / "bin").string()) + ":/usr/bin:/bin " + command;
  }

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
           "share/addonshelf/locales/index.json",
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
  const std::string log = ReadFile(home() / "data" / "addonshelf" / "log.txt");
  EXPECT_NE(log.find("the app's classes from " +
                     (prefix_ / "share" / "addonshelf" / "java" / "mcplugin.jar").string()),
            std::string::npos)
      << log;
}
#endif

// A headless run is quiet: nothing from the sound library or the programs it
// starts, no information lines; the console holds only the log's own warning
// and error lines, each of them also in the log file in the user's data
// folder. It runs past the whole start-up (the ad networks' first loads, the
// loading screen's 7 s of virtual time) to the main menu, so the lines of
// every step of it had their chance to show.
TEST_F(InstalledTree, TheMenuEntrysCommandRunsHeadlessAndQuietly) {
  const std::string desktop =
      ReadFile(prefix_ / "share/applications" / (std::string(kAppId) + ".desktop"));
  const auto at = desktop.find("\nExec=");
  ASSERT_NE(at, std::string::npos) << desktop;
  const std::string exec = desktop.substr(at + 6, desktop.find('\n', at + 6) - at - 6);
  ASSERT_EQ(exec, "addonshelf") << "started by name from PATH, as a menu does";

  const Ran run = Shell(InSession("env -u SDL_AUDIODRIVER " + exec + " --headless --frames 900"),
                        tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string log = ReadFile(home() / "data" / "addonshelf" / "log.txt");
  EXPECT_NE(log.find("OPEN APP AD LOADED"), std::string::npos)
      << "the run went past the start-up's first warning:\n"
      << log;
  std::istringstream console(run.err);
  std::string line;
  while (std::getline(console, line)) {
    EXPECT_TRUE(IsLogWarningOrError(line)) << "not a warning or error of the log: " << line;
    EXPECT_NE(log.find(line), std::string::npos) << "not in the log file: " << line;
  }

  const Ran version = Shell(InSession(exec + " --version"), tree_->path());
  EXPECT_EQ(version.out, "addonshelf " + std::string(ADDONSHELF_VERSION) + "\n");
}

TEST_F(InstalledTree, DesktopMetadataAndManualPassTheirValidators) {
  const fs::path share = prefix_ / "share";
  Ran run =
      Shell("appstreamcli validate --no-net --strict " +
                Quote((share / "metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()),
            tree_->path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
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
