/*
 * Plays a document service in memory for tests: accounts, firms, their monthly intervals and the
 * binaries filed under these. Requests arrive in handle(), which answers uploads, downloads,
 * sign-in and registration itself, then finds the account by its session cookie and leaves the
 * rest to document(). handle() holds lock_ for the whole request, so document() and the functions
 * that build JSON rely on it and must not lock again. The public setters and getters take the same
 * lock, so a test may call them while the server runs. Records made by requests draw their ids
 * from the one counter nextId_.
 */
#include "ke_document_server.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string quoted(const std::string &s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char esc[8];
      snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The request's form: multipart parts and url-encoded fields.
std::map<std::string, std::string> formOf(const KeHttpRequest &req) {
  // emplace keeps the first value when a name comes twice. The body is read as url-encoded only
  // when there are no parts.
  std::map<std::string, std::string> form;
  for (const auto &p : req.parts) form.emplace(p.name, p.content);
  if (req.parts.empty() && !req.body.empty()) {
    httplib::Params params;
    httplib::detail::parse_query_text(req.body, params);
    for (const auto &kv : params) form.emplace(kv.first, kv.second);
  }
  return form;
}

// Cuts a path into its segments without the ending ".json": "/firms/7.json" gives "firms" and "7".
// The start at 1 skips the leading slash. A slash at the end adds an empty segment, so "/firms/"
// has two and does not match the requests for "/firms".
std::vector<std::string> segmentsOf(std::string path) {
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
  std::vector<std::string> out;
  size_t i = 1;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    out.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// Gives -1 for empty text or text with anything after the digits, such as "12a"; callers refuse
// negative values where a number is required.
long long number(const std::string &s) {
  char *end = nullptr;
  long long v = strtoll(s.c_str(), &end, 10);
  return (s.empty() || *end) ? -1 : v;
}

void json(httplib::Response &res, const std::string &body, int status = 200) {
  res.status = status;
  res.set_content(body, "application/json");
}

void fail(httplib::Response &res, int status, const std::string &text) {
  json(res, "{\"error\":" + quoted(text) + "}", status);
}

}  // namespace

// The handlers keep a pointer to this object, so it must live as long as the server may call them.
KeDocumentServer::KeDocumentServer(KeHttpServer &server) {
  for (const char *method : {"GET", "POST", "PUT", "DELETE"})
    server.on(method, "/*", [this](const KeHttpRequest &req, httplib::Response &res) { handle(req, res); });
}

// An account already stored under the email is replaced.
void KeDocumentServer::addUser(const std::string &email, const std::string &secret, long long id) {
  std::lock_guard<std::mutex> g(lock_);
  users_[email] = {id, email, secret};
}

void KeDocumentServer::setNextId(long long id) {
  std::lock_guard<std::mutex> g(lock_);
  nextId_ = id;
}

// When on, the answers to "firmid" carry a null id, while the firm itself is still stored under
// its real one.
void KeDocumentServer::setNullFirmId(bool on) {
  std::lock_guard<std::mutex> g(lock_);
  nullFirmId_ = on;
}

// The path is the whole request path, compared exactly; requests get here only for paths that
// start with "/ke/update/".
void KeDocumentServer::setDownload(const std::string &path, const std::string &content) {
  std::lock_guard<std::mutex> g(lock_);
  downloads_[path] = content;
}

// This is the answer to uploads of the types "abr_raw" and "report"; "test" and "abr" have answers
// of their own.
void KeDocumentServer::setUploadAnswer(const std::string &answer) {
  std::lock_guard<std::mutex> g(lock_);
  uploadAnswer_ = answer;
}

// Returns copies, so the caller can look at them without the lock while further requests come in.
std::vector<KeDocumentServer::Binary> KeDocumentServer::binaries() const {
  std::lock_guard<std::mutex> g(lock_);
  std::vector<Binary> out;
  for (const auto &b : binaries_) out.push_back(b.second);
  return out;
}

