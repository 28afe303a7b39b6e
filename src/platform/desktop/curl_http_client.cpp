#include "platform/desktop/curl_http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/desktop/atomic_file.h"
#include "platform/desktop/unique_fd.h"
#include "platform/engine/sha256.h"

namespace Platform::Desktop {
namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct UrlDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct CurlStringDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 15;
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 30;
// Larger than curl's 16 KiB default: fewer callbacks and writes per
// megabyte, still a fixed and small amount of memory per transfer.
constexpr long kReceiveBufferBytes = 256 * 1024;

// On the first download rather than at start: the TLS library's set-up costs
// a few MB of memory that a session without downloads never needs.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Refuses anything but http and https before a transfer exists, so a
// catalogue entry can never make us read a local file or speak another
// protocol. curl is told the same through its protocol options.
bool IsFetchableUrl(const std::string& url, std::string& why) {
  UrlHandle parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "Not a valid URL: " + UrlForLog(url);
    return false;
  }
  char* rawScheme = nullptr;
  curl_url_get(parsed.get(), CURLUPART_SCHEME, &rawScheme, 0);
  const CurlString scheme(rawScheme);
  std::string lower = scheme ? scheme.get() : "";
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "http" || lower == "https") return true;
  why = "Refused to fetch " + UrlForLog(url) + ": only http and https URLs are allowed";
  return false;
}

class CurlDownload final : public HttpDownload {
 public:
  // A download that failed before it started.
  CurlDownload(HttpResult result, std::string error) : error_(std::move(error)) {
    result_.store(result);
    done_.store(true);
  }

  CurlDownload(std::string url, std::string bodyPath, long deadlineMs,
               std::shared_ptr<std::atomic<int>> active)
      : url_(std::move(url)),
        bodyPath_(std::move(bodyPath)),
        deadlineMs_(deadlineMs),
        active_(std::move(active)) {
    multi_.reset(curl_multi_init());
    if (!multi_) {
      Finish(HttpResult::ConnectionError, "Could not start a transfer for " + UrlForLog(url_));
      return;
    }
    active_->fetch_add(1);
    worker_ = std::thread([this] { Run(); });
  }

  ~CurlDownload() override {
    if (!worker_.joinable()) return;
    // The wake-up cuts the worker's wait short, so destroying a download
    // never stalls the frame that does it.
    cancel_.store(true);
    curl_multi_wakeup(multi_.get());
    worker_.join();
  }

  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  float Progress() const override { return progress_.load(std::memory_order_relaxed); }
  HttpResult Result() const override { return result_.load(std::memory_order_acquire); }
  std::string Error() const override {
    std::lock_guard lock(errorMutex_);
    return error_;
  }
  long StatusCode() const override { return status_.load(std::memory_order_relaxed); }
  std::string Sha256() const override {
    std::lock_guard lock(errorMutex_);
    return digest_;
  }

 private:
  struct Outcome {
    HttpResult result;
    std::string error;
  };

  void Run() {
    Outcome outcome{HttpResult::ConnectionError, "Transfer failed"};
    std::string digest;
    try {
      outcome = Transfer();
      if (outcome.result == HttpResult::Success) digest = hash_.HexDigest();
    } catch (const std::exception& e) {
      outcome = {HttpResult::ConnectionError, e.what()};
    }
    out_.Reset();
    if (outcome.result != HttpResult::Success && created_) ::unlink(bodyPath_.c_str());
    if (outcome.result == HttpResult::Success) progress_.store(1.0f);
    // Uncounted before it reports done, so whoever sees IsDone() also sees
    // it gone from ActiveTransfers().
    active_->fetch_sub(1);
    Finish(outcome.result, std::move(outcome.error), std::move(digest));
  }

  void Finish(HttpResult result, std::string error, std::string digest = {}) {
    {
      std::lock_guard lock(errorMutex_);
      error_ = std::move(error);
      digest_ = std::move(digest);
    }
    result_.store(result, std::memory_order_release);
    done_.store(true, std::memory_order_release);
  }

  Outcome Transfer() {
    // Locked while we write it: the start-up clean-up of a later run takes
    // only files no live writer holds.
    out_ = OpenLockedForWriting(bodyPath_, O_CREAT | O_TRUNC);
    if (!out_) {
      return {HttpResult::DataProcessingError,
              "Could not create " + bodyPath_ + ": " + std::strerror(errno)};
    }
    created_ = true;

    EasyHandle easy(curl_easy_init());
    if (!easy) {
      return {HttpResult::ConnectionError, "Could not start a transfer for " + UrlForLog(url_)};
    }
    char curlError[CURL_ERROR_SIZE] = {};
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // The whole transfer, however slowly the bytes come: a server dripping a
    // byte a second passes the low-speed test above forever.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, deadlineMs_);
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    // Signals cannot be used for timeouts on a worker thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "AddonShelf/1.0");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlDownload::OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlDownload::OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlDownload::OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    easy_ = h;

    const CURLcode code = Perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    status_.store(status);

    if (cancel_.load()) return {HttpResult::ConnectionError, "Cancelled"};
    // Checked first: a refused error body ends the transfer with a write
    // error, but the server's answer is what went wrong.
    if (status >= 400) return {HttpResult::ProtocolError, StatusText(status)};
    if (!writeError_.empty()) return {HttpResult::DataProcessingError, writeError_};
    if (code != CURLE_OK) {
      std::string text = curlError[0] ? curlError : curl_easy_strerror(code);
      while (!text.empty() && text.back() == '\n') text.pop_back();
      return {HttpResult::ConnectionError, text + " (" + UrlForLog(url_) + ")"};
    }
    // A final 3xx (no usable Location) or 1xx is not the file either.
    if (status < 200 || status >= 300) return {HttpResult::ProtocolError, StatusText(status)};
    // On disk before anyone renames it into place, like every other write.
    if (::fsync(out_.get()) != 0) {
      return {HttpResult::DataProcessingError,
              "Could not write " + bodyPath_ + ": " + std::strerror(errno)};
    }
    if (out_.Close() != 0) {
      return {HttpResult::DataProcessingError,
              "Could not write " + bodyPath_ + ": " + std::strerror(errno)};
    }
    return {HttpResult::Success, ""};
  }

