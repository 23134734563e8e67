/*
 * Runs the first-start dialog that settles on a data directory and, for a new one, sets the
 * administrator's password. The constructor builds the form, on_pb_path() only fills the path
 * field, and doit() makes the decision. doit() checks the path first, then what the folder holds,
 * and reads the passwords only if a directory has to be written. datHome_, created_ and password_
 * are the result; they are set just before accept(), so a caller reads them after acceptance and
 * then calls forget(). A refused input leaves the dialog open with nothing accepted.
 */
#include "tevqKesaDatHomeNew.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <openssl/crypto.h>

#include "ke_dat_home_new.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevq_err.h"
#include "tevq_password.h"
#include "tevq_validate_err.h"

namespace {

// The holder is a static inside a function, so it is built on first use, and every dialog of the
// process shares the one replacement. While it is empty, on_pb_path() falls back to the Qt folder
// dialog.
tevqKesaDatHomeNew::ChooseDirectory &chooser() {
  static tevqKesaDatHomeNew::ChooseDirectory fn;
  return fn;
}

void wipe(QLineEdit *field) { tevq_password_wipe(field); }

}  // namespace

void tevqKesaDatHomeNew::setChooseDirectory(ChooseDirectory fn) { chooser() = std::move(fn); }

// A null keHome is kept as an empty string; doit() hands it to keDatHomeCreate() as the program
// directory. The proposed path is only a preset and goes through the same checks in doit() as a
// typed one.
tevqKesaDatHomeNew::tevqKesaDatHomeNew(const char *keHome, const QString &proposed,
                                       QWidget *parent)
    : tevQDialog(parent, "dat_home_new", true), keHome_(keHome ? keHome : "") {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datenverzeichnis anlegen"));
  auto *top = new QVBoxLayout(this);
  lbInfo_ = new QLabel(this);
  lbInfo_->setObjectName(QStringLiteral(":lb_info"));
  lbInfo_->setWordWrap(true);
  lbInfo_->setTextFormat(Qt::RichText);
  lbInfo_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lbInfo_->setMargin(6);
  lbInfo_->setText(QStringLiteral(
      "<qt><p>Für KesaOnline ist noch kein Datenverzeichnis eingerichtet. Es nimmt die Firmen, "
      "die Benutzer und ihre Schlüssel auf.</p><p>Vorgeschlagen ist ein Ordner, der nur Ihnen "
      "gehört. Arbeiten mehrere Mitarbeiter eines Büros mit denselben Daten, wählen Sie mit "
      "<i>...</i> einen leeren Ordner, den die Gruppe des Büros beschreiben darf: das "
      "Datenverzeichnis gehört dann der Gruppe.</p><p>Der Administrator <i>ke</i> verwaltet "
      "die Benutzer und hält die Schlüssel aller Firmen. Vergeben Sie sein Passwort jetzt; "
      "Sie melden sich anschließend damit an.</p></qt>"));
  lbInfo_->setMinimumWidth(460);
  top->addWidget(lbInfo_);

  auto *form = new QFormLayout;
  auto *pathRow = new QHBoxLayout;
  lePath_ = new QLineEdit(proposed, this);
  lePath_->setObjectName(QStringLiteral(":le_path"));
  lePath_->setMinimumWidth(lePath_->fontMetrics().horizontalAdvance(proposed) + 24);
  pbPath_ = new QPushButton(QStringLiteral("..."), this);
  pbPath_->setObjectName(QStringLiteral(":pb_path"));
  // Push buttons in a QDialog are auto-default, so one that has the focus would take the Return
  // key. With this off here and on pbQuit_, Return in a field always goes to pbOk_.
  pbPath_->setAutoDefault(false);
  pbPath_->setMaximumWidth(pbPath_->fontMetrics().horizontalAdvance(pbPath_->text()) + 24);
  pathRow->addWidget(lePath_, 1);
  pathRow->addWidget(pbPath_);
  form->addRow(QStringLiteral("&Datenverzeichnis:"), pathRow);
  // QFormLayout sets the buddy itself only when the row's field is a widget. This row is a layout,
  // so without this line Alt+D on the label would not reach the path field.
  if (auto *l = qobject_cast<QLabel *>(form->labelForField(pathRow))) l->setBuddy(lePath_);
  lePassword_ = new QLineEdit(this);
  lePassword_->setObjectName(QStringLiteral(":le_password"));
  lePassword_->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("&Passwort des Administrators:"), lePassword_);
  leRepeat_ = new QLineEdit(this);
  leRepeat_->setObjectName(QStringLiteral(":le_password_repeat"));
  leRepeat_->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Passwort &wiederholen:"), leRepeat_);
  top->addLayout(form);

  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  top->addWidget(line);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  pbQuit_ = new QPushButton(QStringLiteral("Programm &beenden"), this);
  pbQuit_->setObjectName(QStringLiteral(":pb_quit"));
  pbQuit_->setShortcut(QKeySequence(Qt::Key_F12));
  pbQuit_->setAutoDefault(false);
  pbOk_ = new QPushButton(QStringLiteral("Datenverzeichnis &anlegen"), this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setDefault(true);
  pbOk_->setShortcut(QKeySequence(Qt::Key_F4));
  buttons->addWidget(pbQuit_);
  buttons->addWidget(pbOk_);
  top->addLayout(buttons);

  connect(pbPath_, &QPushButton::clicked, this, &tevqKesaDatHomeNew::on_pb_path);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaDatHomeNew::doit);
  connect(pbQuit_, &QPushButton::clicked, this, &QDialog::reject);
  lePassword_->setFocus();
}

