/*
 * Asks a web service about the pair of insurer and member number and turns the HTTP status into a
 * verdict. Settings, connection and a one-entry cache live in one process-wide State, and the
 * functions that use it hold its mutex. An address has to be set by mx_mnrbg_online_configure or
 * mx_mnrbg_online_settings_load before the first question, else ask fails.
 * mx_mnrbg_validate_online decides between reset, cache and question, ask runs the transfer under
 * the lock already held, and mx_mnrbg_validate_online_map reads the answer.
 */
#include "mx_mnrbg_validate_online.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "mx_mnrbg.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "win32_registry_ini.h"

namespace {

// Both limits hold until a positive value from the caller or the settings file replaces them.
constexpr long DEFAULT_CONNECT_TIMEOUT_MS = 10000;
constexpr long DEFAULT_TIMEOUT_MS = 30000;
constexpr const char *SECTION = "mnrbg";

struct Settings {
  std::string base_url;
  std::string ca_bundle;
  std::string proxy;
  long connect_timeout_ms = DEFAULT_CONNECT_TIMEOUT_MS;
  long timeout_ms = DEFAULT_TIMEOUT_MS;
};

// Process-wide state of the check: settings, the kept connection and the
// one-entry cache. Calls are serialised.
struct State {
  // Held for the whole transfer, so a second thread waits until the first answer is in or has
  // timed out.
  std::mutex lock;
  Settings settings;
  CURL *curl = nullptr;
  bool have_pair = false;
  std::string pair_bn;
  std::string pair_mnr;
  std::optional<int> answer;  // result code of the cached pair's own answer
};

// Built on first use, which C++ makes thread-safe, so no start-up call is needed.
State &state() {
  static State s;
  return s;
}

// The write callback fills this through a void pointer, so it must outlive the transfer.
struct Body {
  size_t count = 0;  // bytes offered by the server
  std::string data;  // bytes kept
};

// Host part of an address "scheme://[user@]host[:port]/...".
std::string host_of(const std::string &url, size_t after_scheme) {
  size_t end = url.find_first_of("/?#", after_scheme);
  std::string auth = url.substr(after_scheme, end == std::string::npos ? std::string::npos
                                                                       : end - after_scheme);
  // The last "@" ends the user part, so "a@b:80" yields "b" and not "a".
  size_t at = auth.rfind('@');
  if (at != std::string::npos) auth = auth.substr(at + 1);
  // Brackets come before the search for a colon, because an IPv6 address contains colons itself:
  // "[::1]:8080" yields "[::1]".
  if (!auth.empty() && auth[0] == '[') {
    size_t close = auth.find(']');
    return close == std::string::npos ? auth : auth.substr(0, close + 1);
  }
  size_t colon = auth.find(':');
  return colon == std::string::npos ? auth : auth.substr(0, colon);
}

// HTTPS, or plain HTTP to a loopback host (a local stand-in of the service).
bool address_allowed(const std::string &url) {
  // More than 8 characters means that something follows the scheme.
  if (tev_str_ncmp_nocase(url.c_str(), "https://", 8) == 0) return url.size() > 8;
  if (tev_str_ncmp_nocase(url.c_str(), "http://", 7) != 0) return false;
  std::string host = host_of(url, 7);
  return host == "127.0.0.1" || tev_str_cmp_nocase(host.c_str(), "localhost") == 0 ||
         host == "[::1]";
}

// Trace of libcurl with the values of authorisation headers masked.
int debug_trace(CURL *, curl_infotype type, char *data, size_t size, void *) {
  // Body and TLS data are left out; only libcurl's notes and the headers are printed.
  if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
    return 0;
  // libcurl does not end the data with a null character, so the size has to be used.
  std::string text(data, size);
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    size_t next = eol == std::string::npos ? text.size() : eol + 1;
    std::string line = text.substr(pos, next - pos);
    // Header names ignore case, hence the comparison does too. The value is cut behind the colon.
    if (tev_str_ncmp_nocase(line.c_str(), "authorization:", 14) == 0 ||
        tev_str_ncmp_nocase(line.c_str(), "proxy-authorization:", 20) == 0)
      line = line.substr(0, line.find(':') + 1) + " ***\n";
    out += line;
    pos = next;
  }
  fputs(out.c_str(), stderr);
  return 0;
}

