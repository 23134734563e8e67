/*
 * Opens an encrypted package or list package, shows what it holds and imports it; a static entry
 * imports several files without the dialog. In the dialog, open() uses the typed key and tryKey()
 * those of the keyring, and both go through tryOpen(), which fills opened_ and the form. imp()
 * then works on opened_ and the key field, so a file must have been opened first. The actual work
 * is done by the global functions of the same names, which reach the main window and the user
 * through the callbacks of envOf(). Errors collect on the stack from wd_err_anchor().
 */
#include "tevqKesaImp.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

#include "common_xml.h"
#include "globals.h"
#include "ke_imp_data.h"
#include "ke_imp_listpack.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_text_value.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevqDesignLayout.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_split.h"
#include "tev_xml2_cel.h"
#include "tevqKesaIf.h"
#include "tevqKesaInfo.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"

namespace {

// Capitals may be typed, but keys are compared and stored in one form, so each reader of the key
// field passes it through keyringKeyForm().
constexpr const char *kHexDigits = "0123456789abcdefABCDEF";
constexpr int kKeyLength = 32;

QString l1(const std::string &s) { return QString::fromLatin1(s.c_str()); }

tevqKesaLineEdit *field(QWidget *parent, int type, int x, int y, int w, int h, const char *help,
                        const char *label) {
  auto *le = new tevqKesaLineEdit(parent, nullptr, type);
  le->setGeometry(x, y, w, h);
  le->setHelp(help);
  if (label) le->setLabel(label);
  return le;
}

tevqKesaPushButton *button(QWidget *parent, const char *text, int x, int y, int w, int h,
                           const char *help) {
  auto *pb = new tevqKesaPushButton(text, parent);
  pb->setGeometry(x, y, w, h);
  pb->setHelp(help);
  return pb;
}

// Moves the lines of from on top of to (both may be the same stack).
void move_lines(tev_el_estack *from, tev_el_estack *to) {
  // The test for the same stack matters: without it the text would be pushed onto the stack and
  // then cleared together with it. The lines arrive as one entry, joined by line breaks.
  if (from == to || !from || from->count == 0) return;
  char *t = tev_err_join(from, "\n");
  tev_err_push(to, -1, "%s", t ? t : "");
  tev_free(t);
  tev_err_clear(from);
}

}  // namespace

