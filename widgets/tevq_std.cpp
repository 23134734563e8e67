/*
 * Formats message texts up to a byte limit and passes them to the application's dialogs, with a
 * number for the kind of box. Without an application a message is dropped and a question gets a
 * fixed answer, so callers need no check of their own.
 */
#include "tevq_std.h"

#include <cstdarg>

#include "tevQApplication.h"
#include "tevq_format.h"

namespace {
// Messages keep at most this many bytes; a longer text is cut, not refused.
constexpr size_t kStdLimit = 1025;

void show(int kind, const char *fmt, va_list ap) {
  std::string text = tevq_vformat(kStdLimit, fmt, ap);
  if (tevQApplication *app = tevQApplication::instance()) app->showStdDialog(kind, text.c_str());
}
}  // namespace

void tevq_stdError(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  show(3, fmt, ap);
  va_end(ap);
}

void tevq_stdInfo(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  show(2, fmt, ap);
  va_end(ap);
}

void tevq_stdWarning(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  show(1, fmt, ap);
  va_end(ap);
}

int tevq_ask(const char *button1, const char *button2, const char *button3, int def,
             const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = tevq_vformat(kStdLimit, fmt, ap);
  va_end(ap);
  tevQApplication *app = tevQApplication::instance();
  int r = app ? app->showAskDialog(button1, button2, button3, def, text.c_str()) : 0;
  // Zero, from the dialog or for want of an application, is reported as 13.
  return r == 0 ? 13 : r;
}

bool tevq_askCancelChanges(const char *what) {
  // Only 12 counts as yes, so without an application the result is false. A non-empty what has to
  // bring its own trailing space, as "sind" follows at once.
  return tevq_ask(nullptr, "Abbruch", "Ändern abbrechen", 2,
                  "Die Änderungen %ssind nocht nicht abgeschlossen.", what ? what : "") == 12;
}
