#pragma once
// Asserting allocators, the replaceable free hook, bounded formatting and the
// program's hard assertion.

#include <cstddef>

using tev_free_fn = void (*)(void *);

// Release hook used by tev_free(); starts as tev_free_default.
extern tev_free_fn tev_free_hook;

void *tev_malloc(size_t size);
void *tev_calloc(size_t count, size_t size);
void *tev_realloc(void *p, size_t size);
void tev_free(void *p);
void tev_free_default(void *p);
char *tev_strdup(const char *text);

// Formats into buffer (never beyond size) and returns the length; a text that
// does not fit is a broken invariant.
int tev_sprintf(char *buffer, unsigned size, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
int tev_sprintf_app(char *buffer, unsigned size, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));

// A broken invariant: prints "<location>: Assertion failed: <condition>",
// runs the abort hook and ends the process with exit code 3.
[[noreturn]] void tev_assert_fail(const char *condition, const char *function,
                                  int line, const char *file);
// The overflow stop of the formatting helpers ("... buffer overflow ...").
[[noreturn]] void tev_overflow_fail(const char *function, int line, const char *file);

// Exit code of a broken invariant.
constexpr int TEV_EXIT_BROKEN_INVARIANT = 3;

#define TEV_ASSERT(cond)                                                       \
  do {                                                                         \
    if (!(cond)) tev_assert_fail(#cond, __func__, __LINE__, __FILE_NAME__);    \
  } while (0)
