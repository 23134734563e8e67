#pragma once
// The ten question pages of the maternity-benefit-supplement wizard. Each
// asks one question and writes the answer straight into the wizard's answer
// record; the pages with dates or amounts enable "Weiter" only when their
// fields are complete (a date only when it is a real one).

#include <string>

#include "pers_ms_data.h"
#include "tevqKesaDialog.h"

class QLabel;
class tevQButtonGroup;
class tevqKesaLineEdit;
class tevqKesaPersMsWizard;
class tevqKesaRadioButton;
class tevqKesaTextEdit;

// What the pages share: size, help key, labels, radio buttons, hint box and date fields.
class tevqKesaPersMsWizardPage : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaPersMsWizardPage(tevqKesaPersMsWizard *wizard, const char *name);

  // A date as typed, complete and real ("d.m.yyyy", or "d.m.yy" read with the
  // period's pivot), as "dd.mm.yyyy"; empty when it is none.
  std::string dateOf(const tevqKesaLineEdit *le) const;

 protected:
  QLabel *label(const char *text, int x, int y, int w, int h);
  tevqKesaRadioButton *radio(const char *text, const char *name, int x, int y);
  tevqKesaTextEdit *hint(const char *name, int h = 60);
  tevqKesaLineEdit *dateEdit(const char *name, int x, int y);

  tevqKesaPersMsWizard *wizard_;
};

// A yes/no question: "yes" id 1, "no" id 2 (checked at first), stored in one field.
class tevqKesaPersMsWizardYesNo : public tevqKesaPersMsWizardPage {
  Q_OBJECT

 public:
  struct Texts {
    const char *question, *yes, *yesName, *no, *noName, *hintName;
  };
  tevqKesaPersMsWizardYesNo(tevqKesaPersMsWizard *wizard, const char *name, const Texts &texts,
                            int pers_ms_data::*field);
  tevQButtonGroup *group() const { return bg_; }
  QLabel *question() const { return question_; }

 public slots:
  void rb_clicked(int id);

 private:
  tevQButtonGroup *bg_;
  QLabel *question_;
  int pers_ms_data::*field_;
};

class tevqKesaPersMsWizardTerm : public tevqKesaPersMsWizardPage {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardTerm(tevqKesaPersMsWizard *wizard);
  // Stores complete dates and enables "Weiter" exactly then.
  void checkInput();
  tevqKesaLineEdit *termField() const { return leTerm_; }
  tevqKesaLineEdit *fgebField() const { return leFgeb_; }

 public slots:
  void on_term();
  void on_fgeb();
  void field_changed(const QString &text);
  void rb_term_clicked(int id);

 private:
  tevQButtonGroup *bg_;
  tevqKesaRadioButton *rbNorm_;
  QLabel *lbFgeb_;
  tevqKesaLineEdit *leTerm_, *leFgeb_;
};

class tevqKesaPersMsWizardMehrl : public tevqKesaPersMsWizardYesNo {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardMehrl(tevqKesaPersMsWizard *wizard);
};

class tevqKesaPersMsWizardEz : public tevqKesaPersMsWizardYesNo {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardEz(tevqKesaPersMsWizard *wizard);
};

// One date field ("Ende Elternzeit", "eingetretener Termin").
class tevqKesaPersMsWizardDatePage : public tevqKesaPersMsWizardPage {
  Q_OBJECT

 public:
  tevqKesaPersMsWizardDatePage(tevqKesaPersMsWizard *wizard, const char *name,
                               const char *question, const char *caption, const char *field,
                               const char *hintName, char *pers_ms_data::*answer);
  void checkInput();
  tevqKesaLineEdit *dateField() const { return le_; }

 public slots:
  void field_changed(const QString &text);

 protected:
  void store();

 private:
  tevqKesaLineEdit *le_;
  char *pers_ms_data::*answer_;
};

class tevqKesaPersMsWizardEndez : public tevqKesaPersMsWizardDatePage {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardEndez(tevqKesaPersMsWizard *wizard);

 public slots:
  void on_endez();
};

class tevqKesaPersMsWizardTzb : public tevqKesaPersMsWizardYesNo {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardTzb(tevqKesaPersMsWizard *wizard);
};

class tevqKesaPersMsWizardLene : public tevqKesaPersMsWizardPage {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardLene(tevqKesaPersMsWizard *wizard);
  void checkInput();
  // 0 to 2: gross, net and days field of the months.
  tevqKesaLineEdit *grossField(int i) const { return b_[i]; }
  tevqKesaLineEdit *netField(int i) const { return n_[i]; }
  tevqKesaLineEdit *daysField(int i) const { return a_[i]; }

 public slots:
  void on_br1();
  void on_br2();
  void on_br3();
  void on_ne1();
  void on_ne2();
  void on_ne3();
  void on_a1(const QString &text);
  void on_a2(const QString &text);
  void on_a3(const QString &text);
  void field_changed(const QString &text);

 private:
  void store(char **field, const tevqKesaLineEdit *le);
  tevqKesaLineEdit *b_[3], *n_[3], *a_[3];
};

class tevqKesaPersMsWizardTermsp : public tevqKesaPersMsWizardYesNo {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardTermsp(tevqKesaPersMsWizard *wizard);

 public slots:
  void rb_tsp_clicked(int id) { rb_clicked(id); }
};

class tevqKesaPersMsWizardTermfr : public tevqKesaPersMsWizardYesNo {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardTermfr(tevqKesaPersMsWizard *wizard);

 public slots:
  void rb_tfr_clicked(int id) { rb_clicked(id); }
};

class tevqKesaPersMsWizardFgeb : public tevqKesaPersMsWizardYesNo {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardFgeb(tevqKesaPersMsWizard *wizard);

 public slots:
  void rb_fg_clicked(int id) { rb_clicked(id); }
};

class tevqKesaPersMsWizardKorr_term : public tevqKesaPersMsWizardDatePage {
  Q_OBJECT

 public:
  explicit tevqKesaPersMsWizardKorr_term(tevqKesaPersMsWizard *wizard);

 public slots:
  void on_korr_term();
};
