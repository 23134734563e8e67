#pragma once
// Error calls of the user interface: they push onto the application's error
// stack, and the assertion convention of every window.

struct tev_el_estack;

// Pushes the formatted text (code -1) onto the application's error stack.
tev_el_estack *tevq_err(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The same with a code (200 marks a failed validation before saving).
tev_el_estack *tevq_errCode(int code, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Entries on the application's error stack.
int tevq_errCount();
// Shows text with the given stack through the application's routing; 0.
int tevq_errMessage(const char *text, tev_el_estack *estack);
// Shows the application's error stack as an internal error at where
// ("Ooops! interner fehler bei:\n<where>"); nothing without an application.
void tevq_internalError(const char *where);

// A broken invariant of the user interface: pushes "unrecoverable Error",
// shows "Assertion failed" through the error routing, ends with exit code 3.
[[noreturn]] void tevq_assert_fail(const char *condition, const char *function, int line,
                                   const char *file);

#define TEVQ_ASSERT(cond)                                                      \
  do {                                                                         \
    if (!(cond)) tevq_assert_fail(#cond, __func__, __LINE__, __FILE_NAME__);   \
  } while (0)
