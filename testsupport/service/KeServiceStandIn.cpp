/*
 * A worker thread looks through the document server's uploads, has each run descriptor answered
 * with a list package and records the resulting path or error. The results, the reporter and the
 * stop flag are shared under lock_, and changed_ signals both new results and the stop. On
 * destruction the worker is joined before the servers it reads from are destroyed.
 */
#include "KeServiceStandIn.h"

#include <chrono>
#include <utility>

#include "KeServiceRun.h"
#include "ke_document_server.h"
#include "ke_http_server.h"

KeServiceStandIn::KeServiceStandIn(std::string privateKey, std::string answerDir, int port)
    : privateKey_(std::move(privateKey)),
      answerDir_(std::move(answerDir)),
      server_(std::make_unique<KeHttpServer>(port)),
      documents_(std::make_unique<KeDocumentServer>(*server_)) {
  // Without a working server no thread starts, and the destructor then skips the join.
  if (server_->ok()) worker_ = std::thread([this] { work(); });
}

KeServiceStandIn::~KeServiceStandIn() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
  // documents_ was built on *server_, so it has to go first.
  documents_.reset();
  server_.reset();
}

bool KeServiceStandIn::ok() const { return server_->ok(); }
int KeServiceStandIn::port() const { return server_->port(); }
std::string KeServiceStandIn::url() const { return server_->url(""); }

std::vector<std::string> KeServiceStandIn::packages() const {
  std::lock_guard<std::mutex> g(lock_);
  return packages_;
}

std::vector<std::string> KeServiceStandIn::errors() const {
  std::lock_guard<std::mutex> g(lock_);
  return errors_;
}

// Refused runs count too: two packages and one error satisfy a count of 3. Returns false on
// timeout.
bool KeServiceStandIn::waitForAnswers(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> g(lock_);
  return changed_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
    return packages_.size() + errors_.size() >= count;
  });
}

void KeServiceStandIn::setReporter(std::function<void(const std::string &)> report) {
  std::lock_guard<std::mutex> g(lock_);
  report_ = std::move(report);
}

void KeServiceStandIn::work() {
  // The document server answers the upload at once; the lists follow from
  // here, as the service sends them after its run.
  std::unique_lock<std::mutex> g(lock_);
  while (!stopping_) {
    // The pause doubles as the polling interval, and waking early merely causes another look.
    changed_.wait_for(g, std::chrono::milliseconds(50));
    if (stopping_) break;
    // answer() takes lock_ itself, so holding it here would deadlock.
    g.unlock();
    const std::vector<KeDocumentServer::RawUpload> uploads = documents_->uploads();
    // Starts after the uploads already handled: with seen_ at 2 and three uploads, only index 2 is
    // processed.
    for (size_t i = seen_; i < uploads.size(); ++i) {
      const KeDocumentServer::RawUpload &up = uploads[i];
      auto type = up.query.find("type");
      const std::string kind = type == up.query.end() ? "" : type->second;
      if (kind == "abr_raw") {
        answer(up.content);
      } else if (kind == "abr") {
        // The browser form: the descriptor's fields one by one.
        auto field = [&up](const char *name) {
          auto it = up.form.find(name);
          return it == up.form.end() ? std::string() : it->second;
        };
        // Follows the line order ke_service_read_descriptor expects; a missing field becomes an
        // empty line, so the others keep their places.
        answer(field("zraum") + "\n" + field("fkn") + "\n" + field("firma") + "\n" +
               field("fname") + "\n" + field("ke_release") + "\n" + field("EMAIL") + "\n" +
               field("data"));
      }
    }
    seen_ = uploads.size();
    g.lock();
  }
}

void KeServiceStandIn::answer(const std::string &descriptor) {
  std::string error;
  const std::string path = ke_service_answer_run(descriptor, privateKey_, answerDir_, &error);
  std::function<void(const std::string &)> report;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (path.empty())
      errors_.push_back(error);
    else
      packages_.push_back(path);
    // Copied under the lock but called after its release, so the reporter may itself call
    // packages() or errors(). It runs on the worker thread.
    report = report_;
  }
  changed_.notify_all();
  if (report) report(path.empty() ? "run refused: " + error : "list package " + path);
}
