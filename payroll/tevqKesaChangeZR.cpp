/*
 * Lists the payroll periods found in the current company's spool folder and hands the chosen one
 * back through two int pointers of the caller. The constructor builds the widgets and leaves the
 * reading to init(), which runs once the event loop is reached. Double click, Return in the list
 * and the OK button all end in on_ok(), which parses the row's text back into month and year. The
 * text in column 0 is thus the record of which period a row stands for, so its format and the
 * parsing must change together.
 */
#include "tevqKesaChangeZR.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>

#include "tevqColumnFit.h"
#include "ke_xml_info.h"
#include "tev_estack.h"
#include "tevq_err.h"
#include "tevq_format.h"
#include "tevq_text.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

tevqKesaChangeZR::tevqKesaChangeZR(QWidget *parent, tevqKesaIf *kesa_, int *year, int *month)
    : tevqKesaDialog(parent, kesa_, "zr_change", true), year_(year), month_(month) {
  // on_ok() writes through both pointers without another test, so both are required here and must
  // stay valid while the dialog is open.
  TEVQ_ASSERT(year_ && month_);
  *year_ = -1;
  setFixedSize(400, 310);
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Zeitraum wechseln"));

  lv_ = new QTreeWidget(this);
  lv_->setGeometry(10, 11, 380, 239);
  lv_->setColumnCount(2);
  lv_->setHeaderLabels({QStringLiteral("Zeitraum"), QStringLiteral("Status")});
  lv_->setColumnWidth(0, 60);
  tevq_fitColumns(lv_, lv_->header(), {0});
  lv_->setRootIsDecorated(false);
  lv_->setSelectionMode(QAbstractItemView::SingleSelection);
  lv_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv_->setSortingEnabled(false);
  // The tree holds the focus and gets the key presses first; eventFilter() has to see Return
  // before it does.
  lv_->installEventFilter(this);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { on_doubleClicked(item); });

  line_ = new QFrame(this);
  line_->setFrameShape(QFrame::HLine);
  line_->setFrameShadow(QFrame::Sunken);
  line_->setGeometry(2, 260, 396, 4);

  pbCancel_ = new tevqKesaPushButton("&Abbrechen", this);
  pbCancel_->setObjectName(QStringLiteral(":pb_cancel"));
  pbCancel_->setGeometry(240, 275, 70, 25);
  pbCancel_->setAccel(Qt::Key_F12);
  connect(pbCancel_, &QPushButton::clicked, this, &tevqKesaDialog::reject);

  pbOk_ = new tevqKesaPushButton("&Wechseln", this);
  pbOk_->setObjectName(QStringLiteral(":pb_ok"));
  pbOk_->setGeometry(320, 275, 70, 25);
  pbOk_->setAccel(Qt::Key_F4);
  connect(pbOk_, &QPushButton::clicked, this, &tevqKesaChangeZR::on_ok);

  initAccel();
  lv_->setFocus();
  QTimer::singleShot(0, this, &tevqKesaChangeZR::init);
}

tevqKesaChangeZR::~tevqKesaChangeZR() = default;

QString tevqKesaChangeZR::statusText(const ke_xml_info *info) {
  // A settled period shows as settled even if it was also imported, because complete is tested
  // before ke_export.
  if (info && info->complete)
    return tevq_l1(tevq_format(128, "%s Abgerechnet (am: %s)",
                               info->is_final ? "Endgültig" : "Vorläufig", info->complete));
  if (info && info->ke_export)
    return tevq_l1(tevq_format(128, "Importiert (Daten von t.e.v. am: %s)", info->ke_export));
  return QStringLiteral("Bereit");
}

void tevqKesaChangeZR::init() {
  lv_->clear();
  tevqKesaSpool *spool = kesa ? kesa->spool() : nullptr;
  // Without a spool or with a company number of 0 or less the list stays empty, and on_ok() then
  // leaves the year at -1.
  if (!spool || kesa->currentFkn() <= 0) return;
  const std::string dir = spool->dirName(kesa->currentFkn(), 0, 0);
  // A period folder that a clerk replaced by a link is left out and named
  // in the log, as the company list does.
  std::vector<std::string> refused;
  const std::vector<std::string> names = tevqKesaSpool::periodDirs(dir.c_str(), &refused);
  if (tevqKesaLog *log = kesa->log())
    for (const std::string &text : refused) log->warning("%s", text.c_str());
  for (const std::string &n : names) {
    // The folder name is year then month: "202403" gives "03" and "2024", shown as "03.2024". That
    // makes the seven characters on_ok() expects.
    const QString period = tevq_l1(tevq_format(16, "%2s.%4s", n.substr(4, 2).c_str(),
                                               n.substr(0, 4).c_str()));
    const std::string path = dir + "/" + n + "/" +
                             tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, nullptr);
    ke_xml_info *info = spool->loadInfo(path.c_str(), wd_err_anchor());
    // A period whose info cannot be loaded is reported and left out; the remaining ones are still
    // listed.
    if (!info) {
      tevq_err("%s: tevqKesaSpool::loadInfo() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
      continue;
    }
    auto *item = new QTreeWidgetItem({period, statusText(info)});
    ke_xml_info_free(info);
    // Each row goes in at the top, so names arriving in ascending order end with the newest first,
    // the row preselected below.
    lv_->insertTopLevelItem(0, item);
  }
  tevq_fitColumns(lv_, lv_->header(), {0});
  fitWidth();
  if (lv_->topLevelItemCount() > 0) {
    QTreeWidgetItem *first = lv_->topLevelItem(0);
    lv_->setCurrentItem(first);
    first->setSelected(true);
  }
}

void tevqKesaChangeZR::fitWidth() {
  // QTreeView makes sizeHintForColumn() protected while its base class has it public, hence the
  // cast.
  const int need =
      lv_->columnWidth(0) + static_cast<const QAbstractItemView *>(lv_)->sizeHintForColumn(1);
  const int extra = need - lv_->viewport()->width();
  // With need 420 and a viewport of 376, extra is 44: window, list and line grow by 44 and both
  // buttons move right by 44, which keeps the margins.
  if (extra <= 0) return;
  setFixedSize(width() + extra, height());
  lv_->resize(lv_->width() + extra, lv_->height());
  line_->resize(line_->width() + extra, line_->height());
  for (QWidget *b : {static_cast<QWidget *>(pbCancel_), static_cast<QWidget *>(pbOk_)})
    b->move(b->x() + extra, b->y());
}

void tevqKesaChangeZR::on_ok() {
  QTreeWidgetItem *item = lv_->currentItem();
  if (item) {
    const QString text = item->text(0);
    if (text.size() == 7) {
      *month_ = text.left(2).trimmed().toInt();
      *year_ = text.right(4).trimmed().toInt();
    }
  }
  // Accepted even when no row is current, so the caller must test the year for -1 and not rely on
  // the dialog's result.
  accept();
}

void tevqKesaChangeZR::on_doubleClicked(QTreeWidgetItem *item) {
  // on_ok() reads the current item, so the clicked row is made current first.
  if (item) lv_->setCurrentItem(item);
  on_ok();
}

bool tevqKesaChangeZR::eventFilter(QObject *watched, QEvent *event) {
  if (watched == lv_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      on_ok();
      return true;
    }
  }
  return tevqKesaDialog::eventFilter(watched, event);
}
