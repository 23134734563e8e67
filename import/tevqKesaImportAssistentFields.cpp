// Second page of the import assistant: the field mapping.

#include "tevqKesaImportAssistentFields.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidgetItem>

#include <cstring>
#include <map>
#include <utility>

#include "ke_xml_import.h"
#include "tev_estack.h"
#include "tevqKesaCheckListItem.h"
#include "tevqKesaIf.h"
#include "tevqKesaImportAssistent.h"
#include "tevqKesaImportAssistentCatalog.h"
#include "tevqKesaImportAssistentFile.h"
#include "tevqKesaImportAssistentKEFields.h"
#include "tevqKesaListView.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"

namespace {

// Each list row keeps its table column under this role, because the visible name in column 0 may
// be empty or occur twice.
constexpr int fieldsImpAssColumnRole = Qt::UserRole + 1;

struct fieldsImpAssSynonym {
  const char *importName;
  bool contains;  // true: the import name contains the text (same case)
  const char *field;
};

// Tried from the top, and the first hit wins. The third value must be a catalogue name, as it goes
// to keImpFieldByName.
const fieldsImpAssSynonym fieldsImpAssSynonyms[] = {
    {"nachname", false, "NAME"},
    {"anschrift", false, "STRASSE"},
    {"steuernummer", false, "STIDNR"},
    {"konfession", false, "REL"},
    {"taetigkeitsschluessel", true, "ANGTT"},
    {"sozialversicherungsnummer", false, "SVNR"},
};

// Proposes a field for a column when there is no stored definition. The catalogue's own names and
// labels go first, so a synonym counts only when they give nothing: "Steuernummer" then matches
// "steuernummer" without regard to case and yields STIDNR. Null leaves the column unmapped.
const keImpField *fieldsImpAssDefault(const QString &importName) {
  const QByteArray l1 = importName.toLatin1();
  if (const keImpField *f = keImpFieldByNameOrLabelNoCase(l1.constData())) return f;
  for (const fieldsImpAssSynonym &s : fieldsImpAssSynonyms) {
    const QString syn = QString::fromLatin1(s.importName);
    const bool hit = s.contains ? importName.contains(syn, Qt::CaseSensitive)
                                : importName.compare(syn, Qt::CaseInsensitive) == 0;
    if (hit) return keImpFieldByName(s.field);
  }
  return nullptr;
}

// The entry of the stored definition for a column named name: the last entry
// of that name, or, for the nth (from 0) of several columns of that name, the
// nth entry of it (the last one when there are fewer). Null when none.
const ke_xml_import_field *fieldsImpAssStoredEntry(const ke_xml_import *def, const char *name,
                                                   int nth) {
  const ke_xml_import_field *hit = nullptr;
  int seen = 0;
  for (xml2_list *e = def->field_list; e; e = e->next) {
    const auto *f = static_cast<const ke_xml_import_field *>(e->v);
    // An empty header text is stored as an absent IMP.
    if (!f || strcmp(f->imp ? f->imp : "", name) != 0) continue;
    hit = f;
    // seen counts matching entries only. With nth = 1 and three entries of the name, the loop
    // stops at the second; with nth = -1 the break is never reached and the last entry stays in
    // hit.
    if (nth >= 0 && seen++ == nth) break;
  }
  return hit;
}

}  // namespace