// Percent-encodes one path segment, so that a slash in a number does not split the path: "12/3"
// becomes "12%2F3". The string from libcurl is copied and then released with curl_free.
std::string escape(CURL *curl, const char *text, bool *ok) {
  char *e = curl_easy_escape(curl, text, static_cast<int>(strlen(text)));
  if (!e) {
    *ok = false;
    return {};
  }
  std::string out = e;
  curl_free(e);
  *ok = true;
  return out;
}

// One question to the service. 0 with the verdict in vd, or 1 (pushed).
int ask(State &st, const char *bn_bg, const char *mnr, unsigned flags, mx_mnrbg_vd *vd,
        tev_el_estack *estack) {
  const Settings &cfg = st.settings;
  if (cfg.base_url.empty()) {
    tev_err_push(estack, -1, "%s: no address of the online member-number service is set",
                 TEV_LOC);
    return 1;
  }
  // Tested at each question, since the settings functions store an address without looking at it.
  if (!address_allowed(cfg.base_url)) {
    tev_err_push(estack, -1,
                 "%s: the address of the online member-number service must use HTTPS", TEV_LOC);
    return 1;
  }
  if (!st.curl) {
    st.curl = curl_easy_init();
    if (!st.curl) {
      tev_err_push(estack, -1, "%s: curl_easy_init() fails", TEV_LOC);
      return 1;
    }
  }
  CURL *curl = st.curl;
  // Clears the options of the previous question but keeps open connections, which is what makes a
  // kept handle worthwhile.
  curl_easy_reset(curl);
  bool ok_bn = false, ok_mnr = false;
  std::string e_bn = escape(curl, bn_bg, &ok_bn);
  std::string e_mnr = escape(curl, mnr, &ok_mnr);
  if (!ok_bn || !ok_mnr) {
    tev_err_push(estack, -1, "%s: curl_easy_escape() fails", TEV_LOC);
    return 1;
  }
  // Trailing slashes go first, so the path is joined with exactly one.
  std::string url = cfg.base_url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/rest/" + e_bn + "/" + e_mnr;
  if (url.size() > static_cast<size_t>(MX_MNRBG_ONLINE_MAX_URL)) {
    tev_err_push(estack, -1, "%s: the address of the question is longer than %d characters",
                 TEV_LOC, MX_MNRBG_ONLINE_MAX_URL);
    return 1;
  }

  Body body;
  CURLcode rc = CURLE_OK;
  // The first error sticks and the remaining options are skipped, so one test after the last call
  // is enough. curl_easy_setopt is variadic: numbers must be passed as long, hence the L suffixes.
  auto set = [&](CURLoption opt, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, opt, value);
  };
  set(CURLOPT_NOSIGNAL, 1L);
  if (flags & MX_MNRBG_FL_VERBOSE) {
    set(CURLOPT_VERBOSE, 1L);
    set(CURLOPT_DEBUGFUNCTION, debug_trace);
  }
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // Without a bundle libcurl keeps its default certificates.
  if (!cfg.ca_bundle.empty()) set(CURLOPT_CAINFO, cfg.ca_bundle.c_str());
  // An empty proxy switches off the proxies of the environment as well.
  set(CURLOPT_PROXY, cfg.proxy.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, cfg.connect_timeout_ms);
  set(CURLOPT_TIMEOUT_MS, cfg.timeout_ms);
  set(CURLOPT_WRITEFUNCTION, mx_mnrbg_validate_online_receive);
  set(CURLOPT_WRITEDATA, static_cast<void *>(&body));
  if (rc != CURLE_OK) {
    tev_err_push(estack, -1, "%s: curl_easy_setopt() fails; %s", TEV_LOC,
                 curl_easy_strerror(rc));
    return 1;
  }
  rc = curl_easy_perform(curl);
  if (rc != CURLE_OK) {
    tev_err_push(estack, -1, "%s: curl_easy_perform() fails; %s", TEV_LOC,
                 curl_easy_strerror(rc));
    return 1;
  }
  if (flags & MX_MNRBG_FL_VERBOSE) fprintf(stderr, "return data: '%s'\n", body.data.c_str());
  long status = 0;
  rc = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (rc != CURLE_OK) {
    tev_err_push(estack, -1, "%s: curl_easy_getinfo() fails; %s", TEV_LOC,
                 curl_easy_strerror(rc));
    return 1;
  }
  // Redirects are not followed, so a 3xx status arrives here and is a failure like any other
  // status without a mapping.
  if (mx_mnrbg_validate_online_map(status, body.data.c_str(), vd) != 0) {
    tev_err_push(estack, -1, "%s: unsupported RESPONSE_CODE '%ld'", TEV_LOC, status);
    return 1;
  }
  // Belongs to the pair the caller stored just before. Rejections are recorded too, but only an
  // accepted answer is reused.
  if (flags & MX_MNRBG_FL_CACHE) st.answer = vd->code;
  return 0;
}

}  // namespace