// With fnameFixed the name field and its search button are locked and not connected, and reset()
// is left out because it would enable them again. Otherwise reset() brings the form to its empty
// state.
tevqKesaImp::tevqKesaImp(tevqKesaIf *owner, const char *fname, bool listsOnly, bool fnameFixed)
    : tevqKesaDialog(nullptr, owner, "imp", true),
      owner_(owner), listsOnly_(listsOnly) {
  setFixedSize(440, 240);
  setCaption(QStringLiteral("t.e.v. KesaOnline - Daten importieren"));
  initOnlineHelp("imp", nullptr, false);

  leFname_ = field(this, tevQLineEdit::Text, 10, 30, 395, 20, ":le_fname", "&Dateiname:");
  leFname_->setAllowEmpty(false);
  leFname_->setKeyOptions(leFname_->keyOptions() | tevqKesaLineEdit::KeyReturnOnly);
  pbFnameSearch_ = button(this, "...", 410, 30, 20, 20, ":pb_fname_search");
  pbFnameSearch_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  leKey_ = field(this, tevQLineEdit::Text, 10, 71, 220, 20, ":le_key", "&Schlüssel:");
  leKey_->setMaxLength(kKeyLength);
  // A key is always typed whole: the field has the room of one, digits
  // being as wide as the widest of the small hex letters in common fonts.
  tevqDesignLayout::setRoomFor(leKey_, QString(kKeyLength, QLatin1Char('0')));
  leKey_->setValidChars(kHexDigits);
  leKey_->setAllowEmpty(false);
  leKey_->setKeyReturnEnabled(false);
  pbTryKey_ = button(this, "vorhande Schlüssel &probieren", 240, 70, 190, 20, ":pb_try_key");
  pbTryKey_->setEnabled(false);
  leFkn_ = field(this, tevQLineEdit::Text, 10, 115, 60, 20, ":le_fkn", "FKN:");
  leFkn_->setEditable(false);
  leFirma_ = field(this, tevQLineEdit::Text, 80, 115, 260, 20, ":le_firma", "Firma:");
  leFirma_->setEditable(false);
  leZraum_ = field(this, tevQLineEdit::Text, 350, 115, 80, 20, ":le_zraum", "Zeitraum:");
  leZraum_->setEditable(false);
  leContents_ = field(this, tevQLineEdit::Text, 10, 160, 360, 20, ":le_contents", "Datei-Inhalt:");
  leContents_->setEditable(false);
  pbContentsInfo_ = button(this, "Details", 375, 160, 55, 20, ":pb_contents_info");
  pbContentsInfo_->setEnabled(false);
  separator_ = new tevQFrame(this, nullptr);
  separator_->setGeometry(2, 195, 436, 1);
  separator_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  pbCancel_ = button(this, "&Abbrechen", 195, 205, 75, 25, ":pb_cancel");
  pbCancel_->setAccel(Qt::Key_F12);
  pbOpen_ = button(this, "Ö&ffnen", 275, 205, 75, 25, ":pb_open");
  pbImp_ = button(this, "&Importieren", 355, 205, 75, 25, ":pb_imp");
  pbImp_->setAccel(Qt::Key_F4);

  connect(leKey_, &QLineEdit::textChanged, this, &tevqKesaImp::leTextChanged);
  connect(leKey_, &QLineEdit::returnPressed, this, &tevqKesaImp::open);
  connect(pbTryKey_, &QPushButton::clicked, this, &tevqKesaImp::tryKey);
  connect(pbContentsInfo_, &QPushButton::clicked, this, &tevqKesaImp::on_contents_info);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaImp::reject);
  connect(pbOpen_, &QPushButton::clicked, this, &tevqKesaImp::open);
  // imp is overloaded: the slot without arguments and the static import of several files.
  // qOverload with an empty list picks the slot.
  connect(pbImp_, &QPushButton::clicked, this, qOverload<>(&tevqKesaImp::imp));
  if (fnameFixed) {
    leFname_->setEnabled(false);
    pbFnameSearch_->setEnabled(false);
  } else {
    connect(leFname_, &QLineEdit::textChanged, this, &tevqKesaImp::leTextChanged);
    connect(leFname_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaImp::on_le_fname);
    connect(pbFnameSearch_, &QPushButton::clicked, this, &tevqKesaImp::searchFname);
    reset();
  }
  if (fname && *fname) {
    leFname_->setVal(fname);
    // Queued, because tryKey() can put up messages; it runs when the constructor is done and the
    // event loop is active.
    QTimer::singleShot(0, this, &tevqKesaImp::tryKey);
  }
  // Called by hand to set the buttons for the start state, since with a fixed or missing name no
  // change signal may have done so. sender() is null in this call, so the key part of the slot
  // does nothing.
  leTextChanged(QString());
}

tevqKesaImp::~tevqKesaImp() = default;

const char *tevqKesaImp::errText(int code) { return keImpErrText(code); }

// Without a main window there is no spool, and keImpFirmaName() gets null for it.
std::string tevqKesaImp::firmaName(int fkn) const {
  return keImpFirmaName(owner_ ? owner_->spool() : nullptr, fkn);
}

bool tevqKesaImp::keyringHasFirmas() const {
  return glob && glob->keyring && glob->keyring->firma_list;
}

void tevqKesaImp::internalError(const char *what) {
  tevq_err("%s: %s fails", TEV_LOC, what);
  tevq_internalError(TEV_LOC);
}

