#pragma once

namespace TestSupport {

// A plain window of another client on $DISPLAY, raised over everything when
// shown: what covers an app's window. Xlib stays out of this header (its
// macros break gtest's and our own names).
class XCoverWindow {
 public:
  XCoverWindow();
  ~XCoverWindow();
  XCoverWindow(const XCoverWindow&) = delete;
  XCoverWindow& operator=(const XCoverWindow&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // Placed at x, y with that size, mapped on top; the server has the requests.
  void Show(int x, int y, int width, int height);
  void Hide();

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace TestSupport
