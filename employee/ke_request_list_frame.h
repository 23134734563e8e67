#pragma once
// The frame the employee's request lists share (the A1 applications, the
// eAU queries): a page of 625 x 425 with the list view at the top and the
// button row "Neu", "Bearbeiten", "Löschen" below it, the wiring between
// list, buttons and the page's slots, rows that carry their own copy of one
// record, and the steps the pages take alike (navigation to the list, the
// write-back of the rows, the question before a delete, the runs of the
// dialogs behind "Neu" and "Bearbeiten").

#include <QDialog>
#include <QObject>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "tevQListViewItem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "ke_pers_dialog_steps.h"
#include "tevq_err.h"
#include "tevq_execDialog.h"
#include "tevq_std.h"

class tevqKesaIf;
struct tevqKesaKNav;

struct keRequestListColumn {
  const char *caption;
  int width;  // 0: left to the list (the auto-resized column)
};

// Sizes the page and builds its list view (object name name) at the top:
// the columns with their captions and widths, autoResizeColumn resized to
// the rest, single selection over all columns, header sections neither
// movable nor resizable (the last one stretched when stretchLast), the
// number column 0 right-aligned and sorted ascending.
tevqKesaListView *keRequestListBuildView(QWidget *page, const char *name,
                                         std::initializer_list<keRequestListColumn> columns,
                                         int autoResizeColumn, bool stretchLast);

// The button row under the list: places newButton (made by the page, "Neu")
// first, then creates "Bearbeiten" and "Löschen" beside it.
void keRequestListBuildButtons(QWidget *page, tevqKesaPushButton *newButton,
                               tevqKesaPushButton **editButton, tevqKesaPushButton **deleteButton);

// Connects the buttons to the page's on_pb_new, on_pb_edit and on_pb_del,
// the list's Insert and Delete keys to "Neu" and "Löschen", a double click
// and Return to on_lv_select and a change of the current row to
// on_lv_changed.
template <class Page>
void keRequestListConnect(Page *page, tevqKesaListView *lv, tevqKesaPushButton *newButton,
                          tevqKesaPushButton *editButton, tevqKesaPushButton *deleteButton) {
  QObject::connect(newButton, &QPushButton::clicked, page, &Page::on_pb_new);
  QObject::connect(editButton, &QPushButton::clicked, page, &Page::on_pb_edit);
  QObject::connect(deleteButton, &QPushButton::clicked, page, &Page::on_pb_del);
  QObject::connect(lv, &tevqKesaListView::keyNew, newButton, &tevqKesaPushButton::fire);
  QObject::connect(lv, &tevqKesaListView::keyDel, deleteButton, &tevqKesaPushButton::fire);
  QObject::connect(lv, &QTreeWidget::itemDoubleClicked, page,
                   [page](QTreeWidgetItem *it) { page->on_lv_select(it); });
  QObject::connect(lv, &tevqKesaListView::returnPressed, page, &Page::on_lv_select);
  QObject::connect(lv, &QTreeWidget::currentItemChanged, page,
                   [page](QTreeWidgetItem *it) { page->on_lv_changed(it); });
}

// The record a row carries; null for a row without one.
template <class Record>
Record *keRequestListRecord(QTreeWidgetItem *item) {
  auto *row = dynamic_cast<tevQListViewItem *>(item);
  return row ? static_cast<Record *>(row->userData()) : nullptr;
}

// The row a delete step works on, the list's current one, in *row with its
// record in *record; false (nothing to do) on a read-only page or without a
// current row. A row without a record is a broken invariant.
template <class Record>
bool keRequestListDeleteTarget(bool readOnly, QTreeWidget *lv, QTreeWidgetItem **row,
                               Record **record) {
  if (readOnly) return false;
  *row = lv->currentItem();
  if (!*row) return false;
  *record = keRequestListRecord<Record>(*row);
  TEVQ_ASSERT(*record);
  return true;
}

// A new row, not yet in a list, owning record (freed with the row by
// freeFn), its number column right-aligned.
tevQListViewItem *keRequestListNewRow(void *record, tevQListViewItem::FreeFn freeFn);

// The highest number (SEQNR, read by value) over all rows, hidden ones
// included; 0 for an empty list. A row without a record or a number is a
// broken invariant.
template <class Record, class Number>
Number keRequestListHighestSeqNr(const QTreeWidget *lv, Number (*value)(const char *)) {
  Number high = 0;
  for (int i = 0; i < lv->topLevelItemCount(); ++i) {
    const Record *p = keRequestListRecord<Record>(lv->topLevelItem(i));
    TEVQ_ASSERT(p);
    TEVQ_ASSERT(p->seqnr);
    high = std::max(high, value(p->seqnr));
  }
  return high;
}

// Rebuilds the record list *head from the rows, in the list's order. On
// failure logs it at where (the caller's TEV_LOC) and sets fail; returns
// false then.
bool keRequestListWriteBack(QTreeWidget *lv, xml2_list **head, tev_xml2_fp_new fpNew,
                            tev_xml2_fp_free fpFree, const tev_xml2_el_desc *table, bool &fail,
                            const char *where);

// Takes a check-result navigation whose next step is the list tag: the list
// gets the focus and page becomes the path's taker. Any other step is put
// back for the next page.
void keRequestListTakeNav(tevqKesaKNav *nav, const char *tag, QWidget *page, QWidget *list);

// The question before a delete step: true when the settings do not ask, or
// when the user answers question (a format for args) with confirm rather
// than "&Nein, Abbruch".
template <class... Args>
bool keRequestListConfirm(tevqKesaIf *kesa, const char *confirm, const char *question,
                          Args... args) {
  return !kePersAsksBeforeDelete(kesa) ||
         tevq_ask(nullptr, confirm, "&Nein, Abbruch", 3, question, args...) == 11;
}

// Runs dlg modally once it reports ready (otherwise the failure is reported
// with dialogClass at where and false returned); accepted(dlg) runs after
// "OK".
template <class Dialog, class Accepted>
bool keRequestListExec(Dialog *dlg, const char *dialogClass, const char *where,
                       Accepted &&accepted) {
  if (!kePersDialogReady(dlg->isOk(), dialogClass, where)) return false;
  if (tevq_execDialog(dlg) == QDialog::Accepted) accepted(dlg);
  return true;
}

// The step behind "Neu": runs dlg; after "OK" made(dlg) adds the new row
// (null: none added), which becomes the list's current row, scrolled into
// view, and sync() follows.
template <class Dialog, class Made, class Sync>
void keRequestListRunNew(Dialog *dlg, const char *dialogClass, const char *where, QTreeWidget *lv,
                         Made &&made, Sync &&sync) {
  keRequestListExec(dlg, dialogClass, where, [&](Dialog *d) {
    if (QTreeWidgetItem *row = made(d)) {
      lv->setCurrentItem(row);
      lv->scrollToItem(row);
      sync();
    }
  });
}

// The step behind a row's selection: runs dlg; after "OK" accepted(dlg);
// then the dialog is closed and destroyed and sync() follows (nothing of it
// when the dialog could not be set up).
template <class Dialog, class Accepted, class Sync>
void keRequestListRunEdit(std::unique_ptr<Dialog> dlg, const char *dialogClass, const char *where,
                          Accepted &&accepted, Sync &&sync) {
  if (!keRequestListExec(dlg.get(), dialogClass, where, accepted)) return;
  dlg->close();
  dlg.reset();
  sync();
}
