/*
 * Shows one list of the company record as a table and lets the clerk add, edit and delete its
 * entries, with columns, keys and records handled through the element table instead of per-list
 * code. The window's syncXML2Widgets signal fills the rows with copies of the entries, and its
 * syncWidgets2XML signal writes them back, so the rows are the working state in between. New, edit
 * and details start from a new record or a copy, which enters a row only once its dialog is
 * accepted. Some lists then save the whole window at once and undo the row when that fails; the
 * others wait for the window's next save.
 */
#include "tevqKesaFirmaListPage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "ke_k_nav.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "mx_misc_bg.h"
#include "tev_xml2_cel.h"
#include "laAttrHtmlFirmaLa.h"
#include "tevQApplication.h"
#include "tevQListViewItem.h"
#include "tev_mem.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaFieldGroup.h"
#include "tevqKesaFirmaListEntry.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaKost.h"
#include "tevqKesaLa.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"
#include "tevqKesaXml.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

namespace {

// Finds the description row of a list of the company record by its full name ("KK_LIST:KK"). Rows
// of another type with that name don't count, and an unknown name gives null, which the
// constructor asserts against.
const tev_xml2_el_desc *listRowOf(const char *name) {
  for (const tev_xml2_el_desc *r = l_xml2_el_firma_desc; r->name; ++r)
    if (r->type == TEV_XML2_EL_LIST && strcmp(r->name, name) == 0) return r;
  return nullptr;
}

// Gives the address of the list's head pointer inside firma, not the head itself, so that
// syncWidgets2XML can pass it on to have the list in the record replaced.
xml2_list **listOf(l_xml2_el_firma *firma, const tev_xml2_el_desc *row) {
  return reinterpret_cast<xml2_list **>(reinterpret_cast<char *>(firma) + row->offset);
}

// Reads the text member that col describes straight from the record by its offset. A missing text
// reads as "", so callers can compare and convert without a null check. The pointer belongs to the
// record and ends with it.
const char *textOf(const void *rec, const tev_xml2_el_desc *col) {
  const char *v = *reinterpret_cast<char *const *>(static_cast<const char *>(rec) + col->offset);
  return v ? v : "";
}

// The row of an entry's address, when the entry has no name of its own.
const tev_xml2_el_desc *nameAddressRow(const tev_xml2_el_desc *table) {
  const tev_xml2_el_desc *adr = nullptr;
  for (const tev_xml2_el_desc *r = table; r->name; ++r) {
    // A NAME element rules the address out wherever it stands in the table, so the loop runs to
    // the end even after ADR was found.
    if (r->type == TEV_XML2_EL_STRING && !strcmp(r->name, "NAME")) return nullptr;
    if (r->type == TEV_XML2_EL_RECORD && !strcmp(r->name, "ADR")) adr = r;
  }
  return adr;
}

// Null and the empty text are no number, and a sign or a blank makes a key a plain text too.
bool allDigits(const char *s) {
  if (!s || !*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// Keys compare as numbers when both are numbers ("037" names entry 37).
bool sameKey(const char *a, const char *b) {
  // "037" and "37" both give 37 and match; "37a" against "37" falls to the text comparison and
  // differs. An empty key matches only another empty one.
  if (allDigits(a) && allDigits(b)) return atol(a) == atol(b);
  return strcmp(a, b) == 0;
}

// 0 stands for a list that numbers its entries by itself; newNumber tests the result as a
// condition.
int insurerKind(const char *list) {
  if (!strcmp(list, "KK_LIST:KK")) return tevqKesaKkBgBvNew::KK;
  if (!strcmp(list, "BG2_LIST:BG2")) return tevqKesaKkBgBvNew::BG;
  if (!strcmp(list, "BV_LIST:BV")) return tevqKesaKkBgBvNew::BV;
  return 0;
}

// The lists that have an editor shared with the employee pages.
enum { FLP_EDITOR_NONE = 0, FLP_EDITOR_LA, FLP_EDITOR_KOST, FLP_EDITOR_KK, FLP_EDITOR_BV };

// "Krankenkassen:Kasse" -> "Kasse".
QString memberCaption(const tev_xml2_el_desc *row) {
  const QString c = QString::fromLatin1(row->caption ? row->caption : row->name);
  const int colon = c.indexOf(QLatin1Char(':'));
  return colon < 0 ? c : c.mid(colon + 1);
}

}  // namespace

tevqKesaFirmaListPage::tevqKesaFirmaListPage(tevqKesaFirma *window, tevqKesaIf *kesa,
                                             const char *list, const char *const *columns)
    : tevqKesaDialog(window, kesa, list), window_(window), row_(listRowOf(list)) {
  // The table row is needed by every later step (columns, keys, making and freeing records), so a
  // wrong list name stops here.
  TEVQ_ASSERT(row_ && row_->sub_table);
  const tev_xml2_el_desc *table = row_->sub_table;
  if (columns) {
    for (const char *const *c = columns; *c; ++c) {
      const tev_xml2_el_desc *col = tevqKesaFirmaFieldGroup::textRow(table, *c);
      TEVQ_ASSERT(col);
      columns_.push_back(col);
    }
  } else {
    // Without given columns the key comes first, then the text elements flagged as headline. The
    // key is skipped there so that it doesn't show twice.
    columns_.push_back(tevqKesaFirmaListEntry::keyRow(table));
    for (const tev_xml2_el_desc *r = table; r->name; ++r)
      if (r->type == TEV_XML2_EL_STRING && (r->flags & TEV_XML2_FL_HEADLINE) && r != columns_[0])
        columns_.push_back(r);
    // Only the key was found: the first other text element joins it, so that a row shows more than
    // a bare number where the table has one.
    if (columns_.size() == 1)
      for (const tev_xml2_el_desc *r = table; r->name; ++r)
        if (r->type == TEV_XML2_EL_STRING && r != columns_[0]) {
          columns_.push_back(r);
          break;
        }
  }
  // An insurer or establishment is named by its address: the list shows
  // who stands behind the number.
  if (!columns) nameRow_ = nameAddressRow(table);
  auto *outer = new QVBoxLayout(this);
  lv_ = new tevqKesaListView(this, "lv_list");
  QStringList headers;
  for (const tev_xml2_el_desc *c : columns_)
    headers << QString::fromLatin1(tevqKesaFirmaFieldGroup::label(c));
  // The name column is always the last one; setRowTexts relies on this when it writes to the index
  // columns_.size().
  if (nameRow_) headers << QStringLiteral("Name");
  lv_->setColumnCount(headers.size());
  lv_->setHeaderLabels(headers);
  lv_->setRootIsDecorated(false);
  lv_->setAutoResizeColumn(static_cast<int>(headers.size()) - 1);
  // Each column at least as wide as its title in the list's font.
  for (int i = 0; i + 1 < lv_->columnCount(); ++i)
    lv_->setColumnWidth(i, std::max(lv_->columnWidth(i), lv_->header()->sectionSizeHint(i)));
  outer->addWidget(lv_);
  auto *buttons = new QHBoxLayout();
  pbNew_ = new tevqKesaPushButton("&Neu", this);
  pbNew_->setObjectName(QStringLiteral(":pb_new"));
  pbEdit_ = new tevqKesaPushButton("Ä&ndern", this);
  pbEdit_->setObjectName(QStringLiteral(":pb_edit"));
  pbDel_ = new tevqKesaPushButton("&Löschen", this);
  pbDel_->setObjectName(QStringLiteral(":pb_del"));
  buttons->addWidget(pbNew_);
  buttons->addWidget(pbEdit_);
  buttons->addWidget(pbDel_);
  // In these two lists "Ändern" opens the shared editor (editShared), so the entry editor built
  // from the element table needs a button of its own.
  if (editorKind() == FLP_EDITOR_LA || editorKind() == FLP_EDITOR_KOST) {
    pbDetails_ = new tevqKesaPushButton("&Details...", this);
    pbDetails_->setObjectName(QStringLiteral(":pb_details"));
    buttons->addWidget(pbDetails_);
    connect(pbDetails_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_details);
  }
  buttons->addStretch();
  outer->addLayout(buttons);
  if (editorKind() == FLP_EDITOR_LA) {
    lbAttr_ = new QLabel(this);
    lbAttr_->setObjectName(QStringLiteral(":lb_attr"));
    lbAttr_->setTextFormat(Qt::RichText);
    lbAttr_->setWordWrap(true);
    lbAttr_->setMinimumHeight(60);
    lbAttr_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(lbAttr_);
    connect(lv_, &QTreeWidget::currentItemChanged, this, [this] { showAttr(); });
  }

  connect(pbNew_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_new);
  connect(pbEdit_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_edit);
  connect(pbDel_, &QPushButton::clicked, this, &tevqKesaFirmaListPage::on_delete);
  connect(lv_, &QTreeWidget::itemDoubleClicked, this, [this] { on_edit(); });
  connect(lv_, &tevqKesaListView::returnPressed, this, [this] { on_edit(); });
  connect(lv_, &tevqKesaListView::keyNew, this, &tevqKesaFirmaListPage::on_new);
  connect(lv_, &tevqKesaListView::keyDel, this, &tevqKesaFirmaListPage::on_delete);
  // The window drives loading and storing: each signal hands over the company record and a common
  // error flag, and this page touches only its own list in it.
  connect(window, &tevqKesaFirma::syncXML2Widgets, this, &tevqKesaFirmaListPage::syncXML2Widgets);
  connect(window, &tevqKesaFirma::syncWidgets2XML, this, &tevqKesaFirmaListPage::syncWidgets2XML);
  connect(window, &tevqKesaTabDialog::kNavigateTo, this, &tevqKesaFirmaListPage::hdlKNavigateTo);
  // "Ändern" stays enabled when read only, since an entry may still be looked at; the editors then
  // disable their own OK button.
  const bool ro = readOnly();
  pbNew_->setEnabled(!ro);
  pbDel_->setEnabled(!ro);
}

tevqKesaFirmaListPage::~tevqKesaFirmaListPage() = default;

// Gives a null string for an item that holds no record. The key is read from the record, not from
// the cell, so it doesn't depend on which columns are shown.
QString tevqKesaFirmaListPage::keyText(const tev_xml2_el_desc *row, QTreeWidgetItem *item) {
  auto *it = dynamic_cast<tevQListViewItem *>(item);
  if (!it || !it->userData()) return QString();
  const tev_xml2_el_desc *key = tevqKesaFirmaListEntry::keyRow(row->sub_table);
  return QString::fromLatin1(textOf(it->userData(), key));
}

void tevqKesaFirmaListPage::setRowTexts(QTreeWidgetItem *item) {
  // The cast holds because the rows of this list are made as tevQListViewItem, in addRow and in
  // syncXML2Widgets.
  auto *it = static_cast<tevQListViewItem *>(item);
  for (size_t i = 0; i < columns_.size(); ++i)
    it->setText(static_cast<int>(i), QString::fromLatin1(textOf(it->userData(), columns_[i])));
  if (nameRow_)
    it->setText(static_cast<int>(columns_.size()), QString::fromLatin1(entryName(it->userData()).c_str()));
}

std::string tevqKesaFirmaListPage::entryName(const void *rec) const {
  // Needs nameRow_ to be set; setRowTexts calls it only then. The member at that offset is a
  // pointer to the address sub-record, which may be null.
  const auto *adr = *reinterpret_cast<tev_xml2_cel_adr *const *>(static_cast<const char *>(rec) +
                                                                  nameRow_->offset);
  if (adr && adr->name && *adr->name) return adr->name;
  // An accident insurer entered by its number alone: the name the insurer
  // table gives it.
  const Globals *g = kesa ? kesa->globals() : nullptr;
  if (strcmp(row_->name, "BG2_LIST:BG2") != 0 || !g || !g->bg_main) return std::string();
  // A missing number becomes 0, and the loop below then doesn't run, as it asks for a number above
  // 0.
  const int bn = atoi(static_cast<const l_xml2_el_firma_bg2 *>(rec)->bn
                          ? static_cast<const l_xml2_el_firma_bg2 *>(rec)->bn
                          : "");
  for (xml2_list *l = g->bg_main->bg_list; l && bn > 0; l = l->next) {
    const auto *bg = static_cast<const mx_misc_bg *>(l->v);
    if (bg && bg->bn == bn && bg->adr && bg->adr->name) return bg->adr->name;
  }
  return std::string();
}

// Puts rec into the list and hands it to the new item together with its free function. From here
// on the caller must not free rec itself.
QTreeWidgetItem *tevqKesaFirmaListPage::addRow(void *rec) {
  int index = lv_->topLevelItemCount();
  if (row_->flags & TEV_XML2_FL_SORTED) {
    // A sorted list stays in the order of its numbers.
    const tev_xml2_el_desc *key = tevqKesaFirmaListEntry::keyRow(row_->sub_table);
    const long n = atol(textOf(rec, key));
    // The new row goes before the first greater number, and after an equal one: 20 added to 10,
    // 20, 30 passes the first two, stops at 30 and gets index 2. Without a greater number it goes
    // to the end.
    for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
      auto *it = static_cast<tevQListViewItem *>(lv_->topLevelItem(i));
      if (atol(textOf(it->userData(), key)) > n) {
        index = i;
        break;
      }
    }
  }
  // Made without a parent, because an item made with the list as parent would be appended instead
  // of going to the index found.
  auto *item = new tevQListViewItem(static_cast<QTreeWidget *>(nullptr));
  lv_->insertTopLevelItem(index, item);
  item->setUserData(rec, row_->fp_free);
  // Only after setUserData, since the texts are read from the item's record.
  setRowTexts(item);
  return item;
}

// Returns the first row whose key matches under sameKey, so a key with leading zeros finds its
// entry; null for a null or unknown key.
QTreeWidgetItem *tevqKesaFirmaListPage::findKey(const char *key) const {
  if (!key) return nullptr;
  const std::string k = key;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem *it = lv_->topLevelItem(i);
    if (sameKey(keyText(row_, it).toLatin1().constData(), k.c_str())) return it;
  }
  return nullptr;
}

