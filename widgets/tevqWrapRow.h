#pragma once
// A row of a form that holds more than one field (a field, then a caption
// and its field beside it): where the width does not hold the whole row, it
// goes on in the next line, each group (a caption with its field) kept
// together and every line starting at the row's left edge. Each field
// takes at least its least width (a field with a value its value's); the
// room left in a line goes first to the fields up to the width they would
// like, then to the fields that grow.
// After addStretch() the fields stop at the width they would like and the
// rest of the line stays empty.

#include <QLayout>
#include <QList>

#include <initializer_list>
#include <vector>

class tevqWrapRow : public QLayout {
  Q_OBJECT

 public:
  tevqWrapRow();
  ~tevqWrapRow() override;

  // A group of widgets that stays on one line (a caption and its field).
  void addGroup(std::initializer_list<QWidget *> widgets);
  void addStretch() { stretch_ = true; }

  void addItem(QLayoutItem *item) override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  Qt::Orientations expandingDirections() const override;
  void setGeometry(const QRect &rect) override;

 private:
  struct Group {
    std::vector<QLayoutItem *> items;
  };
  // The lines the groups take at a width (the groups' indices), placing
  // them when place is set.
  int arrange(const QRect &rect, bool place) const;
  int spacingBetween() const;
  int spacingWithin() const;

  std::vector<Group> groups_;
  bool stretch_ = false;
};
