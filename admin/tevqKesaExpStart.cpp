#include "tevqKesaExpStart.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include "ke_xml_personal.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_kesa_exp_desc.h"
#include "tevq_kesa_exp_run.h"
#include "tevq_std.h"
#include "tevq_validate_err.h"

namespace {
void freePersonal(void *p) { l_xml2_el_personal_free(p); }
}  // namespace

tevqKesaExpStart::tevqKesaExpStart(QWidget *parent, tevqKesaIf *kesa, const tevq_kesa_exp_desc *desc)
    : tevqKesaDialog(parent, kesa, "data_exp_start", true), desc_(desc) {
  TEVQ_ASSERT(desc);
  setWindowTitle(QStringLiteral("KesaOnline - Datenexport '%1'")
                     .arg(QString::fromLatin1(desc->name ? desc->name : "")));
  setFixedSize(500, 400);
  auto *lF = new QLabel(QStringLiteral("Dateiname für die Exportdaten:"), this);
  lF->setGeometry(10, 8, 455, 15);
  leFname_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
  leFname_->setObjectName(QStringLiteral(":le_fname"));
  leFname_->setGeometry(10, 25, 455, 20);
  leFname_->setMaxLength(255);
  auto *pbF = new QPushButton(QStringLiteral("..."), this);
  pbF->setGeometry(470, 25, 20, 20);
  auto *lM = new QLabel(QStringLiteral("Mitarbeiter-Auswahl:"), this);
  lM->setGeometry(10, 51, 185, 15);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 67, 480, 253);
  lv_->setColumnCount(3);
  lv_->setHeaderLabels({QStringLiteral("Pers.Nr."), QStringLiteral("Name"), QStringLiteral("Austritt")});
  lv_->setColumnWidth(0, 70);
  lv_->setColumnWidth(2, 80);
  lv_->setAutoResizeColumn(1);
  lv_->header()->setSectionResizeMode(QHeaderView::Fixed);
  lv_->setRootIsDecorated(false);
  lv_->setSelectionMode(QAbstractItemView::SingleSelection);
  cbDel_ = new QCheckBox(QStringLiteral("gelöschte Mitarbeiter anzeigen"), this);
  cbDel_->setObjectName(QStringLiteral(":cb_del"));
  cbDel_->setGeometry(10, 325, 280, 20);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(2, 350, 496, 4);
  auto *pbCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  pbCancel->setGeometry(270, 365, 70, 25);
  pbStart_ = new QPushButton(QStringLiteral("Exportdatei erstellen"), this);
  pbStart_->setGeometry(350, 365, 140, 25);
  connect(pbF, &QPushButton::clicked, this, &tevqKesaExpStart::on_pb_fname);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaExpStart::reject);
  connect(pbStart_, &QPushButton::clicked, this, &tevqKesaExpStart::on_pb_start);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaExpStart::on_pb_start);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaExpStart::reject);
  connect(lv_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *it, int) { lv_clicked(it); });
  connect(leFname_, &QLineEdit::textChanged, this, &tevqKesaExpStart::on_le_fname);
  connect(cbDel_, &QCheckBox::clicked, this, &tevqKesaExpStart::on_cb_del);
  initOnlineHelp("exp:start");

  leFname_->setText(tevq_kesa_exp_default_name(
      tevq_kesa_exp_default_dir(kesa->config(), kesa->mailDir()), desc->name, kesa->currentFkn()));
  if (initLv() != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    return;
  }
  leFname_->setFocus();
  setButtons();
  ok_ = true;
}

tevqKesaExpStart::~tevqKesaExpStart() = default;

