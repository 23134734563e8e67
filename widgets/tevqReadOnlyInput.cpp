/*
 * Keeps two separate states on a field by hanging small child objects on it, so no table of fields
 * is needed and Qt deletes the state with the field. For the read-only mode the child's existence
 * is the state: set creates or deletes it, and its event filter swallows input meanwhile. For a
 * setting that does not apply, the child stays once made and its flag holds the state, cleared
 * when the field becomes enabled.
 */
#include "tevqReadOnlyInput.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

const char kObjectName[] = "tevqReadOnlyInput";

// The events through which a person changes a field.
bool changesTheField(QEvent::Type type) {
  // Paint, resize and other events missing here pass through, so the field is still drawn and laid
  // out normally.
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Only direct children count, so a mode on an inner widget, such as a combo box's line edit, is
// not taken for the field's own.
tevqReadOnlyInput *modeOf(const QWidget *field) {
  return field ? field->findChild<tevqReadOnlyInput *>(QLatin1String(kObjectName),
                                                       Qt::FindDirectChildrenOnly)
               : nullptr;
}

const char kNotApplicableName[] = "tevqNotApplicable";

// The mark of a setting that does not apply: it watches its field and is
// dropped once the field is enabled again, so that a field disabled later
// for another reason is not taken for one.
class NotApplicableMark : public QObject {
 public:
  explicit NotApplicableMark(QWidget *field) : QObject(field), field_(field) {
    setObjectName(QLatin1String(kNotApplicableName));
    field->installEventFilter(this);
  }
  bool on = false;

 protected:
  // Enabling a parent also sends this event, so isEnabled is asked for the effective state. The
  // event itself is never consumed.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == field_ && event->type() == QEvent::EnabledChange && field_->isEnabled())
      on = false;
    return false;
  }

 private:
  QWidget *field_;  // the parent, not owned
};

// The mark class has no Q_OBJECT macro, so dynamic_cast, not qobject_cast, has to recognise it.
NotApplicableMark *markOf(const QWidget *field) {
  if (!field) return nullptr;
  for (QObject *o : field->children())
    if (auto *mark = dynamic_cast<NotApplicableMark *>(o)) return mark;
  return nullptr;
}

}  // namespace

tevqReadOnlyInput::tevqReadOnlyInput(QWidget *field)
    : QObject(field), field_(field), focusPolicy_(field->focusPolicy()) {
  setObjectName(QLatin1String(kObjectName));
  field->installEventFilter(this);
  // An editable combo box receives typing and clicks in its inner line edit, which a filter on the
  // box alone would not see.
  if (auto *box = qobject_cast<QComboBox *>(field); box && box->lineEdit())
    box->lineEdit()->installEventFilter(this);
  if (auto *e = qobject_cast<QLineEdit *>(field)) {
    // The earlier state is saved before it is overwritten, so restore leaves a field that was
    // already read-only as it was.
    wasReadOnly_ = e->isReadOnly();
    e->setReadOnly(true);
  } else if (auto *t = qobject_cast<QTextEdit *>(field)) {
    wasReadOnly_ = t->isReadOnly();
    t->setReadOnly(true);
  } else if (auto *p = qobject_cast<QPlainTextEdit *>(field)) {
    wasReadOnly_ = p->isReadOnly();
    p->setReadOnly(true);
  }
  // Changing the policy does not take away focus the field already has, so it is cleared first.
  if (field->hasFocus()) field->clearFocus();
  field->setFocusPolicy(Qt::NoFocus);
}

void tevqReadOnlyInput::restore() {
  field_->setFocusPolicy(static_cast<Qt::FocusPolicy>(focusPolicy_));
  if (auto *e = qobject_cast<QLineEdit *>(field_))
    e->setReadOnly(wasReadOnly_);
  else if (auto *t = qobject_cast<QTextEdit *>(field_))
    t->setReadOnly(wasReadOnly_);
  else if (auto *p = qobject_cast<QPlainTextEdit *>(field_))
    p->setReadOnly(wasReadOnly_);
}

void tevqReadOnlyInput::set(QWidget *field, bool on) {
  if (!field) return;
  tevqReadOnlyInput *mode = modeOf(field);
  // Switching on twice must not create a second mode, which would save the already changed focus
  // policy and read-only state as the original ones.
  if (on == (mode != nullptr)) return;
  if (on) {
    // The field owns the new object as its parent; modeOf finds it again by name.
    new tevqReadOnlyInput(field);
    return;
  }
  mode->restore();
  delete mode;  // removes its filters with it
}

bool tevqReadOnlyInput::isOn(const QWidget *field) { return modeOf(field) != nullptr; }

bool tevqReadOnlyInput::isValueField(const QWidget *w) {
  return w && (w->inherits("QLineEdit") || w->inherits("QComboBox") ||
               w->inherits("QRadioButton") || w->inherits("QTextEdit") ||
               w->inherits("QCheckBox"));
}

bool tevqReadOnlyInput::takesNoText(const QWidget *w) {
  if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->isReadOnly();
  if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->isReadOnly();
  if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) return p->isReadOnly();
  return false;
}

bool tevqReadOnlyInput::takesInput(const QWidget *w) {
  // isHidden is also true for a widget that was never shown, so the explicit show/hide attribute
  // is needed to recognise one hidden by a call.
  if (!w || !w->isEnabled() || isOn(w) || takesNoText(w)) return false;
  // (A widget not shown yet, or on a page not in front, still takes input.)
  return !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void tevqReadOnlyInput::setAll(QWidget *container, bool on) {
  if (!container) return;
  // The search goes through all levels, so value fields inside nested containers are switched too.
  for (QWidget *w : container->findChildren<QWidget *>())
    if (isValueField(w)) set(w, on);
}

void tevqReadOnlyInput::setNotApplicable(QWidget *field, bool on) {
  if (!field) return;
  NotApplicableMark *mark = markOf(field);
  if (on) {
    if (!mark) mark = new NotApplicableMark(field);
    field->setEnabled(false);
    mark->on = true;
    return;
  }
  // Cleared by hand because under a disabled parent the field stays disabled after
  // setEnabled(true), and the filter would not clear the flag.
  if (mark) mark->on = false;
  field->setEnabled(true);
}

bool tevqReadOnlyInput::isNotApplicable(const QWidget *field) {
  const NotApplicableMark *mark = markOf(field);
  // A null field has no mark, so the field is not dereferenced in that case.
  return mark && mark->on && !field->isEnabled();
}

bool tevqReadOnlyInput::eventFilter(QObject *, QEvent *event) {
  if (!changesTheField(event->type())) return false;
  // (A key the field would take before the window's shortcuts is left to them.)
  if (event->type() == QEvent::ShortcutOverride) return false;
  // Accepting keeps a click or wheel turn from being passed on to the parent widget, while
  // returning true keeps it from the field.
  event->accept();
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    event->ignore();  // the key goes on to the page and its window (F4, F12, Escape)
  return true;
}
