#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/curl_http_client.h"
#include "support/local_http_server.h"
#include "support/scratch_dir.h"

namespace {

using Platform::HttpDownload;
using Platform::HttpResult;
using Platform::Desktop::CurlHttpClient;

// Several transfers at once, polled from this thread as the frame loop
// would, with every other one destroyed while it may still be running.
TEST(CurlHttpClientConcurrencyTest, ParallelDownloadsPolledAndCancelledFromAnotherThread) {
  DesktopTest::ScratchDir dir;
  TestSupport::LocalHttpServer server;
  constexpr int kDownloads = 8;
  std::vector<std::string> bodies;
  for (int i = 0; i < kDownloads; ++i) {
    bodies.push_back(std::string(256 * 1024 + i, static_cast<char>('a' + i)));
    server.ServeText("/file" + std::to_string(i), bodies.back());
  }

  CurlHttpClient client;
  std::vector<std::unique_ptr<HttpDownload>> downloads;
  for (int i = 0; i < kDownloads; ++i) {
    downloads.push_back(client.Download(server.Url("/file" + std::to_string(i)),
                                        dir.File("body" + std::to_string(i)), 0));
  }
  for (int i = 1; i < kDownloads; i += 2) downloads[i].reset();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    bool allDone = true;
    for (const auto& d : downloads) {
      if (!d) continue;
      const float progress = d->Progress();
      EXPECT_TRUE(progress >= 0.0f && progress <= 1.0f);
      d->Error();
      d->StatusCode();
      allDone = allDone && d->IsDone();
    }
    if (allDone || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  for (int i = 0; i < kDownloads; i += 2) {
    ASSERT_TRUE(downloads[i]->IsDone());
    EXPECT_EQ(downloads[i]->Result(), HttpResult::Success) << downloads[i]->Error();
    EXPECT_EQ(dir.Read("body" + std::to_string(i)), bodies[i]);
  }
  EXPECT_EQ(client.ActiveTransfers(), 0);
  // A cancelled download leaves nothing; one that finished first keeps its
  // complete file.
  for (int i = 1; i < kDownloads; i += 2) {
    const std::string left = dir.Read("body" + std::to_string(i));
    EXPECT_TRUE(left.empty() || left == bodies[i]) << i;
  }
}

}  // namespace
