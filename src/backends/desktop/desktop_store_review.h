#pragma once

#include <memory>
#include <string>

#include "engine/main_thread_queue.h"
#include "platform/store_review.h"
#include "platform/url_opener.h"

namespace Platform::Desktop {

// A desktop has no in-app review: with a store page, launching the flow opens
// it in the browser; without one, the first step answers that the review API
// is not available, so the app can say where ratings are given. Both steps
// complete on later frames through the queue, as a store's would.
class DesktopStoreReview final : public StoreReview {
 public:
  explicit DesktopStoreReview(MainThreadQueue& queue, UrlOpener* urlOpener = nullptr,
                              std::string storePageUrl = {})
      : queue_(queue), urlOpener_(urlOpener), storePageUrl_(std::move(storePageUrl)) {}
  std::shared_ptr<ReviewClient> CreateClient() override;

 private:
  MainThreadQueue& queue_;
  UrlOpener* urlOpener_;
  std::string storePageUrl_;
};

}  // namespace Platform::Desktop
