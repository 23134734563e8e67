/*
 * Lets the user pick another company from those in the spool. The constructor builds the list and
 * calls fill(), which adds a row for each permitted company and selects the current one. accept()
 * stores the chosen number in fkn_ before the dialog ends; button, double click and return key all
 * lead there.
 */
#include "tevqKesaFirmaChange.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "tevqColumnFit.h"
#include "tevQListViewItem.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaSpool.h"

tevqKesaFirmaChange::tevqKesaFirmaChange(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "firma_change", true) {
  setWindowTitle(QStringLiteral("Firma wechseln"));
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_firma");
  lv_->setColumnCount(3);
  lv_->setHeaderLabels(
      {QStringLiteral("Firmen-Nr."), QStringLiteral("Name"), QStringLiteral("letzter Zeitraum")});
  lv_->setRootIsDecorated(false);
  // The name takes the width left over; no empty column beside it.
  lv_->setAutoResizeColumn(1);
  lv_->header()->setStretchLastSection(false);
  outer->addWidget(lv_);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  ok_ = new QPushButton(QStringLiteral("&Wechseln"), this);
  ok_->setObjectName(QStringLiteral(":pb_ok"));
  auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  cancel->setObjectName(QStringLiteral(":pb_cancel"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &tevqKesaFirmaChange::accept);
  connect(cancel, &QPushButton::clicked, this, &tevqKesaFirmaChange::reject);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, &tevqKesaFirmaChange::accept);
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaFirmaChange::accept);
  resize(480, 360);
  // Comes last, because fill() needs the list and the button ok_.
  fill();
}

void tevqKesaFirmaChange::fill() {
  lv_->clear();
  tevqKesaSpool *spool = kesa ? kesa->spool() : nullptr;
  if (!spool) return;
  spool->syncNames(0);
  for (const tevqKesaSpoolFkn &c : spool->fknList()) {
    // Companies the user has no right to are not offered.
    if (!kesa->isPermitted(TEVQ_KESA_PERM_FKN, c.fkn)) continue;
    QString last;
    // The last period of the company's list is shown, month 3 of 2024 as "03.2024"; a company
    // without periods gets an empty cell.
    if (!c.zr.empty())
      last = QStringLiteral("%1.%2")
                 .arg(c.zr.back().mo, 2, 10, QLatin1Char('0'))
                 .arg(c.zr.back().year, 4, 10, QLatin1Char('0'));
    auto *item =
        new tevQListViewItem(lv_, {QStringLiteral("%1").arg(c.fkn, 6, 10, QLatin1Char('0')),
                                   QString::fromLatin1(c.name.c_str()), last});
    // The plain number is kept beside the padded text, so select() and accept() need not parse
    // "001234".
    item->setData(0, Qt::UserRole, c.fkn);
  }
  // When the current company is not in the list, the first row is taken, so that a filled list has
  // a selection.
  if (!select(kesa->currentFkn()) && lv_->topLevelItemCount())
    lv_->setCurrentItem(lv_->topLevelItem(0));
  ok_->setEnabled(lv_->topLevelItemCount() > 0);
  // Every number, name and period whole: the list at least as wide as its
  // columns need.
  tevq_fitColumns(lv_, lv_->header());
  // The scroll bar's width is counted in even while it is hidden, so the columns still fit when it
  // appears.
  int need = 2 * lv_->frameWidth() + lv_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < lv_->columnCount(); ++c) need += lv_->columnWidth(c);
  lv_->setMinimumWidth(need);
}

// False when no row has the number, which fill() uses for its fallback.
bool tevqKesaFirmaChange::select(int fkn) {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    if (it->data(0, Qt::UserRole).toInt() == fkn) {
      lv_->selectItem(it);
      return true;
    }
  }
  return false;
}

void tevqKesaFirmaChange::accept() {
  QTreeWidgetItem *it = lv_->currentItem();
  // Without a current row the number becomes 0.
  fkn_ = it ? it->data(0, Qt::UserRole).toInt() : 0;
  tevqKesaDialog::accept();
}
