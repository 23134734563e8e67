/*
 * Builds the info box from widgets at fixed pixel positions. The constructor draws the logo, has
 * buildFacts collect the facts as one rich-text table, and measures that table to enlarge the
 * window before it places the lower line and the close button. buildFacts reads the main program
 * object, its globals and the application, checks each for null, and passes the values through
 * row(); lockHolder decides whether a lock row comes first. The facts are gathered once, so an
 * open box does not follow later changes.
 */
#include "tevqKesaAbout.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>
#include <QtGlobal>
#include <QtMath>

#include <algorithm>

#include "globals.h"
#include "ke_xml_user.h"
#include "mx_const.h"
#include "mx_misc_bg_main_xgen.h"
#include "mx_misc_bv_main_xgen.h"
#include "mx_misc_kk2_main_xgen.h"
#include "tev_estack.h"
#include "tevQApplication.h"
#include "tevQFrame.h"
#include "tevQLabel.h"
#include "tevQPushButton.h"
#include "tevQTextBrowser.h"
#include "tevq_err.h"
#include "tevq_text.h"
#include "tevq_version.h"
#include "tevqKesaIf.h"
#include "win32_registry.h"

namespace {

const char kWebAddress[] = "https://www.kesa-online.de";

// The product logo, drawn once: white letters on the product's blue.
QPixmap makeLogo() {
  QPixmap p(128, 128);
  p.fill(QColor(0, 70, 140));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(44);
  g.setFont(f);
  g.drawText(QRect(0, 10, 128, 70), Qt::AlignCenter, QStringLiteral("KE"));
  f.setPixelSize(18);
  g.setFont(f);
  g.drawText(QRect(0, 78, 128, 36), Qt::AlignCenter, QStringLiteral("Online"));
  return p;
}

// Null becomes an empty string, which row() then shows as a dash, so callers can pass a missing C
// string straight through.
QString text(const char *s) { return s ? QString::fromLatin1(s) : QString(); }

// RELEASE of a reference table: "?" when the table is not loaded.
template <typename T>
QString release(const T *table) {
  // A loaded table whose release is null gives an empty string and so a dash in its row; the
  // question mark is kept for a table that is absent.
  return table ? text(table->release) : QStringLiteral("?");
}

// A directory as the user knows it (the path itself when it has no longer form).
QString displayPath(const char *path) {
  if (!path) return QString();
  const char *shown = win32DisplayPath(path);
  return text(shown ? shown : path);
}

}  // namespace

tevqKesaAbout::tevqKesaAbout(tevqKesaIf *kesa_, QWidget *parent)
    : tevqKesaDialog(parent, kesa_, nullptr, true) {
  logo_ = makeLogo();
  setFixedSize(580, 600);
  setCaption(QStringLiteral("t.e.v. KesaOnline - Info"));

  auto *top = new tevQFrame(this, nullptr);
  top->setGeometry(100, 25, 470, 4);
  top->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  auto *web = new tevQLabel(kWebAddress, this);
  web->setGeometry(100, 35, 230, 15);

  view_ = new tevQTextBrowser(this);
  view_->setGeometry(10, 100, 560, 440);
  view_->setReadOnly(true);
  facts_ = buildFacts();
  view_->setHtml(facts_);
  // The facts take the lines they need in the font shown: the window grows
  // with them (up to the largest window) instead of scrolling the last ones
  // out of view.
  view_->document()->setTextWidth(560 - 2 * view_->frameWidth());
  // The view's frame counts at top and bottom, as the measured height is that of the document
  // alone. With a document 500 high and a frame width of 1, grow is 500 + 2 - 440 = 62: the window
  // becomes 662 high and the view 502. A document that needs less than 440 gives 0, and one that
  // needs more than 630 stops at 190 and scrolls.
  const int grow = std::clamp(
      qCeil(view_->document()->size().height()) + 2 * view_->frameWidth() - 440, 0, 190);
  if (grow > 0) {
    setFixedSize(580, 600 + grow);
    view_->setGeometry(10, 100, 560, 440 + grow);
  }

  // From here on y positions include grow, so the line and the button keep their distance from the
  // view and the window's lower edge.
  auto *bottom = new tevQFrame(this, nullptr);
  bottom->setGeometry(2, 550 + grow, 576, 4);
  bottom->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  close_ = new tevQPushButton("&Schließen", this);
  close_->setGeometry(500, 565 + grow, 70, 25);
  close_->setAccel(Qt::Key_F12);
  close_->setAccel(Qt::Key_F4);
  close_->setAccel(Qt::Key_End);
  close_->setDefault(true);
  close_->setFocus();
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void tevqKesaAbout::paintEvent(QPaintEvent *event) {
  tevqKesaDialog::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The 128 pixel logo is scaled down to 80 x 80 here, which is why the smooth transform is set.
  // It is drawn after the base class has painted, so it lies on top.
  p.drawPixmap(QRect(10, 10, 80, 80), logo_);
}

void tevqKesaAbout::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Going through click() emits the button's clicked signal, so the key takes the same way to
    // accept() as the mouse. The return keeps the base class from handling the key as well.
    close_->click();
    return;
  }
  tevqKesaDialog::keyPressEvent(event);
}