// Puts the dialog back to where no file is open, both for the start and after an import that ends
// with 2. What opened_ held is gone afterwards, so no pointer to its pack or listpack may be kept
// across this call.
void tevqKesaImp::reset() {
  opened_.clear();
  type_.clear();
  fkn_ = year_ = mo_ = n_ = 0;
  keyFromKeyring_ = false;
  leKey_->setEchoMode(QLineEdit::Normal);
  for (tevqKesaLineEdit *le : {leFname_, leKey_, leFkn_, leFirma_, leZraum_, leContents_})
    le->clear();
  for (QWidget *w : {static_cast<QWidget *>(pbContentsInfo_), static_cast<QWidget *>(leFkn_),
                     static_cast<QWidget *>(leFirma_), static_cast<QWidget *>(leZraum_),
                     static_cast<QWidget *>(leContents_), static_cast<QWidget *>(pbOpen_),
                     static_cast<QWidget *>(pbImp_), static_cast<QWidget *>(pbTryKey_)})
    w->setEnabled(false);
  // tryOpen() and imp_listpack() may have made the company name editable for a company without a
  // known name; that must not carry over to the next file.
  leFirma_->setEditable(false);
  for (QWidget *w : {static_cast<QWidget *>(leFname_), static_cast<QWidget *>(leKey_),
                     static_cast<QWidget *>(pbFnameSearch_)})
    w->setEnabled(true);
  leFname_->setFocus();
}

void tevqKesaImp::leTextChanged(const QString &) {
  // A filled contents field is the sign that a file is open, and then neither opening nor trying
  // keys is offered. "Öffnen" needs name and key, trying needs a name and at least one company in
  // the keyring.
  const bool fname = !leFname_->val().isEmpty();
  pbOpen_->setEnabled(leContents_->val().isEmpty() && fname && !leKey_->val().isEmpty());
  pbTryKey_->setEnabled(fname && keyringHasFirmas() && leContents_->val().isEmpty());
  // A key typed over a stored one is the user's own again.
  if (keyFromKeyring_ && sender() == leKey_ && leKey_->hasFocus()) {
    keyFromKeyring_ = false;
    leKey_->setEchoMode(QLineEdit::Normal);
  }
}

