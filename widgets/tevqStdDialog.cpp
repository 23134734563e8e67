/*
 * Builds a message box of fixed size wholly in its constructor, its children at set positions
 * rather than in a layout. The text goes in first at the default width of 350, since its longest
 * word decides the final width; the line and the button are then placed from that width. The child
 * widgets have the dialog as their parent, so Qt deletes them with it.
 */
#include "tevqStdDialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

#include "tevQApplication.h"
#include "tevQLabel.h"
#include "tevQPixmap.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tevq_icons.h"
#include "tevq_text.h"

namespace {
constexpr Qt::WindowFlags kBoxFlagsTevqStdDialog =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;
}

tevqStdDialog::tevqStdDialog(int kind, const char *text)
    : tevQDialog(nullptr, nullptr, true, kBoxFlagsTevqStdDialog), kind_(kind) {
  tevQApplication *app = tevQApplication::instance();
  QString appName = app ? tevq_l1(app->appName()) : QString();
  const char *what = kind == 1 ? "Warnung" : kind == 3 ? "Fehler" : "Info";
  setWindowTitle(appName + QStringLiteral(" - ") + tevq_l1(what));
  setFixedSize(350, 230);

  // A kind other than 1 and 3 falls through to the information icon, as it does for the title and
  // the file name.
  tevq_icon_kind ik = kind == 1   ? tevq_icon_kind::Warning
                      : kind == 3 ? tevq_icon_kind::Error
                                  : tevq_icon_kind::Info;
  QPixmap pm = tevq_icon(ik);
  // The file is tried only when tevq_icon gives nothing. With neither, icon_ stays null and the
  // text keeps its place at x = 100.
  if (pm.isNull()) {
    tevQPixmap file;
    const char *name = kind == 1 ? "tevq_warn.xpm" : kind == 3 ? "tevq_error2.xpm" : "tevq_info.xpm";
    if (file.load(name)) pm = file;
  }
  if (!pm.isNull()) {
    icon_ = new tevQLabel(this);
    icon_->setGeometry(10, 10, 80, 100);
    icon_->setFrameStyle(QFrame::NoFrame);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setPixmap(pm);
  }

  text_ = new tevQTextBrowser(this);
  text_->setGeometry(100, 10, 240, 150);
  QString t = tevq_l1(text);
  if (!t.isEmpty() && !t.startsWith(u'<')) t = QStringLiteral("<qt>") + t + QStringLiteral("</qt>");
  text_->setText(t);

  // A path (a file's name in the data directory) or another long word is
  // shown whole on its line: the box grows as wide as that word needs, up
  // to the screen's width.
  int width = 350;
  {
    const QTextDocument *doc = text_->document();
    // The scroll bar's width is taken off even while the bar is hidden, so the word still fits
    // once a long text brings it up.
    const int inner = text_->width() - 2 * text_->frameWidth() -
                      2 * qCeil(doc->documentMargin()) - text_->verticalScrollBar()->sizeHint().width();
    const QFontMetrics fm(doc->defaultFont());
    int need = 0;
    for (const QString &word : doc->toPlainText().split(QRegularExpression(QStringLiteral("\\s+"))))
      need = std::max(need, fm.horizontalAdvance(word));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() - 40 : 1000;
    // A longest word of 300 where 200 fit asks for 350 + 300 - 200 + 4 = 454. The inner max keeps
    // the box from going below 350 on a narrow screen.
    if (need > inner) width = std::min(350 + need - inner + 4, std::max(350, most));
  }
  if (width != 350) {
    setFixedSize(width, 230);
    text_->setGeometry(100, 10, width - 110, 150);
  }

  auto *line = new QFrame(this);
  line->setGeometry(2, 175, width - 4, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  close_ = new tevQPushButton("&Schließen", this);
  close_->setGeometry(width - 80, 190, 70, 30);
  close_->setDefault(true);
  close_->setAccel(Qt::Key_F12);
  close_->setAccel(Qt::Key_F4);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  close_->setFocus();
}
