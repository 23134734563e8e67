/*
 * Paints the check's messages downwards from a cursor y_, kept in units of a page 842 high and
 * turned into device pixels only when something is drawn. keKPrintProt skips the heading entries
 * while walking the list and looks up each message's heading by its locator, so a heading is
 * painted just before the first message under it. Message texts are wrapped twice: by characters
 * in keKPreparePrint, then by measured width in Painter::fit. A new page starts only in breakTest,
 * which is called between blocks, so a block stays on the page it began on.
 */
#include "ke_k_print.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QRegularExpression>

#include "ke_xml_k.h"
#include "ke_xml_text_value.h"
#include "tev_mem.h"
#include "tev_text.h"
#include "tevqKesaPrintFont.h"

namespace {

constexpr int kTopYKPrint = 40;
// A block may still start while y_ is below this value; breakTest compares nothing else.
constexpr int kBottomYKPrint = 801;
constexpr int kLineX0KPrint = 25;
constexpr int kLineX1KPrint = 560;
constexpr int kLeftXKPrint = 30;
constexpr int kTextX = 170;
constexpr int kCodeX = 130;
constexpr int kPageNoXKPrint = 500;

// The character references of the list's texts.
QString unescape(QString s) {
  // One to five digits: a longer reference is left as it stands.
  static const QRegularExpression num(QStringLiteral("&#(\\d{1,5});"));
  QString out;
  qsizetype last = 0;
  for (auto it = num.globalMatch(s); it.hasNext();) {
    auto m = it.next();
    out += s.mid(last, m.capturedStart() - last);
    out += QChar(m.captured(1).toInt());
    last = m.capturedEnd();
  }
  // The rest after the last reference, or the whole text when there was none.
  out += s.mid(last);
  out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  // Must come last: "&amp;lt;" has to end as "&lt;", and resolving "&amp;" earlier would turn it
  // into "<".
  out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return out;
}

// The inverted greediness makes ".*" take the shortest match, so "@a@ and @b@" gives "a and b" and
// not "a@ and @b". An "@" without a partner stays.
QString noMarkers(const QString &s) {
  static const QRegularExpression at(QStringLiteral("@(.*)@"),
                                     QRegularExpression::InvertedGreedinessOption);
  QString out = s;
  out.replace(at, QStringLiteral("\\1"));
  return out;
}

// Borrows painter and printer, and holds the cursor and the page count. Each drawing method leaves
// y_ where the next block goes on, so the order of calls is the order on paper.
class Painter {
 public:
  Painter(QPainter *p, QPrinter *printer) : p_(p), printer_(printer) {
    // Device pixels per unit, cut to six decimals: a device 3508 pixels high gives 4.166270. The
    // same factor serves both directions.
    unit_ = std::trunc(p->device()->height() / 842.0 * 1e6) / 1e6;
    head();
  }
  int pages() const { return page_; }

  // Follows the head of the first page, which leaves y_ at 55: the lines come at 60 and 87, the
  // text at 75, and the next block starts from 137.
  void title(int fkn, int mo, int year) {
    font(14, true);
    y_ += 5;
    line(2);
    y_ += 15;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%6d  Kontrolle: Hinweis-/Fehlerprotokoll  %02d. %04d", fkn, mo,
                  year);
    text(kLeftXKPrint, QString::fromLatin1(buf));
    y_ += 12;
    line(2);
    y_ += 50;
  }
  void heading(const char *t) {
    font(10, true);
    line(1);
    y_ += 15;
    text(kLeftXKPrint, unescape(noMarkers(QString::fromLatin1(t ? t : ""))));
    y_ += 12;
    line(1);
    y_ += 10;
    // The heading has moved y_ on by 37 since the caller's test, so the room is tested again
    // before its message.
    breakTest();
  }
  // Expects the caller to have run breakTest, as it never changes the page itself. With n lines
  // after fit, y_ moves on by 11 + 15n: 26 for one line, 56 for three.
  void message(const QString &label, const QString &code, bool bold, const QStringList &lines) {
    font(10, bold);
    y_ += 5;
    text(kLeftXKPrint, label);
    text(kCodeX, code);
    y_ += 12;
    // Goes back up so that the text starts beside label and code instead of below them.
    y_ -= 18;
    // Has to be set before fit, which measures with the painter's current font.
    font(10, false);
    for (const QString &l : fit(lines)) {
      y_ += 3;
      text(kTextX, l);
      y_ += 12;
    }
    y_ += 12;
  }
  void breakTest() {
    if (y_ < kBottomYKPrint) return;
    printer_->newPage();
    ++page_;
    // Page number and cursor must be set before head, which prints the one and draws at the other.
    y_ = kTopYKPrint;
    head();
  }

