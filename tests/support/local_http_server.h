#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

// An HTTP server on 127.0.0.1 on a free port, serving from its own thread
// while it lives. Handlers are looked up by exact path and may be added at
// any time, also while requests are being served; an unknown path gets 404.
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Get(const std::string& path, httplib::Server::Handler handler);
  // Answers path with a fixed body.
  void ServeText(const std::string& path, std::string body,
                 std::string contentType = "application/octet-stream");

  int port() const { return port_; }
  // "http://127.0.0.1:<port><path>"
  std::string Url(const std::string& path) const;
  // Requests received so far for a path.
  int RequestCount(const std::string& path) const;

 private:
  void Dispatch(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, httplib::Server::Handler> handlers_;
  std::map<std::string, int> counts_;
};

}  // namespace TestSupport
