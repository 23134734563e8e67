#pragma once
// The A1 page "AN-Überlassung/Ablöse" of a posting (kind "e"): hiring-out to
// another company and the replacement of an earlier posted person with that
// person's data and periods.

#include <QList>

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
class tevqKesaA1AntragEdit;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaA1AntragEZus : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragEZus(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragEZus(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);

  tevqKesaCheckBox *cbUeberl() const { return cbUeberl_; }
  tevqKesaCheckBox *cbAbloese() const { return cbAbloese_; }
  tevqKesaLineEdit *field(const char *help) const;
  tevqKesaComboBox *combo(const char *help) const;

 public slots:
  void on_validate(bool &fail) override;

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void on_cb_abloese();

 private:
  void build();
  void syncControls();

  tevqKesaCheckBox *cbUeberl_ = nullptr;
  tevqKesaCheckBox *cbAbloese_ = nullptr;
  tevqKesaLineEdit *leUvon_ = nullptr, *leUbis_ = nullptr, *leTvon_ = nullptr, *leTbis_ = nullptr;
  QList<QWidget *> abloeseBlock_;  // enabled with the replacement
};
