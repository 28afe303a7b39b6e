// The download road's handling of what a server answers: the input is the
// server's whole raw HTTP response, served once over 127.0.0.1 to the real
// HTTP client, with the download task polling it on the frame loop. Whatever
// arrives, the task ends, and it leaves either the finished file under its
// name (success) or nothing at all, no temporary included. The one body that
// may succeed is kAddon, whose SHA-256 goes with the URL.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "backends/desktop/curl_http_client.h"
#include "backends/desktop/storage/desktop_file_system.h"
#include "engine/engine.h"
#include "engine/sha256.h"
#include "fuzz_support.h"
#include "install/file_downloader.h"

namespace {

// A zip's local header and a few bytes: what the seeds that succeed serve.
constexpr std::string_view kAddon("PK\x03\x04xxxxxxxxxxxx", 16);

int ListeningSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::abort();
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Answers every request with `response`, after reading the request's head,
// until a byte arrives on `stop`: a redirect to itself comes back here too.
void Serve(int listener, const std::string& response, int stop) {
  for (;;) {
    pollfd ready[2] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}};
    if (::poll(ready, 2, -1) <= 0) continue;
    if (ready[1].revents != 0) return;
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t sent = 0;
    while (sent < response.size()) {
      const ssize_t n =
          ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int port = 0;
  static const int listener = ListeningSocket(port);
  static Platform::Desktop::CurlHttpClient http;
  static Platform::Desktop::DesktopFileSystem files;
  static Platform::Engine engine{[] {
    Platform::Services services;
    services.http = &http;
    services.files = &files;
    return services;
  }()};
  static Platform::Event<float> progress;
  static const std::string addonSha256 = Platform::Sha256::Of(kAddon);

  const std::string folder = FuzzSupport::ScratchDir() + "/addons";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/01_Castle.mcpack";

  const std::string response(reinterpret_cast<const char*>(data), size);
  int stop[2];
  if (::pipe2(stop, O_CLOEXEC) != 0) std::abort();
  std::thread server(Serve, listener, std::cref(response), stop[0]);
  int outcome = -1;  // -1 running, 0 failed, 1 succeeded
  engine.tasks().Start(Template_28::Core::FileDownloaderJob(
                           http, files, progress, "http://127.0.0.1:" + std::to_string(port) + "/a",
                           path, addonSha256, [&outcome](bool ok) { outcome = ok ? 1 : 0; }),
                       nullptr, "fuzz download");
  // The task polls every 0.1 s of game time; the transfer runs on real time.
  while (outcome < 0) {
    engine.RunFrame(0.1f);
    if (outcome < 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  engine.RunFrame(0.1f);  // the task ends and lets its request go
  (void)!::write(stop[1], "x", 1);
  server.join();
  ::close(stop[0]);
  ::close(stop[1]);

  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++entries;
    FuzzSupport::Require(outcome == 1 && entry.path() == path, "only the finished file is left");
    FuzzSupport::Require(entry.is_regular_file(), "the file is a regular file");
    FuzzSupport::Require(Platform::Sha256OfFile(path) == addonSha256,
                         "the finished file is the add-on its hash names");
  }
  FuzzSupport::Require(entries == (outcome == 1 ? 1u : 0u),
                       "success leaves the file, failure none");
  FuzzSupport::Require(http.ActiveTransfers() == 0, "no transfer outlives its task");
  return 0;
}
