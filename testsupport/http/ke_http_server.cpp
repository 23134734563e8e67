#include "ke_http_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <strings.h>

namespace {

// "/a/b" matches that path only, "/a/*" every path that begins with "/a/".
bool pathMatches(const std::string &pattern, const std::string &path) {
  if (!pattern.empty() && pattern.back() == '*')
    return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return path == pattern;
}

}  // namespace

std::string KeHttpRequest::header(const std::string &name) const {
  for (const auto &h : headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  return "";
}

bool KeHttpRequest::hasHeader(const std::string &name) const {
  for (const auto &h : headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return true;
  return false;
}

KeHttpServer::KeHttpServer() : server_(std::make_unique<httplib::Server>()) { start(); }

KeHttpServer::KeHttpServer(int port) : server_(std::make_unique<httplib::Server>()) { start(port); }

KeHttpServer::KeHttpServer(const std::string &certFile, const std::string &keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), https_(true) {
  // Without a usable certificate and key nothing is bound: port_ stays -1, ok() is false and there
  // is no thread to join.
  if (server_->is_valid()) start();
}

void KeHttpServer::start(int port) {
  httplib::Server &s = *server_;
  // Idle connections of clients that are still alive do not hold up the end.
  s.set_keep_alive_timeout(1);
  s.set_tcp_nodelay(true);  // answers written in two pieces would wait for delayed ACKs
  auto plain = [this](const httplib::Request &req, httplib::Response &res) {
    handle(req, res, nullptr);
  };
  // With a content reader httplib leaves the body unread, so handle() collects multipart parts
  // itself, in the order sent and with repeated names kept.
  auto withBody = [this](const httplib::Request &req, httplib::Response &res,
                         const httplib::ContentReader &reader) { handle(req, res, &reader); };
  s.Get(".*", plain);
  s.Options(".*", plain);
  s.Post(".*", withBody);
  s.Put(".*", withBody);
  s.Patch(".*", withBody);
  s.Delete(".*", withBody);
  if (port > 0)
    port_ = s.bind_to_port("127.0.0.1", port) ? port : -1;
  else
    port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  thread_ = std::thread([&s] { s.listen_after_bind(); });
  // The socket listens from the bind on; stop() needs the accepting loop.
  for (int i = 0; i < 2000 && !s.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

KeHttpServer::~KeHttpServer() {
  {
    // The flag changes under the lock so that a pause() between its test of stopping_ and its wait
    // cannot miss the wake-up.
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
  }
  // Pauses are woken before the join, because the listening thread ends only after the running
  // requests have; a long delayNext() would hold up the destructor.
  stopped_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string KeHttpServer::url(const std::string &path) const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void KeHttpServer::on(const std::string &method, const std::string &pathPattern, Handler handler) {
  std::lock_guard<std::mutex> g(lock_);
  // Appended at the end; handle() searches from the back, so a test can override an earlier route
  // by adding another for the same path.
  routes_.push_back({method, pathPattern, std::move(handler)});
}

void KeHttpServer::setAnswer(int status, const std::string &body, const std::string &contentType) {
  std::lock_guard<std::mutex> g(lock_);
  answerStatus_ = status;
  answerBody_ = body;
  answerType_ = contentType;
}

std::vector<KeHttpRequest> KeHttpServer::journal() const {
  std::lock_guard<std::mutex> g(lock_);
  return journal_;
}

size_t KeHttpServer::count() const {
  std::lock_guard<std::mutex> g(lock_);
  return journal_.size();
}

KeHttpRequest KeHttpServer::last() const {
  std::lock_guard<std::mutex> g(lock_);
  return journal_.empty() ? KeHttpRequest() : journal_.back();
}

void KeHttpServer::clearJournal() {
  std::lock_guard<std::mutex> g(lock_);
  journal_.clear();
}

void KeHttpServer::failNext(int status, const std::string &body) {
  std::lock_guard<std::mutex> g(lock_);
  Fault f{Fault::Status};
  f.status = status;
  f.body = body;
  faults_.push_back(f);
}

void KeHttpServer::delayNext(int milliseconds) {
  std::lock_guard<std::mutex> g(lock_);
  Fault f{Fault::Delay};
  f.ms = milliseconds;
  faults_.push_back(f);
}

void KeHttpServer::dropNext() {
  std::lock_guard<std::mutex> g(lock_);
  faults_.push_back(Fault{Fault::Drop});
}

void KeHttpServer::bodyNext(const std::string &body, const std::string &contentType) {
  std::lock_guard<std::mutex> g(lock_);
  Fault f{Fault::Body};
  f.body = body;
  f.contentType = contentType;
  faults_.push_back(f);
}

void KeHttpServer::slowNext(const std::string &body, size_t piece, int intervalMs) {
  std::lock_guard<std::mutex> g(lock_);
  Fault f{Fault::Slow};
  f.body = body;
  // A piece of 0 would write nothing and never move the offset on, so at least one byte goes out
  // each time.
  f.piece = piece ? piece : 1;
  f.ms = intervalMs;
  faults_.push_back(f);
}

bool KeHttpServer::takeFault(Fault *fault) {
  std::lock_guard<std::mutex> g(lock_);
  if (faults_.empty()) return false;
  *fault = faults_.front();
  // Read and removed under one lock, so two requests at the same time cannot take the same fault.
  faults_.erase(faults_.begin());
  return true;
}

bool KeHttpServer::pause(int milliseconds) {
  std::unique_lock<std::mutex> g(lock_);
  // wait_for gives the value of stopping_ at the end: false after the full time, which becomes
  // true here. The lock is released during the wait, so other requests go on.
  return !stopped_.wait_for(g, std::chrono::milliseconds(milliseconds), [this] { return stopping_; });
}

// Shuts the request's socket down, found among the process's descriptors by
// its two addresses; the client sees the connection closed without an answer.
void KeHttpServer::dropConnection(const httplib::Request &req) {
  DIR *dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent *e = readdir(dir)) {
    int fd = atoi(e->d_name);
    // Skips the standard streams and also "." and "..", for which atoi gives 0.
    if (fd <= 2) continue;
    sockaddr_in local{}, peer{};
    socklen_t n = sizeof local, m = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &n) != 0 || local.sin_family != AF_INET)
      continue;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &m) != 0) continue;
    // A client in this process has a socket with the same two ports the other way round. With
    // server port 8080 and client port 50000, only the server's end has 8080 as local and 50000 as
    // peer.
    if (ntohs(local.sin_port) == req.local_port && ntohs(peer.sin_port) == req.remote_port) {
      // Shut down but not closed: httplib still owns the descriptor and closes it later; closing
      // it here could let the number be reused under it.
      shutdown(fd, SHUT_RDWR);
      break;
    }
  }
  closedir(dir);
}

