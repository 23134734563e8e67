#pragma once
// Window positions of the program's dialogs, stored by the main window under
// the dialog's object name (nothing for none or Qt's "unnamed"); only the
// position is restored, not the size. A window without a stored position
// and without a parent opens centred over the window the clerk works in
// (the active one when it is shown), the same place each time.

class QWidget;
class tevqKesaIf;

void tevqKesaSaveWinPos(QWidget *w, tevqKesaIf *kesa);
void tevqKesaRestoreWinPos(QWidget *w, tevqKesaIf *kesa);
