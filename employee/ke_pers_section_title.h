#pragma once
// The title of a section of an employee page: its text, then a sunken line
// from the end of the text to the right edge, both drawn by this one widget,
// so that the line never runs through the text, whatever the font.

#include <QLabel>

class kePersSectionTitle : public QLabel {
  Q_OBJECT

 public:
  // An empty text gives the line alone.
  explicit kePersSectionTitle(const QString &text, QWidget *parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Where the line starts, in the widget's coordinates.
  int lineStart() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
};
