/*
 * Shows employees as rows that own their pers_userdata, and reports the current row through the
 * selected signal. Changes of the current row run through lvSelected, which updates the counter
 * and then emits; selectFirst blocks that path and does both steps itself. Search, selection by
 * number and the counter work on top-level rows, with recalculation rows as their children. Sort
 * order and the notes' column follow the config and are applied again when it changes. A move
 * between the lists writes the employee file first and emits swap_is_del only after that has
 * succeeded.
 */
#include "tevqKesaPersListTabList.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "personal_fmt_name.h"
#include "tevQListViewItem.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_str.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"
#include "tevqColumnFit.h"
#include "tevqKesaListView.h"
#include "tevqKesaLog.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabImpl.h"
#include "tevqKesaPersMod.h"
#include "tevqKesaSearchPixmap.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

// The least width of the names' column, and the room around a cell's text.
constexpr int kNameRoom = 100;
constexpr int kCellMargins = 12;

}  // namespace

// Type SPOOL_FT_PERSONAL_NACH with 12 and 2024 gives "Nachberechnung 12/24"; any type but
// SPOOL_FT_PERSONAL_NEU gets "Nach". The year must be a full one from 2000 on.
QString tevqKesaPersNbText(int type, int month, int year) {
  return QString::asprintf("%sberechnung %02d/%02d", type == SPOOL_FT_PERSONAL_NEU ? "Neu" : "Nach",
                           month, year - 2000);
}

tevqKesaPersListTabList::tevqKesaPersListTabList(tevqKesaPersListTabImpl *tab, tevqKesaIf *kesa)
    : tevqKesaDialog(tab, kesa, nullptr, false), tab_(tab) {
  // The search field and the count above the list, the buttons below it;
  // the list takes the height there is.
  auto *rows = new QVBoxLayout(this);
  rows->setContentsMargins(6, 6, 6, 6);
  rows->setSpacing(6);
  auto *searchRow = new QHBoxLayout();
  searchRow->setSpacing(5);
  rows->addLayout(searchRow);
  auto *pic = new QLabel(this);
  pic->setPixmap(tevqKesaSearchPixmap());
  searchRow->addWidget(pic);
  leSearch_ = new tevqKesaLineEdit(this, "le_search", 4);
  leSearch_->setMaxLength(30);
  leSearch_->setKeyOptions(tevqKesaLineEdit::KeyReturnOnly | tevqKesaLineEdit::KeyInsert |
                           tevqKesaLineEdit::KeyDelete);
  searchRow->addWidget(leSearch_, 1);
  counter_ = new QLabel(this);
  counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  counter_->setMinimumWidth(40);
  searchRow->addWidget(counter_);

  lv_ = new tevqKesaListView(this);
  rows->addWidget(lv_, 1);
  rows->addSpacing(4);
  buttons_ = new QHBoxLayout();
  buttons_->setSpacing(5);
  rows->addLayout(buttons_);
  lv_->setColumnCount(4);
  lv_->setHeaderLabels(
      {QStringLiteral("Pers.Nr"), QString(), QStringLiteral("Name"), QStringLiteral("Austritt")});
  lv_->setColumnWidth(kColPnr, 70);
  lv_->setColumnWidth(kColNote, 15);
  lv_->setColumnWidth(kColName, 100);
  lv_->setColumnWidth(kColAdat, 70);
  // The name fills the rest of the width, and is never narrower than its
  // rows (a correction's "Nachberechnung 12/24" under its employee): the
  // list scrolls sideways then.
  lv_->setAutoResizeColumn(kColName);
  lv_->header()->setSectionsMovable(false);
  // The user cannot drag the columns; their widths come from the fitting below.
  lv_->header()->setSectionResizeMode(QHeaderView::Fixed);
  lv_->header()->setStretchLastSection(false);
  lv_->setRootIsDecorated(false);
  // Rows may change place whenever their texts do, so keep item pointers rather than row indexes.
  lv_->setSortingEnabled(true);
  lv_->setContextMenuPolicy(Qt::CustomContextMenu);
  {
    // Number and leaving date have one length: their columns as wide as
    // such a value and the title with its sort mark need, once.
    QSignalBlocker block(lv_);
    // Must be deleted again before the list is used: it has no userdata, which findPnr and search
    // assert for each top-level row.
    auto *sample = new QTreeWidgetItem(lv_);
    sample->setText(kColPnr, QStringLiteral("000000"));
    sample->setText(kColAdat, QStringLiteral("00.00.0000"));
    tevq_fitColumns(lv_, lv_->header(), {kColPnr, kColAdat});
    delete sample;
  }
  tevq_keepColumnsFitted(lv_);
  fitListWidth();
  // Safe against a loop, because fitListWidth only ever raises the minimum and leaves out the
  // actual width of the name column.
  connect(lv_->header(), &QHeaderView::sectionResized, this, [this] { fitListWidth(); });

  connect(lv_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *cur, QTreeWidgetItem *) { lvSelected(cur); });
  // The highlighted row is the employee the form shows: where the window
  // keeps the current row (the one shown could not be left: a refused value,
  // a failed save), a click or key that goes on to select the row it reached
  // is taken back.
  connect(lv_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    QTreeWidgetItem *cur = lv_->currentItem();
    const QList<QTreeWidgetItem *> sel = lv_->selectedItems();
    // The select below triggers this slot once more, which then ends here because only the current
    // row is selected. An empty selection is left alone; on_le_search_enter uses it to show that
    // there is no further hit.
    if (!cur || sel.isEmpty() || (sel.size() == 1 && sel.first() == cur)) return;
    lv_->selectionModel()->select(lv_->currentIndex(), QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
  });
  connect(lv_->header(), &QHeaderView::sectionClicked, this, &tevqKesaPersListTabList::saveOrder);
  connect(leSearch_, &tevqKesaLineEdit::keyReturn, this,
          &tevqKesaPersListTabList::on_le_search_enter);
  connect(lv_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    QTreeWidgetItem *item = lv_->itemAt(pos);
    if (!item) return;
    // showChangeLog works on the current row, so the row under the mouse has to become current
    // first.
    lv_->setCurrentItem(item);
    QMenu menu(this);
    QAction *log = menu.addAction(QStringLiteral("Änderungsprotokoll"));
    if (menu.exec(lv_->viewport()->mapToGlobal(pos)) == log) showChangeLog();
  });
  // Without kesa the list still works, with the defaults for sorting and notes.
  if (kesa)
    connect(kesa, &tevqKesaIf::configChanged, this, &tevqKesaPersListTabList::hdlConfigChanged);
  applySortOrder();
  syncNoteColumn();
}

