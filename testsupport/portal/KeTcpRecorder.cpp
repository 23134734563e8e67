/*
 * A background thread accepts loopback connections one after another and copies bytes both ways
 * between each client and the target port, storing the client's bytes under the lock before it
 * sends them on. The constructor starts that thread only once the listening port is known. The
 * destructor wakes it through a pipe that both poll calls watch, joins it and only then closes the
 * descriptors.
 */
#include "KeTcpRecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

KeTcpRecorder::KeTcpRecorder(int targetPort) : target_(targetPort) {
  // On this and the later early return port_ stays 0 and no thread runs; the destructor copes by
  // checking joinable() and skipping negative descriptors.
  if (pipe(wake_) != 0) return;
  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still zero, so bind picks a free one and getsockname reads it back.
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      listen(listen_, 8) != 0 ||
      getsockname(listen_, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { run(); });
}

KeTcpRecorder::~KeTcpRecorder() {
  // Nobody reads this byte, so the pipe stays readable: it ends a running relay first and then the
  // accept loop.
  if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  for (int fd : {listen_, wake_[0], wake_[1]})
    if (fd >= 0) close(fd);
}

std::vector<std::string> KeTcpRecorder::received() {
  std::lock_guard<std::mutex> g(lock_);
  return received_;
}

void KeTcpRecorder::run() {
  for (;;) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return;
    if (fds[1].revents) return;
    int client = accept(listen_, nullptr, nullptr);
    if (client < 0) continue;
    size_t index;
    {
      std::lock_guard<std::mutex> g(lock_);
      // The entry is made before relaying, so a connection that sends nothing still counts, as an
      // empty text.
      received_.emplace_back();
      index = received_.size() - 1;
    }
    relay(client, index);  // one connection at a time: the client posts in turn
    close(client);
  }
}

void KeTcpRecorder::relay(int client, size_t index) {
  int server = connectTo(target_);
  if (server < 0) return;
  bool clientOpen = true, serverOpen = true;
  char buf[16384];
  while (clientOpen || serverOpen) {
    // poll ignores negative descriptors, which silences a side that has already closed.
    pollfd fds[3] = {{clientOpen ? client : -1, POLLIN, 0},
                     {serverOpen ? server : -1, POLLIN, 0},
                     {wake_[0], POLLIN, 0}};
    if (poll(fds, 3, -1) < 0 || fds[2].revents) break;
    if (fds[0].revents) {
      ssize_t n = read(client, buf, sizeof buf);
      if (n <= 0) {
        clientOpen = false;
        // Passes on the client's end of input while the answer can still flow back.
        shutdown(server, SHUT_WR);
      } else {
        {
          std::lock_guard<std::mutex> g(lock_);
          received_[index].append(buf, static_cast<size_t>(n));
        }
        if (send(server, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
      }
    }
    if (fds[1].revents) {
      ssize_t n = read(server, buf, sizeof buf);
      if (n <= 0) {
        serverOpen = false;
        shutdown(client, SHUT_WR);
        if (!clientOpen) break;
      } else if (send(client, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) {
        break;
      }
    }
    if (!serverOpen) break;
  }
  close(server);
}
