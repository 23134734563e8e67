#pragma once
// Base of the pages that edit a pair of pay-slip texts: the monthly text and
// the one-time text of the current month, one field above the other. In the
// records a line break inside a text is kept as "&tev_nl;"; an empty field is
// an absent text. The employee pages (one text each) and the company's page
// (both texts) are built on it.

#include "tevqKesaDialog.h"

class tevQLabel;
class tevqKesaTextEdit;

class tevqKesaText : public tevqKesaDialog {
  Q_OBJECT

 public:
  // navSt, navU: the selection numbers of the monthly and the one-time
  // field's navigation group (0: the field joins none).
  tevqKesaText(QWidget *parent, tevqKesaIf *kesa, int navSt, int navU);

  // Record texts into the fields (an absent text clears its field); nothing
  // happens when *fail is set.
  void setTexts(const char *textSt, const char *textU, bool *fail);
  // The fields into record texts (a null target leaves that text alone; the
  // previous value is freed; an empty field gives an absent text); nothing
  // happens when *fail is set.
  void getTexts(char **textSt, char **textU, bool *fail);

  tevQLabel *heading() const { return heading_; }
  tevqKesaTextEdit *stField() const { return mleSt_; }
  tevqKesaTextEdit *uField() const { return mleU_; }

  // The conversions between a record text and a field text (heap texts of
  // tev_alloc, owned by the caller; null for null).
  static char *recordToField(const char *text);
  static char *fieldToRecord(const char *text);

 public slots:
  void onValidate(bool &fail);

 protected:
  // Shows only the one-time field, in the upper position (the employee's
  // monthly-data page), or only the monthly field.
  void showOnlyU();
  void showOnlySt();

 private slots:
  void init();

 private:
  tevQLabel *heading_;       // child
  tevqKesaTextEdit *mleSt_;  // child
  tevqKesaTextEdit *mleU_;   // child
};
