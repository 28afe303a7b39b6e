#include "support/x_cover_window.h"

#include <X11/Xlib.h>

namespace TestSupport {

namespace {
Display* Of(void* display) {
  return static_cast<Display*>(display);
}
}  // namespace

XCoverWindow::XCoverWindow() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  display_ = display;
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

XCoverWindow::~XCoverWindow() {
  if (!display_) return;
  XDestroyWindow(Of(display_), window_);
  XCloseDisplay(Of(display_));
}

void XCoverWindow::Show(int x, int y, int width, int height) {
  if (!display_) return;
  XMoveResizeWindow(Of(display_), window_, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XMapRaised(Of(display_), window_);
  XSync(Of(display_), False);
}

void XCoverWindow::Hide() {
  if (!display_) return;
  XUnmapWindow(Of(display_), window_);
  XSync(Of(display_), False);
}

}  // namespace TestSupport
