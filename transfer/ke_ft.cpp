/*
 * Runs one HTTP transfer from start to end on a fresh libcurl easy handle, with upload and
 * download as thin wrappers over one common function. That function clears the state's outcome
 * fields, opens the local files, sets the options and performs the transfer. An upload's body is
 * pulled from the open file through the read and seek callbacks, while the answer or download goes
 * to a file or standard output. What the transfer holds sits in a local resource struct, so an
 * early return releases it. The caller learns the result from the return value and the details
 * from the state.
 */
#include "ke_ft.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "tev_file_nofollow.h"

namespace {

// Reads the upload's file for libcurl's multipart part.
size_t keFtReadPart(char *buffer, size_t size, size_t items, void *data) {
  // A short count is normal near the end of the file, and 0 tells libcurl that the part is
  // finished. ferror separates a read error from that end, so a broken read stops the transfer
  // instead of passing as a complete file.
  FILE *in = static_cast<FILE *>(data);
  const size_t n = fread(buffer, 1, size * items, in);
  if (n == 0 && ferror(in)) return CURL_READFUNC_ABORT;
  return n;
}

// libcurl calls this when it has to send the body again, for example after an authentication
// round. Without it the second attempt would start where the first one stopped reading.
int keFtSeekPart(void *data, curl_off_t offset, int origin) {
  return fseeko(static_cast<FILE *>(data), static_cast<off_t>(offset), origin) == 0
             ? CURL_SEEKFUNC_OK
             : CURL_SEEKFUNC_FAIL;
}

// Both texts are passed to every format, and a longer message is cut to the size of the state's
// buffer.
void keFtSetError(ke_ft_state *st, const char *fmt, const char *a, const char *b) {
  snprintf(st->error_buffer, sizeof st->error_buffer, fmt, a, b);
}

// Everything one transfer holds; the destructor releases what is left.
struct keFtResources {
  CURL *easy = nullptr;
  curl_mime *mime = nullptr;
  curl_slist *headers = nullptr;
  FILE *in = nullptr;
  FILE *out = nullptr;  // null or stdout: nothing to close
  // The early returns of ke_ft_perform rely on this. The easy handle goes before the header list
  // because libcurl keeps only a pointer to the list, and the input file is closed after the mime
  // form whose callbacks read from it.
  ~keFtResources() {
    if (mime) curl_mime_free(mime);
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    if (in) fclose(in);
    if (out && out != stdout) fclose(out);
  }
};

}  // namespace

int ke_ft_global_init(ke_ft_state *state) {
  static std::once_flag once;
  static CURLcode code = CURLE_OK;
  // Threads that arrive together wait here until the first has finished. A failure is remembered
  // too: later calls don't try again but report the same code.
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_ALL); });
  if (state) state->last_code = code;
  return code == CURLE_OK ? 0 : 1;
}

int ke_ft_upload(ke_ft_state *state, const char *url, const char *file, const char *answerFile,
                 const char *proxy, const char *proxyUser, const char *proxyPassword,
                 const char *caFile, ke_ft_progress_fn callback, void *callbackData,
                 int timeoutMs) {
  return ke_ft_perform(state, true, url, file, answerFile, proxy, proxyUser, proxyPassword,
                       caFile, callback, callbackData, timeoutMs);
}

int ke_ft_download(ke_ft_state *state, const char *url, const char *file, const char *proxy,
                   const char *proxyUser, const char *proxyPassword, const char *caFile,
                   ke_ft_progress_fn callback, void *callbackData, int timeoutMs) {
  return ke_ft_perform(state, false, url, file, nullptr, proxy, proxyUser, proxyPassword, caFile,
                       callback, callbackData, timeoutMs);
}

