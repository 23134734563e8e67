#pragma once
// What the page widgets share: joining a navigation group (the entry is
// added and the widget's navigation signals reach the group's dialog) and
// the navigation keys Return/Enter (with Shift: backwards), Home and End.

#include <QKeyEvent>
#include <QObject>

#include "tevqKesaDialog.h"
#include "tevqKesaDialogNav.h"

// Adds w to the group and connects navLeave(), navJump() and, when the widget
// has it, returnPressed(tevqKesaDialogNavWidget*, bool) to the dialog.
template <bool WithReturn, class W>
tevqKesaDialogNavWidget *tevqKesaJoinNav(W *w, tevqKesaDialogNav *nav, int value) {
  tevqKesaDialogNavWidget *e = nav->add(w, value);
  tevqKesaDialog *d = nav->dialog();
  QObject::connect(w, &W::navLeave, d, &tevqKesaDialog::hdlNavLeave);
  QObject::connect(w, &W::navJump, d, &tevqKesaDialog::hdlNavJump);
  if constexpr (WithReturn)
    QObject::connect(w, &W::returnPressed, d, &tevqKesaDialog::hdlNavReturnPressed);
  return e;
}

// Return and Enter emit returnPressed(nw, shift), Home navJump(), End
// navLeave(); true when the key was one of them.
template <class W>
bool tevqKesaNavKey(W *w, QKeyEvent *event, tevqKesaDialogNavWidget *nw) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit w->returnPressed(nw, event->modifiers() & Qt::ShiftModifier);
      return true;
    case Qt::Key_Home:
      emit w->navJump();
      return true;
    case Qt::Key_End:
      emit w->navLeave();
      return true;
    default:
      return false;
  }
}
