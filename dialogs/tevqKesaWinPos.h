#pragma once
// Window positions of the program's dialogs, stored by the main window under
// the dialog's object name (nothing for none or Qt's "unnamed"). What is
// stored and restored is the window's inner rectangle (without the frame the
// window system draws), so that a window opens where it was left however
// late the frame comes; a resizable window gets its stored size back when it
// is shown. A window without a stored position and without a parent opens
// centred over the window the clerk works in (the active one when it is
// shown), the same place each time.

#include <QRect>

class QWidget;
class tevqKesaIf;

void tevqKesaSaveWinPos(QWidget *w, tevqKesaIf *kesa);
void tevqKesaRestoreWinPos(QWidget *w, tevqKesaIf *kesa);

// The rectangle every stored window position means, and how it is put back
// (for windows that store their place themselves: the main window, notes).
QRect tevqKesaInnerGeometry(const QWidget *w);
void tevqKesaSetInnerGeometry(QWidget *w, const QRect &r);