 private:
  // Cuts towards zero: with a unit of 4.166270, 170 becomes 708.
  int px(int v) const { return static_cast<int>(v * unit_); }
  // Lines too wide for the room right of the text column are broken again
  // (at a blank where there is one), so that no text runs off the page.
  QStringList fit(const QStringList &lines) const {
    // Metrics for the painter's own device; those of a screen would not match the widths on the
    // printer.
    const QFontMetrics fm(p_->font(), p_->device());
    const int room = p_->device()->width() - px(kTextX) - px(10);
    QStringList out;
    for (QString l : lines) {
      // A single character is never broken further, and without room nothing is, so the loop ends.
      while (room > 0 && l.size() > 1 && fm.horizontalAdvance(l) > room) {
        qsizetype n = l.size() - 1;
        while (n > 1 && fm.horizontalAdvance(l.left(n)) > room) --n;
        // Looks one character past the part that fits: in "abc def" with n = 3 the blank at 3 is
        // found and "abc" stays whole. A blank at 0 is not used, as the piece before it would be
        // empty.
        const qsizetype blank = l.left(n + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > 0) n = blank;
        out << l.left(n);
        l = l.mid(n).trimmed();
      }
      out << l;
    }
    return out;
  }
  void font(int pt, bool bold) {
    p_->setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Serif, pt, bold));
  }
  void text(int x, const QString &s) { p_->drawText(px(x), px(y_), s); }
  void line(int width) {
    p_->setPen(QPen(Qt::black, width));
    p_->drawLine(px(kLineX0KPrint), px(y_), px(kLineX1KPrint), px(y_));
  }
  void head() {
    font(6, false);
    text(kLeftXKPrint, QStringLiteral("t.e.v. Kontorix GmbH"));
    text(kPageNoXKPrint, QStringLiteral("Seite: %1").arg(page_));
    y_ += 15;
  }

  QPainter *p_;
  QPrinter *printer_;
  double unit_ = 1.0;
  int y_ = kTopYKPrint;
  int page_ = 1;
};

}  // namespace

bool keKPreparePrint(const QString &text, int width, QStringList &lines) {
  if (width < 1) return false;
  lines.clear();
  // Anchors keep their words (single or double quoted targets alike).
  static const QRegularExpression anchor(QStringLiteral("<a[^>]*>(.*)</a>"),
                                         QRegularExpression::InvertedGreedinessOption);
  QString s = text;
  s.replace(anchor, QStringLiteral("\\1"));
  // The markers go first, so that an "@" written as "&#64;" is kept as text. For the same reason
  // the anchors were taken out before "&lt;" could turn into a "<".
  s = unescape(noMarkers(s));
  const QByteArray l1 = s.toLatin1();
  char **wrapped = tev_str_wrap(l1.constData(), width, width, 0);
  for (char **w = wrapped; w && *w; ++w) lines << QString::fromLatin1(*w);
  tev_strv_free2(wrapped);
  return true;
}

int keKPrintProt(QPainter *painter, QPrinter *printer, const ke_xml_k *list, int fkn, int mo,
                 int year, const mx_const * /*constants*/) {
  TEV_ASSERT(painter && printer && list);
  Painter pr(painter, printer);
  pr.title(fkn, mo, year);
  // The heading painted last, compared by pointer: messages in a row under the same heading get it
  // once.
  const ke_xml_k_msg *last = nullptr;
  for (const xml2_list *lp = list->msg_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *m = static_cast<const ke_xml_k_msg *>(lp->v);
    TEV_ASSERT(m->type);
    if (ke_xml_same_text(m->type, KE_K_TYPE_HEADING)) continue;
    // Every message starts on a page with room left, also within one
    // employee's messages.
    pr.breakTest();
    if (m->locator) {
      const ke_xml_k_msg *h = ke_xml_k_heading(list, m->locator);
      if (h && h != last) {
        pr.heading(h->text);
        last = h;
      }
    }
    QStringList lines;
    keKPreparePrint(QString::fromLatin1(m->text ? m->text : ""), 80, lines);
    if (m->id) {
      const int code = std::atoi(m->id);
      // The label follows the message's type, as the view shows it: a hint
      // stays a hint also when its code is one that still allows a
      // provisional run.
      const bool hint = ke_xml_same_text(m->type, KE_K_TYPE_HINT);
      const bool error = !hint && (ke_xml_same_text(m->type, KE_K_TYPE_ERROR) ||
                                   ke_xml_same_text(m->type, KE_K_TYPE_STOP));
      // A message with a code must be a hint, an error or a stop; one without a code is painted
      // without label and its type is not looked at.
      TEV_ASSERT(hint || error);
      char buf[16];
      // At least three digits: "7" is shown as 007.
      std::snprintf(buf, sizeof buf, "%03d", code);
      // Label and code in columns of their own (a tab's width depends on
      // the printer's resolution).
      pr.message(QString::fromLatin1(error ? "Fehler: " : "Hinweis: "), QString::fromLatin1(buf),
                 error, lines);
    } else {
      pr.message(QString(), QString(), false, lines);
    }
  }
  pr.breakTest();
  // Counting starts at 1, so an empty list gives 1: the page with head and title.
  return pr.pages();
}
