#pragma once
// Info lines of the windows in the program log (opening and closing of
// dialogs); nothing when there is no main window or no open log.

class tevqKesaIf;

void tevqKesaLogInfo(tevqKesaIf *kesa, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
