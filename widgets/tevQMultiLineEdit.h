#pragma once
// Multi-line plain-text field with a buddy label above it and line-wise
// access to its text (record text, ISO-8859-1).

#include <QPlainTextEdit>

class tevQLabel;

constexpr int TEVQ_MLINED_MAX_LINE_LEN = 512;

class tevQMultiLineEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit tevQMultiLineEdit(QWidget *parent = nullptr, const char *name = nullptr);

  void setLabel(const char *text);
  tevQLabel *label() const { return label_; }
  void setDefaultFont();
  // Lines split at "\n"; a trailing newline adds no empty line. Every line is
  // kept whole, also one of TEVQ_MLINED_MAX_LINE_LEN characters or more.
  void setVal(const char *text);
  // The text word-wrapped to the field's width in characters.
  void setValWrapped(const char *text);
  void setLines(const char *const *lines);
  // All lines joined with "\n" as record text (the field takes no character
  // outside ISO-8859-1); a new heap text (tev_malloc) the caller frees.
  char *val() const;
  int numLines() const;
  QString textLine(int n) const;
  void sendKey(int key);
  void setToolTip(const QString &text) { QPlainTextEdit::setToolTip(text); }
  void setWhatsThis(const QString &key);
  void setVisible(bool visible) override;

 protected:
  // Text with a character outside ISO-8859-1 is refused with the field's
  // beep, typed, pasted, dropped or from an input method alike.
  void keyPressEvent(QKeyEvent *event) override;
  void insertFromMimeData(const QMimeData *source) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void changeEvent(QEvent *event) override;

 private slots:
  void labelDeleted();

 private:
  void appendLine(const QString &line);

  tevQLabel *label_ = nullptr;  // child of the parent widget
  int lines_ = 0;
};