QString tevqKesaAbout::row(const char *caption, const QString &value) {
  // A fact the program does not know reads as a dash, not as a gap.
  return QStringLiteral("<tr><td>") + QString::fromLatin1(caption) + QStringLiteral("</td><td>") +
         (value.isEmpty() ? QStringLiteral("\u2013") : value.toHtmlEscaped()) +
         QStringLiteral("</td></tr>");
}

// Answers 0 without asking for the lock when there is no main program object, no current company
// (number 0) or no active lock module. A failed query is reported and also gives 0, so the box
// still opens, just without the lock row.
long tevqKesaAbout::lockHolder() const {
  if (!kesa || kesa->currentFkn() == 0 || !kesa->isModuleActivate("fkn_lock", -1)) return 0;
  int pid = -1;
  if (kesa->isFirmaLocked(kesa->currentFkn(), &pid) != 0) {
    tevq_err("%s: isFirmaLocked() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return 0;
  }
  // The pid stays at its start value of -1 when the query names no process. The program's own lock
  // is left out too, because the row is meant for a lock held elsewhere.
  if (pid == -1 || pid == kesa->processId()) return 0;
  return pid;
}

QString tevqKesaAbout::buildFacts() const {
  QString t = QStringLiteral("<qt><table>");
  // A result of 0 is false here, so the row appears only for another process.
  if (const long pid = lockHolder())
    t += row("<b>Firma gesperrt durch Prozess:</b>", QString::number(pid));
  t += row("Version:", text(ke_version()));
  // Without a main program object g is null, and the rows below fall back to a dash or a question
  // mark.
  Globals *g = kesa ? kesa->globals() : nullptr;
  t += row("Benutzer:", g && g->user ? text(g->user->name) : QString());
  t += row("Programmstand:", QStringLiteral("%1/%2/Qt-%3 (%4)")
                                 .arg(text(ke_build_id()), text(ke_version_tag()),
                                      text(qVersion()),
                                      QStringLiteral("openssl,curl,curl_https,portal")));
  tevQApplication *app = tevQApplication::instance();
  t += row("UUID:", app ? text(app->uuid()) : QString());
  t += row("Betriebssystem:", text(win32OsDescription()));
  t += row("Locale: ", kesa ? text(kesa->localeName()) : QString());
  t += row("DB Krankenkassen:", release(g ? g->kk2_main : nullptr));
  t += row("DB Berufsgenossenschaften:", release(g ? g->bg_main : nullptr));
  t += row("DB Versorgungseinrichtungen:", release(g ? g->bv_main : nullptr));
  // Unlike the three tables above, this one gets no row at all while it is not loaded.
  if (g && g->famt) t += row("DB Finanzämter:", text(g->famt->version));
  t += row("Programmverzeichnis:", displayPath(kesa ? kesa->keHome() : nullptr));
  t += row("Datenverzeichnis:", displayPath(kesa ? kesa->datHome() : nullptr));
  if (const mx_const *c = kesa ? kesa->currentConst() : nullptr)
    t += row("Konstanten:", QString::asprintf("%04d/%d", c->year, c->l_release));
  t += row("Portalfunktion:", QStringLiteral("vorhanden"));
  return t + QStringLiteral("</table></qt>");
}
