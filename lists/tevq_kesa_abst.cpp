/*
 * Shows the wage sums of a tree built by collectVal(), as an overview of groups and single wage
 * types with a drill-down into the values behind a chosen cell. dispUpdate() rebuilds the tree and
 * fills the overview. dispRow() gives its cells a short href, which tbSelected() hands to dispLa()
 * to filter the same tree; inside the drill-down it goes to laNavigate(), which opens the place of
 * the value. doUpdate() saves first, then rebuilds what is shown. While guard_ is set, check boxes
 * changed by the program start no update.
 */
#include "tevq_kesa_abst.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tevqColumnFit.h"
#include "ke_k_nav.h"
#include "ke_xml_config.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_num.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaIf.h"
#include "tevqKesaPushButton.h"
#include "tevQApplication.h"
#include "tevq_err.h"

namespace {

tev_el_estack *abstAppStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : nullptr;
}

void abstBusy(bool on) {
  if (tevQApplication *app = tevQApplication::instance()) app->setBusy(on);
}

// Left or right, vertically centred: Qt 3 wrote them 65 and 66, which in
// Qt 6 put the text at the bottom of its cell.
constexpr int kAbstAlignText = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kAbstAlignNum = Qt::AlignRight | Qt::AlignVCenter;

// Rows as high as a line of the table's font, as in every list of the
// program (the style's default row is twice that at a desktop's font).
void abstRowHeight(tevqKesaAbstTable *t) {
  QHeaderView *rows = t->verticalHeader();
  rows->setMinimumSectionSize(0);
  rows->setDefaultSectionSize(t->fontMetrics().height() + 6);
}

void abstSetupTable(tevqKesaAbstTable *t, const char *const *labels, const int *widths, int n) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << QString::fromLatin1(labels[i]);
  t->setHorizontalHeaderLabels(l);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->horizontalHeader()->setSectionsMovable(false);
  // The scroll bar is shown even for short lists, so the viewport keeps its width and fitColumns()
  // has the same space to share out for few and many rows.
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  abstRowHeight(t);
  for (int i = 0; i < n; ++i)
    if (widths[i] > 0) t->setColumnWidth(i, widths[i]);
}

void abstSetupTotals(tevqKesaAbstTable *t) {
  abstRowHeight(t);
  t->verticalHeader()->hide();
  // The one row of totals takes the table's height, whatever the font.
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  t->horizontalHeader()->hide();
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Every value of the tree in tree order.
template <typename F>
void abstForEachVal(const tevqKesaAbstSum *tree, F f) {
  for (const tevqKesaAbstSum *g = tree; g; g = g->next)
    for (const tevqKesaAbstSum *n = g->children; n; n = n->next)
      for (const tevqKesaAbstVal *v = n->valChildren; v; v = v->next) f(v);
}

}  // namespace

// --- cells and tables ------------------------------------------------------------------

tevqKesaAbstTableItem::tevqKesaAbstTableItem(QTableWidget *table, const char *text, int row,
                                             int col, const char *href, int alignment)
    : QTableWidgetItem(QString::fromLatin1(text ? text : "")),
      href_(href ? href : ""),
      alignment_(alignment) {
  init(table, row, col);
}

tevqKesaAbstTableItem::tevqKesaAbstTableItem(QTableWidget *table, double value, int row, int col,
                                             const char *href, int alignment)
    : href_(href ? href : ""), alignment_(alignment) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.2f", value);
  // Shown to the clerk (and printed) in German notation.
  setText(QString::fromLatin1(tev_str_thousands(buf)));
  init(table, row, col);
}

tevqKesaAbstTableItem::~tevqKesaAbstTableItem() = default;

void tevqKesaAbstTableItem::init(QTableWidget *table, int row, int col) {
  setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  setTextAlignment(alignment_);
  // An href starting with g marks a sum: the group rows of the overview and the subtotals of the
  // drill-down appear in red.
  if (!href_.empty() && href_[0] == 'g') setForeground(Qt::red);
  if (row != -1) table->setItem(row, col, this);
}

