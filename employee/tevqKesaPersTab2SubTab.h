#pragma once
// The inner tab widget of an employee sub tab: the pages of one area. It
// knows its sub tab. Tabs that do not fit side by side at the width the
// pages give it (many modules, a large font) get less room beside their
// titles (kePersCompactTabStyle), so that every title stays whole.
// The inner tab widgets of all sub tabs ask for one size, the largest of
// their pages': switching the sub tabs leaves the pages' frame and the
// buttons below it where they are.

#include <QTabWidget>

class QStyle;
class tevqKesaPersTab2Sub;

class tevqKesaPersTab2SubTab : public QTabWidget {
  Q_OBJECT

 public:
  explicit tevqKesaPersTab2SubTab(tevqKesaPersTab2Sub *sub);
  tevqKesaPersTab2Sub *sub() const { return sub_; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void tabInserted(int index) override;
  bool event(QEvent *event) override;

 private:
  void fitTabs();
  // The size its own pages ask for.
  QSize ownMinimumSizeHint() const { return QTabWidget::minimumSizeHint(); }

  tevqKesaPersTab2Sub *sub_;     // the owner (parent)
  QStyle *compact_ = nullptr;    // child: the tab bar's style once its tabs are narrowed
};
