#pragma once
// Window positions of the program's dialogs, stored by the main window under
// the dialog's object name (nothing for none or Qt's "unnamed"); only the
// position is restored, not the size.

class QWidget;
class tevqKesaIf;

void tevqKesaSaveWinPos(QWidget *w, tevqKesaIf *kesa);
void tevqKesaRestoreWinPos(QWidget *w, tevqKesaIf *kesa);
