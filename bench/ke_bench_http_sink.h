#pragma once
// The receiving end of the upload benchmarks: a server on a free loopback
// port that reads every upload to "/upload" to its end (multipart or raw),
// keeps the number of bytes it read and forgets them.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class keBenchHttpSink {
 public:
  keBenchHttpSink() {
    server_.Post("/upload", [this](const httplib::Request &req, httplib::Response &res,
                                   const httplib::ContentReader &reader) {
      size_t n = 0;
      if (req.is_multipart_form_data())
        reader([](const httplib::MultipartFormData &) { return true; },
               [&](const char *, size_t len) {
                 n += len;
                 return true;
               });
      else
        reader([&](const char *, size_t len) {
          n += len;
          return true;
        });
      received = n;
      res.set_content("ok\n", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~keBenchHttpSink() {
    server_.stop();
    thread_.join();
  }
  keBenchHttpSink(const keBenchHttpSink &) = delete;
  keBenchHttpSink &operator=(const keBenchHttpSink &) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/upload"; }

  // Bytes of the last upload.
  std::atomic<size_t> received{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
};
