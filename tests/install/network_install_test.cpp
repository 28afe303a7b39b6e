// The network install: an add-on already in the folder, downloads against a
// real HTTP server on 127.0.0.1 (bad bodies, a dripping server, credentials
// in the URL), and the poll pacing with a scripted client.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/curl_http_client.h"
#include "engine/log.h"
#include "engine/sha256.h"
#include "install/minecraft_plugin.h"
#include "platform/http.h"
#include "support/bridge_fixture.h"
#include "support/local_http_server.h"

namespace {

namespace fs = std::filesystem;
using Template_28::Core::MinecraftPlugin;
using TestSupport::BridgeFixture;
using TestSupport::LocalHttpServer;
using Sha256 = Platform::Sha256;

constexpr const char* kMod = "05_Tower.mcpack";
constexpr const char* kProvider = "com.addonshelf.app.provider";

// Everything the bridge reports, in one journal with the settings writes and
// the plugin calls, so the order across them can be checked.
struct Watch {
  explicit Watch(BridgeFixture& fixture) : f(fixture) {
    bridge = MinecraftPlugin::Instance();
    bridge->OnDownloadProgress.Add([this](float p) {
      progress.push_back(p);
      progressTimes.push_back(this->f.engine->time().time);
      this->f.journal.push_back("progress");
    });
    bridge->OnDownloadCompleted.Add([this](bool ok) {
      completed.push_back(ok);
      this->f.journal.push_back(ok ? "completed true" : "completed false");
    });
    f.plugin->onCall = [this](const TestSupport::RecordingJavaPlugin::Call& call) {
      if (call.method == "ApplyMod") this->f.journal.push_back("ApplyMod");
    };
  }

