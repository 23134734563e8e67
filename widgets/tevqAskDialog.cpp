/*
 * Builds a modal question box of fixed size with up to three buttons and reports the choice as the
 * dialog's result code. A button's place in the arguments decides its position, its id in the
 * focus ring and its code: 10, 11 or 12. The left and right arrow keys move the focus along ring_,
 * and F12 rejects the dialog.
 */
#include "tevqAskDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QShortcut>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevq_icons.h"
#include "tevq_text.h"
#include "tevqKbdNavigateSeq.h"

namespace {
// CustomizeWindowHint drops the default title bar hints, so only those listed here apply.
constexpr Qt::WindowFlags kBoxFlagsTevqAskDialog =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;
}

tevqAskDialog::tevqAskDialog(const char *button1, const char *button2, const char *button3,
                             int def, const char *text)
    : tevQDialog(nullptr, nullptr, true, kBoxFlagsTevqAskDialog) {
  tevQApplication *app = tevQApplication::instance();
  setWindowTitle(QStringLiteral("%1 - %2").arg(app ? tevq_l1(app->appName()) : QString(),
                                               QStringLiteral("Frage")));
  setFixedSize(400, 200);
  ring_ = newKbdNavigateSeq("");

  auto *icon = new tevQLabel(this);
  icon->setGeometry(10, 10, 65, 130);
  icon->setFrameStyle(QFrame::NoFrame);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(tevq_icon(tevq_icon_kind::Question));

  text_ = new tevQLabel(text ? text : "", this);
  text_->setGeometry(85, 10, 305, 130);
  text_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setWordWrap(true);

  auto *line = new QFrame(this);
  line->setGeometry(2, 150, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  const char *texts[3] = {button1, button2, button3};
  // Each button is 120 wide with a gap of 10: the first spans 10 to 130, the next starts at 140,
  // and the third ends at 390 of 400.
  const int xs[3] = {10, 140, 270};
  void (tevqAskDialog::*handlers[3])() = {&tevqAskDialog::pb1Clicked, &tevqAskDialog::pb2Clicked,
                                       &tevqAskDialog::pb3Clicked};
  for (int i = 0; i < 3; ++i) {
    // A null text leaves its place empty; the other buttons keep their positions and codes.
    if (!texts[i]) continue;
    // A leading "@" marks a disabled button and is not shown: "@Nein" gives a greyed "Nein".
    bool disabled = texts[i][0] == '@';
    auto *pb = new tevQPushButton(disabled ? texts[i] + 1 : texts[i], this);
    pb->setGeometry(xs[i], 160, 120, 30);
    pb->setAutoDefault(true);
    pb->setKeyReturnEnabled(false);  // auto-default already presses on Return
    if (disabled) pb->setEnabled(false);
    connect(pb, &QPushButton::clicked, this, handlers[i]);
    ring_->add(pb, i + 1);
    buttons_[i] = pb;
  }
  // def counts from 1; a value outside 1 to 3, or one naming an absent button, sets no default
  // here.
  if (def >= 1 && def <= 3 && buttons_[def - 1]) {
    buttons_[def - 1]->setDefault(true);
    buttons_[def - 1]->setFocus();
  }
  auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(f12, &QShortcut::activated, this, &QDialog::reject);
}

// These codes stay apart from QDialog's own 0 for rejected and 1 for accepted, so F12 cannot be
// mistaken for a button.
void tevqAskDialog::pb1Clicked() { done(10); }
void tevqAskDialog::pb2Clicked() { done(11); }
void tevqAskDialog::pb3Clicked() { done(12); }

void tevqAskDialog::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    QWidget *focus = QApplication::focusWidget();
    QWidget *to = event->key() == Qt::Key_Left ? ring_->prev(focus) : ring_->next(focus);
    if (to) to->setFocus();
    // The arrow key ends here even when the ring offers no target.
    return;
  }
  tevQDialog::keyPressEvent(event);
}
