/*
 * Edits a list inside a record as a table, led by the list's element description instead of fixed
 * fields. load() copies each entry into records_ and fills the cells; store() builds the entry's
 * list anew from these copies with the cell values laid over them. Table row r belongs to
 * records_[r], so adding and removing change both together, and sorting the table would break the
 * pairing. What is typed reaches the entry when store() runs, not before.
 */
#include "tevqKesaFirmaSubTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ke_xml_text_value.h"
#include "tevqColumnFit.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevq_err.h"

namespace {

// The column must be a TEV_XML2_EL_STRING element, because its place in the record is read as a
// char pointer; the constructor takes no others into columns_.
char **textField(void *rec, const tev_xml2_el_desc *col) {
  return reinterpret_cast<char **>(static_cast<char *>(rec) + col->offset);
}

// A flag column ("FL_DEFAULT") is a check box in its cell: "on" when ticked.
bool isFlagColumn(const tev_xml2_el_desc *col) { return !strncmp(col->name, "FL_", 3); }

// A flag cell can be ticked but not typed in. Whatever is not exactly "on", a missing value
// included, shows unticked.
QTableWidgetItem *subTableCell(const tev_xml2_el_desc *col, const char *v) {
  if (!isFlagColumn(col)) return new QTableWidgetItem(QString::fromLatin1(v ? v : ""));
  auto *it = new QTableWidgetItem();
  it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  it->setCheckState(v && !strcmp(v, "on") ? Qt::Checked : Qt::Unchecked);
  return it;
}

xml2_list **listField(void *entry, const tev_xml2_el_desc *row) {
  return reinterpret_cast<xml2_list **>(static_cast<char *>(entry) + row->offset);
}

}  // namespace

tevqKesaFirmaSubTable::tevqKesaFirmaSubTable(QWidget *parent, const tev_xml2_el_desc *row)
    : row_(row) {
  TEVQ_ASSERT(row_ && row_->type == TEV_XML2_EL_LIST && row_->sub_table);
  // Elements of another type or without a caption get no column; their values live on in the
  // records_ copies and return to the entry through them.
  for (const tev_xml2_el_desc *r = row_->sub_table; r->name; ++r)
    if (r->type == TEV_XML2_EL_STRING && r->caption && *r->caption) columns_.push_back(r);
  // "Berufsgenossenschaft:Gefahrtarifsstelle": the caption after the list's
  // name names what the table holds.
  QString title = QString::fromLatin1(tevqKesaFirmaFieldGroup::label(row_));
  // A label without a colon stays whole: indexOf() gives -1, so the text is taken from position 0.
  title = title.mid(title.indexOf(QLatin1Char(':')) + 1);
  box_ = new QGroupBox(title, parent);
  auto *layout = new QVBoxLayout(box_);
  table_ = new QTableWidget(0, static_cast<int>(columns_.size()), box_);
  table_->setObjectName(QStringLiteral(":tbl_") + QString::fromLatin1(row_->name).toLower());
  QStringList headers;
  for (const tev_xml2_el_desc *c : columns_)
    headers << QString::fromLatin1(tevqKesaFirmaFieldGroup::label(c));
  table_->setHorizontalHeaderLabels(headers);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Each column as wide as its title and values; the window grows with them.
  tevq_growWindowWithColumns(table_);
  table_->setMinimumHeight(120);
  layout->addWidget(table_);
  auto *buttons = new QHBoxLayout();
  auto *add = new QPushButton(QStringLiteral("Zeile &neu"), box_);
  auto *del = new QPushButton(QStringLiteral("Zeile l&öschen"), box_);
  buttons->addWidget(add);
  buttons->addWidget(del);
  buttons->addStretch();
  layout->addLayout(buttons);
  QObject::connect(add, &QPushButton::clicked, box_, [this] { addRow(); });
  QObject::connect(del, &QPushButton::clicked, box_, [this] { removeCurrentRow(); });
}

tevqKesaFirmaSubTable::~tevqKesaFirmaSubTable() {
  for (void *r : records_) row_->fp_free(r);
}

