#pragma once
// A page of the company window for one list of the company record (health
// insurers, wage types, cost centres, accident insurers, pension
// institutions, person groups, establishments, working-time models): the
// entries in a list view, each row holding a copy of its entry, with "Neu",
// "Ändern" and "Löschen". Wage types, cost centres, health insurers and
// pension institutions are created (and wage types and cost centres edited)
// with the editors the employee pages use; the entry is then appended to
// the page as a copy and the company is saved once (a failed save takes it
// out again). "Details" (and "Ändern" of the other lists) opens the entry
// editor with every field of the entry. The page writes the rows back into
// the list of a fresh company record when the window saves, and selects the
// entry that a check-message path names. The wage-type page shows the
// properties of the current wage type.

#include <string>
#include <vector>

#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"

class QLabel;
class QTreeWidgetItem;
class tevqKesaFirma;
class tevqKesaListView;
class tevqKesaPushButton;
struct l_xml2_el_firma;
struct tevqKesaKNav;

class tevqKesaFirmaListPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  // window: the company window (also the parent); list: the list's element
  // name in the company table ("KK_LIST:KK"); columns: the entry elements
  // shown (null-terminated; null: the key and the headline elements).
  tevqKesaFirmaListPage(tevqKesaFirma *window, tevqKesaIf *kesa, const char *list,
                        const char *const *columns = nullptr);
  ~tevqKesaFirmaListPage() override;

  // The company table's row of the list.
  const tev_xml2_el_desc *listRow() const { return row_; }
  tevqKesaListView *list() const { return lv_; }
  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *editButton() const { return pbEdit_; }
  tevqKesaPushButton *deleteButton() const { return pbDel_; }
  // "Details" (wage types and cost centres only, else null).
  tevqKesaPushButton *detailsButton() const { return pbDetails_; }
  // The properties of the current wage type (wage-type page only, else null).
  QLabel *attrLabel() const { return lbAttr_; }
  // The row whose entry has that key (numbers compare as numbers), or null.
  QTreeWidgetItem *findKey(const char *key) const;
  // The key text of a row's entry.
  static QString keyText(const tev_xml2_el_desc *row, QTreeWidgetItem *item);
  // The number proposed for a new entry: the insurer ranges for insurers,
  // else one above the highest number of the list (1 for an empty list).
  int newNumber();

 public slots:
  void syncXML2Widgets(l_xml2_el_firma *firma, bool &error);
  void syncWidgets2XML(l_xml2_el_firma *firma, bool &error);
  void hdlKNavigateTo(tevqKesaKNav *path);
  virtual void on_new();
  virtual void on_edit();
  void on_delete();
  // The entry editor over the current entry (all of its fields).
  void on_details();

 protected:
  // Runs the entry editor over rec; true when it was accepted. The page
  // of the working-time models opens its own editor here.
  virtual bool editEntry(void *rec, QTreeWidgetItem *self);
  // Adds a row for a record the row takes over (sorted lists by number).
  QTreeWidgetItem *addRow(void *rec);
  void setRowTexts(QTreeWidgetItem *item);
  // Appends rec (taken over) and saves the company; on a failed save the
  // row goes again and the user is told. True when saved.
  bool commitNew(void *rec);
  // Puts rec (taken over) in the place of item's entry and saves the
  // company; on a failed save the old entry comes back. True when saved.
  bool commitEdit(QTreeWidgetItem *item, void *rec);
  // Health insurers and wage types: true (and the user told who) when an
  // employee of the current period uses item's entry, or when that cannot
  // be looked up; what names the entry.
  bool usedByAnEmployee(QTreeWidgetItem *item, const QString &what);

  tevqKesaFirma *window_;        // the parent
  const tev_xml2_el_desc *row_;  // static table row

 private:
  int editorKind() const;
  void showAttr();
  bool newShared();
  bool editShared(QTreeWidgetItem *item);

  // The name of an entry shown in the column after columns_: its address's
  // name, for an accident insurer without one the insurer table's.
  std::string entryName(const void *rec) const;

  std::vector<const tev_xml2_el_desc *> columns_;
  const tev_xml2_el_desc *nameRow_ = nullptr;  // the entries' address, when named by it
  tevqKesaListView *lv_;                     // child
  tevqKesaPushButton *pbNew_;                // child
  tevqKesaPushButton *pbEdit_;               // child
  tevqKesaPushButton *pbDel_;                // child
  tevqKesaPushButton *pbDetails_ = nullptr;  // child (wage types, cost centres)
  QLabel *lbAttr_ = nullptr;                 // child (wage types)
};
