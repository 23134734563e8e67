/*
 * Turns the lines of a CSV file into an editable table of converted field values and saves the
 * ticked rows as new employee files. fill() copies the source, gives each mapping entry with a
 * known field a column, converts the cells and ticks the rows that pass the check. Edits then
 * arrive in onValueChanged(), and importTicked() checks again before it writes. labels_, fields_
 * and mapCol_ describe the same columns and must be rebuilt together. rowPnr_ and pnrCount_ keep
 * track of the personnel numbers, so a duplicate is found without searching the table.
 */
#include "tevqKesaImportAssistentData.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <cstring>
#include <unistd.h>

#include "globals.h"
#include "ke_imp_record.h"
#include "ke_imp_value.h"
#include "ke_xml_firma.h"
#include "ke_xml_import.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaImportAssistentCatalog.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_std.h"

namespace {

const char *const kImpDataWhere = "tevqKesaImportAssistent::accept()";

QString impDataQ(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// Catalogue labels and checks work on Latin-1 bytes, so cell text is brought back to them here. A
// character outside Latin-1, such as the euro sign, does not survive the way back.
std::string impDataS(const QString &q) {
  const QByteArray b = q.toLatin1();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

tev_el_estack *impDataStack() {
  tevQApplication *app = tevQApplication::instance();
  return app ? app->estack() : nullptr;
}

QTableWidgetItem *impDataMark() {
  auto *it = new QTableWidgetItem(QString());
  // The editable flag is left out, so the mark can be ticked but no text can be typed into it.
  it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  it->setCheckState(Qt::Unchecked);
  return it;
}

}  // namespace

tevqKesaImportAssistentData::tevqKesaImportAssistentData(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "import_assistent_data") {
  auto *title = new QLabel(QStringLiteral("Importdaten:"), this);
  title->setGeometry(10, 10, 100, 15);
  title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  table_ = new QTableWidget(this);
  table_->setGeometry(10, 25, 777, 450);
  table_->verticalHeader()->hide();
  table_->setShowGrid(true);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // This signal also comes for changes made by the program, so fill() and setTicked() block the
  // table's signals while they work.
  connect(table_, &QTableWidget::cellChanged, this, &tevqKesaImportAssistentData::onValueChanged);
  countLabel_ = new QLabel(this);
  countLabel_->setGeometry(10, 480, 777, 22);
  countLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

// --- catalogue look-ups -------------------------------------------------------------

const char *tevqKesaImportAssistentData::fieldNameOfLabel(const char *label) {
  // Leads from a column heading to the field key. importTicked() leaves out columns for which this
  // gives null.
  const keImpField *f = label ? keImpFieldByLabel(label) : nullptr;
  return f ? f->name : nullptr;
}

const char *tevqKesaImportAssistentData::fieldType(const char *name, const char *label) {
  std::size_t n = 0;
  const keImpField *all = keImpFields(&n);
  for (std::size_t i = 0; i < n; ++i) {
    // Either argument may be null and is then not compared. fill() passes only the label.
    if ((name && std::strcmp(all[i].name, name) == 0) ||
        (label && std::strcmp(all[i].label, label) == 0))
      return all[i].type;
  }
  return nullptr;
}

// --- table access ---------------------------------------------------------------------

int tevqKesaImportAssistentData::rowCount() const { return table_->rowCount(); }
int tevqKesaImportAssistentData::columnCount() const { return table_->columnCount(); }

bool tevqKesaImportAssistentData::isTicked(int row) const {
  QTableWidgetItem *it = table_->item(row, 0);
  return it && it->checkState() == Qt::Checked;
}

void tevqKesaImportAssistentData::setTicked(int row, bool on) {
  // Without the block, a tick set here would run onValueChanged() and check the row again, with
  // messages.
  QSignalBlocker block(table_);
  QTableWidgetItem *it = table_->item(row, 0);
  if (!it) table_->setItem(row, 0, it = impDataMark());
  it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

std::string tevqKesaImportAssistentData::cellText(int row, int col) const {
  QTableWidgetItem *it = table_->item(row, col);
  // Cells that were empty in the file have no item at all, and these read as an empty text.
  return it ? impDataS(it->text()) : std::string();
}

std::string tevqKesaImportAssistentData::columnLabel(int col) const {
  return col >= 0 && static_cast<size_t>(col) < labels_.size() ? labels_[col] : std::string();
}

keImpRefs tevqKesaImportAssistentData::refs() const {
  // Only pointers obtained from kesa are gathered here, and nothing is freed. They are fetched
  // anew for each check.
  keImpRefs r;
  r.constants = kesa->currentConst();
  r.firma = kesa->currentFirma();
  r.banks = kesa->globals() ? kesa->globals()->banken : nullptr;
  r.lkk = kesa->isModuleActivate("lkk");
  return r;
}

// --- filling --------------------------------------------------------------------------

void tevqKesaImportAssistentData::fillTable() {
  // The source is called at each fill and so delivers the settings as they are now. Without a
  // source the table stays as it was.
  if (source_) fill(source_());
}

int tevqKesaImportAssistentData::dataColumn(int f, int h) const {
  // A mapping row that knows its column is matched by it: header texts may
  // repeat, be empty or lose their letters in Latin-1.
  const keImpDataSource::Mapping *hit = nullptr;
  // Returning a match by column number comes before any comparison of names; entries with a column
  // of their own are also left out of the name search below.
  for (const auto &m : src_.mapping)
    if (m.column >= 0 && m.column == f) {
      hit = &m;
      break;
    }
  if (!hit && f >= 0) {
    static const std::vector<std::string> none;
    // h is the header's row number counted from 1, so its texts are in lines[h - 1]. When the file
    // is shorter, the empty static list stands in, which keeps the reference valid.
    const auto &line = h >= 1 && src_.lines.size() >= static_cast<size_t>(h) ? src_.lines[h - 1]
                                                                              : none;
    auto nameOf = [&](int c) {
      // Without a header a column goes by its number from 1, so file column 0 looks for the entry
      // "1".
      if (h < 1) return std::to_string(c + 1);
      return static_cast<size_t>(c) < line.size() ? line[c] : std::string();
    };
    const std::string name = nameOf(f);
    // A header text that repeats: the n-th column of that text takes the
    // n-th entry of it (the last one when there are fewer), so that two
    // columns of one text mapped to one field fill a column each.
    int nth = 0;
    // Counts the earlier columns of the same text. With the header "Tel", "Name", "Tel", column 2
    // gets nth = 1 and takes the second "Tel" entry; if there is only one, hit stays on that.
    for (int c = 0; c < f; ++c) nth += nameOf(c) == name ? 1 : 0;
    int seen = 0;
    for (const auto &m : src_.mapping)
      if (m.column < 0 && m.imp == name) {
        hit = &m;
        if (seen++ == nth) break;
      }
  }
  if (!hit) return -1;
  // Each mapping row has a data column of its own, also when another row
  // names the same field.
  const size_t k = static_cast<size_t>(hit - src_.mapping.data());
  // The entry's position in the mapping is also its index in mapCol_, so fill() must have built
  // mapCol_ from the same src_ before. Entries without a known field hold -1 there.
  return k < mapCol_.size() ? mapCol_[k] : -1;
}

void tevqKesaImportAssistentData::fill(const keImpDataSource &source) {
  // The copy is kept because importTicked() later writes the import definition from it.
  src_ = source;
  QSignalBlocker block(table_);
  // Labels: catalogue order, a field named by several entries once per entry
  // (in the order of the mapping list); every entry keeps its own column.
  labels_.assign(1, "Imp.");
  mapCol_.assign(src_.mapping.size(), -1);
  std::size_t n = 0;
  const keImpField *all = keImpFields(&n);
  for (std::size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < src_.mapping.size(); ++k) {
      const auto &m = src_.mapping[k];
      if (m.ke.empty() || m.ke != all[i].name) continue;
      // Taken before the label is added, so it is the index the label is about to get. Column 0 is
      // the tick mark: with the mapping NAME, PNR, the catalogue order gives PNR column 1 and NAME
      // column 2, and mapCol_ becomes {2, 1}.
      mapCol_[k] = static_cast<int>(labels_.size());
      labels_.push_back(m.label);
    }
  fields_.clear();
  for (const std::string &l : labels_) fields_.push_back(keImpFieldOfLabel(l.c_str()));
  pnrCol_ = keImpPnrColumn(labels_);

  // Every cell is emptied first: values of an earlier fill would otherwise be
  // imported under the new mapping.
  table_->clearContents();
  table_->setColumnCount(static_cast<int>(labels_.size()));
  QStringList heads;
  for (const std::string &l : labels_) heads << impDataQ(l);
  table_->setHorizontalHeaderLabels(heads);
  table_->setColumnWidth(0, 30);

  int h = 0;
  if (keImpReadInt(src_.header.c_str(), &h) && h < 1) h = 0;
  if (h < 0) h = 0;
  const int lines = static_cast<int>(src_.lines.size());
  // The header row and everything above it are left out: 4 lines with header 1 give 3 rows. A
  // header at or past the end gives 0, not a negative count.
  const int rows = lines > h ? lines - h : 0;
  table_->setRowCount(rows);

  // The data column of every file column, and its conversion type.
  size_t width = 0;
  // Lines may differ in length. The longest one sets the size, so that colOf[f] is in range for
  // each cell below.
  for (const auto &l : src_.lines) width = std::max(width, l.size());
  std::vector<int> colOf(width);
  std::vector<const char *> typeOf(width);
  for (size_t f = 0; f < width; ++f) {
    // Found once per file column, as the search goes through the mapping and would be repeated for
    // each cell otherwise.
    colOf[f] = dataColumn(static_cast<int>(f), h);
    typeOf[f] = colOf[f] > 0 ? fieldType(nullptr, labels_[colOf[f]].c_str()) : nullptr;
  }

  // A 0 stands for a row without a countable number. Counts of an earlier fill must go, or their
  // numbers would seem taken.
  rowPnr_.assign(rows, 0);
  pnrCount_.clear();
  int ticked = 0;
  for (int i = h; i < lines; ++i) {
    const int r = i - h;
    const auto &line = src_.lines[i];
    for (size_t f = 0; f < line.size(); ++f) {
      if (line[f].empty() || colOf[f] < 0) continue;
      const int d = colOf[f];
      const std::string v = keImpConvertValue(typeOf[f], labels_[d].c_str(), src_.numFmt.c_str(),
                                              src_.dateFmt.c_str(), line[f]);
      table_->setItem(r, d, new QTableWidgetItem(impDataQ(v)));
    }
    table_->setItem(r, 0, impDataMark());
    // The row's number has to be counted before the check, because pnrTaken() subtracts the row
    // itself. If two rows carry 17, the first sees no other and can be ticked, while the second
    // sees 2 - 1 = 1 and is not.
    countPnr(r);
    if (checkRow(r, false)) {
      table_->item(r, 0)->setCheckState(Qt::Checked);
      ++ticked;
    }
  }
  for (int c = 1; c < table_->columnCount(); ++c) table_->resizeColumnToContents(c);
  countLabel_->setText(QStringLiteral("%1 von %2 Datensätze werden importiert").arg(ticked).arg(rows));
  // Row numbers now stand for other data, so a row refused earlier must not be ticked by a later
  // edit.
  refusedRow_ = -1;
}

// --- personnel numbers ------------------------------------------------------------------

void tevqKesaImportAssistentData::countPnr(int row) {
  if (row < 0 || static_cast<size_t>(row) >= rowPnr_.size()) return;
  int &old = rowPnr_[row];
  // The row's former number is given back before the new one is counted. Changing 17 to 18 removes
  // 17 from the map if no other row has it and raises 18 by one; a repeated call without a change
  // alters nothing.
  if (old) {
    auto it = pnrCount_.find(old);
    if (it != pnrCount_.end() && --it->second <= 0) pnrCount_.erase(it);
  }
  int pnr = pnrCol_ > 0 ? keImpInt(cellText(row, pnrCol_).c_str()) : 0;
  // These are the limits of the PNR row in the catalogue. Anything outside becomes 0 and is not
  // counted, so two rows without a number are no duplicates of each other.
  if (pnr < 1 || pnr > 999999) pnr = 0;
  old = pnr;
  if (pnr) ++pnrCount_[pnr];
}

bool tevqKesaImportAssistentData::pnrTaken(int row, int pnr) const {
  auto it = pnrCount_.find(pnr);
  int others = it == pnrCount_.end() ? 0 : it->second;
  // A row must not collide with itself. Other rows count whether they are ticked or not.
  if (row >= 0 && static_cast<size_t>(row) < rowPnr_.size() && rowPnr_[row] == pnr) --others;
  return others > 0;
}

bool tevqKesaImportAssistentData::storedEmployee(int pnr) const {
  const char *dir = kesa->currentZrDir();
  if (!dir) return false;
  // The file name contains the number, month and year, so only an employee of the current period
  // is found. The file's existence is enough; it is not opened.
  std::string path = std::string(dir) + "/" +
                     tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, kesa->currentMo(),
                                             kesa->currentYear(), nullptr);
  return access(path.c_str(), F_OK) == 0;
}

// --- checks ----------------------------------------------------------------------------

void tevqKesaImportAssistentData::selectCell(int row, int col) {
  table_->clearSelection();
  if (QTableWidgetItem *it = table_->item(row, col)) {
    it->setSelected(true);
    table_->scrollToItem(it);
  } else {
    // An empty cell has no item to select or scroll to, so it is made the current cell instead.
    table_->setCurrentCell(row, col);
  }
}

void tevqKesaImportAssistentData::selectRow(int row) {
  table_->clearSelection();
  table_->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table_->columnCount() - 1), true);
}

bool tevqKesaImportAssistentData::checkValue(int row, int col, bool messages) {
  // The mark column and columns without a catalogue field have nothing to check and pass.
  if (col < 1 || static_cast<size_t>(col) >= fields_.size() || !fields_[col]) return true;
  const std::string m = keImpCheckCell(*fields_[col], cellText(row, col).c_str(), refs());
  if (m.empty()) return true;
  if (messages) {
    tevq_stdError("%s", m.c_str());
    selectCell(row, col);
  }
  return false;
}

bool tevqKesaImportAssistentData::checkRow(int row, bool messages) {
  // Index 0 stays empty for the mark column, so that cells and labels_ share the same indexes.
  std::vector<std::string> cells(labels_.size());
  for (size_t c = 1; c < labels_.size(); ++c) cells[c] = cellText(row, static_cast<int>(c));
  // A number counts as taken if its employee file exists in the current period or if another row
  // of the table has it.
  keImpRowResult r = keImpCheckRow(
      labels_, cells, refs(),
      [this, row](int pnr) { return storedEmployee(pnr) || pnrTaken(row, pnr); }, &fields_);
  if (r.ok()) return true;
  if (messages) {
    tevq_stdError("%s", r.message.c_str());
    // A negative column means that the error belongs to no single cell, so the whole row is
    // selected.
    if (r.col >= 0)
      selectCell(row, r.col);
    else
      selectRow(row);
  }
  return false;
}

void tevqKesaImportAssistentData::updateCount() {
  int ticked = 0;
  for (int r = 0; r < table_->rowCount(); ++r) ticked += isTicked(r);
  countLabel_->setText(
      QStringLiteral("%1 von %2 Datensätze werden importiert").arg(ticked).arg(table_->rowCount()));
}

void tevqKesaImportAssistentData::onValueChanged(int row, int col) {
  if (row < 0 || row >= table_->rowCount()) return;
  if (col == 0) {
    // A tick on a faulty row is taken back, but the row is remembered as one the user wants to
    // import.
    if (isTicked(row) && !checkRow(row, true)) {
      setTicked(row, false);
      refusedRow_ = row;
    }
  } else {
    // The count must follow the edit first, since the row check further down looks for duplicates
    // in it.
    if (col == pnrCol_) countPnr(row);
    if (!checkValue(row, col, true)) {
      setTicked(row, false);
    } else {
      if (backHook_) backHook_(false);
      // Once an edit makes the remembered row pass, its tick comes back by itself. The check is
      // silent, because the row may still have other errors. Only the row refused last is
      // remembered.
      if (refusedRow_ == row && checkRow(row, false)) {
        setTicked(row, true);
        refusedRow_ = -1;
      }
    }
  }
  updateCount();
}

// --- the import ------------------------------------------------------------------------

bool tevqKesaImportAssistentData::importTicked(ke_xml_import **definition) {
  // The list is fixed before the work starts, since ticks are taken away while it goes on.
  std::vector<int> rows;
  for (int r = 0; r < table_->rowCount(); ++r)
    if (isTicked(r)) rows.push_back(r);
  if (rows.empty()) {
    tevq_stdError("Nichts zu Importieren!");
    return false;
  }
  // All rows are checked before anything is written, so an error in the last one leaves no half
  // import. A tick alone is not enough: a file with the same number may have appeared since it was
  // set.
  for (int r : rows) {
    if (!checkRow(r, true)) {
      setTicked(r, false);
      updateCount();
      return false;
    }
  }

  // The import definition of this run presets the next one.
  auto *def = static_cast<ke_xml_import *>(ke_xml_import_new(nullptr, nullptr));
  ke_xml_set_text(&def->enc, src_.enc.c_str());
  ke_xml_set_text(&def->div, src_.div.c_str());
  ke_xml_set_text(&def->hdr, src_.hdr.c_str());
  ke_xml_set_text(&def->num, src_.numFmt.c_str());
  ke_xml_set_text(&def->date, src_.dateFmt.c_str());
  for (const auto &m : src_.mapping) {
    auto *f = static_cast<ke_xml_import_field *>(ke_xml_import_field_new(nullptr, nullptr));
    ke_xml_set_text(&f->imp, m.imp.c_str());
    ke_xml_set_text(&f->ke, m.ke.c_str());
    tev_xml2_el_list_append(&def->field_list, f);
  }
  // Must name the same file as tevqKesaImportAssistent::definitionPath(), from which the next
  // wizard reads it.
  const std::string defPath = std::string(kesa->datHome()) + "/etc/" + KE_IMPORT_FILE;
  const int wr = ke_xml_import_wr(defPath.c_str(), def, impDataStack());
  // Ownership goes to the caller before the write result is looked at, so a caller that passed a
  // pointer must take the definition over even when false is returned.
  if (definition)
    *definition = def;
  else
    ke_xml_import_free(def);
  // A definition that can't be written ends the import before the first employee is saved.
  if (wr != 0) {
    tevq_err("%s: ke_xml_import_wr() fails", kImpDataWhere);
    tevq_internalError(kImpDataWhere);
    return false;
  }

  const keImpRefs rf = refs();
  const l_xml2_el_firma *firma = kesa->currentFirma();
  const bool flSm = firma && firma->fl_sm && std::strcmp(firma->fl_sm, "on") == 0;
  std::vector<const char *> names(labels_.size(), nullptr);
  // The names point into the constant catalogue and need no freeing. Index 0 stays null, as the
  // mark is no field.
  for (size_t c = 1; c < labels_.size(); ++c) names[c] = fieldNameOfLabel(labels_[c].c_str());
  const std::string zrDir = kesa->currentZrDir() ? kesa->currentZrDir() : "";
  std::vector<int> saved;
  for (int r : rows) {
    std::vector<keImpCell> cells;
    for (size_t c = 1; c < labels_.size(); ++c)
      if (names[c]) cells.emplace_back(names[c], cellText(r, static_cast<int>(c)));
    l_xml2_el_personal *p = keImpBuildRecord(cells, rf, kesa->currentYear(), flSm);
    const std::string path =
        zrDir + "/" +
        tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, keImpInt(p->pnr), kesa->currentMo(),
                                kesa->currentYear(), nullptr);
    // A new employee: the file never replaces one that another clerk made
    // with that number since the check.
    tev_file_stamp none;
    none.taken = true;
    const int rc = savePersonalXMLChecked(p, path.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE,
                                          &none, impDataStack());
    // Read out before the record is freed, because the message below still needs the number.
    const int pnr = keImpInt(p->pnr);
    l_xml2_el_personal_free(p);
    // A number taken in the meantime is the user's to solve, so it gets its own message, the error
    // is cleared from the stack and the row loses its tick.
    if (rc != 0 && tev_err_has_code(impDataStack(), TEV_ERR_FILE_CHANGED)) {
      tev_err_clear(impDataStack());
      tevq_stdError("Personalnummer %d ist bereits vergeben!", pnr);
      setTicked(r, false);
    } else if (rc != 0) {
      // The import stops here; the files saved so far stay, their rows are
      // unticked so that a second run goes on with the rest.
      tevq_err("%s: savePersonalXML() fails", kImpDataWhere);
      tevq_internalError(kImpDataWhere);
    }
    if (rc != 0) {
      // Both kinds of failure end the run here. If rows 0 and 1 were saved and row 2 fails, 0 and
      // 1 are unticked; row 2 keeps its tick after a write error, but not when its number was
      // taken.
      for (int s : saved) setTicked(s, false);
      updateCount();
      return false;
    }
    saved.push_back(r);
  }
  // Reached only when each row was saved, so the number of chosen rows is also the number
  // imported.
  tevq_stdInfo("%d Datensätze erfolgreich importiert.", static_cast<int>(rows.size()));
  return true;
}
