#pragma once
// The change-period dialog "t.e.v. KesaOnline - Zeitraum wechseln": lists
// every payroll period of the current company with its state, newest first,
// and lets the user pick one. The opener switches to the period afterwards.

#include "tevqKesaDialog.h"

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class tevqKesaPushButton;
struct ke_xml_info;

class tevqKesaChangeZR : public tevqKesaDialog {
  Q_OBJECT

 public:
  // year, month: the caller's result places (not owned); *year becomes -1
  // here and keeps it when nothing was chosen.
  tevqKesaChangeZR(QWidget *parent, tevqKesaIf *kesa, int *year, int *month);
  ~tevqKesaChangeZR() override;

  QTreeWidget *listView() const { return lv_; }

  // The state text of a period's info: "Endgültig/Vorläufig Abgerechnet (am: ...)",
  // "Importiert (Daten von t.e.v. am: ...)" or "Bereit".
  static QString statusText(const ke_xml_info *info);

 public slots:
  void on_doubleClicked(QTreeWidgetItem *item);
  void on_ok();
  // Fills the list (run once by a zero-delay timer).
  void init();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Widens the window by what the list's states need beyond its width.
  void fitWidth();

  int *year_;   // not owned
  int *month_;  // not owned
  QTreeWidget *lv_;               // child
  tevqKesaPushButton *pbCancel_;  // child
  tevqKesaPushButton *pbOk_;      // child
  QFrame *line_;                  // child
};
