/*
 * Converts the bank connections in the company and employee files of the current period directory
 * to IBAN and BIC, and shows or prints what was found. start() drives a run: do_conversion()
 * parses a file, has convertFirma() or convertPersonal() pass its connections to convertBank(),
 * copies the file to ".bak" and writes it back. Findings collect in problems_ as escaped lines,
 * which both the list and the printout split again with sepaFields(). error_ spans the whole run:
 * once it is set, further connections are still checked but not changed, and at the end the
 * backups are renamed over the files.
 */
#include "tevqKesaSepaWizardDo.h"

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "common_xml.h"
#include "dc2_iban.h"
#include "ke_embed_ke_dialogs.h"
#include "ke_spool_bak.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "tevQApplication.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_file_atomic.h"
#include "tev_file_share.h"
#include "tev_mem.h"
#include "tev_num.h"
#include "tev_time.h"
#include "tev_xml2_cel.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPrintFont.h"
#include "tevqKesaSepaWizard.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tev_file_nofollow.h"
#include "tevq_print.h"

namespace {

constexpr size_t kSepaLineMax = 511;  // a problem line is cut here
// An employee's name is cut to this length before it is escaped, so that a very long one does not
// push the description out of the line.
constexpr size_t kSepaNameMax = 255;
// Must agree with the columns of lv_ and the captions in printout(), which are indexed by field
// number.
constexpr int kSepaFields = 4;

// A field of a problem line: its ";" and "\" taken literally (a name from
// the data, an insurer "AOK; Bayern", goes through whole).
std::string sepaEscape(const std::string &field) {
  // "AOK; Bayern" becomes "AOK\; Bayern"; sepaFields() takes the backslash out again, so the two
  // functions have to change together.
  std::string out;
  for (char c : field) {
    if (c == ';' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The four fields of a problem line (an empty one stays in its place); a
// backslash that a cut left at the end is dropped.
QStringList sepaFields(const QString &line) {
  // Starts with one empty field so that last() is valid from the first character. A line cut
  // short, such as "Fehler;12", still yields four fields, the last two empty, so callers may index
  // 0 to 3 unchecked. Once the fourth field is reached, a bare ";" is kept as text.
  QStringList fields{QString()};
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == QLatin1Char('\\')) {
      if (++i < line.size()) fields.last() += line.at(i);
    } else if (c == QLatin1Char(';') && fields.size() < kSepaFields) {
      fields << QString();
    } else {
      fields.last() += c;
    }
  }
  while (fields.size() < kSepaFields) fields << QString();
  return fields;
}

// The application's error stack (a stack of this module without one).
tev_el_estack *sepa_do_estack() {
  if (tevQApplication *app = tevQApplication::instance()) return app->estack();
  // Created at the first call without an application object and kept for the rest of the process,
  // so callers must not free it.
  static tev_el_estack *own = tev_err_new();
  return own;
}

const char *sepa_do_text(const char *s) { return s ? s : ""; }

void sepa_do_set(char **field, const char *value) {
  // The old text is freed before the new one is copied, so value must not point into *field. A
  // null value leaves the field null.
  tev_free(*field);
  *field = value ? tev_strdup(value) : nullptr;
}

QString sepa_do_latin1(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

}  // namespace

tevqKesaSepaWizardDo::tevqKesaSepaWizardDo(tevqKesaSepaWizard *wizard, tevqKesaIf *kesa)
    : tevqKesaDialog(wizard, kesa, "sepa_wizard_do"), wizard_(wizard) {
  resize(800, 230);
  initOnlineHelp("sepa_wizard_do", nullptr, false);
  // At first the progress bar is the one visible widget; start() hides it at the end and shows the
  // picture, and where there is something to report also list, text and print button.
  progress_ = new QProgressBar(this);
  progress_->setGeometry(10, 10, 780, 15);
  progress_->setValue(0);
  picture_ = new QLabel(this);
  picture_->hide();
  text_ = new QLabel(this);
  text_->setGeometry(10, 180, 780, 40);
  text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setWordWrap(true);
  // This is the text for a failed run. start() replaces it when the conversion succeeded but left
  // lines to check.
  text_->setText(QString::fromLatin1(
      "Es wurden keine Änderungen am Datenbestand vorgenommen. Nehmen Sie Anpassungen "
      "entsprechend der Einträge dieser Liste vor und führen Sie dann den Assistenten erneut "
      "aus."));
  text_->hide();
  lv_ = new tevqKesaListView(this, "lv_problems");
  lv_->setGeometry(100, 10, 690, 160);
  lv_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lv_->setHeaderLabels({QStringLiteral("Typ"), QStringLiteral("PNR"), QStringLiteral("Name"),
                       QStringLiteral("Beschreibung")});
  lv_->hide();
  pb_print_ = new tevqKesaPushButton("Drucken", this);
  pb_print_->setGeometry(10, 145, 80, 25);
  pb_print_->setHelp(":pb_print");
  connect(pb_print_, &QPushButton::clicked, this, &tevqKesaSepaWizardDo::on_print);
  pb_print_->hide();
}

tevqKesaSepaWizardDo::~tevqKesaSepaWizardDo() { freeProblems(); }

void tevqKesaSepaWizardDo::freeProblems() {
  // A node comes from tev_calloc() and its text from new, so they are released in different ways;
  // next is read before the node goes.
  for (xml2_list *n = problems_; n;) {
    xml2_list *next = n->next;
    delete static_cast<QString *>(n->v);
    tev_free(n);
    n = next;
  }
  problems_ = nullptr;
}

QStringList tevqKesaSepaWizardDo::problems() const {
  QStringList out;
  for (const xml2_list *n = problems_; n; n = n->next) out << *static_cast<const QString *>(n->v);
  return out;
}

// Appends a problem line at the tail, so list and printout keep the order of discovery. With area
// "Krankenkasse", nr "7" and nrName "AOK" the description reads "Krankenkasse 7 (AOK):
// Bankleitzahl fehlt"; msg brings its own colon. nr, nrName and iban may be null or empty, the
// other arguments must not be null.
void tevqKesaSepaWizardDo::addLine(const char *type, const char *pnr, const char *name,
                                   const char *area, const char *nr, const char *nrName,
                                   const char *msg, const char *iban) {
  std::string text = area;
  if (nr && *nr) text += std::string(" ") + nr;
  if (nrName && *nrName) text += std::string(" (") + nrName + ")";
  text += msg;
  if (iban && *iban) text += std::string(": ") + iban;
  std::string line = sepaEscape(type) + ";" + sepaEscape(pnr) + ";" + sepaEscape(name) + ";" +
                     sepaEscape(text);
  // The cut is made after escaping and may separate a backslash from its character, which
  // sepaFields() copes with.
  if (line.size() > kSepaLineMax) line.resize(kSepaLineMax);
  auto *node = static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
  node->v = new QString(sepa_do_latin1(line));
  xml2_list **tail = &problems_;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
}

// Replaces account number and bank code by IBAN and BIC in the parsed document; the file itself is
// written later by do_conversion(). Findings become problem lines, and those that must stop the
// conversion set error_. A null bank means that the record has no such connection and is skipped
// silently.
void tevqKesaSepaWizardDo::convertBank(tev_xml2_cel_bank *bank, bool deleted, const char *pnr,
                                       const char *name, const char *area, const char *nr,
                                       const char *nrName) {
  if (!bank) return;
  char warning[128] = "";
  if (!bank->blz) {
    // Not converted: the connection keeps account number and bank code.
    addLine("Fehler", pnr, name, area, nr, nrName, ": Bankleitzahl fehlt", nullptr);
    return;
  }
  if (!bank->konto) {
    addLine("Fehler", pnr, name, area, nr, nrName, ": Kontonummer fehlt", nullptr);
    error_ = 1;
    return;
  }
  // A German IBAN has 22 characters and a BIC at most 11; each buffer has one more for the
  // terminating zero.
  char iban[23] = "", bic[12] = "";
  int rc = dc2_iban_create("DE", bank->blz, bank->konto, iban, bic);
  // This covers the codes that are mere warnings for other employees too: a deleted employee's
  // connection is converted only when the result is 0.
  if (rc != 0 && deleted) {
    // A deleted employee: no line, and the connection stays as it is, so
    // that its account number is not lost.
    return;
  }
  // The defaults describe a blocking error whose line quotes the IBAN. Cases that are warnings
  // clear fails and set warn, so the IBAN is accepted and the doubt is stored with it.
  const char *type = "Fehler", *msg = nullptr, *warn = nullptr;
  bool withIban = true, fails = true;
  switch (rc) {
    case 0:
      break;
    case DC2_IBAN_CHECK_DIGIT:
      msg = ": Kontonummer mit falscher Prüfsumme bei IBAN-Erstellung";
      break;
    case DC2_IBAN_NOT_ALLOWED:
      msg = ": Kontonummer/Bankleitzahl nicht erlaubt für IBAN-Erstellung";
      break;
    case DC2_IBAN_SHIFTED:
      type = "Warnung", fails = false;
      msg = ": Kontonummer rechts verschoben bei IBAN-Erstellung";
      warn = "IBAN nur durch Rechts-Verschieben der Kontonummer ermittelt";
      break;
    case DC2_IBAN_AMBIGUOUS:
      type = "Warnung", fails = false;
      msg = ": erstellte IBAN nicht eindeutig";
      warn = "IBAN nicht eindeutig ermittelt";
      break;
    case DC2_IBAN_ACCOUNT_TYPE:
      msg = ": Typ der Kontonummer ungültig bei IBAN-Erstellung";
      break;
    case DC2_IBAN_NO_CHECK_DIGIT:
      msg = ": Kontonummer ohne Prüfsumme bei IBAN-Erstellung";
      break;
    case DC2_IBAN_NO_RULE:
      type = "Warnung", fails = false;
      msg = ": Standard-Regel verwendet für IBAN-Erstellung";
      warn = "IBAN nur nach dem Standard-Verfahren ermittelt";
      break;
    default:
      // For a code not listed above the content of iban is not relied on, so the line goes without
      // it.
      msg = ": IBAN-Erstellung fehlerhaft";
      withIban = false;
      break;
  }
  if (msg) {
    addLine(type, pnr, name, area, nr, nrName, msg, withIban ? iban : nullptr);
    if (fails) error_ = 1;
  }
  if (warn) std::snprintf(warning, sizeof warning, "%s", warn);
  // error_ may stem from an earlier connection or file. Checking goes on after an error so that
  // the user gets the findings of the remaining files in one run, but nothing more is replaced.
  if (error_ != 0) return;
  sepa_do_set(&bank->bic, bic);
  sepa_do_set(&bank->iban, iban);
  sepa_do_set(&bank->konto, nullptr);
  sepa_do_set(&bank->blz, nullptr);
  // Null when the IBAN was created without reservation, which also removes a remark left in the
  // field.
  sepa_do_set(&bank->fl_sepa_warn, warning[0] ? warning : nullptr);
}

void tevqKesaSepaWizardDo::convertFirma(l_xml2_el_firma *f) {
  // "-" stands for the employee number and name that a company connection does not have;
  // printout() leaves out fields with exactly this text.
  convertBank(f->bank, false, "-", "-", "Firma Allgemein", nullptr, nullptr);
  if (f->famt) convertBank(f->famt->bank, false, "-", "-", "Firma Steuer", nullptr, nullptr);
  for (xml2_list *n = f->kk_list; n; n = n->next) {
    auto *kk = static_cast<l_xml2_el_firma_kk *>(n->v);
    if (kk) convertBank(kk->bank, false, "-", "-", "Krankenkasse", kk->nr, kk->name);
  }
  for (xml2_list *n = f->bv_list; n; n = n->next) {
    auto *bv = static_cast<l_xml2_el_firma_bv *>(n->v);
    if (bv)
      convertBank(bv->bank, false, "-", "-", "Berufsst. Versorgungseinr.", bv->nr,
                  bv->adr ? bv->adr->name : nullptr);
  }
  // Set even when error_ is on, since the rollback in do_conversion() then brings back the file
  // without this change.
  sepa_do_set(&f->fl_sepa, "on");
}

void tevqKesaSepaWizardDo::convertPersonal(l_xml2_el_personal *p) {
  std::string name = sepa_do_text(p->name);
  if (p->vname && *p->vname) name += std::string(", ") + p->vname;
  if (name.size() > kSepaNameMax) name.resize(kSepaNameMax);
  const char *pnr = sepa_do_text(p->pnr);
  // The mere presence of is_del counts, whatever its text; convertBank() then drops connections
  // without a clean result instead of reporting them.
  const bool deleted = p->is_del != nullptr;
  convertBank(p->ausz_bank, deleted, pnr, name.c_str(), "Auszahlung", nullptr, nullptr);
  for (xml2_list *n = p->la2_list; n; n = n->next) {
    auto *la = static_cast<l_xml2_el_personal_la2 *>(n->v);
    if (la) convertBank(la->bank, deleted, pnr, name.c_str(), "Lohnart", la->la, nullptr);
  }
}

int tevqKesaSepaWizardDo::recover_backups(const QString &dir) {
  return keSpoolRecoverBackups(QFile::encodeName(dir).constData(), sepa_do_estack());
}

// Returns 0 when the files are converted and 1 when the run was rolled back. Warnings alone give 0
// with problems_ filled, so a caller has to look at both. progress may be null.
int tevqKesaSepaWizardDo::do_conversion(QProgressBar *progress) {
  error_ = 0;
  xml2_list *backups = nullptr;
  tev_el_estack *st = sepa_do_estack();
  const QString dir = QFile::decodeName(kesa->currentZrDir());
  const int fkn = kesa->currentFkn();
  // Declared up here because a goto to the end label must not jump over an initialisation.
  QStringList entries;
  int total = 0;
  // Leftovers of an interrupted run are settled before the directory is listed; otherwise this run
  // could overwrite the ".bak" files that still hold the earlier state.
  if (recover_backups(dir) != 0) {
    error_ = 1;
    goto end;
  }
  // The list is fixed before the loop, so backups made during the run do not turn up in it. The
  // name order also decides whose backup is made first, and the steps after the end label depend
  // on that.
  entries = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Name | QDir::IgnoreCase);
  total = static_cast<int>(entries.size());
  if (!dc2_banken_list()) {
    tevq_err("%s: no global bank list", TEV_LOC);
    error_ = 1;
    goto end;
  }
  if (progress) progress->setRange(0, total);
  for (int i = 0; i < total; i++) {
    if (progress) progress->setValue(i);
    // Lets the progress bar repaint, as the loop runs on the GUI thread.
    QCoreApplication::processEvents();
    const QString &entry = entries[i];
    const int type = tevqKesaSpool::fileType(entry);
    // Relies on the employee file types lying in one unbroken range of SPOOL_FT values; a type
    // added inside that range would be parsed as an employee file.
    const bool pers = type >= SPOOL_FT_PERSONAL && type <= SPOOL_FT_PERSONAL_BASE;
    if (!pers && type != SPOOL_FT_FIRMA) continue;
    if (QFileInfo(QDir(dir).filePath(entry)).isDir()) continue;
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(entry));
    // Held as void * because the two document kinds share the steps below. Constructor,
    // description and free function all have to follow pers, or the parser would fill a structure
    // of the wrong kind.
    void *doc = pers ? ke_xml_personal_new(nullptr, nullptr) : ke_xml_firma_new(nullptr, nullptr);
    if (!doc) {
      tevq_err("%s: unrecoverable Error - abort", TEV_LOC);
      TEVQ_ASSERT(doc);
    }
    const tev_xml2_el_desc *desc = pers ? ke_xml_personal_desc : ke_xml_firma_desc;
    // The document has no owner that cleans up by itself, so each way out of the loop body below
    // has to call this first.
    auto freeDoc = [&] { pers ? ke_xml_personal_free(doc) : ke_xml_firma_free(doc); };
    if (commonParseXML(path.constData(), doc, desc, fkn, st) != 0) {
      tevq_err("%s: commonParseXML() fails", TEV_LOC);
      freeDoc();
      error_ = 1;
      goto end;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.constData());
    if (pers) {
      auto *pd = static_cast<ke_xml_personal *>(doc);
      // Without the employee element there is nothing to convert; the file is neither backed up
      // nor rewritten.
      if (!pd->personal) {
        freeDoc();
        continue;
      }
      convertPersonal(pd->personal);
    } else {
      auto *fd = static_cast<ke_xml_firma *>(doc);
      if (!fd->firma) {
        freeDoc();
        continue;
      }
      convertFirma(fd->firma);
    }
    // Must come before the write, while the file on disk still has its old content. On failure
    // this file is untouched, and the ones written earlier are restored at the end.
    if (make_backup_file(QFile::decodeName(path), &backups) != 0) {
      tevq_err("%s: make_backup_file() fails", TEV_LOC);
      freeDoc();
      error_ = 1;
      goto end;
    }
    // The backup is already in the list at this point, so a failed write is rolled back together
    // with the earlier files.
    if (commonWriteXML(path.constData(), doc, desc, fkn, 0, st) != 0) {
      tevq_err("%s: commonWriteXML() fails", TEV_LOC);
      freeDoc();
      error_ = 1;
      goto end;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.constData());
    freeDoc();
  }
end:
  if (progress) progress->setValue(total);
  // Reached after technical failures and also after a complete pass in which convertBank() set
  // error_. In that case files have been rewritten, and the renames below undo this.
  if (error_ != 0) {
    // Newest first; the company file's copy (made first) goes back last, so
    // that an interrupted rollback is finished by the next run.
    for (xml2_list *n = backups; n; n = n->next) {
      const char *bak = static_cast<const char *>(n->v);
      // Drops the four characters of ".bak" that make_backup_file() appended, so "a.xml.bak" goes
      // back to "a.xml".
      std::string origin(bak, std::strlen(bak) - 4);
      if (tev_nofollow_rename(bak, origin.c_str(), nullptr) != 0)
        tevq_err("%s: copying backup to its origin '%s' fails", TEV_LOC, origin.c_str());
    }
  } else {
    // The company file's copy goes first: from then on the run counts as
    // finished and copies left by an interruption are only removed.
    xml2_list *last = nullptr;
    // make_backup_file() puts new nodes in front, so the last node is the oldest backup.
    for (xml2_list *n = backups; n; n = n->next) last = n;
    if (last && tev_nofollow_unlink(static_cast<const char *>(last->v)) != 0)
      tevq_err("%s: removing backup '%s' fails", TEV_LOC, static_cast<const char *>(last->v));
    for (xml2_list *n = backups; n && n != last; n = n->next) {
      const char *bak = static_cast<const char *>(n->v);
      if (tev_nofollow_unlink(bak) != 0) tevq_err("%s: removing backup '%s' fails", TEV_LOC, bak);
    }
  }
  // The nodes hold tev_strdup() texts, unlike those of problems_, whose QStrings need delete.
  tev_xml2_el_list_free(backups, tev_free_default);
  return error_ != 0 ? 1 : 0;
}

