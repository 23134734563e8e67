#pragma once
// The A1 page "Entsendung/Einsatzstellen" of a GME1 application: the period
// applied for, the employment in Germany with its optional fixed place, and
// the places of work in the member states (at most 30, one per state).

#include <QList>

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
struct l_xml2_el_a1_antrag_adr;
class QTreeWidgetItem;
class tevQListViewItem;
class tevqKesaA1AntragEdit;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaA1AntragGME1Ae : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  static constexpr int kMaxPlaces = 30;

  // Wizard form: the container connects the sync signals itself.
  tevqKesaA1AntragGME1Ae(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragGME1Ae(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);
  ~tevqKesaA1AntragGME1Ae() override;

  void setFocusVon();
  // The three column texts of a row.
  QStringList fmtLvBstelleItem(const l_xml2_el_a1_antrag_adr *adr) const;
  // Appends a row holding a copy of the record (numbered when it has none)
  // and makes it current.
  tevQListViewItem *addLvBStelleItem(const l_xml2_el_a1_antrag_adr *adr);

  tevqKesaListView *lvBstelle() const { return lvBstelle_; }
  tevqKesaCheckBox *cbD() const { return cbD_; }
  tevqKesaCheckBox *cbDFest() const { return cbDFest_; }
  tevqKesaPushButton *pbNew() const { return pbNew_; }
  tevqKesaPushButton *pbEdit() const { return pbEdit_; }
  tevqKesaPushButton *pbDel() const { return pbDel_; }
  tevqKesaLineEdit *field(const char *help) const;

 public slots:
  void on_validate(bool &fail) override;

 private slots:
  void on_cb_d_fest();
  void on_lv_besch_stelle_select(QTreeWidgetItem *item);
  void on_pb_besch_stelle_new();
  void on_pb_besch_stelle_edit();
  void on_pb_besch_stelle_del();
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;

 private:
  void build();
  void syncControls();

  tevqKesaXml *binderFest_ = nullptr;  // owned, ADR_GME1_BSTELLE_D
  tevqKesaLineEdit *leVon_ = nullptr, *leBis_ = nullptr, *leBez_ = nullptr;
  tevqKesaCheckBox *cbD_ = nullptr, *cbDFest_ = nullptr;
  tevqKesaListView *lvBstelle_ = nullptr;
  tevqKesaPushButton *pbNew_ = nullptr, *pbEdit_ = nullptr, *pbDel_ = nullptr;
  QList<QWidget *> festBlock_;
};
