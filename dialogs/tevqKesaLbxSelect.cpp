#include "tevqKesaLbxSelect.h"

#include <QTimer>

#include "tevQFrame.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

tevqKesaLbxSelect::tevqKesaLbxSelect(tevqKesaIf *kesa, const char *name)
    : tevqKesaDialog(nullptr, kesa, name, true) {
  setFixedSize(350, 290);
  lv_ = new tevqKesaListView(this);
  lv_->setGeometry(10, 10, 330, 215);
  lv_->setAllColumnsShowFocus(true);
  lv_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *line = new tevQFrame(this, nullptr);
  line->setGeometry(2, 240, 346, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  ueb_ = new tevqKesaPushButton("&Übernehmen", this);
  ueb_->setGeometry(180, 255, 80, 25);
  ueb_->setToolTip(QStringLiteral("Übernehmen"));
  ueb_->setWhatsThis(QStringLiteral("tt_cp:ueb"));
  ueb_->setAccel(Qt::Key_F4);
  ueb_->setEnabled(false);
  close_ = new tevqKesaPushButton("&Schließen", this);
  close_->setGeometry(270, 255, 70, 25);
  close_->setToolTip(QStringLiteral("Fenster schließen"));
  close_->setWhatsThis(QStringLiteral("tt_cp:cancel"));
  close_->setAccel(Qt::Key_F12);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, &tevqKesaLbxSelect::on_select);
  connect(lv_, &tevqKesaListView::returnPressed, this, &tevqKesaLbxSelect::on_select);
  connect(this, &tevqKesaDialog::navLeave, ueb_, &tevqKesaPushButton::fire);
  connect(this, &tevqKesaDialog::navLeave, close_, &tevqKesaPushButton::fire);
  connect(ueb_, &QPushButton::clicked, this, &tevqKesaLbxSelect::on_ueb);
  connect(close_, &QPushButton::clicked, this, &tevqKesaLbxSelect::reject);
  QTimer::singleShot(0, this, &tevqKesaLbxSelect::init);
}

void tevqKesaLbxSelect::on_select(QTreeWidgetItem *) { on_ueb(); }
