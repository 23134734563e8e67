#include "tev_locale_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

namespace {

// The length of the well-formed UTF-8 sequence at p (at most n bytes), 0
// when there is none.
size_t utf8_sequence(const unsigned char *p, size_t n) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < len || p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 2; i < len; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return len;
}

bool is_utf8_name(const char *codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// The converting stream's state: the descriptor of the real standard error
// and, for a character set other than UTF-8, the converter from UTF-8.
struct locale_stream {
  int fd = 2;
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
};

void write_fd(int fd, const char *p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // nowhere to report a failing standard error
    p += w;
    n -= static_cast<size_t>(w);
  }
}

ssize_t stream_write(void *cookie, const char *buf, size_t size) {
  auto *s = static_cast<locale_stream *>(cookie);
  std::string utf8 = tev_text_utf8(buf, size);
  if (s->cd == reinterpret_cast<iconv_t>(-1)) {
    write_fd(s->fd, utf8.data(), utf8.size());
    return static_cast<ssize_t>(size);
  }
  iconv(s->cd, nullptr, nullptr, nullptr, nullptr);
  char *in = utf8.data();
  size_t inLeft = utf8.size();
  char out[1024];
  while (inLeft > 0) {
    char *o = out;
    size_t oLeft = sizeof out;
    size_t r = iconv(s->cd, &in, &inLeft, &o, &oLeft);
    write_fd(s->fd, out, sizeof out - oLeft);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // A character the set lacks even transliterated: a question mark.
      write_fd(s->fd, "?", 1);
      size_t skip = utf8_sequence(reinterpret_cast<unsigned char *>(in), inLeft);
      skip = skip ? skip : 1;
      in += skip;
      inLeft -= skip;
    }
  }
  return static_cast<ssize_t>(size);
}

bool g_installed = false;
// The state of the one converting stream, as long as the process lives.
locale_stream g_stream;

}  // namespace

bool tev_text_is_utf8(const char *text, size_t size) {
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  for (size_t i = 0; i < size;) {
    size_t len = utf8_sequence(p + i, size - i);
    if (!len) return false;
    i += len;
  }
  return true;
}

std::string tev_text_utf8(const char *text, size_t size) {
  std::string out;
  if (!text) return out;
  out.reserve(size + size / 8);
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  for (size_t i = 0; i < size;) {
    size_t len = utf8_sequence(p + i, size - i);
    if (len) {
      out.append(text + i, len);
      i += len;
      continue;
    }
    // An ISO-8859-1 byte: its code point is the byte.
    out += static_cast<char>(0xC0 | (p[i] >> 6));
    out += static_cast<char>(0x80 | (p[i] & 0x3F));
    ++i;
  }
  return out;
}

std::string tev_text_utf8(const std::string &text) {
  return tev_text_utf8(text.data(), text.size());
}

bool tev_stderr_locale_install(const char *codeset) {
  if (g_installed || !codeset || !*codeset) return g_installed;
  // The C locale's ASCII names no set for the bytes beyond it: UTF-8, as the
  // toolkit takes it there and today's terminals are.
  const bool ascii =
      strcasecmp(codeset, "ANSI_X3.4-1968") == 0 || strcasecmp(codeset, "ASCII") == 0;
  locale_stream *s = &g_stream;
  s->cd = reinterpret_cast<iconv_t>(-1);
  if (!ascii && !is_utf8_name(codeset)) {
    std::string to = std::string(codeset) + "//TRANSLIT";
    s->cd = iconv_open(to.c_str(), "UTF-8");
    if (s->cd == reinterpret_cast<iconv_t>(-1)) return false;
  }
  fflush(stderr);
  cookie_io_functions_t io{};
  io.write = stream_write;
  FILE *f = fopencookie(s, "w", io);
  if (!f) {
    if (s->cd != reinterpret_cast<iconv_t>(-1)) iconv_close(s->cd);
    s->cd = reinterpret_cast<iconv_t>(-1);
    return false;
  }
  // Unbuffered as the standard error is: each call of fprintf reaches the
  // terminal whole and in order with what others write to descriptor 2.
  setvbuf(f, nullptr, _IONBF, 0);
  // The stream lives as long as the process.
  stderr = f;
  g_installed = true;
  return true;
}

bool tev_stderr_user_locale_install() {
  // The user's own LC_CTYPE for its character set; the one in force before
  // (the toolkit's) stays.
  const char *was = setlocale(LC_CTYPE, nullptr);
  const std::string before = was ? was : "C";
  setlocale(LC_CTYPE, "");
  const bool ok = tev_stderr_locale_install(nl_langinfo(CODESET));
  setlocale(LC_CTYPE, before.c_str());
  setlocale(LC_NUMERIC, "C");
  return ok;
}
