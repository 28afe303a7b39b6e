#include "backends/desktop/curl_http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>

#include "backends/desktop/storage/atomic_file.h"
#include "backends/desktop/storage/unique_fd.h"
#include "engine/sha256.h"

namespace Platform::Desktop {
namespace {

// The part of libcurl we call. The library (with the TLS, SSH, LDAP and
// Kerberos libraries it brings) is loaded on the first download, not at
// start: its pages are some 4 MB of memory that a session without a
// download never needs.
struct CurlApi {
  CURLcode (*global_init)(long flags);
  CURLU* (*url)();
  CURLUcode (*url_set)(CURLU* handle, CURLUPart what, const char* part, unsigned int flags);
  CURLUcode (*url_get)(const CURLU* handle, CURLUPart what, char** part, unsigned int flags);
  void (*url_cleanup)(CURLU* handle);
  void (*free)(void* p);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  void (*easy_cleanup)(CURL* handle);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd* extra, unsigned int count,
                          int timeoutMs, int* ready);
  CURLMcode (*multi_wakeup)(CURLM* multi);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_cleanup)(CURLM* multi);
};

constexpr const char* kCurlLibrary = "libcurl.so.4";

CurlApi curlApi{};

// Loads libcurl and sets it up, once; false with why when it cannot be.
bool LoadCurl(std::string& why) {
  static std::once_flag once;
  static bool loaded = false;
  static std::string failure;
  std::call_once(once, [] {
    void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = ::dlerror();
      failure = std::string("Cannot load ") + kCurlLibrary +
                " (Debian package libcurl4): " + (error ? error : "not found");
      return;
    }
    bool bound = true;
    auto bind = [&](auto& function, const char* name) {
      void* symbol = ::dlsym(library, name);
      if (!symbol && bound) {
        failure = std::string(kCurlLibrary) + " has no " + name + ": too old a libcurl";
        bound = false;
      }
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    };
    bind(curlApi.global_init, "curl_global_init");
    bind(curlApi.url, "curl_url");
    bind(curlApi.url_set, "curl_url_set");
    bind(curlApi.url_get, "curl_url_get");
    bind(curlApi.url_cleanup, "curl_url_cleanup");
    bind(curlApi.free, "curl_free");
    bind(curlApi.easy_init, "curl_easy_init");
    bind(curlApi.easy_setopt, "curl_easy_setopt");
    bind(curlApi.easy_getinfo, "curl_easy_getinfo");
    bind(curlApi.easy_strerror, "curl_easy_strerror");
    bind(curlApi.easy_cleanup, "curl_easy_cleanup");
    bind(curlApi.multi_init, "curl_multi_init");
    bind(curlApi.multi_add_handle, "curl_multi_add_handle");
    bind(curlApi.multi_perform, "curl_multi_perform");
    bind(curlApi.multi_poll, "curl_multi_poll");
    bind(curlApi.multi_wakeup, "curl_multi_wakeup");
    bind(curlApi.multi_info_read, "curl_multi_info_read");
    bind(curlApi.multi_remove_handle, "curl_multi_remove_handle");
    bind(curlApi.multi_cleanup, "curl_multi_cleanup");
    // The library stays loaded for the rest of the run, as linked ones do.
    if (!bound) return;
    if (curlApi.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      failure = "libcurl could not be set up";
      return;
    }
    loaded = true;
  });
  if (!loaded) why = failure;
  return loaded;
}

