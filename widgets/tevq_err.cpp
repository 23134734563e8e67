/*
 * Formats a message and puts it on the application's error stack, or hands it to wd_err_push while
 * no application exists. The two variadic entry points differ just in the code they pass to the
 * shared push(). A failed assertion goes through the same stack, is shown, written to stderr and
 * then ends the process.
 */
#include "tevq_err.h"

#include <cstdarg>
#include <cstdio>

#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_format.h"

namespace {
constexpr size_t kErrLimit = 32768;

tev_el_estack *push(int code, const char *fmt, va_list ap) {
  std::string text = tevq_vformat(kErrLimit, fmt, ap);
  tevQApplication *app = tevQApplication::instance();
  // The text is already formatted, so it goes in as an argument of "%s"; as the format itself, a
  // percent sign in it would be expanded again.
  if (!app) return wd_err_push(code, "%s", text.c_str());
  return tev_err_push_text(app->estack(), code, text.c_str());
}
}  // namespace

tev_el_estack *tevq_err(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  tev_el_estack *s = push(-1, fmt, ap);
  va_end(ap);
  return s;
}

tev_el_estack *tevq_errCode(int code, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  tev_el_estack *s = push(code, fmt, ap);
  va_end(ap);
  return s;
}

int tevq_errCount() {
  tevQApplication *app = tevQApplication::instance();
  // Falls back to wd_err_anchor() without an application; a null stack counts as 0.
  tev_el_estack *s = app ? app->estack() : wd_err_anchor();
  return s ? s->count : 0;
}

int tevq_errMessage(const char *text, tev_el_estack *estack) {
  if (tevQApplication *app = tevQApplication::instance()) app->showErrMessage(estack, text);
  return 0;
}

void tevq_assert_fail(const char *condition, const char *function, int line, const char *file) {
  std::string where = tev_err_location(function, line, file);
  tevQApplication *app = tevQApplication::instance();
  if (app) {
    tevq_err("%s: unrecoverable Error - abort", where.c_str());
    app->errMessagef("%s: Assertion failed: %s", where.c_str(), condition);
  }
  // Written with or without an application, and flushed so that the line is out before wd_abort()
  // ends the process.
  fprintf(stderr, "%s: Assertion failed: %s\n", where.c_str(), condition);
  fflush(stderr);
  wd_abort();
}

void tevq_internalError(const char *where) {
  if (tevQApplication *app = tevQApplication::instance())
    app->errMessagef("Ooops! interner fehler bei:\n%s", where);
}
