#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/sha256.h"

namespace AddonShelf {
namespace {

constexpr const char kRaise[] = "raise\n";

// An abstract socket address: a NUL, then the name.
sockaddr_un AddressOf(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t size = std::min(name.size(), sizeof(address.sun_path) - 1);
  std::memcpy(address.sun_path + 1, name.data(), size);
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
  return address;
}

}  // namespace

std::string SingleInstance::SocketName(const std::string& dataDir) {
  std::error_code ignored;
  std::filesystem::path path = std::filesystem::weakly_canonical(dataDir, ignored);
  if (path.empty()) path = dataDir;
  return "addonshelf-" + Platform::Sha256::Of(path.string()).substr(0, 32);
}

std::unique_ptr<SingleInstance> SingleInstance::Acquire(const std::string& dataDir,
                                                        std::function<void()> onRaise) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance());
  const std::string lockPath = dataDir + "/" + kLockFile;
  instance->lock_ =
      Platform::Desktop::UniqueFd(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!instance->lock_) {
    instance->detail_ = "cannot open " + lockPath + " (" + std::strerror(errno) +
                        "); a second start will not find this one";
    return instance;
  }
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(SocketName(dataDir), length);
  if (flock(instance->lock_.get(), LOCK_EX | LOCK_NB) != 0) {
    instance->outcome_ = Outcome::AlreadyRunning;
    Platform::Desktop::UniqueFd client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const bool told =
        client && connect(client.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        send(client.get(), kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kRaise - 1);
    instance->detail_ = told ? "Addon Shelf is already running with the data folder " + dataDir +
                                   "; its window was brought to the front"
                             : "Addon Shelf is already running with the data folder " + dataDir +
                                   " (it did not answer)";
    instance->lock_ = {};
    return instance;
  }
  instance->outcome_ = Outcome::First;
  instance->onRaise_ = std::move(onRaise);
  instance->socket_ = Platform::Desktop::UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  int pipeFds[2];
  if (!instance->socket_ ||
      bind(instance->socket_.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      listen(instance->socket_.get(), 4) != 0 || pipe2(pipeFds, O_CLOEXEC) != 0) {
    // The lock still keeps a second start from rotating this one's log; it
    // just cannot raise this window.
    instance->detail_ =
        std::string("cannot listen for later starts (") + std::strerror(errno) + ")";
    instance->socket_ = {};
    return instance;
  }
  instance->stopRead_ = Platform::Desktop::UniqueFd(pipeFds[0]);
  instance->stopWrite_ = Platform::Desktop::UniqueFd(pipeFds[1]);
  instance->listener_ = std::thread([raw = instance.get()] { raw->Listen(); });
  return instance;
}

void SingleInstance::Listen() {
  while (true) {
    pollfd fds[2] = {{socket_.get(), POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    Platform::Desktop::UniqueFd client(accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client) continue;
    // A later start says one short word; anything else is not one of ours.
    char buffer[sizeof kRaise] = {};
    pollfd in{client.get(), POLLIN, 0};
    if (poll(&in, 1, 1000) <= 0) continue;
    const ssize_t got = recv(client.get(), buffer, sizeof buffer - 1, 0);
    if (got == static_cast<ssize_t>(sizeof kRaise - 1) &&
        std::memcmp(buffer, kRaise, sizeof kRaise - 1) == 0 && onRaise_) {
      onRaise_();
    }
  }
}

SingleInstance::~SingleInstance() {
  if (listener_.joinable()) {
    const char stop = 1;
    (void)!write(stopWrite_.get(), &stop, 1);
    listener_.join();
  }
}

}  // namespace AddonShelf
