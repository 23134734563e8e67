/*
 * Runs the data import dialog: the user names a file, the filters are asked in turn whether they
 * know its format, and the one found checks and imports it. open() keeps that filter's index in
 * curFilter_ and switches the buttons over; imp() relies on both, so a file must be recognised
 * first. Dialog and filters share one error stack. del() stands apart: it goes through the
 * employee files of the current period, removes imported entries and restores saved absence days.
 */
#include "tevqKesaDataImp.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>
#include <string>
#include <vector>

#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQTextBrowser.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"
#include "tevqKesaDataImpFilterDtaus1.h"
#include "tevqKesaDataImpFilterE2N.h"
#include "tevqKesaDataImpFilterKundeQuellmark.h"
#include "tevqKesaDataImpFilterLodas.h"
#include "tevqKesaDataImpFilterUmsCSV.h"
#include "tevqKesaDataImpFilterZorv.h"
#include "tevqKesaDataImpFilterUmsCSV2.h"
#include "tevqKesaIf.h"
#include "tevqKesaInfo.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

// The wait cursor while the object lives.
struct Busy {
  Busy() {
    if (tevQApplication *a = tevQApplication::instance()) a->setBusy(true);
  }
  // Runs at the end of the enclosing block, on an early return too. imp() therefore puts its
  // filter calls in small blocks, so that messages appear after the cursor is back.
  ~Busy() {
    if (tevQApplication *a = tevQApplication::instance()) a->setBusy(false);
  }
};

bool present(const char *s) { return s && *s; }

}  // namespace

// The error stack must exist before initFilters(), because the filters are given its pointer, and
// reset() comes after the widgets and buttons are built, because it uses them.
tevqKesaDataImp::tevqKesaDataImp(tevqKesaIf *kesa_, QWidget *parent)
    : tevqKesaDialog(parent, kesa_, "data_imp", true) {
  TEVQ_ASSERT(!readOnly());
  estack_ = tev_err_new();
  setFixedSize(400, 240);
  setCaption(QStringLiteral("t.e.v. KesaOnline - Datenimport"));

  leFname_ = new tevqKesaLineEdit(this, ":le_fname", tevQLineEdit::Text);
  leFname_->setGeometry(10, 30, 355, 20);
  leFname_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly);
  auto *lbFname = new tevQLabel(leFname_, "Dateiname:", this);
  lbFname->setGeometry(10, 10, 120, 20);
  connect(leFname_, &QLineEdit::textChanged, this, &tevqKesaDataImp::leFnameTextChanged);
  connect(leFname_, &tevqKesaLineEdit::keyReturn, this, &tevqKesaDataImp::on_le_fname);

  pbSearch_ = new tevqKesaPushButton("...", this);
  pbSearch_->setObjectName(QStringLiteral(":pb_fname_search"));
  pbSearch_->setGeometry(370, 30, 20, 20);
  pbSearch_->setAccel((Qt::CTRL | Qt::Key_S).toCombined());
  connect(pbSearch_, &QPushButton::clicked, this, &tevqKesaDataImp::on_fname_search);

  lbContent_ = new tevQLabel("Inhalt:", this);
  lbContent_->setGeometry(10, 55, 80, 20);
  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 75, 380, 105);
  browser_->setReadOnly(true);

  auto *line = new tevQFrame(this);
  line->setGeometry(2, 190, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  auto *pbCancel = new tevqKesaPushButton("Abbruch", this);
  pbCancel->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel->setGeometry(160, 205, 70, 25);
  pbCancel->setAccel(Qt::Key_F12);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaDataImp::reject);

  pbOpen_ = new tevqKesaPushButton("Öffnen", this);
  pbOpen_->setObjectName(QStringLiteral(":pb_open"));
  pbOpen_->setGeometry(240, 205, 70, 25);
  connect(pbOpen_, &QPushButton::clicked, this, &tevqKesaDataImp::open);

  pbImp_ = new tevqKesaPushButton("&Importieren", this);
  pbImp_->setObjectName(QStringLiteral(":pb_imp"));
  pbImp_->setGeometry(320, 205, 70, 25);
  pbImp_->setAccel(Qt::Key_F4);
  connect(pbImp_, &QPushButton::clicked, this, &tevqKesaDataImp::imp);

  initOnlineHelp("dataimp");
  initFilters();
  reset();
  leFname_->setFocus();
}