std::vector<KeDocumentServer::RawUpload> KeDocumentServer::uploads() const {
  std::lock_guard<std::mutex> g(lock_);
  return uploads_;
}

size_t KeDocumentServer::sessions() const {
  std::lock_guard<std::mutex> g(lock_);
  return sessions_.size();
}

bool KeDocumentServer::hasFirm(const std::string &fkn) const {
  std::lock_guard<std::mutex> g(lock_);
  for (const auto &f : firms_)
    if (f.second.fkn == fkn) return true;
  return false;
}

std::string KeDocumentServer::userJson(const User &u) const {
  return "{\"id\":" + std::to_string(u.id) + ",\"email\":" + quoted(u.email) + ",\"name\":\"ke\"}";
}

// The fkn is kept as text but goes out as a bare JSON number, which is why both requests that
// create a firm first check it with number().
std::string KeDocumentServer::firmJson(const Firm &f) const {
  return "{\"id\":" + std::to_string(f.id) + ",\"fkn\":" + f.fkn + ",\"comment\":" + quoted(f.comment) + "}";
}

std::string KeDocumentServer::intervalJson(const Interval &i) const {
  return "{\"id\":" + std::to_string(i.id) + ",\"firm_id\":" + std::to_string(i.firmId) +
         ",\"month\":" + std::to_string(i.month) + ",\"year\":" + std::to_string(i.year) + "}";
}

std::string KeDocumentServer::binaryJson(const Binary &b) const {
  return "{\"id\":" + std::to_string(b.id) + ",\"interval_id\":" + std::to_string(b.intervalId) +
         ",\"name\":" + quoted(b.name) + ",\"comment\":" + quoted(b.comment) +
         ",\"content_type\":" + std::to_string(b.contentType) + ",\"md5\":" + quoted(b.md5) +
         ",\"imported\":" + (b.imported ? "true" : "false") + "}";
}

// Lists just the firms the account is linked to; a firm's users are held by email, not by id.
std::string KeDocumentServer::userAnswer(const User &u) const {
  std::string firms;
  for (const auto &f : firms_)
    if (f.second.users.count(u.email)) firms += (firms.empty() ? "" : ",") + firmJson(f.second);
  return "{\"user\":" + userJson(u) + ",\"firms\":[" + firms + "]}";
}

