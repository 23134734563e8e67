// The print-out of the sum reconciliation: the view on screen as a grid of
// framed cells, in points of a page 842 points high.

#include <QFont>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>

#include "tev_num.h"
#include "tevq_execDialog.h"
#include "tevq_kesa_abst.h"
#include "tevqKesaPrintFont.h"
#include "tevq_print.h"

namespace {

// The text box sits 2 points inside its frame on each side, so a 30-point frame holds 26 points of
// text. align goes to drawText as Qt flags: 1 is left, 2 is right.
struct AbstPrintCol {
  int frameX, frameW, textX, textW, align;
};

constexpr AbstPrintCol kAbstPrintOverview[6] = {
    {0, 30, 2, 26, 1},     {30, 149, 32, 145, 1}, {179, 60, 181, 56, 2},
    {239, 90, 241, 86, 2}, {329, 90, 331, 86, 2}, {419, 90, 421, 86, 2}};
constexpr AbstPrintCol kAbstPrintDrill[8] = {
    {0, 30, 2, 26, 1},     {30, 37, 32, 33, 1},   {67, 30, 69, 26, 1},   {97, 130, 99, 126, 1},
    {227, 50, 229, 46, 2}, {277, 80, 279, 76, 2}, {357, 80, 359, 76, 2}, {437, 80, 439, 76, 2}};
// The second cell spans columns 1 to 3 of the drill-down (37 + 30 + 130 = 197), so the number
// cells from 227 on line up with the columns above.
constexpr AbstPrintCol kAbstPrintDrillSum[6] = {
    {0, 30, 2, 26, 1},     {30, 197, 32, 193, 1}, {227, 50, 229, 46, 2},
    {277, 80, 279, 76, 2}, {357, 80, 359, 76, 2}, {437, 80, 439, 76, 2}};

constexpr int kAbstPrintLeft = 20;
constexpr int kAbstPrintTop = 50;
constexpr int kAbstPrintRowH = 18;

class AbstPrintPage {
 public:
  AbstPrintPage(QPainter *p, QPrinter *printer) : p_(p) {
    // Factor from points to device units: a printer height of 1684 gives 2, so an 18-point row
    // becomes 36 units.
    s_ = tev_dbl_trunc(6, printer->height() / 842.0);
  }
  long d(int k) const { return tev_dbl_to_long(k * s_); }
  void header() {
    p_->setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 12, true));
    p_->drawText(int(d(kAbstPrintLeft)), int(d(kAbstPrintTop)), QStringLiteral("Summenabstimmung"));
    p_->setFont(tevqKesaPrintFont(tevqKesaPrintFamily::Sans, 10));
    char buf[32];
    snprintf(buf, sizeof buf, "Seite: %3d", ++page_);
    p_->drawText(int(d(kAbstPrintLeft) + d(470)), int(d(kAbstPrintTop)), QString::fromLatin1(buf));
  }
  void cell(int y, const AbstPrintCol &c, const QString &text) {
    const int top = int(d(kAbstPrintTop) + d(y));
    p_->drawRect(int(d(kAbstPrintLeft) + d(c.frameX)), top, int(d(c.frameW)),
                 int(d(kAbstPrintRowH)));
    p_->drawText(int(d(kAbstPrintLeft) + d(c.textX)), top, int(d(c.textW)),
                 int(d(kAbstPrintRowH)), c.align, text);
  }

 private:
  QPainter *p_;
  double s_ = 1.0;
  int page_ = 0;
};

// A cell without an item still gets its frame, with no text in it.
QString abstPrintText(QTableWidget *t, int r, int c) {
  QTableWidgetItem *i = t->item(r, c);
  return i ? i->text() : QString();
}

}  // namespace

void tevqKesaAbst::doPrint() {
  QPrinter printer(QPrinter::ScreenResolution);
  QPrintDialog dialog(&printer, this);
  if (tevq_execDialog(&dialog) != QDialog::Accepted) return;
  QPainter painter;
  if (!tevqPrintBegin(&painter, &printer)) return;
  printout(&painter, &printer);
  tevqPrintEnd(&painter, &printer);
}

int tevqKesaAbst::printout(QPainter *painter, QPrinter *printer) {
  AbstPrintPage page(painter, printer);
  painter->setPen(Qt::black);
  page.header();
  const bool overview = !drill_;
  QTableWidget *table = overview ? static_cast<QTableWidget *>(tbOverview_) : tbDrill_;
  QTableWidget *totals = overview ? static_cast<QTableWidget *>(tbOverviewSum_) : tbDrillSum_;
  const AbstPrintCol *cols = overview ? kAbstPrintOverview : kAbstPrintDrill;
  const AbstPrintCol *sumCols = overview ? kAbstPrintOverview : kAbstPrintDrillSum;
  // n also indexes cols, so the table must not have more columns than its layout: 6 for the
  // overview, 8 for the drill-down.
  const int n = table->columnCount();
  int y = 20;
  for (int r = 0; r < table->rowCount(); ++r) {
    // y is 20 only at the top of a page, so the titles are repeated on each page that gets a row.
    if (y == 20) {
      for (int c = 0; c < n; ++c) {
        QTableWidgetItem *h = table->horizontalHeaderItem(c);
        page.cell(y, cols[c], h ? h->text() : QString());
      }
      y += kAbstPrintRowH;
    }
    for (int c = 0; c < n; ++c) page.cell(y, cols[c], abstPrintText(table, r, c));
    y += kAbstPrintRowH;
    // The titles leave y at 38, so the 37th row brings it to 704 and forces the break. With 36
    // rows y is 686, and the totals row, one blank row further down, ends at 50 + 704 + 18 = 772,
    // inside the 842 points.
    if (y > 700) {
      printer->newPage();
      page.header();
      y = 20;
    }
  }
  y += kAbstPrintRowH;
  for (int c = 0; c < 6; ++c) page.cell(y, sumCols[c], abstPrintText(totals, 0, c));
  return 0;
}