// Returns 1 only when keImpOpen() itself fails. A return of 0 does not mean that the file is open:
// the caller has to look at notExists, fileError and keyWrong, and only if none is set is the form
// filled and the import button enabled. fileError starts out as invalid, so a failed call never
// looks like a good file.
int tevqKesaImp::tryOpen(const char *key, bool *keyWrong, bool *notExists, int *fileError) {
  TEVQ_ASSERT(key);
  *keyWrong = *notExists = false;
  *fileError = KE_IMP_FILE_INVALID;
  std::string path = leFname_->valLatin1();
  tev_el_estack *estack = wd_err_anchor();
  // The values of an earlier attempt are dropped first; tryKey() calls this once per key, and a
  // failed try must not leave type or period behind.
  type_.clear();
  fkn_ = year_ = mo_ = n_ = 0;
  int rc;
  // A package without authentication code only with the feature module,
  // as the portal files it.
  const bool allowMissingMac = owner_ && owner_->isModuleActivate("imp_w_mac", -1);
  {
    tevqBusy busy;
    rc = keImpOpen(path.c_str(), key, allowMissingMac, &opened_, estack);
  }
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: keImpOpen() fails", TEV_LOC);
    return 1;
  }
  *keyWrong = opened_.keyWrong;
  *notExists = opened_.notExists;
  *fileError = opened_.fileError;
  // The detailed reason goes only to the log; the user gets the general text of errText() for the
  // code.
  if (opened_.fileError != KE_IMP_FILE_OK && !opened_.reason.empty() && owner_ && owner_->log())
    owner_->log()->info("%s: %s refused: %s", TEV_LOC, path.c_str(), opened_.reason.c_str());
  // Nothing could be opened, which the three flags explain. The form stays as it was, so the user
  // can correct name or key.
  if (!opened_.pack && !opened_.listpack) return 0;

  type_ = opened_.type;
  fkn_ = opened_.fkn;
  year_ = opened_.year;
  mo_ = opened_.mo;
  n_ = opened_.n;
  const std::string desc = keImpTypeDesc(type_.c_str());
  char text[512];
  // A package brings the company's name along, a list package only its number. For the latter the
  // name is looked up, and if none is known the field becomes editable so that the user can give
  // one.
  if (opened_.pack) {
    leFirma_->setVal(opened_.pack->firma->firma ? opened_.pack->firma->firma : "");
    if (type_ == "run")
      snprintf(text, sizeof text, "%s (Abrechnung %d)", desc.c_str(), n_);
    else
      snprintf(text, sizeof text, "%s", desc.c_str());
  } else {
    std::string name = firmaName(fkn_);
    if (name.empty()) leFirma_->setEditable(true);
    leFirma_->setVal(name.c_str());
    if (type_ == "listpack")
      snprintf(text, sizeof text, "%s (Abrechnung %d)", desc.c_str(), n_);
    else
      snprintf(text, sizeof text, "%s", desc.c_str());
  }
  leContents_->setVal(text);
  // Numbers are padded with zeros: fkn_ 1234 is shown as 001234, and mo_ 3 as 03 before the year.
  leFkn_->setValf("%06d", fkn_);
  leZraum_->setValf("%02d.%04d", mo_, year_);
  for (QWidget *w : {static_cast<QWidget *>(leFkn_), static_cast<QWidget *>(leFirma_),
                     static_cast<QWidget *>(leZraum_), static_cast<QWidget *>(leContents_)})
    w->setEnabled(true);
  // Name and key are locked from here on. imp() reads the key field again, so it must still hold
  // the key that opened the file.
  for (QWidget *w : {static_cast<QWidget *>(leFname_), static_cast<QWidget *>(leKey_),
                     static_cast<QWidget *>(pbTryKey_), static_cast<QWidget *>(pbFnameSearch_),
                     static_cast<QWidget *>(pbOpen_)})
    w->setEnabled(false);
  // Enabled before the focus is set, because Qt gives no focus to a disabled widget.
  pbImp_->setEnabled(true);
  pbImp_->setFocus();
  pbContentsInfo_->setEnabled(opened_.listpack != nullptr);
  if (opened_.macMissing) {
    if (owner_ && owner_->log())
      owner_->log()->info("%s: %s opened without authentication code (imp_w_mac)", TEV_LOC,
                          path.c_str());
    // The message is rich text, so the file name is escaped; a name with an ampersand or angle
    // brackets would otherwise be read as markup. The temporary byte array lives until the call
    // has returned.
    tevq_stdWarning("Die Datei <i>%s</i> trägt keinen Authentifizierungscode und wird nur wegen "
                    "des Moduls \"Import von Daten ohne MAC\" geöffnet.",
                    QString::fromLatin1(path.c_str()).toHtmlEscaped().toLatin1().constData());
  }
  return 0;
}

// True means that the input was refused and the message already shown, so callers return on true.
// A key of 31 characters is refused here before the file is touched.
bool tevqKesaImp::validateKey() {
  if (validateFails()) return true;
  if (leKey_->val().size() != kKeyLength) {
    tevq_validate_err(leKey_, "Der Schlüssel muss immer mit allen 32 Zeichen eingegeben werden.");
    return true;
  }
  return false;
}

// Also reached by Return in the key field, where an empty key is passed over without a message. On
// success nothing is left to do here, since tryOpen() has filled the form.
void tevqKesaImp::open() {
  if (leKey_->val().isEmpty()) return;
  if (validateKey()) return;
  bool keyWrong = false, notExists = false;
  int fileError = 0;
  // Keys are kept in lower case; one typed in capitals is the same key.
  std::string key = keyringKeyForm(leKey_->valLatin1().c_str());
  if (tryOpen(key.c_str(), &keyWrong, &notExists, &fileError) != 0) {
    internalError("tryOpen()");
    return;
  }
  // At most one message is shown, and the order counts: a missing file explains more than a bad
  // one, and a bad one more than a wrong key. fileError is tested as a number, which relies on
  // KE_IMP_FILE_OK being 0.
  if (notExists)
    tevq_validate_err(leFname_, "Diese Datei existiert nicht!");
  else if (fileError)
    tevq_validate_err(leFname_, "%s", errText(fileError));
  else if (keyWrong)
    tevq_validate_err(leFname_, "Der Schlüssel passt nicht zu dieser Datei!");
}

