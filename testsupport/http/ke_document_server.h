#pragma once
// The document server, the transfer server's raw upload and the update
// server's plain download as a loopback stand-in on a KeHttpServer.
//
// Document server (JSON answers): accounts with e-mail and secret, firms with
// their FKN and firm secret, intervals (payroll periods) of a firm, binaries
// of an interval kept byte for byte. A sign-in ("/signin.json") answers with
// the session cookie "ke_session"; every other request but register,
// confirm, forgot/reset password and "/nosuchuser.json" needs that cookie
// (401 without it); unknown ids give 404.
//
// Raw upload: POST "/ke/scripts/ke20_transfer.cgi" with the multipart field
// "file_content". The query's type decides: "abr_raw" and "report" are kept
// with their query and answered with uploadAnswer ("ok\n"); "test" is
// answered "test ok: " followed by the last line of the part (and kept);
// "abr" is the browser's form post of a run (url-encoded fields, kept in
// form) and is answered "ok"; any other type gets 400. Download: GET below "/ke/update/" answers the
// content set with setDownload (404 for others).

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ke_http_server.h"

class KeDocumentServer {
 public:
  struct Binary {
    long long id = 0;
    long long intervalId = 0;
    std::string name, comment, md5;
    int contentType = 0;
    std::string content;
    bool imported = false;
  };
  struct RawUpload {
    std::string target;  // path and query as sent
    std::map<std::string, std::string> query;  // decoded, first value of each key
    std::multimap<std::string, std::string> allQuery;
    std::string content;
    bool hadFilename = false;  // the part named a file (document route) or not (plain route)
    std::map<std::string, std::string> form;  // url-encoded fields of a form post, decoded
  };

  explicit KeDocumentServer(KeHttpServer &server);

  void addUser(const std::string &email, const std::string &secret, long long id);
  // Ids given to new firms, intervals and binaries count up from here.
  void setNextId(long long id);
  // The answer to "/firmid.json" carries "id": null.
  void setNullFirmId(bool on);
  void setDownload(const std::string &path, const std::string &content);
  void setUploadAnswer(const std::string &answer);

  std::vector<Binary> binaries() const;
  std::vector<RawUpload> uploads() const;
  // Session tokens handed out and not signed out.
  size_t sessions() const;
  bool hasFirm(const std::string &fkn) const;

 private:
  struct User {
    long long id;
    std::string email, secret;
  };
  struct Firm {
    long long id;
    std::string fkn, secret, comment;
    std::set<std::string> users;  // e-mails
  };
  struct Interval {
    long long id, firmId;
    int month, year;
  };

  void handle(const KeHttpRequest &req, httplib::Response &res);
  void document(const KeHttpRequest &req, httplib::Response &res, const std::string &user);
  std::string userJson(const User &u) const;
  std::string firmJson(const Firm &f) const;
  std::string intervalJson(const Interval &i) const;
  std::string binaryJson(const Binary &b) const;
  std::string userAnswer(const User &u) const;

  mutable std::mutex lock_;
  std::map<std::string, User> users_;          // by e-mail
  std::map<long long, Firm> firms_;
  std::map<long long, Interval> intervals_;
  std::map<long long, Binary> binaries_;
  std::map<std::string, std::string> sessions_;  // token -> e-mail
  std::map<std::string, std::string> downloads_;
  std::vector<RawUpload> uploads_;
  std::string uploadAnswer_ = "ok\n";
  long long nextId_ = 11;
  bool nullFirmId_ = false;
  unsigned tokenCount_ = 0;
};
