#pragma once
// A box of a window's part headed by its title: a bold title (tevqHeading)
// above the part, no frame drawn around it.

#include <QGroupBox>

class tevQLabel;

class tevQGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit tevQGroupBox(QWidget *parent = nullptr, const char *name = nullptr);

  // A title of the box itself (drawn bold, the box without its frame).
  void setTitle(const QString &title);
  // The label sits on the top edge; with a buddy an "&" binds Alt+letter.
  void setLabel(const char *text, QWidget *buddy = nullptr);
  void setBuddy(QWidget *buddy);
  tevQLabel *label() const { return label_; }
  void setVisible(bool visible) override;

 protected:
  void moveEvent(QMoveEvent *event) override;
  void changeEvent(QEvent *event) override;

 private slots:
  void labelDestroyed();

 private:
  void placeLabel();

  tevQLabel *label_ = nullptr;  // child of the parent widget
};
