/*
 * Prints a change protocol through a QPainter onto A4 pages. kePrintDiffProt opens the print job,
 * writes page header and title, and lets keDiffProtWalk call a PrintSink for the body. The sink
 * keeps a vertical position that moves down with each output and gathers the text of the left and
 * right columns until a line is complete. Page breaks are made by the sink itself once that
 * position passes the lower limit.
 */
#include "kePrintDiffProt.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include "ke_diff_prot_walk.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaPrintFont.h"
#include "tevq_print.h"

namespace {

std::string d2_kePrintDiffProt(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

QString l1(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Positions in points of an A4 page 842 points high.
constexpr int kLeftX = 30;
constexpr int kRightX = 170;
constexpr int kPageNoX = 540;
constexpr int kLineX0 = 25;
constexpr int kLineX1 = 560;
constexpr int kTopY = 40;
constexpr int kBottomY = 830;

// y_ is the baseline of the next output in points. left_ and right_ hold text not yet printed;
// line() prints and clears them, so a row name set once appears only beside its first value.
class PrintSink : public keDiffProtSink {
 public:
  PrintSink(QPrinter &printer, QPainter &painter) : printer_(printer), p_(painter) {
    // Device units per point, cut to six decimals and used for both directions. A device height of
    // 3508 gives 4.166270, so px(30) is 124 after the fraction is dropped.
    scale_ = std::trunc(painter.device()->height() / 842.0 * 1e6) / 1e6;
  }

  // Expects y_ at the top margin: 40 becomes 85 for the first body line. It ends with the 10 point
  // regular font, so text that wraps over a page break goes on in the body font.
  void pageHeader() {
    setFont(6, false);
    text(kLeftX, "t.e.v. Kontorix GmbH");
    text(kPageNoX, "Seite: " + std::to_string(page_));
    ++page_;
    y_ += 45;
    setFont(10, false);
  }
  void title(const std::string &t) {
    setFont(14, true);
    text(kLeftX, "t.e.v.");
    text(kRightX, t);
    y_ += 20;
    setFont(10, false);
  }

  void employeeSection() override {
    y_ += 12;
    // Tested before the section header is drawn, since header() has no page-break test of its own.
    breakTest();
  }
  void employeeHeader(const std::string &kind, const std::string &pnr, const std::string &surname,
                      const std::string &firstName,
                      const std::optional<std::pair<std::string, std::string>> &former,
                      const std::optional<std::string> &recalc) override {
    std::string right = "PNR: " + pnr + "   " + surname + ", " + firstName;
    if (former) right += " (ehemals " + former->first + ", " + former->second + ") ";
    if (recalc) right += ",   " + *recalc;
    header("Personaldaten " + kind, right);
  }
  void companyHeader(const std::string &kind, const std::string &fkn,
                     const std::string &name) override {
    header("Firmendaten " + kind, "FKN: " + fkn + "   " + name);
  }
  void shortCompanyHeader(const std::string &kind, const std::string &fkn) override {
    header("Firmendaten " + kind, "FKN: " + fkn);
  }
  void listRow(const std::string &caption, bool) override {
    separator(1);
    y_ += 5;
    left_ = caption == "Berufsständische Versorgungseinrichtungen"
                ? std::string("Berufs. Versorgungseinrichtung")
                : caption;
    y_ += 10;
    text(kLeftX, left_);
    // Cleared after printing, so the values that follow in this section leave the left column
    // blank.
    left_.clear();
  }
  void generalRow(const std::optional<std::string> &pgrp) override {
    // Without a staff group nothing is printed yet; the word waits in left_ and comes out beside
    // the first value.
    left_ = "Allgemein";
    if (pgrp) {
      right_ = "Personalgruppe: " + *pgrp;
      y_ += 10;
      text(kLeftX, left_);
      text(kRightX, right_);
      left_.clear();
      right_.clear();
      y_ += 12;
    }
  }
  void level1Value(const std::string &name, const std::optional<std::string> &newPart,
                   const std::optional<std::string> &oldPart) override {
    // Assigns, where deeperValue appends: a deeper value may follow a change kind that
    // changeKindPrefix has already put into right_.
    right_ = name + ": " + newPart.value_or("") + oldPart.value_or("");
    line();
  }
  void deeperRowOpen(const std::string &name) override { left_ = name; }
  void changeKindPrefix(const std::string &kind) override { right_ += kind + " "; }
  void dayRange(int first, int last, int mo, char c, const std::string &absence) override {
    right_ += d2_kePrintDiffProt(first) + "." + d2_kePrintDiffProt(mo) + ". ";
    if (last != first) right_ += "bis " + d2_kePrintDiffProt(last) + "." + d2_kePrintDiffProt(mo) + ". ";
    right_ += c == '.' ? std::string("anwesend") : absence;
    line();
  }
  void deeperValue(const std::string &name, bool, const std::optional<std::string> &newPart,
                   const std::optional<std::string> &oldPart) override {
    right_ += name + ": " + newPart.value_or("") + oldPart.value_or("");
    line();
  }

 private:
  int px(int v) const { return static_cast<int>(v * scale_); }
  void setFont(int pt, bool bold) {
    p_.setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Serif, pt, bold));
  }
  void text(int x, const std::string &s) { p_.drawText(px(x), px(y_), l1(s)); }
  void separator(int width) {
    p_.setPen(QPen(Qt::black, width));
    p_.drawLine(px(kLineX0), px(y_), px(kLineX1), px(y_));
  }
  // Moves y_ down by 33 points in all (5, 10, 12 and 6) and drops column text still waiting, so
  // that it cannot slip into the new section.
  void header(const std::string &left, const std::string &right) {
    separator(2);
    y_ += 5;
    setFont(10, true);
    y_ += 10;
    text(kLeftX, left);
    text(kRightX, right);
    left_.clear();
    right_.clear();
    y_ += 12;
    setFont(10, false);
    y_ += 6;
  }
  // A right text wider than its column goes on over further lines (each
  // with the page-break test), so that nothing runs off the page.
  void line() {
    // The width is the difference of two rounded positions, the same ones used for drawing; at a
    // scale of 4.166270 that is 2333 - 708 = 1625 device units.
    std::vector<QString> parts = wrap(l1(right_), px(kLineX1) - px(kRightX));
    // Drawn before the loop, because a page break inside it would move y_ away from the first
    // part.
    text(kLeftX, left_);
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        y_ += 12;
        breakTest();
      }
      p_.drawText(px(kRightX), px(y_), parts[i]);
    }
    left_.clear();
    right_.clear();
    y_ += 12;
    // Tested after moving on, so the next output starts from a valid position: from 825 y_ goes to
    // 837, beyond 830, and a new page begins.
    breakTest();
  }
  // Splits the text with the painter's current font and the metrics of the print device, so the
  // right font must be set beforehand. Words too long for the column are broken anywhere.
  std::vector<QString> wrap(const QString &s, int width) const {
    std::vector<QString> out;
    QTextLayout layout(s, p_.font(), p_.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      // The width must be set before start and length are read, as it decides how much text the
      // line takes.
      l.setLineWidth(width);
      out.push_back(s.mid(l.textStart(), l.textLength()));
    }
    layout.endLayout();
    // At least one part is returned, even for empty text.
    if (out.empty()) out.push_back(QString());
    return out;
  }
  void breakTest() {
    if (y_ <= kBottomY) return;
    printer_.newPage();
    // Must come before pageHeader(), which prints at y_ and moves on from there.
    y_ = kTopY;
    pageHeader();
  }

  QPrinter &printer_;
  QPainter &p_;
  double scale_ = 1.0;
  int y_ = kTopY;
  int page_ = 1;
  std::string left_, right_;
};

}  // namespace

