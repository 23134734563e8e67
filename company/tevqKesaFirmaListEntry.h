#pragma once
// Editor of one entry of a company list (a health insurer, a wage type, a
// cost centre...): the text elements of the entry's table and of its
// sub-records (address, bank), and its inner lists (contribution rates,
// hazard tariff positions, users of a person group) as tables, built from
// the element table. It edits a record of the list page; what it does not
// show stays as it was.

#include <functional>
#include <memory>
#include <vector>

#include "tev_xml2_desc.h"
#include "tevqKesaDialog.h"

class QLabel;
class QPushButton;
class tevqKesaFirmaFieldGroup;
class tevqKesaFirmaSubTable;
class tevqKesaLineEdit;

class tevqKesaFirmaListEntry : public tevqKesaDialog {
  Q_OBJECT

 public:
  // listRow: the list's row of the company table ("KK_LIST:KK"); record: the
  // entry (a record of the row's sub-table, not owned) written on "Übernehmen";
  // keyTaken tells whether a key text is already used by another entry.
  tevqKesaFirmaListEntry(QWidget *parent, tevqKesaIf *kesa, const tev_xml2_el_desc *listRow,
                         void *record, std::function<bool(const char *)> keyTaken);
  ~tevqKesaFirmaListEntry() override;

  // The field of an element of the entry (sub: the sub-record's name, or null).
  tevqKesaLineEdit *field(const char *tag, const char *sub = nullptr) const;
  QPushButton *okButton() const { return ok_; }
  // The key of an entry that exists already stays: the employees' records
  // name the entry by it.
  void setKeyFixed();
  // The table of an inner list ("SA_LIST:SA"), or null.
  tevqKesaFirmaSubTable *subTable(const char *list) const;
  // The key element of an entry table (the key row, else the first text row).
  static const tev_xml2_el_desc *keyRow(const tev_xml2_el_desc *table);
  // The properties a wage type's attribute number stands for, by name (a
  // wage-type entry only), or null.
  QLabel *attrLabel() const { return attr_; }

 public slots:
  void accept() override;

 private:
  struct Group;
  const tev_xml2_el_desc *row_;  // static table row
  void *record_;                 // not owned
  std::function<bool(const char *)> keyTaken_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::vector<std::unique_ptr<tevqKesaFirmaSubTable>> tables_;
  QPushButton *ok_;  // child
  QLabel *attr_ = nullptr;  // child; a wage-type entry only
  void showAttr();
};