int tevqKesaFirmaListPage::newNumber() {
  if (const int kind = insurerKind(row_->name)) {
    // The insurer ranges are shared by three lists: ask the window for
    // all of them as they stand now.
    l_xml2_el_firma *working = window_->workingRecord();
    // The result can be negative when no number is free; on_new tests for that. The working record
    // is the caller's to free.
    const int nr = tevqKesaKkBgBvNew::genNr(working, kind);
    l_xml2_el_firma_free(working);
    return nr;
  }
  // One above the highest number in the list; gaps are not filled. Entries 1, 2 and 7 give 8, an
  // empty list gives 1, and a key that doesn't start with a number counts as 0.
  long max = 0;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i)
    max = std::max(max, atol(keyText(row_, lv_->topLevelItem(i)).toLatin1().constData()));
  return static_cast<int>(max + 1);
}

// Runs the entry editor on rec itself, so callers pass a new record or a copy. rec stays theirs
// either way: false means it was not accepted and has to be freed. self is the row being edited,
// null for a new entry.
bool tevqKesaFirmaListPage::editEntry(void *rec, QTreeWidgetItem *self) {
  // The entry's own row doesn't count as a conflict, otherwise an edit that leaves the key as it
  // is would be refused.
  auto taken = [this, self](const char *key) {
    QTreeWidgetItem *other = findKey(key);
    return other && other != self;
  };
  tevqKesaFirmaListEntry dlg(this, kesa, row_, rec, taken);
  if (self) dlg.setKeyFixed();
  return tevq_execDialog(&dlg) == QDialog::Accepted;
}