tevqKesaAbstTable::tevqKesaAbstTable(int rows, int cols, QWidget *parent)
    : QTableWidget(rows, cols, parent) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTableWidget::cellDoubleClicked, this, &tevqKesaAbstTable::hdlDoubleClick);
}

tevqKesaAbstTable::~tevqKesaAbstTable() = default;

void tevqKesaAbstTable::hdlDoubleClick(int row, int col) {
  // item() is null for a cell that was left blank, so the signal can carry null, which
  // tbSelected() drops.
  emit selected(dynamic_cast<tevqKesaAbstTableItem *>(item(row, col)));
}

void tevqKesaAbstTable::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    emit selected(dynamic_cast<tevqKesaAbstTableItem *>(item(currentRow(), currentColumn())));
    e->ignore();
    return;
  }
  QTableWidget::keyPressEvent(e);
}

// --- the dialog ------------------------------------------------------------------------

tevqKesaAbst::tevqKesaAbst(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "abst", false) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Summenabstimmung"));
  setFixedSize(650, 500);

  static const char *const kOverviewLabels[] = {"LA", "Bezeichnung", "Stunden", "Umsatz",
                                                "Fix/Stamm", "Gesamt"};
  static const int kOverviewWidths[] = {30, -1, 60, 90, 90, 90};
  static const char *const kDrillLabels[] = {"PNR",    "Monat",  "LA",        "Bezeichnung",
                                             "Stunden", "Umsatz", "Fix/Stamm", "Gesamt"};
  static const int kDrillWidths[] = {40, 40, 30, -1, 60, 90, 90, 90};

  // Overview and drill-down lie at the same place, each with its own row of totals; showDrill()
  // shows one pair and hides the other.
  tbOverview_ = new tevqKesaAbstTable(0, 6, this);
  tbOverview_->setGeometry(10, 10, 630, 395);
  abstSetupTable(tbOverview_, kOverviewLabels, kOverviewWidths, 6);
  tbOverviewSum_ = new tevqKesaAbstTable(1, 6, this);
  tbOverviewSum_->setGeometry(10, 410, 630, 25);
  abstSetupTotals(tbOverviewSum_);
  tbDrillSum_ = new tevqKesaAbstTable(1, 6, this);
  tbDrillSum_->setGeometry(10, 410, 630, 25);
  abstSetupTotals(tbDrillSum_);
  tbDrill_ = new tevqKesaAbstTable(0, 8, this);
  tbDrill_->setGeometry(10, 10, 630, 395);
  abstSetupTable(tbDrill_, kDrillLabels, kDrillWidths, 8);
  tbDrill_->hide();
  tbDrillSum_->hide();

  auto *line = new QFrame(this);
  line->setGeometry(2, 445, 646, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  cbBrutto_ = new tevqKesaCheckBox("&Bruttoermittlung", this);
  cbBrutto_->setObjectName(QStringLiteral(":cb_brutto"));
  cbBrutto_->setGeometry(10, 455, 120, 20);
  cbCompute_ = new tevqKesaCheckBox("&Umsatz aus Stundensatz und Zuschlägen berechnen", this);
  cbCompute_->setObjectName(QStringLiteral(":cb_std_ums_compute"));
  cbCompute_->setGeometry(10, 475, 325, 20);
  pbPrint_ = new tevqKesaPushButton("&Drucken", this);
  pbPrint_->setObjectName(QStringLiteral(":pb_print"));
  pbPrint_->setGeometry(405, 465, 65, 25);
  pbUpdate_ = new tevqKesaPushButton("&Aktuallisieren", this);
  pbUpdate_->setObjectName(QStringLiteral(":pb_update"));
  pbUpdate_->setGeometry(475, 465, 90, 25);
  pbClose_ = new tevqKesaPushButton("&Schließen", this);
  pbClose_->setObjectName(QStringLiteral(":pb_close"));
  pbClose_->setGeometry(570, 465, 70, 25);
  initOnlineHelp("summ");
  // The help button goes with the buttons, clear of the check boxes.
  if (QPushButton *help = helpButton()) help->setGeometry(340, 465, 60, 25);
  // F11 updates; F4 and F12 close (or go back from the drill-down). The
  // buttons keep their Alt mnemonics.
  auto *scUpdate = new QShortcut(QKeySequence(Qt::Key_F11), this);
  connect(scUpdate, &QShortcut::activated, pbUpdate_, &QAbstractButton::click);
  for (Qt::Key k : {Qt::Key_F4, Qt::Key_F12}) {
    auto *sc = new QShortcut(QKeySequence(k), this);
    connect(sc, &QShortcut::activated, pbClose_, &QAbstractButton::click);
  }

  for (tevqKesaAbstTable *t : {tbOverview_, tbOverviewSum_, tbDrill_, tbDrillSum_})
    connect(t, &tevqKesaAbstTable::selected, this, &tevqKesaAbst::tbSelected);
  connect(cbCompute_, &QAbstractButton::toggled, this, &tevqKesaAbst::cbStdUmsComputeToggled);
  connect(cbBrutto_, &QAbstractButton::toggled, this, &tevqKesaAbst::cbBruttoToggled);
  connect(pbUpdate_, &QAbstractButton::clicked, this, &tevqKesaAbst::doUpdate);
  connect(pbClose_, &QAbstractButton::clicked, this, &tevqKesaAbst::complete);
  connect(pbPrint_, &QAbstractButton::clicked, this, &tevqKesaAbst::doPrint);

  // init() is run by the event loop after the constructor has finished, so the first collecting of
  // data does not take place during construction.
  QTimer::singleShot(0, this, &tevqKesaAbst::init);
  const ke_xml_config *cfg = kesa->config();
  if (cfg && ke_xml_same_text(cfg->fl_disp_abst_br, "1")) {
    // The guard keeps setChecked() from reaching doUpdate(), which would save and collect data
    // while the constructor is still running. setBruttoMode() is therefore called directly, and it
    // clears the guard at its end.
    guard_ = true;
    cbBrutto_->setChecked(true);
    setBruttoMode();
  }
  constructed_ = true;
}

