#include "platform/desktop/desktop_store_review.h"

#include <utility>

namespace Platform::Desktop {

namespace {

class DesktopReviewClient final : public ReviewClient,
                                  public std::enable_shared_from_this<DesktopReviewClient> {
 public:
  explicit DesktopReviewClient(MainThreadQueue& queue) : queue_(queue) {}

  void RequestReviewFlow(Action<ReviewErrorCode, ReviewFlowInfo> onComplete) override {
    // The queued step holds the client, as a store's pending request would.
    queue_.Enqueue(Action<>([self = shared_from_this(), onComplete = std::move(onComplete)] {
      onComplete(ReviewErrorCode::NoError, ReviewFlowInfo{"desktop"});
    }));
  }

  void LaunchReviewFlow(const ReviewFlowInfo& info,
                        Action<ReviewErrorCode, ReviewFlowResult> onComplete) override {
    queue_.Enqueue(Action<>(
        [self = shared_from_this(), onComplete = std::move(onComplete), source = info.description] {
          onComplete(ReviewErrorCode::NoError, ReviewFlowResult{source + ", no dialog"});
        }));
  }

 private:
  MainThreadQueue& queue_;
};

}  // namespace

std::shared_ptr<ReviewClient> DesktopStoreReview::CreateClient() {
  return std::make_shared<DesktopReviewClient>(queue_);
}

}  // namespace Platform::Desktop
