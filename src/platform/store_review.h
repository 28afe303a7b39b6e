#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/action.h"

namespace Platform {

// Outcome codes of the store's in-app review steps.
enum class ReviewErrorCode {
  NoError,
  ApiNotAvailable,  // the store app or its review service is missing
  StoreNotFound,    // the app is not known to the store
  InvalidRequest,
  NetworkError,
  InternalError,
};

// The code's name as logs show it ("NoError", "NetworkError", ...).
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// What the store hands back from the first step; it is needed to launch the
// flow and is opaque to the app beyond its text form.
struct ReviewFlowInfo {
  std::string description;
  std::string ToString() const;
};

// What the store reports after the flow ran. It never says whether a rating
// dialog was shown or what the user chose.
struct ReviewFlowResult {
  std::string description;
  std::string ToString() const;
};

// One review session with the store: ask for the flow, then launch it with
// the info received. Callbacks may arrive on any thread, after the call
// returns.
class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual void RequestReviewFlow(Action<ReviewErrorCode, ReviewFlowInfo> onComplete) = 0;
  virtual void LaunchReviewFlow(const ReviewFlowInfo& info,
                                Action<ReviewErrorCode, ReviewFlowResult> onComplete) = 0;
};

// The store's in-app review API.
class StoreReview {
 public:
  virtual ~StoreReview() = default;
  // A fresh client; the caller keeps it alive while its steps are pending.
  virtual std::shared_ptr<ReviewClient> CreateClient() = 0;
};

}  // namespace Platform