int ke_ft_perform(ke_ft_state *st, bool upload, const char *url, const char *file,
                  const char *answerFile, const char *proxy, const char *proxyUser,
                  const char *proxyPassword, const char *caFile, ke_ft_progress_fn callback,
                  void *callbackData, int timeoutMs) {
  // abort_request is not reset here, so a request raised before the start is still there for the
  // callback.
  st->aborted = 0;
  st->timed_out = 0;
  st->http_code = 0;
  st->error_buffer[0] = 0;
  keFtResources r;
  r.easy = curl_easy_init();
  if (!r.easy) {
    st->last_code = CURLE_FAILED_INIT;
    return 1;
  }
  // Each option's code is kept; the first failing one ends the transfer.
#define KE_FT_OPT(opt, value)                                     \
  do {                                                            \
    st->last_code = curl_easy_setopt(r.easy, opt, value);         \
    if (st->last_code != CURLE_OK) return 1;                      \
  } while (0)

  // Set first, so that libcurl has a place for its text whatever fails later. The buffer belongs
  // to the state and so outlives the handle.
  KE_FT_OPT(CURLOPT_ERRORBUFFER, st->error_buffer);
  const char *outName;
  if (upload) {
    // The file's bytes as they are, read in binary, as one plain form field.
    r.in = tev_nofollow_fopen_read(file ? file : "", nullptr);
    if (!r.in) {
      keFtSetError(st, "cannot open file '%s' for reading: %s", file ? file : "", strerror(errno));
      fprintf(stderr, "%s\n", st->error_buffer);
      return 1;
    }
    // The size is found by seeking to the end and back: for a 10-byte file ftello gives 10, and
    // without the way back the upload would read nothing. Input that cannot seek, such as a pipe,
    // stays at -1 and is refused below.
    curl_off_t size = -1;
    if (fseeko(r.in, 0, SEEK_END) == 0) {
      size = ftello(r.in);
      if (fseeko(r.in, 0, SEEK_SET) != 0) size = -1;
    }
    if (size < 0) {
      keFtSetError(st, "cannot read file '%s': %s", file, strerror(errno));
      return 1;
    }
    r.mime = curl_mime_init(r.easy);
    curl_mimepart *part = curl_mime_addpart(r.mime);
    st->last_code = curl_mime_name(part, "file_content");
    if (st->last_code != CURLE_OK) return 1;
    // The size given here lets libcurl announce the body's length. The free callback is null
    // because the file stays with r, which closes it.
    st->last_code = curl_mime_data_cb(part, size, keFtReadPart, keFtSeekPart, nullptr, r.in);
    if (st->last_code != CURLE_OK) return 1;
    KE_FT_OPT(CURLOPT_MIMEPOST, r.mime);
    // No "Expect: 100-continue": the body follows the header at once.
    r.headers = curl_slist_append(r.headers, "Expect:");
    outName = answerFile;
  } else {
    r.headers = curl_slist_append(r.headers, "Cache-Control: no-cache");
    // An error page is no download.
    KE_FT_OPT(CURLOPT_FAILONERROR, 1L);
    outName = file;
  }
  if (outName && strcmp(outName, "-") != 0) {
    r.out = tev_nofollow_fopen(outName, "wb", nullptr);
    if (!r.out) {
      keFtSetError(st, "cannot open file '%s' for writing: %s", outName, strerror(errno));
      fprintf(stderr, "%s\n", st->error_buffer);
      return 1;
    }
  } else {
    r.out = stdout;
  }
  // A null write function selects libcurl's own, which is fwrite on the FILE given as WRITEDATA.
  // The cast gives the null the pointer type that the option expects.
  KE_FT_OPT(CURLOPT_WRITEFUNCTION, static_cast<curl_write_callback>(nullptr));
  KE_FT_OPT(CURLOPT_WRITEDATA, r.out);
  KE_FT_OPT(CURLOPT_URL, url);
  if (callback) {
    // libcurl keeps progress reports off by default; without this the callback would not be called
    // and could not abort anything.
    KE_FT_OPT(CURLOPT_NOPROGRESS, 0L);
    KE_FT_OPT(CURLOPT_XFERINFODATA, callbackData);
    KE_FT_OPT(CURLOPT_XFERINFOFUNCTION, callback);
  }
  // Connecting never waits longer than the transfer layer's usual limit.
  KE_FT_OPT(CURLOPT_CONNECTTIMEOUT_MS, 30000L);
  // This limit covers the whole transfer including connecting, so 5000 also ends a connection
  // attempt before its own 30 seconds are over.
  if (timeoutMs != 0) KE_FT_OPT(CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  if (proxy) {
    KE_FT_OPT(CURLOPT_PROXY, proxy);
    if (proxyUser) {
      std::string userPwd = proxyPassword ? std::string(proxyUser) + ":" + proxyPassword
                                          : std::string(proxyUser);
      // libcurl copies string options, so userPwd may go out of scope before the transfer runs.
      KE_FT_OPT(CURLOPT_PROXYUSERPWD, userPwd.c_str());
    }
  }
  if (caFile) {
    KE_FT_OPT(CURLOPT_SSL_VERIFYPEER, 1L);
    KE_FT_OPT(CURLOPT_CAINFO, caFile);
  }
  KE_FT_OPT(CURLOPT_HTTPHEADER, r.headers);
#undef KE_FT_OPT

  st->last_code = curl_easy_perform(r.easy);
  // Read after a failed transfer as well, so a download refused with 404 still leaves that status
  // in the state. It stays 0 when no answer came.
  curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &st->http_code);
  int result = 0;
  if (st->last_code != CURLE_OK) {
    if (st->last_code == CURLE_ABORTED_BY_CALLBACK ||
        strcmp(st->error_buffer, "Callback aborted") == 0)
      st->aborted = 1;
    else if (st->last_code == CURLE_OPERATION_TIMEDOUT)
      st->timed_out = 1;
    // libcurl does not fill the buffer for every error; the general text for the code then stands
    // in.
    if (!st->error_buffer[0])
      snprintf(st->error_buffer, sizeof st->error_buffer, "%s",
               curl_easy_strerror(static_cast<CURLcode>(st->last_code)));
    result = 1;
  }
  if (r.out && r.out != stdout) {
    // Closed here and not in the destructor because fclose writes out the last buffered bytes and
    // can fail, for example on a full disk. Such a failure makes the result 1 although last_code
    // may still be CURLE_OK. Clearing r.out first keeps the destructor from closing the file
    // again.
    FILE *out = r.out;
    r.out = nullptr;
    if (fclose(out) != 0) {
      perror("cannot close file from writing");
      result = 1;
    }
  }
  return result;
}

int ke_ft_was_canceled(const ke_ft_state *state) { return state->aborted; }
int ke_ft_timed_out(const ke_ft_state *state) { return state->timed_out; }
// The pointer leads into the state itself: it is valid as long as the state lives, and the next
// transfer overwrites its text.
const char *ke_ft_error_text(const ke_ft_state *state) { return state->error_buffer; }
int ke_ft_curl_code(const ke_ft_state *state) { return state->last_code; }
