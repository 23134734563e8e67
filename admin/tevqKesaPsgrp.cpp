#include "tevqKesaPsgrp.h"

#include <cstdlib>
#include <cstring>

#include <QFrame>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidgetItem>

#include "ke_xml_firma_lists.h"
#include "tev_mem.h"
#include "tevqKesaDialogNav.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevq_kesa_psgrp_members.h"
#include "tevq_validate_err.h"

namespace {

tevqKesaListView *psgrpDialogList(QWidget *parent, const char *title, int x) {
  auto *lv = new tevqKesaListView(parent);
  lv->setGeometry(x, 60, 140, 180);
  lv->setColumnCount(1);
  lv->setHeaderLabels({QString::fromLatin1(title)});
  lv->setSortingEnabled(false);
  lv->setRootIsDecorated(false);
  lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return lv;
}

void psgrpDialogAddItem(tevqKesaListView *lv, const std::string &name) {
  auto *it = new QTreeWidgetItem(lv, {QString::fromLatin1(name.c_str())});
  if (name == "ke") it->setFlags(it->flags() & ~Qt::ItemIsSelectable);
}

}  // namespace

tevqKesaPsgrp::tevqKesaPsgrp(QWidget *parent, tevqKesaIf *kesa, const xml2_list *groups,
                             const tevq_kesa_user_info *users, const char *loggedIn,
                             const l_xml2_el_psgrp *group)
    : tevqKesaDialog(parent, kesa, "psgrp", true),
      groups_(groups),
      users_(users),
      loggedIn_(loggedIn ? loggedIn : ""),
      isNew_(group == nullptr) {
  setWindowTitle(isNew_ ? QStringLiteral("Personengruppe (Neu)") : QStringLiteral("Personengruppe"));
  setFixedSize(340, 300);
  (new QLabel(QStringLiteral("Nr:"), this))->setGeometry(10, 8, 50, 15);
  leNr_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
  leNr_->setObjectName(QStringLiteral(":le_nr"));
  leNr_->setGeometry(10, 25, 50, 20);
  leNr_->setMaxLength(3);
  leNr_->setReadOnly(!isNew_);
  (new QLabel(QStringLiteral("Name:"), this))->setGeometry(70, 8, 100, 15);
  leName_ = new tevqKesaLineEdit(this, nullptr, tevQLineEdit::Text);
  leName_->setObjectName(QStringLiteral(":le_name"));
  leName_->setGeometry(70, 25, 260, 20);
  leName_->setMaxLength(30);
  lvUser_ = psgrpDialogList(this, "Benutzer-Zugriff:", 10);
  lvKeUser_ = psgrpDialogList(this, "Benutzer-KesaOnline:", 190);
  pbAdd_ = new QPushButton(QStringLiteral("<<"), this);
  pbAdd_->setObjectName(QStringLiteral(":pb_user_add"));
  pbAdd_->setGeometry(155, 115, 30, 25);
  pbDel_ = new QPushButton(QStringLiteral(">>"), this);
  pbDel_->setObjectName(QStringLiteral(":pb_user_del"));
  pbDel_->setGeometry(155, 145, 30, 25);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(2, 250, 336, 4);
  auto *pbCancel = new QPushButton(QStringLiteral("Abbruch"), this);
  pbCancel->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel->setGeometry(180, 265, 70, 25);
  auto *pbOk = new tevqKesaPushButton("Übernehmen", this);
  pbOk->setObjectName(QStringLiteral(":pb_ok"));
  pbOk->setGeometry(260, 265, 70, 25);
  pbOk->setDefault(true);
  // Return goes from number to name and on to "Übernehmen"; End fires it.
  auto *nav = new tevqKesaDialogNav(-1, this);
  leNr_->setNav(nav, 0);
  leName_->setNav(nav, 1);
  pbOk->setNav(nav, 2);
  connect(this, &tevqKesaDialog::navLeave, pbOk, &QPushButton::click);

  connect(lvUser_, &QTreeWidget::itemSelectionChanged, this, &tevqKesaPsgrp::on_lv_selection_changed);
  connect(lvKeUser_, &QTreeWidget::itemSelectionChanged, this,
          &tevqKesaPsgrp::on_lv_selection_changed);
  connect(lvUser_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it, int) { on_lv_user_select(it); });
  connect(lvKeUser_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it, int) { on_lv_ke_user_select(it); });
  // Return in a list moves its chosen users, as a double click does; it does
  // not complete the dialog too.
  for (tevqKesaListView *lv : {lvUser_, lvKeUser_}) lv->setReturnTakesRow(true);
  connect(lvUser_, &tevqKesaListView::returnPressed, this, &tevqKesaPsgrp::on_lv_user_select);
  connect(lvKeUser_, &tevqKesaListView::returnPressed, this, &tevqKesaPsgrp::on_lv_ke_user_select);
  connect(pbAdd_, &QPushButton::clicked, this, &tevqKesaPsgrp::on_pb_user_add);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaPsgrp::on_pb_user_del);
  connect(pbCancel, &QPushButton::clicked, this, &tevqKesaPsgrp::reject);
  connect(pbOk, &QPushButton::clicked, this, &tevqKesaPsgrp::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
          &tevqKesaPsgrp::complete);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &tevqKesaPsgrp::reject);
  initOnlineHelp("psgrp");

  if (group) {
    leNr_->setText(QString::fromLatin1(group->nr ? group->nr : ""));
    leName_->setText(QString::fromLatin1(group->name ? group->name : ""));
  }
  initLv(group);
  updateButtons();
  if (isNew_)
    leNr_->setFocus();
  else
    leName_->setFocus();
  QTimer::singleShot(0, this, &tevqKesaPsgrp::init);
  constructed_ = true;
}