// Tries the companies' stored keys in keyring order and stops at the first that fits. Each try
// opens the file anew, so with five companies it may be read five times. Companies without a data
// key are skipped.
void tevqKesaImp::tryKey() {
  if (!glob || !glob->keyring) return;
  for (const xml2_list *l = glob->keyring->firma_list; l; l = l->next) {
    auto *kfp = static_cast<const ke_xml_key_firma *>(l->v);
    TEVQ_ASSERT(kfp);
    if (!kfp->data_key || !*kfp->data_key) continue;
    bool keyWrong = false, notExists = false;
    int fileError = 0;
    if (tryOpen(kfp->data_key, &keyWrong, &notExists, &fileError) != 0) {
      internalError("tryOpen()");
      return;
    }
    // A missing or damaged file ends the loop, because no other key would help and the message
    // would come again for each company. Only a wrong key leads on to the next one.
    if (notExists) {
      tevq_validate_err(leFname_, "Diese Datei existiert nicht!");
      return;
    }
    if (fileError) {
      tevq_validate_err(leFname_, "%s", errText(fileError));
      return;
    }
    if (!keyWrong) {
      // A stored key is never shown in the clear.
      leKey_->setEchoMode(QLineEdit::Password);
      leKey_->setVal(kfp->data_key);
      // Set after setVal(), whose change signal runs leTextChanged() at once; that slot turns the
      // echo back to normal for a key marked as stored when the field has the focus.
      keyFromKeyring_ = true;
      leKey_->setEchoMode(QLineEdit::Password);
      return;
    }
  }
  tevq_stdInfo("Zu dieser Datei passt keiner der vorhanden Schlüssel!\nBitte geben Sie den "
               "entsprechenden Schlüssel ein.");
  leKey_->setFocus();
}

// Returns the code of the global function unchanged for imp() to judge. When a name is needed, the
// field is opened for input and the dialog stays; the next press of the import button reads the
// name from there and tries again.
int tevqKesaImp::imp_listpack() {
  TEVQ_ASSERT(opened_.listpack && fkn_ && year_ && mo_);
  std::string key = keyringKeyForm(leKey_->valLatin1().c_str());
  std::string name = leFirma_->valLatin1();
  keImpEnv env = envOf(owner_);
  tev_el_estack *estack = wd_err_anchor();
  // The leading :: is needed, since the member of the same name hides the global function.
  int rc = ::imp_listpack(env, opened_.listpack, key.c_str(), name.c_str(), type_.c_str(), fkn_,
                          year_, mo_, n_, estack);
  if (rc == KE_IMP_LP_NEED_NAME) {
    leFirma_->setEditable(true);
    leFirma_->setEnabled(true);
    tevq_validate_err(leFirma_,
                      "Der Schlüssel für diese Firma ist noch nicht gespeichert.<br>Bitte geben "
                      "Sie den Namen der Firma für die spätere Anzeige ein.");
  }
  return rc;
}

void tevqKesaImp::imp() {
  // opened_ holds either a list package or a data package, and the list package is handled
  // completely in this branch. Codes other than 0 and 1 leave the dialog open without a further
  // message here, as with a missing name, which imp_listpack() has already reported.
  if (opened_.listpack) {
    int rc = imp_listpack();
    if (rc == 0) {
      accept();
    } else if (rc == 1) {
      internalError("imp_listpack()");
    }
    return;
  }
  if (!opened_.pack) return;
  // Such a file can be opened and looked at, but not imported. The check stands before the one for
  // listsOnly_, so its message comes first in either mode.
  if (type_ == "run") {
    tevq_stdError("Auswertungsdaten können nicht importiert werden.<br>Die Datei dient zur "
                  "Übertragung der Abrechnungsdaten an t.e.v..");
    return;
  }
  if (listsOnly_) {
    tevq_stdError("Abrechnungsdateien können ausschließlich über das Hauptmenü 'Datei' "
                  "importiert werden!");
    return;
  }
  std::string key = keyringKeyForm(leKey_->valLatin1().c_str());
  std::string type = type_;
  int rc = doImp(owner_, opened_.pack, key.c_str(), type.c_str(), fkn_);
  type_ = "exp5";
  // 0 closes the dialog, 2 empties it for another file, and any other code is an internal error
  // that leaves the form as it is.
  if (rc == 2) {
    reset();
  } else if (rc == 0) {
    accept();
  } else {
    internalError("doImp()");
  }
}