void KeHttpServer::handle(const httplib::Request &req, httplib::Response &res,
                          const httplib::ContentReader *reader) {
  KeHttpRequest r;
  r.method = req.method;
  r.target = req.target;
  r.path = req.path;
  for (const auto &h : req.headers) r.headers.emplace_back(h.first, h.second);
  if (reader && req.is_multipart_form_data()) {
    (*reader)(
        [&r](const httplib::MultipartFormData &f) {
          // Called once at the start of a part; the second callback may come several times for it
          // and appends to the part added last.
          r.parts.push_back({f.name, f.filename, f.content_type, ""});
          return true;
        },
        [&r](const char *data, size_t size) {
          r.parts.back().content.append(data, size);
          return true;
        });
    // The reader delivers neither boundaries nor part headers, so the size on the wire comes from
    // Content-Length; without that header it is 0.
    r.bodyLength = std::strtoull(r.header("Content-Length").c_str(), nullptr, 10);
  } else if (reader) {
    (*reader)([&r](const char *data, size_t size) {
      r.body.append(data, size);
      return true;
    });
    r.bodyLength = r.body.size();
  } else {
    r.body = req.body;
    r.bodyLength = r.body.size();
  }
  Handler handler;
  {
    std::lock_guard<std::mutex> g(lock_);
    // Journalled before any fault is taken, so a dropped or failed request is counted too.
    journal_.push_back(r);
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
      if (it->method == r.method && pathMatches(it->pattern, r.path)) {
        // Copied, because on() may move the elements of routes_ while the handler runs outside the
        // lock.
        handler = it->handler;
        break;
      }
    }
  }
  Fault fault;
  if (takeFault(&fault)) {
    switch (fault.kind) {
      case Fault::Status:
        res.status = fault.status;
        res.set_content(fault.body, "text/plain");
        return;
      case Fault::Drop:
        dropConnection(req);
        res.status = 500;
        return;
      case Fault::Body:
        res.status = 200;
        res.set_content(fault.body, fault.contentType.c_str());
        return;
      case Fault::Slow: {
        // httplib calls the provider after handle() has returned and fault is gone, so the lambda
        // shares ownership of the text.
        auto body = std::make_shared<std::string>(fault.body);
        size_t piece = fault.piece;
        int ms = fault.ms;
        res.status = 200;
        res.set_content_provider(
            body->size(), "application/octet-stream",
            [this, body, piece, ms](size_t offset, size_t length, httplib::DataSink &sink) {
              // No wait before the first piece: 10 bytes in pieces of 4 go out as 4, 4 and 2 with
              // two waits. A stop during a wait returns false, which ends the transfer.
              if (offset && !pause(ms)) return false;
              size_t n = std::min(piece, length);
              return sink.write(body->data() + offset, n);
            });
        return;
      }
      case Fault::Delay:
        // The one fault that does not replace the answer: after the full delay the request goes on
        // to its route or the default answer.
        if (!pause(fault.ms)) return;
        break;
    }
  }
  if (handler) {
    res.status = 200;
    handler(r, res);
    return;
  }
  std::lock_guard<std::mutex> g(lock_);
  res.status = answerStatus_;
  res.set_content(answerBody_, answerType_.c_str());
}
