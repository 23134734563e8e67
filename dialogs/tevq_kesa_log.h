#pragma once
// Info lines of the windows in the program log (opening and closing of
// dialogs); nothing when there is no main window or no open log.

class tevqKesaIf;

void tevqKesaLogInfo(tevqKesaIf *kesa, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// "user entered|>> <kind> <class>" when a window is shown and "user << <kind>
// <class>[ from outside the application]" when it is hidden; spontaneous: the
// window system, not the program, caused it.
void tevqKesaLogShown(tevqKesaIf *kesa, const char *kind, const char *className, bool spontaneous);
void tevqKesaLogHidden(tevqKesaIf *kesa, const char *kind, const char *className, bool spontaneous);
