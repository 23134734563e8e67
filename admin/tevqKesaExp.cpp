#include "tevqKesaExp.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>

#include "tev_file_nofollow.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tevQListViewItem.h"
#include "tevqKesaExpDesc.h"
#include "tevqKesaExpStart.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_exp_desc.h"

namespace {

void freeDesc(void *p) { tevq_kesa_exp_desc_free(p); }

bool exists(const std::string &p) {
  struct stat sb {};
  return stat(p.c_str(), &sb) == 0;
}

tevq_kesa_exp_desc *descOf(QTreeWidgetItem *it) {
  auto *li = dynamic_cast<tevQListViewItem *>(it);
  return li ? static_cast<tevq_kesa_exp_desc *>(li->userData()) : nullptr;
}

void pushStack(tev_el_estack *st) {
  char *t = tev_err_join(st, "\n");
  if (t && *t) tevq_err("%s", t);
  tev_free(t);
}

}  // namespace

tevqKesaExp::tevqKesaExp(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "data_exp", true) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Datenexport"));
  setFixedSize(500, 300);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 480, 200);
  lv_->setColumnCount(1);
  lv_->setHeaderHidden(true);
  lv_->setRootIsDecorated(false);
  lv_->setAutoResizeColumn(0);
  lv_->setSortingEnabled(true);
  lv_->sortByColumn(0, Qt::AscendingOrder);
  pbStart_ = new QPushButton(QStringLiteral("Export starten"), this);
  pbStart_->setObjectName(QStringLiteral(":pb_start"));
  pbStart_->setGeometry(10, 220, 135, 25);
  pbNew_ = new QPushButton(QStringLiteral("Neu"), this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbNew_->setGeometry(260, 220, 70, 25);
  pbEdit_ = new QPushButton(QStringLiteral("Ändern"), this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbEdit_->setGeometry(340, 220, 70, 25);
  pbDel_ = new QPushButton(QStringLiteral("Löschen"), this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  pbDel_->setGeometry(420, 220, 70, 25);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(2, 250, 496, 4);
  auto *pbClose = new QPushButton(QStringLiteral("Schließen"), this);
  pbClose->setGeometry(420, 265, 70, 25);
  connect(pbStart_, &QPushButton::clicked, this, &tevqKesaExp::on_start);
  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaExp::on_new);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaExp::on_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaExp::on_del);
  connect(pbClose, &QPushButton::clicked, this, &tevqKesaExp::complete);
  for (auto key : {Qt::Key_F4, Qt::Key_F12})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &tevqKesaExp::complete);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it, int) { on_lv_select(it); });
  // Return starts the row's export, and does not press the first button too.
  lv_->setReturnTakesRow(true);
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaExp::on_lv_select);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it, QTreeWidgetItem *) { lvCurrentChanged(it); });
  initOnlineHelp("exp");

  if (ldDesc() != 0) {
    tevq_err("%s: ldDesc() fails", TEV_LOC);
    return;
  }
  setButtons();
  lv_->setFocus();
  ok_ = true;
}

tevqKesaExp::~tevqKesaExp() = default;

std::string tevqKesaExp::descPath() const {
  return std::string(kesa->datHome() ? kesa->datHome() : "") + "/etc/" + TEVQ_KESA_EXP_DESC_FILE;
}

std::string tevqKesaExp::templPath() const {
  return std::string(kesa->keHome() ? kesa->keHome() : "") + "/etc/" + TEVQ_KESA_EXP_DESC_TEMPL_FILE;
}

