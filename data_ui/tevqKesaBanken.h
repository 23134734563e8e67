#pragma once
// "Bankenverzeichnis": the banks of the global bank directory with bank code,
// BIC and name; a bank is found by any of the three (the search fields
// below the list). Opened for choosing it has "&Übernehmen" and gives the
// chosen bank.

#include <vector>

#include "tevqKesaDialog.h"

class QFrame;
class QTreeWidgetItem;
class tevQLabel;
class tevqKesaLineEdit;
class tevqKesaListView;
class tevqKesaPushButton;
class tevqKesaSearchHint;
struct tev_xml2_cel_bank;

class tevqKesaBanken : public tevqKesaDialog {
  Q_OBJECT

 public:
  // kesa: the main window (also the parent); choosing: with the take-over button.
  tevqKesaBanken(tevqKesaIf *kesa, bool choosing);

  // The bank of the current row (a record of the global bank list), or null.
  tev_xml2_cel_bank *currentBank() const;
  // Preset searches (before the dialog runs; they apply in init()). With
  // both set, the bank is chosen by its code first, by the BIC among the
  // code's rows, and by the BIC alone only when no row has the code.
  void setBlzSearch(const char *text);
  void setBicSearch(const char *text);

  tevqKesaListView *list() const { return lv_; }
  tevqKesaLineEdit *blzField() const { return leBlz_; }
  tevqKesaLineEdit *bicField() const { return leBic_; }
  tevqKesaLineEdit *bankField() const { return leBank_; }
  tevqKesaPushButton *uebButton() const { return ueb_; }
  // The line that says what the search found.
  tevqKesaSearchHint *hintLabel() const { return hint_; }

 public slots:
  void init();

 private slots:
  void on_ueb();
  void on_blz_text_changed(const QString &text);
  void on_bic_text_changed(const QString &text);
  void on_bank_text_changed(const QString &text);
  void lvCurrentChanged(QTreeWidgetItem *item);

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  // The search of one field: the others are cleared, the list sorted by
  // its column, the rows without the text greyed.
  void search(int column, const QString &text);
  // Columns as wide as their widest text, the window as wide as the list
  // needs, the search fields below their columns.
  void fitColumns();
  // Selects the row of the code search whose code is blz (the one with bic
  // first, then the bank's main row, which has a BIC); false when none is.
  bool selectCode(const QString &blz, const QString &bic);

  // The rows stay as init() made them: a search sorts only when its column
  // differs from the last one, and a text that holds the last one is
  // searched among the rows that held it (a key typed looks at fewer rows).
  int sortedColumn_ = -1;
  QString lastText_;
  bool hitsValid_ = false;
  std::vector<QTreeWidgetItem *> hits_;  // rows of the list holding lastText_

  bool choosing_;
  tevqKesaLineEdit *leBlz_;       // children
  tevqKesaLineEdit *leBic_;
  tevqKesaLineEdit *leBank_;
  tevqKesaListView *lv_;
  tevqKesaPushButton *ueb_ = nullptr;
  tevqKesaPushButton *close_;
  QFrame *line_;
  tevqKesaSearchHint *hint_;
  tevQLabel *icon_;
};
