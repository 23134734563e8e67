// The transfer object itself: construction and settings, the request cycle
// with its worker thread and events, cancel, session resumption, temporary
// names, results and the character-set conversion.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "http_transfer.h"
#include "http_transfer_p.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "tev_utf8.h"
#include "tevqKesaLog.h"

namespace tevDocuments {

namespace {

// A link that another clerk of a shared data directory put in place of the
// session's cookie jar: removed before curl reads or writes the jar by its
// name, so that neither follows it (the link goes, nothing it points at is
// touched). True when one was there.
bool drop_planted_link(const std::string &path) {
  if (!tev_file_share_applies(path.c_str())) return false;
  tev_nofollow_at at;
  if (tev_nofollow_parent(path.c_str(), &at, nullptr) != 0) return false;
  struct stat st;
  if (fstatat(at.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
    return false;
  unlinkat(at.fd, at.name.c_str(), 0);
  return true;
}

// The cookie jar that curl wrote is a secret of the account: the user's
// alone, in a shared data directory the office group's (whose clerks share
// the account and its session); set on a descriptor.
void keep_cookie_jar(const std::string &path) {
  const int fd = tev_nofollow_open(path.c_str(), O_RDONLY | O_NOFOLLOW, 0, nullptr);
  if (fd < 0) return;
  fchmod(fd, tev_file_share_own_file_mode(path.c_str()));
  tev_file_share_fd(fd, path.c_str(), nullptr);
  close(fd);
}

// The passphrase of the client certificate's key; the installation settings
// replace it (the default fits the key shipped so far).
std::mutex passphraseLock;
std::string &passphrase() {
  static std::string value = "8k21306k918302wz\xf6" "71m20659\xdf";
  return value;
}

std::string errorText_http_transfer_object() { return std::strerror(errno); }

}  // namespace

// --- event -----------------------------------------------------------------

HttpTransferEvent::HttpTransferEvent(int type, void *payload)
    : QEvent(static_cast<QEvent::Type>(type)), mPayload(payload) {}

HttpTransferEvent::~HttpTransferEvent() {
  if (type() == Finished)
    delete static_cast<char *>(mPayload);
  else if (type() == Progress)
    delete[] static_cast<double *>(mPayload);
}

// --- worker ----------------------------------------------------------------

HttpTransferWorker::HttpTransferWorker(HttpTransfer *owner) : mOwner(owner), mCurl(nullptr, Curl::Get) {
  mCurl.setProgressFunction(progress, this);
}

HttpTransferWorker::~HttpTransferWorker() { wait(); }

void HttpTransferWorker::run() {
  mFailure.clear();
  mPostedDone = mPostedTotal = -1;
  int code = 0;
  // Whatever the transfer throws ends it as failed; it never leaves the thread.
  try {
    code = mCurl.perform();
  } catch (const std::string &text) {
    mFailure = text;
  } catch (const std::exception &e) {
    mFailure = e.what();
  } catch (...) {
    mFailure = "unknown failure while transferring";
  }
  void *payload = (code == 0 && mFailure.empty()) ? nullptr : new char(1);
  QCoreApplication::postEvent(mOwner, new HttpTransferEvent(HttpTransferEvent::Finished, payload));
}

int HttpTransferWorker::progress(void *self, double dltotal, double dlnow, double ultotal,
                                 double ulnow) {
  auto *w = static_cast<HttpTransferWorker *>(self);
  if (w->mOwner->mCancel.exchange(false)) return 1;
  double done = 0, total = 0;
  switch (w->mCurl.method()) {
    case Curl::Get:
      done = dlnow;
      total = dltotal;
      break;
    case Curl::Post:
    case Curl::Put:
      done = ulnow;
      total = ultotal;
      break;
    default:
      return 0;
  }
  if (total == 0) return 0;
  // One report per half percent is enough for a progress bar; the first and
  // the last are always posted.
  if (total == w->mPostedTotal && done != total && done - w->mPostedDone < total / 200) return 0;
  w->mPostedDone = done;
  w->mPostedTotal = total;
  QCoreApplication::postEvent(w->mOwner,
                              new HttpTransferEvent(HttpTransferEvent::Progress, new double[2]{done, total}));
  return 0;
}

// --- construction ----------------------------------------------------------

const char *HttpTransfer::busyText() { return "\xdc" "bertragung l\xe4uft bereits"; }

void HttpTransfer::setClientKeyPassphrase(const std::string &value) {
  std::lock_guard<std::mutex> g(passphraseLock);
  passphrase() = value;
}

std::string HttpTransfer::clientKeyPassphrase() {
  std::lock_guard<std::mutex> g(passphraseLock);
  return passphrase();
}

HttpTransfer::HttpTransfer(const std::string &dataDir, const std::string &certDir, bool persistent,
                           bool clientCert)
    : QObject(nullptr), mWorker(std::make_unique<HttpTransferWorker>(this)), mPersistent(persistent) {
  mDataDir = dataDir;
  mCookieFilePath = mDataDir + "/online_documents_session";
  mUserIdFilePath = mDataDir + "/user.id";
  Curl &curl = mWorker->curl();
  curl.setTimeout(kDefaultTimeoutMs);
  if (clientCert) {
    curl.setCaFile((certDir + "/cacert.pem").c_str());
    std::string key = clientKeyPassphrase();
    curl.setClientCertificate((certDir + "/cert.pem").c_str(), (certDir + "/cert.key.pem").c_str(),
                              key.c_str());
  }
  curl.setOutputBuffer(&mResponseText);
  curl.setHeaderOutput(false);
  if (mPersistent) loadSession();
}

HttpTransfer::~HttpTransfer() {
  if (mWorker->isRunning()) {
    // The running transfer is cancelled at its next progress call.
    mCancel.store(true);
    mWorker->wait();
  }
  try {
    if (!mCookieSession) mWorker->curl().setCookieFile(nullptr, false);
  } catch (...) {
  }
  if (mPersistent) {
    try {
      saveSession();
    } catch (...) {
    }
  }
  // The handle's cleanup writes a cookie jar that a sign-in set; the session
  // cookie is a secret of the account, readable by the user alone (in a
  // shared data directory by the office's group, whose clerks share the
  // account and its session).
  drop_planted_link(mCookieFilePath);
  mWorker.reset();
  keep_cookie_jar(mCookieFilePath);
}

// --- settings --------------------------------------------------------------

void HttpTransfer::setUrl(const char *url) {
  mUrl = url ? url : "";
  mSettings.url = mUrl;
}

void HttpTransfer::setProxy(const char *host, const char *credentials) {
  mWorker->curl().setProxy(host, credentials);
  mSettings.proxyHost = host ? host : "";
  // No credentials keep the earlier ones, as the library does.
  if (credentials) mSettings.proxyCredentials = credentials;
}

void HttpTransfer::setTimeout(int milliseconds) {
  mWorker->curl().setTimeout(milliseconds > 0 ? milliseconds : kDefaultTimeoutMs);
  mSettings.timeoutMs = milliseconds;
}

void HttpTransfer::setConnectionSettings(const ConnectionSettings &settings) {
  if (mRunning) {
    mSettingsAfterCycle = std::make_unique<ConnectionSettings>(settings);
    return;
  }
  mSettingsAfterCycle.reset();
  setUrl(settings.url.c_str());
  setProxy(settings.proxyHost.c_str(), settings.proxyCredentials.c_str());
  setTimeout(settings.timeoutMs);
}

void HttpTransfer::setConnectTimeout(int milliseconds) { mWorker->curl().setConnectTimeout(milliseconds); }

void HttpTransfer::setCaFile(const std::string &path) {
  mWorker->curl().setCaFile(path.empty() ? nullptr : path.c_str());
  mCaFile = path;
}

void HttpTransfer::setDebugFunction(curl_debug_callback function, void *data) {
  mDebugData = data;
  mWorker->curl().setDebugFunction(function, data);
}

void HttpTransfer::resetResult() {
  mInternalError.reset();
  mWorker->curl().clearError();
  mHttpCode = 0;
}

void HttpTransfer::setInternalError(const std::string &text) {
  mInternalError = std::make_unique<std::string>(text);
}

void HttpTransfer::logLine(const char *fmt, ...) {
  auto *log = static_cast<tevqKesaLog *>(mDebugData);
  if (!log) return;
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  log->info("%s", line);
}

// --- receiver --------------------------------------------------------------

bool HttpTransfer::connectReceiver(QObject *receiver) {
  if (receiver == mReceiver) return true;
  if (mRunning) return false;
  if (mReceiver && !disconnect(this, nullptr, mReceiver.data(), nullptr)) return false;
  mReceiver = nullptr;
  if (receiver) {
    if (!connect(this, SIGNAL(started()), receiver, SLOT(on_started()))) return false;
    if (!connect(this, SIGNAL(completed(signed)), receiver, SLOT(on_completed(signed)))) {
      disconnect(this, nullptr, receiver, nullptr);
      return false;
    }
    if (!connect(this, SIGNAL(progressChanged(double,double)), receiver,
                 SLOT(on_progressChanged(double,double)))) {
      disconnect(this, nullptr, receiver, nullptr);
      return false;
    }
  }
  mReceiver = receiver;
  return true;
}

void HttpTransfer::disconnectReceiver(QObject *receiver) {
  if (!receiver || receiver != mReceiver) return;
  disconnect(this, nullptr, receiver, nullptr);
  mReceiver = nullptr;
}

// --- the cycle -------------------------------------------------------------

bool HttpTransfer::startNextRequest(QObject *receiver) {
  // A caller that finds the object busy is told so, instead of waiting for a
  // cycle that it did not start.
  if (mRunning || mWorker->isRunning()) return false;
  if (!connectReceiver(receiver)) return false;
  mRunning = true;
  mCancel.store(false);
  emit started();
  continueCycle();
  return true;
}

void HttpTransfer::continueCycle() {
  if (mRequests.empty() || mInternalError) {
    endCycle(0);
    return;
  }
  mResponseText.clear();
  Curl &curl = mWorker->curl();
  curl.clearForm();
  bool ok = guarded([&] {
    int type = mRequests.back();
    curl.clearHeaders();
    if (type != 11 && type != 35) curl.addHeader("Accept: application/json");
    buildRequest(type);
  });
  if (!ok) {
    endCycle(0);
    return;
  }
  mWorker->start();
}

void HttpTransfer::endCycle(int type) {
  mRequests.clear();
  mRunning = false;
  // Answers go to memory again, also after a failed download.
  guarded([&] {
    mDownloadToFile = false;
    mWorker->curl().setOutputBuffer(&mResponseText);
  });
  if (mSettingsAfterCycle) {
    const ConnectionSettings settings = *mSettingsAfterCycle;
    guarded([&] { setConnectionSettings(settings); });
  }
  emit completed(type);
}

bool HttpTransfer::event(QEvent *e) {
  auto *te = dynamic_cast<HttpTransferEvent *>(e);
  if (!te) return QObject::event(e);
  if (te->type() == HttpTransferEvent::Progress) {
    auto *p = static_cast<double *>(te->payload());
    emit progressChanged(p[0], p[1]);
    return true;
  }
  if (te->type() != HttpTransferEvent::Finished) return true;
  // run() has returned after posting; the thread must be finished before it
  // can be started for the next request.
  mWorker->wait();
  if (mRequests.empty()) {
    endCycle(0);
    return true;
  }
  int type = mRequests.back();
  long code = 0;
  guarded([&] { mWorker->curl().responseCode(&code); });
  mHttpCode = code;
  mRequests.pop_back();
  if (te->payload() || (code != 200 && code != 201)) {
    if (!mWorker->failure().empty()) setInternalError(mWorker->failure());
    endCycle(type);
    return true;
  }
  guarded([&] {
    // Document content kept in memory stays byte for byte.
    bool content = (type == 5 || type == 6) && !mDownloadToFile;
    if (mUtf8 && !content) {
      int replaced = 0;
      mResponseText = fromUtf8(mResponseText, &replaced);
      if (replaced)
        logLine("HTTP request %d: %d characters without ISO-8859-1 form replaced by '?'", type,
                replaced);
    }
    handleAnswer(type);
  });
  continueCycle();
  return true;
}

// --- session and files -----------------------------------------------------

bool HttpTransfer::restoreSession() {
  if (mCookieSession) return true;
  if (!mPersistent) return false;
  struct stat st;
  if (drop_planted_link(mCookieFilePath))
    logLine("%s", tev_nofollow_link_text(mCookieFilePath.c_str()).c_str());
  if (stat(mCookieFilePath.c_str(), &st) == 0) {
    mWorker->curl().setCookieFile(mCookieFilePath.c_str(), false);
    mCookieSession = true;
    return true;
  }
  if (errno == ENOENT) {
    errno = 0;
    return false;
  }
  try {
    KE_HT_THROW("failed to stat '" + mCookieFilePath + "': " + errorText_http_transfer_object());
  } catch (const std::string &text) {
    setInternalError(text);
  }
  return false;
}

std::string HttpTransfer::tempFileName(const char *prefix) {
  std::string name = mDataDir + "/" + (prefix && *prefix ? prefix : "TEVDOCUMENTS") + "XXXXXX";
  int fd = tev_nofollow_mkstemp(name.data(), tev_file_share_own_file_mode(name.c_str()), nullptr);
  if (fd < 0) KE_HT_THROW("mkstemp(" + name + ") failed: " + errorText_http_transfer_object());
  ::close(fd);
  return name;
}

// --- results ---------------------------------------------------------------

std::string HttpTransfer::effectiveUrl() {
  const char *u = mWorker->curl().effectiveUrl();
  return u ? u : "";
}
int HttpTransfer::curlCode() const { return mWorker->curl().lastCode(); }
const char *HttpTransfer::curlError() const { return mWorker->curl().errorBuffer(); }
bool HttpTransfer::aborted() const { return mWorker->curl().abortedByCallback(); }
bool HttpTransfer::timedOut() const { return mWorker->curl().timedOut(); }

// --- character sets --------------------------------------------------------

std::string HttpTransfer::toUtf8(const std::string &latin1) { return tev_latin1_to_utf8(latin1); }

std::string HttpTransfer::fromUtf8(const std::string &utf8, int *replaced) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0, n = utf8.size();
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(utf8[k]) & 0xc0) == 0x80; };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t len = 0;
    unsigned cp = 0;
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      cp = c & 0x07;
    }
    bool ok = len > 0;
    for (size_t k = 1; ok && k < len; ++k) {
      ok = cont(i + k);
      if (ok) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    }
    // Over-long forms, surrogates and values past U+10FFFF are no characters.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
               (cp >= 0xd800 && cp <= 0xdfff)))
      ok = false;
    if (!ok) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (cp <= 0xff) {
      out += static_cast<char>(cp);
    } else {
      out += '?';
      if (replaced) ++*replaced;
    }
    i += len;
  }
  return out;
}

}  // namespace tevDocuments
