#include "tevqKesaPersSelect.h"

#include <dirent.h>
#include <strings.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "ke_xml_config.h"
#include "ke_number_shown.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQFrame.h"
#include "tevQItem.h"
#include "tevQLabel.h"
#include "tevQListViewItem.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevqReadOnlyInput.h"

namespace {

bool persSelectSixDigits(const char *name) {
  if (strlen(name) != 6) return false;
  for (int i = 0; i < 6; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// The six-digit sub-folders of a folder, ascending.
std::vector<std::string> persSelectSixDigitDirs(const std::string &dir) {
  std::vector<std::string> out;
  DIR *d = opendir(dir.c_str());
  if (!d) return out;
  while (const dirent *e = readdir(d)) {
    if (!persSelectSixDigits(e->d_name)) continue;
    if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
    out.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

bool persSelectEndsWith(const char *name, const char *suffix) {
  const size_t n = strlen(name);
  const size_t s = strlen(suffix);
  return n >= s && strcasecmp(name + n - s, suffix) == 0;
}

// One listed employee before it becomes a row.
struct PersSelectRow {
  l_xml2_el_personal *p;
  QString name;
};

}  // namespace

tevqKesaPersSelect::tevqKesaPersSelect(tevqKesaIf *kesa, int mode, int excludedPnr)
    : tevqKesaDialog(nullptr, kesa, "pers_select", true), mode_(mode), excludedPnr_(excludedPnr) {
  if (mode != 0 && mode != 1) TEVQ_ASSERT(0);
  setWindowTitle(
      QStringLiteral("KesaOnline - %1 übernehmen")
          .arg(mode == 0 ? QStringLiteral("Tätigkeitsschlüssel") : QStringLiteral("Stammdaten")));
  resize(420, 380);
  auto *outer = new QVBoxLayout(this);
  // The caption stands in the layout above its combo, as the list's does:
  // a buddy label the combo places itself would sit where the combo was
  // made, not where the layout puts it.
  lblFirma_ = new tevQLabel("Firma:", this);
  outer->addWidget(lblFirma_);
  cbxFirma_ = new tevqKesaComboBox(false, this, ":cbx_firma");
  cbxFirma_->setObjectName(QStringLiteral(":cbx_firma"));
  cbxFirma_->setHelp(":cbx_firma");
  cbxFirma_->setKeyLen(6);
  lblFirma_->setBuddy(cbxFirma_);
  outer->addWidget(cbxFirma_);
  outer->addWidget(new tevQLabel("Mitarbeiter:", this));
  lv_ = new tevqKesaListView(this, "lv_pers_select");
  lv_->setColumnCount(2);
  lv_->setHeaderLabels({QStringLiteral("PNR"), QStringLiteral("Name")});
  lv_->setRootIsDecorated(false);
  lv_->setSortingEnabled(false);
  lv_->setColumnWidth(0, 50);
  lv_->header()->setStretchLastSection(true);
  lv_->setAllColumnsShowFocus(true);
  outer->addWidget(lv_);
  auto *line = new tevQFrame(this, nullptr);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  outer->addWidget(line);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  pbUeb_ = new tevqKesaPushButton("&Übernehmen", this);
  pbUeb_->setToolTip(QStringLiteral("Übernehmen"));
  pbUeb_->setWhatsThis(QStringLiteral("tt_cp:ueb"));
  pbClose_ = new tevqKesaPushButton("&Schließen", this);
  pbClose_->setToolTip(QStringLiteral("Fenster schließen"));
  pbClose_->setWhatsThis(QStringLiteral("tt_cp:cancel"));
  pbClose_->setAccel(Qt::Key_F12);
  buttons->addWidget(pbUeb_);
  buttons->addWidget(pbClose_);
  outer->addLayout(buttons);

  connect(cbxFirma_, qOverload<const tevQItem &>(&tevQComboBox::activated), this,
          &tevqKesaPersSelect::on_cbx_firma_activated);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_select(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaPersSelect::on_select);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvCurrentChanged(it); });
  connect(pbUeb_, &QPushButton::clicked, this, &tevqKesaPersSelect::accept);
  connect(pbClose_, &QPushButton::clicked, this, &tevqKesaPersSelect::reject);
  connect(pbClose_, &tevqKesaPushButton::navLeave, pbClose_, &tevqKesaPushButton::fire);
  lv_->setFocus();
  syncButtons();
  QTimer::singleShot(0, this, &tevqKesaPersSelect::init);
}

tevqKesaPersSelect::~tevqKesaPersSelect() = default;

bool tevqKesaPersSelect::hasKey(int fkn) const {
  const Globals *g = kesa->globals();
  return g && g->keyring && keyringGetFirma(g->keyring, fkn);
}

std::vector<tevqKesaPersSelect::FirmaEntry> tevqKesaPersSelect::listFirmen(
    const char *spoolDir, ke_xml_keyring *keyring) {
  std::vector<FirmaEntry> out;
  if (!spoolDir) return out;
  const std::string root = spoolDir;
  for (const std::string &f : persSelectSixDigitDirs(root)) {
    const std::string firmaDir = root + "/" + f;
    const std::vector<std::string> zr = persSelectSixDigitDirs(firmaDir);
    if (zr.empty()) continue;
    const int fkn = atoi(f.c_str());
    out.push_back({fkn, firmaDir + "/" + zr.back(),
                   keyring != nullptr && keyringGetFirma(keyring, fkn) != nullptr});
  }
  return out;
}

void tevqKesaPersSelect::init() {
  if (initCbxFirma() != 0) {
    tevq_err("%s: initCbxFirma() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    reject();
    return;
  }
  syncButtons();
}

int tevqKesaPersSelect::initCbxFirma() {
  const Globals *g = kesa->globals();
  cbxFirma_->clear();
  firmen_ = listFirmen(kesa->spoolDir(), g ? g->keyring : nullptr);
  for (const FirmaEntry &e : firmen_) {
    char key[16];
    snprintf(key, sizeof key, "%06d", e.fkn);
    QString text = QStringLiteral("keine Zugriffsberechtigung");
    if (e.accessible) {
      const char *name = kesa->spool() ? kesa->spool()->firmaName(e.fkn) : nullptr;
      text = QString::fromLatin1(name ? name : "");
    }
    cbxFirma_->insertStrKeyItem(key, text);
  }
  char current[16];
  snprintf(current, sizeof current, "%06d", kesa->currentFkn());
  tevQItem *item = cbxFirma_->getKeyItem(current);
  if (!item || !cbxFirma_->setCurrentKey(current)) {
    tevq_errCode(-1, "%s: syncKey() fails; %s", TEV_LOC, current);
    return 1;
  }
  on_cbx_firma_activated(*item);
  return 0;
}

void tevqKesaPersSelect::on_cbx_firma_activated(const tevQItem &item) {
  const char *key = tevqKesaComboBox::itemKey(&item);
  std::string k = key ? key : item.key();
  const int fkn = atoi(k.substr(0, 6).c_str());
  if (initLv(fkn) != 0) {
    tevq_err("%s: initLv() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    reject();
    return;
  }
  syncButtons();
}

int tevqKesaPersSelect::initLv(int fkn) {
  if (fkn == fkn_) return 0;
  fkn_ = fkn;
  lv_->clear();
  const Globals *g = kesa->globals();
  std::string zrDir;
  for (const FirmaEntry &e : firmen_)
    if (e.fkn == fkn) zrDir = e.zrDir;
  if (zrDir.empty()) {
    tevq_stdInfo("Keine Mitarbeiter für FKN %06d gefunden.", fkn);
    return 0;
  }
  // Without the company's key nothing of it is read, whatever the run mode.
  if (!g || !g->keyring || !keyringGetFirma(g->keyring, fkn)) return 0;
  ++loads_;
  std::vector<std::string> names;
  tev_el_estack *estack = wd_err_anchor();
  if (tevqKesaSpool::listFiles(zrDir.c_str(), &names, estack) != 0) {
    tev_err_push(estack, -1, "%s: listFiles() fails", TEV_LOC);
    return 1;
  }
  std::vector<PersSelectRow> rows;
  auto freeRows = [&rows]() {
    for (PersSelectRow &r : rows) l_xml2_el_personal_free(r.p);
    rows.clear();
  };
  for (const std::string &n : names) {
    if (!persSelectEndsWith(n.c_str(), "p.xml")) continue;
    const std::string path = zrDir + "/" + n;
    ke_xml_personal *doc = personalParse(path.c_str(), fkn, estack);
    if (!doc || !doc->personal) {
      ke_xml_personal_free(doc);
      tev_err_push(estack, -1, "%s: personalParse() fails", TEV_LOC);
      freeRows();
      return 1;
    }
    if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
    l_xml2_el_personal *p = doc->personal;
    doc->personal = nullptr;
    ke_xml_personal_free(doc);
    if (!p->psgrp) {
      // A record without person group is read as the first group.
      if (tevqKesaLog *log = kesa->log())
        log->warning("%s: %s: no PSGRP, group 001 assumed", TEV_LOC, path.c_str());
      ke_xml_set_text(&p->psgrp, "001");
    }
    bool skip = excludedPnr_ > 0 && p->pnr && atoi(p->pnr) == excludedPnr_;
    if (mode_ == 0) skip = skip || p->is_del || !p->name || !p->ang_tt1_2010;
    if (mode_ == 1) skip = skip || !kesa->isPermitted(TEVQ_KESA_PERM_PSGRP, fkn, atoi(p->psgrp));
    if (skip) {
      l_xml2_el_personal_free(p);
      continue;
    }
    QString name = QString::fromLatin1(p->name ? p->name : "");
    if (p->vname) name += QStringLiteral(", ") + QString::fromLatin1(p->vname);
    rows.push_back({p, name});
  }
  const ke_xml_config *cfg = kesa->config();
  const bool byName = !cfg || ke_xml_same_text(cfg->disp_ma_sort, "name");
  std::stable_sort(rows.begin(), rows.end(),
                   [byName](const PersSelectRow &a, const PersSelectRow &b) {
                     if (byName) {
                       const QByteArray x = a.name.toLatin1();
                       const QByteArray y = b.name.toLatin1();
                       return tev_str_coll(x.constData(), y.constData()) < 0;
                     }
                     return atoi(a.p->pnr ? a.p->pnr : "0") < atoi(b.p->pnr ? b.p->pnr : "0");
                   });
  for (PersSelectRow &r : rows) {
    // The number in the six digits of the employee list.
    auto *item = new tevQListViewItem(
        lv_, lv_->topLevelItemCount() ? lv_->topLevelItem(lv_->topLevelItemCount() - 1) : nullptr,
        {QString::fromLatin1(ke_number_shown(r.p->pnr).c_str()), r.name});
    item->setUserData(r.p, l_xml2_el_personal_free);
  }
  rows.clear();
  if (QTreeWidgetItem *first = lv_->topLevelItem(0)) {
    lv_->setCurrentItem(first);
    first->setSelected(true);
  }
  return 0;
}

void tevqKesaPersSelect::syncButtons() {
  // The company is chosen only where it may change; elsewhere it is shown.
  const bool choose = mode_ == 1 && kesa->runMode() == TEVQ_KESA_RUN_INTERACTIVE;
  tevqReadOnlyInput::set(cbxFirma_, !choose);
  cbxFirma_->setEnabled(true);
  pbUeb_->setEnabled(lv_->currentItem() != nullptr);
}

void tevqKesaPersSelect::lvCurrentChanged(QTreeWidgetItem *) { syncButtons(); }

void tevqKesaPersSelect::on_select(QTreeWidgetItem *) {
  if (!lv_->currentItem())
    reject();
  else
    accept();
}

l_xml2_el_personal *tevqKesaPersSelect::getSelected() const {
  auto *item = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  return item ? static_cast<l_xml2_el_personal *>(item->userData()) : nullptr;
}
