#include "support/local_http_server.h"

#include <chrono>
#include <stdexcept>

namespace TestSupport {

LocalHttpServer::LocalHttpServer() {
  // One catch-all route that dispatches under our lock, so that tests can
  // add handlers after the server thread has started reading its routes.
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Dispatch(request, response);
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ < 0) throw std::runtime_error("LocalHttpServer: could not bind 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the listen loop runs would be lost, so wait for it.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  server_.stop();
  thread_.join();
}

void LocalHttpServer::Get(const std::string& path, httplib::Server::Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[path] = std::move(handler);
}

void LocalHttpServer::ServeText(const std::string& path, std::string body,
                                std::string contentType) {
  Get(path, [body = std::move(body), contentType = std::move(contentType)](
                const httplib::Request&, httplib::Response& response) {
    response.set_content(body, contentType.c_str());
  });
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

void LocalHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  httplib::Server::Handler handler;
  {
    std::lock_guard lock(mutex_);
    ++counts_[request.path];
    const auto it = handlers_.find(request.path);
    if (it != handlers_.end()) handler = it->second;
  }
  if (!handler) {
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  handler(request, response);
}

}  // namespace TestSupport