// The list view is still alive here, and clear blocks its signals, so no selection is announced
// during destruction.
tevqKesaPersListTabList::~tevqKesaPersListTabList() { clear(); }

void tevqKesaPersListTabList::fitListWidth() {
  // Every column as wide as it is, the name as wide as its rows need (at
  // least as the design drew it, and as a correction's row under its
  // employee), the scroll bar beside them. A correction's row takes the
  // branch's room in the first column: the list has it from the start,
  // and keeps its width when one comes.
  const int correction = lv_->fontMetrics().horizontalAdvance(
                             tevqKesaPersNbText(SPOOL_FT_PERSONAL_NACH, 12, 2099)) +
                         kCellMargins;
  // With needs of 100, 142 and 160 the name gets 160; columns of 70, 15 and 70 bring the sum to
  // 315, or 300 while the notes' column is hidden. Indentation, frame and scroll bar are added to
  // that.
  int room = std::max({kNameRoom, correction, tevq_fittedColumnNeed(lv_, kColName)});
  for (int c = 0; c < lv_->columnCount(); ++c)
    if (c != kColName && !lv_->isColumnHidden(c)) room += lv_->columnWidth(c);
  if (!lv_->rootIsDecorated()) room += lv_->indentation();
  room += 2 * lv_->frameWidth() + lv_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv_);
  // Only raised, never lowered, so the list does not jump when a wide row goes away.
  if (lv_->minimumWidth() < room) lv_->setMinimumWidth(room);
}

// Null for a null item or one of another class. The row keeps ownership of what is returned.
pers_userdata *tevqKesaPersListTabList::userdataOf(const QTreeWidgetItem *item) {
  auto *row = dynamic_cast<const tevQListViewItem *>(item);
  return row ? static_cast<pers_userdata *>(row->userData()) : nullptr;
}

