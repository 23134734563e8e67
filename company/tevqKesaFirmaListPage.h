#pragma once
// A page of the company window for one list of the company record (health
// insurers, wage types, cost centres, accident insurers, pension
// institutions, person groups, establishments, working-time models): the
// entries in a list view, each row holding a copy of its entry, with "Neu",
// "Ändern" and "Löschen" through the entry editor. The page writes the rows
// back into the list of a fresh company record when the window saves, and
// selects the entry that a check-message path names.

#include <vector>

#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"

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

 protected:
  // Runs the entry editor over rec; true when it was accepted. The page
  // of the working-time models opens its own editor here.
  virtual bool editEntry(void *rec, QTreeWidgetItem *self);
  // Adds a row for a record the row takes over (sorted lists by number).
  QTreeWidgetItem *addRow(void *rec);
  void setRowTexts(QTreeWidgetItem *item);

  tevqKesaFirma *window_;        // the parent
  const tev_xml2_el_desc *row_;  // static table row

 private:
  std::vector<const tev_xml2_el_desc *> columns_;
  tevqKesaListView *lv_;        // child
  tevqKesaPushButton *pbNew_;   // child
  tevqKesaPushButton *pbEdit_;  // child
  tevqKesaPushButton *pbDel_;   // child
};