// Returns 1 for an unmapped status and then leaves vd untouched.
int mx_mnrbg_validate_online_map(long status, const char *body, mx_mnrbg_vd *vd) {
  TEV_ASSERT(vd);
  switch (status) {
    case 200:
      mx_mnrbg_vd_set(vd, MX_MNRBG_OK, "%s", "");
      return 0;
    case 404:
      // Status 404 covers two cases that only the body text tells apart; a null body counts as
      // plainly invalid.
      if (body && tev_str_str_nocase(body, "nicht nach entgelten"))
        mx_mnrbg_vd_set(vd, MX_MNRBG_NOT_BY_WAGES,
                        "Mitgliedsnummer ungültig oder nicht nach Entgelten (%ld)", status);
      else
        mx_mnrbg_vd_set(vd, MX_MNRBG_INVALID, "Mitgliedsnummer ungültig (%ld)", status);
      return 0;
    case 409:
      mx_mnrbg_vd_set(vd, MX_MNRBG_NOT_STORED,
                      "(%ld) Mitgliedsnummer nicht hinterlegt (z.B. Landwirtschaftliche BG oder "
                      "nur nach Kopfbeiträgen)",
                      status);
      return 0;
  }
  return 1;
}

// Must report all n bytes as taken, because libcurl aborts the transfer on a smaller number. Bytes
// beyond the limit are therefore dropped quietly: with room for 10 and 16 offered, 10 are kept and
// 16 returned.
size_t mx_mnrbg_validate_online_receive(char *data, size_t size, size_t count, void *buffer) {
  Body *b = static_cast<Body *>(buffer);
  size_t n = size * count;
  b->count += n;
  // Cannot wrap, as data never grows past the limit.
  size_t room = static_cast<size_t>(MX_MNRBG_ONLINE_MAX_BODY) - b->data.size();
  b->data.append(data, n < room ? n : room);
  return n;
}

// Replaces all settings: a null pointer or missing field returns to the default. The strings are
// copied, so the caller may release its own. The cached pair and the connection stay as they are.
void mx_mnrbg_online_configure(const mx_mnrbg_online_settings *settings) {
  State &st = state();
  std::lock_guard<std::mutex> g(st.lock);
  st.settings = Settings{};
  if (!settings) return;
  st.settings.base_url = settings->base_url ? settings->base_url : "";
  st.settings.ca_bundle = settings->ca_bundle ? settings->ca_bundle : "";
  st.settings.proxy = settings->proxy ? settings->proxy : "";
  if (settings->connect_timeout_ms > 0) st.settings.connect_timeout_ms = settings->connect_timeout_ms;
  if (settings->timeout_ms > 0) st.settings.timeout_ms = settings->timeout_ms;
}

