#pragma once
// The style of a tab bar placed at the side of its pages (QTabWidget::West)
// as a list of pages: each tab as wide as its title and as high as a line,
// the title drawn across as in a tab above the pages, not turned on its side.
// Otherwise the style of the application.

#include <QProxyStyle>

class tevqSideTabStyle : public QProxyStyle {
  Q_OBJECT

 public:
  tevqSideTabStyle();

  QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                         const QWidget *widget) const override;
  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget) const override;
};
