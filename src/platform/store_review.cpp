#include "platform/store_review.h"

namespace Platform {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ApiNotAvailable:
      return "ApiNotAvailable";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::NetworkError:
      return "NetworkError";
    case ReviewErrorCode::InternalError:
      return "InternalError";
  }
  return "Unknown";
}

std::string ReviewFlowInfo::ToString() const {
  return "ReviewFlowInfo(" + description + ")";
}

std::string ReviewFlowResult::ToString() const {
  return "ReviewFlowResult(" + description + ")";
}

}  // namespace Platform
