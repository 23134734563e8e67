#include "tevqKesaLineEdit.h"

#include <QKeyEvent>

#include <cstring>

#include "tevqKesaHelpTooltip.h"
#include "tevqKesaPageWidget.h"
#include "tevqKesaXml.h"

tevqKesaLineEdit::tevqKesaLineEdit(QWidget *parent, const char *name, int type)
    : tevQLineEdit(parent, name, type) {
  connect(this, static_cast<void (tevQLineEdit::*)()>(&tevQLineEdit::fieldFull), this,
          &tevqKesaLineEdit::hdlFieldFull);
}

void tevqKesaLineEdit::setNav(tevqKesaDialogNav *nav, int value) {
  nav_ = tevqKesaJoinNav<true>(this, nav, value);
  connect(this, &tevqKesaLineEdit::fieldFull, nav->dialog(), &tevqKesaDialog::hdlNavFieldFull);
}

void tevqKesaLineEdit::bindXml(tevqKesaXml *binder, const char *tag) {
  binder->addLineEdit(this, tag);
  // Every field bound to an IBAN element is an IBAN field: the company's,
  // an insurer's, the employee's, the pages of wages and pensions.
  if (tag && strcmp(tag, "IBAN") == 0) setIban(true);
}

void tevqKesaLineEdit::setAutoSkip(bool on, bool keep) {
  tevQLineEdit::setAutoSkip(on);
  keepAutoSkip_ = keep;
}

void tevqKesaLineEdit::setHelp(const char *key) {
  tevQLineEdit::setToolTip(QString::fromLatin1(tevqKesaHelpTooltip(this, key)));
}

void tevqKesaLineEdit::emitTextChanged() { emit textChanged(val()); }

void tevqKesaLineEdit::setKeyReturnEnabled(bool on) {
  tevQLineEdit::setKeyReturnEnabled(on);
  if (on)
    keyOptions_ |= KeyReturn;
  else
    keyOptions_ &= ~KeyReturn;
}

void tevqKesaLineEdit::hdlFieldFull() {
  if (autoSkip()) emit fieldFull(nav_);
}

void tevqKesaLineEdit::keyPressEvent(QKeyEvent *event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (keyOptions_ & KeyReturn) {
        event->ignore();
      } else {
        emit keyReturn();
        if (!(keyOptions_ & KeyReturnOnly)) emit returnPressed(nav_, shift);
      }
      return;
    case Qt::Key_Insert:
      if (keyOptions_ & KeyInsert)
        event->ignore();
      else
        emit keyNew();
      return;
    case Qt::Key_Delete:
      if (keyOptions_ & KeyDelete)
        tevQLineEdit::keyPressEvent(event);
      else
        emit keyDel();
      return;
    case Qt::Key_Home:
      // Home and End move the cursor: the field keeps its keys.
      tevQLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_End:
      if (keyOptions_ & KeyEnd)
        event->ignore();
      else if (keyOptions_ & KeyEndSwallow)
        event->accept();
      else
        tevQLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Up:
      if (keyOptions_ & KeyUp)
        event->ignore();
      else
        emit keyUp();
      return;
    case Qt::Key_Down:
      if (keyOptions_ & KeyDown)
        event->ignore();
      else
        emit keyDown();
      return;
    case Qt::Key_F9:
      if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        clear();
      return;
    default:
      tevQLineEdit::keyPressEvent(event);
  }
}

void tevqKesaLineEdit::focusInEvent(QFocusEvent *event) {
  tevQLineEdit::focusInEvent(event);
  selectAll();
}

void tevqKesaLineEdit::focusOutEvent(QFocusEvent *event) {
  tevQLineEdit::focusOutEvent(event);
  deselect();
}
