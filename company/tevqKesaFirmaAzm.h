#pragma once
// The page of the company's working-time models (AZM_LIST): a list page
// whose entries are edited in the working-time model editor of the employee
// benefit windows once a program installs it, else in the generic entry
// editor.

#include <functional>

#include "tevqKesaFirmaListPage.h"

struct l_xml2_el_firma_azm;

class tevqKesaFirmaAzm : public tevqKesaFirmaListPage {
  Q_OBJECT

 public:
  tevqKesaFirmaAzm(tevqKesaFirma *window, tevqKesaIf *kesa);

  // The editor of a working-time model: (page, main window, model to edit,
  // whether it is a new model the page has numbered) -> accepted. The
  // employee layer installs tevqKesaAzm here.
  using Editor = std::function<bool(QWidget *, tevqKesaIf *, l_xml2_el_firma_azm *, bool)>;
  static void setEditor(Editor editor);

 protected:
  bool editEntry(void *rec, QTreeWidgetItem *self) override;
};
