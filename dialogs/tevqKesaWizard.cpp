#include "tevqKesaWizard.h"

#include <cstring>

#include <QDialogButtonBox>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include "tevq_err.h"
#include "tevqKesaAccel.h"
#include "tevqKesaDialog.h"
#include "tevqKesaFieldKeys.h"
#include "tevqKesaIf.h"
#include "tevqKesaMoveOnScreen.h"
#include "tevqKesaPushButtonPixmap.h"
#include "tevqKesaWinPos.h"

namespace {
// The wizard's own keys.
enum { kF12 = 1, kF4 = 4, kEnd = 5 };
}  // namespace

tevqKesaWizard::tevqKesaWizard(QWidget *parent, tevqKesaIf *kesa_, const char *name, bool modal)
    : tevQWizard(parent, name, modal), kesa(kesa_), cancel_(tevQWizard::helpButton()) {
  if (name && std::strcmp(name, "unnamed") != 0) helpKey_ = name;
  if (kesa && kesa->hasOnlineHelp()) {
    help_ = new tevqKesaPushButtonHelp(this);
    connect(help_, &QPushButton::clicked, this, &tevqKesaWizard::on_pb_help);
  }
  nextButton()->setText(QStringLiteral("&Weiter"));
  backButton()->setText(QStringLiteral("&Zurück"));
  cancel_->setText(QStringLiteral("&Abbrechen"));
  finishButton()->setText(QStringLiteral("&Speichern"));
  disconnect(cancel_, &QPushButton::clicked, nullptr, nullptr);
  connect(cancel_, &QPushButton::clicked, this, &tevqKesaWizard::reject);
  // The base's own cancel button leaves the row (a button box would show it
  // again); it stays the wizard's, hidden.
  QPushButton *ownCancel = tevQWizard::cancelButton();
  buttonBox()->removeButton(ownCancel);
  ownCancel->setParent(this);
  ownCancel->hide();
  // "Abbrechen" takes the cancel button's place in the row of standard
  // buttons; the program's help button takes the help role, which puts it
  // at the row's left end.
  buttonBox()->addButton(cancel_, QDialogButtonBox::RejectRole);
  if (help_) buttonBox()->addButton(help_, QDialogButtonBox::HelpRole);
  accel_ = new tevqKesaAccel(this, [this](int id) { hdlAccel(id); });
  accel_->insert(Qt::Key_F12, kF12);
  accel_->insert(Qt::Key_F4, kF4);
  accel_->insert(Qt::Key_End, kEnd);
  QTimer::singleShot(0, this, &tevqKesaWizard::I_init);
  restoreWinPos();
}

tevqKesaWizard::~tevqKesaWizard() = default;

void tevqKesaWizard::addPage(QWidget *page, const QString &title) {
  tevQWizard::addPage(page, title);
  finishPage_ = page;
}

void tevqKesaWizard::cancel() { cancel_->animateClick(); }

void tevqKesaWizard::saveWinPos() { tevqKesaSaveWinPos(this, kesa); }

void tevqKesaWizard::restoreWinPos() { tevqKesaRestoreWinPos(this, kesa); }

void tevqKesaWizard::next() {
  bool error = false;
  emit validatePage(currentPage(), error);
  if (!error) tevQWizard::next();
}

void tevqKesaWizard::hdlNavNextTab(bool forward) {
  if (forward) {
    if (currentPage() && currentPage() == finishPage_)
      finishButton()->animateClick();
    else
      next();
  } else if (backButton()->isEnabled()) {
    back();
  }
}

void tevqKesaWizard::hdlNavLeave() { cancel(); }

void tevqKesaWizard::hdlAccel(int id) {
  switch (id) {
    case kF12:
      cancel_->animateClick();
      return;
    case kF4:
      if (currentPage() != finishPage_)
        nextButton()->animateClick();
      else if (finishButton()->isEnabled())
        finishButton()->animateClick();
      return;
    case kEnd:
      // A field that takes End (a selection field, a list) keeps it.
      if (QWidget *f = QApplication::focusWidget();
          f && isAncestorOf(f) && tevqKesaFieldTakesKey(f, Qt::Key_End)) {
        // Sent with the wizard's End off: a key sent is offered to the
        // shortcuts first.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QShortcut *own = accel_->shortcut(kEnd);
        own->setEnabled(false);
        QApplication::sendEvent(f, &key);
        own->setEnabled(accel_->isEnabled());
        return;
      }
      cancel();
      return;
    default:
      TEVQ_ASSERT(0);
  }
}

void tevqKesaWizard::setHelpKey(const char *key) { helpKey_ = key ? QByteArray(key) : QByteArray(); }

void tevqKesaWizard::on_pb_help() {
  // The page's own key, else the wizard's: the button always opens the help.
  if (!kesa) return;
  auto *page = qobject_cast<tevqKesaDialog *>(currentPage());
  const char *key = page && page->helpKey() ? page->helpKey() : helpKey();
  kesa->onlineHelp(key, isModal());
}

void tevqKesaWizard::I_init() {
  tevqKesaMoveOnScreen(this);
}

void tevqKesaWizard::accept() {
  saveWinPos();
  QDialog::accept();
}

void tevqKesaWizard::reject() {
  saveWinPos();
  QDialog::reject();
}

void tevqKesaWizard::closeEvent(QCloseEvent *event) {
  saveWinPos();
  event->accept();
}
