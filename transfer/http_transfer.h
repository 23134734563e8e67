#pragma once
// The document-server client: the HTTPS transfer object with its worker
// thread, and the file layer of the documents it sends (enciphered documents,
// MD5 digest texts, temporary files).
//
// An HttpTransfer keeps the settings of one server connection, a stack of
// pending requests (the type pushed last runs first), the session state of
// the document server and the results of the last transfer. The request
// operations only queue; startNextRequest runs the stack one request at a
// time on the worker thread and reports to one receiver through started(),
// progressChanged(done, total) and exactly one completed(type) per cycle:
// 0 when no transfer failed (the internal error tells whether an answer or a
// preparation did), else the type whose transfer failed.
//
// An enciphered document is the 16-byte initialisation vector followed by the
// AES-256-CBC ciphertext (PKCS#7 padding) of the plain bytes; the key is the
// company's 32-byte firm secret as it stands. There is no header and no
// authentication code. Every failure is thrown as a std::string that ends with
// " [<source file>#<line>]".

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "curl.h"
#include "json.h"

namespace tevDocuments {

class HttpTransfer;

// The thread that performs the prepared request of its owner with its Curl.
class HttpTransferWorker : public QThread {
 public:
  explicit HttpTransferWorker(HttpTransfer *owner);
  ~HttpTransferWorker() override;
  Curl &curl() { return mCurl; }
  // The text of a failure thrown while the last transfer ran; "" when none.
  const std::string &failure() const { return mFailure; }

 protected:
  void run() override;

 private:
  static int progress(void *self, double dltotal, double dlnow, double ultotal, double ulnow);
  HttpTransfer *mOwner;  // not owned
  Curl mCurl;
  double mPostedDone = -1, mPostedTotal = -1;  // the last progress posted
  std::string mFailure;
};

// Posted by the worker to its owner: 1001 transfer finished (payload: null on
// success, else a flag), 1002 progress (payload: done, total).
class HttpTransferEvent : public QEvent {
 public:
  static constexpr int Finished = 1001;
  static constexpr int Progress = 1002;
  HttpTransferEvent(int type, void *payload);
  ~HttpTransferEvent() override;
  void *payload() const { return mPayload; }

 private:
  void *mPayload;  // owned: a char for 1001, double[2] for 1002
};

class HttpTransfer : public QObject {
  Q_OBJECT

 public:
  enum { HttpRequestNone = 0 };
  // The kinds of the raw upload: 1 payroll run ("abr_raw"), 6 error report.
  static constexpr int kDefaultTimeoutMs = 60000;
  // What a caller shows when startNextRequest finds the object busy.
  static const char *busyText();  // "\xdcbertragung l\xe4uft bereits" (ISO-8859-1)

  // dataDir holds the session files (made 0700 by the program's creator);
  // certDir the client certificate, its key and the CA file; with persistent
  // the user-id file is read here and written at destruction. With
  // clientCert the certificate "cert.pem", its key "cert.key.pem" (with the
  // passphrase of setClientKeyPassphrase) and the CA file "cacert.pem" of
  // certDir are used. Throws the text of a failed Curl call or of a broken
  // user-id file.
  HttpTransfer(const std::string &dataDir, const std::string &certDir, bool persistent,
               bool clientCert);
  ~HttpTransfer() override;

  // Passphrase of the client certificate's key for objects made afterwards;
  // the installation settings give it (never logged).
  static void setClientKeyPassphrase(const std::string &passphrase);
  static std::string clientKeyPassphrase();

  // --- settings (while idle) ---
  void setUrl(const char *url);
  const std::string &url() const { return mUrl; }
  void setProxy(const char *host, const char *credentials);
  // Total time-out per transfer in ms; 0 keeps the default of 60 s.
  void setTimeout(int milliseconds);
  void setConnectTimeout(int milliseconds);
  // A CA file trusted besides the system's store ("" for the system's alone).
  void setCaFile(const std::string &path);
  // The CA file of the last setCaFile ("" for the system's store alone).
  const std::string &caFile() const { return mCaFile; }
  // Address, proxy and time-out as last set: a borrower that tries others
  // (the connection test of a settings page) puts them back with
  // setConnectionSettings, at once when idle, else when the running cycle
  // ends.
  struct ConnectionSettings {
    std::string url, proxyHost, proxyCredentials;
    int timeoutMs = 0;
  };
  ConnectionSettings connectionSettings() const { return mSettings; }
  void setConnectionSettings(const ConnectionSettings &settings);
  void setDebugFunction(curl_debug_callback function, void *data);
  void *log() const { return mDebugData; }
  void resetResult();

