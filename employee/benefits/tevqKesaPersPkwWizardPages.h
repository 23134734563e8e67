#pragma once
// The pages of the company-car wizard: method choice with the check for
// existing wage types, logbook notice, list price, distance, taxation and
// the summary that computes and saves the wage types.

#include <QString>

#include "tevqKesaDialog.h"

class QLabel;
class QRadioButton;
class tevQButtonGroup;
class tevQTextBrowser;
class tevqKesaLineEdit;
class tevqKesaPersPkwWizard;
struct pers_pkw_wizard_data;

class tevqKesaPersPkwWizardMethode : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizardMethode(tevqKesaPersPkwWizard *wizard);
  // Sets blocked and the page's widgets from the employee's current files.
  void checkLA();
  tevQTextBrowser *notice() const { return tb_; }
  QRadioButton *rbProz() const { return rbProz_; }
  QRadioButton *rbFbuch() const { return rbFbuch_; }

 public slots:
  void rb_clicked(int id);

 private:
  tevqKesaPersPkwWizard *wizard_;
  QRadioButton *rbProz_, *rbFbuch_;
  tevQButtonGroup *bg_;
  tevQTextBrowser *tb_;
  QLabel *lbText_;
};

class tevqKesaPersPkwWizardFbuch : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizardFbuch(tevqKesaPersPkwWizard *wizard);
};

class tevqKesaPersPkwWizardBrutto : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizardBrutto(tevqKesaPersPkwWizard *wizard);
  tevqKesaLineEdit *field() const { return le_; }

 public slots:
  void on_brutto_changed();
  void on_le_brutto_return();

 signals:
  void bruttoEntered();

 private:
  tevqKesaPersPkwWizard *wizard_;
  tevqKesaLineEdit *le_;
};

class tevqKesaPersPkwWizardAweg : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizardAweg(tevqKesaPersPkwWizard *wizard);
  tevqKesaLineEdit *field() const { return le_; }

 public slots:
  void on_aweg_changed();
  void on_le_aweg_return();

 signals:
  void awegEntered();

 private:
  tevqKesaPersPkwWizard *wizard_;
  tevqKesaLineEdit *le_;
};

class tevqKesaPersPkwWizardSteuer : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizardSteuer(tevqKesaPersPkwWizard *wizard);
  QRadioButton *rbAbwlzJa() const { return rbAbwlzJa_; }

 public slots:
  void rb_pausch_clicked(int id);
  void rb_abwlz_clicked(int id);

 private:
  tevqKesaPersPkwWizard *wizard_;
  tevQButtonGroup *bgPausch_, *bgAbwlz_;
  QLabel *lbAbwlz_, *lbText_;
  QRadioButton *rbAbwlzNein_, *rbAbwlzJa_;
};

class tevqKesaPersPkwWizardAusw : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaPersPkwWizardAusw(tevqKesaPersPkwWizard *wizard);
  // Computes the wage types from the answers and shows them.
  void setLA();
  // Writes them: 0, or 1 with the reason on the application's error stack.
  int saveLA();
  QString summary() const;

 private:
  tevqKesaPersPkwWizard *wizard_;
  tevQTextBrowser *tb_;
};
