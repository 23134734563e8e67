#pragma once
// Steps the pages of the employee window take alike around their dialogs:
// the check that a dialog was built, the question before a delete, and the
// automatic decimal point of amount fields.

class tevqKesaIf;

// False, after logging that the constructor of dialogClass failed and
// showing the internal error at where (the caller's TEV_LOC), unless ok.
bool kePersDialogReady(bool ok, const char *dialogClass, const char *where);

// True unless the configuration turns off the question before a delete.
bool kePersAsksBeforeDelete(tevqKesaIf *kesa);

// True when the configuration turns on the automatic decimal point.
bool kePersAutoDec(tevqKesaIf *kesa);
