#pragma once
// One libcurl easy handle with the settings of the next request: URL, method,
// form fields, extra header lines, time-outs and the output target. The
// settings are applied just before the transfer; afterwards the owner asks for
// the HTTP status, the effective URL, the result code and the error text.
//
// TLS peer and host verification are on from construction: the system's CA
// store is trusted unless setCaFile names a CA file. Every handle has a
// connect time-out.
//
// Failures of libcurl and C runtime calls are thrown as std::string texts that
// end with " [curl.cpp#<line>]". A failed transfer is not thrown: perform()
// returns libcurl's code.

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Curl {
 public:
  enum Method { Get = 0, Post = 1, Put = 2, Delete = 3 };
  // Codes of addFormField's argument list.
  enum FormCode { FormNext = 0, FormClear = 3, FormEnd = 4 };
  // Kinds of a form field in addFormField.
  enum FormKind { FormText = 1, FormFile = 2 };
  // The progress callback as the transfer worker gives it: download total,
  // download now, upload total, upload now; non-zero cancels the transfer.
  using ProgressFunction = int (*)(void *data, double dltotal, double dlnow, double ultotal,
                                   double ulnow);

  static constexpr int kDefaultConnectTimeoutMs = 30000;

  struct FormField {
    std::string name;   // sent as it is
    std::string value;  // the text, or the path of the file whose content is sent
    int partKind;       // FormText or FormFile
  };

  explicit Curl(const char *url = nullptr, int method = Get);
  ~Curl();
  Curl(const Curl &) = delete;
  Curl &operator=(const Curl &) = delete;

  // Request settings.
  void setUrl(const char *url);
  void setMethod(int method) { mMethod = method; }
  int method() const { return mMethod; }
  // Total time-out of each transfer in milliseconds; 0 leaves the handle's
  // earlier setting in place.
  void setTimeout(int milliseconds) { mTimeout = milliseconds; }
  // Time allowed to connect, in milliseconds (kDefaultConnectTimeoutMs from
  // construction); 0 or less restores the default.
  void setConnectTimeout(int milliseconds);
  // A body the caller keeps alive until the transfer ends; makes the method POST.
  void setPostData(const char *data, int size);
  void addHeader(const char *line);
  void clearHeaders();
  // (code, ...): 0 name kind value for each field, 3 to clear the form first,
  // 4 to end the list. A file field sends the file's content as a multipart
  // part with the file's name; see the implementation for the rules.
  void addFormField(int code, ...);
  void clearForm();
  void setHeaderOutput(bool on);
  // "host:port", or null/"" for none; credentials "user:password", "" to clear
  // them, null to keep the earlier ones.
  void setProxy(const char *host, const char *credentials);
  void setClientCertificate(const char *certFile, const char *keyFile, const char *passphrase);
  // Trusts the CA certificates of the file; null trusts the system's store.
  // Verification is never switched off.
  void setCaFile(const char *path);
  // jar: cookies are written into the file when the handle is cleaned up;
  // otherwise read from it. (null, false) switches cookie files off.
  void setCookieFile(const char *path, bool jar);

  // Output and tracing.
  void setOutputFile(const char *path);  // null or "-": standard output
  void setOutputBuffer(std::string *buffer);
  void setVerboseLog(const char *path);  // null or "-": standard error
  void setDebugFunction(curl_debug_callback function, void *data);
  void setProgressFunction(ProgressFunction function, void *data);

  // Transfer and results.
  int perform();
  void responseCode(long *code);
  const char *effectiveUrl();
  std::string escape(const std::string &text);
  int lastCode() const { return mLastCode; }
  const char *errorBuffer() const { return mLastCode ? mErrorBuffer : ""; }
  bool timedOut() const { return mLastCode == CURLE_OPERATION_TIMEDOUT; }
  bool abortedByCallback() const { return mLastCode == CURLE_ABORTED_BY_CALLBACK; }
  void clearError() { mLastCode = 0; }

  // The form fields for the next request, in the order added.
  const std::vector<FormField> &formFields() const { return mFormFields; }

 private:
  void setupRequest();
  void buildMultipart();
  void buildUrlEncoded();
  static int progressTrampoline(void *self, curl_off_t dltotal, curl_off_t dlnow,
                                curl_off_t ultotal, curl_off_t ulnow);
  [[noreturn]] void fail(const char *call, int code, int line) const;
  void closeOutput(bool throwOnError);

  CURL *mHandle = nullptr;          // owned
  curl_mime *mForm = nullptr;       // owned, built by the last perform with a file field
  curl_slist *mHeaders = nullptr;   // owned
  std::vector<FormField> mFormFields;
  int mTimeout = 0;
  int mExternSize = 0;
  const char *mExternBody = nullptr;  // not owned
  std::string mUrlEncoded;            // must outlive the transfer: libcurl does not copy it
  char mErrorBuffer[CURL_ERROR_SIZE];
  FILE *mOutput = nullptr;  // owned unless it is stdout
  FILE *mLog = nullptr;     // owned unless it is stderr
  int mLastCode = 0;
  int mMethod = Get;
  ProgressFunction mProgress = nullptr;
  void *mProgressData = nullptr;
};
