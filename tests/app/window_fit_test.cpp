// The real binary in a real window on private X servers of the sizes and
// densities our users have: where the window opens, how large, what it
// remembers, and what a start without a display says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/catalogue_fixtures.h"
#include "support/x_server.h"
#include "support/zip_archive.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct XRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The app's top-level windows on the display, found by their class.
std::vector<XRect> AppWindows(Display* display) {
  std::vector<XRect> found;
  ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count; ++i) {
    XClassHint hint{};
    if (!XGetClassHint(display, children[i], &hint)) continue;
    const bool ours = hint.res_class && std::string(hint.res_class) == "com.addonshelf.AddonShelf";
    XFree(hint.res_name);
    XFree(hint.res_class);
    XWindowAttributes attributes{};
    if (!ours || !XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    found.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
  }
  if (children) XFree(children);
  return found;
}

// One X server of a size and density, and the app started on it.
class Desktop {
 public:
  Desktop(const std::string& screen, std::optional<int> xftDpi, int physicalDpi = 96) {
    if (!fs::exists(TestSupport::kXvfb)) return;
    display_ = server_.Start(screen, {"-dpi", std::to_string(physicalDpi)});
    if (!display_ || !xftDpi) return;
    const std::string command = "DISPLAY=" + *display_ + " xrdb -nocpp -merge";
    if (FILE* pipe = popen(command.c_str(), "w")) {
      std::fprintf(pipe, "Xft.dpi: %d\n", *xftDpi);
      xrdbOk_ = pclose(pipe) == 0;
    }
  }
  ~Desktop() {
    Stop();
    if (x_) XCloseDisplay(x_);
  }

  bool Ready(std::optional<int> xftDpi = std::nullopt) const {
    return display_.has_value() && (!xftDpi || xrdbOk_);
  }
  const std::string& display() const { return *display_; }

