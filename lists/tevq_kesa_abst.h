#pragma once
// The sum reconciliation "t.e.v. KesaOnline - Summenabstimmung": the sums of
// every wage entry of the current period per wage type and group, a
// drill-down into the entries behind any cell, and from there the way into
// the employee record. Modeless; the main window keeps one and updates it.

#include <QTableWidget>
#include <QTableWidgetItem>

#include <string>

#include "tevqKesaDialog.h"
#include "tevq_kesa_abst_val.h"

class QPainter;
class QPrinter;
class tevqKesaCheckBox;
class tevqKesaPushButton;

// A cell: text, its href and its alignment; never edited. A cell whose href
// begins with 'g' is drawn in red.
class tevqKesaAbstTableItem : public QTableWidgetItem {
 public:
  tevqKesaAbstTableItem(QTableWidget *table, const char *text, int row, int col, const char *href,
                        int alignment);
  tevqKesaAbstTableItem(QTableWidget *table, double value, int row, int col, const char *href,
                        int alignment);
  ~tevqKesaAbstTableItem() override;
  const std::string &href() const { return href_; }
  int alignment() const { return alignment_; }

 private:
  void init(QTableWidget *table, int row, int col);
  std::string href_;
  int alignment_;
};

// A table whose double click and Return/Enter choose the current cell.
class tevqKesaAbstTable : public QTableWidget {
  Q_OBJECT

 public:
  tevqKesaAbstTable(int rows, int cols, QWidget *parent);
  ~tevqKesaAbstTable() override;

 signals:
  void selected(tevqKesaAbstTableItem *item);  // null for an empty cell

 private slots:
  void hdlDoubleClick(int row, int col);

 protected:
  void keyPressEvent(QKeyEvent *e) override;
};

class tevqKesaAbst : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaAbst(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaAbst() override;

  bool constructed() const { return constructed_; }

  // For tests and the print-out.
  tevqKesaAbstTable *overviewTable() const { return tbOverview_; }
  tevqKesaAbstTable *overviewTotals() const { return tbOverviewSum_; }
  tevqKesaAbstTable *drillTable() const { return tbDrill_; }
  tevqKesaAbstTable *drillTotals() const { return tbDrillSum_; }
  tevqKesaCheckBox *computeBox() const { return cbCompute_; }
  tevqKesaCheckBox *bruttoBox() const { return cbBrutto_; }
  tevqKesaPushButton *closeButton() const { return pbClose_; }
  bool drillDownShown() const { return drill_; }

 public slots:
  void doUpdate();
  void init();
  void tbSelected(tevqKesaAbstTableItem *item);
  void cbStdUmsComputeToggled(bool on);
  void complete();
  void cbBruttoToggled(bool on);
  void doPrint();

 public:
  int dispUpdate();
  void dispRow(tevqKesaAbstTable *table, int row, const tevqKesaAbstSum *node);
  void dispLa(const char *href);
  void laNavigate(const char *href);
  void setBruttoMode();
  // Collects a new tree with the dialog's options (0, or 1 with lines pushed).
  int collectVal(tevqKesaAbstSum **tree);
  // Draws the shown view (overview or drill-down with its totals row) page
  // by page; 0.
  int printout(QPainter *painter, QPrinter *printer);

 private:
  void showDrill(bool on);
  // Every column as wide as its title and values (the totals row's too);
  // the text column takes the width left over.
  void fitColumns();

  tevqKesaAbstTable *tbOverview_, *tbOverviewSum_, *tbDrillSum_, *tbDrill_;
  tevqKesaCheckBox *cbCompute_, *cbBrutto_;
  tevqKesaPushButton *pbPrint_, *pbClose_, *pbUpdate_;
  std::string href_;               // the cell whose drill-down is shown
  tevqKesaAbstSum *tree_ = nullptr;
  bool constructed_ = false;
  bool guard_ = false;
  bool drill_ = false;
};
