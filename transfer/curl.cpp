#include "curl.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <new>

#include "tev_file_nofollow.h"

namespace {

std::string location(int line) {
  return std::string(" [") + __FILE_NAME__ + "#" + std::to_string(line) + "]";
}

#define KE_CURL_THROW(text) throw std::string(text) + location(__LINE__)

// curl_easy_setopt with the option's name in the failure text.
#define KE_SETOPT(option, value)                                   \
  do {                                                             \
    CURLcode rc_ = curl_easy_setopt(mHandle, option, value);       \
    if (rc_ != CURLE_OK) fail("curl_easy_setopt(" #option ")", rc_, __LINE__); \
  } while (0)

std::string errorText() { return std::strerror(errno); }

size_t fileWriter(char *data, size_t size, size_t count, void *stream) {
  return fwrite(data, size, count, static_cast<FILE *>(stream));
}

// Appends to the caller's string; running out of memory ends the transfer
// with a write error instead of throwing through libcurl.
size_t memoryWriter(char *data, size_t size, size_t count, void *buffer) {
  try {
    static_cast<std::string *>(buffer)->append(data, size * count);
  } catch (const std::bad_alloc &) {
    return 0;
  }
  return size * count;
}

bool isStdName(const char *path) { return !path || !strcmp(path, "-"); }

}  // namespace

void Curl::fail(const char *call, int code, int line) const {
  throw std::string(call) + " failed with code " + std::to_string(code) + ": " + errorBuffer() +
      location(line);
}

Curl::Curl(const char *url, int method) : mMethod(method) {
  mErrorBuffer[0] = '\0';
  CURLcode rc = curl_global_init(CURL_GLOBAL_ALL);  // counted by libcurl; never cleaned up
  if (rc != CURLE_OK) fail("curl_global_init(CURL_GLOBAL_ALL)", rc, __LINE__);
  mHandle = curl_easy_init();
  if (!mHandle) KE_CURL_THROW("curl_easy_init() failed");
  try {
    KE_SETOPT(CURLOPT_ERRORBUFFER, mErrorBuffer);
    if (url && *url) setUrl(url);
    mErrorBuffer[0] = '\0';
    setCaFile(nullptr);
    setConnectTimeout(kDefaultConnectTimeoutMs);
  } catch (...) {
    curl_easy_cleanup(mHandle);
    throw;
  }
}

Curl::~Curl() {
  if (mOutput && mOutput != stdout) fclose(mOutput);
  if (mLog && mLog != stderr) fclose(mLog);
  clearForm();
  clearHeaders();
  curl_easy_cleanup(mHandle);  // writes the cookie jar when one is set
}

void Curl::setUrl(const char *url) { KE_SETOPT(CURLOPT_URL, url); }

void Curl::setConnectTimeout(int milliseconds) {
  long ms = milliseconds > 0 ? milliseconds : kDefaultConnectTimeoutMs;
  KE_SETOPT(CURLOPT_CONNECTTIMEOUT_MS, ms);
}

void Curl::setPostData(const char *data, int size) {
  mMethod = Post;
  mExternBody = data;
  mExternSize = size;
}

void Curl::addHeader(const char *line) {
  curl_slist *list = curl_slist_append(mHeaders, line);
  if (!list) KE_CURL_THROW("curl_slist_append() failed");
  mHeaders = list;
}

void Curl::clearHeaders() {
  curl_slist_free_all(mHeaders);
  mHeaders = nullptr;
}

// The list is read in turns: a code, and after code 0 the field's name, kind
// (1 text, 2 file) and value. Code 3 drops every field added so far and must
// be followed by 0; code 4 ends the list and is accepted only after a field.
// A field whose kind is wrong is not added; fields added before it stay.
void Curl::addFormField(int code, ...) {
  va_list args;
  va_start(args, code);
  try {
    for (;;) {
      if (code == FormClear) {
        clearForm();
        code = va_arg(args, int);
      }
      if (code != FormNext) KE_CURL_THROW("invalid call of addFormField()");
      const char *name = va_arg(args, const char *);
      int kind = va_arg(args, int);
      const char *value = va_arg(args, const char *);
      if ((kind != FormText && kind != FormFile) || !name || !value)
        KE_CURL_THROW("invalid call of addFormField()");
      mFormFields.push_back({name, value, kind});
      code = va_arg(args, int);
      if (code == FormEnd) break;
    }
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void Curl::clearForm() {
  curl_mime_free(mForm);
  mForm = nullptr;
  mUrlEncoded.clear();
  mFormFields.clear();
}

void Curl::setHeaderOutput(bool on) { KE_SETOPT(CURLOPT_HEADER, on ? 1L : 0L); }

void Curl::setProxy(const char *host, const char *credentials) {
  KE_SETOPT(CURLOPT_PROXY, host && *host ? host : nullptr);
  if (credentials) KE_SETOPT(CURLOPT_PROXYUSERPWD, *credentials ? credentials : nullptr);
}

void Curl::setClientCertificate(const char *certFile, const char *keyFile, const char *passphrase) {
  KE_SETOPT(CURLOPT_SSLCERT, certFile);
  KE_SETOPT(CURLOPT_SSLCERTTYPE, "PEM");
  KE_SETOPT(CURLOPT_SSLKEY, keyFile);
  KE_SETOPT(CURLOPT_SSLKEYTYPE, "PEM");
  KE_SETOPT(CURLOPT_KEYPASSWD, passphrase);
}

void Curl::setCaFile(const char *path) {
  KE_SETOPT(CURLOPT_SSL_VERIFYPEER, 1L);
  KE_SETOPT(CURLOPT_SSL_VERIFYHOST, 2L);
  if (path) {
    // The system's CA folder stays in use beside the file.
    KE_SETOPT(CURLOPT_CAINFO, path);
  } else {
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    KE_SETOPT(CURLOPT_CAINFO, info->cainfo);
    KE_SETOPT(CURLOPT_CAPATH, info->capath);
  }
}

void Curl::setCookieFile(const char *path, bool jar) {
  const char *file = path && *path ? path : nullptr;
  if (jar) {
    // Clearing the files to read switches libcurl's cookie engine off, and
    // setting a jar switches it on again: in the other order no cookie would
    // be kept and the jar would never be written.
    KE_SETOPT(CURLOPT_COOKIEFILE, static_cast<const char *>(nullptr));
    KE_SETOPT(CURLOPT_COOKIEJAR, file);
  } else {
    KE_SETOPT(CURLOPT_COOKIEJAR, static_cast<const char *>(nullptr));
    KE_SETOPT(CURLOPT_COOKIEFILE, file);
  }
}

void Curl::setOutputFile(const char *path) {
  FILE *out = stdout;
  if (!isStdName(path)) {
    // Opened without following a link in a shared data directory.
    out = tev_nofollow_fopen(path, "wb", nullptr);
    if (!out) KE_CURL_THROW(std::string("fopen(") + path + ", wb) failed: " + errorText());
  }
  // A file still open from an earlier call is closed first.
  if (mOutput && mOutput != stdout && mOutput != out) fclose(mOutput);
  mOutput = out;
  KE_SETOPT(CURLOPT_WRITEFUNCTION, fileWriter);
  KE_SETOPT(CURLOPT_WRITEDATA, mOutput);
}

// Switches the output back to memory. The handle stops writing to the old
// stream before it is closed, so a failed close never leaves it in use.
void Curl::setOutputBuffer(std::string *buffer) {
  FILE *old = mOutput;
  mOutput = nullptr;
  KE_SETOPT(CURLOPT_WRITEFUNCTION, memoryWriter);
  KE_SETOPT(CURLOPT_WRITEDATA, buffer);
  if (old == stdout) {
    if (fflush(stdout) != 0) KE_CURL_THROW("fflush(STDOUT) failed: " + errorText());
  } else if (old) {
    if (fclose(old) != 0) KE_CURL_THROW("fclose() failed for output file: " + errorText());
  }
}

void Curl::setVerboseLog(const char *path) {
  KE_SETOPT(CURLOPT_VERBOSE, 1L);
  FILE *log = stderr;
  if (!isStdName(path)) {
    log = tev_nofollow_fopen(path, "a", nullptr);
    if (!log) KE_CURL_THROW(std::string("fopen(") + path + ", a) failed: " + errorText());
  }
  if (mLog && mLog != stderr && mLog != log) fclose(mLog);
  mLog = log;
  KE_SETOPT(CURLOPT_STDERR, mLog);
}

void Curl::setDebugFunction(curl_debug_callback function, void *data) {
  KE_SETOPT(CURLOPT_VERBOSE, 1L);
  KE_SETOPT(CURLOPT_DEBUGFUNCTION, function);
  KE_SETOPT(CURLOPT_DEBUGDATA, data);
}

int Curl::progressTrampoline(void *self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                             curl_off_t ulnow) {
  Curl *curl = static_cast<Curl *>(self);
  if (!curl->mProgress) return 0;
  return curl->mProgress(curl->mProgressData, static_cast<double>(dltotal),
                         static_cast<double>(dlnow), static_cast<double>(ultotal),
                         static_cast<double>(ulnow));
}

void Curl::setProgressFunction(ProgressFunction function, void *data) {
  mProgress = function;
  mProgressData = data;
  KE_SETOPT(CURLOPT_NOPROGRESS, 0L);
  KE_SETOPT(CURLOPT_XFERINFODATA, this);
  KE_SETOPT(CURLOPT_XFERINFOFUNCTION, progressTrampoline);
}

// Method and body of the next transfer. A POST without body and without form
// fields goes out as a GET; a body turns a GET into a POST, while PUT and
// DELETE keep their names and send the body with them.
void Curl::setupRequest() {
  KE_SETOPT(CURLOPT_CUSTOMREQUEST, static_cast<const char *>(nullptr));
  KE_SETOPT(CURLOPT_POSTFIELDS, static_cast<const char *>(nullptr));
  KE_SETOPT(CURLOPT_MIMEPOST, static_cast<curl_mime *>(nullptr));
  KE_SETOPT(CURLOPT_HTTPGET, 1L);
  switch (mMethod) {
    case Put:
      KE_SETOPT(CURLOPT_CUSTOMREQUEST, "PUT");
      [[fallthrough]];
    case Post:
      if (mExternBody) {
        KE_SETOPT(CURLOPT_POSTFIELDS, mExternBody);
        KE_SETOPT(CURLOPT_POSTFIELDSIZE, static_cast<long>(mExternSize));
      }
      break;
    case Delete:
      KE_SETOPT(CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
    default:
      break;
  }
  if (mFormFields.empty()) return;
  if (mExternBody)
    KE_CURL_THROW(
        "cannot post both a form and extern data - please specify either a form or a data buffer");
  bool haveFile = false;
  for (const FormField &f : mFormFields) haveFile = haveFile || f.partKind == FormFile;
  if (haveFile)
    buildMultipart();
  else
    buildUrlEncoded();
}

// Every field becomes a part; a file part carries the file's name.
void Curl::buildMultipart() {
  curl_mime_free(mForm);
  mForm = curl_mime_init(mHandle);
  if (!mForm) KE_CURL_THROW("curl_mime_init() failed");
  for (const FormField &f : mFormFields) {
    curl_mimepart *part = curl_mime_addpart(mForm);
    if (!part) KE_CURL_THROW("curl_mime_addpart() failed");
    CURLcode rc = curl_mime_name(part, f.name.c_str());
    if (rc != CURLE_OK) fail("curl_mime_name()", rc, __LINE__);
    if (f.partKind == FormFile) {
      rc = curl_mime_filedata(part, f.value.c_str());
      if (rc != CURLE_OK) fail("curl_mime_filedata()", rc, __LINE__);
    } else {
      rc = curl_mime_data(part, f.value.data(), f.value.size());
      if (rc != CURLE_OK) fail("curl_mime_data()", rc, __LINE__);
    }
  }
  KE_SETOPT(CURLOPT_MIMEPOST, mForm);
}

// name=value pairs joined by "&", values escaped and names as they are.
void Curl::buildUrlEncoded() {
  std::string body;
  for (const FormField &f : mFormFields) {
    if (!body.empty()) body += '&';
    body += f.name;
    body += '=';
    body += escape(f.value);
  }
  mUrlEncoded.swap(body);
  KE_SETOPT(CURLOPT_POSTFIELDS, mUrlEncoded.c_str());
  KE_SETOPT(CURLOPT_POSTFIELDSIZE, static_cast<long>(mUrlEncoded.size()));
}

int Curl::perform() {
  setupRequest();
  KE_SETOPT(CURLOPT_HTTPHEADER, mHeaders);
  if (mTimeout) KE_SETOPT(CURLOPT_TIMEOUT_MS, static_cast<long>(mTimeout));
  mLastCode = curl_easy_perform(mHandle);
  if (mLog && fflush(mLog) != 0) KE_CURL_THROW("fflush(LOGFILE) failed: " + errorText());
  return mLastCode;
}

void Curl::responseCode(long *code) {
  CURLcode rc = curl_easy_getinfo(mHandle, CURLINFO_RESPONSE_CODE, code);
  if (rc != CURLE_OK) fail("curl_easy_getinfo(CURLINFO_RESPONSE_CODE)", rc, __LINE__);
}

const char *Curl::effectiveUrl() {
  char *url = nullptr;
  CURLcode rc = curl_easy_getinfo(mHandle, CURLINFO_EFFECTIVE_URL, &url);
  if (rc != CURLE_OK) fail("curl_easy_getinfo(CURLINFO_EFFECTIVE_URL)", rc, __LINE__);
  return url ? url : "";
}

std::string Curl::escape(const std::string &text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) KE_CURL_THROW("curl_easy_escape() failed: text too long");
  char *escaped = curl_easy_escape(mHandle, text.data(), static_cast<int>(text.size()));
  if (!escaped) KE_CURL_THROW("curl_easy_escape() failed");
  std::string result(escaped);
  curl_free(escaped);
  return result;
}
