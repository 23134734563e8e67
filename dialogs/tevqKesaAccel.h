#pragma once
// Numbered keyboard accelerators of a window: each key calls the handler with
// its id. Qt fires none of two shortcuts that share a key in one window; here
// exactly one acts: the one whose widget holds the focus most closely (the
// deepest ancestor of the focus widget), else the one of the window itself,
// else the first.

#include <functional>
#include <map>

#include <QObject>

class QShortcut;
class QWidget;
class tevqKesaIf;

class tevqKesaAccel : public QObject {
  Q_OBJECT

 public:
  tevqKesaAccel(QWidget *owner, std::function<void(int)> handler);
  ~tevqKesaAccel() override;

  // Adds a key combination (key code | modifiers) under id.
  void insert(int keyCombo, int id);
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  // The shortcut of an id, null when none.
  QShortcut *shortcut(int id) const;

  // The keys every window shares with the main window (Alt+N, Alt+F, Alt+P,
  // Ctrl+K), handed to its hdlAccel.
  static tevqKesaAccel *mainWindowKeys(QWidget *owner, tevqKesaIf *kesa);

  // Of the enabled shortcuts of sc's window with sc's key, the one that is to
  // act (see above); sc itself when it is alone.
  static QShortcut *winner(QShortcut *sc);

 private:
  QWidget *owner_;
  std::function<void(int)> handler_;
  std::map<int, QShortcut *> entries_;  // children of the owner
  bool enabled_ = true;
};
