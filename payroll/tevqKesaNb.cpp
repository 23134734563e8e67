/*
 * Lists the past months of one employee that can be recalculated and makes the file for the month
 * picked. The year shown, year_, drives the list: the arrow buttons change it and init() refills
 * the rows from keNbMonthRows(). Button, double click and Return lead to on_process(), which reads
 * month and year from the current row and calls the static process(). The dialog accepts once a
 * file was made and otherwise stays open for another choice.
 */
#include "tevqKesaNb.h"

#include <QTreeWidgetItem>

#include "ke_nb.h"
#include "ke_ret_held.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQLineEdit.h"
#include "tev_estack.h"
#include "tevqColumnFit.h"
#include "tevqKesaIf.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevq_err.h"

namespace {

constexpr int kFirstYear = 2021;  // the year navigation goes back no further

// Falls back to wd_err_anchor() when there is no tevQApplication, so process() has a stack in
// either case.
tev_el_estack *appStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : wd_err_anchor();
}

}  // namespace

tevqKesaNb::tevqKesaNb(tevqKesaIf *kesa, int pnr, const char *name, bool offerLsum,
                       QWidget *parent)
    : tevqKesaDialog(parent, kesa, "tevqKesaNb", true),
      pnr_(pnr),
      offerLsum_(offerLsum),
      year_(kesa->currentYear()),
      kind_(KE_NB_KIND_NONE) {
  // The month record of the run results the main window holds, unless the
  // opener hands others.
  retSource_ = [kesa](int p, int mo, int year) { return keRetHeldMo(kesa, p, mo, year); };
  setFixedSize(380, 275);
  setWindowTitle(QStringLiteral("Neu-/Nachberechnung %1 ").arg(pnr, 4, 10, QLatin1Char('0')) +
                 QString::fromLatin1(name ? name : ""));

  pbBack_ = new tevqKesaPushButton("<<", this);
  pbBack_->setGeometry(10, 10, 30, 25);
  leYear_ = new tevQLineEdit(this, nullptr, tevQLineEdit::UInt);
  leYear_->setGeometry(45, 10, 100, 25);
  leYear_->setReadOnly(true);
  leYear_->setMaxLength(4);
  pbForward_ = new tevqKesaPushButton(">>", this);
  pbForward_->setGeometry(150, 10, 30, 25);
  pbForward_->setEnabled(false);
  // Without the navigation the list stays on the current year. With 2021 as current year the
  // buttons show but both are disabled, as there is no other year to go to.
  const bool nav = year_ >= kFirstYear && kesa->isModuleActivate("mx2");
  pbBack_->setVisible(nav);
  leYear_->setVisible(nav);
  pbForward_->setVisible(nav);
  pbBack_->setEnabled(year_ > kFirstYear);

  lvMo_ = new tevqKesaListView(this);
  lvMo_->setGeometry(10, 43, 280, 170);
  lvMo_->setHeaderLabels({QStringLiteral("Monat"), QStringLiteral("Jahr"), QStringLiteral("Art")});
  lvMo_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvMo_->setAllColumnsShowFocus(true);
  lvMo_->setRootIsDecorated(false);
  lvMo_->setSortingEnabled(true);
  lvMo_->sortByColumn(0, Qt::DescendingOrder);
  // The window grows until the kinds of recalculation show whole.
  tevq_growWindowWithColumns(lvMo_);

  pbProcess_ = new tevqKesaPushButton("A&nlegen", this);
  pbProcess_->setGeometry(300, 45, 70, 25);
  pbProcess_->setAccel(Qt::Key_F4);
  pbProcess_->setEnabled(false);
  line_ = new tevQFrame(this, nullptr);
  line_->setGeometry(2, 230, 376, 4);
  line_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
  pbCancel_->setGeometry(300, 240, 70, 25);
  pbCancel_->setAccel(Qt::Key_F12);

  connect(lvMo_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *item, QTreeWidgetItem *) { lvMoCurrentChanged(item); });
  connect(lvMo_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { lvMoDoubleClicked(item); });
  connect(lvMo_, &tevqKesaListView::returnPressed, this, &tevqKesaNb::lvMoDoubleClicked);
  connect(pbProcess_, &QPushButton::clicked, this, &tevqKesaNb::on_process);
  connect(pbBack_, &QPushButton::clicked, this, &tevqKesaNb::on_pbback);
  connect(pbForward_, &QPushButton::clicked, this, &tevqKesaNb::on_pbforward);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaNb::reject);
  // Comes last because init() ends in lvMoCurrentChanged(), which needs pbProcess_.
  init();
}

