/*
 * Lets the user assign a payroll wage type to each wage type of the export, in a table with one
 * row per entry. The table itself is the result: this class does not write back to the list it was
 * given, and the import dialog reads the cells after a save. Edits are handled as they happen
 * through the cell-changed signal, which also keeps the import and PLA boxes consistent, and
 * checkValues() tests all ticked rows once more before the dialog is accepted.
 */
#include "tevqKesaDLSLAMapping.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "tevQCheckBox.h"
#include "tevQPushButton.h"
#include "tevqKesaDLSImportDialog.h"
#include "tevqKesaIf.h"
#include "tevq_std.h"

namespace {

// Removes every quotation mark, not just an enclosing pair, so the table shows the export's number
// and name without them.
QString dlsMapUnquoted(QString s) { return s.remove(QLatin1Char('"')); }

// No editable flag: the cell can be ticked, but no text can be typed into it.
QTableWidgetItem *dlsMapCheckItem(bool on) {
  auto *it = new QTableWidgetItem(QString());
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return it;
}

// Setting the flags outright replaces Qt's defaults, under which a table cell would be editable.
QTableWidgetItem *dlsMapTextItem(const QString &text, bool editable) {
  auto *it = new QTableWidgetItem(text);
  Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) fl |= Qt::ItemIsEditable;
  it->setFlags(fl);
  return it;
}

}  // namespace

tevqKesaDLSLAMapping::tevqKesaDLSLAMapping(tevqKesaDLSImportDialog *owner,
                                           const std::vector<tevqKesaDLSLa> &list)
    : tevQDialog(nullptr, "tevqKesaDLSLAMapping", true), owner_(owner), list_(list) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - DLS Lohnarten zuordnen"));
  resize(600, 500);
  auto *vbox = new QVBoxLayout(this);
  vbox->setContentsMargins(10, 10, 10, 10);
  vbox->setSpacing(5);
  auto *row1 = new QHBoxLayout;
  auto *lb = new QLabel(QStringLiteral(" Lohnarten:"), this);
  lb->setFixedSize(100, 20);
  row1->addWidget(lb);
  row1->addStretch();
  vbox->addLayout(row1);

  table_ = new QTableWidget(static_cast<int>(list_.size()), 5, this);
  table_->resize(600, 300);
  table_->verticalHeader()->hide();
  table_->setHorizontalHeaderLabels({QString(), QStringLiteral("Lohnart"),
                                     QStringLiteral("Bezeichnung"),
                                     QStringLiteral("t.e.v. Lohnart"), QStringLiteral("PLA")});
  table_->setColumnWidth(0, 15);
  table_->setColumnWidth(1, 70);
  table_->setColumnWidth(3, 100);
  table_->setColumnWidth(4, 40);
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  vbox->addWidget(table_);

  cbAll_ = new tevQCheckBox("Alle aktivieren/deaktivieren", this);
  vbox->addWidget(cbAll_);
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  vbox->addWidget(line);
  auto *row2 = new QHBoxLayout;
  row2->addStretch();
  pbCancel_ = new tevQPushButton("Abbrechen", this);
  pbCancel_->setFixedSize(80, 25);
  pbSave_ = new tevQPushButton("Speichern", this);
  pbSave_->setFixedSize(80, 25);
  row2->addWidget(pbCancel_);
  row2->addWidget(pbSave_);
  vbox->addLayout(row2);

  connect(table_, &QTableWidget::cellClicked, this, &tevqKesaDLSLAMapping::onItemClicked);
  // Connected before init() fills the table, which is why init() needs the filling_ flag.
  connect(table_, &QTableWidget::cellChanged, this, &tevqKesaDLSLAMapping::onCurrentChanged);
  connect(cbAll_, &QCheckBox::clicked, this, &tevqKesaDLSLAMapping::onSelectAll);
  connect(pbCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(pbSave_, &QPushButton::clicked, this, &tevqKesaDLSLAMapping::checkValues);
  init();
  valid_ = true;
}

tevqKesaDLSLAMapping::~tevqKesaDLSLAMapping() = default;

