#pragma once
// A new company insurer created from an employee page or the company
// window: a health insurer (name and Betriebsnummer) or a professional
// pension institution (name and address), numbered in the company's shared
// insurer range. A health insurer is found in the insurer table by name or
// number; one the table knows for the period brings its address, bank and
// levy data (the U1 refund share and rate of its general U1 rate, the U2
// rate) into the entry. The flow keeps the created entry; the caller
// appends a copy of it to the company's list.
//
// Numbering of the company's insurer entries: health insurers (KK_LIST),
// accident insurers (BG2_LIST) and professional pension institutions
// (BV_LIST) share one number range per company.

#include <string>

#include "tevqKesaDialog.h"

class QTreeWidget;
class tevqKesaLineEdit;
class tevqKesaPushButton;
class tevqKesaSearchHint;
struct l_xml2_el_firma;
struct l_xml2_el_firma_bv;
struct l_xml2_el_firma_kk;

class tevqKesaKkBgBvNew : public tevqKesaDialog {
  Q_OBJECT

 public:
  enum Kind { KK = 1, BG = 2, BV = 3 };
  // The first number from 1 (KK), 700 (BG) or 900 (BV) up to 999 that is not
  // 800 and is not the NR of an entry of KK_LIST, BG2_LIST or BV_LIST; -1
  // when none is free (or for an unknown kind).
  static int genNr(const l_xml2_el_firma *firma, int kind);

  // firma: the company record the number is taken for (not owned, not
  // changed); kind: KK or BV (other kinds leave the flow invalid).
  tevqKesaKkBgBvNew(QWidget *parent, tevqKesaIf *kesa, const l_xml2_el_firma *firma, int kind);
  ~tevqKesaKkBgBvNew() override;

  bool isValid() const { return valid_; }
  // Runs the dialog; 1 when the user confirmed and the new entry was
  // numbered, 0 otherwise (cancelled, or no free number: the user was told).
  int exec() override;
  // The entry created by exec (owned by the flow; null before or after a
  // cancelled run, and for the other kind).
  l_xml2_el_firma_kk *getKk() const { return kk_; }
  l_xml2_el_firma_bv *getBv() const { return bv_; }

  int kind() const { return kind_; }
  tevqKesaLineEdit *nameField() const { return name_; }
  tevqKesaLineEdit *bnField() const { return bn_; }
  tevqKesaLineEdit *streetField() const { return str_; }
  tevqKesaLineEdit *plzField() const { return plz_; }
  tevqKesaLineEdit *townField() const { return ort_; }
  // Health insurer: the search field and the insurers of the table it finds.
  tevqKesaLineEdit *searchField() const { return search_; }
  QTreeWidget *tableList() const { return table_; }
  // Health insurer: the line that says what the search found.
  tevqKesaSearchHint *hintLabel() const { return hint_; }

 public slots:
  void accept() override;
  // The table's insurers whose name or number holds the search text.
  void on_search(const QString &text);
  // The insurer chosen in the list: its name and number fill the fields.
  void on_table_current();

 private:
  // The text the user's input lacks, or null when it is complete.
  const char *missingInput() const;
  void fillTable();
  // Address, bank and levy data of the table's insurer for the period.
  void takeTableData(l_xml2_el_firma_kk *kk) const;

  const l_xml2_el_firma *firma_;  // not owned
  int kind_;
  bool valid_ = false;
  bool running_ = false;
  tevqKesaLineEdit *name_ = nullptr;  // child
  tevqKesaLineEdit *bn_ = nullptr;    // child (health insurer)
  tevqKesaLineEdit *str_ = nullptr;   // child (pension institution)
  tevqKesaLineEdit *plz_ = nullptr;   // child (pension institution)
  tevqKesaLineEdit *ort_ = nullptr;   // child (pension institution)
  tevqKesaLineEdit *search_ = nullptr;  // child (health insurer)
  QTreeWidget *table_ = nullptr;        // child (health insurer)
  tevqKesaSearchHint *hint_ = nullptr;  // child (health insurer)
  // Name and number as the list's insurer gave them to the fields.
  std::string takenName_, takenBn_;
  l_xml2_el_firma_kk *kk_ = nullptr;  // owned
  l_xml2_el_firma_bv *bv_ = nullptr;  // owned
};
