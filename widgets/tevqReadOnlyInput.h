#pragma once
// A field shown read-only: it stays enabled, so that its value is drawn as
// text and not greyed out, but a person cannot change it. The field takes no
// focus and no key, click, wheel turn, drop or accelerator reaches it; line
// edits and text fields are made read-only themselves (a text field still
// scrolls and lets its text be selected and copied). Lifting the mode
// restores the focus policy and read-only state the field had.
//
// A setting that does not apply (a field that a choice elsewhere on the page
// makes meaningless) is another thing: it is disabled, drawn greyed out, and
// marked as not applying, so that it is told apart from a value shown
// greyed out that should have been read-only.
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
  // Whether a person can enter a value into the field: it is enabled (with
  // its parents), not hidden on purpose (a feature module's field), not in
  // the read-only mode above and, as a line edit or text field, not
  // read-only (a line edit that is not editable is read-only). The one rule
  // of every check that refuses what a field holds: a field that takes no
  // input is never refused, for the clerk could not mend it.
  static bool takesInput(const QWidget *w);
  // Every value field of the container (its own children included) switched.
  static void setAll(QWidget *container, bool on);

  // Disables the field (a widget of any kind) as a setting that does not
  // apply, marked so; off enables it again (a read-only field stays
  // read-only). The mark goes whenever the field is enabled, by any means.
  static void setNotApplicable(QWidget *field, bool on);
  // Whether the field is disabled as a setting that does not apply.
  static bool isNotApplicable(const QWidget *field);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit tevqReadOnlyInput(QWidget *field);
  void restore();

  QWidget *field_;  // the parent, not owned
  int focusPolicy_;
  bool wasReadOnly_ = false;
};
