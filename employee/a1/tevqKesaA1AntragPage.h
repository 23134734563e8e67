#pragma once
// Common ground of the A1 application pages: the binder of the application
// record, the connection to the edit dialog's sync and validate signals and
// the plain sync/validate slots that most pages use as they stand.

#include "tevqKesaDialog.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaXml;

class tevqKesaA1AntragPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  ~tevqKesaA1AntragPage() override;

 public slots:
  // Shows the page and sets fail when one of its inputs does not validate.
  virtual void on_validate(bool &fail);

 protected:
  tevqKesaA1AntragPage(QWidget *parent, tevqKesaIf *kesa, const char *name);
  // Edit-dialog form: the sync pair, and validate unless withValidate is
  // false, are connected to the dialog's signals.
  tevqKesaA1AntragPage(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa, const char *name,
                       bool withValidate = true);

  // Makes the page read-only once the application is sent or cancelled.
  void applySentState(const l_xml2_el_a1_antrag *a1);

  tevqKesaXml *binder_ = nullptr;  // owned, the application

 protected slots:
  virtual void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail);
  virtual void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail);
};
