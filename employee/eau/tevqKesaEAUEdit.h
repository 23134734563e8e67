#pragma once
// The dialog "eAU Abfrage": one query for an electronic sick note. A new
// query asks for the first day of incapacity, the reason and whether the
// employee reported sick himself; an existing one also shows its number,
// its status and the answers of the health insurer. Queries for an
// incapacity before 01.10.2021 are refused. The dialog never changes the
// query it shows: the list takes getResult() and copies what it allows.

#include <string>

#include "tevqKesaDialog.h"

class QLabel;
class tevQTextBrowser;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaXml;
struct l_xml2_el_eau_abfrage;

class tevqKesaEAUEdit : public tevqKesaDialog {
  Q_OBJECT

 public:
  // query: the row's query (not owned, not changed), null for a new one.
  // readOnly: nothing of the query may change (the list is read-only).
  tevqKesaEAUEdit(tevqKesaIf *kesa, const l_xml2_el_eau_abfrage *query, bool readOnly = false);
  ~tevqKesaEAUEdit() override;

  bool isOk() const { return ok_; }
  // A new record with the dialog's values (an existing query's other
  // elements and answers copied); the caller frees it. Null on failure.
  l_xml2_el_eau_abfrage *getResult();
  // The answers of the query as an HTML table; label and browser are
  // enabled when there is something to show.
  static void fmtAntwort(const l_xml2_el_eau_abfrage *query, QWidget *label,
                         tevQTextBrowser *browser);
  // The HTML text of fmtAntwort (empty without answers).
  static std::string antwortHtml(const l_xml2_el_eau_abfrage *query);

  tevqKesaLineEdit *dateField() const { return leDate_; }
  tevqKesaComboBox *reasonBox() const { return cbxGd_; }
  tevqKesaCheckBox *reportedBox() const { return cbReported_; }
  tevqKesaCheckBox *archiveBox() const { return cbArchive_; }
  tevqKesaPushButton *okButton() const { return pbOk_; }
  tevqKesaPushButton *cancelButton() const { return pbCancel_; }
  tevqKesaLineEdit *statusField() const { return leStatus_; }
  tevQTextBrowser *answerBrowser() const { return browser_; }

 public slots:
  void complete();

 private:
  const l_xml2_el_eau_abfrage *query_;  // not owned, null for a new query
  tevqKesaXml *binder_;                 // owned
  tevqKesaLineEdit *leDate_ = nullptr;
  tevqKesaComboBox *cbxGd_ = nullptr;
  tevqKesaCheckBox *cbReported_ = nullptr;
  tevqKesaCheckBox *cbArchive_ = nullptr;
  tevqKesaPushButton *pbOk_ = nullptr;
  tevqKesaPushButton *pbCancel_ = nullptr;  // null when the dialog only closes
  tevqKesaLineEdit *leStatus_ = nullptr;
  QLabel *lbAnswer_ = nullptr;
  tevQTextBrowser *browser_ = nullptr;
  bool ok_ = false;
};