// Only reached once LoadCurl succeeded: every handle comes from a download
// made after it.
const CurlApi& Curl() {
  return curlApi;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { Curl().easy_cleanup(handle); }
};
struct MultiDeleter {
  void operator()(CURLM* handle) const { Curl().multi_cleanup(handle); }
};
struct UrlDeleter {
  void operator()(CURLU* handle) const { Curl().url_cleanup(handle); }
};
struct CurlStringDeleter {
  void operator()(char* text) const { Curl().free(text); }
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

// Refuses anything but http and https before a transfer exists, so a
// catalogue entry can never make us read a local file or speak another
// protocol. curl is told the same through its protocol options.
bool IsFetchableUrl(const std::string& url, std::string& why) {
  UrlHandle parsed(Curl().url());
  if (!parsed || Curl().url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "Not a valid URL: " + UrlForLog(url);
    return false;
  }
  char* rawScheme = nullptr;
  Curl().url_get(parsed.get(), CURLUPART_SCHEME, &rawScheme, 0);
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

  CurlDownload(std::string url, std::string bodyPath, long deadlineMs, std::uint64_t maxBytes,
               std::shared_ptr<std::atomic<int>> active)
      : url_(std::move(url)),
        bodyPath_(std::move(bodyPath)),
        deadlineMs_(deadlineMs),
        maxBytes_(maxBytes),
        active_(std::move(active)) {
    multi_.reset(Curl().multi_init());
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
    Curl().multi_wakeup(multi_.get());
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

    EasyHandle easy(Curl().easy_init());
    if (!easy) {
      return {HttpResult::ConnectionError, "Could not start a transfer for " + UrlForLog(url_)};
    }
    char curlError[CURL_ERROR_SIZE] = {};
    CURL* h = easy.get();
    Curl().easy_setopt(h, CURLOPT_URL, url_.c_str());
    Curl().easy_setopt(h, CURLOPT_ERRORBUFFER, curlError);
    Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    Curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // The whole transfer, however slowly the bytes come: a server dripping a
    // byte a second passes the low-speed test above forever.
    Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, deadlineMs_);
    Curl().easy_setopt(h, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    // A server that announces too long a body is refused before it sends
    // one; one that does not say is counted in OnBody.
    Curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    // Signals cannot be used for timeouts on a worker thread.
    Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(h, CURLOPT_USERAGENT, "AddonShelf/1.0");
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlDownload::OnBody);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlDownload::OnHeader);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlDownload::OnProgress);
    Curl().easy_setopt(h, CURLOPT_XFERINFODATA, this);
    Curl().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    easy_ = h;

    const CURLcode code = Perform(h);
    long status = 0;
    Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    status_.store(status);

    if (cancel_.load()) return {HttpResult::ConnectionError, "Cancelled"};
    // Checked first: a refused error body ends the transfer with a write
    // error, but the server's answer is what went wrong.
    if (status >= 400) return {HttpResult::ProtocolError, StatusText(status)};
    if (!writeError_.empty()) return {HttpResult::DataProcessingError, writeError_};
    if (code == CURLE_FILESIZE_EXCEEDED) return {HttpResult::DataProcessingError, TooLarge()};
    if (code != CURLE_OK) {
      std::string text = curlError[0] ? curlError : Curl().easy_strerror(code);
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
    if (Curl().multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    int running = 1;
    while (running > 0 && !cancel_.load()) {
      if (Curl().multi_perform(multi, &running) != CURLM_OK) break;
      if (running == 0 || cancel_.load()) break;
      if (Curl().multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
    }
    CURLcode code = cancel_.load() ? CURLE_ABORTED_BY_CALLBACK : CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        code = message->data.result;
      }
    }
    Curl().multi_remove_handle(multi, easy);
    return code;
  }

  std::string StatusText(long status) const {
    // "HTTP/1.1 404 Not Found" when the server gave a reason phrase; HTTP/2
    // has none, so the code alone then.
    const auto spaces = std::count(statusLine_.begin(), statusLine_.end(), ' ');
    if (spaces >= 2) return statusLine_;
    return "HTTP error " + std::to_string(status);
  }

  std::string TooLarge() const {
    return "The download of " + UrlForLog(url_) + " is larger than the " +
           std::to_string(maxBytes_) + " bytes allowed";
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* download = static_cast<CurlDownload*>(self);
    const size_t total = size * count;
    long status = 0;
    Curl().easy_getinfo(download->easy_, CURLINFO_RESPONSE_CODE, &status);
    // An error page is not the file: stop reading it.
    if (status >= 400) return 0;
    // Counted here too: a body without a length (chunked, or cut by the
    // server's close) never meets curl's own bound.
    if (total > download->maxBytes_ - download->received_) {
      download->writeError_ = download->TooLarge();
      return 0;
    }
    download->received_ += total;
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
    Curl().easy_getinfo(download->easy_, CURLINFO_RESPONSE_CODE, &status);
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
  std::uint64_t maxBytes_ = 0;
  std::shared_ptr<std::atomic<int>> active_;
  MultiHandle multi_;

  // Worker-only state.
  CURL* easy_ = nullptr;
  UniqueFd out_;
  bool created_ = false;
  std::uint64_t received_ = 0;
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

CurlHttpClient::CurlHttpClient(const DownloadOptions& options)
    : deadlineMs_(static_cast<long>(
          std::clamp(options.deadlineSeconds, 0.001, DownloadOptions::kMaxDeadlineSeconds) * 1000)),
      maxBytes_(std::max<std::uint64_t>(1, options.maxBytes)),
      active_(std::make_shared<std::atomic<int>>(0)) {}

std::unique_ptr<HttpDownload> CurlHttpClient::Download(const std::string& url,
                                                       const std::string& bodyPath,
                                                       std::uint64_t expectedBytes) {
  std::string why;
  if (!LoadCurl(why) || !IsFetchableUrl(url, why)) {
    return std::make_unique<CurlDownload>(HttpResult::ConnectionError, std::move(why));
  }
  const std::uint64_t bound = expectedBytes > 0 ? expectedBytes : maxBytes_;
  return std::make_unique<CurlDownload>(url, bodyPath, deadlineMs_, bound, active_);
}

}  // namespace Platform::Desktop