tevqKesaDatHomeNew::~tevqKesaDatHomeNew() { forget(); }

// Wipes the kept copy and both input fields. It may be called more than once: the caller does so
// when the password has been used, and the destructor does so again in case nobody did.
void tevqKesaDatHomeNew::forget() {
  tevq_password_wipe(&password_);
  wipe(lePassword_);
  wipe(leRepeat_);
}

// The chooser needs an existing start folder, while the field may name one that is still to be
// created, so the path is shortened until it exists. With only /home/a present, /home/a/x/y starts
// the search in /home/a. A relative name ends at ".", which is replaced by the home directory, as
// is an empty field. A cancelled choice leaves the field as it was.
void tevqKesaDatHomeNew::on_pb_path() {
  const QString caption = QStringLiteral("t.e.v. KesaOnline - Datenverzeichnis wählen");
  QString start = lePath_->text();
  while (!start.isEmpty() && !QDir(start).exists()) start = QFileInfo(start).path();
  if (start.isEmpty() || start == QStringLiteral(".")) start = QDir::homePath();
  const QString dir = chooser() ? chooser()(this, caption, start)
                                : QFileDialog::getExistingDirectory(this, caption, start);
  if (dir.isEmpty()) return;
  lePath_->setText(QDir::cleanPath(dir));
}

// The text goes through "%s", so a percent sign in it is not read as a format.
bool tevqKesaDatHomeNew::refuse(QWidget *field, const char *text) {
  tevq_validate_err(field, "%s", text);
  return false;
}

void tevqKesaDatHomeNew::doit() {
  // cleanPath() drops doubled slashes and "..", so datHome_ holds the tidy form: "/a//b/../c"
  // becomes "/a/c". Blanks around the typed path are cut before that.
  const QString path = QDir::cleanPath(lePath_->text().trimmed());
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
    refuse(lePath_, "Bitte geben Sie den vollständigen Pfad des Datenverzeichnisses an (er "
                    "beginnt mit /).");
    return;
  }
  // From here on the path is used as file-system bytes, the form that the ke_ functions take and
  // datHome() returns.
  const QByteArray dir = QFile::encodeName(path);
  const ke_dat_home_kind kind = keDatHomeKind(dir.constData());
  if (kind == KE_DAT_HOME_DATA) {
    // An existing data directory: its users and their passwords stay.
    datHome_ = dir.toStdString();
    created_ = false;
    forget();
    accept();
    return;
  }
  if (kind == KE_DAT_HOME_OTHER) {
    refuse(lePath_, "Dieser Ordner ist nicht leer und kein Datenverzeichnis für KesaOnline. "
                    "Bitte wählen Sie einen leeren oder einen neuen Ordner.");
    return;
  }
  // Passwords are cipher passphrases: Latin-1, as the login reads them. Both
  // copies are wiped when this ends.
  QByteArray pw, again;
  // The destructor of this local runs on each way out below, so a new early return needs no wiping
  // of its own. It must stay declared after pw and again, since locals are destroyed in reverse
  // order and it points to both.
  struct Wipe {
    QByteArray *a, *b;
    ~Wipe() {
      tevq_password_wipe(a);
      tevq_password_wipe(b);
    }
  } wipeBoth{&pw, &again};
  if (!tevq_password_latin1(lePassword_, &pw) || !tevq_password_latin1(leRepeat_, &again)) return;
  // Tested before the comparison, because two empty fields would count as equal.
  if (pw.isEmpty()) {
    refuse(lePassword_, "Bitte vergeben Sie ein Passwort für den Administrator.");
    return;
  }
  if (pw != again) {
    // Only the repetition is cleared; the first entry stays, and the user types just the second
    // one again.
    wipe(leRepeat_);
    refuse(leRepeat_, "Die beiden Passwörter stimmen nicht überein.");
    return;
  }
  tev_el_estack *st = tev_err_new();
  const int rc = keDatHomeCreate(dir.constData(), keHome_.c_str(), pw.constData(), st);
  // On failure the dialog stays open with the passwords still in their fields, so another folder
  // can be tried at once. The joined text and the error stack both belong to this function and are
  // freed here.
  if (rc != 0) {
    char *t = tev_err_join(st, "<br>");
    tevq_validate_err(lePath_,
                      "<qt><p>Das Datenverzeichnis kann nicht angelegt werden.</p><p>%s</p></qt>",
                      t ? t : "");
    tev_free(t);
    tev_err_free(st);
    return;
  }
  tev_err_free(st);
  datHome_ = dir.toStdString();
  created_ = true;
  // This copy outlives the dialog's fields on purpose: the caller gets it through password() and
  // ends it with forget().
  password_.assign(pw.constData(), static_cast<size_t>(pw.size()));
  wipe(lePassword_);
  wipe(leRepeat_);
  accept();
}
