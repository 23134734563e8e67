#pragma once
// Keyboard accelerators of a widget: numbered key entries (Alt+letter and
// further keys), each a window-wide shortcut that calls one handler.

#include <functional>
#include <map>

class QShortcut;
class QWidget;

class tevqAccel {
 public:
  tevqAccel(QWidget *owner, std::function<void()> activated);
  ~tevqAccel();
  tevqAccel(const tevqAccel &) = delete;
  tevqAccel &operator=(const tevqAccel &) = delete;

  // Inserts the key combination (key code | modifiers) under id (a new id
  // when id is -1); returns the id. An existing entry of the same id goes.
  int insert(int keyCombo, int id = -1);
  // The id of the key combination's entry, -1 when absent.
  int findKey(int keyCombo) const;
  void remove(int id);
  bool isEmpty() const { return entries_.empty(); }
  bool contains(int id) const { return entries_.count(id) != 0; }
  // The key combination of an entry, 0 when absent.
  int key(int id) const;

 private:
  struct Entry {
    int key;
    QShortcut *shortcut;
  };
  QWidget *owner_;
  std::function<void()> activated_;
  std::map<int, Entry> entries_;
  int nextId_ = 1;
};

// Alt plus the accelerator key of ch (tevq_accelKey), 0 when there is none.
int tevq_altKey(char ch);
