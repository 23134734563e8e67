#pragma once
// One form grid for a window built of Qt layouts (the company window, its
// entry editor, the new-company wizard, the employee's general page): every
// form layout of the window, one per group box or page, and every grid
// layout that shares its label column, gets the label column of the widest
// label of all of them, so that the fields of every group and page start on
// one line (as far as the groups stand equally far in); and fields for a
// few characters (a postal code, a country code, a month, a year, a date, a
// short number) keep the width of their longest value instead of
// stretching to the width of a name. A caption much longer than the others
// wraps within their column instead of moving every field away from its
// caption. Pages of one stacked widget (a tab widget's, a wizard's steps)
// whose widgets stand at fixed positions (tevqDesignLayout) start their
// first column of fields on the forms' field line, which moves on as far as
// their labels ask. All follow the fonts: the widths are taken again when a
// font or the style changes.

#include <QObject>
#include <QPointer>

class QEvent;
class QGridLayout;
class QLineEdit;
class QString;
class QWidget;

class tevqFormGrid : public QObject {
  Q_OBJECT

 public:
  // The grid of window (made as the window's child on the first call). The
  // form layouts of window are those of its own widgets (not of windows
  // opened above it); pages and groups added later join at the next update.
  static tevqFormGrid *attach(QWidget *window);

  // A grid layout whose column holds the labels of its rows (a row without
  // a label there spans it: a section title, a check box) joins the form
  // grid of the window its widget is shown in, from the first time it is
  // shown; its labels then start and end with those of the window's forms.
  static void shareLabelColumn(QGridLayout *grid, int column = 0);

  // A field for a few characters: it keeps the width room takes in its
  // font (frame and margins included), and grows for a longer value only
  // as far as its row has room. Nothing limits what may be typed or stored.
  static void keepShort(QLineEdit *field, const QString &room);
  // A field for names or texts of a table: at least the width the longest
  // of them takes in its font (frame and margins included), so that each
  // shows whole; it grows with its row as any field does.
  static void giveRoom(QLineEdit *field, const QString &longest);

 public slots:
  // Takes the label column again from the labels as they are now.
  void update();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit tevqFormGrid(QWidget *window);
  void updateSoon();

  QPointer<QWidget> window_;
  bool pending_ = false;
};
