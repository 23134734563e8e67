#pragma once
// A field shown read-only: it stays enabled, so that its value is drawn as
// text and not greyed out, but a person cannot change it. The field takes no
// focus and no key, click, wheel turn, drop or accelerator reaches it; line
// edits and text fields are made read-only themselves (a text field still
// scrolls and lets its text be selected and copied). Lifting the mode
// restores the focus policy and read-only state the field had.
#include <QObject>

class QWidget;

class tevqReadOnlyInput : public QObject {
  Q_OBJECT
 public:
  // Switches the mode of the field (a line edit, selection, check box, radio
  // button or text field, each with its inner widgets).
  static void set(QWidget *field, bool on);
  static bool isOn(const QWidget *field);
  // A widget that shows a value a person changes (line edit, selection, check
  // box, radio button, text field).
  static bool isValueField(const QWidget *w);
  // A line edit or text field that is read-only of its own (a display).
  static bool takesNoText(const QWidget *w);
  // Every value field of the container (its own children included) switched.
  static void setAll(QWidget *container, bool on);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit tevqReadOnlyInput(QWidget *field);
  void restore();

  QWidget *field_;  // the parent, not owned
  int focusPolicy_;
  bool wasReadOnly_ = false;
};