// Copies path to path.bak and records the copy at the head of *backups. The list is extended only
// after a successful copy, so the rollback does not rename a backup that was not made.
int tevqKesaSepaWizardDo::make_backup_file(const QString &path, xml2_list **backups) {
  const QString name = path + QStringLiteral(".bak");
  if (copy_file(path, name) != 0) {
    tevq_err("%s: copying origin to its backup '%s' fails", TEV_LOC, QFile::encodeName(name).constData());
    return 1;
  }
  auto *node = static_cast<xml2_list *>(tev_calloc(1, sizeof(xml2_list)));
  node->v = tev_strdup(QFile::encodeName(name).constData());
  node->next = *backups;
  *backups = node;
  return 0;
}

int tevqKesaSepaWizardDo::copy_file(const QString &from, const QString &to) {
  // Source and target are the same file, so there is nothing to copy.
  if (from == to) return 0;
  if (from.isEmpty() || to.isEmpty()) {
    tevq_err("%s: invalid parameters", TEV_LOC);
    return 1;
  }
  const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
  const int inFd = tev_nofollow_open_read(src.constData(), wd_err_anchor());
  QFile in;
  if (inFd < 0 || !in.open(inFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (inFd >= 0) ::close(inFd);
    tevq_err("%s: open() fails on file '%s'", TEV_LOC, src.constData());
    return 1;
  }
  // The copy is written beside the target and renamed over it when whole,
  // so that a ".bak" file is never a torn copy; a failed copy leaves the
  // target as it was (or absent), so there is nothing to remove.
  tev_file_atomic out;
  // The access mode is derived from the target's path, not taken over from the source file.
  FILE *fp = out.open(dst.constData(), tev_file_share_own_file_mode(dst.constData()), sepa_do_estack());
  if (!fp) {
    tevq_err("%s: open() fails on file '%s'", TEV_LOC, dst.constData());
    return 1;
  }
  char block[8192];
  int rc = 0;
  for (;;) {
    // read() gives 0 at the end of the file and a negative value on an error. A file of 20000
    // bytes arrives as 8192, 8192 and 3616 bytes, then 0.
    qint64 n = in.read(block, sizeof block);
    if (n == 0) break;
    if (n < 0) {
      tevq_err("%s: readBlock() fails on file '%s'", TEV_LOC, src.constData());
      rc = 1;
      break;
    }
    if (std::fwrite(block, 1, static_cast<size_t>(n), fp) != static_cast<size_t>(n)) {
      tevq_err("%s: writeBlock() fails on file '%s'", TEV_LOC, dst.constData());
      rc = 1;
      break;
    }
  }
  // Skipped after a read or write error, so an incomplete copy does not take the target's name.
  if (rc == 0 && out.commit(sepa_do_estack()) != 0) {
    tevq_err("%s: writeBlock() fails on file '%s'", TEV_LOC, dst.constData());
    rc = 1;
  }
  return rc;
}

// Runs the conversion and shows its outcome, in one go on the GUI thread. The wizard calls it
// through a timer once this page is shown.
void tevqKesaSepaWizardDo::start() {
  wizard_->setTitle(this, QString::fromLatin1("SEPA-Umstellung: Stelle um ..."));
  // Gets the new title painted before the long run begins.
  QCoreApplication::processEvents();
  // Lines of an earlier run would otherwise be appended to and shown again.
  freeProblems();
  lv_->clear();
  const int rc = do_conversion(progress_);
  bool ok = rc == 0;
  // Three outcomes: failed, converted with warnings, and converted without remarks. The first two
  // show the list, which can be empty when a file could not be parsed, for example, since such
  // failures go to the error log and not to problems_.
  if (rc != 0 || problems_) {
    for (const QString &line : problems()) {
      new tevQListViewItem(lv_, sepaFields(line));
    }
    lv_->show();
    if (!ok) {
      wizard_->setTitle(this, QString::fromLatin1("SEPA-Umstellung: Abgebrochen. Keine Änderungen vorgenommen."));
    } else {
      text_->setText(QString::fromLatin1(
          "Der Datenbestand wurde erfolgreich umgestellt. Bitte überprüfen Sie dennoch die "
          "Korrektheit der Umstellungen entsprechend der einzelnen Einträge dieser Liste."));
      wizard_->setTitle(this, QString::fromLatin1("SEPA-Umstellung: Die Umstellung wurde erfolgreich durchgeführt."));
    }
    text_->show();
    pb_print_->show();
    // Fits the 80 pixels left of the list, which begins at x = 100; without the list the picture
    // moves towards the middle.
    picture_->setGeometry(10, 10, 80, 80);
  } else {
    wizard_->setTitle(this, QString::fromLatin1("SEPA-Umstellung: Die Umstellung wurde erfolgreich durchgeführt."));
    picture_->setGeometry(260, 80, 80, 80);
  }
  // Needed on failure too: the wizard has hidden the cancel button and switched this one off.
  wizard_->setFinishEnabled(this, true);
  progress_->hide();
  QPixmap pm;
  // The pictures of the information dialog.
  if (ok)
    pm.loadFromData(ke_embed_info_success_gif, unsigned(ke_embed_info_success_gif_len), "GIF");
  else
    pm.loadFromData(ke_embed_info_failure_gif, unsigned(ke_embed_info_failure_gif_len), "GIF");
  picture_->setPixmap(pm);
  picture_->show();
}

void tevqKesaSepaWizardDo::on_print() {
  QPrinter printer;
  QPrintDialog setup(&printer, this);
  if (tevq_execDialog(&setup) != QDialog::Accepted) return;
  QPainter painter;
  // Without a started painter there is nothing to draw on; from here on tevqPrintEnd() has to be
  // reached, also when printout() fails.
  if (!tevqPrintBegin(&painter, &printer)) return;
  if (printout(&painter, &printer) != 0) {
    tevq_err("%s: printout() fails", TEV_LOC);
    if (tevQApplication *app = tevQApplication::instance())
      app->errMessagef("Ooops! interner fehler bei:\n%s", TEV_LOC);
  }
  tevqPrintEnd(&painter, &printer);
}

int tevqKesaSepaWizardDo::printout(QPainter *p, QPrinter *printer) {
  // Positions are given for a page 842 units high and scaled to the printer. With a height of
  // 8420, s is 10 and c(20) gives 200. The same factor serves the horizontal direction, so
  // proportions are kept.
  const double s = tev_dbl_trunc(6, printer->height() / 842.0);
  auto c = [s](double v) { return static_cast<int>(v * s); };
  unsigned page = 0;
  int y = 0;
  auto head = [&]() {
    // The printer already starts on a first page, so a new one is requested only from the second
    // heading on.
    if (page > 0) printer->newPage();
    page++;
    p->setPen(QPen(Qt::black));
    p->setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 12));
    p->drawText(c(20), c(50), QString::fromLatin1("KesaOnline SEPA-Umstellung (IBAN/BIC)"));
    char when[96];
    std::snprintf(when, sizeof when, "%s  Seite %u", tev_time_now_str("%d.%m.%y %H:%M:%S"), page);
    p->drawText(QRect(c(390), c(40), c(160), c(14)), Qt::AlignRight, QString::fromLatin1(when));
    p->setPen(QPen(Qt::black, 2));
    p->drawLine(c(20), c(55), c(550), c(55));
    p->drawText(c(20), c(110),
                page == 1 ? QString::fromLatin1("Unstimmigkeiten SEPA-Umstellungs-Assistent:")
                          : QString::fromLatin1("... weiter Unstimmigkeiten SEPA-Umstellungs-Assistent:"));
    // Back to the first row below the heading; y is in unscaled units, like the limit of 750
    // below.
    y = 150;
  };
  head();
  static const char *const captions[4] = {"Typ:", "PNR:", "Name:", "Kommentar:"};
  for (const QString &line : problems()) {
    // Checked once per problem, so an entry is not split between pages. One that starts at 750 has
    // its four rows at 750, 764, 778 and 792, still within 842.
    if (y > 750) head();
    const QStringList fields = sepaFields(line);
    for (int i = 0; i < kSepaFields; i++) {
      // A skipped field takes no row, so a company problem fills two rows (type and comment) where
      // an employee's fills four.
      if (fields[i] == QLatin1String("-")) continue;
      p->setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 12, true));
      p->drawText(c(30), c(y), QString::fromLatin1(captions[i]));
      p->setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 9));
      p->drawText(c(115), c(y), fields[i]);
      y += 14;
    }
    y += 20;
  }
  return 0;
}