  // Runs the easy handle on our own multi handle so that the destructor can
  // wake the wait at once instead of waiting for curl's next progress call.
  CURLcode Perform(CURL* easy) {
    CURLM* multi = multi_.get();
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    int running = 1;
    while (running > 0 && !cancel_.load()) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (running == 0 || cancel_.load()) break;
      if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
    }
    CURLcode code = cancel_.load() ? CURLE_ABORTED_BY_CALLBACK : CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        code = message->data.result;
      }
    }
    curl_multi_remove_handle(multi, easy);
    return code;
  }

  std::string StatusText(long status) const {
    // "HTTP/1.1 404 Not Found" when the server gave a reason phrase; HTTP/2
    // has none, so the code alone then.
    const auto spaces = std::count(statusLine_.begin(), statusLine_.end(), ' ');
    if (spaces >= 2) return statusLine_;
    return "HTTP error " + std::to_string(status);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* download = static_cast<CurlDownload*>(self);
    const size_t total = size * count;
    long status = 0;
    curl_easy_getinfo(download->easy_, CURLINFO_RESPONSE_CODE, &status);
    // An error page is not the file: stop reading it.
    if (status >= 400) return 0;
    const char* p = data;
    size_t left = total;
    while (left > 0) {
      const ssize_t n = ::write(download->out_.get(), p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        download->writeError_ =
            "Could not write " + download->bodyPath_ + ": " + std::strerror(errno);
        return 0;
      }
      download->hash_.Update(p, static_cast<size_t>(n));
      p += n;
      left -= static_cast<size_t>(n);
    }
    return total;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* download = static_cast<CurlDownload*>(self);
    const size_t total = size * count;
    std::string_view line(data, total);
    // Every response of a redirect chain starts with its status line; the
    // last one is the answer that counts.
    if (line.starts_with("HTTP/")) {
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
        line.remove_suffix(1);
      }
      download->statusLine_ = std::string(line);
    }
    return total;
  }

  static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* download = static_cast<CurlDownload*>(self);
    long status = 0;
    curl_easy_getinfo(download->easy_, CURLINFO_RESPONSE_CODE, &status);
    // Only the answer that carries the file counts; a redirect's or an error
    // page's length would make the bar jump.
    if (total > 0 && status >= 200 && status < 300) {
      const double fraction = static_cast<double>(now) / static_cast<double>(total);
      download->progress_.store(static_cast<float>(std::clamp(fraction, 0.0, 1.0)),
                                std::memory_order_relaxed);
    }
    return download->cancel_.load() ? 1 : 0;
  }

  std::string url_;
  std::string bodyPath_;
  long deadlineMs_ = 0;
  std::shared_ptr<std::atomic<int>> active_;
  MultiHandle multi_;

  // Worker-only state.
  CURL* easy_ = nullptr;
  UniqueFd out_;
  bool created_ = false;
  std::string statusLine_;
  std::string writeError_;
  Platform::Sha256 hash_;

  // Shared with the polling thread.
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0.0f};
  std::atomic<HttpResult> result_{HttpResult::InProgress};
  std::atomic<long> status_{0};
  mutable std::mutex errorMutex_;  // guards error_ and digest_
  std::string error_;
  std::string digest_;

  std::thread worker_;
};

}  // namespace

CurlHttpClient::CurlHttpClient(double deadlineSeconds)
    : deadlineMs_(
          static_cast<long>(std::clamp(deadlineSeconds, 0.001, kMaxDeadlineSeconds) * 1000)),
      active_(std::make_shared<std::atomic<int>>(0)) {}

std::unique_ptr<HttpDownload> CurlHttpClient::Download(const std::string& url,
                                                       const std::string& bodyPath) {
  InitCurlOnce();
  std::string why;
  if (!IsFetchableUrl(url, why)) {
    return std::make_unique<CurlDownload>(HttpResult::ConnectionError, std::move(why));
  }
  return std::make_unique<CurlDownload>(url, bodyPath, deadlineMs_, active_);
}

}  // namespace Platform::Desktop