int tevqKesaExp::ldDesc() {
  std::string path = descPath();
  if (!exists(path)) path = templPath();
  if (!exists(path)) {
    initLv(nullptr);
    return 0;
  }
  auto *m = static_cast<tevq_kesa_exp_desc_main *>(tevq_kesa_exp_desc_main_new(nullptr, nullptr));
  tev_el_estack *st = tev_err_new();
  int rc = 0;
  if (tev_xml2_parse(path.c_str(), m, tevq_kesa_exp_desc_main_desc, 0, 0, st) != 0) {
    tev_err_push(st, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    pushStack(st);
    rc = 1;
  } else {
    initLv(m);
  }
  tev_err_free(st);
  tevq_kesa_exp_desc_main_free(m);
  return rc;
}

void tevqKesaExp::initLv(const tevq_kesa_exp_desc_main *m) {
  lv_->clear();
  for (const xml2_list *lp = m ? m->exp_list : nullptr; lp; lp = lp->next) {
    auto *d = static_cast<const tevq_kesa_exp_desc *>(lp->v);
    TEVQ_ASSERT(d != nullptr);
    auto *it = new tevQListViewItem(lv_, {QString::fromLatin1(d->name ? d->name : "")});
    it->setUserData(tevq_kesa_exp_desc_dup(d), freeDesc);
  }
  lv_->sortItems(0, Qt::AscendingOrder);
  if (QTreeWidgetItem *first = lv_->topLevelItem(0)) {
    lv_->setCurrentItem(first);
    first->setSelected(true);
  }
}

int tevqKesaExp::save() {
  const std::string path = descPath();
  tev_el_estack *st = tev_err_new();
  int rc = 0;
  if (lv_->topLevelItemCount() > 0) {
    auto *m = static_cast<tevq_kesa_exp_desc_main *>(tevq_kesa_exp_desc_main_new(nullptr, nullptr));
    for (int i = 0; i < lv_->topLevelItemCount(); ++i)
      tev_xml2_el_list_append(&m->exp_list, descOf(lv_->topLevelItem(i)));
    // Written through the atomic writer: a failure leaves the old file.
    if (tev_xml2_wr(path.c_str(), m, tevq_kesa_exp_desc_main_desc, 0, st) != 0) {
      tev_err_push(st, -1, "%s: tev_xml2_wr() fails", TEV_LOC);
      rc = 1;
    }
    // The descriptions stay with the items.
    tev_xml2_el_list_free(m->exp_list, nullptr);
    m->exp_list = nullptr;
    tevq_kesa_exp_desc_main_free(m);
  } else if (tev_nofollow_unlink(path.c_str()) != 0 && errno != ENOENT && errno != EPERM &&
             errno != EACCES) {
    tev_err_push(st, -1, "%s: %s; %s", TEV_LOC, path.c_str(), std::strerror(errno));
    rc = 1;
  }
  if (rc != 0) pushStack(st);
  tev_err_free(st);
  return rc;
}

void tevqKesaExp::saveAndReport() {
  if (save() != 0) {
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaExp::setButtons() {
  const bool cur = lv_->currentItem() != nullptr;
  pbEdit_->setEnabled(cur);
  pbDel_->setEnabled(cur);
  pbStart_->setEnabled(cur);
}

void tevqKesaExp::on_new() {
  tevqKesaExpDesc dlg(this, kesa, nullptr);
  if (!dlg.ok()) {
    tevq_err("%s: tevqKesaExpDesc constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevq_execDialog(&dlg) == QDialog::Accepted) {
    tevq_kesa_exp_desc *d = dlg.syncWidgets2XML();
    TEVQ_ASSERT(d != nullptr);
    auto *it = new tevQListViewItem(lv_, {QString::fromLatin1(d->name ? d->name : "")});
    it->setUserData(d, freeDesc);
    lv_->setCurrentItem(it);
    it->setSelected(true);
    saveAndReport();
  }
  setButtons();
}

void tevqKesaExp::on_edit() {
  auto *it = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  if (!it) return;
  tevqKesaExpDesc dlg(this, kesa, descOf(it));
  if (!dlg.ok()) {
    tevq_err("%s: tevqKesaExpDesc constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  if (tevq_execDialog(&dlg) == QDialog::Accepted) {
    tevq_kesa_exp_desc *d = dlg.syncWidgets2XML();
    TEVQ_ASSERT(d != nullptr);
    tevq_kesa_exp_desc_free(descOf(it));
    it->setUserData(d, freeDesc);
    it->setText(0, QString::fromLatin1(d->name ? d->name : ""));
    saveAndReport();
  }
  setButtons();
}

void tevqKesaExp::on_del() {
  QTreeWidgetItem *it = lv_->currentItem();
  if (!it) return;
  delete it;
  saveAndReport();
  setButtons();
}

void tevqKesaExp::on_start() { on_lv_select(lv_->currentItem()); }

void tevqKesaExp::on_lv_select(QTreeWidgetItem *item) {
  if (!item || item != lv_->currentItem()) return;
  tevq_kesa_exp_desc *d = descOf(item);
  TEVQ_ASSERT(d != nullptr);
  tevqKesaExpStart dlg(this, kesa, d);
  if (!dlg.ok()) {
    tevq_err("%s: tevqKesaExpStart constructor fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tevq_execDialog(&dlg);
}

void tevqKesaExp::lvCurrentChanged(QTreeWidgetItem *) { setButtons(); }

void tevqKesaExp::complete() { accept(); }
