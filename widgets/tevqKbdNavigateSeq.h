#pragma once
// Keyboard-navigation rings: named, id-ordered lists of widgets along which
// Return and Enter move the focus inside a dialog.

#include <QObject>

#include <string>

class QWidget;
class tevqKbdNavigateSeq;

// One element of a ring; the ring itself is the head of its element list.
class I_tevqKbdNavigateSeqEl : public QObject {
  Q_OBJECT

 public:
  I_tevqKbdNavigateSeqEl() = default;

  QWidget *widget = nullptr;            // null in the ring's head
  tevqKbdNavigateSeq *owner = nullptr;  // the ring of this element
  int id = 0;
  I_tevqKbdNavigateSeqEl *nextEl = nullptr;  // head: first element
  I_tevqKbdNavigateSeqEl *prevEl = nullptr;  // head: last element

 public slots:
  void widgetDestroyed();
};

class tevqKbdNavigateSeq : public I_tevqKbdNavigateSeqEl {
  Q_OBJECT

 public:
  explicit tevqKbdNavigateSeq(const char *name);
  ~tevqKbdNavigateSeq() override;

  const char *name() const { return name_.c_str(); }
  // Inserts before the first element whose id is >= id.
  void add(QWidget *widget, int id);
  bool remove(QWidget *widget);
  I_tevqKbdNavigateSeqEl *find(QWidget *widget) const;
  bool contains(QWidget *widget) const { return find(widget) != nullptr; }
  // The next (previous) visible, enabled, focusable widget after (before) the
  // given one, wrapping around; null when there is none.
  QWidget *next(QWidget *widget) const;
  QWidget *prev(QWidget *widget) const;
  QWidget *first() const;
  int count() const;

  // Unlinks and deletes an element of this ring.
  void unlink(I_tevqKbdNavigateSeqEl *el);

 private:
  std::string name_;
};