void KeDocumentServer::handle(const KeHttpRequest &req, httplib::Response &res) {
  std::lock_guard<std::mutex> g(lock_);
  const std::string &path = req.path;
  if (req.method == "POST" && path == "/ke/scripts/ke20_transfer.cgi") {
    RawUpload up;
    up.target = req.target;
    // The upload's parameters come from the raw target, as the path compared above has no query.
    size_t q = req.target.find('?');
    if (q != std::string::npos) {
      httplib::Params params;
      httplib::detail::parse_query_text(req.target.substr(q + 1), params);
      for (const auto &kv : params) {
        up.query.emplace(kv.first, kv.second);
        up.allQuery.emplace(kv.first, kv.second);
      }
    }
    for (const auto &p : req.parts)
      if (p.name == "file_content") {
        up.content = p.content;
        up.hadFilename = !p.filename.empty();
      }
    auto type = up.query.find("type");
    // An upload without a type counts as an unknown one: it gets status 400 and is not recorded.
    const std::string kind = type == up.query.end() ? "" : type->second;
    if (kind == "test") {
      // The answer repeats the last line of the content with the line ends after it removed:
      // content of the lines "a" and "b" gives "test ok: b".
      std::string last = up.content;
      while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
      size_t nl = last.rfind('\n');
      if (nl != std::string::npos) last = last.substr(nl + 1);
      uploads_.push_back(up);
      res.set_content("test ok: " + last + "\n", "text/plain");
      return;
    }
    if (kind == "abr") {
      up.form = formOf(req);
      uploads_.push_back(up);
      res.set_content("ok\n", "text/plain");
      return;
    }
    if (kind != "abr_raw" && kind != "report") {
      res.status = 400;
      res.set_content("unknown type", "text/plain");
      return;
    }
    uploads_.push_back(up);
    res.set_content(uploadAnswer_, "text/plain");
    return;
  }
  // rfind from position 0 can match at the very start only, so this is a test for the prefix.
  if (req.method == "GET" && path.rfind("/ke/update/", 0) == 0) {
    auto it = downloads_.find(path);
    if (it == downloads_.end()) {
      res.status = 404;
      res.set_content("not found", "text/plain");
    } else {
      res.set_content(it->second, "application/octet-stream");
    }
    return;
  }
  auto form = formOf(req);
  // A missing field reads as empty text; code that must tell the two apart asks form.count
  // instead.
  auto field = [&](const char *name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };
  std::vector<std::string> seg = segmentsOf(path);
  const std::string first = seg.empty() ? "" : seg[0];
  if (seg.size() == 1) {
    if (first == "signin" && req.method == "POST") {
      auto it = users_.find(field("email"));
      if (it == users_.end() || it->second.secret != field("secret")) return fail(res, 401, "sign-in failed");
      // The count keeps tokens distinct even if rand repeats a number. The "x" ends the count, so
      // that the substring search in the cookie below cannot take session "t1x5" for "t11x5".
      std::string token = "t" + std::to_string(++tokenCount_) + "x" + std::to_string(rand());
      sessions_[token] = it->second.email;
      res.set_header("Set-Cookie", "ke_session=" + token + "; Path=/; HttpOnly");
      return json(res, userAnswer(it->second));
    }
    if (first == "register" && req.method == "POST") {
      std::string email = field("user[email]");
      if (email.empty() || field("user[secret]") != field("user[secret_confirm]"))
        return fail(res, 422, "registration refused");
      users_[email] = {nextId_++, email, field("user[secret]")};
      // Registering opens no session; the client still has to sign in.
      return json(res, userJson(users_[email]));
    }
    // These are accepted as they come and change nothing.
    if ((first == "confirm" || first == "forgotpassword" || first == "resetpassword") &&
        req.method == "POST")
      return json(res, "{}");
    if (first == "nosuchuser" && req.method == "GET") return json(res, "{}");
  }
  // Everything else belongs to a signed-in account.
  std::string cookie = req.header("Cookie");
  std::string email;
  for (const auto &s : sessions_)
    if (cookie.find("ke_session=" + s.first) != std::string::npos) email = s.second;
  // The second test turns away a session whose account is gone, and document() relies on it.
  if (email.empty() || !users_.count(email)) return fail(res, 401, "not signed in");
  document(req, res, email);
}