l_xml2_el_personal *tevqKesaPersListTabList::readRecord(tevqKesaIf *kesa, const std::string &path,
                                                        tev_el_estack *estack) {
  return readRecord(kesa, path, nullptr, estack);
}

// Returns the record without its document. A document that parsed but holds no record counts as a
// failure and gets its own line on estack.
l_xml2_el_personal *tevqKesaPersListTabList::readRecord(tevqKesaIf *kesa, const std::string &path,
                                                        tev_file_stamp *stamp,
                                                        tev_el_estack *estack) {
  ke_xml_personal *doc = personalParseStamped(path.c_str(), kesa->currentFkn(), stamp, estack);
  if (!doc || !doc->personal) {
    if (doc) tev_err_push(estack, -1, "%s: %s: no employee record", TEV_LOC, path.c_str());
    ke_xml_personal_free(doc);
    return nullptr;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileLoaded(path.c_str());
  l_xml2_el_personal *p = doc->personal;
  // Detached first, otherwise freeing the document would take the record along.
  doc->personal = nullptr;
  ke_xml_personal_free(doc);
  return p;
}

void tevqKesaPersListTabList::fillMainRow(QTreeWidgetItem *item, const pers_userdata *pu) {
  // 42 becomes "000042", so that up to six digits the order of the texts is the order of the
  // numbers.
  item->setText(kColPnr, QString::asprintf("%06d", pu->pnr));
  // The other cells are overwritten as well, because the row may have shown a name before.
  if (!pu->permitted) {
    // A person group the user may not see: the number only.
    item->setText(kColName, QStringLiteral("(gesperrt)"));
    item->setText(kColAdat, QString());
    item->setIcon(kColNote, QIcon());
    return;
  }
  item->setText(kColName, QString::fromLatin1(personalFmtName(pu->p)));
  item->setText(kColAdat, QString::fromLatin1(pu->p && pu->p->adat ? pu->p->adat : ""));
  syncNoteIcon(item, kColNote, pu->pnr);
}

// The row takes over pu and releases it through pers_userdata_free when it is deleted; the caller
// must not free it.
tevQListViewItem *tevqKesaPersListTabList::add(pers_userdata *pu) {
  TEVQ_ASSERT(pu && pu->p);
  auto *item = new tevQListViewItem(lv_);
  item->setUserData(pu, pers_userdata_free);
  fillMainRow(item, pu);
  return item;
}

void tevqKesaPersListTabList::clear() {
  // Removing rows would otherwise change the current one and announce it through lvSelected. The
  // counter is therefore not updated here; the caller runs syncControls, as init does.
  QSignalBlocker block(lv_);
  // Points to a row that is about to be deleted.
  lastHit_ = nullptr;
  lv_->clear();
}

int tevqKesaPersListTabList::count() const { return lv_->topLevelItemCount(); }

pers_userdata *tevqKesaPersListTabList::currentUserdata() const {
  QTreeWidgetItem *item = lv_->currentItem();
  if (!item) return nullptr;
  pers_userdata *pu = userdataOf(item);
  TEVQ_ASSERT(pu);
  return pu;
}

// Looks through the top-level rows only, so it does not return a recalculation row.
QTreeWidgetItem *tevqKesaPersListTabList::findPnr(int pnr) const {
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = lv_->topLevelItem(i);
    pers_userdata *pu = userdataOf(item);
    TEVQ_ASSERT(pu);
    if (pu->pnr == pnr) return item;
  }
  return nullptr;
}

// Current and selected are separate states in Qt, so both are set. Unless the list's signals are
// blocked, a change of the current row is announced from here. Null leaves no current row.
void tevqKesaPersListTabList::makeCurrent(QTreeWidgetItem *item) {
  lv_->setCurrentItem(item);
  if (item) {
    item->setSelected(true);
    lv_->scrollToItem(item);
  }
}

