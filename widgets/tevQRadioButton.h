#pragma once
// Radio button with an Alt accelerator, a display-only mode and the column
// value it stands for in a button group bound to a database row.

#include <QPalette>
#include <QRadioButton>

#include <memory>

class tevqAccel;

class tevQRadioButton : public QRadioButton {
  Q_OBJECT

 public:
  explicit tevQRadioButton(QWidget *parent = nullptr, const char *name = nullptr);
  tevQRadioButton(const char *text, QWidget *parent, const char *name = nullptr);
  ~tevQRadioButton() override;

  void setAccel(char ch);
  void setAccelFromText(const char *text, bool force);
  void setInputEnabled(bool on);
  bool isInputEnabled() const { return inputEnabled_; }
  void setToolTip(const QString &text) { QRadioButton::setToolTip(text); }
  void setWhatsThis(const QString &key);
  int dbrowValue() const { return dbrowValue_; }
  void setDBrowValue(int value) { dbrowValue_ = value; }
  int accelKey() const;

 public slots:
  void activateAccel();

 private:
  void init();

  std::unique_ptr<tevqAccel> accel_;
  int dbrowValue_ = 0;
  bool inputEnabled_ = true;
  QPalette savedDisabled_;
};
