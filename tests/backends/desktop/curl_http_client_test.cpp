#include "backends/desktop/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/sha256.h"
#include "support/local_http_server.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::HttpDownload;
using Platform::HttpResult;
using Platform::Desktop::CurlHttpClient;
using TestSupport::LocalHttpServer;

std::string RandomBody(std::size_t size) {
  std::mt19937 engine(42);
  std::string body(size, '\0');
  for (char& c : body) c = static_cast<char>(engine());
  return body;
}

// A port on 127.0.0.1 that nothing listens on: bound by the kernel's
// choice, then released.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Serves body in pieces of chunk bytes, announcing length (which may be
// more than the body has) and giving up after the body when it is short.
httplib::Server::Handler Streaming(std::string body, std::size_t length, std::size_t chunk) {
  return [body = std::move(body), length, chunk](const httplib::Request&,
                                                 httplib::Response& response) {
    response.set_content_provider(
        length, "application/octet-stream",
        [body, chunk](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset >= body.size()) return false;  // cut the connection
          const std::size_t n = std::min(chunk, body.size() - offset);
          sink.write(body.data() + offset, n);
          return true;
        });
  };
}

class CurlHttpClientTest : public ::testing::Test {
 protected:
  void WaitUntilDone(const HttpDownload& download) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(download.IsDone());
  }

  ScratchDir dir;
  LocalHttpServer server;
  CurlHttpClient client;
  std::string bodyPath = dir.File("body.part");
};

bool CurlIsMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libcurl") != std::string::npos) return true;
  }
  return false;
}

// libcurl and the libraries under it are mapped by the first download, not
// by making the client. Run in a fresh copy of this program, as an earlier
// test may have downloaded already.
TEST(CurlHttpClientLoading, LibcurlIsLoadedByTheFirstDownloadOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int code = 0;
        if (CurlIsMapped()) code = 2;
        {
          CurlHttpClient client;
          if (code == 0 && CurlIsMapped()) code = 3;
          ScratchDir dir;
          auto download = client.Download("ftp://example.invalid/x", dir.File("x"), 0);
          if (code == 0 && download->Result() != HttpResult::ConnectionError) code = 4;
          if (code == 0 && !CurlIsMapped()) code = 5;
        }
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CurlHttpClientTest, DownloadsTheBodyIntoTheFileWithProgressReachingOne) {
  const std::string body = RandomBody((3 << 20) + 17);
  server.Get("/addon.mcpack", Streaming(body, body.size(), 64 * 1024));

  auto download = client.Download(server.Url("/addon.mcpack"), bodyPath, 0);
  std::vector<float> seen;
  while (!download->IsDone()) {
    seen.push_back(download->Progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  EXPECT_EQ(download->Result(), HttpResult::Success) << download->Error();
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(download->StatusCode(), 200);
  EXPECT_EQ(download->Progress(), 1.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  for (float p : seen) EXPECT_TRUE(p >= 0.0f && p <= 1.0f) << p;
  EXPECT_EQ(client.ActiveTransfers(), 0);
  EXPECT_EQ(dir.Read("body.part"), body);
  EXPECT_EQ(download->Sha256(), Platform::Sha256::Of(body)) << "of what was written";
}

TEST_F(CurlHttpClientTest, FollowsARedirect) {
  server.ServeText("/new", "the new body");
  server.Get("/old", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/new");
  });

  auto download = client.Download(server.Url("/old"), bodyPath, 0);
  WaitUntilDone(*download);

  EXPECT_EQ(download->Result(), HttpResult::Success) << download->Error();
  EXPECT_EQ(download->StatusCode(), 200);
  EXPECT_EQ(dir.Read("body.part"), "the new body");
}

TEST_F(CurlHttpClientTest, FailedDownloadsReportWhyAndLeaveNoFile) {
  const std::string part = RandomBody(200000);
  server.Get("/boom", [](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.set_content("server trouble", "text/plain");
  });
  server.Get("/short", Streaming(part, part.size() * 2, 32 * 1024));
  server.Get("/cut-chunked", [part](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [part](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= part.size()) return false;  // no final chunk
          sink.write(part.data() + offset, std::min<std::size_t>(16 * 1024, part.size() - offset));
          return true;
        });
  });
  server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/loop");
  });
  server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file:///etc/passwd");
  });

  struct Case {
    std::string url;
    HttpResult result;
    long status;          // -1: not checked
    std::string inError;  // a fragment of Error()
  };
  const std::vector<Case> cases = {
      {server.Url("/missing"), HttpResult::ProtocolError, 404, "404 Not Found"},
      {server.Url("/boom"), HttpResult::ProtocolError, 500, "500"},
      {server.Url("/short"), HttpResult::ConnectionError, 200, "/short"},
      {server.Url("/cut-chunked"), HttpResult::ConnectionError, 200, "/cut-chunked"},
      {server.Url("/loop"), HttpResult::ConnectionError, -1, "redirect"},
      {server.Url("/to-file"), HttpResult::ConnectionError, -1, "/to-file"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", HttpResult::ConnectionError, 0,
       "127.0.0.1"},
  };
  for (const auto& c : cases) {
    auto download = client.Download(c.url, bodyPath, 0);
    WaitUntilDone(*download);
    EXPECT_EQ(download->Result(), c.result) << c.url << ": " << download->Error();
    if (c.status >= 0) {
      EXPECT_EQ(download->StatusCode(), c.status) << c.url;
    }
    EXPECT_NE(download->Error().find(c.inError), std::string::npos)
        << c.url << ": " << download->Error();
    EXPECT_TRUE(dir.List().empty()) << c.url;
    EXPECT_EQ(download->Sha256(), "") << c.url;
    EXPECT_EQ(client.ActiveTransfers(), 0);
  }
  // At most five redirects are followed: six requests in all.
  EXPECT_EQ(server.RequestCount("/loop"), 6);
}