tevqKesaPsgrp::~tevqKesaPsgrp() = default;

void tevqKesaPsgrp::setNr(const char *text) { leNr_->setText(QString::fromLatin1(text ? text : "")); }

void tevqKesaPsgrp::initLv(const l_xml2_el_psgrp *group) {
  lvUser_->clear();
  lvKeUser_->clear();
  for (const std::string &n : psgrpInitMembers(group, loggedIn_.c_str())) psgrpDialogAddItem(lvUser_, n);
  for (const std::string &n : psgrpOtherUsers(users_, group)) psgrpDialogAddItem(lvKeUser_, n);
}

void tevqKesaPsgrp::init() {
  lvUser_->setColumnWidth(0, lvUser_->viewport()->width());
  lvKeUser_->setColumnWidth(0, lvKeUser_->viewport()->width());
}

void tevqKesaPsgrp::updateButtons() {
  const bool root = kesaIf() && kesaIf()->userIsRoot();
  pbDel_->setEnabled(root && !lvUser_->selectedItems().isEmpty());
  pbAdd_->setEnabled(root && !lvKeUser_->selectedItems().isEmpty());
}

void tevqKesaPsgrp::on_lv_selection_changed() { updateButtons(); }

std::vector<std::string> tevqKesaPsgrp::names(const tevqKesaListView *lv) {
  std::vector<std::string> out;
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    out.push_back(lv->topLevelItem(i)->text(0).toLatin1().toStdString());
  return out;
}

void tevqKesaPsgrp::moveSelected(tevqKesaListView *from, tevqKesaListView *to) {
  std::vector<std::string> selected;
  for (QTreeWidgetItem *it : from->selectedItems())
    selected.push_back(it->text(0).toLatin1().toStdString());
  std::vector<std::string> src = names(from), dst = names(to);
  const bool root = kesaIf() && kesaIf()->userIsRoot();
  if (psgrpMoveSelected(&src, &dst, selected, root) > 0) {
    from->clear();
    to->clear();
    for (const std::string &n : src) psgrpDialogAddItem(from, n);
    for (const std::string &n : dst) psgrpDialogAddItem(to, n);
  }
  updateButtons();
}

void tevqKesaPsgrp::on_pb_user_add() { moveSelected(lvKeUser_, lvUser_); }
void tevqKesaPsgrp::on_pb_user_del() { moveSelected(lvUser_, lvKeUser_); }
void tevqKesaPsgrp::on_lv_user_select(QTreeWidgetItem *) { moveSelected(lvUser_, lvKeUser_); }
void tevqKesaPsgrp::on_lv_ke_user_select(QTreeWidgetItem *) { moveSelected(lvKeUser_, lvUser_); }

bool tevqKesaPsgrp::validate() {
  const QString nrText = leNr_->text().trimmed();
  bool isNum = false;
  const int nr = nrText.toInt(&isNum);
  if (nrText.isEmpty() || !isNum || nr < 1) {
    tevq_validate_err(leNr_, "Bitte eine Nummer von 1 bis 999 eingeben.");
    return true;
  }
  if (leName_->text().trimmed().isEmpty()) {
    tevq_validate_err(leName_, "Bitte einen Namen eingeben.");
    return true;
  }
  if (!isNew_) return false;
  if (const l_xml2_el_psgrp *g = psgrpFindNr(groups_, nr)) {
    tevq_validate_err(leNr_, "Personalgruppen-Nummer %s ist bereits vergeben (%s)", g->nr,
                      g->name ? g->name : "");
    return true;
  }
  return false;
}

void tevqKesaPsgrp::complete() {
  if (validate()) return;
  accept();
}

l_xml2_el_psgrp *tevqKesaPsgrp::syncWidgets2XML(l_xml2_el_psgrp *record) {
  const std::string nr = psgrpFormatNr(leNr_->text().trimmed().toInt());
  if (nr.empty()) return nullptr;
  l_xml2_el_psgrp *g =
      record ? record : static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
  tev_free(g->nr);
  g->nr = tev_strdup(nr.c_str());
  tev_free(g->name);
  g->name = tev_strdup(leName_->text().trimmed().toLatin1().constData());
  psgrpStoreMembers(g, names(lvUser_));
  return g;
}
