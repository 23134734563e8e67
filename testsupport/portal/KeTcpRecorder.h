#pragma once
// A loopback relay that records what clients send: it listens on 127.0.0.1,
// forwards every connection to the target port and keeps the bytes each
// client sent, byte for byte, one text per connection.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class KeTcpRecorder {
 public:
  explicit KeTcpRecorder(int targetPort);
  ~KeTcpRecorder();
  KeTcpRecorder(const KeTcpRecorder &) = delete;
  KeTcpRecorder &operator=(const KeTcpRecorder &) = delete;

  // The port to connect to; 0 when the relay could not listen.
  int port() const { return port_; }
  std::vector<std::string> received();

 private:
  void run();
  void relay(int client, size_t index);

  int target_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::string> received_;
};
