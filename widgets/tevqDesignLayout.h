#pragma once
// The layout of a window whose code places its widgets at fixed positions.
//
// The rectangles the code gives the children are the design, drawn for a
// small font. Every left edge of a child is a column line and every upper
// edge a row line. Each child gets the room its text needs in the font it is
// shown in (a label its text's advance, a button its text and margins, a
// field the height of a line, a list that grows with its columns their width:
// tevq_growWindowWithColumns), and the lines after it move on as far as that
// asks, keeping their order: columns stay aligned, nothing runs into its
// neighbour, and the window grows with its texts instead of cutting them.
// The design size of the window is its least size; a window of fixed size
// keeps the largest size its texts gave it for its design (it does not
// shrink when a part is hidden or a shorter value shown).
//
// A child the code moves or resizes later, and a fixed size the code gives the
// window later, are design too: the code speaks in design coordinates. Children added after the layout are taken in at the
// next placing. A child container that places its own children at fixed
// positions gets a layout of its own (install() goes down the tree).
//
// Pages of one window (the pages of a tab widget, the steps of a wizard: the
// pages of one stacked widget) and the group boxes and frames on them form
// one grid: a column of fields that starts on one line of the page's design
// in several group boxes or pages starts on one line in all of them, as far
// on as the widest label before it in any of them asks.
//
// A page among pages laid out by form layouts (tevqFormGrid) follows their
// grid: its first column of fields starts on their field line (followForms).
//
// A page whose rows are drawn at one pitch (setRowPitch) keeps its rows as
// far apart as the rows of a form in its font and style are (a field's
// height and the style's spacing): beside form pages its rows read at
// their spacing, and the page grows as far as that asks.
//
// A window narrower than its design (a small screen, a large font) gets it
// as far as its children let: each child down to the room of its text or
// value (a field for texts to that of a few characters), the columns moving
// closer as far as that allows; between that least width and the design's
// the layout moves smoothly from one to the other. A page given a second
// column (setSecondColumn) puts that column below the first where even the
// least width of both side by side is more than the page has.
//
// A field for a few characters (a maximum length of at most 10, an input
// mask, a validator of a number or of a short pattern: a postal code, a
// month, a year) has the room of its longest value in its font, also while
// it is empty, and keeps that width: the columns it spans moving apart, or a
// name field ending on its right edge, do not widen it.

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
  // A child that reaches to the window's right edge (the button row) keeps
  // reaching it when the code gives the window another fixed size.
  static void setReachesRightEdge(QWidget *child);
  // The rectangle of child in its window's design (the code's coordinates);
  // its geometry when its parent has no such layout.
  static QRect designOf(const QWidget *child);
  // A field whose values all have one form (a key of 32 hex digits) gets the
  // room of value in its font, also while it is empty or being typed into;
  // set before or after the layout is installed.
  static void setRoomFor(QLineEdit *field, const QString &value);
  // The layout of w's parent last placed w at pos (a field's label then
  // stays where that layout put it too).
  static bool placedHere(const QWidget *w, const QPoint &pos);
  // Where the first column of fields of page (laid out by this layout)
  // starts as its own labels ask, in page's coordinates; -1 where page has
  // no such layout or no fields.
  static int ownFieldLine(const QWidget *page);
  // page's first column of fields starts at least at fieldLine (the field
  // line of the form pages beside it; 0: as its own labels ask).
  static void followForms(QWidget *page, int fieldLine);

  // page's rows are drawn designPitch apart (every line of its design at a
  // multiple of it, plus its top margin): they stand as far apart as the
  // rows of a form in its font and style where that is further (0: as
  // drawn). Set before or after the layout is installed.
  static void setRowPitch(QWidget *page, int designPitch);
  // The pitch of the rows of a form in w's font and style: the height of a
  // field and the style's spacing between two rows.
  static int formRowPitch(const QWidget *w);

  // The children of page from designX on (in its design's coordinates)
  // form a second column: where the page's width does not hold both
  // columns side by side, it stands below the first, its first column of
  // fields on the first column's field line, and what stood below both
  // columns below it. Set before or after the layout is installed.
  static void setSecondColumn(QWidget *page, int designX);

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
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

  QSize designSize() const { return design_; }

 private:
  // The arrangements of the children: their design grown for their texts
  // (Pref), as narrow as they let (Least), and both with the second column
  // below the first.
  enum Mode { Pref, Least, WrapPref, WrapLeast, kModes };
  struct Item {
    QLayoutItem *item;
    QRect design;
    QRect seen;    // its rectangle when adopted, then after each placing
    mutable QRect wrapped;  // its design with the second column below the first
  };
  // Where the design's lines of one direction go: each line moves on by its
  // shift, and a point between two lines moves as the line before it.
  struct Axis {
    std::vector<int> lines;   // ascending
    std::vector<int> shifts;  // one a line, never decreasing
    // Of the first placedLines lines only (all by default).
    int map(int v, size_t placedLines = SIZE_MAX) const;
    // A right edge keeps its distance to the line after it.
    int mapRight(int v) const;
  };
  static bool isGridField(const QWidget *w);
  void adopt(QWidget *child);
  void adoptNewChildren();
  // floors: a least shift of some lines (design line: shift).
  void computeAxis(Axis &axis, bool across, Mode mode,
                   const std::map<int, int> *floors = nullptr) const;
  void computeLines() const;
  // The wrapped designs (false: the page has no second column to wrap).
  bool computeWrap() const;
  const QRect &designIn(const Item &i, Mode mode) const {
    return mode == WrapPref || mode == WrapLeast ? i.wrapped : i.design;
  }
  QSize extentIn(Mode mode) const {
    return mode == WrapPref || mode == WrapLeast ? wrapDesign_ : design_;
  }
  // The size the children take in an arrangement (less the widget's own
  // margins).
  QSize placedSize(Mode mode) const;
  // The arrangements a width takes: from, to, and how far between (0..1).
  void modesFor(int width, Mode *from, Mode *to, double *t) const;
  // True when w is one of the children this layout places (design: where).
  bool holds(const QWidget *w, QRect *design = nullptr) const;
  // The page (or window) whose design this layout's widget is a part of.
  QWidget *gridRoot() const;
  // The layouts of the group boxes of that page and of the other pages of
  // the stacked widget it is one of, with the pages' own.
  QList<tevqDesignLayout *> gridPeers() const;
  // Where this layout's widget starts in the page's design, and (shift) how
  // far the layouts above it moved it on.
  int gridOrigin(int *shift) const;
  // The design lines where a field starts, with the shift this layout alone
  // gives them (least: where its children are as narrow as they let).
  const std::map<int, int> &fieldColumns(bool least = false) const;
  // The same in the page's design: line and shift from the page's corner.
  std::map<int, int> gridColumns(bool least = false) const;
  // keepWidth: not widened where the lines it spans move apart.
  QRect placed(const Item &i, Mode mode, const QSize &need, bool keepWidth) const;
  void alignRightEdges();
  void extendLines();

  QList<Item> items_;
  QSize design_;
  struct Arrangement {
    Axis across, down;
  };
  mutable Arrangement arr_[kModes];
  mutable QSize wrapDesign_;
  mutable bool wraps_ = false;
  mutable bool linesValid_ = false;
  mutable std::map<int, int> fieldColumns_[2];  // of the design, of the least arrangement
  mutable bool columnsValid_ = false;
  mutable bool inColumns_ = false, inLines_ = false;  // computing them
  // gridColumns() (both) the other layouts last followed
  std::pair<std::map<int, int>, std::map<int, int>> published_;
  bool fixed_ = false;  // a window of fixed size: fixed at what its texts need
  QSize lastFixed_;     // the fixed size it got from this layout
  QSize grownFor_;      // the design size lastFixed_ was grown for
  bool placing_ = false;
};