void tevqKesaImp::searchFname() {
  ke_xml_config *config = owner_ ? owner_->config() : nullptr;
  std::string dir;
  // The configured folder is used unless it is empty or the setting asks for the default with "1";
  // then the main window's mail folder is the start. Without a main window dir stays empty and Qt
  // chooses the place.
  if (config && config->fl_dta_dir && *config->fl_dta_dir &&
      !ke_xml_same_text(config->fl_dta_dir_expimp_default, "1"))
    dir = config->fl_dta_dir;
  else if (owner_)
    dir = owner_->mailDir();
  QString chosen = QFileDialog::getOpenFileName(
      nullptr, QString(), l1(dir),
      QStringLiteral("*") + QString::fromLatin1(KE_LISTPACK_EXT) + QStringLiteral(";;*.*"));
  // The file dialog has no parent, so this window may lie behind others when it closes; it is
  // brought to the front even after a cancel.
  raise();
  activateWindow();
  if (chosen.isEmpty()) return;
  std::string file = chosen.toLatin1().toStdString();
  std::string folder = QFileInfo(chosen).absolutePath().toLatin1().toStdString();
  // The question about keeping the folder comes only if the user went to a different one than was
  // offered. config is non-null only with a main window, so owner_ needs no test of its own here.
  if (config && QFileInfo::exists(chosen) && tev_str_coll(folder.c_str(), dir.c_str()) != 0)
    owner_->askConfigDirPermanent("den Datenimport", &config->fl_dta_dir_expimp_default,
                                  &config->fl_dta_dir, folder.c_str());
  leFname_->setVal(file.c_str());
  // setVal() has already updated the buttons through the change signal. With an empty keyring the
  // search is skipped, as its message about unsuitable keys would be pointless.
  if (keyringHasFirmas()) tryKey();
}

void tevqKesaImp::on_le_fname() {
  if (leFname_->val().isEmpty()) return;
  // The focus goes to the key field first, for the case that no stored key fits. When one does,
  // tryOpen() moves it on to the import button.
  leKey_->setFocus();
  if (keyringHasFirmas()) tryKey();
}

// False means that an entry could not be decoded; the text is then only half built and must not be
// shown. Entries without USERDATA are left out of the list.
bool tevqKesaImp::contentsText(const ke_xml_listpack *pack, QString *text) {
  TEVQ_ASSERT(pack && text);
  // The descriptions are ours; a USERDATA without description is file text and
  // is escaped, so that markup in it shows as written.
  *text = QStringLiteral("<qt>Die Datei enthält:<ul>");
  for (const xml2_list *l = pack->p_list; l; l = l->next) {
    auto *pel = static_cast<const ke_xml_listpack_el *>(l->v);
    TEVQ_ASSERT(pel);
    if (!pel->userdata) continue;
    char *type = nullptr;
    if (ke_xml_listpack_decode_userdata(pel->userdata, &type, nullptr, nullptr, nullptr, nullptr,
                                        wd_err_anchor()) != 0) {
      // The type may have been allocated before the decoding failed, so it is freed on this way
      // out too.
      tev_free(type);
      return false;
    }
    const char *desc = type ? ke_datafile_type_desc(type) : nullptr;
    *text += QStringLiteral("<li>");
    if (desc)
      *text += QString::fromLatin1(desc).toHtmlEscaped();
    else
      *text += QStringLiteral("unbekannt: <i>") +
               QString::fromLatin1(pel->userdata).toHtmlEscaped() + QStringLiteral("</i>");
    *text += QStringLiteral("</li>");
    tev_free(type);
  }
  *text += QStringLiteral(
      "</ul><p>Nach dem Import stehen die entsprechenden Dateien unter dem Menüpunkt "
      "<i>'Extras>Listen und Dokumente'</i> zur Verfügung.</qt>");
  return true;
}

