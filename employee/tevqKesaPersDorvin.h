#pragma once
// What the employee pages need of the customer import (feature module
// "kunde_quellmark"): whether an employee came from the customer's personnel
// system and the lock of the fields that this import delivers. The import
// layer sits above the pages; it registers its functions with install at
// start. Until it does, an employee main file with a customer personnel
// number counts as imported and the lock changes no widget.

struct pers_userdata;
class QWidget;
class tevqKesaXml;

namespace tevqKesaPersDorvin {
using IsImported = bool (*)(const pers_userdata *pu);
// state: 0 show, 1 hide, 2 enable, 3 disable; subTag: only the fields of
// that sub-record ("ADR"), null for the record's own fields.
using LockWidgets = void (*)(int state, tevqKesaXml *binder, const char *subTag);

// Registers the import's functions (null: the default above).
void install(IsImported dorvinIsImported, LockWidgets dorvinLockWidgets);
bool dorvinIsImported(const pers_userdata *pu);

// The dialog that takes over a customer personnel number: current is the
// number shown, out the number taken over; 1 when taken over, 0 when
// cancelled. Until the import layer registers it, the call reports that the
// dialog is not part of this build and answers 0.
using PnrDialog = int (*)(QWidget *parent, long current, long *out);
void installPnrDialog(PnrDialog dialog);
int kundeQuellmarkDorvinPnr(QWidget *parent, long current, long *out);
void dorvinLockWidgets(int state, tevqKesaXml *binder, const char *subTag);
}  // namespace tevqKesaPersDorvin
