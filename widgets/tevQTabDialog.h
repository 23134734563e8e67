#pragma once
// Container of tabbed pages (tevQDialog pages made with this as parent):
// QDialog + QTabWidget + our buttons (OK, apply, cancel and help in a
// QDialogButtonBox, by their roles in the order of the platform), a validate(bool*) over all pages, and
// a plain Escape that does not close it. The tab widget is as wide as its
// tabs need where that fits a small laptop's screen; more tabs stand in a
// list of pages at the left (tevqSideTabStyle).

#include <QDialog>
#include <QDialogButtonBox>

class QHBoxLayout;
class QPushButton;
class QStyle;
class QTabWidget;

class tevQTabDialog : public QDialog {
  Q_OBJECT

 public:
  explicit tevQTabDialog(QWidget *parent = nullptr, const char *name = nullptr,
                         bool modal = false, Qt::WindowFlags f = Qt::WindowFlags());
  ~tevQTabDialog() override;

  void addTab(QWidget *page, const QString &label);
  void insertTab(QWidget *page, const QString &label, int index = -1);
  void removePage(QWidget *page);
  void showPage(QWidget *page);
  QWidget *currentPage() const;
  QTabWidget *tabWidget() const { return tabs_; }
  void setTabEnabled(QWidget *page, bool on);
  bool isTabEnabled(QWidget *page) const;

  // Button texts; an empty text removes the button.
  void setOkButton(const QString &text = QStringLiteral("OK"));
  void setApplyButton(const QString &text = QStringLiteral("Übernehmen"));
  void setCancelButton(const QString &text = QStringLiteral("Abbrechen"));
  void setHelpButton(const QString &text = QStringLiteral("Hilfe"));
  QPushButton *okButton() const { return ok_; }
  QPushButton *applyButton() const { return apply_; }
  QPushButton *cancelButton() const { return cancel_; }
  QPushButton *helpButton() const { return help_; }
  // The row's standard buttons; a window's own closing button joins it with
  // its role.
  QDialogButtonBox *buttonBox() const { return box_; }

  // Runs the validation of all pages; true when one refused.
  bool validateFails();

 signals:
  void validate(bool *fail);
  void applyButtonPressed();
  void cancelButtonPressed();
  void helpButtonPressed();
  void currentChanged(QWidget *page);

 protected:
  // Buttons the code placed at fixed positions beside the tabs join the
  // button row on their side before the window is first shown.
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QPushButton *makeButton(QPushButton *&slot, const QString &text, QDialogButtonBox::ButtonRole role);
  void fitTabs();

  QTabWidget *tabs_;
  QHBoxLayout *buttons_;
  QDialogButtonBox *box_;  // child: at the right end of buttons_
  QPushButton *ok_ = nullptr;
  QPushButton *apply_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *help_ = nullptr;
  QStyle *sideStyle_ = nullptr;  // child: the tab bar's style as a page list
};
