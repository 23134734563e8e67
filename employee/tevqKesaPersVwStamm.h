#pragma once
// The ranges of months of one master-value type of the carry-forward values
// (tax class, child allowances, church tax, tax allowance, add-on amount):
// new, change and delete; ranges of one type must not overlap. Works on
// copies; the tax page takes the rows back with syncWidgets2XML.

#include <string>

#include "tevqKesaDialog.h"

struct l_xml2_el_personal_vw_stamm;
struct xml2_list;
class QPushButton;
class QTreeWidgetItem;
class tevqKesaListView;

class tevqKesaPersVwStamm : public tevqKesaDialog {
  Q_OBJECT

 public:
  // list: the page's master values of all types (only read); maxSeqnr: the
  // highest SEQNR among them.
  tevqKesaPersVwStamm(const xml2_list *list, const char *type, int maxSeqnr, QWidget *parent,
                      tevqKesaIf *kesa);
  ~tevqKesaPersVwStamm() override;

  bool isOk() const { return ok_; }
  // The title of a type ("Steuerklasse", ...), null for an unknown type.
  static const char *typeTitle(const char *type);

  // Copies of the rows' entries in row order (null when none); the caller owns them.
  xml2_list *syncWidgets2XML(bool *error);
  // Runs the edit dialog for item (null: a new entry).
  void edit(QTreeWidgetItem *item);
  // true (after the error box) when entry overlaps another row; self is the
  // row being edited, which is never compared.
  bool validate(const l_xml2_el_personal_vw_stamm *entry, QTreeWidgetItem *self = nullptr);
  void initLv(const xml2_list *list);
  QTreeWidgetItem *addLvItem(const l_xml2_el_personal_vw_stamm *entry);
  void fmtLvItem(const l_xml2_el_personal_vw_stamm *entry, std::string *from, std::string *to,
                 std::string *value) const;
  void syncControls();

  tevqKesaListView *listView() const { return lv_; }
  QPushButton *newButton() const { return pbNew_; }
  QPushButton *editButton() const { return pbEdit_; }
  QPushButton *deleteButton() const { return pbDel_; }
  QPushButton *okButton() const { return pbOk_; }
  QPushButton *cancelButton() const { return pbCancel_; }
  int maxSeqnr() const { return maxSeqnr_; }
  static l_xml2_el_personal_vw_stamm *entryOf(QTreeWidgetItem *item);

 private slots:
  void complete();
  void onPbNew();
  void onPbEdit();
  void on_select(QTreeWidgetItem *item);
  void onPbDel();

 private:
  void setRowTexts(QTreeWidgetItem *item, const l_xml2_el_personal_vw_stamm *entry) const;

  bool ok_ = false;
  std::string type_;
  int maxSeqnr_;
  tevqKesaListView *lv_ = nullptr;  // children
  QPushButton *pbNew_ = nullptr;
  QPushButton *pbEdit_ = nullptr;
  QPushButton *pbDel_ = nullptr;
  QPushButton *pbCancel_ = nullptr;
  QPushButton *pbOk_ = nullptr;
};
