#pragma once
// What the two social-insurance tabs of the carry-forward values dialog
// share: the days and gross values of KV, RV, AV and PV with their copy
// buttons, the levy group, fill, write-back and validation. The running-year
// tab binds the LJ_ elements, the previous-year tab the plain ones.

#include <string>

#include "tevqKesaDialog.h"

struct l_xml2_el_personal_vw;
class tevqKesaComboBox;
class tevqKesaDialogNav;
class tevqKesaLineEdit;
class tevqKesaPersVwForm;
class tevqKesaXml;

class tevqKesaPersVwSvPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  ~tevqKesaPersVwSvPage() override;

  // 0, or 1 after a binder failure (reported). A null record empties the fields.
  int syncXML2Widgets(const l_xml2_el_personal_vw *vw);
  // vw must not be null; null after a binder failure (reported).
  l_xml2_el_personal_vw *syncWidgets2XML(l_xml2_el_personal_vw *vw);
  QWidget *widget(const char *helpKey) const;

 public slots:
  void onValidate(bool &fail);
  void onCopyTage();
  void onCopyBrutto();

 protected:
  // prefix: "LJ_" for the running year, "" for the previous year.
  tevqKesaPersVwSvPage(QWidget *container, tevqKesaIf *kesa, const char *name, const char *helpKey,
                       const char *prefix);
  // Builds the day, gross and levy groups from row y; returns the next row.
  int buildCommon(int y);
  // The element name of a field of this page: prefix + name.
  const char *tag(const char *name);
  // Up and Down leave the contribution-group fields alone.
  bool eventFilter(QObject *watched, QEvent *event) override;

  tevqKesaXml *binder_;       // owned
  tevqKesaDialogNav *nav_;    // owned by the page
  tevqKesaPersVwForm *form_;  // owned
  std::string prefix_;
  std::string tagBuf_;

 private:
  void copyField(const char *from, const char *const *to);
};
