#pragma once
// Stand-in for the preview "Vorschau Abrechnungsliste" until the benefit
// wizards are built: the fixed wage types of the page as they stand.

#include "tevqKesaDialog.h"

class QTreeWidget;
class tevqKesaPersFix;

class tevqKesaPreviewLv : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPreviewLv(tevqKesaIf *kesa, tevqKesaPersFix *page);
  QTreeWidget *list() const { return lv_; }

 private:
  QTreeWidget *lv_;  // child
};
