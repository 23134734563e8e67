/*
 * Allocation and bounded formatting that stop the program on failure, so callers get no null for
 * lack of memory and no cut-off text. tev_realloc and tev_free first ask whether the secret store
 * owns the block, so both kinds of block can be passed to them. Both formatting functions go
 * through format_at.
 */
#include "tev_mem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tev_estack.h"
#include "tev_secret_mem.h"

tev_free_fn tev_free_hook = tev_free_default;

void tev_assert_fail(const char *condition, const char *function, int line,
                     const char *file) {
  fprintf(stderr, "%s: Assertion failed: %s\n",
          tev_err_location(function, line, file), condition);
  fflush(stderr);
  wd_abort();
}

void tev_overflow_fail(const char *function, int line, const char *file) {
  fprintf(stderr, "%s buffer overflow%s\n", tev_err_location(function, line, file),
          " (stack overflow possible!)");
  fflush(stderr);
  wd_abort();
}

void *tev_malloc(size_t size) {
  // malloc(0) may return null, which the assertion would take for exhausted memory; hence at least
  // one byte.
  void *p = malloc(size ? size : 1);
  TEV_ASSERT(p);
  return p;
}

void *tev_calloc(size_t count, size_t size) {
  void *p = calloc(count ? count : 1, size ? size : 1);
  TEV_ASSERT(p);
  return p;
}

void *tev_realloc(void *p, size_t size) {
  if (tev_secret_owns(p)) {
    // Key material stays where it is kept out of dumps.
    void *q = tev_secret_malloc(size);
    // Only the smaller of the two sizes is copied, and the old block is released after the copy.
    const size_t had = tev_secret_size(p);
    memcpy(q, p, had < size ? had : size);
    tev_secret_free(p);
    return q;
  }
  void *q = realloc(p, size ? size : 1);
  TEV_ASSERT(q);
  return q;
}

void tev_free(void *p) {
  if (tev_secret_owns(p)) {
    tev_secret_free(p);
    return;
  }
  // Blocks of the secret store do not reach the hook.
  tev_free_hook(p);
}

void tev_free_default(void *p) {
  if (p) free(p);
}

char *tev_strdup(const char *text) {
  if (!text) return nullptr;
  size_t n = strlen(text) + 1;
  char *p = static_cast<char *>(tev_malloc(n));
  memcpy(p, text, n);
  return p;
}

static int format_at(char *buffer, unsigned size, unsigned offset, const char *fmt,
                     va_list ap, const char *function) {
  TEV_ASSERT(buffer && size > 0 && offset < size);
  int n = vsnprintf(buffer + offset, size - offset, fmt, ap);
  TEV_ASSERT(n >= 0);
  // vsnprintf returns the length without the terminator, so equality is already too long: with
  // size 8 and offset 5, two characters fit and three stop the program.
  if (static_cast<unsigned>(n) >= size - offset) tev_overflow_fail(function, __LINE__, __FILE_NAME__);
  return static_cast<int>(offset) + n;
}

int tev_sprintf(char *buffer, unsigned size, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format_at(buffer, size, 0, fmt, ap, __func__);
  va_end(ap);
  return n;
}

int tev_sprintf_app(char *buffer, unsigned size, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The search ends at size, so a buffer without a terminator is reported instead of being read
  // past its end.
  size_t used = strnlen(buffer, size);
  if (used >= size) tev_overflow_fail(__func__, __LINE__, __FILE_NAME__);
  int n = format_at(buffer, size, static_cast<unsigned>(used), fmt, ap, __func__);
  va_end(ap);
  return n;
}
