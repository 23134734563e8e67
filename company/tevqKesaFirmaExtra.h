#pragma once
// The company window's page of person groups. A new group and a changed
// group go through the person-group dialog that the program installs (the
// opener adds the record to the company record, or writes the dialog's
// result into it, and saves the company); the window is saved first, so that
// the record the dialog works on is the one the pages show, and the page
// shows the stored groups afterwards. Without an installed opener the page
// edits its entries as the other list pages do.

#include "tevqKesaFirmaListPage.h"

class tevqKesaFirmaExtra : public tevqKesaFirmaListPage {
  Q_OBJECT

 public:
  tevqKesaFirmaExtra(tevqKesaFirma *window, tevqKesaIf *kesa);

 public slots:
  // A new group with the proposed number (null: the dialog proposes none).
  void on_psgrp_new_psgrp(const char *proposedNr);
  // The current group of the list.
  void on_lv_psgrp_select();
  void on_new() override;
  void on_edit() override;

 private:
  // Shows the stored groups again and makes the group with that key current.
  void reloadGroups(const char *key);
};
