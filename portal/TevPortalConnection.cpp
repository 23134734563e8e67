#include "TevPortalConnection.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

#include "TevPortal.h"
#include "TevPortalForm.h"
#include "TevPortalJson.h"
#include "TevPortalKeyManager.h"
#include "TevPortalMessage.h"

namespace {

const char *const kFnPost = "TevPortalConnection::post()";
const char *const kContentType = "text/plain; charset=utf-8";

// libcurl's global state is set up once per process, before the first
// handle; repeating it per connection is not safe while other threads run.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// Appends the received bytes up to the first NUL of the chunk to the answer.
size_t writeAnswer(char *data, size_t size, size_t count, void *answer) {
  if (!data || !answer) return 0;
  size_t n = size * count;
  size_t text = 0;
  while (text < n && data[text] != '\0') ++text;
  static_cast<std::string *>(answer)->append(data, text);
  return n;
}

// The watch over one transfer: the caller's stop flag, and the time since
// bytes last moved.
struct Watch {
  const std::atomic<bool> *stop = nullptr;
  long timeoutMs = 0;
  curl_off_t moved = -1;
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
  bool stalled = false;
};

// Breaks the transfer off while the stop flag is set, or when no byte has
// moved for the time-out (libcurl's own low-speed check averages over
// several seconds, so it reacts late).
int progress(void *data, curl_off_t, curl_off_t dlnow, curl_off_t,
             curl_off_t ulnow) {
  auto *watch = static_cast<Watch *>(data);
  if (!watch) return 0;
  if (watch->stop && watch->stop->load()) return 1;
  auto now = std::chrono::steady_clock::now();
  if (dlnow + ulnow != watch->moved) {
    watch->moved = dlnow + ulnow;
    watch->since = now;
  } else if (std::chrono::duration_cast<std::chrono::milliseconds>(now - watch->since).count() >
             watch->timeoutMs) {
    watch->stalled = true;
    return 1;
  }
  return 0;
}

std::string cutForLog(const std::string &text) {
  if (text.size() <= TevPortalConnection::kMaxLoggedAnswer) return text;
  return text.substr(0, TevPortalConnection::kMaxLoggedAnswer) + "... (" +
         std::to_string(text.size()) + " bytes)";
}

// What an entry may show of an answer: nothing of a secret one.
std::string answerForLog(const TevPortalMessage &message, const std::string &answer) {
  if (message.isAnswerSecret())
    return "(answer not shown, " + std::to_string(answer.size()) + " bytes)";
  return cutForLog(answer);
}

}  // namespace

TevPortalConnection::TevPortalConnection(TevPortal *portal) : portal_(portal), curl_(nullptr) {
  portal_->simpleLog("Initialized TevPortalConnection", "", 4);
  globalInit();
  curl_ = curl_easy_init();
  if (!curl_) return;
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, writeAnswer);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 1L);
  // Host and Connection are set by hand: only HTTP/1.1 carries them as they are.
  curl_easy_setopt(curl_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // No signals in worker threads; connect time-out; an answer that stalls
  // (under one byte a second) for the time-out ends the exchange.
  const TevPortalConfig &config = portal_->config();
  long timeoutMs = config.timeoutMs();
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, (timeoutMs + 999) / 1000);
  curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, progress);
  if (config.proxy().use()) {
    portal_->simpleLog("Using proxy configuration", config.proxy().toString(false), 4);
    curl_easy_setopt(curl_, CURLOPT_PROXY, config.proxy().proxy().c_str());
    curl_easy_setopt(curl_, CURLOPT_PROXYUSERNAME, config.proxy().username().c_str());
    curl_easy_setopt(curl_, CURLOPT_PROXYPASSWORD, config.proxy().password().c_str());
  }
  if (config.ssl().use()) {
    portal_->simpleLog("Using ssl configuration", config.ssl().toString(), 4);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_CAINFO, config.ssl().caCertificate().c_str());
  }
}

TevPortalConnection::~TevPortalConnection() {
  portal_->simpleLog("Deinitialized TevPortalConnection", "", 4);
  if (curl_) curl_easy_cleanup(curl_);
}

