#pragma once

#include <vector>

namespace Template_28::Core {

class UIPage;

// The one page history of the app. Every page shown is appended; the page
// appended last is, class-wide, the page shown now.
class UIPageController {
 public:
  static constexpr int kDefaultMaxCountShowed = 256;

  explicit UIPageController(int maxCountShowed = kDefaultMaxCountShowed);

  // The page appended last (or made newest by Hide); empty at process start.
  static UIPage* ActiveNow() { return activeNow_; }
  // Part of the process-start routine: every app instance starts with no
  // shown page, as a fresh process would.
  static void ResetStatics() { activeNow_ = nullptr; }
  // A page that goes away must not stay reachable as the shown one.
  static void ForgetPage(const UIPage* page);

  // A page that goes away leaves the history too, so Hide never lands on it.
  void Forget(const UIPage* page);

  // Appends; a history longer than the limit is first cut to its newest entry.
  void Show(UIPage* show);
  // Drops the newest entry and makes the new newest one the shown page.
  void Hide();

  // Oldest first; duplicates allowed.
  const std::vector<UIPage*>& Showed() const { return showed; }

  int maxCountShowed = kDefaultMaxCountShowed;

 private:
  static void SetActiveNow(UIPage* page) { activeNow_ = page; }

  inline static UIPage* activeNow_ = nullptr;
  std::vector<UIPage*> showed;
};

}  // namespace Template_28::Core
