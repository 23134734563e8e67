#pragma once
// Base of the two employee lists (current and left employees): a list view of
// one row per employee (personnel number, note picture, name, exit date),
// each row owning its pers_userdata; a search field (a personnel number, or
// a part of the name, searched again from the last hit on each Enter); a
// row counter; the stored sort order; moving an employee between the lists;
// and the change log of a row (row menu "Änderungsprotokoll").
//
// Rows of a person group the user may not see show only the number and
// "(gesperrt)": no name, no exit date, and the name search passes them by.

#include <string>

#include "pers_userdata.h"
#include "tevqKesaDialog.h"
#include "tevqKesaKNav.h"

class QHBoxLayout;
class QLabel;
class QTreeWidgetItem;
class tevQListViewItem;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPersListTabImpl;
struct l_xml2_el_personal;
struct tev_el_estack;

class tevqKesaPersListTabList : public tevqKesaDialog {
  Q_OBJECT

 public:
  enum { kColPnr = 0, kColNote = 1, kColName = 2, kColAdat = 3 };

  tevqKesaPersListTabList(tevqKesaPersListTabImpl *tab, tevqKesaIf *kesa);
  ~tevqKesaPersListTabList() override;

  // Refreshes the row of pu (name, exit date, note picture).
  virtual void syncDisplay(pers_userdata *pu) = 0;
  // The counter: empty, "n" or "i / n".
  virtual void syncControls();

  // Appends a main-file row that takes over pu.
  tevQListViewItem *add(pers_userdata *pu);
  // Removes every row (freeing their pers_userdata).
  void clear();
  int count() const;
  pers_userdata *currentUserdata() const;
  QTreeWidgetItem *findPnr(int pnr) const;
  bool selectFirst();
  void fireSelected();
  // The main row of pu->pnr, or for a recalculation its child of the same
  // month and year (the main row when there is none); false without a row.
  bool setSelected(const pers_userdata *pu);
  bool setSelected(int pnr);
  void selectPnr(int pnr);
  // IS_DEL "1" (del) or none, IS_KORR "1" (korr) or none; writes the main
  // file and announces the move (swap_is_del). 0, or 1 with lines pushed;
  // tevqKesaPers::kSaveConflict when another program changed or made the
  // file since it was read (the clerk was told; nothing was written). On
  // failure the record keeps the marks it had.
  int setAusgeschieden(pers_userdata *pu, bool del, bool korr);
  // What the record screen shows may hold edits not written yet: they are
  // checked and written before a move, so that the move keeps them. False
  // when they could not be (the clerk was told why).
  bool saveShown();
  void syncNoteIcon(QTreeWidgetItem *item, int column, int pnr);
  void applySortOrder();
  // The notes' column: its picture as title, hidden while notes are off.
  void syncNoteColumn();
  // Opens the change log of the current row.
  void showChangeLog();

  static pers_userdata *userdataOf(const QTreeWidgetItem *item);
  // Reads the employee file at path with the current company's cipher and
  // logs it as loaded; the record (owned by the caller), or null with lines
  // on estack.
  static l_xml2_el_personal *readRecord(tevqKesaIf *kesa, const std::string &path,
                                        tev_el_estack *estack);
  // The same, with the stamp of the version read (for a row's later save).
  static l_xml2_el_personal *readRecord(tevqKesaIf *kesa, const std::string &path,
                                        tev_file_stamp *stamp, tev_el_estack *estack);
  // The texts of a main row: number, name (or "(gesperrt)"), exit date.
  void fillMainRow(QTreeWidgetItem *item, const pers_userdata *pu);

  tevqKesaPersListTabImpl *listTab() const { return tab_; }
  tevqKesaListView *listView() const { return lv_; }
  tevqKesaLineEdit *searchField() const { return leSearch_; }
  QLabel *counter() const { return counter_; }

 protected slots:
  void lvSelected(QTreeWidgetItem *item);
  void on_le_search(const QString &text);
  void on_le_search_enter();

 private slots:
  void hdlConfigChanged();
  void saveOrder(int column);

 signals:
  void clicked(int column);
  void selected(pers_userdata *pu);
  void austr();
  void swap_is_del(pers_userdata *pu);

 protected:
  void setFocusToList();
  // The row that matches text after start (null: from the top); null when none.
  QTreeWidgetItem *search(const QString &text, QTreeWidgetItem *start) const;
  void makeCurrent(QTreeWidgetItem *item);
  // The row below the list for the buttons of its kind of list.
  QHBoxLayout *buttonRow() const { return buttons_; }

  tevqKesaPersListTabImpl *tab_;  // the owning list tab (parent)

 private:
  // The list is as wide as its columns ask.
  void fitListWidth();

  QHBoxLayout *buttons_;                // of the page's layout
  tevqKesaListView *lv_;                // child
  tevqKesaLineEdit *leSearch_;          // child
  QLabel *counter_;                     // child
  QTreeWidgetItem *lastHit_ = nullptr;  // a row of lv_, or none
};

// "%sberechnung %02d/%02d" of a recalculation row.
QString tevqKesaPersNbText(int type, int month, int year);