TevPortalLog TevPortalConnection::post(TevPortalMessage &message, const std::string &prefix,
                                       int *curlCode) {
  return post(message, nullptr, prefix, curlCode);
}

TevPortalLog TevPortalConnection::post(TevPortalMessage &message,
                                       TevPortalKeyManager *keyManager, int *curlCode) {
  return post(message, keyManager, "data=", curlCode);
}

TevPortalLog TevPortalConnection::post(TevPortalMessage &message,
                                       TevPortalKeyManager *keyManager,
                                       const std::string &prefix, int *curlCode) {
  TevPortalLog log;
  auto add = [&](int level, const std::string &text, const std::string &detail) {
    log.add(level, text, detail, time(nullptr), TEV_PORTAL_HERE(kFnPost));
  };
  if (!curl_) {
    add(-1, "curlMember is not initialized (null pointer)", "");
    return log;
  }
  char *url = newCString(message.url());
  curl_easy_setopt(curl_, CURLOPT_URL, url);
  std::string request = message.sendMessageText(keyManager ? std::string() : prefix);

  std::string postData;
  curl_slist *headers = nullptr;
  if (keyManager) {
    std::string signature;
    TevPortalLog signLog = keyManager->signedMessage(request, signature, false);
    log.append(signLog, false);
    TevPortalForm form(true);
    if (const TevPortalKey *key = keyManager->getKeys())
      form.addPart(key->description())
          ->addHeader("Content-Disposition", "form-data; name=\"urid\"");
    form.addPart(signature)->addHeader("Content-Disposition", "form-data; name=\"sign\"");
    postData = form.body();
    headers = buildHeaders(postData.size(), form.boundary(false));
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
  } else {
    postData = request;
  }
  char *fields = newCString(postData);
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, fields);

  std::string answer;
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer);
  Watch watch;
  watch.stop = portal_->stopFlag();
  watch.timeoutMs = portal_->config().timeoutMs();
  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &watch);
  CURLcode result = curl_easy_perform(curl_);
  // A stalled answer is a time-out, not a caller's cancellation.
  if (result == CURLE_ABORTED_BY_CALLBACK && watch.stalled) result = CURLE_OPERATION_TIMEDOUT;
  if (curlCode) *curlCode = static_cast<int>(result);
  if (result != CURLE_OK) add(-7, "CURL curlResult != CURLE_OK", std::to_string(result));

  if (result == CURLE_OK) {
    long status = 0;
    CURLcode info = curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (info != CURLE_OK) add(-7, "CURL responseError != CURLE_OK", std::to_string(info));
    if (status != 200) {
      add(-7, "Header status code/Header response code != 200", std::to_string(status));
      add(-7, "Header status code/Header response code != 200, received",
          answerForLog(message, answer));
    }
    curl_header *type = nullptr;
    CURLHcode hc = curl_easy_header(curl_, "Content-Type", 0, CURLH_HEADER, -1, &type);
    if (type) {
      if (hc != CURLHE_OK) add(-7, "Content-Type error", std::to_string(hc));
      if (std::string(type->value ? type->value : "") != kContentType)
        add(-7, "Wrong Content-Type", type->value ? type->value : "");
    }
    if (!message.setReceiveMessageText(answer, true))
      log.addJsonError("Received string could not be converted to json: " +
                           answerForLog(message, answer),
                       message.receiveError(), time(nullptr), TEV_PORTAL_HERE(kFnPost));
  }

  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, static_cast<void *>(nullptr));
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, static_cast<curl_slist *>(nullptr));
  curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, static_cast<char *>(nullptr));
  delete[] url;
  delete[] fields;
  curl_slist_free_all(headers);
  if (result != CURLE_OK)
    log.addCurlError("CURL error", result, time(nullptr), TEV_PORTAL_HERE(kFnPost));
  return log;
}

