#pragma once
// Push button with Alt accelerators from the "&" of its text, a fire() slot
// for keyboard shortcuts and Return handling inside dialogs.

#include <QPushButton>

#include <memory>

class tevQDialog;
class tevqAccel;

class tevQPushButton : public QPushButton {
  Q_OBJECT

 public:
  tevQPushButton(const char *text, QWidget *parent, const char *name = nullptr);
  explicit tevQPushButton(QWidget *parent = nullptr, const char *name = nullptr);
  ~tevQPushButton() override;

  void setText(const char *text);
  // Binds a further key combination; returns its entry id.
  int setAccel(int keyCode);
  void removeAccel(int id);
  void setAccelChar(char ch);
  void setAccelFromText(const char *text, bool force);
  void setKeyReturnEnabled(bool on) { returnDisabled_ = !on; }
  void setDialog(QWidget *dialog);
  void setToolTip(const QString &text) { QPushButton::setToolTip(text); }
  void setWhatsThis(const QString &key);
  // The key combination of the Alt accelerator, 0 when there is none.
  int accelKey() const;
  bool hasAccel(int keyCode) const;

 public slots:
  void fire();
  void activateAccel();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  std::unique_ptr<tevqAccel> accel_;
  int accelId_ = -1;
  bool returnDisabled_ = false;
  tevQDialog *dialog_ = nullptr;  // not owned
};

// Sets the formatted text (cut at 511 bytes) with setText.
void tevq_setButtonTextf(tevQPushButton *button, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
