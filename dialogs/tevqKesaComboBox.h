#pragma once
// The selection field of the pages: keyed items ("key text" or the text
// alone when the key is hidden), type-ahead over keys and texts, an optional
// "new" entry at the end of the list, membership in a navigation group and
// binding to a record field (key modes 0 text, 1 key, 2 text part). The mouse
// wheel never changes the selection.

#include <string>

#include "tevQComboBox.h"

class tevqKesaDialogNav;
class tevqKesaXml;
struct tevqKesaDialogNavWidget;

class tevqKesaComboBox : public tevQComboBox {
  Q_OBJECT

 public:
  tevqKesaComboBox(bool rw, QWidget *parent, const char *name = nullptr, bool unique = true,
                   bool sorted = false, int capacity = 512);
  ~tevqKesaComboBox() override;

  void setNav(tevqKesaDialogNav *nav, int value);
  tevqKesaDialogNavWidget *navWidget() const { return nav_; }
  void bindXml(tevqKesaXml *binder, const char *tag);
  void setHelp(const char *key);

  // An item with the key (decimal, zero-padded to the key length) or the
  // string key (blank-padded), and the text.
  void insertKeyItem(int key, const QString &text);
  void insertStrKeyItem(const char *key, const QString &text);
  // The item of a key that stands for no stored value (the key without
  // church tax): it reads with its meaning, and choosing it stores nothing,
  // as an item with an empty text does.
  void insertNoValueKeyItem(int key, const QString &meaning);
  static constexpr int NoValueRole = Qt::UserRole + 2;
  // The item of a key (blank-padded to the key length), null when none.
  tevQItem *getKeyItem(const char *key) const;
  // Selects the item of a key; false when there is none.
  bool setCurrentKey(const char *key);
  // Selects an entry and reports it as a user's choice would.
  virtual void setCurrentItem(int index);
  // The "new" entry at the end of the list (drawn with a line above it).
  void setNewItem(const char *text);
  const char *newItemText() const { return newItem_.empty() ? nullptr : newItem_.c_str(); }
  // Orders the entries by text (only without a "new" entry).
  void sort();
  void clear();

  void setInsertUnknown(bool on) { insertUnknown_ = on; }
  bool insertUnknown() const { return insertUnknown_; }
  void setTypeAhead(bool typeAhead, bool finishOnUnique) {
    typeAhead_ = typeAhead;
    finishOnUnique_ = finishOnUnique;
  }
  void setKeyLen(int n) { keyLen_ = n; }
  int keyLen() const { return keyLen_; }
  void setKeyMode(int mode) { keyMode_ = mode; }
  int keyMode() const { return keyMode_; }
  void setHideKey(bool on) { hideKey_ = on; }
  bool hideKey() const { return hideKey_; }
  const std::string &typedPrefix() const { return prefix_; }
  // The key attached to an item (its data), null when none.
  static const char *itemKey(const tevQItem *item);

  // Type-ahead with one character (0: select the first empty entry); true
  // when it completed on a unique match.
  bool typeAhead(char c);

 signals:
  void navLeave();
  void navJump();
  void returnPressed(tevqKesaDialogNavWidget *nw, bool back);
  void item_activated(const QString &text);
  void new_activated();

 public slots:
  void hdlActivated(const QString &text);

 protected:
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;

 private:
  struct KeyNode {
    std::string key;
    KeyNode *next;
  };
  void insertKeyed(const std::string &keyText, const QString &text);

  tevqKesaDialogNavWidget *nav_ = nullptr;  // owned by its group
  bool insertUnknown_ = false;
  int keyLen_ = 0;
  int keyMode_ = 0;
  std::string prefix_;
  bool finishOnUnique_ = false;
  bool typeAhead_ = true;
  std::string newItem_;
  bool hideKey_ = false;
  KeyNode *keys_ = nullptr;  // owned, newest first
};
