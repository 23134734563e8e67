#include "tevqKesaInfo.h"

#include "tevQFrame.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tevq_execDialog.h"
#include "tevqKesaIf.h"

tevqKesaInfo::tevqKesaInfo(tevqKesaIf *kesa_, const QString &title, const QString &text)
    : tevqKesaDialog(nullptr, kesa_, "info", true) {
  setFixedSize(400, 400);
  setCaption(title);

  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 10, 380, 330);
  browser_->setReadOnly(true);
  browser_->setHtml(text);

  auto *line = new tevQFrame(this);
  line->setGeometry(2, 350, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  close_ = new tevQPushButton("&Schließen", this);
  close_->setGeometry(320, 365, 70, 25);
  close_->setAccel(Qt::Key_F12);
  close_->setAccel(Qt::Key_F4);
  connect(close_, &QPushButton::clicked, this, &tevqKesaInfo::accept);
  close_->setFocus();
}

void tevqKesaInfo::showInfo(tevqKesaIf *kesa, const QString &title, const QString &text) {
  tevqKesaInfo box(kesa, title, text);
  tevq_execDialog(&box);
  box.close();
}