  // The journal without the progress lines.
  std::vector<std::string> Outcome() const {
    std::vector<std::string> out;
    for (const auto& line : f.journal) {
      if (line != "progress") out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    if (!fs::exists(f.AddonsPath())) return names;
    for (const auto& e : fs::directory_iterator(f.AddonsPath())) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }

  BridgeFixture& f;
  MinecraftPlugin* bridge = nullptr;
  std::vector<float> progress;
  std::vector<double> progressTimes;  // game time of each report
  std::vector<bool> completed;
};

// Starts as every zip archive does; only the hash tells it from the real one.
std::string Body(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 23);
  body.replace(0, 4, "PK\x03\x04", 4);
  return body;
}

bool AnyLogLineHas(const Platform::LogCapture& log, const std::string& fragment) {
  for (const auto& line : log.Lines()) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// Serves body in small pieces with a pause between them, so that several
// polls see the transfer running.
void ServeSlowly(LocalHttpServer& server, const std::string& path, std::string body) {
  server.Get(path, [body = std::move(body)](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(body.size(), "application/octet-stream",
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    const std::size_t n =
                                        std::min<std::size_t>(16 * 1024, body.size() - offset);
                                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                    sink.write(body.data() + offset, n);
                                    return true;
                                  });
  });
}

TEST(NetworkInstall, AnAddonAlreadyInTheFolderIsAppliedAtOnce) {
  BridgeFixture f;
  LocalHttpServer server;
  server.ServeText("/tower", "new bytes");
  Watch w(f);
  f.data.Write(std::string("addons/") + kMod, "old bytes");

  w.bridge->AddModFromNetwork(server.Url("/tower"), kMod, Sha256::Of("old bytes"));

  EXPECT_EQ(f.plugin->ApplyModArgs(),
            (std::vector<std::vector<std::string>>{{f.AddonsPath() + kMod, "", kProvider}}));
  f.Frames(5);
  EXPECT_EQ(server.RequestCount("/tower"), 0);
  EXPECT_TRUE(w.progress.empty());
  EXPECT_TRUE(w.completed.empty());
  EXPECT_FALSE(f.settings.HasKey("lastModName"));
  EXPECT_EQ(f.data.Read(std::string("addons/") + kMod), "old bytes");
}

TEST(NetworkInstall, ASuccessfulDownloadReportsProgressThenCompletesThenStoresThenApplies) {
  const struct {
    const char* what;
    const char* requested;  // the path asked for; "/tower" serves the body
  } cases[] = {{"direct", "/tower"}, {"through a redirect", "/moved"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BridgeFixture f;
    LocalHttpServer server;
    const std::string body = Body(1 << 20);
    ServeSlowly(server, "/tower", body);
    server.Get("/moved", [&server](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(server.Url("/tower"), 302);
    });
    Watch w(f);

    w.bridge->AddModFromNetwork(server.Url(c.requested), kMod, Sha256::Of(body));
    EXPECT_TRUE(fs::is_directory(f.AddonsPath())) << "made before the existence test";
    EXPECT_EQ(w.progress.size(), 1u) << "the first report comes at once after sending";
    ASSERT_TRUE(f.RunUntil([&] { return !w.completed.empty(); }));

    EXPECT_EQ(w.Outcome(),
              (std::vector<std::string>{"completed true", std::string("set lastModName=") + kMod,
                                        "ApplyMod"}));
    EXPECT_EQ(f.plugin->ApplyModArgs(),
              (std::vector<std::vector<std::string>>{{f.AddonsPath() + kMod, "", kProvider}}));
    EXPECT_GE(w.progress.size(), 2u) << "several polls saw the transfer running";
    for (std::size_t i = 0; i < w.progress.size(); ++i) {
      EXPECT_GE(w.progress[i], 0.0f);
      EXPECT_LE(w.progress[i], 1.0f);
      if (i > 0) {
        EXPECT_GE(w.progress[i], w.progress[i - 1]);
      }
    }
    EXPECT_EQ(f.journal.back(), "ApplyMod") << "no progress after the end";
    EXPECT_EQ(f.data.Read(std::string("addons/") + kMod), body);
    EXPECT_EQ(w.FolderEntries(), std::vector<std::string>{kMod}) << "no temporary left";
  }
}

TEST(NetworkInstall, AFailedDownloadReportsFalseAndLeavesNothing) {
  LocalHttpServer server;
  server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
    response.status = 404;
    response.set_content("no such add-on", "text/plain");
  });
  server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.set_content("server trouble", "text/plain");
  });
  const std::string half = Body(64 * 1024);
  server.Get("/cut", [half](const httplib::Request&, httplib::Response& response) {
    // Promises twice what it sends, then drops the connection.
    response.set_content_provider(half.size() * 2, "application/octet-stream",
                                  [half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset >= half.size()) return false;
                                    sink.write(half.data(), half.size());
                                    return true;
                                  });
  });
  int refusedPort = 0;
  {
    LocalHttpServer gone;
    refusedPort = gone.port();
  }

  const std::string addon = Body(4096);
  server.ServeText("/addon", addon);
  server.ServeText("/empty", "");
  server.Get("/no-content",
             [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  server.ServeText("/page", "<html><body>Download your add-on here</body></html>", "text/html");
  const std::string hash = Sha256::Of(addon);
  // Credentials in a URL are the user's secret: they reach the server, never
  // the log.
  const std::string secretHost = "reader:s3cret@127.0.0.1:" + std::to_string(server.port());

  const struct {
    const char* what;
    std::string url;
    std::string sha256;
  } cases[] = {
      {"404", "http://" + secretHost + "/missing", hash},
      {"500", server.Url("/broken"), hash},
      {"closed mid-body", server.Url("/cut"), hash},
      {"connection refused",
       "http://reader:s3cret@127.0.0.1:" + std::to_string(refusedPort) + "/tower", hash},
      {"not http", "file:///etc/hostname", hash},
      {"not http, with credentials", "ftp://reader:s3cret@127.0.0.1/tower", hash},
      {"200 with an empty body", "http://" + secretHost + "/empty", Sha256::Of("")},
      {"204", server.Url("/no-content"), Sha256::Of("")},
      {"a page, not an archive", server.Url("/page"), hash},
      {"another add-on than the one asked for", "http://" + secretHost + "/addon",
       Sha256::Of(Body(4095))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BridgeFixture f;
    Watch w(f);
    Platform::LogCapture log;

    w.bridge->AddModFromNetwork(c.url, kMod, c.sha256);
    ASSERT_TRUE(f.RunUntil([&] { return !w.completed.empty(); }));
    f.Frames(3);

    EXPECT_EQ(w.Outcome(), std::vector<std::string>{"completed false"});
    EXPECT_FALSE(f.settings.HasKey("lastModName"));
    EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
    EXPECT_TRUE(w.FolderEntries().empty()) << "neither the add-on nor a temporary";
    bool logged = false;
    for (const auto& line : log.Lines()) {
      logged = logged || (line.level != Platform::LogLevel::Error && !line.text.empty());
    }
    EXPECT_TRUE(logged) << "why it failed is logged";
    EXPECT_FALSE(AnyLogLineHas(log, "s3cret"));
    EXPECT_FALSE(AnyLogLineHas(log, "reader"));
  }
}

TEST(NetworkInstall, AnAddonInTheFolderThatDoesNotMatchTheHashIsDownloadedAgain) {
  BridgeFixture f;
  LocalHttpServer server;
  const std::string body = Body(2048);
  server.ServeText("/tower", body);
  Watch w(f);
  f.data.Write(std::string("addons/") + kMod, "an older tower");

  w.bridge->AddModFromNetwork(server.Url("/tower"), kMod, Sha256::Of(body));
  ASSERT_TRUE(f.RunUntil([&] { return !w.completed.empty(); }));

  EXPECT_EQ(server.RequestCount("/tower"), 1);
  EXPECT_EQ(w.Outcome(),
            (std::vector<std::string>{"completed true", std::string("set lastModName=") + kMod,
                                      "ApplyMod"}));
  EXPECT_EQ(f.data.Read(std::string("addons/") + kMod), body);
}

// A server that sends a byte every 50 ms passes any low-speed test; only the
// deadline of the whole transfer ends it. The server gives up by itself after
// a few seconds, whatever the client does.
TEST(NetworkInstall, ADripFeedingServerIsCutOffByTheDeadline) {
  // Declared before the server so it outlives the server's threads.
  std::atomic<int> dripped{0};
  LocalHttpServer server;
  server.Get("/drip", [&dripped](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "application/octet-stream", [&dripped](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= 100) {
            sink.done();
            return true;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          dripped.fetch_add(1);
          return sink.write(offset == 0 ? "P" : "K", 1);
        });
  });
  Platform::Desktop::CurlHttpClient impatient({.deadlineSeconds = 0.5});
  BridgeFixture f(&impatient);
  Watch w(f);
  Platform::LogCapture log;

  w.bridge->AddModFromNetwork(server.Url("/drip"), kMod, Sha256::Of(Body(100)));
  ASSERT_TRUE(f.RunUntil([&] { return !w.completed.empty(); }));

  EXPECT_EQ(w.completed, std::vector<bool>{false});
  EXPECT_LT(dripped.load(), 100) << "cut off before the server was through";
  EXPECT_TRUE(log.Contains("timed out")) << "the log says why";
  EXPECT_TRUE(f.plugin->ApplyModArgs().empty());
  EXPECT_TRUE(w.FolderEntries().empty());
}

TEST(NetworkInstall, DestroyingTheBridgeMidDownloadLeavesNoTemporary) {
  BridgeFixture f;
  // Declared before the server so it outlives the server's threads.
  std::atomic<bool> release{false};
  LocalHttpServer server;
  server.Get("/stalls", [&release](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        1 << 20, "application/octet-stream",
        [&release](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset == 0) {
            sink.write("first bytes", 11);
            return true;
          }
          while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        });
  });
  Watch w(f);
  w.bridge->AddModFromNetwork(server.Url("/stalls"), kMod, Sha256::Of("first bytes"));
  f.Frames(3);
  f.engine->Destroy(w.bridge->gameObject());
  f.Frames(1);
  release.store(true);
  EXPECT_TRUE(w.FolderEntries().empty());
}