  // Starts the app on this display with its own data folder.
  void Launch(const fs::path& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {ADDONSHELF_BINARY, "--data-dir", data.string(), "--assets",
                                     std::string(ADDONSHELF_SOURCE_DIR) + "/assets"};
    args.insert(args.end(), extra.begin(), extra.end());
    app_ = Spawn(args);
  }
  pid_t Spawn(std::vector<std::string> args) {
    const std::string display = *display_;
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  // The app's windows once one shows; a generous guard, not a timing
  // expectation.
  std::vector<XRect> Windows() {
    if (!x_) {
      // A window may go between listing and asking about it (SDL makes
      // short-lived ones); Xlib's own handler would end the test for that.
      XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      x_ = XOpenDisplay(display_->c_str());
    }
    if (!x_) return {};
    for (int i = 0; i < 600; ++i) {
      auto windows = AppWindows(x_);
      if (!windows.empty()) return windows;
      usleep(50000);
    }
    return {};
  }

  // SDL turns SIGTERM into a quit: the app ends as when its window is closed.
  int Stop() {
    if (app_ <= 0) return -1;
    kill(app_, SIGTERM);
    int status = 0;
    waitpid(app_, &status, 0);
    app_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  TestSupport::XServer server_;
  std::optional<std::string> display_;
  bool xrdbOk_ = false;
  Display* x_ = nullptr;
  pid_t app_ = -1;
};

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first window on a screen: the whole of it with room for a title bar
// above, at the size the density asks for.
TEST(WindowFit, TheFirstWindowFitsTheScreenAtItsDensity) {
  struct Case {
    const char* screen;
    std::optional<int> xftDpi;
    int physicalDpi;
    int width, height;
  };
  const Case cases[] = {
      {"1366x768x24", std::nullopt, 96, 405, 720},
      {"3840x2160x24", 96, 96, 540, 960},
      {"3840x2160x24", 192, 96, 1080, 1920},
      // No Xft.dpi: the screen's physical size tells the density.
      {"3840x2160x24", std::nullopt, 192, 1080, 1920},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.screen) + " Xft.dpi " +
                             (c.xftDpi ? std::to_string(*c.xftDpi) : "unset") + ", " +
                             std::to_string(c.physicalDpi) + " dpi";
    Desktop desktop(c.screen, c.xftDpi, c.physicalDpi);
    if (!desktop.Ready(c.xftDpi)) GTEST_SKIP() << "no Xvfb or xrdb";
    TestSupport::TempTree root("window-fit");
    desktop.Launch(root.path() / "data");
    const auto windows = desktop.Windows();
    ASSERT_EQ(windows.size(), 1u) << what;
    const XRect w = windows.front();
    int screenWidth = 0, screenHeight = 0;
    std::sscanf(c.screen, "%dx%d", &screenWidth, &screenHeight);
    EXPECT_EQ(w.width, c.width) << what;
    EXPECT_EQ(w.height, c.height) << what;
    const int density = c.height / 960 > 1 ? 2 : 1;
    EXPECT_GE(w.y, 40 * density) << what << ": room for the title bar";
    EXPECT_GE(w.x, 8 * density) << what;
    EXPECT_LE(w.x + w.width, screenWidth) << what;
    EXPECT_LE(w.y + w.height, screenHeight) << what;
    EXPECT_EQ(desktop.Stop(), 0) << what;
    // Where it was is kept for the next start.
    EXPECT_NE(
        Read(root.path() / "data" / "window.json").find("\"height\": " + std::to_string(c.height)),
        std::string::npos)
        << what;
  }
}

// The next start opens where the last one closed while that still fits;
// a damaged or unfitting place is dropped with one warning; a size from the
// command line wins, with the title bar on the screen.
TEST(WindowFit, ThePlaceIsRestoredWhileItFitsAndTheCommandLineWins) {
  Desktop desktop("1366x768x24", std::nullopt);
  if (!desktop.Ready()) GTEST_SKIP() << "no Xvfb";
  struct Case {
    const char* what;
    const char* stored;  // null: no file
    std::vector<std::string> args;
    XRect expected;
    const char* warning;  // null: none
  };
  const Case cases[] = {
      {"a place that fits",
       R"({"x": 100, "y": 50, "width": 500, "height": 700, "maximized": false})",
       {},
       {100, 50, 500, 700},
       nullptr},
      {"a place off every screen",
       R"({"x": 3000, "y": 50, "width": 500, "height": 700, "maximized": false})",
       {},
       {480, 40, 405, 720},
       "fits no connected display"},
      {"a damaged file", R"({"x": 100, "y": )", {}, {480, 40, 405, 720}, "is damaged"},
      {"a size from the command line beyond the screen",
       R"({"x": 100, "y": 50, "width": 500, "height": 700, "maximized": false})",
       {"--width", "1600", "--height", "900"},
       {8, 40, 1600, 900},
       nullptr},
  };
  for (const Case& c : cases) {
    TestSupport::TempTree root("window-place");
    fs::create_directories(root.path() / "data");
    if (c.stored) root.Write("data/window.json", c.stored);
    desktop.Launch(root.path() / "data", c.args);
    const auto windows = desktop.Windows();
    ASSERT_EQ(windows.size(), 1u) << c.what;
    const XRect w = windows.front();
    EXPECT_EQ(w.x, c.expected.x) << c.what;
    EXPECT_EQ(w.y, c.expected.y) << c.what;
    EXPECT_EQ(w.width, c.expected.width) << c.what;
    EXPECT_EQ(w.height, c.expected.height) << c.what;
    EXPECT_EQ(desktop.Stop(), 0) << c.what;
    const std::string log = Read(root.path() / "data" / "log.txt");
    if (c.warning) {
      EXPECT_EQ(Count(log, c.warning), 1) << c.what << "\n" << log;
    } else {
      EXPECT_EQ(Count(log, "window opens centred"), 0) << c.what << "\n" << log;
    }
  }
}

// A second start while one runs raises the first window and ends, leaving
// the first one's log as it was.
TEST(WindowFit, ASecondStartRaisesTheRunningWindowInsteadOfOpeningAnother) {
  Desktop desktop("1366x768x24", std::nullopt);
  if (!desktop.Ready()) GTEST_SKIP() << "no Xvfb";
  TestSupport::TempTree root("window-second");
  const fs::path data = root.path() / "data";
  desktop.Launch(data);
  ASSERT_EQ(desktop.Windows().size(), 1u);
  const std::string logBefore = Read(data / "log.txt");
  const pid_t second = desktop.Spawn({ADDONSHELF_BINARY, "--data-dir", data.string(), "--assets",
                                      std::string(ADDONSHELF_SOURCE_DIR) + "/assets"});
  EXPECT_EQ(Wait(second), 0);
  EXPECT_EQ(desktop.Windows().size(), 1u);
  EXPECT_FALSE(fs::exists(data / "log.1.txt")) << "the running start's log was rotated";
  EXPECT_EQ(Read(data / "log.txt").substr(0, logBefore.size()), logBefore);
  EXPECT_EQ(desktop.Stop(), 0);
}

// Without a display a windowed start ends at once, saying what is missing
// and the two ways on, in one line.
TEST(WindowFit, AWindowedStartWithoutADisplayExitsNamingIt) {
  TestSupport::TempTree root("no-display");
  // No server listens on a display this high: tests pick theirs from 0 up.
  for (const char* display : {"", ":65000"}) {
    int code = -1;
    // The line goes to stderr; the shell hands it to the pipe read here.
    const std::string output = TestSupport::RunAndCapture(
        {"/bin/sh", "-c",
         "exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=\"$0\" \"$1\" --data-dir \"$2\" "
         "--assets \"$3\" 2>&1",
         display, ADDONSHELF_BINARY, (root.path() / "data").string(),
         std::string(ADDONSHELF_SOURCE_DIR) + "/assets"},
        code);
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find(*display ? "DISPLAY=:65000" : "DISPLAY"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_EQ(Count(output, "addonshelf: no display"), 1) << output;
  }
}

}  // namespace