// Tells which shared editor the list has. For insurers (KK, BV) it serves new entries only; BG2
// and the remaining lists use the entry editor throughout.
int tevqKesaFirmaListPage::editorKind() const {
  const char *n = row_->name;
  if (!strcmp(n, "LA_LIST:LA")) return FLP_EDITOR_LA;
  if (!strcmp(n, "KOST_LIST:KOST")) return FLP_EDITOR_KOST;
  if (!strcmp(n, "KK_LIST:KK")) return FLP_EDITOR_KK;
  if (!strcmp(n, "BV_LIST:BV")) return FLP_EDITOR_BV;
  return FLP_EDITOR_NONE;
}

void tevqKesaFirmaListPage::showAttr() {
  // Only the wage-type list has this label, so callers may call this for any list. With no current
  // row the label is emptied.
  if (!lbAttr_) return;
  auto *item = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  const auto *la = item ? static_cast<const l_xml2_el_firma_la *>(item->userData()) : nullptr;
  const std::string html =
      la ? laAttrHtmlFirmaLa(kesa, la, kesa && kesa->isModuleActivate("atz")) : std::string();
  lbAttr_->setText(QString::fromLatin1(html.c_str()));
}

bool tevqKesaFirmaListPage::commitNew(void *rec) {
  // The row goes in before the checks because the save collects the entries from the list itself;
  // an entry not yet in the list would not be written.
  QTreeWidgetItem *item = addRow(rec);
  // The save writes every page of the window: a value another page refuses
  // (its message is shown) keeps the new entry out and the file unchanged.
  if (window_->validateAll()) {
    // rec belongs to the item since addRow, so the caller must not use it after a false result.
    delete item;
    return false;
  }
  if (const int saved = window_->save(false, nullptr); saved != 0) {
    delete item;
    // Another program's change: the window has told the clerk.
    if (saved == tevqKesaFirma::kSaveConflict) return false;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  lv_->selectItem(item);
  showAttr();
  return true;
}

// Takes over rec in every case: on success the old record is freed, on failure rec is. The old
// record is kept until the save has succeeded, so that the row can go back to it.
bool tevqKesaFirmaListPage::commitEdit(QTreeWidgetItem *item, void *rec) {
  auto *it = static_cast<tevQListViewItem *>(item);
  void *old = it->userData();
  it->setUserData(rec, row_->fp_free);
  setRowTexts(it);
  // As for a new entry: a value another page refuses writes nothing.
  const bool refused = window_->validateAll();
  // A refused value skips the save altogether; saved is then 0 and refused alone leads into the
  // undo.
  if (const int saved = refused ? 0 : window_->save(false, nullptr); refused || saved != 0) {
    // The item gets its old record back before rec is freed, so it never points to freed memory;
    // the texts are then read from the old record again.
    it->setUserData(old, row_->fp_free);
    row_->fp_free(rec);
    setRowTexts(it);
    if (refused || saved == tevqKesaFirma::kSaveConflict) return false;
    tevq_err("%s: save() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return false;
  }
  // setUserData did not free the record it replaced, as the undo above depends on, so that is done
  // here once nothing needs it any more.
  row_->fp_free(old);
  showAttr();
  return true;
}

// True means the request is dealt with, also after a cancel or an error; false sends on_new on to
// the entry editor.
bool tevqKesaFirmaListPage::newShared() {
  // The editors check new numbers against the list as the pages hold it.
  l_xml2_el_firma *working = window_->workingRecord();
  if (!working) {
    tevq_err("%s: workingRecord() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return true;
  }
  void *rec = nullptr;
  switch (editorKind()) {
    case FLP_EDITOR_LA: {
      // With 999 as the highest number the next is 1000, and the entry editor takes over.
      const int nr = newNumber();
      if (nr > 999) {
        // The editor takes three-digit numbers: a number above them is
        // entered in the entry editor.
        l_xml2_el_firma_free(working);
        return false;
      }
      tevqKesaLa dlg(kesa, working->la_list, 0, this);
      if (nr > 0) dlg.setLa(std::to_string(nr).c_str());
      // A cancelled dialog leaves rec null, and nothing is added at the end.
      if (dlg.isOk() && tevq_execDialog(&dlg) == QDialog::Accepted)
        rec = dlg.syncWidgets2XML(nullptr);
      break;
    }
    case FLP_EDITOR_KOST: {
      tevqKesaKost dlg(kesa, working->kost_list, nullptr, this);
      dlg.setKost(std::to_string(newNumber()).c_str());
      if (dlg.isOk() && tevq_execDialog(&dlg) == QDialog::Accepted)
        rec = dlg.syncWidgets2XML(nullptr);
      break;
    }
    case FLP_EDITOR_KK:
    case FLP_EDITOR_BV: {
      const bool kk = editorKind() == FLP_EDITOR_KK;
      tevqKesaKkBgBvNew flow(this, kesa, working,
                             kk ? tevqKesaKkBgBvNew::KK : tevqKesaKkBgBvNew::BV);
      if (flow.exec() == 1) {
        // The flow keeps its entry: the page takes a copy.
        const void *made =
            kk ? static_cast<const void *>(flow.getKk()) : static_cast<const void *>(flow.getBv());
        // The copy has to be made here, while the flow still exists; flow and its entry end with
        // this case.
        rec = row_->fp_new(nullptr, nullptr);
        tev_xml2_el_desc_el_copy(rec, made, row_->sub_table, 0);
      }
      break;
    }
    default:
      l_xml2_el_firma_free(working);
      return false;
  }
  // Freed only after the switch: the editors were given lists inside the working record and are
  // gone by now.
  l_xml2_el_firma_free(working);
  // commitNew owns rec from here, and shows its own messages, so its result isn't needed.
  if (rec) commitNew(rec);
  return true;
}

// True means the edit was handled here, even if cancelled; on_edit then must not open the entry
// editor as well.
bool tevqKesaFirmaListPage::editShared(QTreeWidgetItem *item) {
  auto *it = static_cast<tevQListViewItem *>(item);
  const int kind = editorKind();
  if (kind != FLP_EDITOR_LA && kind != FLP_EDITOR_KOST) return false;
  // The editor works on a copy: a cancelled edit leaves the entry alone.
  void *copy = row_->fp_new(nullptr, nullptr);
  tev_xml2_el_desc_el_copy(copy, it->userData(), row_->sub_table, 0);
  bool accepted = false;
  if (kind == FLP_EDITOR_LA) {
    auto *la = static_cast<l_xml2_el_firma_la *>(copy);
    tevqKesaLa dlg(kesa, nullptr, 0, this);
    dlg.setRecord(la);
    if (readOnly()) dlg.okButton()->setEnabled(false);
    // The order matters: the fields go into the copy only after the dialog was accepted, and a
    // failing syncWidgets2XML counts as not accepted.
    accepted = dlg.isOk() && tevq_execDialog(&dlg) == QDialog::Accepted && dlg.syncWidgets2XML(la);
  } else {
    auto *kost = static_cast<l_xml2_el_firma_kost *>(copy);
    tevqKesaKost dlg(kesa, nullptr, kost, this);
    if (readOnly()) dlg.okButton()->setEnabled(false);
    accepted =
        dlg.isOk() && tevq_execDialog(&dlg) == QDialog::Accepted && dlg.syncWidgets2XML(kost);
  }
  if (!accepted || readOnly()) {
    row_->fp_free(copy);
    return true;
  }
  commitEdit(item, copy);
  return true;
}

void tevqKesaFirmaListPage::on_new() {
  if (readOnly()) return;
  if (newShared()) return;
  const int nr = newNumber();
  // Comes from the insurer ranges of genNr; the lists numbered by their highest entry start at 1.
  if (nr < 0) {
    tevq_stdError("<qt><p>Es ist keine freie Nummer für %s mehr vorhanden.</p></qt>",
                  memberCaption(row_).toLatin1().constData());
    return;
  }
  void *rec = row_->fp_new(nullptr, nullptr);
  const tev_xml2_el_desc *key = tevqKesaFirmaListEntry::keyRow(row_->sub_table);
  // The key is written straight into the record by its offset, as an allocated copy, because the
  // record keeps the pointer and the number's text lasts only for that statement.
  char **keyField = reinterpret_cast<char **>(static_cast<char *>(rec) + key->offset);
  *keyField = tev_strdup(std::to_string(nr).c_str());
  if (!editEntry(rec, nullptr)) {
    row_->fp_free(rec);
    return;
  }
  // Not saved at once, unlike commitNew: the entry waits in the list until the window next
  // collects its pages.
  lv_->selectItem(addRow(rec));
}

void tevqKesaFirmaListPage::on_edit() {
  auto *item = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  if (!item || !item->userData()) return;
  // Wage types and cost centres end here; other lists go on to the entry editor.
  if (editShared(item)) return;
  on_details();
}

void tevqKesaFirmaListPage::on_details() {
  auto *item = dynamic_cast<tevQListViewItem *>(lv_->currentItem());
  if (!item || !item->userData()) return;
  // The editor works on a copy: a cancelled edit leaves the entry alone.
  void *copy = row_->fp_new(nullptr, nullptr);
  tev_xml2_el_desc_el_copy(copy, item->userData(), row_->sub_table, 0);
  if (!editEntry(copy, item)) {
    row_->fp_free(copy);
    return;
  }
  const int kind = editorKind();
  // Accident insurers (BG2) are not among these: their edits stay in the list until the window's
  // next save.
  if (!readOnly() && (kind == FLP_EDITOR_KK || kind == FLP_EDITOR_BV)) {
    // An insurer edited from the company window lands in the file at once,
    // as one created there does.
    commitEdit(item, copy);
    return;
  }
  // The item takes the copy before the old record is freed. The key is unchanged, as editEntry
  // fixed it, so the row keeps its place in a sorted list.
  void *old = item->userData();
  item->setUserData(copy, row_->fp_free);
  row_->fp_free(old);
  setRowTexts(item);
  showAttr();
}

// True keeps the entry, and the clerk has then been told why. what is the entry's description for
// the message.
bool tevqKesaFirmaListPage::usedByAnEmployee(QTreeWidgetItem *item, const QString &what) {
  const char *n = row_->name;
  if (!strcmp(n, "PSGRP_LIST:PSGRP")) {
    // An employee of a deleted group would be out of sight of every user
    // whose access is restricted to groups.
    const QByteArray key = keyText(row_, item).toLatin1();
    if (!allDigits(key.constData())) return false;
    // An empty text means that no employee belongs to the group; otherwise it is the employee to
    // name, or the fixed text for an error.
    const std::string who = kesa->isPsgrpUsed(atoi(key.constData()));
    if (who.empty()) return false;
    if (who != "internal error")  // a file that cannot be read was shown already
      tevq_stdInfo("%s kann nicht gelöscht werden: der Mitarbeiter %s gehört ihr noch an.",
                   what.toLatin1().constData(), who.c_str());
    return true;
  }
  // Only health insurers and wage types are looked up in the employees' data; -1 marks the lists
  // that go straight to the question.
  const int kind = !strcmp(n, "KK_LIST:KK")   ? SPOOL_DU_KK
                   : !strcmp(n, "LA_LIST:LA") ? SPOOL_DU_LA
                                              : -1;
  if (kind < 0 || !kesa->spool() || !kesa->currentFkn()) return false;
  const QByteArray key = keyText(row_, item).toLatin1();
  if (!allDigits(key.constData())) return false;
  char found = 0;
  int pnr = 0;
  char *name = nullptr, *listName = nullptr;
  tevQApplication *app = tevQApplication::instance();
  tev_el_estack *st = app ? app->estack() : wd_err_anchor();
  const int rc = kesa->spool()->isDataUsedMo(kesa->currentFkn(), kind, atoi(key.constData()),
                                             kesa->currentYear(), kesa->currentMo(), true, &found,
                                             &pnr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             &name, &listName, st);
  // Both texts are copied and released before the result is looked at, so that every return below
  // leaves nothing behind.
  const std::string who = name ? name : "";
  const std::string where = listName ? listName : "";
  tev_free(name);
  tev_free(listName);
  if (rc != 0) {
    // What cannot be looked through is not deleted.
    tevq_err("%s: isDataUsedMo() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return true;
  }
  if (!found) return false;
  const std::string item8 = what.toLatin1().toStdString();
  // A negative pnr stands for the company itself, not an employee, so the message names no person.
  if (pnr < 0)
    tevq_stdInfo("%s kann nicht gelöscht werden: die Firma verwendet sie als Umlagekasse.",
                 item8.c_str());
  else if (where.empty())
    tevq_stdInfo("%s kann nicht gelöscht werden: der Mitarbeiter %d %s verwendet sie noch.",
                 item8.c_str(), pnr, who.c_str());
  else
    tevq_stdInfo("%s kann nicht gelöscht werden: der Mitarbeiter %d %s verwendet sie noch "
                 "(%s).",
                 item8.c_str(), pnr, who.c_str(), where.c_str());
  return true;
}

void tevqKesaFirmaListPage::on_delete() {
  if (readOnly()) return;
  QTreeWidgetItem *item = lv_->currentItem();
  if (!item) return;
  // Caption, key and second column, say "Kasse 37" and the text beside it; a list with one column
  // repeats the key instead. A missing text leaves a trailing blank, hence the trim for the
  // message.
  const QString what = memberCaption(row_) + QLatin1Char(' ') + keyText(row_, item) +
                       QLatin1Char(' ') + item->text(columns_.size() > 1 ? 1 : 0);
  // An entry an employee of the period still uses stays.
  if (usedByAnEmployee(item, what.trimmed())) return;
  // The question is rich text, so the entry's text is escaped: a name with "&" or "<" would
  // otherwise be read as markup.
  if (tevq_ask("&Ja, löschen", "&Nein", nullptr, 2, "<qt><p>%s löschen?</p></qt>",
               what.toHtmlEscaped().toLatin1().constData()) != 10)
    return;
  // Takes the row out of the list; the file still has the entry until the window is saved.
  delete item;
}

void tevqKesaFirmaListPage::syncXML2Widgets(l_xml2_el_firma *firma, bool &error) {
  // The flag is shared by the pages on the signal: after a failure elsewhere this page leaves its
  // list as it is.
  if (error) return;
  // Cleared before the test for null, so that a window without a company shows an empty list.
  lv_->clear();
  if (!firma) return;
  for (xml2_list *l = *listOf(firma, row_); l; l = l->next) {
    if (!l->v) continue;
    // The rows hold copies, so edits don't reach the window's record before syncWidgets2XML, and
    // that record may be freed independently.
    void *rec = row_->fp_new(nullptr, nullptr);
    tev_xml2_el_desc_el_copy(rec, l->v, row_->sub_table, 0);
    // Rows in the stored order: the record is written back as it was.
    auto *item = new tevQListViewItem(lv_);
    item->setUserData(rec, row_->fp_free);
    setRowTexts(item);
  }
  if (lv_->topLevelItemCount()) lv_->setCurrentItem(lv_->topLevelItem(0));
  showAttr();
}

void tevqKesaFirmaListPage::syncWidgets2XML(l_xml2_el_firma *firma, bool &error) {
  if (error) return;
  // Builds the list in firma from the rows in their present order; entries deleted from the view
  // are thereby gone from the record.
  if (tevqKesaXml::syncLvWidget2XML(lv_, listOf(firma, row_), row_->fp_new, row_->fp_free,
                                    row_->sub_table) != 0) {
    tevq_err("%s: syncLvWidget2XML() fails", TEV_LOC);
    error = true;
  }
}

void tevqKesaFirmaListPage::hdlKNavigateTo(tevqKesaKNav *path) {
  // The signal reaches all the pages; one that recognises the step sets taker, and those after it
  // leave the path alone.
  if (!path || path->taker || !path->first || !path->first->tag) return;
  const char *tag = path->first->tag;
  // The step names the list ("KK_LIST:KK"), its list part or its member part.
  const std::string name = row_->name;
  const size_t colon = name.find(':');
  // For "KK_LIST:KK" the tags "KK_LIST:KK", "KK_LIST" and "KK" are accepted. A name without a
  // colon gives npos, and both parts are then the whole name.
  if (name != tag && name.substr(0, colon) != tag && name.substr(colon + 1) != tag) return;
  // Takes the first step off the path, so that what remains is for the next level. The step
  // belongs to this function now and is freed at its end, after its key was used.
  tevqKesaKNavEl *el = tevqKesaKNavShift(path);
  path->taker = this;
  // An unknown or missing key is no error: the page still takes the step and gets the focus, with
  // the current row unchanged.
  if (QTreeWidgetItem *item = findKey(el->key)) {
    lv_->selectItem(item);
    lv_->scrollToItem(item);
  }
  lv_->setFocus();
  tevqKesaKNavElFree(el);
}
