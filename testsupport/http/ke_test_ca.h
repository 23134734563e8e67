#pragma once
// A certificate authority made for one test run with the openssl command line,
// and a server certificate it signed for 127.0.0.1 (subject alternative name
// IP:127.0.0.1 only, so "localhost" is a wrong host name for it).

#include <memory>
#include <string>

class KeTempDir;

class KeTestCa {
 public:
  explicit KeTestCa(const std::string &name = "Test CA");
  ~KeTestCa();
  KeTestCa(const KeTestCa &) = delete;
  KeTestCa &operator=(const KeTestCa &) = delete;

  bool ok() const { return ok_; }
  const std::string &error() const { return error_; }  // openssl's output when it failed
  std::string caFile() const;    // the CA certificate (PEM)
  std::string certFile() const;  // the server certificate (PEM)
  std::string keyFile() const;   // the server key (PEM, unencrypted)

 private:
  std::unique_ptr<KeTempDir> dir_;
  bool ok_ = false;
  std::string error_;
};
