// The request types of the transfer object: the operations that queue them,
// the firm and period checks, how each request is built and how its answer
// changes the session state.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "http_transfer.h"
#include "http_transfer_p.h"

namespace tevDocuments {

namespace {

std::string errorText_http_transfer_requests() { return std::strerror(errno); }

// A member the handling needs; a missing one is a failed answer.
const json::Value &member(const json::Object &object, const char *name) {
  auto it = object.find(name);
  if (it == object.end()) KE_HT_THROW(std::string("the server's answer lacks the member '") + name + "'");
  return it->second;
}

// The text of an id or number as the server sent it: a string unchanged, a
// whole number in its digits (also beyond the 32-bit range).
std::string textOf(const json::Value &v) {
  if (v.GetType() == json::StringVal) return v.ToString();
  if (v.GetType() == json::DoubleVal) {
    double d = v.ToDouble();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e18) {
      char text[32];
      snprintf(text, sizeof text, "%.0f", d);
      return text;
    }
  }
  return static_cast<std::string>(v);
}

std::string idText(const json::Object &object) { return textOf(member(object, "id")); }

// A decimal id as a number; 0 for a text that is none.
int idNumber(const std::string &text) {
  errno = 0;
  char *end = nullptr;
  long v = strtol(text.c_str(), &end, 10);
  if (errno || end == text.c_str() || v < INT32_MIN || v > INT32_MAX) {
    errno = 0;
    return 0;
  }
  return static_cast<int>(v);
}

json::Object parsedObject(const std::string &text) { return json::read(text).ToObject(); }
json::Array parsedArray(const std::string &text) { return json::read(text).ToArray(); }

template <class Map>
typename Map::mapped_type &mapAt(Map &map, const std::string &key) {
  auto it = map.find(key);
  if (it == map.end()) KE_HT_THROW("invalid map<K, T> key");
  return it->second;
}

bool isEncipheredKind(int kind) { return kind == 0 || kind == 5; }

}  // namespace

// --- internal steps --------------------------------------------------------

std::string HttpTransfer::intervalKey() const {
  return mParams[PMonth] + "/" + mParams[PYear] + "/" + mParams[PFkn];
}

std::string HttpTransfer::firmIdFromMap() const {
  auto it = mFirms.find(mParams[PFkn]);
  if (it == mFirms.end()) KE_HT_THROW("invalid map<K, T> key");
  return idText(it->second);
}

std::string HttpTransfer::intervalIdFromMap() const {
  auto it = mIntervals.find(intervalKey());
  if (it == mIntervals.end()) KE_HT_THROW("invalid map<K, T> key");
  return idText(it->second);
}

json::Object *HttpTransfer::currentUser() {
  if (mParams[PEmail].empty()) return nullptr;
  auto it = mUsers.find(mParams[PEmail]);
  return it == mUsers.end() ? nullptr : &it->second;
}

void HttpTransfer::ensureFirm(const std::string &fkn, const std::string &secret) {
  mParams[PFkn] = fkn;
  mParams[PFirmSecret] = secret;
  if (mFirms.count(fkn)) return;
  if (mSignedIn) {
    json::Object &user = mapAt(mUsers, mParams[PEmail]);
    if (member(user, "id").ToInt() > 0) push(29);
    push(1);
  } else {
    push(19);
  }
}

void HttpTransfer::ensureInterval(const std::string &month, const std::string &year,
                                  const std::string &fkn, const std::string &secret) {
  if (month == mParams[PMonth] && year == mParams[PYear] && fkn == mParams[PFkn]) return;
  mParams[PMonth] = month;
  mParams[PYear] = year;
  if (!mIntervals.count(month + "/" + year + "/" + fkn)) push(2);
  ensureFirm(fkn, secret);
}

