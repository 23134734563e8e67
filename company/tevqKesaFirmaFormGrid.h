#pragma once
// One form grid for a window built of form layouts (the company window, its
// entry editor, the new-company wizard): every form layout of the window,
// one per group box or page, gets the label column of the widest label of
// all of them, so that the fields of every group and page start on one
// line; and fields for a few characters (a postal code, a country code, a
// month, a year, a short number) keep the width of their longest value
// instead of stretching to the width of a name. Both follow the fonts: the
// widths are taken again when a font or the style changes.

#include <QObject>
#include <QPointer>

class QEvent;
class QLineEdit;
class QString;
class QWidget;

class tevqKesaFirmaFormGrid : public QObject {
  Q_OBJECT

 public:
  // The grid of window (made as the window's child on the first call). The
  // form layouts of window are those of its own widgets (not of windows
  // opened above it); pages and groups added later join at the next update.
  static tevqKesaFirmaFormGrid *attach(QWidget *window);

  // A field for a few characters: it keeps the width room takes in its
  // font (frame and margins included), and grows for a longer value only
  // as far as its row has room. Nothing limits what may be typed or stored.
  static void keepShort(QLineEdit *field, const QString &room);

 public slots:
  // Takes the label column again from the labels as they are now.
  void update();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit tevqKesaFirmaFormGrid(QWidget *window);
  void updateSoon();

  QPointer<QWidget> window_;
  bool pending_ = false;
};