void tevqKesaImp::on_contents_info() {
  if (!opened_.listpack) return;
  QString text;
  if (!contentsText(opened_.listpack, &text)) {
    internalError("ke_xml_listpack_decode_userdata()");
    return;
  }
  tevqKesaInfo::showInfo(owner_, QStringLiteral("t.e.v. KesaOnline - Datei-Information"), text);
}

// --- the import without dialog -----------------------------------------------------

keImpEnv tevqKesaImp::envOf(tevqKesaIf *owner) {
  keImpEnv env;
  env.owner = owner;
  env.constants = owner->currentConst();
  const l_xml2_el_firma *firma = owner->currentFirma();
  env.cutCalendarDays = owner->isModuleActivate("kuerzung_nach_kalendertagen", -1) && firma &&
                        ke_xml_same_text(firma->fl_knk, "on");
  env.moduleActive = [owner](const char *module, int fkn) {
    return owner->isModuleActivate(module, fkn);
  };
  env.activateModule = [owner](const char *module, int fkn, tev_el_estack *estack) {
    int rc = owner->activateModule(module, false, fkn);
    // The main window reports on the common error stack, while the caller expects the lines on its
    // own. Often both are the same stack, the case that move_lines() passes over.
    if (rc != 0) move_lines(wd_err_anchor(), estack);
    return rc;
  };
  env.setNewKey = [owner](int fkn, const char *key, const char *name, bool *created,
                          tev_el_estack *estack) {
    int rc = owner->setNewKey(fkn, key, name, created);
    if (rc != 0) move_lines(wd_err_anchor(), estack);
    return rc;
  };
  // Just the one answer 11 counts as consent; with any other result the company's files keep their
  // key.
  env.confirmRekey = [](int fkn) {
    return tevq_ask(nullptr, "&Ja, Schlüssel ändern", "&Nein, abbrechen", 3,
                    "Die Importdatei ist mit einem anderen Schlüssel verschlüsselt, als für die "
                    "Firma %06d gespeichert ist.<br>Sollen alle Dateien der Firma auf den "
                    "Schlüssel der Importdatei umgestellt werden?",
                    fkn) == 11;
  };
  env.askReplaceNotes = [] {
    return tevq_ask(nullptr, "&Ja, austauschen", "&Nein, nicht tauschen", 3,
                    "Die Importdatei enthält Notizen. Sollen die in zu Firma gespeicherten "
                    "Notizen mit den Notizen aus der Importdatei ausgetauscht werden?") == 11;
  };
  env.refuse = [](const char *text) { tevq_stdError("%s", text); };
  // Joins the lines without clearing the stack; the joined text is a separate allocation and is
  // freed here.
  env.showError = [](tev_el_estack *estack) {
    char *t = tev_err_join(estack, "\n");
    tevq_err("%s", t ? t : "");
    tev_free(t);
    tevq_internalError(TEV_LOC);
  };
  return env;
}

// Serves both the dialog and the import of several files. The caller must have checked that the
// package has its info part, as this is only asserted. The package stays the caller's, and the
// result is passed on as it is; only 1 is logged here.
int tevqKesaImp::doImp(tevqKesaIf *owner, ke_xml_pack *pack, const char *key, const char *type,
                       int fkn) {
  TEVQ_ASSERT(owner && pack && pack->info);
  TEVQ_ASSERT(owner->globals() && owner->globals()->keyring && owner->globals()->user &&
              owner->globals()->cs);
  keImpEnv env = envOf(owner);
  int rc;
  {
    tevqBusy busy;
    rc = ::doImp(env, pack, key, type, fkn, wd_err_anchor());
  }
  if (rc == 1) tevq_err("%s: doImp() fails", TEV_LOC);
  return rc;
}

int tevqKesaImp::setModules(tevqKesaIf *owner, ke_xml_pack *pack) {
  keImpEnv env = envOf(owner);
  return ::setModules(env, pack, wd_err_anchor());
}

