/*
 * Starts tinyproxy as a child process with a configuration written for it and waits until its port
 * accepts a connection. port_ is set only then, while pid_ above 0 marks a child the destructor
 * has to end, even if the wait ran out.
 */
#include "ke_tinyproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ke_tempdir.h"

extern char **environ;

namespace {

// A port the system hands out now; tinyproxy takes it over right after.
int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = -1;
  // sin_port is still 0 from the initialiser, which makes the kernel choose a port; getsockname
  // reads back which one.
  if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

bool accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

}  // namespace

KeTinyproxy::KeTinyproxy(const std::string &user, const std::string &password)
    : dir_(std::make_unique<KeTempDir>()) {
  int port = freePort();
  if (port <= 0) return;
  std::string conf = dir_->file("tinyproxy.conf");
  ke_write_file(conf, "Port " + std::to_string(port) +
                          "\nListen 127.0.0.1\nTimeout 10\nMaxClients 20\nAllow 127.0.0.1\n"
                          "BasicAuth " + user + " " + password +
                          "\nLogLevel Info\nLogFile \"" + dir_->file("tinyproxy.log") +
                          "\"\nDisableViaHeader Yes\n");
  // With "-d" tinyproxy stays in the foreground, so pid_ is the proxy itself and not a parent that
  // has already exited.
  const char *argv[] = {"tinyproxy", "-d", "-c", conf.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid_, "tinyproxy", &actions, nullptr, const_cast<char **>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    pid_ = -1;
    return;
  }
  // Ready when its port accepts; it usually does within a few milliseconds.
  for (int i = 0; i < 1000; ++i) {
    if (accepts(port)) {
      port_ = port;
      return;
    }
    // WNOHANG gives 0 while the child runs. Once it has ended, this call reaps it, and pid_ is
    // reset so that the destructor does not signal a number the system may have given to another
    // process.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    // 1000 rounds of 3 ms give the proxy about three seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

KeTinyproxy::~KeTinyproxy() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Reaps the child, so that no zombie is left and the proxy has ended before dir_ is destroyed.
    waitpid(pid_, nullptr, 0);
  }
}

std::string KeTinyproxy::hostPort() const { return "127.0.0.1:" + std::to_string(port_); }

std::string KeTinyproxy::log() const { return ke_read_file(dir_->file("tinyproxy.log")); }