TEST_F(CurlHttpClientTest, RefusesOtherSchemesWithoutStarting) {
  for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/addon.zip",
                                "gopher://127.0.0.1/", "no scheme", ""}) {
    auto download = client.Download(url, bodyPath, 0);
    ASSERT_TRUE(download->IsDone()) << url;
    EXPECT_EQ(download->Result(), HttpResult::ConnectionError) << url;
    EXPECT_NE(download->Error().find(url), std::string::npos) << download->Error();
    EXPECT_EQ(download->StatusCode(), 0);
    EXPECT_TRUE(dir.List().empty()) << url;
  }
}

// A byte every 20 ms keeps any low-speed limit happy; the deadline of the
// whole transfer still ends it. The server stops by itself after 200 bytes.
TEST_F(CurlHttpClientTest, TheDeadlineEndsATransferThatKeepsTrickling) {
  // Shared with the server's thread, which may still be dripping its next
  // byte after the client has given up and this test has returned.
  auto sent = std::make_shared<std::atomic<int>>(0);
  server.Get("/drip", [sent](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [sent](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= 200) {
            sink.done();
            return true;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          sent->fetch_add(1);
          return sink.write("x", 1);
        });
  });
  CurlHttpClient impatient({.deadlineSeconds = 0.3});

  auto download = impatient.Download(server.Url("/drip"), bodyPath, 0);
  WaitUntilDone(*download);

  EXPECT_EQ(download->Result(), HttpResult::ConnectionError);
  EXPECT_NE(download->Error().find("timed out"), std::string::npos) << download->Error();
  EXPECT_LT(sent->load(), 200);
  EXPECT_TRUE(dir.List().empty());
}

