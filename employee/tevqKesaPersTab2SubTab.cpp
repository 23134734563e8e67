/*
 * Gives the inner tab widgets of one record screen a common minimum size and narrows the tabs once
 * their titles need more than the widget's width. The size is worked out anew at each query; the
 * fit is tested after a resize, an inserted tab and a font change.
 */
#include "tevqKesaPersTab2SubTab.h"

#include <QEvent>
#include <QTabBar>

#include "ke_pers_compact_tab_style.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"

tevqKesaPersTab2SubTab::tevqKesaPersTab2SubTab(tevqKesaPersTab2Sub *sub)
    : QTabWidget(sub), sub_(sub) {}

QSize tevqKesaPersTab2SubTab::minimumSizeHint() const {
  QSize size = ownMinimumSizeHint();
  // The others are asked for ownMinimumSizeHint, since minimumSizeHint would make them call each
  // other without end. 400x300 and 500x250 give 500x300.
  const tevqKesaPersTab2Impl *screen = sub_ ? sub_->tab2() : nullptr;
  for (int i = 0; screen && i < tevqKesaPersTab2Impl::kSlots; ++i)
    if (const tevqKesaPersTab2Sub *other = screen->sub(i); other && other->tabWidget())
      size = size.expandedTo(other->tabWidget()->ownMinimumSizeHint());
  return size;
}

QSize tevqKesaPersTab2SubTab::sizeHint() const {
  return QTabWidget::sizeHint().expandedTo(minimumSizeHint());
}

void tevqKesaPersTab2SubTab::resizeEvent(QResizeEvent *event) {
  QTabWidget::resizeEvent(event);
  fitTabs();
}

void tevqKesaPersTab2SubTab::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  fitTabs();
}

bool tevqKesaPersTab2SubTab::event(QEvent *event) {
  const bool done = QTabWidget::event(event);
  if (event->type() == QEvent::FontChange) fitTabs();
  return done;
}

void tevqKesaPersTab2SubTab::fitTabs() {
  // Once narrowed the tabs stay so: a later, smaller font fits them too.
  if (compact_ || width() <= 0) return;
  QTabBar *bar = tabBar();
  if (bar->sizeHint().width() <= width()) return;
  compact_ = new kePersCompactTabStyle;
  // setStyle takes no ownership, so the widget becomes the parent.
  compact_->setParent(this);
  bar->setStyle(compact_);
}
