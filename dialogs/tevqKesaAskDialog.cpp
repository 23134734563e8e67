/*
 * Lays out the question box in fixed pixels and then enlarges it in two steps. Button texts settle
 * the width first; only then is the question measured, because its height depends on the width it
 * gets. Each button ends the dialog with its own result code through done(), while F12 goes
 * through reject(). execDialog wraps creation, the modal run and deletion for callers that need
 * just the result.
 */
#include "tevqKesaAskDialog.h"

#include <algorithm>
#include <initializer_list>

#include <QFrame>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevq_execDialog.h"
#include "tevq_icons.h"
#include "tevq_text.h"
#include "tevqKesaAccel.h"
#include "tevqKesaBoxFit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaTextEdit.h"

tevqKesaAskDialog::tevqKesaAskDialog(QWidget *parent, const char *button1, const char *button2,
                                     const char *button3, int focus, const char *text,
                                     bool showCheckBox)
    : tevQDialog(parent, nullptr, true) {
  setFixedSize(400, 230);
  tevQApplication *app = tevQApplication::instance();
  setWindowTitle(QStringLiteral("%1 - %2").arg(app ? tevq_l1(app->appName()) : QString(),
                                               QStringLiteral("Frage")));

  auto *icon = new tevQLabel(this);
  icon->setGeometry(10, 10, 65, 130);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(tevq_icon(tevq_icon_kind::Question));

  text_ = new tevqKesaTextEdit(this);
  text_->setGeometry(85, 10, 305, 130);
  text_->setReadOnly(true);
  text_->setText(tevq_l1(text));

  checkBox_ = new tevqKesaCheckBox("diesen Hinweis zukünftig nicht mehr anzeigen", this);
  checkBox_->setGeometry(85, 150, 305, 15);
  // When hidden, the check box still keeps its strip, so the layout is the same with and without
  // it.
  checkBox_->setVisible(showCheckBox);

  auto *line = new QFrame(this);
  line->setGeometry(2, 175, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  const char *texts[3] = {button1, button2, button3};
  void (tevqKesaAskDialog::*handlers[3])() = {&tevqKesaAskDialog::on_pb1, &tevqKesaAskDialog::on_pb2,
                                            &tevqKesaAskDialog::on_pb3};
  // Three places of at least 120 pixels; a longer button text widens its
  // place and the box with it.
  int x = 10;
  for (int i = 0; i < 3; ++i) {
    int w = 120;
    if (texts[i]) {
      // The "@" is only a mark: it is skipped for the caption and leaves the button visible but
      // disabled.
      const bool disabled = texts[i][0] == '@';
      // The push button takes its Alt accelerator from the "&" of its text.
      auto *pb = new tevqKesaPushButton(disabled ? texts[i] + 1 : texts[i], this);
      w = std::max(w, pb->sizeHint().width());
      pb->setGeometry(x, 190, w, 30);
      pb->setEnabled(!disabled);
      connect(pb, &QPushButton::clicked, this, handlers[i]);
      buttons_[i] = pb;
    }
    x += w + 10;
  }
  const int width = std::max(400, x);
  if (width > 400) {
    setFixedSize(width, 230);
    text_->resize(width - 95, text_->height());
    line->resize(width - 4, line->height());
  }
  // A long question makes the box lower (and, where the screen is not high
  // enough, wider): the question reads whole.
  if (const QSize grow = tevq_boxTextGrowth(text_); !grow.isNull()) {
    // The growth applies to box and text alike, and what lies below the text moves down by the
    // same height. With a growth of 0 x 60 the box becomes 290 high and the buttons move from y
    // 190 to 250. Places without a button are null and are skipped.
    setFixedSize(size() + grow);
    text_->resize(text_->size() + grow);
    line->resize(line->width() + grow.width(), line->height());
    for (QWidget *below : std::initializer_list<QWidget *>{checkBox_, line, buttons_[0], buttons_[1], buttons_[2]})
      if (below) below->move(below->x(), below->y() + grow.height());
  }
  // A focus number whose button was not made is ignored, like one out of range.
  if (focus >= 1 && focus <= 3 && buttons_[focus - 1]) buttons_[focus - 1]->setFocus();
  accel_ = new tevqKesaAccel(this, [this](int) { reject(); });
  accel_->insert(Qt::Key_F12, 1);
}

int tevqKesaAskDialog::execDialog(QWidget *parent, const char *button1, const char *button2,
                                  const char *button3, int focus, const char *text) {
  auto *box = new tevqKesaAskDialog(parent, button1, button2, button3, focus, text, false);
  // The result is taken before the box is deleted, since done() ends the dialog but does not by
  // itself free it.
  int r = tevq_execDialog(box);
  delete box;
  return r;
}

// Codes from 10 up stay clear of QDialog's own Rejected (0) and Accepted (1).
void tevqKesaAskDialog::on_pb1() { done(10); }
void tevqKesaAskDialog::on_pb2() { done(11); }
void tevqKesaAskDialog::on_pb3() { done(12); }
