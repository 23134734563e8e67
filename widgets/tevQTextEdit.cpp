/*
 * Checks text on its three ways into the field (keys, mime data, input method) before the base
 * class inserts it. The label is a sibling of the field, so visibility and enabled state are
 * passed on to it by hand.
 */
#include "tevQTextEdit.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocumentFragment>

#include <cstring>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevqLatin1Validator.h"
#include "tevq_text.h"
#include "tevq_widgets.h"

tevQTextEdit::tevQTextEdit(QWidget *parent, const char *name) : QTextEdit(parent) {
  if (name) setObjectName(tevq_l1(name));
}

void tevQTextEdit::setLabel(const char *text) {
  delete label_;
  label_ = nullptr;
  if (!text || !*text) return;
  label_ = strchr(text, '&') ? new tevQLabel(this, text, parentWidget())
                             : new tevQLabel(text, parentWidget());
  // The label belongs to the parent widget and can die before the field; this clears label_ then.
  connect(label_, &QObject::destroyed, this, &tevQTextEdit::labelDeleted);
  tevq_placeLabelAbove(label_, this);
  // isHidden() is false for a field whose window is merely not shown yet, so its label appears
  // along with it.
  label_->setVisible(!isHidden());
}

void tevQTextEdit::labelDeleted() { label_ = nullptr; }

void tevQTextEdit::setWhatsThis(const QString &key) {
  if (tevQApplication *app = tevQApplication::instance()) app->setWhatsThis(this, key);
}

void tevQTextEdit::setVisible(bool visible) {
  QTextEdit::setVisible(visible);
  if (label_) label_->setVisible(visible);
}

void tevQTextEdit::keyPressEvent(QKeyEvent *event) {
  // Keys without text, such as the arrows, pass unchecked.
  if (!event->text().isEmpty() && !tevqLatin1Validator::fits(event->text())) {
    tevq_beep();
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void tevQTextEdit::insertFromMimeData(const QMimeData *source) {
  if (source) {
    // What would be inserted: the rich text's characters where it is taken.
    QString text = source->text();
    // Both forms are checked together: plain "5 EUR" with HTML "5 €" is refused as a whole.
    if (acceptRichText() && source->hasHtml())
      text += QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    if (!tevqLatin1Validator::fits(text)) {
      tevq_beep();
      return;
    }
  }
  QTextEdit::insertFromMimeData(source);
}

void tevQTextEdit::inputMethodEvent(QInputMethodEvent *event) {
  // Only committed text is checked; a composition still in progress passes.
  if (!tevqLatin1Validator::fits(event->commitString())) {
    tevq_beep();
    QInputMethodEvent none;  // the composition ends without adding anything
    QTextEdit::inputMethodEvent(&none);
    event->accept();
    return;
  }
  QTextEdit::inputMethodEvent(event);
}

void tevQTextEdit::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QTextEdit::changeEvent(event);
}
