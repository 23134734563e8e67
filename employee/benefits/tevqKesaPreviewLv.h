#pragma once
// The read-only dialog "Vorschau Abrechnungsliste": how the employee's wage
// types will be laid out on the wage-input list of the next payroll period,
// as an HTML table with the fixed amounts in one column and the variable part
// split into amounts, hours and overtime or surcharges. The fixed-wage-type
// page and the monthly wage page open it with run().

#include <string>
#include <vector>

#include <QString>

#include "tevqKesaDialog.h"

class tevQTextBrowser;
class tevqKesaPersFix;
class tevqKesaPushButton;
struct l_xml2_el_personal_la2;

class tevqKesaPreviewLv : public tevqKesaDialog {
  Q_OBJECT

 public:
  // page: the employee's fixed-wage-type page (its rows and hourly rate).
  tevqKesaPreviewLv(tevqKesaIf *kesa, tevqKesaPersFix *page);

  // Builds the text from the page and sets it into the browser.
  void fill(tevQTextBrowser *browser, tevqKesaPersFix *page);

  // Creates the dialog for the page, runs it modally and deletes it.
  static void run(tevqKesaIf *kesa, tevqKesaPersFix *page);

  // The HTML text (Latin-1) for the employee's fixed wage types (in list
  // order, each required), the company's wage types of the main window that
  // are listed without being among them, and the page's hourly rate
  // (Latin-1, may be empty), for the month after the current period.
  static std::string html(tevqKesaIf *kesa,
                          const std::vector<const l_xml2_el_personal_la2 *> &fixed,
                          const std::string &stdSatz);

  tevQTextBrowser *browser() const { return browser_; }
  tevqKesaPushButton *closeButton() const { return close_; }

 private:
  tevQTextBrowser *browser_;   // child
  tevqKesaPushButton *close_;  // child
};
