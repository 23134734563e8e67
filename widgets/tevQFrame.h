#pragma once
// A frame that may head a part of a window: with a caption it is a bold
// title (tevqHeading) where its upper border was, and draws no frame; a line
// with a caption is shown as its title alone, in the line's row.

#include <QFrame>

class tevQLabel;

class tevQFrame : public QFrame {
  Q_OBJECT

 public:
  explicit tevQFrame(QWidget *parent = nullptr, const char *name = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());

  // An empty text removes the caption (the frame stays as it is drawn).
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
  bool titleOnly_ = false;  // a titled line: shown as its title alone
  bool shown_ = true;       // of a titled line: whether its title is shown
};