bool tevqKesaPersListTabList::selectFirst() {
  if (count() == 0) return false;
  // Sorted before the first row is taken, or the one picked might not stay on top.
  applySortOrder();
  QTreeWidgetItem *first = lv_->topLevelItem(0);
  {
    // Blocked so that selected goes out exactly once, from fireSelected below, whether or not this
    // row was current already. For the same reason syncControls has to be called by hand.
    QSignalBlocker block(lv_);
    makeCurrent(first);
  }
  syncControls();
  fireSelected();
  return true;
}

void tevqKesaPersListTabList::fireSelected() { emit selected(currentUserdata()); }

// A year of 0 in pu matches any year: month 12 and year 0 take the first child of that type for
// month 12. Without a matching child the main row is selected and the result is still true.
bool tevqKesaPersListTabList::setSelected(const pers_userdata *pu) {
  TEVQ_ASSERT(pu);
  QTreeWidgetItem *item = findPnr(pu->pnr);
  if (!item) return false;
  if (pu->type == SPOOL_FT_PERSONAL_NEU || pu->type == SPOOL_FT_PERSONAL_NACH) {
    for (int i = 0; i < item->childCount(); ++i) {
      pers_userdata *nb_pu = userdataOf(item->child(i));
      TEVQ_ASSERT(nb_pu);
      TEVQ_ASSERT(nb_pu->pnr == pu->pnr);
      if (nb_pu->type == pu->type && nb_pu->month == pu->month &&
          (pu->year == 0 || nb_pu->year == pu->year)) {
        item->setExpanded(true);
        // The loop has to end here, as item no longer is the row whose children it counts.
        item = item->child(i);
        break;
      }
    }
  }
  makeCurrent(item);
  return true;
}

bool tevqKesaPersListTabList::setSelected(int pnr) {
  QTreeWidgetItem *item = findPnr(pnr);
  if (!item) return false;
  makeCurrent(item);
  return true;
}

void tevqKesaPersListTabList::selectPnr(int pnr) { setSelected(pnr); }

void tevqKesaPersListTabList::lvSelected(QTreeWidgetItem *) {
  syncControls();
  fireSelected();
}

// With the third of 20 employees current the text is "3 / 20". A recalculation row counts as its
// employee, so the climb to the top row comes first.
void tevqKesaPersListTabList::syncControls() {
  const int n = count();
  QTreeWidgetItem *item = lv_->currentItem();
  if (n == 0) {
    counter_->clear();
  } else if (!item) {
    counter_->setText(QString::number(n));
  } else {
    while (item->parent()) item = item->parent();
    counter_->setText(QString::asprintf("%d / %d", lv_->indexOfTopLevelItem(item) + 1, n));
  }
}

void tevqKesaPersListTabList::hdlConfigChanged() {
  applySortOrder();
  syncNoteColumn();
}

void tevqKesaPersListTabList::syncNoteColumn() {
  // The notes' column has their picture for its title, and is shown only
  // while notes are kept: no column without a heading or a use.
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  QTreeWidgetItem *header = lv_->headerItem();
  header->setIcon(kColNote, style()->standardIcon(QStyle::SP_FileDialogInfoView));
  header->setToolTip(kColNote, QStringLiteral("Notizen"));
  lv_->setColumnHidden(kColNote, !(c && ke_xml_same_text(c->fl_enb_notes, "1")));
}

// By name without a config or with "name" stored, otherwise by number. saveOrder relies on number
// being the order when nothing is stored.
void tevqKesaPersListTabList::applySortOrder() {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  const bool byName = !c || ke_xml_same_text(c->disp_ma_sort, "name");
  lv_->sortByColumn(byName ? kColName : kColPnr, Qt::AscendingOrder);
}

