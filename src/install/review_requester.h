#pragma once

#include "engine/action.h"

namespace Platform {
class StoreReview;
}

namespace Template_28::UI::Install {

// Runs the store's in-app review flow and only logs how it went; whether a
// rating dialog appears is the store's decision.
class ReviewRequester {
 public:
  ReviewRequester() = delete;

  // onUnavailable runs (on any thread) when there is no store to rate in:
  // no review service, or its first step answers that the API is not there.
  static void RequestReview(Platform::StoreReview* storeReview,
                            Platform::Action<> onUnavailable = {});
};

}  // namespace Template_28::UI::Install
