#include "navigation/ui_page_controller.h"

#include <vector>

namespace Template_28::Core {

UIPageController::UIPageController(int maxCount) : maxCountShowed(maxCount) {}

void UIPageController::ForgetPage(const UIPage* page) {
  if (activeNow_ == page) activeNow_ = nullptr;
}

void UIPageController::Forget(const UIPage* page) {
  std::erase(showed, page);
  ForgetPage(page);
}

void UIPageController::Show(UIPage* show) {
  if (static_cast<int>(showed.size()) > maxCountShowed) {
    UIPage* newest = showed.back();
    showed.clear();
    showed.push_back(newest);
  }
  showed.push_back(show);
  SetActiveNow(show);
}

void UIPageController::Hide() {
  // Nothing in the app hides the only entry; an empty or single-entry history
  // simply ends up empty with no shown page rather than failing.
  if (!showed.empty()) showed.pop_back();
  SetActiveNow(showed.empty() ? nullptr : showed.back());
}

}  // namespace Template_28::Core