curl_slist *TevPortalConnection::buildHeaders(size_t contentLength,
                                              const std::string &boundary) const {
  const TevPortalConfig &config = portal_->config();
  const std::string lines[] = {
      "Origin: " + config.url(),
      "Referer: " + config.url(),
      "Host: " + config.host(),
      "Accept: */*",
      "Connection: keep-alive",
      "Sec-Fetch-Site: same-origin",
      "Sec-Fetch-Mode: cors",
      "Sec-Fetch-Dest: empty",
      "X-Requested-With: XMLHttpRequest",
      "User-Agent: Portal-Bot",
      boundary.empty() ? std::string("Content-Type: application/x-www-form-urlencoded; charset=UTF-8")
                       : "Content-Type: multipart/form-data; boundary=" + boundary,
      "Content-Length: " + std::to_string(contentLength),
  };
  curl_slist *list = nullptr;
  for (const std::string &line : lines) {
    curl_slist *next = curl_slist_append(list, line.c_str());
    if (!next) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = next;
  }
  return list;
}

bool TevPortalConnection::isReachable(int code) { return code != 5 && code != 6 && code != 7; }

namespace {

// German texts of libcurl's result codes 0 to 99; gaps have none.
const char *const kCurlCodeTexts[100] = {
    /*  0 */ "Kein Fehler",
    /*  1 */ "Das angegebene Protokoll wird nicht unterstützt",
    /*  2 */ "CURL-Initialisierung schlug fehl",
    /*  3 */ "Die URL ist fehlformatiert",
    /*  4 */ "Die angeforderte Eigenschaft oder das angebebene Protokoll ist in dieser CURL-Version nicht implementiert",
    /*  5 */ "Der Proxy konnte nicht gefunden werden",
    /*  6 */ "Der Server konnte nicht gefunden werden",
    /*  7 */ "Es konnte keine Verbindung aufgebaut werden",
    /*  8 */ "Der Server hat eine unverwertbare Antwort geliefert",
    /*  9 */ "Fernzugang abgelehnt",
    /* 10 */ "FTP-Zugang fehlgeschlagen",
    /* 11 */ "Fehlerhafte FTP-Passwort-Antwort",
    /* 12 */ "FTP-Timeout",
    /* 13 */ "FTP-PASV- oder -EPSV-Fehler",
    /* 14 */ "Fehler beim FTP-PASV-Kommando (227-Line konnte nicht verarbeitet werden)",
    /* 15 */ "FTP-Server konnte nicht gefunden werden",
    /* 16 */ "HTTP2-Fehler",
    /* 17 */ "FTP-Typ-Fehler (es konnte nicht auf Binary- oder ASCII-Modus gewechselt werden)",
    /* 18 */ "FTP-Fehler beim Empfang einer Datei (empfangene Dateigröße kleiner als erwartet)",
    /* 19 */ "FTP-Fehler beim Empfang einer Datei (Datei konnte nicht heruntergeladen werden)",
    /* 20 */ nullptr,
    /* 21 */ "FTP-QUOTE-Kommando-Fehler",
    /* 22 */ "HTTP-Fehler",
    /* 23 */ "Schreibfehler. Eine Datei konnte nicht lokal gespeichert werden",
    /* 24 */ nullptr,
    /* 25 */ "Upload-Fehler",
    /* 26 */ "Lesefehler. Eine lokale Datei konnte nicht gelesen werden",
    /* 27 */ "Kein Speicher mehr verfügbar",
    /* 28 */ "Verarbeitungstimeout",
    /* 29 */ nullptr,
    /* 30 */ "FTP-Port-Fehler",
    /* 31 */ "FTP-Rest-Kommando schlug fehl",
    /* 32 */ nullptr,
    /* 33 */ "Range-Fehler",
    /* 34 */ "HTTP-Post-Fehler",
    /* 35 */ "SSL-Handshake schlug fehl",
    /* 36 */ "Der Download konnte nicht fortgesetzt werden",
    /* 37 */ "Fehler beim FILE://-Protokoll: Die Datei konnte nicht gelesen werden",
    /* 38 */ "LDAP konnte sich nicht verbinden",
    /* 39 */ "Die LDAP-Suche schlug fehl",
    /* 40 */ nullptr,
    /* 41 */ "ZLIB-Funktion konnte nicht gefunden werden",
    /* 42 */ "CURL-Callback wurde abgebrochen",
    /* 43 */ "Eine CURL-Funktion wurde mit einem falschen Parameter aufgerufen",
    /* 44 */ nullptr,
    /* 45 */ "CURL-Interface-Fehler",
    /* 46 */ nullptr,
    /* 47 */ "Zu viele Umleitungen",
    /* 48 */ "CURL-Option unbekannt",
    /* 49 */ "CURL-Option im unbekannten Format übergeben",
    /* 50 */ nullptr,
    /* 51 */ nullptr,
    /* 52 */ "Der Server gab keine Daten zurück",
    /* 53 */ "Die Crypto-Bibliothek wurde nicht gefunden",
    /* 54 */ "Die Crypto-Bibliothek konnte nicht gesetzt werden",
    /* 55 */ "Daten konnten nicht gesendet werden",
    /* 56 */ "Daten konnten nicht empfangen werden",
    /* 57 */ nullptr,
    /* 58 */ "Problem mit dem lokalen Client-Zertifikat",
    /* 59 */ "Cipher konnte nicht gesetzt werden",
    /* 60 */ "Gegenstellenverifikation schlug fehl",
    /* 61 */ "Encoding konnte nicht festgestellt werden",
    /* 62 */ nullptr,
    /* 63 */ "Maximale Dateigröße überschritten",
    /* 64 */ "SSL schlug fehl",
    /* 65 */ "Zurückspulen schlug fehl",
    /* 66 */ "SSL-Bibliothek konnte nicht initialisiert werden",
    /* 67 */ "Anmeldung am Server schlug fehl",
    /* 68 */ "Datei auf TFTP-Server nicht gefunden",
    /* 69 */ "Berechtigungsproblem auf TFTP-Server",
    /* 70 */ "Speicherplatz auf Server voll",
    /* 71 */ "Illegale TFTP-Operation",
    /* 72 */ "Unbekannte TFTP-Transfer-ID",
    /* 73 */ "Die Datei auf dem Server existiert bereits und wird nicht überschrieben",
    /* 74 */ "Kein solcher Benutzer auf dem TFTP-Server vorhanden",
    /* 75 */ nullptr,
    /* 76 */ nullptr,
    /* 77 */ "CA-Zertifikat kann nicht gelesen oder verarbeitet werden",
    /* 78 */ "Datei auf dem Server nicht gefunden",
    /* 79 */ "SSH-Problem",
    /* 80 */ "Beenden der SSL-Verbindung unmöglich",
    /* 81 */ "Der Socket zum Versenden bzw. Empfangen ist noch nicht bereit. Versuchen Sie es später erneut",
    /* 82 */ "CRL-Datei kann nicht geladen werden",
    /* 83 */ "Issuer-Fehler",
    /* 84 */ "FTP-PRET-Kommando schlug fehl",
    /* 85 */ "RTSP-CSeq-Nummer stimmt nicht überein",
    /* 86 */ "RTSP-Session-Identifikator stimmt nicht überein",
    /* 87 */ "Die FTP-Dateiliste konnte nicht verarbeitet werden",
    /* 88 */ "Chunk-Callback schlug fehl",
    /* 89 */ "Keine Verbindung möglich",
    /* 90 */ "Der angepinnte Key (Schlüssel) stimmt nicht überein",
    /* 91 */ "Der Status des Zertifikats ist fehlerhaft",
    /* 92 */ "HTTP/2-Fehler",
    /* 93 */ "Eine API-Funktion wurde innerhalb eines Callbacks aufgerufen",
    /* 94 */ "Eine Authenfizierungsfunktion schlug fehl",
    /* 95 */ "Ein HTTP/3-Fehler trat auf",
    /* 96 */ "QUIC-Fehler bei HTTP/3 aufgetreten (vermutlich im Zusammenhang mit einem SSL-Fehler)",
    /* 97 */ "Proxy-Handshake-Fehler",
    /* 98 */ "SSL-Client-Zertifikat wird benötigt",
    /* 99 */ "Interner Poll oder Select schlug fehl",
};

}  // namespace

std::string TevPortalConnection::curlCodeText(int code) {
  if (code < 0 || code > 99 || !kCurlCodeTexts[code]) return "Unbekannter Fehler";
  return kCurlCodeTexts[code];
}
