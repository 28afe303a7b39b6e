#include "backends/sdl/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform::Sdl::X11 {
namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<float> XftDpiOf(std::string_view resources) {
  std::optional<float> found;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    float dpi = 0;
    const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    // The last line of a key is the one the resource database keeps.
    if (error == std::errc{} && rest == value.data() + value.size() && std::isfinite(dpi) &&
        dpi > 0) {
      found = dpi;
    } else {
      found.reset();
    }
  }
  return found;
}

float DensityOfDpi(float dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
  const float quarters = std::round(dpi / 96.0f * 4.0f) / 4.0f;
  return std::clamp(quarters, 1.0f, 4.0f);
}

std::optional<float> DisplayDensity() {
  if (!OnX11()) return std::nullopt;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  if (const char* resources = XResourceManagerString(display.get())) {
    if (const auto dpi = XftDpiOf(resources)) return DensityOfDpi(*dpi);
  }
  const int screen = DefaultScreen(display.get());
  const int millimetres = DisplayHeightMM(display.get(), screen);
  if (millimetres <= 0) return std::nullopt;
  const float dpi = static_cast<float>(DisplayHeight(display.get(), screen)) * 25.4f /
                    static_cast<float>(millimetres);
  return DensityOfDpi(dpi);
}

std::string StartupRemoveMessage(std::string_view startupId) {
  std::string message = "remove: ID=";
  // Values with spaces, quotes or backslashes are quoted, the last two escaped.
  const bool quote = startupId.find_first_of(" \"\\") != std::string_view::npos;
  if (quote) message += '"';
  for (const char c : startupId) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  if (quote) message += '"';
  return message;
}

namespace {

// The message goes to the root window in pieces of 20 bytes, the first typed
// _BEGIN, the text ending with its NUL.
void SendRemove(Display* display, const std::string& startupId) {
  const std::string message = StartupRemoveMessage(startupId);
  const ::Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = PropertyChangeMask | StructureNotifyMask;
  const ::Window sender =
      XCreateWindow(display, root, -100, -100, 1, 1, 0, CopyFromParent, CopyFromParent,
                    CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  const std::size_t total = message.size() + 1;
  for (std::size_t offset = 0; offset < total; offset += 20) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.message_type = offset == 0 ? begin : more;
    event.xclient.display = display;
    event.xclient.window = sender;
    event.xclient.format = 8;
    const std::size_t piece = std::min<std::size_t>(20, total - offset);
    std::memcpy(event.xclient.data.b, message.c_str() + offset, piece);
    XSendEvent(display, root, False, PropertyChangeMask, &event);
  }
  XDestroyWindow(display, sender);
  XFlush(display);
}

}  // namespace

bool CompleteStartup(SDL_Window* window, const std::string& startupId) {
  if (startupId.empty()) return false;
  if (!window) {
    // A start that shows no window of its own (another one was raised).
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) return false;
    SendRemove(display.get(), startupId);
    return true;
  }
  if (!OnX11()) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_STARTUP_ID", False),
                  utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(startupId.c_str()),
                  static_cast<int>(startupId.size()));
  SendRemove(display, startupId);
  return true;
}

CoverWatch::CoverWatch(SDL_Window* window) {
  if (!window || !OnX11()) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  window_ = info.info.x11.window;
  XSelectInput(display_, window_, VisibilityChangeMask);
  XFlush(display_);
}

CoverWatch::~CoverWatch() {
  if (display_) XCloseDisplay(display_);
}

bool CoverWatch::Covered() {
  if (!display_) return false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == VisibilityNotify && event.xvisibility.window == window_) {
      covered_ = event.xvisibility.state == VisibilityFullyObscured;
    }
  }
  return covered_;
}

}  // namespace Platform::Sdl::X11