void KeDocumentServer::document(const KeHttpRequest &req, httplib::Response &res,
                                const std::string &email) {
  auto form = formOf(req);
  auto field = [&](const char *name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };
  const std::string &m = req.method;
  std::vector<std::string> seg = segmentsOf(req.path);
  // The account is known to exist here, so the brackets find it and do not create an empty one.
  User &user = users_[email];
  size_t n = seg.size();
  // A firm can be named by its id or by "N" and its fkn: one with id 7 and fkn 1234 answers to "7"
  // and to "N1234". The result points into firms_, so changes made through it are stored.
  auto findFirm = [&](const std::string &id) -> Firm * {
    for (auto &f : firms_)
      if (std::to_string(f.first) == id || "N" + f.second.fkn == id) return &f.second;
    return nullptr;
  };

  if (n == 1 && seg[0] == "signout" && m == "DELETE") {
    // Ends all sessions of the account, not just the one whose cookie came with the request. erase
    // gives the next iterator, as the erased one is no longer valid.
    for (auto it = sessions_.begin(); it != sessions_.end();)
      it = it->second == email ? sessions_.erase(it) : std::next(it);
    return json(res, "{}");
  }
  if (n == 2 && seg[0] == "users") {
    // An account reaches its own record only; another account's id gets the same 404 as an unknown
    // one.
    if (number(seg[1]) != user.id) return fail(res, 404, "no such user");
    if (m == "GET") return json(res, userAnswer(user));
    if (m == "DELETE") {
      for (auto it = sessions_.begin(); it != sessions_.end();)
        it = it->second == email ? sessions_.erase(it) : std::next(it);
      // From here on the reference user is dangling and must not be used. email is still good,
      // since it refers to a string in handle().
      users_.erase(email);
      return json(res, "{}");
    }
  }
  // Looks a firm up by its fkn or creates it. A known fkn needs the matching secret, else 403; an
  // unknown one is stored with the secret given.
  if (n == 1 && seg[0] == "firmid" && m == "PUT") {
    std::string fkn = field("firm[fkn]");
    for (auto &f : firms_)
      if (f.second.fkn == fkn) {
        if (f.second.secret != field("firm[secret]")) return fail(res, 403, "wrong firm secret");
        return json(res, nullFirmId_ ? "{\"id\":null,\"fkn\":" + fkn + "}" : firmJson(f.second));
      }
    if (number(fkn) < 0) return fail(res, 422, "no fkn");
    long long id = nextId_++;
    // The new firm has no users yet, so the account must be linked before the requests behind the
    // membership check let it in.
    firms_[id] = {id, fkn, field("firm[secret]"), "", {}};
    return json(res, nullFirmId_ ? "{\"id\":null,\"fkn\":" + fkn + "}" : firmJson(firms_[id]));
  }
  if (n == 1 && seg[0] == "firms") {
    if (m == "GET") {
      std::string list;
      for (const auto &f : firms_)
        if (f.second.users.count(email)) list += (list.empty() ? "" : ",") + firmJson(f.second);
      return json(res, "[" + list + "]");
    }
    if (m == "POST") {
      if (field("firm[secret]") != field("firm[secret_confirm]") || number(field("firm[fkn]")) < 0)
        return fail(res, 422, "firm refused");
      long long id = nextId_++;
      // Here the creating account is linked at once, unlike with "firmid".
      firms_[id] = {id, field("firm[fkn]"), field("firm[secret]"), field("firm[comment]"), {email}};
      return json(res, firmJson(firms_[id]), 201);
    }
  }
  if (n >= 2 && seg[0] == "firms") {
    Firm *firm = findFirm(seg[1]);
    if (!firm) return fail(res, 404, "no such firm");
    // Linking is handled before the membership check below, as an account not yet linked could
    // never pass it.
    if (n == 3 && seg[2] == "linkuser") {
      if (m == "POST") {
        if (field("secret") != firm->secret || field("email") != email) return fail(res, 403, "link refused");
        firm->users.insert(email);
        return json(res, firmJson(*firm));
      }
      if (m == "PUT") {
        firm->users.insert(email);
        return json(res, "{}");
      }
      if (m == "DELETE") {
        firm->users.erase(email);
        return json(res, "{}");
      }
    }
    // Everything after this line may assume that the account is linked to the firm.
    if (!firm->users.count(email)) return fail(res, 403, "not linked to the firm");
    if (n == 2 && m == "GET") {
      std::string list;
      for (const auto &u : users_)
        if (firm->users.count(u.first)) list += (list.empty() ? "" : ",") + userJson(u.second);
      return json(res, "{\"firm\":" + firmJson(*firm) + ",\"users\":[" + list + "]}");
    }
    if (n == 3 && seg[2] == "unlinkuser" && m == "DELETE") {
      // Removes the account named in the form, which may be another than the caller; an email that
      // is not linked changes nothing.
      firm->users.erase(field("email"));
      return json(res, "{}");
    }
    if (n == 3 && seg[2] == "intervals") {
      if (m == "GET") {
        std::string list;
        for (const auto &i : intervals_)
          if (i.second.firmId == firm->id) list += (list.empty() ? "" : ",") + intervalJson(i.second);
        return json(res, "[" + list + "]");
      }
      if (m == "POST") {
        long long month = number(field("interval[month]")), year = number(field("interval[year]"));
        // A missing or unreadable month or year is -1 by now and is refused here together with
        // values out of range, such as month 13.
        if (month < 1 || month > 12 || year < 1) return fail(res, 422, "period refused");
        long long id = nextId_++;
        // Periods are not compared with those on file: the same month sent twice makes two
        // intervals with different ids.
        intervals_[id] = {id, firm->id, int(month), int(year)};
        return json(res, intervalJson(intervals_[id]), 201);
      }
    }
    if (n >= 4 && seg[2] == "intervals") {
      auto iv = intervals_.find(number(seg[3]));
      // The interval must belong to the firm in the path, else the membership check on that firm
      // would not cover it.
      if (iv == intervals_.end() || iv->second.firmId != firm->id) return fail(res, 404, "no such interval");
      long long intervalId = iv->first;
      if (n == 4 && m == "DELETE") {
        // The binaries go with their interval, so that none is left under an id that no longer
        // exists.
        for (auto it = binaries_.begin(); it != binaries_.end();)
          it = it->second.intervalId == intervalId ? binaries_.erase(it) : std::next(it);
        intervals_.erase(iv);
        return json(res, "{}");
      }
      if (n == 5 && seg[4] == "binaries") {
        if (m == "GET") {
          std::string list;
          for (const auto &b : binaries_)
            if (b.second.intervalId == intervalId) list += (list.empty() ? "" : ",") + binaryJson(b.second);
          return json(res, "[" + list + "]");
        }
        if (m == "POST") {
          Binary b;
          b.id = nextId_++;
          b.intervalId = intervalId;
          b.name = field("binary[name]");
          b.comment = field("binary[comment]");
          // The md5 is stored as the client sent it and is not computed from the content.
          b.md5 = field("binary[md5]");
          b.contentType = int(number(field("binary[content_type]")));
          b.content = field("binary[content]");
          binaries_[b.id] = b;
          return json(res, binaryJson(b), 201);
        }
      }
      if (n >= 6 && seg[4] == "binaries") {
        auto bi = binaries_.find(number(seg[5]));
        // As with intervals, a binary is found only under the interval it belongs to.
        if (bi == binaries_.end() || bi->second.intervalId != intervalId)
          return fail(res, 404, "no such binary");
        Binary &b = bi->second;
        if (n == 6 && m == "PUT") {
          // Only fields present in the form are changed, so an empty comment clears the old one
          // and a missing comment keeps it. A new interval id moves the binary, which is then
          // reached by the path of that interval.
          if (form.count("binary[interval_id]")) b.intervalId = number(field("binary[interval_id]"));
          if (form.count("binary[name]")) b.name = field("binary[name]");
          if (form.count("binary[comment]")) b.comment = field("binary[comment]");
          if (form.count("binary[content_type]")) b.contentType = int(number(field("binary[content_type]")));
          // Content and md5 change together; an md5 sent without content is ignored.
          if (form.count("binary[content]")) {
            b.content = field("binary[content]");
            b.md5 = field("binary[md5]");
          }
          return json(res, binaryJson(b));
        }
        if (n == 6 && m == "DELETE") {
          binaries_.erase(bi);
          return json(res, "{}");
        }
        if (n == 7 && seg[6] == "content" && m == "GET") {
          res.set_content(b.content, "application/octet-stream");
          return;
        }
        if (n == 7 && seg[6] == "import_succeeded" && m == "GET") {
          // A GET that changes state: the flag shows as "imported" in the answers about this
          // binary from now on.
          b.imported = true;
          return json(res, binaryJson(b));
        }
      }
    }
  }
  // Reached by every signed-in request that no branch above answered, including a known path with
  // a method it does not take.
  fail(res, 404, "unknown request");
}
