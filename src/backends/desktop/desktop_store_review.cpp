#include "backends/desktop/desktop_store_review.h"

#include <utility>

namespace Platform::Desktop {

namespace {

class DesktopReviewClient final : public ReviewClient,
                                  public std::enable_shared_from_this<DesktopReviewClient> {
 public:
  DesktopReviewClient(MainThreadQueue& queue, UrlOpener* urlOpener, std::string storePageUrl)
      : queue_(queue), urlOpener_(urlOpener), storePageUrl_(std::move(storePageUrl)) {}

  void RequestReviewFlow(Action<ReviewErrorCode, ReviewFlowInfo> onComplete) override {
    const bool available = urlOpener_ && !storePageUrl_.empty();
    // The queued step holds the client, as a store's pending request would.
    queue_.Enqueue(
        Action<>([self = shared_from_this(), onComplete = std::move(onComplete), available] {
          if (!available) {
            onComplete(ReviewErrorCode::ApiNotAvailable, ReviewFlowInfo{"no store page"});
            return;
          }
          onComplete(ReviewErrorCode::NoError, ReviewFlowInfo{"desktop store page"});
        }));
  }

  void LaunchReviewFlow(const ReviewFlowInfo& info,
                        Action<ReviewErrorCode, ReviewFlowResult> onComplete) override {
    queue_.Enqueue(Action<>(
        [self = shared_from_this(), onComplete = std::move(onComplete), source = info.description] {
          if (!self->urlOpener_ || self->storePageUrl_.empty()) {
            onComplete(ReviewErrorCode::ApiNotAvailable, ReviewFlowResult{source});
            return;
          }
          self->urlOpener_->OpenUrl(self->storePageUrl_);
          onComplete(ReviewErrorCode::NoError, ReviewFlowResult{source + " opened in the browser"});
        }));
  }

 private:
  MainThreadQueue& queue_;
  UrlOpener* urlOpener_;
  std::string storePageUrl_;
};

}  // namespace

std::shared_ptr<ReviewClient> DesktopStoreReview::CreateClient() {
  return std::make_shared<DesktopReviewClient>(queue_, urlOpener_, storePageUrl_);
}

}  // namespace Platform::Desktop
