#pragma once
// A stand-in of the computing service on 127.0.0.1: the transfer server's
// run upload on both of the program's routes (the plain transfer and the
// document-server transfer both post the run descriptor as "file_content" to
// "/ke/scripts/ke20_transfer.cgi?type=abr_raw"; the browser form posts it
// with "type=abr" and the field "data"), the rest of the document server's
// protocol as KeDocumentServer speaks it. Each run that arrives is
// deciphered with the service's private key and answered, a moment later,
// with a list package in the answer folder (see KeServiceRun.h), which the
// program imports like a package that came by e-mail.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class KeDocumentServer;
class KeHttpServer;

class KeServiceStandIn {
 public:
  // privateKey: the service's private key (PEM; the build's "tev.key");
  // answerDir: where the list packages go; port 0: any free port.
  KeServiceStandIn(std::string privateKey, std::string answerDir, int port = 0);
  ~KeServiceStandIn();
  KeServiceStandIn(const KeServiceStandIn &) = delete;
  KeServiceStandIn &operator=(const KeServiceStandIn &) = delete;

  bool ok() const;
  int port() const;
  // "http://127.0.0.1:<port>": the value of TRANSFER_SERVER_HTTP (and
  // TRANSFER_SERVER) in the program's etc/kesa.ini.
  std::string url() const;
  KeDocumentServer &documents() { return *documents_; }

  // The list packages written so far, in order, and the runs refused.
  std::vector<std::string> packages() const;
  std::vector<std::string> errors() const;
  // Waits until count packages (or errors) are there; false after timeoutMs.
  bool waitForAnswers(size_t count, int timeoutMs) const;
  // Called from the stand-in's worker with each new package path or error.
  void setReporter(std::function<void(const std::string &line)> report);

 private:
  void work();
  void answer(const std::string &descriptor);

  std::string privateKey_, answerDir_;
  std::unique_ptr<KeHttpServer> server_;
  std::unique_ptr<KeDocumentServer> documents_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<std::string> packages_, errors_;
  std::function<void(const std::string &)> report_;
  size_t seen_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};