  // --- the cycle ---
  // Starts running the request stack. False, without any signal, when the
  // object is busy with a cycle or the receiver cannot be connected.
  bool startNextRequest(QObject *receiver);
  bool isRunning() const { return mRunning; }
  bool connectReceiver(QObject *receiver);
  void disconnectReceiver(QObject *receiver);
  // Ends the running transfer with code 42 at its next progress call; a
  // cancel is forgotten when the next cycle starts.
  void cancel() { mCancel.store(true); }
  bool restoreSession();
  // A fresh file (created empty, 0600) in the data directory.
  std::string tempFileName(const char *prefix = nullptr);
  size_t pendingRequests() const { return mRequests.size(); }
  // Queues a request type as it stands, without its parameters (the
  // operations below do this after storing theirs).
  void queueRequest(int type) { push(type); }

  // --- results ---
  std::string effectiveUrl();
  int curlCode() const;
  const char *curlError() const;
  long httpCode() const { return mHttpCode; }
  const char *internalError() const { return mInternalError ? mInternalError->c_str() : nullptr; }
  std::string &responseText() { return mResponseText; }
  bool aborted() const;
  bool timedOut() const;

  // --- session state ---
  bool signedIn() const { return mSignedIn; }
  bool cookieSession() const { return mCookieSession; }
  const std::string &email() const { return mParams[PEmail]; }
  const std::set<int> &importedBinaries() const { return mImportedBinaries; }
  const std::map<std::string, json::Object> &firms() const { return mFirms; }
  const std::map<std::string, json::Object> &intervals() const { return mIntervals; }
  const std::map<std::string, json::Object> &binaries() const { return mBinaries; }
  const std::map<std::string, json::Object> &users() const { return mUsers; }
  const std::string &cookieFilePath() const { return mCookieFilePath; }
  const std::string &userIdFilePath() const { return mUserIdFilePath; }
  void loadSession();
  void saveSession();

  // --- requests (while idle; each only queues) ---
  void getIntervals(const std::string &fkn, const std::string &secret);
  void getBinaries(const std::string &fkn, const std::string &secret, const std::string &month,
                   const std::string &year);
  void getBinariesById(const std::string &firmId, const std::string &intervalId);
  void getBinaryContent(const std::string &fkn, const std::string &secret,
                        const std::string &month, const std::string &year,
                        const std::string &binaryId, const std::string &outputFile, int kind);
  void getBinaryContentById(const std::string &firmId, const std::string &intervalId,
                            const std::string &binaryId, const std::string &outputFile, int kind,
                            const std::string &secret);
  void importSucceeded(const std::string &fkn, const std::string &secret,
                       const std::string &month, const std::string &year,
                       const std::string &binaryId);
  void importSucceededById(const std::string &firmId, const std::string &intervalId,
                           const std::string &binaryId);
  void postBinary(const std::string &fkn, const std::string &secret, const std::string &month,
                  const std::string &year, const std::string &filePath, int kind,
                  const std::string &name, const std::string &comment);
  void postBinaryById(const std::string &firmId, const std::string &intervalId,
                      const std::string &filePath, int kind, const std::string &name,
                      const std::string &comment, const std::string &secret);
  void postRawFile(int fkn, const std::string &filePath, int kind, const std::string &uploadId,
                   const std::string &email, const std::string &query,
                   const std::string &expected);
  void putBinary(const std::string &fkn, const std::string &secret, const std::string &month,
                 const std::string &year, const std::string &binaryId,
                 const std::string &intervalId, const std::string &filePath, int kind,
                 const std::string &name, const std::string &comment);
  void putBinaryById(const std::string &firmId, const std::string &newIntervalId,
                     const std::string &binaryId, const std::string &intervalId,
                     const std::string &filePath, int kind, const std::string &name,
                     const std::string &comment, const std::string &secret);
  void deleteBinary(const std::string &fkn, const std::string &secret, const std::string &month,
                    const std::string &year, const std::string &binaryId);
  void deleteBinaryById(const std::string &firmId, const std::string &intervalId,
                        const std::string &binaryId);
  void deleteInterval(const std::string &fkn, const std::string &secret,
                      const std::string &month, const std::string &year);
  void deleteIntervalById(const std::string &firmId, const std::string &intervalId);
  void deleteCurrentUser();
  void getCurrentUser();
  void getNoSuchUser();
  void getFirm(const std::string &firmId);
  void getFirms();
  void postFirm(const std::string &fkn, const std::string &secret, const std::string &comment);
  void registerUser(const std::string &email, const std::string &secret,
                    const std::string &confirmation);
  void confirmUser(const std::string &activationCode);
  void forgotPassword(const std::string &email);
  void resetPassword(const std::string &resetCode, const std::string &secret,
                     const std::string &confirmation, const std::string &email);
  void putLinkUser(const std::string &firmId);
  void deleteLinkUser(const std::string &firmId);
  void unlinkUser(const std::string &firmId, const std::string &email);
  void signIn(const std::string &email, const std::string &secret);
  void signOut();
  void download(const char *query, const char *expected, const char *outputFile);

