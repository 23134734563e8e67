/*
 * Builds the settings page for the key ring, the backup directory and safe writing, and prints the
 * access keys. The company list is read from the global key ring each time initListView() runs,
 * while the other fields travel between page and configuration record through sync() and save(),
 * by way of binder_ and flags_. A list row identifies its company by number only, so editing looks
 * the entry up again. Printing asks for a printer, prepares a private file if the target is a PDF,
 * and then hands over to printout().
 */
#include "tevqKesaConfigSec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "tevQGroupBox.h"
#include "tevQLabel.h"
#include "tevqColumnFit.h"
#include "tev_estack.h"
#include "tev_num.h"
#include "tev_str.h"
#include "tev_time.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPrintFont.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevqReadOnlyInput.h"
#include "tevq_print.h"

namespace {

// A static inside the function is built on first use, so an editor can be installed during program
// start-up without depending on the order of initialisation. Until then it is empty, which
// on_keyring_edit() tests.
tevqKesaConfigSec::EntryEditor &entryEditor() {
  static tevqKesaConfigSec::EntryEditor editor;
  return editor;
}

// The file a PDF printout goes to exists with mode 0600 before the printer
// writes into it (a link in its place is refused); 0, or 1.
int preparePrivateFile(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  // The mode given here counts only for a file that is created, and an existing file is not
  // truncated. O_NOFOLLOW makes open() fail if the last part of the path is a symbolic link.
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 1;
  // An existing file keeps its old mode through open(), for example 0644; this sets it to 0600. It
  // can fail, as when the file belongs to another user, and the printout is then refused.
  int rc = ::fchmod(fd, 0600);
  ::close(fd);
  return rc != 0 ? 1 : 0;
}

QString l1(const char *text) { return QString::fromLatin1(text ? text : ""); }

}  // namespace

void tevqKesaConfigSec::setEntryEditor(EntryEditor editor) { entryEditor() = std::move(editor); }

tevqKesaConfigSec::tevqKesaConfigSec(QObject *settings, QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa), settings_(settings), binder_(ke_xml_config_desc) {
  setGeometry(0, 0, 600, 400);
  initOnlineHelp("einstsec", nullptr, false);

  gbFirmen_ = new tevQGroupBox(this);
  gbFirmen_->setTitle(QStringLiteral("Firmen"));
  gbFirmen_->setGeometry(10, 20, 580, 245);
  // The list and its buttons stand in the box's own layout: below its
  // title, however high the title's font makes it.
  auto *box = new QVBoxLayout(gbFirmen_);
  lvKeyring_ = new tevqKesaListView(gbFirmen_);
  lvKeyring_->setHeaderLabels(
      {QStringLiteral("FKN"), QStringLiteral("Firma"), QStringLiteral("Portal-Nutzer")});
  lvKeyring_->setColumnWidth(0, 50);
  lvKeyring_->setColumnWidth(2, 80);
  lvKeyring_->setAutoResizeColumn(1);
  lvKeyring_->setRootIsDecorated(false);
  lvKeyring_->setAllColumnsShowFocus(true);
  tevq_keepColumnsFitted(lvKeyring_);
  box->addWidget(lvKeyring_);
  pbPrint_ = new tevqKesaPushButton("Liste &drucken", gbFirmen_);
  pbPrint_->setHelp(":pb_keyring_print");
  pbPrint_->setEnabled(kesa->userIsRoot());
  pbEdit_ = new tevqKesaPushButton("Ändern", gbFirmen_);
  auto *buttons = new QHBoxLayout();
  buttons->addWidget(pbEdit_);
  buttons->addStretch();
  buttons->addWidget(pbPrint_);
  box->addLayout(buttons);

  lbBackup_ = new tevQLabel("Verzeichnis für Datensicherungen:", this);
  lbBackup_->setGeometry(10, 275, 400, 20);
  cbBackupDefault_ = new tevqKesaCheckBox("Standard", this);
  cbBackupDefault_->setGeometry(10, 295, 80, 20);
  cbBackupDefault_->setHelp(":cb_fl_backup_dir_default");
  leBackupDir_ = new tevqKesaLineEdit(this, nullptr, 4);
  leBackupDir_->setGeometry(95, 295, 410, 20);
  leBackupDir_->setHelp(":le_backup_dir");
  leBackupDir_->bindXml(&binder_, "BACKUP_DIR");
  pbBackupDir_ = new tevqKesaPushButton("Auswählen", this);
  pbBackupDir_->setGeometry(510, 295, 80, 20);
  cbDisXmlSec_ = new tevqKesaCheckBox("sicheres Schreiben Konfigurationsdateien deaktivieren", this);
  cbDisXmlSec_->setGeometry(10, 320, 500, 20);
  cbDisXmlSec_->setHelp(":cb_fl_dis_xml_sec");
  // Switching safe writing off is for the built-in administrator only.
  cbDisXmlSec_->setEnabled(kesa && kesa->userIsRoot());
  // The two switches are not bound to binder_ but copied through this table. Its length is also
  // written as 2 in sync() and save(), so a further flag means a change in each place.
  flags_[0] = {cbBackupDefault_, &ke_xml_config::fl_backup_dir_default};
  flags_[1] = {cbDisXmlSec_, &ke_xml_config::fl_dis_xml_sec};

  connect(pbPrint_, &QPushButton::clicked, this, &tevqKesaConfigSec::on_keyring_print);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaConfigSec::on_keyring_edit);
  // The clicked signal comes from a click, not from setChecked(), so sync() has to call this slot
  // itself.
  connect(cbBackupDefault_, &QAbstractButton::clicked, this,
          &tevqKesaConfigSec::on_cb_backup_dir_default);
  connect(pbBackupDir_, &QPushButton::clicked, this, &tevqKesaConfigSec::on_pb_backup_dir);
  connect(lvKeyring_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { on_lv_keyring_select(item); });
  connect(lvKeyring_, &tevqKesaListView::returnPressed, this,
          &tevqKesaConfigSec::on_lv_keyring_select);
  initListView();
  tevqKesaConfigConnectPage(settings_, this);
}

