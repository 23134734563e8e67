#pragma once
// A check-box row of the page lists, inserted as the first row of its
// parent, with the caller's data that it frees with itself; it sorts after
// the ordinary rows ("ZZ" and its text in upper case).

#include <QTreeWidgetItem>

class tevqKesaCheckListItem : public QTreeWidgetItem {
 public:
  using FreeFn = void (*)(void *);
  enum Type { RadioButton = 0, CheckBox = 1, Controller = 2 };

  tevqKesaCheckListItem(QTreeWidget *parent, const QString &text, int type, void *userdata = nullptr);
  tevqKesaCheckListItem(QTreeWidgetItem *parent, const QString &text, int type);
  ~tevqKesaCheckListItem() override;

  void setUserdata(void *data, FreeFn freeFn);
  void *data() const { return userdata_; }
  using QTreeWidgetItem::data;
  bool isOn() const { return checkState(0) == Qt::Checked; }
  void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
  QString key(int column, bool ascending = true) const;
  bool operator<(const QTreeWidgetItem &other) const override;

 private:
  void init(const QString &text, int type);
  void *userdata_ = nullptr;
  FreeFn freeFn_ = nullptr;
};
