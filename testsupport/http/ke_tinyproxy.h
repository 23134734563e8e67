#pragma once
// tinyproxy started for a test as a real forward proxy on a loopback port,
// with BasicAuth: requests without the credentials get 407. Stopped (by its
// process id) when the object goes.

#include <memory>
#include <string>
#include <sys/types.h>

class KeTempDir;

class KeTinyproxy {
 public:
  KeTinyproxy(const std::string &user, const std::string &password);
  ~KeTinyproxy();
  KeTinyproxy(const KeTinyproxy &) = delete;
  KeTinyproxy &operator=(const KeTinyproxy &) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  std::string hostPort() const;  // "127.0.0.1:<port>"
  std::string log() const;       // tinyproxy's log so far

 private:
  std::unique_ptr<KeTempDir> dir_;
  pid_t pid_ = -1;
  int port_ = -1;
};