// The filters hold the pointer to estack_, so they are deleted before it is freed.
tevqKesaDataImp::~tevqKesaDataImp() {
  for (int i = 0; i < nFilters_; ++i) delete filters_[i];
  tev_err_free(estack_);
}

// open() takes the first filter that recognises a file, so the order here decides when a file fits
// more than one.
void tevqKesaDataImp::initFilters() {
  // The fixed order in which a file is offered; the customer master-data
  // filter comes last, only with its feature module.
  filters_[nFilters_++] = new tevqKesaDataImpFilterDtaus1(kesa, estack_, nullptr);
  filters_[nFilters_++] = new tevqKesaDataImpFilterUmsCSV(kesa, estack_, nullptr);
  auto *csv2 = new tevqKesaDataImpFilterUmsCSV2(kesa, estack_, nullptr);
  // The text is passed as an argument and not as the format, so a percent sign in it is shown as
  // it is.
  csv2->setBox([](const char *text) { tevq_stdError("%s", text); });
  filters_[nFilters_++] = csv2;
  filters_[nFilters_++] = new tevqKesaDataImpFilterZorv(kesa, estack_, nullptr);
  filters_[nFilters_++] = new tevqKesaDataImpFilterLodas(kesa, estack_, nullptr);
  filters_[nFilters_++] = new tevqKesaDataImpFilterE2N(kesa, estack_, nullptr);
  if (kesa && kesa->isModuleActivate("kunde_quellmark"))
    filters_[nFilters_++] = new tevqKesaDataImpFilterKundeQuellmark(kesa, estack_, nullptr);
}

// Back to choosing a file, with no filter selected. Open is switched off explicitly because
// clear() sends no textChanged signal when the field was already empty.
void tevqKesaDataImp::reset() {
  leFname_->clear();
  browser_->clear();
  lbContent_->setEnabled(false);
  browser_->setEnabled(false);
  pbImp_->setEnabled(false);
  pbOpen_->setEnabled(false);
  leFname_->setEnabled(true);
  pbSearch_->setEnabled(true);
  curFilter_ = -1;
}

void tevqKesaDataImp::leFnameTextChanged(const QString &text) { pbOpen_->setEnabled(!text.isEmpty()); }

// Return acts like a click on Open and does nothing while that button is off. animateClick()
// releases the button after a short delay, so open() runs later from the event loop.
void tevqKesaDataImp::on_le_fname() {
  if (pbOpen_->isEnabled()) pbOpen_->animateClick();
}

// Starts in the configured directory, or in the mail directory if there is no configuration, the
// default flag is "1" or the configured directory is empty. Cancelling changes nothing.
void tevqKesaDataImp::on_fname_search() {
  ke_xml_config *cfg = kesa->config();
  QString start;
  if (cfg && !(cfg->fl_dta_dir_expimp_default &&
               std::strcmp(cfg->fl_dta_dir_expimp_default, "1") == 0) &&
      present(cfg->fl_dta_dir))
    start = QString::fromLocal8Bit(cfg->fl_dta_dir);
  else
    start = QString::fromLocal8Bit(kesa->mailDir());
  const QString name = QFileDialog::getOpenFileName(nullptr, QString(), start);
  raise();
  activateWindow();
  if (name.isEmpty()) return;
  const QString dir = QFileInfo(name).absolutePath();
  if (cfg && QDir(dir) != QDir(start))
    kesa->askConfigDirPermanent("den Datenimport", &cfg->fl_dta_dir_expimp_default,
                                &cfg->fl_dta_dir, dir.toLocal8Bit().constData());
  // The text change enables Open through leFnameTextChanged() at once; without that, on_le_fname()
  // would do nothing.
  leFname_->setText(name);
  on_le_fname();
}

