/*
 * Builds a modal message box of fixed size from absolute coordinates. The kind picks the title
 * word and the icon, the length of the text picks one of two heights, and a last step enlarges the
 * box when the text needs more room. The static call suits a plain notice; a caller that needs the
 * state of the check box builds the box itself and reads it after the run.
 */
#include "tevqKesaStdDialog.h"

#include <QFrame>

#include <cstring>

#include "tevQApplication.h"
#include "tevQCheckBox.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevQTextEdit.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_icons.h"
#include "tevq_text.h"
#include "tevqKesaBoxFit.h"

namespace {
// CustomizeWindowHint switches off the default window decorations, so just the ones named here are
// asked for.
constexpr Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

tevqKesaStdDialog::tevqKesaStdDialog(QWidget *, int kind, const char *text, bool showCheckBox)
    : tevQDialog(nullptr, nullptr, true, kBoxFlags), kind_(kind) {
  const char *word = nullptr;
  tevq_icon_kind icon = tevq_icon_kind::Info;
  switch (kind) {
    case 1:
      word = "Warnung";
      icon = tevq_icon_kind::Warning;
      break;
    case 2:
    case 4:
      word = "Information";
      break;
    case 3:
      word = "Fehler";
      icon = tevq_icon_kind::Error;
      break;
    default:
      TEVQ_ASSERT(0);
  }
  // The offset goes into the box height and each position below the text. At 99 bytes h is -60:
  // the box is 180 high and the button ends at 170. At 100 bytes h is 0, giving 240 and 230. A
  // null text counts as short.
  const int h = text && std::strlen(text) >= 100 ? 0 : -60;
  setFixedSize(400, 240 + h);
  tevQApplication *app = tevQApplication::instance();
  setWindowTitle((app ? tevq_l1(app->appName()) : QString()) + QStringLiteral(" - ") +
                 tevq_l1(word));

  icon_ = new tevQLabel(this);
  icon_->setGeometry(10, 10, 80, 80);
  icon_->setAlignment(Qt::AlignCenter);
  icon_->setPixmap(tevq_icon(icon));

  text_ = new tevQTextEdit(this);
  text_->setGeometry(100, 10, 290, 175 + h);
  text_->setReadOnly(true);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->setAlignment(Qt::AlignTop);
  text_->setText(tevq_l1(text));

  auto *line = new QFrame(this);
  line->setGeometry(2, 190 + h, 396, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  checkBox_ = new tevQCheckBox("diese Meldung zukünftig nicht mehr anzeigen", this);
  checkBox_->setGeometry(10, 210 + h, 295, 15);
  checkBox_->setVisible(showCheckBox);

  auto *close = new tevQPushButton("Schließen", this);
  close->setGeometry(310, 205 + h, 80, 25);
  close->setAccel(Qt::Key_F12);
  close->setAccel(Qt::Key_F4);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  close->setFocus();
  close_ = close;
  // A long text makes the box lower (and, where the screen is not high
  // enough, wider): the text reads whole.
  if (const QSize grow = tevq_boxTextGrowth(text_); !grow.isNull()) {
    setFixedSize(size() + grow);
    text_->resize(text_->size() + grow);
    // The line only widens, while the button moves by both amounts and so keeps its 10 pixels from
    // the right and bottom edges.
    line->resize(line->width() + grow.width(), line->height());
    line->move(line->x(), line->y() + grow.height());
    checkBox_->move(checkBox_->x(), checkBox_->y() + grow.height());
    close->move(close->pos() + QPoint(grow.width(), grow.height()));
  }
}

// The box has no parent that would delete it, so it is deleted here once the modal run returns.
void tevqKesaStdDialog::execDialog(QWidget *parent, int kind, const char *text) {
  auto *box = new tevqKesaStdDialog(parent, kind, text, false);
  tevq_execDialog(box);
  delete box;
}
