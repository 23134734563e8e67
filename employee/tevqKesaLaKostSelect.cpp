/*
 * Shows a copy of the rows of the cost-split list and lets the user pick one of them. The
 * constructor builds the widgets and then fills the list once through init(). Button, double click
 * and Return all end in accept(), after which the caller reads getSelected(). The rows point to
 * records of the list dialog, so that dialog and its rows must outlive this one.
 */
#include "tevqKesaLaKostSelect.h"

#include <cstdlib>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ke_xml_personal_lists.h"
#include "tevQListViewItem.h"
#include "tevqKesaListView.h"
#include "tevqKesaPersLaKost.h"
#include "tevqKesaPushButton.h"
#include "tevq_err.h"

tevqKesaLaKostSelect::tevqKesaLaKostSelect(tevqKesaPersLaKost *list, int la)
    : tevqKesaDialog(list, list ? list->kesaIf() : nullptr, "la_kost_select", true),
      list_(list),
      la_(la) {
  setWindowTitle(QStringLiteral("Aufteilung von Lohnart kopieren"));
  resize(700, 270);
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_la_kost_select");
  lv_->setColumnCount(7);
  // Two named columns and five for the splits make up the seven that are set above and copied in
  // init().
  QStringList headers{QStringLiteral("LA"), QStringLiteral("Bezeichnung")};
  for (int i = 0; i < 5; ++i) headers << QStringLiteral("KST / %");
  lv_->setHeaderLabels(headers);
  lv_->setRootIsDecorated(false);
  lv_->setAutoResizeColumn(1);
  outer->addWidget(lv_);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  pbTake_ = new tevqKesaPushButton("Übernehmen", this);
  pbTake_->setToolTip(QStringLiteral("Kostenstellenaufteilung übernehmen"));
  pbTake_->setWhatsThis(QStringLiteral("la_kost_select:pb_copy"));
  auto *close = new tevqKesaPushButton("Schließen", this);
  close->setToolTip(QStringLiteral("Fenster schließen"));
  close->setWhatsThis(QStringLiteral("la_kost_select:pb_ok"));
  buttons->addWidget(pbTake_);
  buttons->addWidget(close);
  outer->addLayout(buttons);
  connect(pbTake_, &QPushButton::clicked, this, &tevqKesaLaKostSelect::accept);
  connect(close, &QPushButton::clicked, this, &tevqKesaLaKostSelect::reject);
  connect(this, &tevqKesaDialog::navLeave, close, &QPushButton::click);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *it) { on_select(it); });
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaLaKostSelect::on_select);
  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *it) { lvCurrentChanged(it); });
  connect(lv_, &tevqKesaListView::navLeave, this, &tevqKesaDialog::hdlNavLeave);
  // The rows are there before the dialog runs: its list is a snapshot of
  // the list dialog as it stands now.
  init();
  ok_ = true;
}

// Needs the list dialog: the constructor tolerates null only up to this call, where the assertion
// stops it.
void tevqKesaLaKostSelect::init() {
  lvCurrentChanged(lv_->currentItem());
  TEVQ_ASSERT(list_);
  lv_->clear();
  tevqKesaListView *src = list_->listView();
  for (int i = 0; i < src->topLevelItemCount(); ++i) {
    QTreeWidgetItem *from = src->topLevelItem(i);
    l_xml2_el_personal_la_kost *r = tevqKesaPersLaKost::recordOf(from);
    TEVQ_ASSERT(r);
    // Compared as numbers, so leading zeros do not matter: "0100" is left out for 100. A record
    // without a wage type stays in the list, and with -1 nothing is left out.
    if (la_ > 0 && r->la && atoi(r->la) == la_) continue;
    auto *item = new tevQListViewItem(lv_);
    // The row refers to the list dialog's record; it does not free it.
    item->setUserData(r, nullptr);
    for (int c = 0; c < 7; ++c) item->setText(c, from->text(c));
  }
  // Sets the button once more for the filled list, since without a current row there is nothing to
  // take.
  lvCurrentChanged(lv_->currentItem());
}

// The row is not passed on; getSelected() reads the current one.
void tevqKesaLaKostSelect::on_select(QTreeWidgetItem *) { accept(); }

void tevqKesaLaKostSelect::lvCurrentChanged(QTreeWidgetItem *item) {
  pbTake_->setEnabled(item != nullptr);
}

l_xml2_el_personal_la_kost *tevqKesaLaKostSelect::getSelected() const {
  QTreeWidgetItem *cur = lv_->currentItem();
  if (!cur) return nullptr;
  l_xml2_el_personal_la_kost *r = tevqKesaPersLaKost::recordOf(cur);
  TEVQ_ASSERT(r);
  return r;
}
