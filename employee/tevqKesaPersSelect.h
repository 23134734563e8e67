#pragma once
// The employee chooser: a company and one of its employees, whose record the
// caller takes over after acceptance. Mode 1 ("Stammdaten", the new-employee
// wizard's copy) lists the employees the user may see, of any company the
// user's key ring holds; mode 0 ("Tätigkeitsschlüssel") lists the active
// employees of the current company that have an activity key. Companies
// without a key-ring entry are offered as "keine Zugriffsberechtigung" and
// list nobody, in every run mode.

#include <string>
#include <vector>

#include "tevqKesaDialog.h"

class QTreeWidgetItem;
class tevQItem;
class tevQLabel;
class tevqKesaComboBox;
class tevqKesaListView;
class tevqKesaPushButton;
struct ke_xml_keyring;
struct l_xml2_el_personal;

class tevqKesaPersSelect : public tevqKesaDialog {
  Q_OBJECT

 public:
  // mode 0 or 1; excludedPnr: a personnel number never listed (0: none).
  tevqKesaPersSelect(tevqKesaIf *kesa, int mode, int excludedPnr);
  ~tevqKesaPersSelect() override;

  // The record of the current row (owned by the row), null when none.
  l_xml2_el_personal *getSelected() const;
  // The company whose employees are listed (-1 before the first list).
  int selectedFkn() const { return fkn_; }
  void syncButtons();

  tevqKesaComboBox *firmaBox() const { return cbxFirma_; }
  tevqKesaListView *listView() const { return lv_; }
  tevqKesaPushButton *takeButton() const { return pbUeb_; }
  // How often a company's employees were read (for the tests).
  int loads() const { return loads_; }

  // A company folder of the spool root with its newest period folder.
  struct FirmaEntry {
    int fkn;
    std::string zrDir;  // "<spool>/%06d/<newest six-digit folder>"
    bool accessible;    // the key ring holds the company
  };
  // The company folders (six digits) in name order that have a period
  // folder; accessible by the key ring (null: none).
  static std::vector<FirmaEntry> listFirmen(const char *spoolDir, ke_xml_keyring *keyring);

 private slots:
  void init();
  void lvCurrentChanged(QTreeWidgetItem *item);
  void on_select(QTreeWidgetItem *item);
  void on_cbx_firma_activated(const tevQItem &item);

 private:
  int initCbxFirma();
  int initLv(int fkn);
  bool hasKey(int fkn) const;

  int mode_;
  int excludedPnr_;
  std::vector<FirmaEntry> firmen_;  // the companies of the combo
  int fkn_ = -1;
  int loads_ = 0;
  tevQLabel *lblFirma_;          // child
  tevqKesaComboBox *cbxFirma_;   // child
  tevqKesaListView *lv_;         // child
  tevqKesaPushButton *pbUeb_;    // child
  tevqKesaPushButton *pbClose_;  // child
};