// A transfer that finishes after a scripted number of IsDone checks.
class ScriptedDownload final : public Platform::HttpDownload {
 public:
  static const std::string& Content() {
    static const std::string content = Body(64);
    return content;
  }
  ScriptedDownload(int runningChecks, std::string bodyPath) : left_(runningChecks) {
    std::ofstream(bodyPath, std::ios::binary) << Content();
  }
  bool IsDone() const override { return left_-- <= 0; }
  float Progress() const override { return 0.5f; }
  Platform::HttpResult Result() const override { return Platform::HttpResult::Success; }
  std::string Error() const override { return {}; }
  long StatusCode() const override { return 200; }
  std::string Sha256() const override { return Sha256::Of(Content()); }

 private:
  mutable int left_;
};

class ScriptedHttpClient final : public Platform::HttpClient {
 public:
  std::unique_ptr<Platform::HttpDownload> Download(const std::string&, const std::string& bodyPath,
                                                   std::uint64_t) override {
    return std::make_unique<ScriptedDownload>(runningChecks, bodyPath);
  }
  int ActiveTransfers() const override { return 0; }
  int runningChecks = 0;
};

TEST(NetworkInstall, ProgressIsRaisedOncePerPollWhileRunningAndNeverForTheFinalPoll) {
  for (int running : {0, 1, 4}) {
    SCOPED_TRACE(running);
    ScriptedHttpClient http;
    http.runningChecks = running;
    BridgeFixture f(&http);
    Watch w(f);

    w.bridge->AddModFromNetwork("http://example.invalid/tower", kMod,
                                Sha256::Of(ScriptedDownload::Content()));
    EXPECT_EQ(w.progress.size(), running > 0 ? 1u : 0u);
    // Frames of 0.05 s: a poll every second frame.
    for (int frame = 0; frame < 40 && w.completed.empty(); ++frame) f.Frames(1, 0.05f);

    EXPECT_EQ(w.progress.size(), static_cast<std::size_t>(running));
    for (std::size_t i = 1; i < w.progressTimes.size(); ++i) {
      EXPECT_NEAR(w.progressTimes[i] - w.progressTimes[i - 1], 0.1, 1e-6) << "polled every 0.1 s";
    }
    EXPECT_EQ(w.completed, std::vector<bool>{true});
    EXPECT_EQ(f.data.Read(std::string("addons/") + kMod), ScriptedDownload::Content());
  }
}

}  // namespace
