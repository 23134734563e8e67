#pragma once
// Rich-text field with a buddy label above it.

#include <QPointer>
#include <QTextEdit>

class tevQLabel;

class tevQTextEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit tevQTextEdit(QWidget *parent = nullptr, const char *name = nullptr);

  void setLabel(const char *text);
  tevQLabel *label() const { return label_; }
  void setToolTip(const QString &text) { QTextEdit::setToolTip(text); }
  void setWhatsThis(const QString &key);
  void setVisible(bool visible) override;

 protected:
  // Text with a character outside ISO-8859-1 is refused with the field's
  // beep, typed, pasted, dropped or from an input method alike: what the
  // field holds is record text.
  void keyPressEvent(QKeyEvent *event) override;
  void insertFromMimeData(const QMimeData *source) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  void changeEvent(QEvent *event) override;

 private slots:
  void labelDeleted();

 private:
  tevQLabel *label_ = nullptr;  // child of the parent widget
};
