#pragma once
// One day of the absence calendar: a 73 x 34 picture with the day number,
// the colour and day label of the day's absence type, red day numbers on
// non-working days and public holidays ("FT" on a holiday), grey ones
// outside the month or the employment. A left click on an active cell opens
// the calendar's shared menu of absence types. A day whose stored code
// names no absence type is drawn marked and keeps its code.

#include <QLabel>
#include <QPixmap>

class QMenu;
struct mx_const_ufz;
struct xml2_list;

class tevqKesaPersUfzCalDay : public QLabel {
  Q_OBJECT

 public:
  enum { kWidth = 73, kHeight = 34 };

  explicit tevqKesaPersUfzCalDay(QWidget *parent);

  void setDay(int day, bool redraw);
  void setFlags(int flags, bool redraw);
  void setStatus(const mx_const_ufz *type, bool redraw);
  // A stored code that names no absence type (0: none); clears the type.
  void setUnknownCode(char code, bool redraw);
  void setMenu(QMenu *menu) { menu_ = menu; }
  void setUfzList(xml2_list *list) { ufzList_ = list; }

  int day() const { return day_; }
  int flags() const { return flags_; }
  const mx_const_ufz *status() const { return status_; }
  char unknownCode() const { return unknown_; }
  const QPixmap &picture() const { return pic_; }

  void redraw();

 signals:
  void clicked(tevqKesaPersUfzCalDay *cell);

 protected:
  void mousePressEvent(QMouseEvent *event) override;

 private:
  QPixmap pic_;
  QMenu *menu_ = nullptr;          // the page's menu, not owned
  xml2_list *ufzList_ = nullptr;   // the constants' absence types, not owned
  int flags_ = 0;
  int day_ = 0;
  const mx_const_ufz *status_ = nullptr;  // not owned
  char unknown_ = 0;
};
