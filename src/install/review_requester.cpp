#include "install/review_requester.h"

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/store_review.h"

namespace Template_28::UI::Install {

using Platform::Log;
using Platform::ReviewErrorCode;

void ReviewRequester::RequestReview(Platform::StoreReview* storeReview,
                                    Platform::Action<> onUnavailable) {
  if (!storeReview) {
    Log::Error("Review flow info error! -> " +
               std::string(Platform::ReviewErrorCodeName(ReviewErrorCode::ApiNotAvailable)));
    onUnavailable();
    return;
  }
  // The pending steps keep the client alive; the holder is emptied when the
  // flow ends, so a client that keeps its callbacks does not keep itself.
  auto holder =
      std::make_shared<std::shared_ptr<Platform::ReviewClient>>(storeReview->CreateClient());
  Platform::ReviewClient& client = **holder;
  client.RequestReviewFlow([holder, onUnavailable](ReviewErrorCode code,
                                                   Platform::ReviewFlowInfo info) {
    if (code != ReviewErrorCode::NoError) {
      Log::Error("Review flow info error! -> " + std::string(Platform::ReviewErrorCodeName(code)));
      holder->reset();
      if (code == ReviewErrorCode::ApiNotAvailable) onUnavailable();
      return;
    }
    Log::Info("Review flow info -> " + info.ToString());
    if (!*holder) return;
    (*holder)->LaunchReviewFlow(
        info, [holder](ReviewErrorCode resultCode, Platform::ReviewFlowResult result) {
          if (resultCode != ReviewErrorCode::NoError) {
            Log::Error("Review flow result error! -> " +
                       std::string(Platform::ReviewErrorCodeName(resultCode)));
          } else {
            Log::Info("Review flow result -> " + result.ToString());
          }
          holder->reset();
        });
  });
}

}  // namespace Template_28::UI::Install
