#pragma once
// Loopback stand-in for the HTTP and HTTPS services the transfer layer talks
// to: a cpp-httplib server on 127.0.0.1 with an ephemeral port, a journal of
// every request and one-shot faults. Tests of the transfer issues add routes
// that speak the service's protocol; an unrouted request gets the default
// answer (200 "ok").

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// One part of a multipart/form-data body.
struct KeHttpPart {
  std::string name;
  std::string filename;     // empty for a part without filename
  std::string contentType;  // empty when the part names none
  std::string content;
  bool operator==(const KeHttpPart &) const = default;
};

// One request as the server received it.
struct KeHttpRequest {
  std::string method;
  std::string target;  // the raw request target: path and query as sent
  std::string path;    // the decoded path
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<KeHttpPart> parts;  // multipart/form-data bodies, part by part
  std::string body;               // any other body as received
  size_t bodyLength = 0;          // bytes of the body on the wire

  // First value of the header (name without regard to case); "" when absent.
  std::string header(const std::string &name) const;
  bool hasHeader(const std::string &name) const;
};

class KeHttpServer {
 public:
  using Handler = std::function<void(const KeHttpRequest &, httplib::Response &)>;

  // Plain HTTP on an ephemeral port.
  KeHttpServer();
  // Plain HTTP on this port (0: an ephemeral one); ok() is false when it is taken.
  explicit KeHttpServer(int port);
  // HTTPS with the server certificate and key (PEM files, see KeTestCa).
  KeHttpServer(const std::string &certFile, const std::string &keyFile);
  ~KeHttpServer();
  KeHttpServer(const KeHttpServer &) = delete;
  KeHttpServer &operator=(const KeHttpServer &) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  bool https() const { return https_; }
  // "http://127.0.0.1:<port>" or "https://..." followed by the path.
  std::string url(const std::string &path = "/") const;

  // Answers requests of the method (GET, POST, PUT, DELETE, PATCH, OPTIONS)
  // whose decoded path is the pattern, or begins with it when the pattern
  // ends in "*"; later routes first. The handler's answer starts as 200.
  void on(const std::string &method, const std::string &pathPattern, Handler handler);
  // The answer to unrouted requests.
  void setAnswer(int status, const std::string &body,
                 const std::string &contentType = "text/plain");

  std::vector<KeHttpRequest> journal() const;
  size_t count() const;
  // The last request; an empty record when there was none.
  KeHttpRequest last() const;
  void clearJournal();

  // One-shot faults: each applies to the next request only (journalled as
  // usual), in the order they were set.
  void failNext(int status, const std::string &body = "");
  void delayNext(int milliseconds);  // answers normally after the delay
  void dropNext();                   // closes the connection without an answer
  void bodyNext(const std::string &body, const std::string &contentType = "application/octet-stream");
  // Sends the body in pieces of the size with the interval between them.
  void slowNext(const std::string &body, size_t piece, int intervalMs);

 private:
  struct Fault {
    enum Kind { Status, Delay, Drop, Body, Slow } kind;
    int status = 200;
    std::string body;
    std::string contentType;
    int ms = 0;
    size_t piece = 0;
  };
  struct Route {
    std::string method;
    std::string pattern;
    Handler handler;
  };

  void start(int port = 0);
  void handle(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader *reader);
  bool takeFault(Fault *fault);
  // Waits for the time or until the server stops; false when it stops.
  bool pause(int milliseconds);
  static void dropConnection(const httplib::Request &req);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  bool https_ = false;

  mutable std::mutex lock_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<KeHttpRequest> journal_;
  std::vector<Fault> faults_;
  std::vector<Route> routes_;
  int answerStatus_ = 200;
  std::string answerBody_ = "ok";
  std::string answerType_ = "text/plain";
};
