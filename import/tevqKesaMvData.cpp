/*
 * Lets the user pick a new data directory and accepts it only when folder and copy choice fit
 * together. Choosing a folder runs evalNewDrive, which fills drive and uncName; updateInfo then
 * rebuilds the explanation and the state of the OK button from these two members, the path field
 * and the check box. So the drive must be evaluated before updateInfo is called. doit makes the
 * final checks and closes the dialog, after which newPath and copyData can be read. Errors are
 * collected on the application's error stack.
 */
#include "tevqKesaMvData.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>

#include "ke_drive_info.h"
#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqReadOnlyInput.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"
#include "tev_estack.h"

namespace {

// Shared by all instances of the dialog; while it is empty, on_pb_path_new uses the Qt folder
// dialog.
tevqKesaMvData::ChooseDirectory mvDataChooser;

// Without a running tevQApplication the errors go to the general anchor, so callers need no case
// of their own.
tev_el_estack *mvDataStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

// Paths become bytes in the file system's encoding for the printf-style calls. The temporary lives
// until the end of the full expression, so constData() may be used directly as an argument but
// must not be stored.
QByteArray mvDataLocal(const QString &s) { return QFile::encodeName(s); }

// The canonical form of a folder (or its cleaned absolute path when it does
// not exist).
QString mvDataCanonical(const QString &path) {
  const QFileInfo fi(path);
  const QString c = fi.canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

}  // namespace

void tevqKesaMvData::setChooseDirectory(ChooseDirectory fn) { mvDataChooser = std::move(fn); }

tevqKesaMvData::tevqKesaMvData(tevqKesaIf *kesa, CheckKeData check, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "mv_data", true), check_(std::move(check)) {
  setFixedSize(500, 260);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datenverzeichnis ändern"));
  lb_info = new tevQLabel(this, "lb_info");
  lb_info->setGeometry(10, 10, 480, 115);
  lb_info->setTextFormat(Qt::RichText);
  lb_info->setWordWrap(true);
  lb_info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  lb_info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto *lbPath = new tevQLabel("Datenverzeichnis:", this);
  lbPath->setGeometry(10, 135, 455, 20);
  le_path_new = new tevqKesaLineEdit(this, "le_path_new", tevQLineEdit::Text);
  le_path_new->setGeometry(10, 155, 455, 20);
  le_path_new->setHelp(":le_path_new");
  // The folder is chosen with "...", and shown read-only.
  tevqReadOnlyInput::set(le_path_new, true);
  pb_path_new = new tevqKesaPushButton("...", this);
  pb_path_new->setGeometry(470, 155, 20, 20);
  cb_no_data_copy = new tevqKesaCheckBox("Nur Pfad ändern (kein Kopieren der Daten)", this);
  cb_no_data_copy->setGeometry(10, 180, 455, 25);
  auto *line = new QFrame(this);
  line->setGeometry(2, 210, 496, 4);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto *cancel = new tevqKesaPushButton("Abbrechen", this);
  cancel->setGeometry(260, 225, 70, 25);
  cancel->setShortcut(QKeySequence(Qt::Key_F12));
  pb_ok = new tevqKesaPushButton("Datenverzeichnis ändern", this);
  pb_ok->setGeometry(340, 225, 150, 25);
  pb_ok->setShortcut(QKeySequence(Qt::Key_F4));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(pb_ok, &QPushButton::clicked, this, &tevqKesaMvData::doit);
  connect(pb_path_new, &QPushButton::clicked, this, &tevqKesaMvData::on_pb_path_new);
  initOnlineHelp("mv_data");
  pb_path_new->setFocus();

  // With a data directory the dialog becomes valid only when its drive could be evaluated. After a
  // failure the constructor returns early with valid_ still false and no explanation text, so the
  // caller has to ask valid() before showing the dialog.
  const char *dat = kesa ? kesa->datHome() : nullptr;
  if (dat && *dat) {
    // Connected only in this branch: in the other one the box is checked once and then locked, and
    // updateInfo is called directly.
    connect(cb_no_data_copy, &QCheckBox::toggled, this, &tevqKesaMvData::on_cb_no_data_copy);
    curPath = QFile::decodeName(dat);
    le_path_new->setText(curPath);
    // Must come before updateInfo, which shows the network paragraph from the uncName found here.
    if (evalDrive(curPath) != 0) {
      tevq_err("%s: evalDrive(%s) failed", TEV_LOC, dat);
      return;
    }
    updateInfo();
    valid_ = true;
  } else {
    // Without a data directory there is nothing to copy: the path alone
    // changes, shown so read-only.
    cb_no_data_copy->setChecked(true);
    tevqReadOnlyInput::set(cb_no_data_copy, true);
    le_path_new->clear();
    updateInfo();
    valid_ = true;
  }
}

QString tevqKesaMvData::newPath() const { return le_path_new->text(); }
bool tevqKesaMvData::copyData() const { return !cb_no_data_copy->isChecked(); }
QString tevqKesaMvData::infoText() const { return lb_info->text(); }

// Called after each change of path or copy choice, since nothing else refreshes the text and the
// OK button.
void tevqKesaMvData::updateInfo() {
  const QString path = le_path_new->text();
  // There is nothing to do for an empty path or the current directory, so OK stays disabled. This
  // compares the plain strings; links are resolved only in doit.
  pb_ok->setEnabled(!path.isEmpty() && path != curPath);
  QString copy, net;
  if (!cb_no_data_copy->isChecked())
    copy = QStringLiteral(
        "<p>Beim Ändern des Datenverzeichnisses werden sämtliche Daten (Firmen-, Personaldaten, "
        "Drucklisten, etc.) in ein neues Datenverzeichnis kopiert. Die kann u.U. etwas Zeit in "
        "Anspruch nehmen.</p>");
  // The label shows rich text, so both names are escaped. Passing them to one arg() call replaces
  // both markers in a single pass, so a "%2" inside the first name is not taken for a marker.
  if (!uncName.isEmpty())
    net = QStringLiteral("<p><i>%1</i> ist ein Netzwerk-Laufwerk: <i>%2</i></p>")
              .arg(drive.toHtmlEscaped(), uncName.toHtmlEscaped());
  lb_info->setText(
      QStringLiteral("<qt>%1%2%3</qt>")
          .arg(QStringLiteral(
                   "<p>Es wird <i>KesaOnline</i> beendet und ein externes Programm "
                   "<i>ke_update</i> ausgeführt. <i>KesaOnline</i> wird anschliessend mit dem "
                   "neuen Datenverzeichnis wieder gestartet.</p>"),
               copy, net));
}

void tevqKesaMvData::on_cb_no_data_copy(bool) { updateInfo(); }

// Evaluates the drive of the current directory. Returns 0, or 1 after pushing an error; drive and,
// for a drive that needs it, uncName are set on the way.
int tevqKesaMvData::evalDrive(const QString &path) {
  tevqKesaLog *log = kesaIf() ? kesaIf()->log() : nullptr;
  if (log) {
    log->procedure("tevqKesaMvData::evalDrive");
    log->info("DRIVE: %s", mvDataLocal(path).constData());
  }
  int rc = 0;
  bool needsName = false;
  QString type;
  const keDriveInfo *di = keDriveInfo::instance();
  // Cleared first, so that a local drive or a failed lookup does not leave the network name of an
  // earlier folder.
  uncName.clear();
  if (di->driveType(path, &needsName, &type, &drive, nullptr, mvDataStack()) != 0) {
    tevq_err("%s: driveType(%s) failed", TEV_LOC, mvDataLocal(path).constData());
    rc = 1;
  } else {
    if (log) log->info("DRIVE TYPE: %s", type.toLatin1().constData());
    // __func__ is handed on so that the error line names this method and not the shared helper.
    if (needsName && evalUniversalName(path, log, __func__) != 0) rc = 1;
  }
  if (log) log->info("end evaluating current drive (return code %d)", rc);
  return rc;
}

int tevqKesaMvData::evalUniversalName(const QString &path, tevqKesaLog *log,
                                      const char *caller) {
  if (keDriveInfo::instance()->getUniversalName(path, &uncName, mvDataStack()) != 0) {
    tevq_err("%s: getUniversalName(%s) failed",
             tev_err_location(caller, __LINE__, __FILE_NAME__), mvDataLocal(drive).constData());
    return 1;
  }
  // The log shows the path as seen over the network: the mount point is cut off and the network
  // name put before the rest. With drive "/mnt/d", name "//srv/ke" and path "/mnt/d/neu" the line
  // reads "//srv/ke/neu".
  if (log)
    log->info("UNIVERSAL NAME: %s%s", mvDataLocal(uncName).constData(),
              mvDataLocal(path.mid(drive.size())).constData());
  return 0;
}

// Differs from evalDrive in that a drive can also be refused: driveType then succeeds but fills
// *message. Both cases return 1, and only a technical failure pushes errors, which is how
// on_pb_path_new tells them apart. message must not be null and should be empty on entry.
int tevqKesaMvData::evalNewDrive(const QString &path, QString *message) {
  uncName.clear();
  tevqKesaLog *log = kesaIf() ? kesaIf()->log() : nullptr;
  bool needsName = false;
  QString type;
  int rc = 0;
  const keDriveInfo *di = keDriveInfo::instance();
  if (di->driveType(path, &needsName, &type, &drive, message, mvDataStack()) != 0) {
    tevq_err("%s: driveType(%s) failed", TEV_LOC, mvDataLocal(path).constData());
    rc = 1;
  } else if (!message->isEmpty()) {
    rc = 1;
  } else {
    if (log) {
      log->procedure("tevqKesaMvData::evalNewDrive");
      log->info("NEW DRIVE SELECTED: %s", mvDataLocal(drive).constData());
      log->info("DRIVE TYPE: %s", type.toLatin1().constData());
    }
    if (needsName && evalUniversalName(path, log, __func__) != 0) rc = 1;
  }
  if (log) log->info("end evaluating new drive (return code %d)", rc);
  return rc;
}

// The path field changes only when the new drive was accepted; a cancelled choice leaves
// everything as it was.
void tevqKesaMvData::on_pb_path_new() {
  QString start = le_path_new->text();
  if (start.isEmpty()) start = QDir::homePath();
  const QString caption = QStringLiteral("t.e.v. KesaOnline - neues Datenverzeichnis wählen");
  QWidget *parent = parentWidget();
  const QString dir = mvDataChooser ? mvDataChooser(parent, caption, start)
                                    : QFileDialog::getExistingDirectory(parent, caption, start);
  if (dir.isEmpty()) return;
  QString message;
  if (evalNewDrive(dir, &message) == 0) {
    le_path_new->setText(QDir::cleanPath(dir));
    updateInfo();
    return;
  }
  if (!message.isEmpty()) tevq_stdInfo("<qt><p>%s</p></qt>", message.toLatin1().constData());
  // A refusal with a message alone leaves the error count untouched, so the error window appears
  // only for technical failures, if need be after the message.
  if (tevq_errCount() > 0) {
    tevq_err("%s: evalNewDrive(%s) failed", TEV_LOC, mvDataLocal(dir).constData());
    if (kesaIf())
      kesaIf()->errMessage(
          "Beim Sammeln von Laufwerks-Informationen sind unerwartete Fehler aufgetreten.",
          mvDataStack());
  }
  updateInfo();
}

// Each failed check shows its message at the folder button, since the path field is read-only, and
// keeps the dialog open. Two combinations pass: an empty folder with copying, or a filled one
// without copying for which the check reported no damage text.
void tevqKesaMvData::doit() {
  const QString path = le_path_new->text();
  const bool copy = copyData();
  bool missing = false, empty = false;
  QString text;
  // The return value is not used; the two flags and the text tell more exactly what is wrong.
  if (check_) check_(path, &missing, &empty, &text);
  if (missing || path.isEmpty()) {
    tevq_validate_err(pb_path_new, "Dieses Verzeichnis existiert nicht.");
    return;
  }
  // Inside the current directory: compared on the canonical paths, so that
  // links and "." or ".." parts cannot hide it.
  if (!curPath.isEmpty()) {
    const QString cur = mvDataCanonical(curPath), neu = mvDataCanonical(path);
    // The added slash limits the match to real subfolders: with "/data/ke" as current directory
    // "/data/ke/neu" is refused, while "/data/ke2" passes.
    if (neu.startsWith(cur + QLatin1Char('/'))) {
      tevq_validate_err(pb_path_new,
                        "Das neue Datenverzeichnis darf sich nicht innerhalb des aktuellen "
                        "Datenverzeichnisses befinden.");
      return;
    }
  }
  if (empty && !copy) {
    tevq_validate_err(pb_path_new,
                      "Dieses Verzeichnis ist leer und somit kein gültiges Datenverzeichnis für "
                      "KesaOnline %d.",
                      25);
    return;
  }
  if (!empty && copy) {
    tevq_validate_err(pb_path_new, "Dieses Verzeichnis ist nicht leer.");
    return;
  }
  // The text completes the sentence "Es ...", so it has to be a predicate without a full stop.
  if (!empty && !copy && !text.isEmpty()) {
    const QByteArray t = text.toLatin1();
    tevq_validate_err(pb_path_new,
                      "<qt><p>Dieses Verzeichnis ist kein gültiges Datenverzeichnis für "
                      "KesaOnline %d. Es %s.</p></qt>",
                      25, t.constData());
    return;
  }
  accept();
}
