#pragma once
// The title of a section of an employee page: its text bold, in the
// program's one heading look (tevqHeading); without a text a sunken line
// that parts two sections.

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
