#include "tevQTextEdit.h"

#include <QEvent>

#include <cstring>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevq_text.h"

tevQTextEdit::tevQTextEdit(QWidget *parent, const char *name) : QTextEdit(parent) {
  if (name) setObjectName(tevq_l1(name));
}

void tevQTextEdit::setLabel(const char *text) {
  delete label_;
  label_ = nullptr;
  if (!text || !*text) return;
  label_ = strchr(text, '&') ? new tevQLabel(this, text, parentWidget())
                             : new tevQLabel(text, parentWidget());
  connect(label_, &QObject::destroyed, this, &tevQTextEdit::labelDeleted);
  tevq_placeLabelAbove(label_, this);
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

void tevQTextEdit::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange && label_) label_->setEnabled(isEnabled());
  QTextEdit::changeEvent(event);
}