void tevqKesaNb::init() {
  lvMo_->clear();
  leYear_->setValf("%04d", year_);
  if (kesa->spool()) {
    for (const keNbRow &r : keNbMonthRows(*kesa->spool(), kesa->currentFkn(), pnr_,
                                          kesa->currentYear(), kesa->currentMo(), year_,
                                          offerLsum_)) {
      // The month is padded to two digits because the items sort as text: descending, "10" comes
      // before "09", whereas a bare "9" would come before "10".
      auto *item = new QTreeWidgetItem(
          lvMo_, {QStringLiteral("%1").arg(r.mo, 2, 10, QLatin1Char('0')), QString::number(r.year),
                  QString::fromLatin1(r.kind.c_str())});
      // on_process() takes the numbers from here, not from the displayed text.
      item->setData(0, Qt::UserRole, r.mo);
      item->setData(1, Qt::UserRole, r.year);
    }
  }
  lvMo_->sortByColumn(0, Qt::DescendingOrder);
  lvMo_->setCurrentItem(lvMo_->topLevelItem(0));
  // Called directly as well, because an empty list brings no currentItemChanged signal; the button
  // could otherwise stay enabled from the year shown before.
  lvMoCurrentChanged(lvMo_->currentItem());
}

void tevqKesaNb::lvMoCurrentChanged(QTreeWidgetItem *item) { pbProcess_->setEnabled(item != nullptr); }

void tevqKesaNb::lvMoDoubleClicked(QTreeWidgetItem *item) {
  if (item) on_process();
}

void tevqKesaNb::on_process() {
  QTreeWidgetItem *item = lvMo_->currentItem();
  if (!item) return;
  mo_ = item->data(0, Qt::UserRole).toInt();
  const int year = item->data(1, Qt::UserRole).toInt();
  TEVQ_ASSERT(mo_ != 0 && year != 0);
  const ke_xml_ret_personal_mo *ret = retSource_ ? retSource_(pnr_, mo_, year) : nullptr;
  int kind = KE_NB_KIND_NONE;
  // Works on a local kind, so that a failure leaves kind_ as it was. Questions are on here, so the
  // user can still cancel.
  if (process(kesa, pnr_, mo_, year, &kind, offerLsum_, false, true, false, ret, &created_) != 0) {
    tevq_err("%s: process() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  kind_ = kind;
  // Success with KE_NB_KIND_NONE means that the user cancelled: the window stays open.
  if (kind_ != KE_NB_KIND_NONE) accept();
}

// The slot can be called without the button, hence its own guard. From 2023 two steps reach 2021,
// where the button goes off.
void tevqKesaNb::on_pbback() {
  if (year_ <= kFirstYear) return;
  --year_;
  pbBack_->setEnabled(year_ > kFirstYear);
  pbForward_->setEnabled(true);
  init();
}

// Ends at the current year, with which the constructor started: if that is 2023, the step from
// 2022 disables the button.
void tevqKesaNb::on_pbforward() {
  if (year_ >= kesa->currentYear()) return;
  ++year_;
  pbForward_->setEnabled(year_ < kesa->currentYear());
  pbBack_->setEnabled(true);
  init();
}

// Supplies the error stack to keNbProcess() and reduces its result to 0 or 1; kind and created are
// passed straight through for it to fill.
int tevqKesaNb::process(tevqKesaIf *kesa, int pnr, int mo, int year, int *kind, bool offerLsum,
                        bool lsumOnly, bool ask, bool carry, const ke_xml_ret_personal_mo *ret,
                        std::string *created) {
  tev_el_estack *st = appStack();
  if (keNbProcess(kesa, pnr, mo, year, kind, offerLsum, lsumOnly, ask, carry, ret, created, st) !=
      0) {
    tev_err_push(st, -1, "%s: keNbProcess() fails", TEV_LOC);
    return 1;
  }
  return 0;
}
