#pragma once
// The label class of all buddy labels.

#include <QLabel>

class tevQLabel : public QLabel {
  Q_OBJECT

 public:
  explicit tevQLabel(QWidget *parent = nullptr, const char *name = nullptr);
  tevQLabel(const char *text, QWidget *parent, const char *name = nullptr);
  // A buddy label: Alt with the letter after "&" focuses the buddy.
  tevQLabel(QWidget *buddy, const char *text, QWidget *parent, const char *name = nullptr);
};

// Sets the formatted text (cut at 1023 bytes) on the label.
void tevq_setLabelTextf(QLabel *label, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Places label directly above widget: same left edge, 15 pixels higher and
// high, as wide as its text (in a window, at most as wide as the widget: the
// window's layout gives the text its room).
void tevq_placeLabelAbove(QLabel *label, QWidget *widget);
// Shows text with the letter after "&" underlined, without binding a key.
void tevq_setMnemonicText(QLabel *label, const char *text);
