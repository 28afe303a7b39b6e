#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/http.h"

namespace Platform::Desktop {

// HttpClient on libcurl. Each download runs on its own thread with its own
// handles and streams the body straight into the file it was given, which
// it deletes again when the download fails or is cancelled. Redirects are
// followed (at most 5, http and https only); a connection that does not come
// up within 15 s, that moves less than a byte a second for 30 s, or whose
// whole transfer takes longer than the deadline, fails. Downloads may outlive
// the client.
class CurlHttpClient final : public HttpClient {
 public:
  // Long enough for a large add-on over a slow mobile link (300 MB at about
  // 3 Mbit/s), short enough that a stalled server is given up on.
  static constexpr double kDefaultDeadlineSeconds = 900;
  static constexpr double kMaxDeadlineSeconds = 86400;

  explicit CurlHttpClient(double deadlineSeconds = kDefaultDeadlineSeconds);

  std::unique_ptr<HttpDownload> Download(const std::string& url,
                                         const std::string& bodyPath) override;
  // Downloads not yet done; one that reports IsDone() is no longer counted.
  int ActiveTransfers() const override { return active_->load(); }

 private:
  long deadlineMs_;
  std::shared_ptr<std::atomic<int>> active_;
};

}  // namespace Platform::Desktop
