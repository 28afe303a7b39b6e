#pragma once

#include <memory>

#include "engine/main_thread_queue.h"
#include "navigation/base_screen_controller.h"

namespace Template_28::UI::Install {

class InstallScreenViewBase;

// Shared by the install and install-result screens: back and rate us.
class InstallScreenBaseController : public Core::BaseScreenController {
 public:
  // Shown when rate us finds no store to rate in.
  static constexpr const char* kReviewUnavailableKey = "msg_review_unavailable";

  void Wake() override;
  void OnDestroy() override;
  void Subscribe() override;

 protected:
  virtual void OnBackButtonClick();
  void OnRateUsButtonClick();
  // For reports from other threads: they reach this screen on the main
  // thread, and not at all once it is gone.
  Platform::MainThreadLink& MainThread();

 private:
  InstallScreenViewBase* currentView = nullptr;
  std::shared_ptr<Platform::MainThreadLink> link_;
};

}  // namespace Template_28::UI::Install