// Cuts a list separated by semicolons into names, with room for 30. The names are copied into
// strings because the work buffer ends with this function. A missing field becomes an empty name,
// which imp() skips. On failure it returns 1 with the reason on estack.
int tevqKesaImp::splitFiles(const char *files, std::vector<std::string> *names,
                            tev_el_estack *estack) {
  TEVQ_ASSERT(files && names && estack);
  names->clear();
  constexpr int kMaxFiles = 30;
  std::string buffer(strlen(files) + 1, '\0');
  char *fields[kMaxFiles + 1] = {};
  const int count = tev_split(files, buffer.data(), ";", fields, kMaxFiles, 3, estack);
  if (count < 0) {
    tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return 1;
  }
  for (int i = 0; i < count; ++i) names->push_back(fields[i] ? fields[i] : "");
  return 0;
}

// Imports the files in the given order and stops at the first failure with 1, the reason being on
// the error stack. Files before that one stay imported, so it is no all-or-nothing operation. Each
// file must belong to the company that is currently open.
int tevqKesaImp::imp(tevqKesaIf *owner, const char *files) {
  TEVQ_ASSERT(owner && files);
  tev_el_estack *estack = wd_err_anchor();
  std::vector<std::string> names;
  if (splitFiles(files, &names, estack) != 0) return 1;
  const int count = static_cast<int>(names.size());
  QProgressDialog progress(QStringLiteral("Importiere Dateien ..."), QStringLiteral("Abbrechen"),
                           0, count);
  progress.setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Import"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  for (int i = 0; i < count; ++i) {
    const char *name = names[i].c_str();
    // Skipped before the package is allocated. Further down there must be no early continue or
    // return, since the package is freed at one place near the end of the loop; errors set rc
    // instead, and the later steps test it.
    if (!*name) continue;
    auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
    int rc = 0;
    if (commonParseXML2(name, pack, ke_xml_pack_desc, owner->currentFkn(),
                        KE_COMMON_PARSE_FL_NO_LEGACY, estack) != 0) {
      tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
      rc = 1;
    } else if (!pack->tev_xml2_main || !pack->info) {
      // Outside data: a file without header or period info is no package.
      tev_err_push(estack, -1, "%s: '%s' is no data package", TEV_LOC, name);
      rc = 1;
    }
    std::string type = "exp";
    int fkn = 0;
    if (rc == 0) {
      if (owner->log()) owner->log()->fileLoaded(name);
      const char *ud = pack->tev_xml2_main->userdata;
      // USERDATA other than "exp" carries type and company number itself. Otherwise the type stays
      // "exp" and the number comes from the info part, where "001234" gives 1234 and a missing
      // number 0.
      if (ud && *ud && strcmp(ud, "exp") != 0) {
        char *t = nullptr;
        if (ke_xml_listpack_decode_userdata(ud, &t, &fkn, nullptr, nullptr, nullptr, estack) !=
            0) {
          tev_err_push(estack, -1, "%s: ke_xml_listpack_decode_userdata() fails", TEV_LOC);
          rc = 1;
        }
        type = t ? t : "";
        tev_free(t);
      } else {
        fkn = pack->info->fkn ? atoi(pack->info->fkn) : 0;
      }
    }
    // Checked before anything is imported, so data of another company does not get into the open
    // one.
    if (rc == 0 && fkn != owner->currentFkn()) {
      tev_err_push(estack, -1, "%s: file '%s' fkn %d doesn't match currentFKN %d", TEV_LOC, name,
                   fkn, owner->currentFkn());
      rc = 1;
    }
    // No key is passed, as these files are read without one from the user. Any code but 0 ends the
    // run, including the 2 after which the dialog would simply go on to another file.
    if (rc == 0 && doImp(owner, pack, nullptr, type.c_str(), fkn) != 0) {
      tev_err_push(estack, -1, "%s: doImp() fails", TEV_LOC);
      rc = 1;
    }
    // Reached with and without an error, so each package is freed exactly once before the function
    // leaves or goes on to the next file.
    ke_xml_pack_free(pack);
    if (rc != 0) return 1;
    progress.setValue(i + 1);
  }
  return 0;
}