void tevqKesaFirmaSubTable::load(const void *entry) {
  for (void *r : records_) row_->fp_free(r);
  records_.clear();
  table_->setRowCount(0);
  // The entry must not be null, as the list head is read from it at once. An empty list just
  // leaves the table without rows.
  const xml2_list *l = *listField(const_cast<void *>(entry), row_);
  for (; l; l = l->next) {
    // An entry without a value gets neither row nor copy, which keeps the row numbers and the
    // indexes of records_ equal.
    if (!l->v) continue;
    void *rec = row_->fp_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(rec, l->v, row_->sub_table, 0);
    const int r = table_->rowCount();
    table_->insertRow(r);
    for (size_t c = 0; c < columns_.size(); ++c) {
      table_->setItem(r, static_cast<int>(c), subTableCell(columns_[c], *textField(rec, columns_[c])));
    }
    records_.push_back(rec);
  }
}

void tevqKesaFirmaSubTable::store(void *entry) const {
  xml2_list **head = listField(entry, row_);
  // The old entries can go first: the rows are rebuilt from the table's own copies, which share
  // nothing with this list.
  tev_xml2_el_list_free(*head, row_->fp_free);
  *head = nullptr;
  for (int r = 0; r < table_->rowCount(); ++r) {
    void *rec = row_->fp_new(nullptr, nullptr);
    // The entry gets a second copy, so records_ stays with the table and store() can run again.
    // The copy comes before the cells, which then replace the shown values.
    tev_xml2_el_desc_el_copy(rec, records_[static_cast<size_t>(r)], row_->sub_table, 0);
    for (size_t c = 0; c < columns_.size(); ++c) {
      QTableWidgetItem *it = table_->item(r, static_cast<int>(c));
      char **field = textField(rec, columns_[c]);
      if (isFlagColumn(columns_[c])) {
        // An untouched flag keeps what it held (absent stays absent).
        const bool was = *field && !strcmp(*field, "on");
        const bool now = it && it->checkState() == Qt::Checked;
        // A flag that held "on" and is unticked becomes "off" rather than absent; one that was
        // absent and stays unticked is not touched.
        if (now != was) ke_xml_set_text(field, now ? "on" : "off");
        continue;
      }
      // An emptied cell is passed on as null, not as an empty text.
      const std::string v = it ? it->text().toLatin1().toStdString() : std::string();
      ke_xml_set_text(field, v.empty() ? nullptr : v.c_str());
    }
    tev_xml2_el_list_append(head, rec);
  }
}

void tevqKesaFirmaSubTable::addRow() {
  const int r = table_->rowCount();
  table_->insertRow(r);
  for (size_t c = 0; c < columns_.size(); ++c) {
    // The row's number (a key column "NR") is the next after the highest one;
    // other keys (a user, a wage type) are the clerk's to type.
    std::string v;
    if ((columns_[c]->flags & TEV_XML2_FL_KEY) && !strcmp(columns_[c]->name, "NR")) {
      // With rows 1, 2 and 5 the new row gets 6; the gap at 3 is not filled. A cell without a
      // leading number reads as 0 and so counts for no more than the starting 1.
      long next = 1;
      for (int i = 0; i < r; ++i)
        if (QTableWidgetItem *it = table_->item(i, static_cast<int>(c)))
          next = std::max(next, std::strtol(it->text().toLatin1().constData(), nullptr, 10) + 1);
      v = std::to_string(next);
    }
    table_->setItem(r, static_cast<int>(c), subTableCell(columns_[c], v.empty() ? nullptr : v.c_str()));
  }
  // The fresh record keeps records_ as long as the table; the cell values are put into a copy of
  // it by store().
  records_.push_back(row_->fp_new(nullptr, nullptr));
  table_->setCurrentCell(r, 0);
}

void tevqKesaFirmaSubTable::removeCurrentRow() {
  // The index is read once, before the row goes, since the current row can change with the removal
  // and records_ needs the old one. Without a current row it is -1.
  const int r = table_->currentRow();
  if (r < 0 || r >= table_->rowCount()) return;
  table_->removeRow(r);
  row_->fp_free(records_[static_cast<size_t>(r)]);
  records_.erase(records_.begin() + r);
}

void tevqKesaFirmaSubTable::setEnabled(bool on) { box_->setEnabled(on); }