ke_xml_keyring *tevqKesaConfigSec::keyring() const {
  Globals *g = kesa->globals();
  return g ? g->keyring : nullptr;
}

// Clearing deletes the old rows, so no row pointer may be kept across this call. Without globals
// or a key ring the list stays empty.
void tevqKesaConfigSec::initListView() {
  lvKeyring_->clear();
  const ke_xml_keyring *ring = keyring();
  for (const xml2_list *lp = ring ? ring->firma_list : nullptr; lp; lp = lp->next) {
    const auto *kf = static_cast<const ke_xml_key_firma *>(lp->v);
    TEVQ_ASSERT(kf);
    // "000123" and "123" both give 123; a missing or non-numeric number gives 0, which
    // on_keyring_edit() treats as not found.
    const int fkn = kf->fkn ? std::atoi(kf->fkn) : 0;
    const char *name = kesa->spool() ? kesa->spool()->firmaName(fkn) : nullptr;
    if (!name || !*name) name = kf->name;
    auto *item = new QTreeWidgetItem(
        lvKeyring_, {l1(tev_str_pad_left(kf->fkn ? kf->fkn : "", 6, '0')), l1(name),
                     l1(kf->portal_user)});
    item->setData(0, Qt::UserRole, fkn);
  }
}

// The flags must be in place before on_cb_backup_dir_default() runs, as it reads the box. It runs
// last because it replaces the bound text with the default directory when the box is ticked.
void tevqKesaConfigSec::sync(ke_xml_config *config, bool) {
  tevqKesaConfigFlagsSync(flags_, 2, config);
  if (config && binder_.syncXML2Widgets(config) != 0) tevq_internalError(TEV_LOC);
  if (!config) leBackupDir_->clear();
  on_cb_backup_dir_default();
}

void tevqKesaConfigSec::save(ke_xml_config *config) {
  TEVQ_ASSERT(config);
  tevqKesaConfigFlagsSave(flags_, 2, config);
  if (binder_.syncWidgets2XML(config) != 0) tevq_internalError(TEV_LOC);
  // The field then shows the default path and the binder has just stored it. Clearing the entry
  // afterwards keeps that path from being saved as a chosen one; done before the binder call, the
  // clearing would be overwritten.
  if (cbBackupDefault_->isChecked()) ke_xml_set_text(&config->backup_dir, nullptr);
}

void tevqKesaConfigSec::on_cb_backup_dir_default() {
  const bool standard = cbBackupDefault_->isChecked();
  tevqReadOnlyInput::set(leBackupDir_, standard);  // the default shown, readable
  pbBackupDir_->setEnabled(!standard);
  if (standard) leBackupDir_->setVal(kesa->backupDir());
}

void tevqKesaConfigSec::on_pb_backup_dir() {
  QFileDialog chooser(this, QStringLiteral("t.e.v. KesaOnline - Verzeichnis wählen"),
                      leBackupDir_->val());
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly, true);
  if (tevq_execDialog(&chooser) != QDialog::Accepted) return;
  const QStringList chosen = chooser.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  leBackupDir_->setVal(chosen.first().toLatin1().constData());
}

void tevqKesaConfigSec::on_lv_keyring_select(QTreeWidgetItem *) { on_keyring_edit(); }

