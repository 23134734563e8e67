#pragma once
// The inner tab widget of an employee sub tab: the pages of one area. It
// knows its sub tab and has no behaviour of its own.

#include <QTabWidget>

class tevqKesaPersTab2Sub;

class tevqKesaPersTab2SubTab : public QTabWidget {
  Q_OBJECT

 public:
  explicit tevqKesaPersTab2SubTab(tevqKesaPersTab2Sub *sub);
  tevqKesaPersTab2Sub *sub() const { return sub_; }

 private:
  tevqKesaPersTab2Sub *sub_;  // the owner (parent)
};
