#pragma once
// The layout of a window whose code places its widgets at fixed positions.
//
// The rectangles the code gives the children are the design, drawn for a
// small font. Every left edge of a child is a column line and every upper
// edge a row line. Each child gets the room its text needs in the font it is
// shown in (a label its text's advance, a button its text and margins, a
// field the height of a line), and the lines after it move on as far as that
// asks, keeping their order: columns stay aligned, nothing runs into its
// neighbour, and the window grows with its texts instead of cutting them.
// The design size of the window is its least size.
//
// A child the code moves or resizes later, and a fixed size the code gives the
// window later, are design too: the code speaks in design coordinates. Children added after the layout are taken in at the
// next placing. A child container that places its own children at fixed
// positions gets a layout of its own (install() goes down the tree).
//
// Pages of one window (the pages of a tab widget, the steps of a wizard: the
// pages of one stacked widget) form one grid: a column of fields that starts
// on one line in the designs of several pages starts on one line on all of
// them, as far on as the widest label before it on any of them asks.

#include <QLayout>
#include <QList>
#include <QRect>

#include <cstdint>
#include <map>
#include <vector>

class QLineEdit;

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
  static bool isLeftAlone(const QWidget *child);
  // A field whose values all have one form (a key of 32 hex digits) gets the
  // room of value in its font, also while it is empty or being typed into;
  // set before or after the layout is installed.
  static void setRoomFor(QLineEdit *field, const QString &value);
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

  QSize designSize() const { return design_; }

 private:
  struct Item {
    QLayoutItem *item;
    QRect design;
    QRect seen;    // its rectangle when adopted, then after each placing
  };
  // Where the design's lines of one direction go: each line moves on by its
  // shift, and a point between two lines moves as the line before it.
  struct Axis {
    std::vector<int> lines;   // ascending
    std::vector<int> shifts;  // one a line, never decreasing
    // Of the first placedLines lines only (all by default).
    int map(int v, size_t placedLines = SIZE_MAX) const;
  };
  static bool isGridField(const QWidget *w);
  void adopt(QWidget *child);
  void adoptNewChildren();
  // floors: a least shift of some lines (design line: shift).
  void computeAxis(Axis &axis, bool across, const std::map<int, int> *floors = nullptr) const;
  void computeLines() const;
  // The layouts of the other pages of the stacked widget this page is one of.
  QList<tevqDesignLayout *> pageSiblings() const;
  // The design lines where a field starts, with the shift this page alone
  // gives them.
  const std::map<int, int> &fieldColumns() const;
  QRect placed(const QRect &design, const QSize &need) const;
  void alignRightEdges();
  void extendLines();

  QList<Item> items_;
  QSize design_;
  mutable Axis across_, down_;
  mutable bool linesValid_ = false;
  mutable std::map<int, int> fieldColumns_;
  mutable bool columnsValid_ = false;
  std::map<int, int> published_;  // fieldColumns_ the other pages last followed
  bool fixed_ = false;  // a window of fixed size: fixed at what its texts need
  QSize lastFixed_;     // the fixed size it got from this layout
  bool placing_ = false;
};