// Finds the filter for the named file, then locks the file choice and shows the description. With
// a missing or unknown file the buttons stay as they are, so the user can correct the name.
void tevqKesaDataImp::open() {
  const QString text = leFname_->text();
  if (text.isEmpty()) return;
  const QByteArray fname = text.toLocal8Bit();
  if (!QFileInfo(text).exists()) {
    tevq_validate_err(leFname_, "%s", "Diese Datei existiert nicht!");
    return;
  }
  tev_err_clear(estack_);
  curFilter_ = -1;
  // The first filter that reports found ends the search. A failing match() only adds to the error
  // stack and does not end the loop by itself, so later filters still get their turn.
  for (int i = 0; i < nFilters_; ++i) {
    bool found = false;
    if (filters_[i]->match(found, fname.constData()) != 0)
      tev_err_push(estack_, -1, "%s: match() fails", TEV_LOC);
    if (found) {
      curFilter_ = i;
      break;
    }
  }
  if (curFilter_ < 0) {
    // A file of another kind is no fault of the program: the clerk learns
    // which files the import reads; the filters' reasons go to the log.
    if (tevqKesaLog *log = kesa->log()) {
      // The joined text belongs to this function and is freed after logging; null is logged as an
      // empty reason.
      char *why = tev_err_join(estack_, "; ");
      log->info("%s: %s not recognised: %s", TEV_LOC, fname.constData(), why ? why : "");
      tev_free(why);
    }
    tev_err_clear(estack_);
    QString formats;
    for (int i = 0; i < nFilters_; ++i)
      if (const QString name = filters_[i]->formatName(); !name.isEmpty())
        formats += QStringLiteral("<li>") + name.toHtmlEscaped() + QStringLiteral("</li>");
    tevqKesaInfo::showInfo(
        kesa, QStringLiteral("Datenimport"),
        QStringLiteral("<qt>Der Inhalt dieser Datei konnte nicht erkannt werden.<br>Diese Datei "
                       "kann nicht importiert werden.<p>Der Datenimport liest:<ul>") +
            formats + QStringLiteral("</ul></qt>"));
    leFname_->setFocus();
    return;
  }
  // Drops the messages of filters that were tried before the matching one.
  tev_err_clear(estack_);
  // From here the user can no longer change the name, so it stays that of the recognised file.
  pbOpen_->setEnabled(false);
  leFname_->setEnabled(false);
  pbSearch_->setEnabled(false);
  pbImp_->setEnabled(true);
  pbImp_->setFocus();
  browser_->setHtml(filters_[curFilter_]->description());
  browser_->setEnabled(true);
  lbContent_->setEnabled(true);
}