// assistant may be null: the page then has no file page and no definition, and the methods that
// use them test for that.
tevqKesaImportAssistentFields::tevqKesaImportAssistentFields(tevqKesaImportAssistent *assistant)
    : tevqKesaDialog(assistant, assistant ? assistant->kesaIf() : nullptr,
                     "import_assistent_fields"),
      assistant_(assistant),
      filePage_(assistant ? assistant->filePage() : nullptr) {
  auto *l1 = new QLabel(QStringLiteral("Felder:"), this);
  l1->setGeometry(10, 10, 400, 15);
  l1->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  lv_ = new tevqKesaListView(this, "lv_fields");
  lv_->setGeometry(10, 25, 570, 470);
  lv_->setColumnCount(3);
  lv_->setHeaderLabels({QStringLiteral("Importfeld"), QStringLiteral("KesaOnline-Feld"),
                        QStringLiteral("Bezeichnung")});
  lv_->setColumnWidth(0, 140);
  lv_->setColumnWidth(1, 140);
  lv_->setColumnWidth(2, 300);
  lv_->setAutoResizeColumn(2);
  lv_->setSortingEnabled(false);
  lv_->setRootIsDecorated(false);
  auto *l2 = new QLabel(QStringLiteral("Vorschau:"), this);
  l2->setGeometry(587, 10, 200, 15);
  l2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  preview_ = new QTableWidget(this);
  preview_->setGeometry(587, 25, 200, 470);
  preview_->setColumnCount(1);
  preview_->verticalHeader()->hide();
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionMode(QAbstractItemView::NoSelection);

  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *cur, QTreeWidgetItem *) { on_lv_current_changed(cur); });
  connect(lv_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int) { on_lv_change(item); });
  connect(lv_, &tevqKesaListView::returnPressed, this,
          &tevqKesaImportAssistentFields::on_lv_change);
}

tevqKesaImportAssistentFields::~tevqKesaImportAssistentFields() = default;

// Returns -1 both for a null item and for one without a stored column, since toInt fails on an
// empty QVariant. Callers test for a value below 0 before they index the table.
int tevqKesaImportAssistentFields::columnOfItem(const QTreeWidgetItem *item) {
  if (!item) return -1;
  bool ok = false;
  const int c = item->data(0, fieldsImpAssColumnRole).toInt(&ok);
  return ok ? c : -1;
}

void tevqKesaImportAssistentFields::loadFields() {
  // clear() and setCurrentItem() would otherwise run on_lv_current_changed while the list is half
  // built. The preview is filled once at the end instead.
  QSignalBlocker block(lv_);
  lv_->clear();
  if (!filePage_) return;
  // The header line counts from 1, so as a 0-based index it names the first data row. With h = 1
  // and 5 rows the data are rows 1 to 4 and the preview gets 4 rows; with h = 0 data start at row
  // 0.
  const int h = filePage_->headerLine();
  const int rows = filePage_->numRows();
  {
    QSignalBlocker pb(preview_);
    preview_->clearContents();
    preview_->setRowCount(rows > h ? rows - h : 0);
    preview_->setColumnWidth(0, 178);
  }
  const ke_xml_import *def = assistant_ ? assistant_->importDefinition() : nullptr;
  tevqKesaIf *k = kesaIf();
  // The columns that get a row, with their import names; how often each name
  // occurs among them (the stored definition knows columns only by name).
  std::vector<std::pair<int, QString>> cols;
  std::map<QByteArray, int> nameCount;
  for (int c = 0; c < filePage_->numCols(); ++c) {
    bool any = false;
    // Only cells below the header count: a column with a header text but no data gets no row in
    // the list.
    for (int r = h; r < rows && !any; ++r) any = !filePage_->text(r, c).isEmpty();
    if (!any) continue;
    // Without a header line the column's number, counted from 1, serves as its name. The
    // definition lookup below uses the same text, so "3" stands for the third column.
    cols.emplace_back(c, h >= 1 ? filePage_->text(h - 1, c) : QString::number(c + 1));
    ++nameCount[cols.back().second.toLatin1()];
  }
  std::map<QByteArray, int> nameSeen;
  for (const auto &[c, importName] : cols) {
    QString field, label;
    // A stored definition replaces the default search entirely: a column it does not know stays
    // unmapped, even when the catalogue or a synonym would match.
    if (def) {
      const QByteArray l1 = importName.toLatin1();
      // Counts the columns of the same name from the left. When "Name" occurs twice, the first
      // asks for entry 0 and the second for entry 1; a name that occurs once passes -1 and takes
      // the last entry.
      const int nth = nameSeen[l1]++;
      if (const ke_xml_import_field *f =
              fieldsImpAssStoredEntry(def, l1.constData(), nameCount[l1] > 1 ? nth : -1)) {
        field = QString::fromLatin1(f->ke ? f->ke : "");
        const keImpField *cat = keImpFieldByName(f->ke);
        label = cat ? QString::fromLatin1(cat->label) : QString();
      }
    } else if (const keImpField *f = fieldsImpAssDefault(importName)) {
      field = QString::fromLatin1(f->name);
      label = QString::fromLatin1(f->label);
    }
    if (!field.isEmpty()) {
      const keImpField *cat = keImpFieldByName(field.toLatin1().constData());
      // A field that the catalogue knows but keImpFieldAvailable turns down is emptied again,
      // whether it came from the definition or from the defaults. The row stays in the list as
      // unmapped.
      if (cat && !keImpFieldAvailable(*cat, k)) {
        field.clear();
        label.clear();
      }
    }
    auto *item = new QTreeWidgetItem(lv_, {importName, field, label});
    // Must be set on each row: columnOfItem reads it for the preview and for mappings().
    item->setData(0, fieldsImpAssColumnRole, c);
  }
  if (QTreeWidgetItem *first = lv_->topLevelItem(0)) {
    lv_->setCurrentItem(first);
    first->setSelected(true);
    lv_->scrollToItem(first);
  }
  // Signals were off during setCurrentItem, so the preview is filled by hand here. With an empty
  // list the current item is null and the call just clears the preview.
  block.unblock();
  on_lv_current_changed(lv_->currentItem());
}

