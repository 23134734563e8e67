#pragma once
// Second page of the activity search: the activities of "angtt2010.xml" whose
// name contains the search text, or all of them, with a field that moves the
// selection to the first row holding a typed text. The whole list is built
// once per wizard; the table itself is read once per program run and kept in
// the global reference data.

#include <QString>

#include "tevqKesaDialog.h"

class QLabel;
class QTreeWidgetItem;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaSearchHint;

class tevqKesaAngttSearchWizardList : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaAngttSearchWizardList(QWidget *parent, tevqKesaIf *kesa);

  // Mode 1: the name-search view, refilled with the rows whose name holds
  // text; mode 2: the whole-list view, filled when still empty.
  void setLvType(int mode, const QString &text);
  // Fills view with the activities whose name contains text (ignoring case;
  // a null text: all); 0, or 1 when the table cannot be read (shown).
  int initLv(tevqKesaListView *view, const QString &text);
  // Reads the table into the global reference data unless it is there; 0,
  // or 1 with lines on the application's error stack.
  int ldAngTT();
  // The key of the current row of the shown view (null text: none).
  QString getSelected() const;

  int mode() const { return mode_; }
  tevqKesaListView *textView() const { return lvText_; }
  tevqKesaListView *allView() const { return lvAll_; }
  tevqKesaLineEdit *searchField() const { return leSearch_; }
  tevqKesaListView *currentView() const;
  // How often the whole-list view was filled (one wizard builds it once).
  int allViewBuilds() const { return allBuilds_; }

 public slots:
  void on_le_search(const QString &text);
  // Return in the search field: the row found is taken; with none, a name
  // search runs anew with the text.
  void on_le_search_return();
  void on_lv_select(QTreeWidgetItem *item);

 signals:
  void selected();
  void selectable(bool on);

 private:
  tevqKesaListView *makeView();
  // The width the view needs to show the table's longest name whole.
  int nameRoom(tevqKesaListView *view) const;
  void emitSelectable();
  // What the list holds after a name search for text (null or empty: the
  // whole list): the count line, and over an empty list why.
  void showFound(const QString &text, int rows);

  tevqKesaListView *lvText_;    // child
  tevqKesaListView *lvAll_;     // child
  tevqKesaLineEdit *leSearch_;  // child
  tevqKesaSearchHint *hint_;    // child: what the search found
  QLabel *why_;                 // child: over an empty list, why
  int mode_ = 1;
  int allBuilds_ = 0;
};