void tevqKesaDLSLAMapping::init() {
  // Every setItem() below raises cellChanged. Without the flag, a ticked row with an unknown
  // preset number would bring up an error box and open an editor while the table is still being
  // built.
  filling_ = true;
  for (size_t i = 0; i < list_.size(); ++i) {
    const int r = static_cast<int>(i);
    const tevqKesaDLSLa &e = list_[i];
    table_->setItem(r, 0, dlsMapCheckItem(e.selected));
    table_->setItem(r, 1, dlsMapTextItem(dlsMapUnquoted(e.dlsNr), false));
    table_->setItem(r, 2, dlsMapTextItem(dlsMapUnquoted(e.name), false));
    // A number below 1 means nothing is assigned yet and shows as an empty cell, which
    // checkValues() reports as empty and not as invalid.
    table_->setItem(r, 3, dlsMapTextItem(e.laNr >= 1 ? QString::number(e.laNr) : QString(), true));
    table_->setItem(r, 4, dlsMapCheckItem(e.pla));
  }
  filling_ = false;
  // Starts with the first number cell open for typing. With an empty list there is no such cell.
  if (table_->rowCount() > 0) {
    table_->setCurrentCell(0, 3);
    table_->editItem(table_->item(0, 3));
  }
}

bool tevqKesaDLSLAMapping::checked(int row, int col) const {
  const QTableWidgetItem *it = table_->item(row, col);
  // A missing item counts as unticked; setChecked() likewise ignores one.
  return it && it->checkState() == Qt::Checked;
}

void tevqKesaDLSLAMapping::setChecked(int row, int col, bool on) {
  if (QTableWidgetItem *it = table_->item(row, col))
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void tevqKesaDLSLAMapping::editNumber(int row) {
  // Selects the whole row so the user sees which wage type is meant, then moves to its number cell
  // and opens the editor there.
  table_->selectRow(row);
  table_->setCurrentCell(row, 3);
  table_->editItem(table_->item(row, 3));
}

bool tevqKesaDLSLAMapping::knownLa(int la) const {
  tevqKesaIf *kesa = owner_ ? owner_->getKesa() : nullptr;
  // Without an owner or its company interface no number is known, so a ticked row cannot be saved.
  return kesa && kesa->lookupDefLa(la, -1) != nullptr;
}

void tevqKesaDLSLAMapping::onItemClicked(int row, int col) {
  // The table's edit triggers do not include a single click, so the number column, the only
  // editable one, gets it here.
  if (col == 3) table_->editItem(table_->item(row, 3));
}

void tevqKesaDLSLAMapping::onCurrentChanged(int row, int col) {
  if (filling_) return;
  // A changed number is looked up at once, but only in a ticked row. Ticking a row does not test
  // the number it already has; that waits for checkValues().
  if (col == 3 && checked(row, 0)) {
    const QTableWidgetItem *it = table_->item(row, 3);
    const int la = it ? it->text().trimmed().toInt() : 0;
    if (!knownLa(la)) {
      tevq_stdError("%s", "Ungültige Lohnart.");
      editNumber(row);
    }
  } else if (col == 0 && !checked(row, 0)) {
    // Keeps the rule that PLA is ticked only on rows chosen for import: clearing column 0 clears
    // column 4, and ticking column 4 ticks column 0. Each of these changes raises the signal
    // again, but the second call matches no branch, so it ends there. Ticking column 0 alone
    // leaves PLA as it is.
    setChecked(row, 4, false);
  } else if (col == 4 && checked(row, 4)) {
    setChecked(row, 0, true);
  }
}

void tevqKesaDLSLAMapping::onSelectAll() {
  // Sets both boxes of every row to the same state, which agrees with the coupling in
  // onCurrentChanged(). The numbers are not looked at, so rows without one can end up ticked and
  // are caught on saving.
  const bool on = cbAll_->isChecked();
  for (int r = 0; r < table_->rowCount(); ++r) {
    setChecked(r, 0, on);
    setChecked(r, 4, on);
  }
}

void tevqKesaDLSLAMapping::checkValues() {
  for (int r = 0; r < table_->rowCount(); ++r) {
    // Rows not chosen for import may have an empty or unknown number.
    if (!checked(r, 0)) continue;
    const QTableWidgetItem *it = table_->item(r, 3);
    const QString text = it ? it->text().trimmed() : QString();
    const char *msg = nullptr;
    if (text.isEmpty()) {
      msg = "Zum Import ausgewählte LA ist leer.";
    } else {
      const int la = text.toInt();
      // Text that is not a number converts to 0 and fails the range test, so "abc" and "1000" are
      // both refused before any lookup, while " 120 " is trimmed and looked up as 120.
      if (la < 1 || la > 999 || !knownLa(la)) msg = "Ungültige Lohnart.";
    }
    if (msg) {
      tevq_stdError("%s", msg);
      // Stops at the first bad row with its number open for editing; the dialog stays open and
      // later rows are tested on the next save.
      editNumber(r);
      return;
    }
  }
  accept();
}
