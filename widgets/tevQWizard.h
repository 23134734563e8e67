#pragma once
// Step-by-step container (QDialog + QStackedWidget) keeping the page
// protocol: appropriate pages, back/next/finish/help enabling per page.
// Finish and cancel stand in a QDialogButtonBox by their roles, "Hilfe" at
// the row's left end.

#include <QDialog>
#include <QMap>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QStackedWidget;

class tevQWizard : public QDialog {
  Q_OBJECT

 public:
  explicit tevQWizard(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false);
  ~tevQWizard() override;

  void addPage(QWidget *page, const QString &title);
  void insertPage(QWidget *page, const QString &title, int index);
  void removePage(QWidget *page);
  virtual void showPage(QWidget *page);
  QWidget *currentPage() const;
  QWidget *page(int index) const;
  int pageCount() const;
  int indexOf(QWidget *page) const;
  QString title(QWidget *page) const;
  void setTitle(QWidget *page, const QString &title);

  virtual bool appropriate(QWidget *page) const;
  virtual void setAppropriate(QWidget *page, bool on);
  void setBackEnabled(QWidget *page, bool on);
  void setNextEnabled(QWidget *page, bool on);
  // Off on every page until a wizard enables it (on its last page, or on a
  // page that may finish early); the last page shows the button either way.
  void setFinishEnabled(QWidget *page, bool on);
  void setHelpEnabled(QWidget *page, bool on);

  QPushButton *backButton() const { return back_; }
  QPushButton *nextButton() const { return next_; }
  QPushButton *finishButton() const { return finish_; }
  QPushButton *cancelButton() const { return cancel_; }
  QPushButton *helpButton() const { return help_; }
  // Finish, cancel and help; a wizard that gives one of them another task
  // gives it that task's role here. A button of the help role moves to the
  // row's left end.
  QDialogButtonBox *buttonBox() const { return box_; }

  bool validateFails();

 signals:
  void validate(bool *fail);
  void helpClicked();
  void selected(const QString &title);

 protected:
  bool event(QEvent *event) override;

 protected slots:
  virtual void back();
  virtual void next();
  virtual void help();

 private:
  struct PageState {
    QString title;
    bool appropriate = true;
    bool back = true;
    bool next = true;
    bool finish = false;
    bool help = true;
    QMetaObject::Connection gone;  // drops this state when the page is destroyed
  };
  void updateButtons();

  QStackedWidget *stack_;
  QLabel *title_;
  QPushButton *back_, *next_, *finish_, *cancel_, *help_;  // help_, finish_, cancel_ in box_
  QDialogButtonBox *box_;
  QMap<QWidget *, PageState> state_;
};
