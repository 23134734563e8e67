#pragma once
// A frame with a caption label on its upper border.

#include <QFrame>

class tevQLabel;

class tevQFrame : public QFrame {
  Q_OBJECT

 public:
  explicit tevQFrame(QWidget *parent = nullptr, const char *name = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());

  // An empty text removes the caption.
  void setLabel(const QString &text);
  tevQLabel *label() const { return label_; }
  void move(int x, int y);
  void setVisible(bool visible) override;

 protected:
  void moveEvent(QMoveEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void placeLabel(int x, int y);

  tevQLabel *label_ = nullptr;  // child of the parent widget
  bool moving_ = false;
};
