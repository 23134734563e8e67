#pragma once
// The plain file-transfer layer: one file moved over HTTP or HTTPS with
// libcurl's easy interface, synchronously. An upload is a multipart POST
// whose one field "file_content" carries the file's bytes (an ordinary form
// field: no file name, no content type of its own), with the server's answer
// written to a file; a download is a GET whose body goes to a file.
//
// The outcome of a transfer (libcurl's code, its error buffer, whether the
// transfer was aborted or ran into its time-out) is kept in a ke_ft_state
// that belongs to that one transfer, so that transfers on several threads do
// not mix up their results. A transfer is aborted by raising the state's
// abort request from any thread; the progress callback consumes it.
//
// Each function returns 0 on success and 1 on failure.

#include <curl/curl.h>

#include <atomic>

struct ke_ft_state {
  int last_code = 0;           // libcurl's code of the last call of the layer
  char error_buffer[CURL_ERROR_SIZE] = {};
  int aborted = 0;             // the last failed transfer was aborted by the callback
  int timed_out = 0;           // the last failed transfer ran into its time-out
  long http_code = 0;          // HTTP status of the last transfer (0: none)
  std::atomic<bool> abort_request{false};  // one-shot request, consumed by the callback
};

// The progress callback of the layer (libcurl's transfer-info form):
// data, download total, download now, upload total, upload now; non-zero
// aborts the transfer.
using ke_ft_progress_fn = int (*)(void *data, curl_off_t dltotal, curl_off_t dlnow,
                                  curl_off_t ultotal, curl_off_t ulnow);

// libcurl's global initialisation (CURL_GLOBAL_ALL), done once per process;
// its code is kept as the state's last code (state may be null).
int ke_ft_global_init(ke_ft_state *state);

// Upload of file to url; the answer goes to answerFile (null or "-":
// standard output). proxy is "host:port" or null; proxyUser alone or with
// proxyPassword; caFile (null: libcurl's defaults) the trusted
// certificates; timeoutMs 0: no limit.
int ke_ft_upload(ke_ft_state *state, const char *url, const char *file, const char *answerFile,
                 const char *proxy, const char *proxyUser, const char *proxyPassword,
                 const char *caFile, ke_ft_progress_fn callback, void *callbackData,
                 int timeoutMs);
// Download of url into file (null or "-": standard output). Only an answer
// with an HTTP status of 2xx counts as a download; any other status fails
// with libcurl's code 22.
int ke_ft_download(ke_ft_state *state, const char *url, const char *file, const char *proxy,
                   const char *proxyUser, const char *proxyPassword, const char *caFile,
                   ke_ft_progress_fn callback, void *callbackData, int timeoutMs);
// The common core of both (upload: true for an upload).
int ke_ft_perform(ke_ft_state *state, bool upload, const char *url, const char *file,
                  const char *answerFile, const char *proxy, const char *proxyUser,
                  const char *proxyPassword, const char *caFile, ke_ft_progress_fn callback,
                  void *callbackData, int timeoutMs);

// Readers of a transfer's outcome.
int ke_ft_was_canceled(const ke_ft_state *state);
int ke_ft_timed_out(const ke_ft_state *state);
const char *ke_ft_error_text(const ke_ft_state *state);
int ke_ft_curl_code(const ke_ft_state *state);
