#pragma once
// The list "Aktuell": the employees of the current period who have not left,
// with their new-calculation and back-calculation files as child rows, and
// the buttons "Neuer Mitarbeiter", "Austritt" ("Löschen" on a recalculation
// row) and "Korrektur Vormonat".

#include <functional>
#include <string>

#include "tevqKesaIf.h"
#include "tevqKesaPersListTabList.h"

class tevqKesaPushButton;

class tevqKesaPersListTabListCurrent : public tevqKesaPersListTabList {
  Q_OBJECT

 public:
  explicit tevqKesaPersListTabListCurrent(tevqKesaPersListTabImpl *tab, tevqKesaIf *kesa);

  using tevqKesaPersListTabList::add;
  // Appends a recalculation row (type 1 or 2) under the main row.
  tevQListViewItem *add(QTreeWidgetItem *parent, pers_userdata *pu);
  void syncDisplay(pers_userdata *pu) override;
  void syncControls() override;

  // Creates an employee through the new-employee wizard.
  void newPnr(int pnr);
  // Reads the recalculation rows of one employee again; 0, or 1 with lines
  // pushed.
  int resyncPnrNeuNach(int pnr);
  // The employee's main file of the previous period: none there (or no
  // previous period), an exit date (copied into adat), left (IS_DEL). 0, or
  // 1 with lines pushed.
  int getPrevMoVal(int pnr, bool *noPrev, bool *hasAdat, bool *isDel, std::string *adat);
  // Removes every file of the employee from the current period folder. A
  // missing file counts as removed; any other failure stops with 1 and a
  // line naming the file.
  int deletePnr(int pnr);

  // The removal of a file (tests replace it); returns 0 or -1 with errno set.
  using Remover = std::function<int(const char *path)>;
  static void setRemover(Remover remover);

  tevqKesaPushButton *newButton() const { return pbNew_; }
  tevqKesaPushButton *austrButton() const { return pbAustr_; }
  tevqKesaPushButton *nbButton() const { return pbNb_; }

 public slots:
  void on_pb_new();
  void on_pb_austr();
  void on_pb_nb();

 private slots:
  void hdlModInfo(tevq_kesa_mod_info info, const QWidget *w, void *data);

 private:
  // Removes one file; false (line pushed) when it exists and cannot go.
  bool removeFile(const std::string &path);
  void austrNb(QTreeWidgetItem *item, pers_userdata *pu);
  void austrMain(QTreeWidgetItem *item, pers_userdata *pu);
  // Deletes a row that the employee window may show.
  void deleteRow(QTreeWidgetItem *item);

  tevqKesaPushButton *pbNew_;    // child
  tevqKesaPushButton *pbAustr_;  // child
  tevqKesaPushButton *pbNb_;     // child
};