// Unmapped rows are included with empty field and label, so the result has one entry per list row,
// in list order.
std::vector<keImpAssMapping> tevqKesaImportAssistentFields::mappings() const {
  std::vector<keImpAssMapping> out;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *it = lv_->topLevelItem(i);
    out.push_back({it->text(0), it->text(1), it->text(2), columnOfItem(it)});
  }
  return out;
}

void tevqKesaImportAssistentFields::on_lv_current_changed(QTreeWidgetItem *item) {
  QSignalBlocker block(preview_);
  preview_->clearContents();
  if (!item || !filePage_) return;
  const int h = filePage_->headerLine();
  const QString name = item->text(0);
  // The row's own column: header texts may repeat or be empty.
  const int col = columnOfItem(item);
  // The table is asked anew at each selection. Row r goes to preview row r - h, which relies on
  // the row count that loadFields() set for the same header line.
  if (col >= 0 && col < filePage_->numCols())
    for (int r = h; r < filePage_->numRows(); ++r)
      preview_->setItem(r - h, 0, new QTableWidgetItem(filePage_->text(r, col)));
  preview_->setHorizontalHeaderLabels({name});
}

// Lets the user pick a program field for one row. The row is made current first, so the preview
// shows its data and the result below finds it through currentItem().
void tevqKesaImportAssistentFields::on_lv_change(QTreeWidgetItem *item) {
  if (!item) return;
  lv_->setCurrentItem(item);
  // The chooser is a child of the window and runs in a nested event loop, so it could be destroyed
  // along with its parent meanwhile. QPointer then turns null, which the test after the dialog
  // relies on; deleting null is harmless.
  QPointer<tevqKesaImportAssistentKEFields> chooser =
      new tevqKesaImportAssistentKEFields(this, window());
  if (!chooser->constructed()) {
    delete chooser;
    tevq_err("%s: new tevqKesaImportAssistentKEFields() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  const int result = tevq_execDialog(chooser);
  if (chooser && result == 1) {
    if (tevqKesaCheckListItem *sel = chooser->selectedItem()) {
      // The row is taken from the list again instead of from item, a bare pointer that would
      // dangle if the list had been rebuilt while the dialog was open.
      if (QTreeWidgetItem *cur = lv_->currentItem()) {
        // data() is read as a zero-terminated Latin-1 string and copied before the chooser, which
        // holds the selected entry, is deleted.
        cur->setText(1, QString::fromLatin1(static_cast<const char *>(sel->data())));
        cur->setText(2, sel->text(0));
      }
    }
  }
  delete chooser;
  updateBackButton();
}

// One mapped row is enough to switch Back off. loadFields() clears the list and builds it from the
// definition or the defaults, so a choice made by hand would not survive a second call.
void tevqKesaImportAssistentFields::updateBackButton() {
  if (!assistant_) return;
  bool anyMapped = false;
  for (int i = 0; i < lv_->topLevelItemCount() && !anyMapped; ++i)
    anyMapped = !lv_->topLevelItem(i)->text(1).isEmpty();
  assistant_->setBackEnabled(this, !anyMapped);
}
