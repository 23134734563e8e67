#pragma once
// The A1 page of the employment during the posting (kinds "e" and "a"): the
// activity abroad, the places of work, work on a ship, the earlier postings,
// the five-year rule with its justification and a few statements.

#include "tevqKesaA1AntragPage.h"

struct l_xml2_el_a1_antrag;
struct l_xml2_el_a1_antrag_adr;
struct l_xml2_el_a1_antrag_bvor;
class QTreeWidgetItem;
class tevQListViewItem;
class tevQMultiLineEdit;
class tevqKesaA1AntragEdit;
class tevqKesaCheckBox;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
class tevqKesaXml;

class tevqKesaA1AntragBesch : public tevqKesaA1AntragPage {
  Q_OBJECT

 public:
  // Wizard form: the container connects the sync signals itself and calls
  // on_validate before it leaves the page.
  tevqKesaA1AntragBesch(QWidget *parent, tevqKesaIf *kesa);
  // Edit-dialog form: sync pair and validate connected.
  tevqKesaA1AntragBesch(tevqKesaA1AntragEdit *dialog, tevqKesaIf *kesa);

  // The four column texts of a row.
  static QStringList fmtLvBstelleItem(const l_xml2_el_a1_antrag_adr *adr);
  QStringList fmtLvBVorItem(const l_xml2_el_a1_antrag_bvor *bvor) const;
  // Append a row holding a copy of the record (numbered when it has none).
  tevQListViewItem *addLvBStelleItem(const l_xml2_el_a1_antrag_adr *adr);
  tevQListViewItem *addLvBVorItem(const l_xml2_el_a1_antrag_bvor *bvor);

  tevqKesaLineEdit *leAngttLand() const { return leAngttLand_; }
  tevqKesaListView *lvBstelle() const { return lvBstelle_; }
  tevqKesaListView *lvBVor() const { return lvBVor_; }
  tevqKesaCheckBox *cbEBeschFix() const { return cbEBeschFix_; }
  tevqKesaCheckBox *cbESchiff() const { return cbESchiff_; }
  tevqKesaLineEdit *leESchiffName() const { return leESchiffName_; }
  tevqKesaLineEdit *leESchiffImo() const { return leESchiffImo_; }
  tevqKesaCheckBox *cbAFlTtVerbUnternehmen() const { return cbAVerb_; }
  tevqKesaCheckBox *cbEVor2mo() const { return cbEVor2mo_; }
  tevqKesaCheckBox *cbAVor2j() const { return cbAVor2j_; }
  tevqKesaCheckBox *cbAUeb5j() const { return cbAUeb5j_; }
  tevqKesaCheckBox *cbAFlAbloese() const { return cbAAbloese_; }
  tevQMultiLineEdit *mleGd() const { return mleGd_; }
  tevqKesaPushButton *pbBstelleNew() const { return pbBstNew_; }
  tevqKesaPushButton *pbBstelleEdit() const { return pbBstEdit_; }
  tevqKesaPushButton *pbBstelleDel() const { return pbBstDel_; }
  tevqKesaPushButton *pbBVorNew() const { return pbVorNew_; }
  tevqKesaPushButton *pbBVorEdit() const { return pbVorEdit_; }
  tevqKesaPushButton *pbBVorDel() const { return pbVorDel_; }

 public slots:
  void on_validate(bool &fail) override;

 private slots:
  void syncWidgets2XML(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void syncXML2Widgets(l_xml2_el_a1_antrag *a1, bool &fail) override;
  void on_cb_e_besch_fix();
  void on_pb_besch_stelle_new();
  void on_pb_besch_stelle_edit();
  void on_pb_besch_stelle_del();
  void on_lv_besch_stelle_select(QTreeWidgetItem *item);
  void on_pb_angtt_land();
  void on_cb_e_vor2mo();
  void on_cb_a_vor2j();
  void on_cb_a_ueb5j();
  void on_pb_bvor_new();
  void on_pb_bvor_edit();
  void on_pb_bvor_del();
  void on_lv_bvor_select(QTreeWidgetItem *item);
  void on_cb_e_schiff();

 private:
  void build();
  void syncControls();
  void deleteRow(tevqKesaListView *lv, const char *question);

  tevqKesaLineEdit *leAngttLand_ = nullptr;
  tevqKesaListView *lvBstelle_ = nullptr;
  tevqKesaListView *lvBVor_ = nullptr;
  tevqKesaPushButton *pbBstNew_ = nullptr, *pbBstEdit_ = nullptr, *pbBstDel_ = nullptr;
  tevqKesaPushButton *pbVorNew_ = nullptr, *pbVorEdit_ = nullptr, *pbVorDel_ = nullptr;
  tevqKesaCheckBox *cbEBeschFix_ = nullptr, *cbESchiff_ = nullptr, *cbAVerb_ = nullptr;
  tevqKesaCheckBox *cbEVor2mo_ = nullptr, *cbAVor2j_ = nullptr, *cbAUeb5j_ = nullptr;
  tevqKesaCheckBox *cbAAbloese_ = nullptr;
  tevqKesaLineEdit *leESchiffName_ = nullptr, *leESchiffImo_ = nullptr;
  tevQMultiLineEdit *mleGd_ = nullptr;
  QWidget *frGd_ = nullptr;
  QList<QWidget *> eSet_, aSet_;
};