void HttpTransfer::prepareFile(int type, const std::string &filePath, int kind,
                               const std::string &name, const std::string &comment, bool post,
                               const std::string &secret) {
  mParams[PFilePath] = filePath;
  mKind = kind;
  mParams[PName] = toUtf8(name);
  mParams[PComment] = toUtf8(comment);
  mParams[PDigest].clear();
  if (filePath.empty()) {
    if (post) KE_HT_THROW("need a file path when posting a new file");
    return;
  }
  if (isEncipheredKind(kind)) {
    if (post && name.empty()) {
      size_t slash = filePath.rfind('/');
      mParams[PName] = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    }
    std::string temp = tempFileName();
    try {
      encryptFile(secret, filePath, temp, &mParams[PDigest]);
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
    mParams[PFilePath] = temp;
  } else if (kind >= 1 && kind <= 6) {
    md5File(filePath, mParams[PDigest]);
  }
  (void)type;
}

// --- operations ------------------------------------------------------------

#define KE_QUEUE(...) guarded([&] { __VA_ARGS__; })

void HttpTransfer::getIntervals(const std::string &fkn, const std::string &secret) {
  KE_QUEUE(push(2); ensureFirm(fkn, secret));
}

void HttpTransfer::getBinaries(const std::string &fkn, const std::string &secret,
                               const std::string &month, const std::string &year) {
  KE_QUEUE(push(3); ensureInterval(month, year, fkn, secret));
}

void HttpTransfer::getBinariesById(const std::string &firmId, const std::string &intervalId) {
  mParams[PFirmId] = firmId;
  mParams[PIntervalId] = intervalId;
  push(4);
}

void HttpTransfer::getBinaryContent(const std::string &fkn, const std::string &secret,
                                    const std::string &month, const std::string &year,
                                    const std::string &binaryId, const std::string &outputFile,
                                    int kind) {
  mParams[PBinaryId] = binaryId;
  mOutputFile = outputFile;
  mKind = kind;
  KE_QUEUE(push(5); ensureInterval(month, year, fkn, secret));
}

void HttpTransfer::getBinaryContentById(const std::string &firmId, const std::string &intervalId,
                                        const std::string &binaryId, const std::string &outputFile,
                                        int kind, const std::string &secret) {
  mParams[PFirmId] = firmId;
  mParams[PIntervalId] = intervalId;
  mParams[PBinaryId] = binaryId;
  mParams[PFirmSecret] = secret;
  mOutputFile = outputFile;
  mKind = kind;
  push(6);
}

void HttpTransfer::importSucceeded(const std::string &fkn, const std::string &secret,
                                   const std::string &month, const std::string &year,
                                   const std::string &binaryId) {
  mParams[PBinaryId] = binaryId;
  KE_QUEUE(push(7); ensureInterval(month, year, fkn, secret));
}

void HttpTransfer::importSucceededById(const std::string &firmId, const std::string &intervalId,
                                       const std::string &binaryId) {
  mParams[PFirmId] = firmId;
  mParams[PIntervalId] = intervalId;
  mParams[PBinaryId] = binaryId;
  push(8);
}

void HttpTransfer::postBinary(const std::string &fkn, const std::string &secret,
                              const std::string &month, const std::string &year,
                              const std::string &filePath, int kind, const std::string &name,
                              const std::string &comment) {
  KE_QUEUE(prepareFile(9, filePath, kind, name, comment, true, secret); push(9);
           ensureInterval(month, year, fkn, secret));
}

void HttpTransfer::postBinaryById(const std::string &firmId, const std::string &intervalId,
                                  const std::string &filePath, int kind, const std::string &name,
                                  const std::string &comment, const std::string &secret) {
  mParams[PFirmId] = firmId;
  mParams[PIntervalId] = intervalId;
  mParams[PFirmSecret] = secret;
  KE_QUEUE(prepareFile(10, filePath, kind, name, comment, true, secret); push(10));
}

void HttpTransfer::postRawFile(int fkn, const std::string &filePath, int kind,
                               const std::string &uploadId, const std::string &email,
                               const std::string &query, const std::string &expected) {
  mParams[PFirmId] = std::to_string(fkn);
  mParams[PFilePath] = filePath;
  mKind = kind;
  mParams[PName] = uploadId;
  mParams[PComment] = email;
  mQuery = query.empty() ? nullptr : std::make_unique<std::string>(query);
  mExpected = expected.empty() ? nullptr : std::make_unique<std::string>(expected);
  KE_QUEUE(if (filePath.empty()) KE_HT_THROW("need a file path when posting a new file"); push(11));
}

void HttpTransfer::putBinary(const std::string &fkn, const std::string &secret,
                             const std::string &month, const std::string &year,
                             const std::string &binaryId, const std::string &intervalId,
                             const std::string &filePath, int kind, const std::string &name,
                             const std::string &comment) {
  mParams[PBinaryId] = binaryId;
  mParams[PIntervalId] = intervalId;
  KE_QUEUE(prepareFile(12, filePath, kind, name, comment, false, secret); push(12);
           ensureInterval(month, year, fkn, secret));
}

void HttpTransfer::putBinaryById(const std::string &firmId, const std::string &newIntervalId,
                                 const std::string &binaryId, const std::string &intervalId,
                                 const std::string &filePath, int kind, const std::string &name,
                                 const std::string &comment, const std::string &secret) {
  mParams[PFirmId] = firmId;
  mParams[PNewIntervalId] = newIntervalId;
  mParams[PBinaryId] = binaryId;
  mParams[PIntervalId] = intervalId;
  mParams[PFirmSecret] = secret;
  KE_QUEUE(prepareFile(13, filePath, kind, name, comment, false, secret); push(13));
}

void HttpTransfer::deleteBinary(const std::string &fkn, const std::string &secret,
                                const std::string &month, const std::string &year,
                                const std::string &binaryId) {
  mParams[PBinaryId] = binaryId;
  KE_QUEUE(push(14); ensureInterval(month, year, fkn, secret));
}

void HttpTransfer::deleteBinaryById(const std::string &firmId, const std::string &intervalId,
                                    const std::string &binaryId) {
  mParams[PFirmId] = firmId;
  mParams[PIntervalId] = intervalId;
  mParams[PBinaryId] = binaryId;
  push(15);
}

void HttpTransfer::deleteInterval(const std::string &fkn, const std::string &secret,
                                  const std::string &month, const std::string &year) {
  mParams[PMonth] = month;
  mParams[PYear] = year;
  KE_QUEUE(push(16); ensureFirm(fkn, secret));
}

void HttpTransfer::deleteIntervalById(const std::string &firmId, const std::string &intervalId) {
  mParams[PFirmId] = firmId;
  mParams[PIntervalId] = intervalId;
  push(17);
}

void HttpTransfer::deleteCurrentUser() { push(18); }
void HttpTransfer::getCurrentUser() { push(19); }
void HttpTransfer::getNoSuchUser() { push(20); }

void HttpTransfer::getFirm(const std::string &firmId) {
  mParams[PFirmId] = firmId;
  push(21);
}

void HttpTransfer::getFirms() { push(22); }

void HttpTransfer::postFirm(const std::string &fkn, const std::string &secret,
                            const std::string &comment) {
  mParams[PFkn] = fkn;
  mParams[PFirmSecret] = secret;
  mParams[PFirmComment] = comment;
  push(23);
}

void HttpTransfer::registerUser(const std::string &email, const std::string &secret,
                                const std::string &confirmation) {
  mParams[PEmail] = email;
  mParams[PSecret] = toUtf8(secret);
  mParams[PSecretConfirm] = toUtf8(confirmation);
  push(25);
}

void HttpTransfer::confirmUser(const std::string &activationCode) {
  mParams[PActivationCode] = activationCode;
  push(26);
}

void HttpTransfer::forgotPassword(const std::string &email) {
  mParams[PEmail] = email;
  push(27);
}

void HttpTransfer::resetPassword(const std::string &resetCode, const std::string &secret,
                                 const std::string &confirmation, const std::string &email) {
  mParams[PResetCode] = resetCode;
  mParams[PSecret] = toUtf8(secret);
  mParams[PSecretConfirm] = toUtf8(confirmation);
  if (!email.empty()) mParams[PEmail] = email;
  push(28);
}

void HttpTransfer::putLinkUser(const std::string &firmId) {
  mParams[PFirmId] = firmId;
  push(30);
}

void HttpTransfer::deleteLinkUser(const std::string &firmId) {
  mParams[PFirmId] = firmId;
  push(31);
}

void HttpTransfer::unlinkUser(const std::string &firmId, const std::string &email) {
  mParams[PFirmId] = firmId;
  mParams[PSecretConfirm] = email;
  push(32);
}

void HttpTransfer::signIn(const std::string &email, const std::string &secret) {
  mParams[PEmail] = email;
  mParams[PSecret] = toUtf8(secret);
  push(33);
}

void HttpTransfer::signOut() { push(34); }

void HttpTransfer::download(const char *query, const char *expected, const char *outputFile) {
  mQuery = query && *query ? std::make_unique<std::string>(query) : nullptr;
  mExpected = expected && *expected ? std::make_unique<std::string>(expected) : nullptr;
  KE_QUEUE(if (outputFile) {
    mWorker->curl().setOutputFile(outputFile);
    mDownloadToFile = true;
  } else {
    mWorker->curl().setOutputBuffer(&mResponseText);
    mDownloadToFile = false;
  } push(35));
}

#undef KE_QUEUE

// --- building --------------------------------------------------------------

void HttpTransfer::addForm(const char *name, const std::string &value, int kind) {
  mWorker->curl().addFormField(Curl::FormNext, name, kind, value.c_str(), Curl::FormEnd);
}

void HttpTransfer::buildRequest(int type) {
  Curl &curl = mWorker->curl();
  auto esc = [&](const std::string &t) { return curl.escape(t); };
  auto request = [&](int method, const std::string &path) {
    curl.setMethod(method);
    curl.setUrl((mUrl + path).c_str());
  };
  const std::string *p = mParams;
  auto firms = [&](const std::string &firmId) { return "/firms/" + esc(firmId); };
  auto intervals = [&](const std::string &firmId, const std::string &intervalId) {
    return firms(firmId) + "/intervals/" + esc(intervalId);
  };
  auto binary = [&](const std::string &firmId, const std::string &intervalId) {
    return intervals(firmId, intervalId) + "/binaries/" + esc(p[PBinaryId]);
  };
  auto contentOutput = [&] {
    // Without an output file the content stays in memory.
    if (!mOutputFile.empty() && mOutputFile != "-") {
      curl.setOutputFile(mOutputFile.c_str());
      mDownloadToFile = true;
    } else {
      curl.setOutputBuffer(&mResponseText);
      mDownloadToFile = false;
    }
  };
  auto binaryFields = [&] {
    addForm("binary[name]", p[PName]);
    addForm("binary[comment]", p[PComment]);
    addForm("binary[content_type]", std::to_string(mKind));
    addForm("binary[md5]", p[PDigest]);
    addForm("binary[content]", p[PFilePath], Curl::FormFile);
  };
  auto putFields = [&](const std::string &intervalId) {
    addForm("binary[interval_id]", intervalId);
    addForm("binary[name]", p[PName]);
    addForm("binary[content_type]", std::to_string(mKind));
    if (!p[PFilePath].empty()) {
      addForm("binary[md5]", p[PDigest]);
      addForm("binary[content]", p[PFilePath], Curl::FormFile);
    }
    // Empty: the server keeps its comment; blanks only: it is cleared.
    const std::string &c = p[PComment];
    if (!c.empty())
      addForm("binary[comment]", c.find_first_not_of(' ') == std::string::npos ? "" : c);
  };
  auto currentUserId = [&] {
    json::Object *user = currentUser();
    if (!user) KE_HT_THROW("to get the current user is impossible");
    return esc(textOf(member(*user, "id")));
  };

  switch (type) {
    case 1:
      request(Curl::Put, "/firmid.json");
      addForm("firm[fkn]", p[PFkn]);
      addForm("firm[secret]", p[PFirmSecret]);
      break;
    case 2: request(Curl::Get, firms(firmIdFromMap()) + "/intervals.json"); break;
    case 3: request(Curl::Get, intervals(firmIdFromMap(), intervalIdFromMap()) + "/binaries.json"); break;
    case 4: request(Curl::Get, intervals(p[PFirmId], p[PIntervalId]) + "/binaries.json"); break;
    case 5:
      request(Curl::Get, binary(firmIdFromMap(), intervalIdFromMap()) + "/content.json");
      contentOutput();
      break;
    case 6:
      request(Curl::Get, binary(p[PFirmId], p[PIntervalId]) + "/content.json");
      contentOutput();
      break;
    case 7: request(Curl::Get, binary(firmIdFromMap(), intervalIdFromMap()) + "/import_succeeded.json"); break;
    case 8: request(Curl::Get, binary(p[PFirmId], p[PIntervalId]) + "/import_succeeded.json"); break;
    case 9:
      request(Curl::Post, intervals(firmIdFromMap(), intervalIdFromMap()) + "/binaries.json");
      binaryFields();
      break;
    case 10:
      request(Curl::Post, intervals(p[PFirmId], p[PIntervalId]) + "/binaries.json");
      binaryFields();
      break;
    case 11: {
      struct stat st;
      if (stat(p[PFilePath].c_str(), &st) != 0)
        KE_HT_THROW("failed to stat '" + p[PFilePath] + "': " + errorText_http_transfer_requests());
      std::string query;
      if (mQuery) {
        query = "?" + *mQuery;
      } else {
        const char *uploadType = mKind == 1 ? "abr_raw" : mKind == 6 ? "report" : "unknown";
        query = std::string("?type=") + uploadType;
        if (!p[PComment].empty()) query += "&email=" + esc(p[PComment]);
        if (mKind == 1) query += "&uuid=" + esc(p[PName]);
        query += "&fkn=" + esc(p[PFirmId]) + "&datalen=" + std::to_string(st.st_size);
      }
      request(Curl::Post, query);
      addForm("file_content", p[PFilePath], Curl::FormFile);
      break;
    }
    case 12:
      request(Curl::Put, binary(firmIdFromMap(), p[PIntervalId]) + ".json");
      putFields(intervalIdFromMap());
      break;
    case 13:
      request(Curl::Put, binary(p[PFirmId], p[PIntervalId]) + ".json");
      putFields(p[PNewIntervalId].empty() ? p[PIntervalId] : p[PNewIntervalId]);
      break;
    case 14: request(Curl::Delete, binary(firmIdFromMap(), intervalIdFromMap()) + ".json"); break;
    case 15: request(Curl::Delete, binary(p[PFirmId], p[PIntervalId]) + ".json"); break;
    case 16: request(Curl::Delete, intervals(firmIdFromMap(), intervalIdFromMap()) + ".json"); break;
    case 17: request(Curl::Delete, intervals(p[PFirmId], p[PIntervalId]) + ".json"); break;
    case 18: request(Curl::Delete, "/users/" + currentUserId() + ".json"); break;
    case 19: request(Curl::Get, "/users/" + currentUserId() + ".json"); break;
    case 20: request(Curl::Get, "/nosuchuser.json"); break;
    case 21: request(Curl::Get, firms(p[PFirmId]) + ".json"); break;
    case 22: request(Curl::Get, "/firms.json"); break;
    case 23:
      request(Curl::Post, "/firms.json");
      addForm("firm[fkn]", p[PFkn]);
      addForm("firm[comment]", p[PFirmComment]);
      addForm("firm[secret]", p[PFirmSecret]);
      addForm("firm[secret_confirm]", p[PFirmSecret]);
      break;
    case 24:
      request(Curl::Post, firms(firmIdFromMap()) + "/intervals.json");
      addForm("interval[month]", p[PMonth]);
      addForm("interval[year]", p[PYear]);
      break;
    case 25:
      request(Curl::Post, "/register.json");
      addForm("user[name]", "ke");
      addForm("user[comment]", "registered with tevDocuments");
      addForm("user[email]", p[PEmail]);
      addForm("user[secret]", p[PSecret]);
      addForm("user[secret_confirm]", p[PSecretConfirm]);
      break;
    case 26:
      request(Curl::Post, "/confirm.json");
      addForm("user[email]", p[PEmail]);
      addForm("user[acode]", p[PActivationCode]);
      break;
    case 27:
      request(Curl::Post, "/forgotpassword.json");
      addForm("email", p[PEmail]);
      break;
    case 28:
      request(Curl::Post, "/resetpassword.json");
      addForm("user[rcode]", p[PResetCode]);
      addForm("user[email]", p[PEmail]);
      addForm("user[secret]", p[PSecret]);
      addForm("user[secret_confirm]", p[PSecretConfirm]);
      break;
    case 29:
      request(Curl::Post, firms(firmIdFromMap()) + "/linkuser.json");
      addForm("email", p[PEmail]);
      addForm("secret", p[PFirmSecret]);
      break;
    case 30: request(Curl::Put, firms(p[PFirmId]) + "/linkuser.json"); break;
    case 31: request(Curl::Delete, firms(p[PFirmId]) + "/linkuser.json"); break;
    case 32:
      request(Curl::Delete, firms(p[PFirmId]) + "/unlinkuser.json");
      addForm("email", p[PSecretConfirm]);
      break;
    case 33:
      curl.setCookieFile(mCookieFilePath.c_str(), true);
      request(Curl::Post, "/signin.json");
      addForm("email", p[PEmail]);
      addForm("secret", p[PSecret]);
      break;
    case 34: request(Curl::Delete, "/signout.json"); break;
    case 35: request(Curl::Get, mQuery ? "?" + *mQuery : std::string()); break;
    default: KE_HT_THROW("HttpRequestNone shouldn't reached");
  }
}

// --- answers ---------------------------------------------------------------

void HttpTransfer::handleAnswer(int type) {
  Curl &curl = mWorker->curl();
  const std::string *p = mParams;
  bool last = mRequests.empty();
  auto storeBinary = [&] {
    json::Object o = parsedObject(mResponseText);
    std::string id = idText(o);
    mBinaries[id] = o;
    if (last) mResponseText = id;
    return id;
  };
  auto storeFirms = [&](const json::Array &list, bool *matched) {
    for (const json::Value &v : list) {
      json::Object firm = v.ToObject();
      std::string fkn = textOf(member(firm, "fkn"));
      if (matched && fkn == p[PFkn]) *matched = true;
      mFirms[fkn] = firm;
    }
  };
  auto addPeriod = [&](json::Object o) {
    std::string key = textOf(member(o, "month")) + "/" + textOf(member(o, "year")) + "/" + p[PFkn];
    o["fkn"] = json::Value(p[PFkn]);
    o["firmSecret"] = json::Value(p[PFirmSecret]);
    mIntervals[key] = o;
    return o;
  };

  switch (type) {
    case 1:
    case 29: {
      json::Object o = parsedObject(mResponseText);
      json::Object &firm = mFirms[p[PFkn]] = o;
      if (type == 1) {
        auto id = firm.find("id");
        if (id == firm.end() || id->second.GetType() == json::NullVal) firm["id"] = json::Value("N" + p[PFkn]);
      }
      break;
    }
    case 2: {
      json::Array list = parsedArray(mResponseText);
      if (last) {
        mIntervals.clear();
        for (const json::Value &v : list) addPeriod(v.ToObject());
      } else {
        bool matched = false;
        int month = idNumber(p[PMonth]), year = idNumber(p[PYear]);
        for (const json::Value &v : list) {
          json::Object o = addPeriod(v.ToObject());
          if (member(o, "month").ToInt() == month && member(o, "year").ToInt() == year) matched = true;
        }
        if (!matched) push(24);
      }
      break;
    }
    case 3:
    case 4: {
      json::Array list = parsedArray(mResponseText);
      mBinaries.clear();
      for (const json::Value &v : list) {
        json::Object o = v.ToObject();
        mBinaries[idText(o)] = o;
      }
      break;
    }
    case 5:
    case 6:
      curl.setOutputBuffer(&mResponseText);
      if (mDownloadToFile && isEncipheredKind(mKind)) {
        mDownloadToFile = false;
        std::string temp = tempFileName();
        try {
          decryptFile(p[PFirmSecret], mOutputFile, temp);
          renameFile(temp, mOutputFile);
        } catch (...) {
          ::unlink(temp.c_str());
          throw;
        }
      }
      mDownloadToFile = false;
      break;
    case 7:
    case 8: {
      std::string id = storeBinary();
      (void)id;
      mImportedBinaries.insert(idNumber(p[PBinaryId]));
      break;
    }
    case 9:
    case 10:
    case 12:
    case 13:
      storeBinary();
      if (isEncipheredKind(mKind) && !p[PFilePath].empty()) removeFile(p[PFilePath]);
      break;
    case 11:
    case 35: {
      if (type == 35 && mDownloadToFile) {
        curl.setOutputBuffer(&mResponseText);
        mDownloadToFile = false;
      }
      std::string expected = mExpected ? *mExpected : "ok";
      bool ok;
      if (type == 11) {
        // The transfer server's first line must begin with the expected text.
        std::string first = mResponseText.substr(0, mResponseText.find_first_of("\r\n"));
        ok = !mResponseText.empty() && first.compare(0, expected.size(), expected) == 0;
      } else {
        ok = mResponseText.empty() || mResponseText.find(expected) != std::string::npos;
      }
      if (!ok) KE_HT_THROW("unexpected server response: '" + mResponseText + "'");
      break;
    }
    case 14:
    case 15:
      mBinaries.erase(p[PBinaryId]);
      mImportedBinaries.erase(idNumber(p[PBinaryId]));
      break;
    case 16:
      mIntervals.erase(intervalKey());
      for (const auto &b : mBinaries) mImportedBinaries.erase(idNumber(b.first));
      break;
    case 18:
    case 34:
      removeFile(mCookieFilePath);
      curl.setCookieFile(nullptr, false);
      mCookieSession = false;
      mFirms.clear();
      mParams[PFkn].clear();
      mParams[PEmail].clear();
      mSignedIn = false;
      break;
    case 19:
    case 33: {
      json::Object o = parsedObject(mResponseText);
      json::Array firms = member(o, "firms").ToArray();
      json::Object user = member(o, "user").ToObject();
      mUsers[p[PEmail]] = user;
      mSignedIn = true;
      if (type == 33) mCookieSession = true;
      bool matched = false;
      storeFirms(firms, &matched);
      if (type == 19 && !matched && !p[PFkn].empty()) {
        auto id = user.find("id");
        if (id != user.end() && id->second.IsNumeric() && id->second.ToInt() > 0) push(29);
        push(1);
      }
      break;
    }
    case 21: {
      json::Object o = parsedObject(mResponseText);
      json::Object firm = member(o, "firm").ToObject();
      json::Array users = member(o, "users").ToArray();
      mFirms[textOf(member(firm, "fkn"))] = firm;
      mUsers.clear();
      for (const json::Value &v : users) {
        json::Object u = v.ToObject();
        mUsers[textOf(member(u, "email"))] = u;
      }
      break;
    }
    case 22:
      mFirms.clear();
      storeFirms(parsedArray(mResponseText), nullptr);
      break;
    case 23: {
      json::Object o = parsedObject(mResponseText);
      mFirms[textOf(member(o, "fkn"))] = o;
      if (last) mResponseText = idText(o);
      break;
    }
    case 24: {
      json::Object o = parsedObject(mResponseText);
      o["fkn"] = json::Value(p[PFkn]);
      o["firmSecret"] = json::Value(p[PFirmSecret]);
      mIntervals[intervalKey()] = o;
      if (last) mResponseText = idText(o);
      break;
    }
    case 32:
      mUsers.erase(p[PSecretConfirm]);
      break;
    case 17:
    case 20:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
      break;
    default: KE_HT_THROW("HttpRequestNone shouldn't reached");
  }
}

}  // namespace tevDocuments
