#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

enum class HttpResult {
  InProgress,
  Success,
  ConnectionError,      // refused, unreachable, timed out, cut short, bad URL
  ProtocolError,        // the server answered with an error status
  DataProcessingError,  // the body could not be written
};

// One GET whose body streams into a file. It runs on a worker of the client
// and is polled from the frame loop. Destroying it cancels a transfer that is
// still running and removes what it wrote.
class HttpDownload {
 public:
  virtual ~HttpDownload() = default;
  virtual bool IsDone() const = 0;
  virtual float Progress() const = 0;  // 0..1; 0 while the size is unknown
  virtual HttpResult Result() const = 0;
  virtual std::string Error() const = 0;  // text of the failure, empty on success
  virtual long StatusCode() const = 0;
  // The SHA-256 of the body as written (64 lowercase hexadecimal digits),
  // once the download has succeeded; empty before and on failure.
  virtual std::string Sha256() const = 0;
};

// The URL with any user name and password replaced by "***"
// ("https://***@host/path"), fit for a log line. Text that does not parse as
// a URL is cut the same way before an "@" in what would be its host part.
std::string UrlForLog(const std::string& url);

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts fetching url into the file bodyPath (created or replaced), which
  // is on disk (fsynced) when the download reports success. Only http and
  // https URLs are fetched; any other fails with ConnectionError. Error texts
  // never hold the user name or password a URL may carry. A body is bounded
  // by `expectedBytes` when the caller knows the file's size (0 when not), else
  // by the client's configured maximum: one that grows past it fails with
  // DataProcessingError saying so, and what was written goes.
  virtual std::unique_ptr<HttpDownload> Download(const std::string& url,
                                                 const std::string& bodyPath,
                                                 std::uint64_t expectedBytes) = 0;
  // Transfers in flight, for the automation's idle test.
  virtual int ActiveTransfers() const = 0;
};

}  // namespace Platform