int mx_mnrbg_online_settings_load(const char *path, tev_el_estack *estack) {
  TEV_ASSERT(path);
  TEV_ASSERT(estack);
  Win32RegistryIni ini;
  // Read before the lock is taken, so a file that cannot be loaded changes no setting.
  if (ini.load(path, estack) != 0) {
    tev_err_push(estack, -1, "%s: %s; cannot read the settings", TEV_LOC, path);
    return 1;
  }
  State &st = state();
  std::lock_guard<std::mutex> g(st.lock);
  // A name absent from the file keeps the current value, whereas one present with an empty value
  // clears it.
  auto text = [&](const char *name, std::string *field) {
    if (const std::string *v = ini.value(SECTION, name)) *field = *v;
  };
  text("BASE_URL", &st.settings.base_url);
  text("CA_BUNDLE", &st.settings.ca_bundle);
  text("PROXY", &st.settings.proxy);
  int rc = 0;
  // An empty value counts as absent. A bad one such as "30s" stops at the "s", is pushed and makes
  // the result 1, yet the settings already taken over remain and the next number is still read.
  auto number = [&](const char *name, long *field) {
    const std::string *v = ini.value(SECTION, name);
    if (!v || v->empty()) return;
    char *end = nullptr;
    long n = strtol(v->c_str(), &end, 10);
    if (*end || n <= 0) {
      tev_err_push(estack, -1, "%s: %s; %s is not a positive number", TEV_LOC, path, name);
      rc = 1;
      return;
    }
    *field = n;
  };
  number("CONNECT_TIMEOUT_MS", &st.settings.connect_timeout_ms);
  number("TIMEOUT_MS", &st.settings.timeout_ms);
  return rc;
}

int mx_mnrbg_validate_online(const char *bn_bg, const char *mnr, unsigned flags,
                             mx_mnrbg_vd *vd, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  State &st = state();
  std::lock_guard<std::mutex> g(st.lock);
  int result = 0;
  if (flags & MX_MNRBG_FL_RESET) {
    // 4 is MX_MNRBG_FL_CACHE; together with it the connection would not be released at the end.
    TEV_ASSERT(!(flags & 4));
    TEV_ASSERT(!bn_bg);
    TEV_ASSERT(!mnr);
    st.have_pair = false;
    st.pair_bn.clear();
    st.pair_mnr.clear();
    st.answer.reset();
  } else {
    TEV_ASSERT(bn_bg);
    TEV_ASSERT(mnr);
    TEV_ASSERT(vd);
    bool cached = false;
    if (flags & MX_MNRBG_FL_CACHE) {
      // Only an accepted answer for the same pair is a hit; a rejected or failed pair is asked
      // again.
      if (st.have_pair && tev_str_coll(st.pair_bn.c_str(), bn_bg) == 0 &&
          tev_str_coll(st.pair_mnr.c_str(), mnr) == 0 && st.answer && *st.answer == 0) {
        if (flags & MX_MNRBG_FL_VERBOSE)
          fprintf(stderr, "%s: '%s'/'%s' positive cache -> ok\n", TEV_LOC, bn_bg, mnr);
        mx_mnrbg_vd_set(vd, MX_MNRBG_OK, "%s", "");
        cached = true;
      } else {
        // The pair is stored and the old answer cleared before the question, so a failure leaves
        // no answer that a later call could take for this pair.
        st.have_pair = true;
        st.pair_bn = bn_bg;
        st.pair_mnr = mnr;
        st.answer.reset();
      }
    }
    if (!cached) result = ask(st, bn_bg, mnr, flags, vd, estack);
  }
  // Runs after a reset as well as after each question without the cache flag, also when the
  // question failed.
  if (!(flags & MX_MNRBG_FL_CACHE) && st.curl) {
    curl_easy_cleanup(st.curl);
    st.curl = nullptr;
  }
  return result;
}
