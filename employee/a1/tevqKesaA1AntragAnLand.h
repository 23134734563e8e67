#pragma once
// The A1 page of the posting period and the country of posting, with the
// employee's address in that country and a contact address for personal
// correspondence ("Grundangaben" of kinds "e" and "a"). It holds the 24-month
// rule that separates a posting ("Entsendung") from an exception agreement
// ("Ausnahmevereinbarung"), and two helpers of all A1 pages: the country
// combos and the date-order check.

#include <QList>

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
class QCheckBox;
class QLabel;
class tevQLineEdit;
class tevqKesaA1AntragEdit;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaXml;

class tevqKesaA1AntragAnLand : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragAnLand(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: the dialog's sync and validate signals are connected.
  tevqKesaA1AntragAnLand(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragAnLand() override;

  // Clears the combo, inserts an empty item and then the A1 countries of the
  // current constants in list order (the one with key 0 only when all).
  static void initCbxLand(tevqKesaIf *kesa, tevqKesaComboBox *cbx, bool all);
  // False when both dates are given and the end lies before the begin.
  static bool checkVonBis(tevQLineEdit *von, tevQLineEdit *bis);
  // The 24-month rule; false after reporting the refusal at the begin field.
  bool check24Monate(tevQLineEdit *von, tevQLineEdit *bis);
  // The last day of the 24 months that start on the given day (a start on
  // 29 February ends on 28 February two years later).
  static void lastDayOf24Months(int d, int m, int y, int *ld, int *lm, int *ly);
  void setFocusVon();

  tevqKesaLineEdit *leVon() const { return leVon_; }
  tevqKesaLineEdit *leBis() const { return leBis_; }
  tevqKesaComboBox *cbxLand() const { return cbxLand_; }
  tevqKesaCheckBox *cbAdrLand() const { return cbAdrLand_; }
  tevqKesaCheckBox *cbAdrKontakt() const { return cbAdrKontakt_; }
  tevqKesaCheckBox *cbFrist() const { return cbFrist_; }
  tevqKesaComboBox *cbxAdrLandLand() const { return cbxAdrLandLand_; }
  tevqKesaComboBox *cbxAdrKontaktLand() const { return cbxAdrKontaktLand_; }

 public slots:
  void on_validate(bool &fail) override;

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void on_cb_adr_land();
  void on_cb_adr_kontakt();

 private:
  void build();
  void syncControls();

  tevqKesaXml *binderLand_ = nullptr;     // owned, ADR_LAND
  tevqKesaXml *binderKontakt_ = nullptr;  // owned, ADR_KONTAKT
  bool entsendung_ = false;
  tevqKesaLineEdit *leVon_ = nullptr;
  tevqKesaLineEdit *leBis_ = nullptr;
  tevqKesaCheckBox *cbFrist_ = nullptr;
  QLabel *lblFrist1_ = nullptr;
  QLabel *lblFrist2_ = nullptr;
  tevqKesaComboBox *cbxLand_ = nullptr;
  tevqKesaCheckBox *cbAdrLand_ = nullptr;
  tevqKesaCheckBox *cbAdrKontakt_ = nullptr;
  tevqKesaComboBox *cbxAdrLandLand_ = nullptr;
  tevqKesaComboBox *cbxAdrKontaktLand_ = nullptr;
  tevqKesaComboBox *cbxKontaktAnrede_ = nullptr;
  tevqKesaLineEdit *leAdrLandStr_ = nullptr;
  QList<QWidget *> landBlock_;     // labels and fields of the country address
  QList<QWidget *> kontaktBlock_;  // labels and fields of the contact address
};
