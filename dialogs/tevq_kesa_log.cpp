/*
 * Formats each line completely before it reaches the log, and sends the show and hide messages
 * through one function that checks for a missing window or log.
 */
#include "tevq_kesa_log.h"

#include <cstdarg>
#include <string>

#include "tevq_format.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"

void tevqKesaLogInfo(tevqKesaIf *kesa, const char *fmt, ...) {
  if (!kesa || !kesa->log()) return;
  va_list ap;
  va_start(ap, fmt);
  std::string line = tevq_vformat(32768, fmt, ap);
  va_end(ap);
  // Passed as an argument, since a percent sign in the finished line would otherwise be read as a
  // format.
  kesa->log()->info("%s", line.c_str());
}

void tevqKesaLogShown(tevqKesaIf *kesa, const char *kind, const char *className, bool spontaneous) {
  tevqKesaLogInfo(kesa, "user %s %s %s", spontaneous ? "entered" : ">>", kind, className);
}

void tevqKesaLogHidden(tevqKesaIf *kesa, const char *kind, const char *className, bool spontaneous) {
  tevqKesaLogInfo(kesa, "user << %s %s%s", kind, className,
                  spontaneous ? " from outside the application" : "");
}
