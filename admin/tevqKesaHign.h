#pragma once
// "Hinweise": the suppressed notices of the current company and period
// (company, employees) and of the program, as a tree of checked items.
// Unchecking an item and closing with "Schließen" (or clicking the header)
// switches the notice on again by removing it from where it is stored;
// "Abbrechen", shown once a tick was taken away, closes without that.

#include <string>

#include "tevqKesaDialog.h"

class QPushButton;
class QTreeWidgetItem;
class tevqKesaListView;
struct tev_el_estack;

// User data of a notice item.
struct tevq_kesa_hign_userdata {
  int pnr;   // employee notice: personnel number; -1 otherwise
  int id;    // notice id
  int kind;  // 1: program notice; -1 otherwise
};
tevq_kesa_hign_userdata *tevq_kesa_hign_userdata_new();
void tevq_kesa_hign_userdata_free(tevq_kesa_hign_userdata *p);

class tevqKesaHign : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaHign(QWidget *parent, tevqKesaIf *kesa);
  ~tevqKesaHign() override;

  bool ok() const { return ok_; }
  bool orderByPnr() const { return orderPnr_; }
  tevqKesaListView *listView() const { return lv_; }
  QPushButton *closeButton() const { return pbClose_; }
  QPushButton *cancelButton() const { return pbCancel_; }
  // The notice text of a company or employee item ("%03d %s").
  std::string noticeText(int id) const;

 private slots:
  void complete();
  void on_lv_header(int section);

 private:
  int initLv(tev_el_estack *st);
  // "Abbrechen" shown exactly while an item has lost its tick.
  void syncButtons();
  // 0, 1 with lines on st, or kConflict when another program changed a
  // record since it was read (the clerk was told; nothing of it written).
  int doit(tev_el_estack *st);
  static constexpr int kConflict = 2;
  void report(const char *what, tev_el_estack *st);

  tevqKesaListView *lv_ = nullptr;  // owned by the dialog's widget tree
  QPushButton *pbCancel_ = nullptr;
  QPushButton *pbClose_ = nullptr;
  bool ok_ = false;
  bool orderPnr_ = true;
};
