#pragma once
// What surrounds the customer master-data import (feature module
// "kunde_quellmark"): the undo of the main window, and the helpers with which
// the employee pages find imported employees and lock the fields the
// customer system delivers. install registers these helpers and the number
// dialog with the employee layer; the main program calls it at start.

class tevqKesaIf;
class tevqKesaXml;
struct pers_userdata;

namespace tevqKesaKundeQuellmark {
// 0, or 1 with "undoImport() fails" on the application's error stack.
int undoImport(tevqKesaIf *kesa);
void install();
}  // namespace tevqKesaKundeQuellmark

// A row of the customer column table has element tag (case-insensitive)
// and, when sub is given, that sub-element; with sub null any row counts.
bool dorvinElDescHasTag(const char *tag, const char *sub);
// Sets state (0 show, 1 hide, 2 enable, 3 disable) on every widget of the
// binder bound to a delivered element (of sub-record sub, or of the record
// itself when sub is null).
void dorvinLockWidgets(int state, tevqKesaXml *binder, const char *sub);
// An employee main file row whose record has a customer personnel number.
bool dorvinIsImported(const pers_userdata *pu);
