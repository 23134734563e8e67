#pragma once
// Check box with an Alt accelerator, a display-only mode and an optional
// binding to a row-cache column whose lock is taken before a click passes.

#include <QCheckBox>
#include <QPalette>

#include <memory>

class tevqAccel;
class tevqDBrowTab;
class tevqDBrowWidgetCheckBox;

class tevQCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit tevQCheckBox(QWidget *parent = nullptr, const char *name = nullptr);
  tevQCheckBox(const char *text, QWidget *parent, const char *name = nullptr);
  ~tevQCheckBox() override;

  void setText(const char *text);
  void setAccelFromText(const char *text, bool force);
  void setAccel(char ch);
  int accelKey() const;
  void setInputEnabled(bool on);
  bool isInputEnabled() const { return inputEnabled_; }
  void setDBrowCol(tevqDBrowTab *tab, const char *column, int flags);
  void setDBrowUncheckedNull(bool on);
  tevqDBrowWidgetCheckBox *dbrowBinding() const { return binding_; }
  void setToolTip(const QString &text) { QCheckBox::setToolTip(text); }
  void setWhatsThis(const QString &key);

 signals:
  void tevq_clicked();

 public slots:
  void activateAccel();

 private slots:
  void clickedHook();

 private:
  std::unique_ptr<tevqAccel> accel_;
  bool inputEnabled_ = true;
  QPalette savedDisabled_;
  tevqDBrowWidgetCheckBox *binding_ = nullptr;  // owned
};
