#pragma once
// "Kontierungsassistent": assigns the booking accounts of the posting voucher
// from one of the two standard charts of accounts. Page 1 chooses the chart
// (SKR03 or SKR04) and whether the accounts are proposed afresh from it;
// page 2 assigns an expense and a liability account to each wage type of
// the company, page 3 the employer's accounts of its health insurers and
// pension institutions; page 4 lists the assignments. "Fertigstellen"
// writes the chart and the accounts into the company record of the current
// period and saves it; cancelling on any page changes nothing.
//
// Proposals: the chart's row for the wage type's number, else by what the
// wage type's attributes make clear (gross pay, net deduction, benefit in
// kind); anything else is left for the user.

#include <string>
#include <vector>

#include "tevqKesaWizard.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class tevqKesaDialog;
struct l_xml2_el_firma;
struct tev_xml2_cel_skr_konten;

class tevqKesaKrWizard : public tevqKesaWizard {
  Q_OBJECT

 public:
  // What a wage type's attributes say about its booking.
  enum Kind { UNCLEAR = 0, GROSS = 1, NET_DEDUCTION = 2, BENEFIT_IN_KIND = 3 };
  struct Proposal {
    int kind = UNCLEAR;
    std::string konto;      // expense account, empty: none proposed
    std::string kontoVerb;  // liability account, empty: none proposed
  };
  // The class of a wage type by its attribute set (ATTR_VAL).
  static int kindOf(long long attr);
  // The proposal for a wage type (number, attributes, base wage type or 0).
  static Proposal propose(const tev_xml2_cel_skr_konten *chart, int la, long long attr, int base);

  // Opens only with a company record that may be changed (tells the user otherwise).
  static bool mayOpen(tevqKesaIf *kesa);

  explicit tevqKesaKrWizard(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaKrWizard() override;

  bool isOk() const { return ok_; }
  // 3 for SKR03, 4 for SKR04.
  int chart() const;
  void setChart(int skr);
  QCheckBox *proposeBox() const { return cbPropose_; }
  QTableWidget *laTable() const { return twLa_; }
  QTableWidget *agTable() const { return twAg_; }
  QTableWidget *summaryTable() const { return twSum_; }
  tevqKesaDialog *chartPage() const { return pageSkr_; }
  tevqKesaDialog *laPage() const { return pageLa_; }
  tevqKesaDialog *agPage() const { return pageAg_; }
  tevqKesaDialog *summaryPage() const { return pageSum_; }

  // The chart as the company record names it ("SKR03", "SKR04").
  static const char *chartName(int skr);

 public slots:
  void accept() override;
  void showPage(QWidget *page) override;

 private slots:
  void onValidatePage(QWidget *page, bool &error);

 private:
  struct AgRow;
  const tev_xml2_cel_skr_konten *chartOf(int skr) const;
  void fillStored();
  void fillProposals();
  void fillSummary();
  bool checkTable(QTableWidget *table, int firstCol);
  // Writes the accounts into rec (a copy of the company record).
  void apply(l_xml2_el_firma *rec) const;

  bool ok_ = false;
  bool hadAssignments_ = false;
  int filledFor_ = 0;        // 0: the stored accounts, 3 or 4: the proposals of that chart
  tevqKesaDialog *pageSkr_ = nullptr;  // child
  tevqKesaDialog *pageLa_ = nullptr;   // child
  tevqKesaDialog *pageAg_ = nullptr;   // child
  tevqKesaDialog *pageSum_ = nullptr;  // child
  QRadioButton *rb03_ = nullptr;       // child
  QRadioButton *rb04_ = nullptr;       // child
  QCheckBox *cbPropose_ = nullptr;     // child
  QTableWidget *twLa_ = nullptr;       // child
  QTableWidget *twAg_ = nullptr;       // child
  QTableWidget *twSum_ = nullptr;      // child
  QLabel *lbSum_ = nullptr;            // child
  std::vector<AgRow> agRows_;
};
