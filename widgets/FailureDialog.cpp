/*
 * Shows an error message together with its error stack and can save both as a text report. The
 * constructor lays out a window of fixed size; it copies the message but keeps just the pointer to
 * the stack, so the caller has to keep the stack alive as long as a report may be built.
 * reportText() reads the user's comment from the input field at the time of the call, and
 * sendWDKS() writes the result to a file the user picks. If that fails, a second dialog of the
 * same class shows why.
 */
#include "FailureDialog.h"

#include <QFrame>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQMultiLineEdit.h"
#include "tevQPushButton.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_execDialog.h"
#include "tevq_format.h"
#include "tevq_icons.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {
constexpr Qt::WindowFlags kBoxFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

// A missing stack and a failed join both give an empty string. The joined text is copied before it
// is freed.
std::string joined(const tev_el_estack *stack) {
  if (!stack) return std::string();
  char *j = tev_err_join(stack, "\n");
  std::string s = j ? j : "";
  tev_free(j);
  return s;
}
}  // namespace

FailureDialog::FailureDialog(const char *message, tev_el_estack *estack)
    : tevQDialog(nullptr, nullptr, true, kBoxFlags), estack_(estack),
      message_(message ? message : "") {
  // May be null; title, application info and number then fall back to empty text or 0.
  tevQApplication *app = tevQApplication::instance();
  setWindowTitle(QStringLiteral("%1 %2").arg(app ? tevq_l1(app->appName()) : QString(),
                                             QStringLiteral("- Fehler (Detail)")));
  setFixedSize(500, 450);

  auto *icon = new tevQLabel(this);
  icon->setGeometry(10, 10, 95, 80);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(tevq_icon(tevq_icon_kind::Failure));

  auto *msg = new tevQLabel(message_.c_str(), this);
  msg->setGeometry(115, 10, 375, 80);
  msg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  msg->setWordWrap(true);
  msg->setTextFormat(Qt::PlainText);

  std::string codes;
  for (const tev_el_estack *e = estack ? estack->top : nullptr; e; e = e->next) {
    // Entries pushed without a code of their own carry -1, as those in sendWDKS() do. Codes 5, -1
    // and 7 are shown as "5, 7"; if no other code is left, the label is not made at all.
    if (e->code == -1) continue;
    if (!codes.empty()) codes += ", ";
    codes += std::to_string(e->code);
  }
  if (!codes.empty()) {
    codes_ = new tevQLabel(tevq_format(1024, "Fehler-Code: %s", codes.c_str()).c_str(), this);
    codes_->setGeometry(115, 95, 250, 25);
    codes_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    codes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  stackView_ = new tevQMultiLineEdit(this);
  stackView_->setGeometry(10, 130, 480, 200);
  stackView_->setReadOnly(true);
  stackView_->setDefaultFont();
  stackView_->setLabel("&FehlerStack:");
  std::string view = tevq_format(10240, "%s\n\nAppInfo: %s\nFKN: %d", joined(estack).c_str(),
                                 app ? app->appInfo() : "", app ? app->fkn() : 0);
  stackView_->setVal(view.c_str());

  comment_ = new tevQMultiLineEdit(this);
  comment_->setGeometry(10, 350, 480, 40);
  comment_->setLabel("&Problem-Beschreibung:");

  auto *line = new QFrame(this);
  line->setGeometry(2, 400, 496, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line_ = line;

  send_ = new tevQPushButton("&an t.e.v. senden", this);
  send_->setGeometry(235, 410, 175, 30);
  send_->setAccel(Qt::Key_F4);
  connect(send_, &QPushButton::clicked, this, &FailureDialog::sendWDKS);

  close_ = new tevQPushButton("&Schließen", this);
  close_->setGeometry(420, 410, 70, 30);
  close_->setDefault(false);
  close_->setAccel(Qt::Key_F12);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  stackView_->setFocus();
}

std::string FailureDialog::reportText() const {
  tevQApplication *app = tevQApplication::instance();
  char *c = comment_->val();
  std::string comment = tevq_std(tevq_l1(c).trimmed());
  tev_free(c);
  std::string stack = joined(estack_);
  if (stack.empty()) stack = "<empty>";
  return std::string("AppInfo: ") + (app ? app->appInfo() : "") + "\nFKN: " +
         std::to_string(app ? app->fkn() : 0) + "\nGUI-ErrorMessage:\n" + message_ +
         "\n\nErrorStack:\n" + stack + "User Comment:\n" + comment + "\n";
}

void FailureDialog::sendWDKS() {
  std::string report = reportText();
  tevq_stdInfo(
      "Die Fehlermeldung wird in einer Datei gespeichert.<br>Bitte senden Sie diese Datei via "
      "E-Mail oder Fax an das t.e.v. Kontorix.");
  QString name = tevq_getSaveFileName(this, QStringLiteral("Fehlermeldung speichern"),
                                      QStringLiteral("fehler.txt"), QStringLiteral("*.txt"));
  tev_el_estack *local = tev_err_new();
  // An empty name means the user has cancelled. No error is recorded then, and the dialog closes
  // as after a successful save.
  if (!name.isEmpty()) {
    QSaveFile file(name);
    std::string fname = tevq_std(name);
    // Cleared so that an old value is not reported. If the open fails without setting errno,
    // EACCES stands in and the message still has a cause.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
      if (errno == 0) errno = EACCES;
      tev_err_push(local, -1, "%s: %s; %s", TEV_LOC, fname.c_str(), tev_err_errno_text("fopen()"));
    } else {
      // The result needs no check here: QSaveFile remembers a write error and commit() then fails.
      // Until the commit the data are in a temporary file, so an existing file of that name
      // survives a failure.
      file.write(report.data(), static_cast<qint64>(report.size()));
      if (!file.commit()) {
        if (errno == 0) errno = EIO;
        tev_err_push(local, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
      }
    }
  }
  if (local->count > 0) {
    FailureDialog *nested = new FailureDialog("Fehler beim Senden der Meldung", local);
    // With its send button off, the second dialog cannot fail at saving in turn and open a third.
    nested->enableWDKS(false);
    tevq_execDialog(nested);
    // The second dialog points to the local stack, so it has to go before that stack is freed
    // below.
    delete nested;
  } else {
    done(0);
  }
  tev_err_free(local);
}

void FailureDialog::enableWDKS() { enableWDKS(true); }

void FailureDialog::enableWDKS(bool on) {
  send_->setEnabled(on);
  sendEnabled_ = on;
  done(0);
}