// Returns 0 when the job was opened and closed successfully, otherwise 2. The printer must not be
// null; the title may be.
int kePrintDiffProt(const keDiffProtEnv &env, QPrinter *printer, const struct tev_xml2_diff_prot *prot,
                    const char *title, tev_el_estack *estack) {
  TEV_ASSERT(printer);
  (void)estack;  // nothing of the print-out itself can fail
  QPainter painter;
  // A printer that cannot be opened is told to the clerk here.
  if (!tevqPrintBegin(&painter, printer)) return 2;
  // Created only after the print job has begun, because the constructor reads the height of the
  // painter's device, and an inactive painter has none.
  PrintSink sink(*printer, painter);
  sink.pageHeader();
  // A null or empty title is replaced by one with the period, such as "Änderungsprotokoll
  // 03/2025" for month 3.
  sink.title(title && *title ? std::string(title)
                             : "Änderungsprotokoll   " + d2_kePrintDiffProt(env.mo) + "/" + std::to_string(env.year));
  keDiffProtWalkOpt opt;
  opt.onlyAbsences = false;
  opt.specialFields = false;
  // Takes the entries from keDiffProtCollect, not from keDiffProtOrder as the screen form does,
  // and always includes the days present.
  keDiffProtWalk(env, keDiffProtCollect(env, prot), opt, sink);
  return tevqPrintEnd(&painter, printer) ? 0 : 2;
}

int kePrintDiffProt(tevqKesaIf *kesa, QPrinter *printer, const struct tev_xml2_diff_prot *prot,
                    const char *title) {
  return kePrintDiffProt(keDiffProtEnvOf(kesa), printer, prot, title, wd_err_anchor());
}