  // ISO-8859-1 to UTF-8 and back. fromUtf8 turns a character without an
  // ISO-8859-1 form into "?" and adds it to *replaced; bytes that are no
  // UTF-8 sequence stay as they are.
  static std::string toUtf8(const std::string &latin1);
  static std::string fromUtf8(const std::string &utf8, int *replaced = nullptr);

  // Enciphers source into target. With a digest string, it receives the MD5
  // digest text of the plain bytes. The target is replaced in one step: a
  // failure leaves an existing target as it was and no partial file behind.
  static void encryptFile(const std::string &secret, const std::string &source,
                          const std::string &target, std::string *digest = nullptr);
  // Deciphers an enciphered document; the target is replaced only on success.
  static void decryptFile(const std::string &secret, const std::string &source,
                          const std::string &target);

 signals:
  void progressChanged(double done, double total);
  void started();
  void completed(signed type);

 protected:
  bool event(QEvent *e) override;

 private:
  friend class HttpTransferWorker;
  enum Param {
    PFkn, PFirmId, PFirmSecret, PFirmComment, PIntervalId, PNewIntervalId, PMonth, PYear,
    PBinaryId, PFilePath, PDigest, PName, PComment, PEmail, PSecret, PSecretConfirm,
    PActivationCode, PResetCode, PCount
  };

  void push(int type) { mRequests.push_back(type); }
  void continueCycle();
  void endCycle(int type);
  void setInternalError(const std::string &text);
  void buildRequest(int type);
  void handleAnswer(int type);
  void ensureFirm(const std::string &fkn, const std::string &secret);
  void ensureInterval(const std::string &month, const std::string &year, const std::string &fkn,
                      const std::string &secret);
  json::Object *currentUser();
  void prepareFile(int type, const std::string &filePath, int kind, const std::string &name,
                   const std::string &comment, bool post, const std::string &secret);
  std::string intervalKey() const;
  std::string firmIdFromMap() const;
  std::string intervalIdFromMap() const;
  void addForm(const char *name, const std::string &value, int kind = Curl::FormText);
  void logLine(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  // Runs f; a thrown text becomes the internal error. True when nothing was thrown.
  template <class F>
  bool guarded(F f);

  std::unique_ptr<HttpTransferWorker> mWorker;
  std::atomic<bool> mCancel{false};
  bool mRunning = false;
  bool mCookieSession = false;
  bool mUtf8 = true;
  bool mSignedIn = false;
  bool mDownloadToFile = false;
  bool mPersistent = false;
  std::deque<int> mRequests;
  std::set<int> mImportedBinaries;
  std::map<std::string, json::Object> mFirms;
  std::map<std::string, json::Object> mIntervals;
  std::map<std::string, json::Object> mBinaries;
  std::map<std::string, json::Object> mUsers;
  std::string mResponseText;
  std::unique_ptr<std::string> mInternalError;
  std::unique_ptr<std::string> mQuery;
  std::unique_ptr<std::string> mExpected;
  std::string mUrl;
  ConnectionSettings mSettings;  // its url is mUrl's copy
  std::unique_ptr<ConnectionSettings> mSettingsAfterCycle;
  std::string mCaFile;
  std::string mDataDir;
  std::string mCookieFilePath;
  std::string mUserIdFilePath;
  std::string mParams[PCount];
  std::string mOutputFile;
  int mKind = 0;
  QPointer<QObject> mReceiver;  // not owned; null once it is destroyed
  void *mDebugData = nullptr;
  long mHttpCode = 0;
};

// The MD5 digest of the whole file as 32 lowercase hexadecimal digits.
void md5File(const std::string &path, std::string &digest);
// Removes a file; an empty path, "-" and a missing file are no failure (errno
// is then 0).
void removeFile(const std::string &path);
// Moves source over target, replacing an existing target in one step.
void renameFile(const std::string &source, const std::string &target);
// A fresh initialisation vector from the system's random source.
void randomIv(unsigned char iv[16]);

}  // namespace tevDocuments
