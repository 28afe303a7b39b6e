#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/desktop/app_config.h"
#include "platform/http.h"

namespace Platform::Desktop {

// HttpClient on libcurl. Each download runs on its own thread with its own
// handles and streams the body straight into the file it was given, which
// it deletes again when the download fails or is cancelled. Redirects are
// followed (at most 5, http and https only); a connection that does not come
// up within 15 s, that moves less than a byte a second for 30 s, or whose
// whole transfer takes longer than the deadline, fails; so does a body past
// its size bound (told by the server's length, or counted as it comes).
// Downloads may outlive the client.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(const DownloadOptions& options = {});

  std::unique_ptr<HttpDownload> Download(const std::string& url, const std::string& bodyPath,
                                         std::uint64_t expectedBytes) override;
  // Downloads not yet done; one that reports IsDone() is no longer counted.
  int ActiveTransfers() const override { return active_->load(); }

 private:
  long deadlineMs_;
  std::uint64_t maxBytes_;
  std::shared_ptr<std::atomic<int>> active_;
};

}  // namespace Platform::Desktop
