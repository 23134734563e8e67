#pragma once
// Building blocks of the A1 pages laid out in fixed rows: labels, separators
// with a caption, and check boxes, line edits and combo boxes that join the
// page's navigation group and are bound to a field of the application; and
// the sync steps of the pages with optional address blocks.

#include <QLabel>  // callers put the labels into widget lists
#include <QList>
#include <QRect>
#include <QTreeWidget>

#include <initializer_list>

#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"

class QAbstractButton;
class QDialog;
class QWidget;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaDialogNav;
class tevqKesaIf;
class tevqKesaLineEdit;
class tevqKesaXml;

struct a1PageBuilder {
  QWidget *page;
  tevqKesaDialogNav *nav;
  tevqKesaXml *binder;
  int width = 800;  // of the page: the separators span it

  QLabel *label(const char *text, QRect g) const;
  // A sunken line at y with the caption over its left end (none when null);
  // returns the line and the caption.
  QList<QWidget *> separator(const char *caption, int y) const;
  tevqKesaCheckBox *check(const char *text, const char *help, const char *tag, QRect g) const;
  tevqKesaLineEdit *line(const char *help, int type, int maxLen, const char *tag, QRect g) const;
  // A date field "%d.%m.%Y" with the year pivot of the payroll year; with
  // defaultYear a date typed without a year takes the payroll year.
  tevqKesaLineEdit *date(const char *help, const char *tag, int payrollYear, bool defaultYear,
                         QRect g) const;
  // A combo box storing the key of its items (keyLen characters).
  tevqKesaComboBox *keyCombo(const char *help, const char *tag, int keyLen, QRect g) const;
  // A combo box of the given texts, storing the chosen text.
  tevqKesaComboBox *textCombo(const char *help, const char *tag,
                              std::initializer_list<const char *> texts, QRect g) const;
  // A check box without text at (10, y + 2) whose caption stands to its
  // right as lines of 15 pixels from (35, y), textWidth wide. The box and
  // its lines are appended to shown when given.
  tevqKesaCheckBox *noteCheck(const char *help, const char *tag, int y,
                              std::initializer_list<const char *> lines,
                              QList<QWidget *> *shown = nullptr, int textWidth = 760) const;
  // A push button in the page's navigation group.
  tevqKesaPushButton *button(const char *text, const char *help, QRect g) const;
};

// The closing row of the small A1 dialogs: a sunken line at y over the whole
// width, then the cancel button (F12, rejects the dialog) and "Übernehmen"
// (F4, default) at the right end below it. Returns "Übernehmen" for the
// caller to connect.
tevqKesaPushButton *a1PageDialogButtons(const a1PageBuilder &b, QDialog *dialog,
                                        const char *cancelText, int y);

// The employer block both employer pages share, from y on: turnover and
// staff in Germany, legal form and sector. Returns the y below it.
int a1PageEmployerBlock(const a1PageBuilder &b, tevqKesaIf *kesa, int y);

// The contact-person block under the caption "Ansprechpartner", from y on,
// bound through b's binder (an address binder): salutation, name, first
// name, telephone, fax and e-mail. Returns the y below it.
int a1PageContactBlock(const a1PageBuilder &b, int y);

// A failed sync of one of the page's binders (rc not 0; step names the
// binder's call, "syncXML2Widgets" or "syncWidgets2XML"): logged at where,
// and fail is set.
void a1PageSyncFailed(int rc, const char *step, const char *where, bool &fail);

// Empties the fields of an optional block through its binder, so that the
// next write stores none; a failure is an internal error at where.
void a1PageClearBlock(tevqKesaXml *binder, const char *where);

// After the box of an optional block was clicked: a ticked box puts the
// focus on first, an unticked one empties the block (a1PageClearBlock).
void a1PageBlockToggled(const QAbstractButton *box, QWidget *first, tevqKesaXml *binder,
                        const char *where);

// Wires a list of sub-records to its buttons "Neu", "Ändern" and "Löschen":
// the buttons and the list's Insert and Delete keys call onNew, onEdit and
// onDel, a double click and Return call onSelect, a change of the current
// row calls onChanged.
template <class Page>
void a1PageConnectList(Page *page, tevqKesaListView *lv, tevqKesaPushButton *pbNew,
                       tevqKesaPushButton *pbEdit, tevqKesaPushButton *pbDel,
                       void (Page::*onNew)(), void (Page::*onEdit)(), void (Page::*onDel)(),
                       void (Page::*onSelect)(QTreeWidgetItem *), void (Page::*onChanged)()) {
  QObject::connect(pbNew, &QAbstractButton::clicked, page, onNew);
  QObject::connect(pbEdit, &QAbstractButton::clicked, page, onEdit);
  QObject::connect(pbDel, &QAbstractButton::clicked, page, onDel);
  QObject::connect(lv, &tevqKesaListView::keyNew, page, onNew);
  QObject::connect(lv, &tevqKesaListView::keyDel, page, onDel);
  QObject::connect(lv, &QTreeWidget::itemDoubleClicked, page,
                   [page, onSelect](QTreeWidgetItem *it) { (page->*onSelect)(it); });
  QObject::connect(lv, &tevqKesaListView::returnPressed, page, onSelect);
  QObject::connect(lv, &QTreeWidget::currentItemChanged, page,
                   [page, onChanged] { (page->*onChanged)(); });
}