// A body is bounded by the size its caller expects, else by the configured
// maximum: the server's announced length is refused before the body comes,
// and a body without one (chunked, possibly endless) is cut off at the bound.
// Either way the reason is told and nothing stays on disk.
TEST_F(CurlHttpClientTest, ABodyPastItsBoundFailsSayingSoAndLeavesNothing) {
  constexpr std::size_t kBound = 64 * 1024;
  const std::string body = RandomBody(kBound);
  const std::string longer = RandomBody(kBound + 1);
  server.Get("/exact", Streaming(body, body.size(), 16 * 1024));
  server.Get("/announced", Streaming(longer, longer.size(), 16 * 1024));
  server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [](std::size_t, httplib::DataSink& sink) {
                                            const std::string piece(8192, 'x');
                                            return sink.write(piece.data(), piece.size());
                                          });
  });
  CurlHttpClient bounded({.maxBytes = kBound});
  struct Case {
    const char* what;
    CurlHttpClient* client;
    std::string path;
    std::uint64_t expectedBytes;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"exactly the configured bound", &bounded, "/exact", 0, true},
      {"exactly the expected size", &client, "/exact", kBound, true},
      {"an announced length past the configured bound", &bounded, "/announced", 0, false},
      {"an announced length past the expected size", &client, "/announced", kBound, false},
      {"an endless body, configured bound", &bounded, "/endless", 0, false},
      {"an endless body, expected size", &client, "/endless", kBound, false},
      {"an expected size under the configured bound", &bounded, "/exact", kBound - 1, false},
  };
  for (const auto& c : cases) {
    auto download = c.client->Download(server.Url(c.path), bodyPath, c.expectedBytes);
    WaitUntilDone(*download);
    if (c.ok) {
      EXPECT_EQ(download->Result(), HttpResult::Success) << c.what << ": " << download->Error();
      EXPECT_EQ(dir.Read("body.part"), body) << c.what;
      std::remove(bodyPath.c_str());
      continue;
    }
    const std::uint64_t bound = c.expectedBytes > 0 ? c.expectedBytes : kBound;
    EXPECT_EQ(download->Result(), HttpResult::DataProcessingError) << c.what;
    EXPECT_NE(
        download->Error().find("is larger than the " + std::to_string(bound) + " bytes allowed"),
        std::string::npos)
        << c.what << ": " << download->Error();
    EXPECT_TRUE(dir.List().empty()) << c.what;
  }
}

TEST_F(CurlHttpClientTest, CredentialsInTheUrlNeverReachTheErrorText) {
  const std::string part = RandomBody(50000);
  server.Get("/short", Streaming(part, part.size() * 2, 16 * 1024));
  const std::string credentials = "reader:s3cret@";
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const std::vector<std::string> urls = {
      "http://" + credentials + host + "/missing",
      "http://" + credentials + host + "/short",
      "http://" + credentials + "127.0.0.1:" + std::to_string(ClosedPort()) + "/x",
      "ftp://" + credentials + host + "/addon.zip",
      "http://" + credentials + "[::1/x",
  };
  for (const auto& url : urls) {
    auto download = client.Download(url, bodyPath, 0);
    WaitUntilDone(*download);
    ASSERT_NE(download->Result(), HttpResult::Success) << url;
    const std::string error = download->Error();
    EXPECT_FALSE(error.empty()) << url;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    EXPECT_EQ(error.find("reader"), std::string::npos) << error;
  }
}

TEST_F(CurlHttpClientTest, UnwritableBodyPathIsADataProcessingError) {
  server.ServeText("/file", "content");
  auto download = client.Download(server.Url("/file"), dir.File("no/such/folder/body.part"), 0);
  WaitUntilDone(*download);
  EXPECT_EQ(download->Result(), HttpResult::DataProcessingError);
  EXPECT_NE(download->Error().find("no/such/folder/body.part"), std::string::npos)
      << download->Error();
}

TEST_F(CurlHttpClientTest, DestroyingARunningDownloadCancelsItAndRemovesTheFile) {
  // Shared with the server thread, which may look at it after this test body
  // is gone; set on every way out so the server can always stop.
  auto release = std::make_shared<std::atomic<bool>>(false);
  struct ReleaseOnExit {
    std::shared_ptr<std::atomic<bool>> flag;
    ~ReleaseOnExit() { flag->store(true); }
  } releaseOnExit{release};
  server.Get("/stalls", [release](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        1 << 20, "application/octet-stream",
        [release](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset == 0) {
            sink.write("first bytes", 11);
            return true;
          }
          while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        });
  });

  auto download = client.Download(server.Url("/stalls"), bodyPath, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (dir.Read("body.part").size() < 11 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(dir.Read("body.part"), "first bytes");
  EXPECT_FALSE(download->IsDone());
  EXPECT_EQ(download->Result(), HttpResult::InProgress);
  EXPECT_EQ(client.ActiveTransfers(), 1);

  download.reset();

  EXPECT_TRUE(dir.List().empty());
  EXPECT_EQ(client.ActiveTransfers(), 0);
}

}  // namespace
