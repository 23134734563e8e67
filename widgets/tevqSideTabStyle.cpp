/*
 * Makes the tabs of a side tab bar read across by changing two steps of the base style: the size a
 * tab asks for and the shape its label is drawn with.
 */
#include "tevqSideTabStyle.h"

#include <QStyleOptionTab>
#include <QTabBar>

tevqSideTabStyle::tevqSideTabStyle() = default;

QSize tevqSideTabStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                         const QSize &size, const QWidget *widget) const {
  QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
  // The tab bar turns the size of a side tab; turned back, the title lies across.
  if (type == CT_TabBarTab) s.transpose();
  return s;
}

void tevqSideTabStyle::drawControl(ControlElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const {
  if (element == CE_TabBarTabLabel) {
    if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
      // The option is const, so the shape is changed on a copy; with the north shape the base
      // style leaves the label unrotated.
      QStyleOptionTab across(*tab);
      across.shape = QTabBar::RoundedNorth;
      QProxyStyle::drawControl(element, &across, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}