void tevqKesaConfigSec::on_keyring_edit() {
  QTreeWidgetItem *item = lvKeyring_->currentItem();
  if (!item) return;
  const int fkn = item->data(0, Qt::UserRole).toInt();
  // Looked up by number each time, since the entry a row was built from may be gone by now.
  ke_xml_key_firma *entry = fkn ? ke_xml_keyring_find_firma(keyring(), fkn) : nullptr;
  if (!entry) {
    // The key ring changed since the list was filled (the portal, another window).
    tevq_stdWarning("<qt>Der Schlüsselbund wurde inzwischen geändert; die Liste wird neu "
                    "eingelesen.</qt>");
    initListView();
    return;
  }
  const EntryEditor &editor = entryEditor();
  if (!editor) {
    tevq_stdInfo("<qt>Die Daten einer Firma im Schlüsselbund können in dieser Installation nicht "
                 "geändert werden.</qt>");
    return;
  }
  const int rc = editor(this, entry, settings_);
  if (rc < 0) {
    tevq_err("%s: tevqKesaConfigSecFirma constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (rc == 1) initListView();
}

// The administrator check is made here besides the button's state, because a public slot can be
// called without the button.
void tevqKesaConfigSec::on_keyring_print() {
  // Only the administrator holds every company's key.
  if (!kesa->userIsRoot()) return;
  QPrinter printer(QPrinter::ScreenResolution);
  {
    QPrintDialog dialog(&printer, this);
    if (tevq_execDialog(&dialog) != QDialog::Accepted) return;
  }
  // Format and file name are known only after the dialog. The file must be prepared before
  // printout() opens the printer, or a new file would get its mode from the printing code instead.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
      preparePrivateFile(printer.outputFileName()) != 0) {
    tevqPrintRefused(&printer);
    return;
  }
  if (printout(&printer, keyring()) == 1) {
    tevq_err("%s: printout() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

int tevqKesaConfigSec::printout(QPrinter *printer, const ke_xml_keyring *ring) {
  QPainter p;
  // A printer that cannot be opened is told to the clerk here.
  if (!tevqPrintBegin(&p, printer)) return 2;
  // Positions are laid out for a page 842 units high and scaled by f to the printer: a height of
  // 1684 gives 2, so at(20) is 40.
  const double f = tev_dbl_trunc(6, printer->height() / 842.0);
  auto at = [f](double v) { return static_cast<int>(v * f); };

  p.setPen(Qt::black);
  p.setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 12));
  p.drawText(at(20), at(50), QStringLiteral("KesaOnline Zugriffsschlüssel"));
  p.drawText(QRect(at(420), at(38), at(130), at(14)), Qt::AlignRight | Qt::AlignVCenter,
             l1(tev_time_now_str("%d.%m.%y %H:%M:%S")));
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(at(20), at(55), at(550), at(55));
  p.setPen(Qt::black);
  p.setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 14, true));
  p.drawText(at(20), at(120), QStringLiteral("VERTRAULICH - NICHT per E-Mail senden!"));
  p.setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 10, true));
  p.drawText(at(20), at(160), QStringLiteral("FKN"));
  p.drawText(at(145), at(160), QStringLiteral("Schlüssel/Prüfsumme"));
  p.drawText(at(420), at(160), QStringLiteral("Portal-Nutzer"));

  // Keys are typed in again from the paper: one character a cell, never a
  // ligature ("ff" in one cell), whichever typewriter font the system has.
  QFont keyFont = tevqKesaPrintFont(tevqKesaPrintFamily::Mono, 10, true);
  keyFont.setStyleStrategy(QFont::PreferNoShaping);
  int y = 150;
  for (const xml2_list *lp = ring ? ring->firma_list : nullptr; lp; lp = lp->next) {
    const auto *kf = static_cast<const ke_xml_key_firma *>(lp->v);
    TEVQ_ASSERT(kf);
    // Each company takes 44 units: the first has its key at 180 and its checksum at 194, the
    // second at 224 and 238. After the fifteenth y is 810, above 800, so a new page starts with y
    // at 30 and its first key at 60.
    y += 30;
    // Set in each round, as the end of the loop leaves a sans font in the painter.
    p.setFont(keyFont);
    p.drawText(at(20), at(y), l1(tev_str_pad_left(kf->fkn ? kf->fkn : "", 6, '0')));
    p.drawText(at(145), at(y), kf->data_key ? l1(kf->data_key) : QStringLiteral("n/v"));
    if (kf->portal_user) p.drawText(at(420), at(y), l1(kf->portal_user));
    y += 14;
    if (kf->data_key) p.drawText(at(145), at(y), l1(keyringKeyMd5(kf)));
    if (y > 800) {
      printer->newPage();
      y = 30;
    }
    p.setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 12, true));
  }
  return tevqPrintEnd(&p, printer) ? 0 : 2;
}