// Only number and name can be stored; clicks on the other columns are left to the view.
void tevqKesaPersListTabList::saveOrder(int column) {
  if (column != kColPnr && column != kColName) return;
  // The click sorts whatever the answer.
  lv_->sortByColumn(column, Qt::AscendingOrder);
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (!c) return;
  const char *value = column == kColPnr ? "pnr" : "name";
  if (ke_xml_same_text(c->disp_ma_sort, value)) return;
  // Nothing stored already means by number, so there is nothing to ask.
  if ((!c->disp_ma_sort || !*c->disp_ma_sort) && column == kColPnr) return;
  // With any other answer the clicked order stays until applySortOrder runs again and restores the
  // stored one.
  if (tevq_ask(nullptr, "&Ja, Speichern", "&Nein, Abbruch", 3, "%s",
               "Sie haben die Mitarbeitersortierung geändert.\n\nMöchten Sie Ihre Auswahl "
               "dauerhaft speichern?") != 11)
    return;
  ke_xml_set_text(&c->disp_ma_sort, value);
  if (kesa->wrConfig(false) != 0) {
    tevq_err("%s: wrConfig() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

// Digits are compared as a whole number, so "42" and "000042" both find employee 42, also in a
// blocked row. Other text matches a part of the name in permitted rows only; "gesperrt" therefore
// does not find the blocked ones.
QTreeWidgetItem *tevqKesaPersListTabList::search(const QString &text,
                                                 QTreeWidgetItem *start) const {
  const QByteArray l1 = text.toLatin1();
  const bool number = tev_str_is_digits(l1.constData());
  const int pnr = number ? atoi(l1.constData()) : 0;
  // start itself is left out. If it is not a top-level row, its index is -1 and the search begins
  // at row 0.
  int i = start ? lv_->indexOfTopLevelItem(start) + 1 : 0;
  for (; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = lv_->topLevelItem(i);
    pers_userdata *pu = userdataOf(item);
    TEVQ_ASSERT(pu);
    if (number ? pu->pnr == pnr
               : pu->permitted && item->text(kColName).contains(text, Qt::CaseInsensitive))
      return item;
  }
  return nullptr;
}

// Searches from the top and leaves lastHit_ alone; without a hit the current row stays.
void tevqKesaPersListTabList::on_le_search(const QString &text) {
  if (QTreeWidgetItem *hit = search(text, nullptr)) makeCurrent(hit);
}

// With matches in rows 2 and 7, the first Enter goes to row 2 and the second to row 7. The third
// finds nothing, removes the highlight and forgets the hit, so the fourth is at row 2 again.
void tevqKesaPersListTabList::on_le_search_enter() {
  const QString text = leSearch_->text();
  if (text.isEmpty()) return;
  // The row found last may have been removed since (deleted, moved to the
  // other list): the search then starts at the top.
  if (lastHit_ && lv_->indexOfTopLevelItem(lastHit_) < 0) lastHit_ = nullptr;
  QTreeWidgetItem *hit = search(text, lastHit_);
  if (hit) {
    makeCurrent(hit);
    lastHit_ = hit;
    return;
  }
  if (lastHit_) lastHit_->setSelected(false);
  lastHit_ = nullptr;
}

// The notes are counted only while they are switched on; otherwise the cell is emptied, which also
// removes an earlier picture.
void tevqKesaPersListTabList::syncNoteIcon(QTreeWidgetItem *item, int column, int pnr) {
  ke_xml_config *c = kesa ? kesa->config() : nullptr;
  if (c && ke_xml_same_text(c->fl_enb_notes, "1") && kesa->noteCount(pnr) > 0) {
    item->setIcon(column, style()->standardIcon(QStyle::SP_FileDialogInfoView));
  } else {
    item->setIcon(column, QIcon());
    item->setText(column, QString());
  }
}

namespace {

// The move of an employee between the lists was refused: another program
// changed (or made, or removed) the file since the list read it.
void tellMoveRefused(const std::string &path, int pnr, const l_xml2_el_personal *p, bool del) {
  // A stack of its own, so that a failure to read the stamp adds nothing to the caller's errors.
  tev_el_estack *st = tev_err_new();
  tev_file_stamp now;
  // Reported as deleted only when the check itself worked and found no file; in all other cases
  // the message speaks of a change.
  const bool gone = tev_file_stamp_take(path.c_str(), false, &now, st) == 0 && !now.exists;
  tev_err_free(st);
  const std::string who =
      gone ? std::string("die Datei des Mitarbeiters wurde inzwischen in einem anderen Programm "
                         "gelöscht")
           : "sie wurden inzwischen in einem anderen Programm geändert, " +
                 tev_file_stamp_change_text(now);
  tevq_stdError("<qt>%06d %s wurde nicht %s: %s.<br>Die Daten des anderen Programms bleiben "
                "gespeichert; wählen Sie die Firma erneut, um sie zu laden.</qt>",
                pnr, tevq_html_l1(p ? tevqKesaPers::persName(p) : nullptr).c_str(),
                del ? "in die Liste der ausgeschiedenen Mitarbeiter übertragen"
                    : "wieder in die Liste der aktuellen Mitarbeiter aufgenommen",
                who.c_str());
}

}  // namespace

// The marks are set in the record before saving, since the record is what gets written, and are
// put back if the save fails.
int tevqKesaPersListTabList::setAusgeschieden(pers_userdata *pu, bool del, bool korr) {
  TEVQ_ASSERT(pu && pu->p);
  // The record in memory changes only with the file.
  const std::string wasDel = pu->p->is_del ? pu->p->is_del : "";
  const std::string wasKorr = pu->p->is_korr ? pu->p->is_korr : "";
  // Tells a missing mark from an empty one. Restoring "" where there was null would turn a current
  // employee into a left one, because the lists test is_del only against null.
  const bool hadDel = pu->p->is_del != nullptr, hadKorr = pu->p->is_korr != nullptr;
  ke_xml_set_text(&pu->p->is_del, del ? "1" : nullptr);
  ke_xml_set_text(&pu->p->is_korr, korr ? "1" : nullptr);
  const std::string path =
      tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pu->pnr, 0, 0, kesa->currentZrDir());
  // Another program's version of the employee is never replaced.
  if (savePersonalXMLChecked(pu->p, path.c_str(), kesa->currentFkn(), KE_PERSONAL_TYPE, &pu->stamp,
                             wd_err_anchor()) != 0) {
    ke_xml_set_text(&pu->p->is_del, hadDel ? wasDel.c_str() : nullptr);
    ke_xml_set_text(&pu->p->is_korr, hadKorr ? wasKorr.c_str() : nullptr);
    // A conflict is dealt with here: the clerk is told, the errors are cleared, and the special
    // result lets callers such as saveShown skip their own error report. Other failures return 1
    // and keep their lines.
    if (tev_err_has_code(wd_err_anchor(), TEV_ERR_FILE_CHANGED)) {
      tellMoveRefused(path, pu->pnr, pu->p, del);
      tev_err_clear(wd_err_anchor());
      return tevqKesaPers::kSaveConflict;
    }
    tevq_err("%s: savePersonalXML() fails", TEV_LOC);
    return 1;
  }
  if (tevqKesaLog *log = kesa->log()) log->fileSaved(path.c_str());
  // Emitted only now that the file holds the new marks. The list tab copies pu into the other
  // list; the old row is not removed by this function.
  emit swap_is_del(pu);
  return 0;
}

// Without an employee window there are no edits to keep, so the move may go on. Input errors are
// checked before anything is written.
bool tevqKesaPersListTabList::saveShown() {
  tevqKesaPers *pers = tab_->pers();
  if (!pers) return true;
  if (pers->hasInputError()) return false;
  if (const int saved = pers->save(false, nullptr); saved != 0) {
    // After a conflict the internal error message is left out, but the move is stopped all the
    // same.
    if (saved != tevqKesaPers::kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return false;
  }
  return true;
}

void tevqKesaPersListTabList::showChangeLog() {
  tevqKesaPers *pers = tab_->pers();
  if (!pers || !currentUserdata()) return;
  // Saved first, so that the log does not open while the form still holds unwritten edits.
  if (const int saved = pers->save(false, nullptr); saved != 0) {
    if (saved != tevqKesaPers::kSaveConflict) {
      tevq_err("%s: save() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  // Deleted on return although it has a parent; a QObject takes itself off its parent when
  // destroyed, so it is not deleted twice.
  auto mod = std::make_unique<tevqKesaPersMod>(pers, kesa, pers);
  if (mod->sync() != 0) {
    tevq_err("%s: sync() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return;
  }
  mod->setWindowTitle(QString::fromLatin1(mod->title()));
  mod->resize(500, 375);
  tevq_execDialog(mod.get());
}

void tevqKesaPersListTabList::setFocusToList() { lv_->setFocus(); }