int tevqKesaExpStart::initLv() {
  const QSignalBlocker block(lv_);
  lv_->clear();
  const char *zr = kesa->currentZrDir();
  if (!zr) {
    tevq_err("%s: no company open", TEV_LOC);
    return 1;
  }
  const std::string dir = zr;
  std::vector<std::string> names;
  tev_el_estack *st = tev_err_new();
  int rc = tevqKesaSpool::listFiles(dir.c_str(), &names, st);
  std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });
  for (size_t i = 0; rc == 0 && i < names.size(); ++i) {
    if (tevqKesaSpool::fileType(QString::fromLatin1(names[i].c_str())) != SPOOL_FT_PERSONAL) continue;
    const std::string path = dir + "/" + names[i];
    ke_xml_personal *doc = personalParse(path.c_str(), kesa->currentFkn(), st);
    if (!doc || !doc->personal) {
      ke_xml_personal_free(doc);
      tev_err_push(st, -1, "%s: personalParse() fails", TEV_LOC);
      rc = 1;
      break;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
    l_xml2_el_personal *pp = doc->personal;
    if (pp->is_del && *pp->is_del && !cbDel_->isChecked()) {
      ke_xml_personal_free(doc);
      continue;
    }
    doc->personal = nullptr;
    ke_xml_personal_free(doc);
    auto *it = new tevqKesaCheckListItem(lv_, QString::fromLatin1(pp->pnr ? pp->pnr : ""),
                                         tevqKesaCheckListItem::CheckBox);
    it->setUserdata(pp, freePersonal);
    it->setText(1, QString::fromLatin1(personalFmtName(pp)));
    it->setText(2, QString::fromLatin1(pp->adat ? pp->adat : ""));
    it->setFlags(it->flags() & ~Qt::ItemIsSelectable);
    it->setOn(true);
  }
  lv_->sortItems(0, Qt::AscendingOrder);
  if (rc != 0) {
    char *t = tev_err_join(st, "\n");
    tevq_err("%s", t ? t : "");
    tev_free(t);
  }
  tev_err_free(st);
  return rc;
}

int tevqKesaExpStart::checkedCount() const {
  int n = 0;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i)
    if (static_cast<tevqKesaCheckListItem *>(lv_->topLevelItem(i))->isOn()) ++n;
  return n;
}

void tevqKesaExpStart::setButtons() {
  pbStart_->setEnabled(!leFname_->val().isEmpty() && checkedCount() > 0);
}

void tevqKesaExpStart::lv_clicked(QTreeWidgetItem *) { setButtons(); }
void tevqKesaExpStart::on_le_fname(const QString &) { setButtons(); }

void tevqKesaExpStart::on_cb_del() {
  initLv();  // a failure stays on the error stack
  setButtons();
}

void tevqKesaExpStart::on_pb_fname() {
  const QString f = QFileDialog::getSaveFileName(parentWidget(), QString(), leFname_->val());
  if (!f.isEmpty()) leFname_->setText(f);
}

void tevqKesaExpStart::on_pb_start() {
  const QString fname = leFname_->val();
  if (fname.isEmpty()) {
    tevq_validate_err(leFname_, "Der Dateiname für die Exportdaten muss angegeben werden.");
    return;
  }
  if (checkedCount() == 0) {
    tevq_validate_err(lv_, "Für den Datenexport muss mindestens ein Mitarbeiter ausgewählt sein.");
    return;
  }
  // The field holds the name as the file system names it (a folder with an
  // umlaut included); the message shows it as far as its text can.
  struct stat sb {};
  const QByteArray shown = fname.toLatin1();
  if (stat(QFile::encodeName(fname).constData(), &sb) == 0 &&
      tevq_ask("Ja, Datei überschreiben", "Nein, Abbruch", nullptr, 1,
               "Die Datei '%s' ist bereits vorhanden.\nSoll sie überschrieben werden?",
               shown.constData()) != 10)
    return;
  if (do_export() != 0) {
    tevq_err("%s: do_export() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  // What was written, and where.
  tevq_stdInfo("Der Datenexport ist abgeschlossen: %d Mitarbeiter in die Datei '%s' geschrieben.",
               checkedCount(), shown.constData());
  accept();
}

int tevqKesaExpStart::do_export() {
  std::vector<const l_xml2_el_personal *> rows;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    auto *it = static_cast<tevqKesaCheckListItem *>(lv_->topLevelItem(i));
    if (!it->isOn()) continue;
    auto *pp = static_cast<const l_xml2_el_personal *>(it->data());
    TEVQ_ASSERT(pp != nullptr);
    rows.push_back(pp);
  }
  tev_el_estack *st = tev_err_new();
  const int rc = tevq_kesa_exp_write(QFile::encodeName(leFname_->val()).constData(), desc_, rows, st);
  if (rc != 0) {
    char *t = tev_err_join(st, "\n");
    tevq_err("%s", t ? t : "");
    tev_free(t);
  }
  tev_err_free(st);
  return rc;
}