// Import is enabled only by open() after a match, which the assertion relies on. The filter
// validates first and then processes. A return code other than 0 is an internal failure; ok =
// false means the data cannot be imported, with the reasons as list items in messages. In these
// cases the dialog stays open.
void tevqKesaDataImp::imp() {
  TEVQ_ASSERT(curFilter_ != -1);
  tevqKesaDataImpFilter *f = filters_[curFilter_];
  bool ok = true;
  QString messages;
  int rc;
  {
    Busy busy;
    rc = f->validate(ok, messages);
  }
  if (rc != 0) {
    tevq_err("%s: tevqKesaDataImp::imp() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (!ok) {
    tevqKesaInfo::showInfo(kesa, QStringLiteral("Probleme Datenimport"),
                           QStringLiteral("<qt>Der Import ist aus folgenden Gründen nicht möglich:<ul>") +
                               messages + QStringLiteral("</ul><qt>"));
    return;
  }
  int changed = 0, created = 0, imported = 0;
  {
    Busy busy;
    rc = f->process(changed, created, imported);
  }
  if (rc != 0) {
    tevq_err("%s: process() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  QString text = QStringLiteral("<qt>Der Import der Daten war erfolgreich.<ul>");
  text += QStringLiteral("<li>%1 Personaldaten verändert</li>").arg(changed);
  if (created != 0) text += QStringLiteral("<li>%1 Personalnummern angelegt</li>").arg(created);
  if (imported != 0)
    text += QStringLiteral(
                "<li>%1 Umsätze importiert</li></ul><p>Die importierte Umsätze sind in der "
                "<i>Personal>Monatsdaten>Lohn und Gehalt</i> Registerkarte in %2er Farbe "
                "dargestellt.")
                .arg(imported)
                .arg(QStringLiteral("blau"));
  else
    text += QStringLiteral("</ul>");
  tevqKesaInfo::showInfo(kesa, QStringLiteral("Datenimport erfolgreich"), text);
  accept();
}

// Returns 1 at the first failure, otherwise 0. Files are saved one by one, so after a failure
// those handled earlier are already changed; there is no rollback.
int tevqKesaDataImp::del(tevqKesaIf *kesa) {
  Busy busy;
  const std::string dir = kesa->currentZrDir();
  const int fkn = kesa->currentFkn(), year = kesa->currentYear(), mo = kesa->currentMo();
  int deleted = 0, persons = 0, restored = 0;
  // The plain files of the period folder, listed without following a link:
  // a link in an employee file's name is left out.
  std::vector<std::string> names;
  if (tevqKesaSpool::listFiles(dir.c_str(), &names, wd_err_anchor()) != 0) {
    tevq_err("%s: tevqKesaSpool::listFiles() fails", TEV_LOC);
    return 1;
  }
  for (const std::string &name : names) {
    if (tevqKesaSpool::fileType(QString::fromLocal8Bit(name.c_str())) != SPOOL_FT_PERSONAL)
      continue;
    const QByteArray path = QByteArray::fromStdString(dir + "/" + name);
    ke_xml_personal *doc = personalParse(path.constData(), fkn, wd_err_anchor());
    if (!doc || !doc->personal) {
      if (doc) ke_xml_personal_free(doc);
      tevq_err("%s: personalParse() fails", TEV_LOC);
      return 1;
    }
    if (kesa->log()) kesa->log()->fileLoaded(path.constData());
    l_xml2_el_personal *emp = doc->personal;
    // Only lines of the current month with a backup are touched. The backup is copied to days
    // before it is cleared, since the other order would lose it: with days 5 and backup 3, days
    // becomes 3.
    for (xml2_list *n = emp->ufz_list; n; n = n->next) {
      auto *u = static_cast<l_xml2_el_personal_ufz *>(n->v);
      if (!u || ke_xml_dec_value(u->year) != year || ke_xml_dec_value(u->mo) != mo ||
          !u->days_bak_imp)
        continue;
      ke_xml_set_text(&u->days, u->days_bak_imp);
      ke_xml_set_text(&u->days_bak_imp, nullptr);
      ++restored;
    }
    int here = 0;
    // link points to the pointer leading to the current node, so the head needs no special case.
    // For A, B, C with B imported, A's next becomes C and link stays, so C is checked next; it
    // moves on only past a kept node.
    xml2_list **link = &emp->ums_list;
    while (*link) {
      auto *u = static_cast<l_xml2_el_personal_ums *>((*link)->v);
      if (u && u->imp) {
        xml2_list *gone = *link;
        *link = gone->next;
        tev_xml2_el_list_el_free(gone, l_xml2_el_personal_ums_free);
        ++here;
      } else {
        link = &(*link)->next;
      }
    }
    deleted += here;
    if (here) ++persons;
    // Each employee file read is written back, changed or not. emp is part of doc, so doc is freed
    // only after saving, on the failure path as well.
    if (savePersonalXML(emp, path.constData(), fkn, nullptr, wd_err_anchor()) != 0) {
      ke_xml_personal_free(doc);
      tevq_err("%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
    if (kesa->log()) kesa->log()->fileSaved(path.constData());
    ke_xml_personal_free(doc);
  }
  QString text;
  // Removed entries take precedence in the message; restored days are reported only when nothing
  // was removed.
  if (deleted)
    text = QStringLiteral("<qt>Es wurden %1 Umsätze bei %2 Personen gelöscht.</qt>")
               .arg(deleted)
               .arg(persons);
  else if (restored)
    text = QStringLiteral("<qt>Es wurden %1 importierte Fehlzeiten gelöscht.</qt>").arg(restored);
  else
    text = QStringLiteral("<qt>Es wurden keine zu löschenden Umsätze gefunden.</qt>");
  tevqKesaInfo::showInfo(kesa, QStringLiteral("Löschen Import-Umsätze"), text);
  return 0;
}
