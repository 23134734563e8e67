#pragma once
// The layout of a window whose code places its widgets at fixed positions.
//
// The rectangles the code gives the children are the design, drawn for a
// small font. The layout scales that design, across and down apart, by the
// least factor at which every text of the window has its room in the font it
// is shown in: a label its text's advance, a button its text and margins, a
// field the height of a line. So a larger desktop font makes the window grow
// and never cuts a text. The design size of the window is its least size.
//
// A child the code moves or resizes later keeps that place: its new rectangle
// becomes its design. Children added after the layout are taken in at the
// next placing. A child container that places its own children at fixed
// positions gets a layout of its own (install() goes down the tree), and a
// container placed by this layout stretches its design to the room it gets.

#include <QLayout>
#include <QList>
#include <QRect>

class tevqDesignLayout : public QLayout {
  Q_OBJECT

 public:
  // Installs a layout on w when w has none and has children placed at fixed
  // positions, and goes on into its plain containers (frames, group boxes,
  // plain widgets). Safe to call more than once.
  static void install(QWidget *w);
  // A child the layout leaves alone (the caption of a frame, which its frame
  // places): set once, before or after the layout is installed.
  static void setLeftAlone(QWidget *child);
  // The layout of w's parent last placed w at pos (a field's label then
  // stays where that layout put it too).
  static bool placedHere(const QWidget *w, const QPoint &pos);

  explicit tevqDesignLayout(QWidget *parent);
  ~tevqDesignLayout() override;

  void addItem(QLayoutItem *item) override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect &rect) override;
  void invalidate() override;
  Qt::Orientations expandingDirections() const override { return {}; }

  // The design size and the factors the texts need (for tests and the log).
  QSize designSize() const { return design_; }
  double factorX() const;
  double factorY() const;

 private:
  struct Item {
    QLayoutItem *item;
    QRect design;
    QRect seen;    // its rectangle when adopted, then after each placing
    bool placed;   // placed by the layout at least once
  };
  void adopt(QWidget *child);
  void adoptNewChildren();
  void computeFactors() const;
  QRect scaled(const QRect &r, double fx, double fy, const QPoint &origin) const;

  QList<Item> items_;
  QSize design_;
  mutable double fx_ = 1.0, fy_ = 1.0;
  mutable bool factorsValid_ = false;
  double lastX_ = 1.0, lastY_ = 1.0;  // the factors of the last placing
  bool placing_ = false;
};
