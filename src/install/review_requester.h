#pragma once

namespace Platform {
class StoreReview;
}

namespace Template_28::UI::Install {

// Runs the store's in-app review flow and only logs how it went; whether a
// rating dialog appears is the store's decision.
class ReviewRequester {
 public:
  ReviewRequester() = delete;

  // Uses the store review service of the running engine.
  static void RequestReview();
  static void RequestReview(Platform::StoreReview* storeReview);
};

}  // namespace Template_28::UI::Install
