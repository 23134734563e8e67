#pragma once
// Base of the small modal windows in which the user picks one row of a list
// ("&Übernehmen", F4) or closes the window ("&Schließen", F12). Subclasses
// fill the list in init() (run once from the event loop after construction),
// take the chosen row in on_ueb() and enable the take-over button when a row
// can be taken. Double click or Return on a row takes it; End presses both
// buttons (the take-over button only when it is enabled).

#include "tevqKesaDialog.h"

class QTreeWidgetItem;
class tevqKesaListView;
class tevqKesaPushButton;

class tevqKesaLbxSelect : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaLbxSelect(tevqKesaIf *kesa, const char *name);

  tevqKesaPushButton *uebButton() const { return ueb_; }
  tevqKesaPushButton *closeButton() const { return close_; }
  tevqKesaListView *list() const { return lv_; }

 protected slots:
  virtual void on_ueb() = 0;
  virtual void init() = 0;
  void on_select(QTreeWidgetItem *item);

 private:
  tevqKesaPushButton *ueb_;    // child
  tevqKesaPushButton *close_;  // child
  tevqKesaListView *lv_;       // child
};