tevqKesaAbst::~tevqKesaAbst() { abstSumListFree(tree_); }

int tevqKesaAbst::collectVal(tevqKesaAbstSum **tree) {
  tevqKesaAbstOptions o;
  o.brutto = cbBrutto_->isChecked();
  o.compute = cbCompute_->isChecked();
  // The leading :: reaches the free function; the plain name would find this method instead.
  return ::collectVal(kesaIf(), o, tree, abstAppStack());
}

void tevqKesaAbst::init() {
  for (tevqKesaAbstTable *t : {tbOverviewSum_, tbDrillSum_})
    t->setFixedHeight(t->rowHeight(0) + 4);
  if (dispUpdate() != 0) {
    tevq_err("%s: dispUpdate() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  tbOverview_->setFocus();
}

void tevqKesaAbst::fitColumns() {
  // The totals rows start from the list's widths, not from Qt's default
  // width of a column, which would widen the list's narrow columns.
  for (tevqKesaAbstTable *t : {tbOverviewSum_, tbDrillSum_})
    for (int c = 0; c < 6; ++c) t->setColumnWidth(c, tbOverview_->columnWidth(c));
  QHeaderView *totals = tbOverviewSum_->horizontalHeader();
  tevq_fitColumns(tbOverview_, tbOverview_->horizontalHeader(), {0, 2, 3, 4, 5});
  tevq_fitColumns(tbOverviewSum_, totals, {0, 2, 3, 4, 5});
  tevq_fitColumns(tbDrillSum_, tbDrillSum_->horizontalHeader(), {0, 2, 3, 4, 5});
  // The three tables have fitted their own figures; now the widest result counts, so that a sum
  // longer than its entries still has room: widths of 60, 75 and 70 give 75.
  for (int c : {0, 2, 3, 4, 5}) {
    const int w = std::max({tbOverview_->columnWidth(c), tbOverviewSum_->columnWidth(c),
                            tbDrillSum_->columnWidth(c)});
    tbOverview_->setColumnWidth(c, w);
  }
  // The name column takes what the figures leave. With a viewport of 600 and the others at 30, 60,
  // 90, 90 and 90, that is 600 - 360 = 240; if less than 60 is left, it still gets 60.
  int w = tbOverview_->viewport()->width();
  for (int c : {0, 2, 3, 4, 5}) w -= tbOverview_->columnWidth(c);
  tbOverview_->setColumnWidth(1, std::max(w, 60));
  tevq_fitColumns(tbOverview_, tbOverview_->horizontalHeader(), {1});
  tevq_fitColumns(tbDrill_, tbDrill_->horizontalHeader(), {0, 1, 2, 4, 5, 6, 7});
  w = tbDrill_->viewport()->width();
  for (int c : {0, 1, 2, 4, 5, 6, 7}) w -= tbDrill_->columnWidth(c);
  tbDrill_->setColumnWidth(3, std::max(w, 60));
  tevq_fitColumns(tbDrill_, tbDrill_->horizontalHeader(), {3});
  // Copied again because the widths of the list have changed since the first copy, and the sums
  // have to stand below the columns they add up.
  for (tevqKesaAbstTable *t : {tbOverviewSum_, tbDrillSum_})
    for (int c = 0; c < 6; ++c) t->setColumnWidth(c, tbOverview_->columnWidth(c));
  // The totals end where the list's cells do, at its scroll bar: a totals
  // row under the bar read as wider than the list.
  const int cells = tbOverview_->width() - tbOverview_->verticalScrollBar()->sizeHint().width();
  for (tevqKesaAbstTable *t : {tbOverviewSum_, tbDrillSum_}) t->setMaximumWidth(std::max(cells, 1));
}

int tevqKesaAbst::dispUpdate() {
  // The old tree goes before the new one is built, and tree_ stays null until collecting succeeds.
  // After a failure there is thus no pointer to freed nodes, and a drill-down finds no values.
  abstSumListFree(tree_);
  tree_ = nullptr;
  abstBusy(true);
  tevqKesaAbstSum *tree = nullptr;
  const int rc = collectVal(&tree);
  abstBusy(false);
  if (rc != 0) {
    tevq_err("%s: collectVal() fails", TEV_LOC);
    return 1;
  }
  tree_ = tree;
  int rows = 0;
  for (const tevqKesaAbstSum *g = tree_; g; g = g->next) {
    ++rows;
    for (const tevqKesaAbstSum *n = g->children; n; n = n->next) ++rows;
  }
  // Going through 0 removes the old items. Otherwise a cell whose figure is now zero would keep
  // the old one, as dispRow() creates nothing for a zero.
  tbOverview_->setRowCount(0);
  tbOverview_->setRowCount(rows);
  tevqKesaAbstSum total{};
  total.key = -1;
  int row = 0;
  for (const tevqKesaAbstSum *g = tree_; g; g = g->next) {
    for (const tevqKesaAbstSum *n = g->children; n; n = n->next) dispRow(tbOverview_, row++, n);
    dispRow(tbOverview_, row++, g);
    // Adding the groups alone is enough, since a group node holds the sums of its members; adding
    // the members as well would double the total.
    total.hours += g->hours;
    total.ums += g->ums;
    total.fix += g->fix;
  }
  dispRow(tbOverviewSum_, 0, &total);
  fitColumns();
  return 0;
}

void tevqKesaAbst::dispRow(tevqKesaAbstTable *table, int row, const tevqKesaAbstSum *node) {
  char prefix[32], text[64], href[40];
  // Key -1 marks the grand total, which has a table of one row to itself; the row passed in is
  // replaced by 0.
  if (node->key == -1) {
    table->setRowCount(0);
    table->setRowCount(1);
    snprintf(prefix, sizeof prefix, "%c00", 't');
    row = 0;
  } else {
    // The href is a letter, a key of three digits and the column, which dispLa() takes apart
    // again: wage type 100 in column 3 gives u1003, group 10 gives g0103. The grand total has t00
    // and the column, such as t003.
    snprintf(prefix, sizeof prefix, "%c%03d", node->group ? 'g' : 'u', node->key);
  }
  // The cells share one buffer, which works because an item copies the text before the next call
  // overwrites it.
  auto cellHref = [&](int col) {
    snprintf(href, sizeof href, "%s%d", prefix, col);
    return href;
  };
  if (node->key == -1) {
    new tevqKesaAbstTableItem(table, "", row, 0, cellHref(0), kAbstAlignText);
    new tevqKesaAbstTableItem(table, "Gesamt", row, 1, cellHref(1), kAbstAlignText);
  } else if (node->group) {
    // Groups go by the last two digits: key 20 reads x20-x29. Wage type 099 counts with group 0,
    // so groups 0 and 90 need titles of their own.
    if (node->key == 0)
      snprintf(text, sizeof text, "Gesamt 099, x00-x09");
    else if (node->key == 90)
      snprintf(text, sizeof text, "Gesamt x90-x98");
    else
      snprintf(text, sizeof text, "Gesamt x%02d-x%02d", node->key, node->key + 9);
    new tevqKesaAbstTableItem(table, "", row, 0, cellHref(0), kAbstAlignText);
    auto *title = new tevqKesaAbstTableItem(table, text, row, 1, cellHref(1), kAbstAlignText);
    // What the group's short title stands for.
    if (node->key == 0)
      snprintf(text, sizeof text, "Lohnarten mit den Endziffern 00 bis 09 und Lohnart 099");
    else if (node->key == 90)
      snprintf(text, sizeof text, "Lohnarten mit den Endziffern 90 bis 99 (ohne Lohnart 099)");
    else
      snprintf(text, sizeof text, "Lohnarten mit den Endziffern %02d bis %02d", node->key,
               node->key + 9);
    title->setToolTip(QString::fromLatin1(text));
  } else {
    snprintf(text, sizeof text, "%03d", node->key);
    new tevqKesaAbstTableItem(table, text, row, 0, cellHref(0), kAbstAlignText);
    new tevqKesaAbstTableItem(table, kesaIf()->getLaText(node->key), row, 1, cellHref(1),
                              kAbstAlignText);
  }
  const double vals[4] = {node->hours, node->ums, node->fix, node->ums + node->fix};
  // A zero leaves its cell without an item, so the cell looks blank and a double click on it leads
  // nowhere.
  for (int i = 0; i < 4; ++i)
    if (!tev_dbl_equal(vals[i], 0.0))
      new tevqKesaAbstTableItem(table, vals[i], row, 2 + i, cellHref(2 + i), kAbstAlignNum);
}

void tevqKesaAbst::showDrill(bool on) {
  drill_ = on;
  tbOverview_->setVisible(!on);
  tbOverviewSum_->setVisible(!on);
  tbDrill_->setVisible(on);
  tbDrillSum_->setVisible(on);
  pbClose_->setText(on ? "&Zurück" : "&Schließen");
  (on ? tbDrill_ : tbOverview_)->setFocus();
}

void tevqKesaAbst::tbSelected(tevqKesaAbstTableItem *item) {
  if (!item || item->href().empty()) return;
  if (!drill_) {
    // The href is remembered so that doUpdate() can build the same drill-down again from a new
    // tree.
    href_ = item->href();
    dispLa(href_.c_str());
  } else {
    laNavigate(item->href().c_str());
  }
}

void tevqKesaAbst::dispLa(const char *href) {
  showDrill(true);
  const std::string h = href ? href : "";
  if (h.size() < 2) return;
  const char type = h[0];
  // For g0103 this gives type g, number 10 from 010, and column 3. The column must be a single
  // digit, as just the last character is read. For type t the number plays no part.
  const int number = atoi(h.substr(1, 3).c_str());
  const int col = h.back() - '0';

  // The store grows as needed: no drill-down is cut.
  std::vector<const tevqKesaAbstVal *> kept;
  tevqKesaAbstSum total{};
  total.key = -1;
  // Type t lets the values of all wage types through. Column 2 keeps values with hours, column 3
  // amounts that are not fixed and column 4 fixed ones; the other columns filter nothing more, so
  // the name or the sum shows all that lies behind the row.
  abstForEachVal(tree_, [&](const tevqKesaAbstVal *v) {
    if (type == 'g' && abstGroupKey(v->la) != number) return;
    if (type == 'u' && v->la != number) return;
    const bool hasAmount = !tev_dbl_equal(v->amount, 0.0);
    if (col == 2 && tev_dbl_equal(v->hours, 0.0)) return;
    if (col == 3 && !(v->fix == 0 && hasAmount)) return;
    if (col == 4 && !(v->fix == 1 && hasAmount)) return;
    kept.push_back(v);
    total.hours += v->hours;
    (v->fix ? total.fix : total.ums) += v->amount;
  });
  // The loop below compares a row just with the one before it, so the order decides where cells
  // stay blank and subtotals fall. Values that compare equal keep their tree order.
  std::stable_sort(kept.begin(), kept.end(), [](const tevqKesaAbstVal *a, const tevqKesaAbstVal *b) {
    return abstValCompare(&a, &b) < 0;
  });

  const bool brutto = cbBrutto_->isChecked();
  const int curMo = kesaIf()->currentMo();
  tbDrill_->setRowCount(0);
  tbDrill_->setRowCount(static_cast<int>(kept.size()));
  int r = 0;
  double s = 0.0;
  // The table starts with one row for each value and grows by one with each subtotal, so r, which
  // counts both, stays in range.
  auto subtotal = [&] {
    tbDrill_->setRowCount(tbDrill_->rowCount() + 1);
    new tevqKesaAbstTableItem(tbDrill_, "Gesamt", r, 3, "g", kAbstAlignText);
    new tevqKesaAbstTableItem(tbDrill_, s, r, 7, "g", kAbstAlignNum);
    ++r;
    s = 0.0;
  };
  char text[64], rowHref[96], cellHref[128];
  for (size_t i = 0; i < kept.size(); ++i) {
    const tevqKesaAbstVal *v = kept[i];
    const tevqKesaAbstVal *prev = i ? kept[i - 1] : nullptr;
    // In gross mode the subtotal is written before v is added, so it covers the rows up to the
    // change of person or month; the last block gets its own after the loop.
    if (brutto && prev && (prev->pnr != v->pnr || prev->mo != v->mo)) subtotal();
    s += v->amount;
    // Builds the path for laNavigate() behind the letter l. For pnr 42 it is
    // lPERSONAL>PERSONAL#0042, and a value of kind 1 in month 3 adds >NE#03.
    snprintf(rowHref, sizeof rowHref, "%c%s%s%s%s%04d", 'l', "PERSONAL", ">", "PERSONAL", "#",
             v->pnr);
    if (v->kind != 0) {
      const size_t len = strlen(rowHref);
      snprintf(rowHref + len, sizeof rowHref - len, "%s%s%s%02d", ">",
               v->kind == 2 ? "NA" : "NE", "#", v->mo);
    }
    if (!prev || prev->pnr != v->pnr) {
      snprintf(text, sizeof text, "%04d", v->pnr);
      new tevqKesaAbstTableItem(tbDrill_, text, r, 0, rowHref, kAbstAlignText);
    }
    // The month is left blank when it repeats the row above and is the current one; a month other
    // than the current one is printed on each row, so such entries stay recognisable.
    if (!prev || prev->mo != v->mo || v->mo != curMo) {
      snprintf(text, sizeof text, "%02d", v->mo);
      new tevqKesaAbstTableItem(tbDrill_, text, r, 1, rowHref, kAbstAlignText);
    }
    snprintf(text, sizeof text, "%03d", v->la);
    new tevqKesaAbstTableItem(tbDrill_, text, r, 2, rowHref, kAbstAlignText);
    if (!prev || prev->pnr != v->pnr || prev->la != v->la)
      new tevqKesaAbstTableItem(tbDrill_, kesaIf()->getLaText(v->la), r, 3, rowHref,
                                kAbstAlignText);
    if (!tev_dbl_equal(v->hours, 0.0)) {
      snprintf(cellHref, sizeof cellHref, "%s%s%s%03d", rowHref, ">UMS_LIST:UMS", "#", v->la);
      new tevqKesaAbstTableItem(tbDrill_, v->hours, r, 4, cellHref, kAbstAlignNum);
    }
    if (!tev_dbl_equal(v->amount, 0.0)) {
      // fix picks both the target list and the column of the amount, while the hours above lead to
      // the UMS list in either case.
      snprintf(cellHref, sizeof cellHref, "%s%s%s%03d", rowHref,
               v->fix ? ">LA2_LIST:LA" : ">UMS_LIST:UMS", "#", v->la);
      new tevqKesaAbstTableItem(tbDrill_, v->amount, r, v->fix ? 6 : 5, cellHref, kAbstAlignNum);
    }
    ++r;
  }
  if (brutto && !kept.empty()) subtotal();
  dispRow(tbDrillSum_, 0, &total);
  fitColumns();
}

void tevqKesaAbst::laNavigate(const char *href) {
  if (!href || href[0] != 'l') return;
  // The letter l is skipped, as it is no part of the path. Subtotals (g) and the grand total (t)
  // were turned away above, so choosing them in the drill-down does nothing.
  tevqKesaKNav *path = href2KNav(href + 1, abstAppStack());
  if (!path) {
    tevq_err("%s: href2KNav() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  kesaIf()->navigateTo(path);
  tevqKesaKNavFree(path);
}

void tevqKesaAbst::setBruttoMode() {
  // Changing cbCompute_ raises toggled, which would save and collect once more; the guard stops
  // that. With gross mode on, the box is ticked and locked; with it off, it is cleared and free
  // again.
  guard_ = true;
  const bool on = cbBrutto_->isChecked();
  cbCompute_->setChecked(on);
  cbCompute_->setEnabled(!on);
  const QString last = QString::fromLatin1(on ? "Gesamt-Brutto" : "Gesamt");
  tbOverview_->setHorizontalHeaderItem(5, new QTableWidgetItem(last));
  tbDrill_->setHorizontalHeaderItem(7, new QTableWidgetItem(last));
  fitColumns();
  guard_ = false;
}

void tevqKesaAbst::doUpdate() {
  if (kesaIf()->save(true, true, nullptr) != 0) {
    // Told already: the figures stay those of the files as they are.
    if (tevqKesaIf::saveToldClerk()) return;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
  dispUpdate();
  // dispUpdate() has freed the values the drill-down was built from, so an open drill-down is
  // filled again from the remembered href.
  if (drill_ && tbDrill_->isVisible()) dispLa(href_.c_str());
}

void tevqKesaAbst::cbStdUmsComputeToggled(bool) {
  if (guard_) return;
  doUpdate();
}

void tevqKesaAbst::cbBruttoToggled(bool) {
  if (guard_) return;
  // The mode is set first because collectVal() reads both check boxes during the update.
  setBruttoMode();
  doUpdate();
}

void tevqKesaAbst::complete() {
  // In the drill-down the button, F4 and F12 go one step back; pressed again in the overview, they
  // close the dialog.
  if (drill_) {
    showDrill(false);
    return;
  }
  accept();
}
