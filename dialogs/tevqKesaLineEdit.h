#pragma once
// The input field of the pages: a typed line edit that joins a navigation
// group, binds to a record field and turns editing keys into signals under a
// mask of key options.

#include "tevQLineEdit.h"

class tevqKesaDialogNav;
class tevqKesaXml;
struct tevqKesaDialogNavWidget;

class tevqKesaLineEdit : public tevQLineEdit {
  Q_OBJECT

 public:
  // Key options: a set bit passes the key on (or keeps its editing meaning).
  enum KeyOption {
    KeyInsert = 1,        // Insert edits instead of keyNew()
    KeyDelete = 2,        // Delete edits instead of keyDel()
    KeyReturn = 4,        // Return and Enter go to the window
    KeyReturnOnly = 8,    // Return and Enter emit keyReturn() only
    KeyEnd = 16,          // End goes to the window (else it moves the cursor)
    KeyUp = 32,           // Up goes to the window instead of keyUp()
    KeyDown = 64,         // Down goes to the window instead of keyDown()
    KeyEndSwallow = 128,  // End does nothing
  };

  tevqKesaLineEdit(QWidget *parent, const char *name, int type);

  void setNav(tevqKesaDialogNav *nav, int value);
  tevqKesaDialogNavWidget *navWidget() const { return nav_; }
  void bindXml(tevqKesaXml *binder, const char *tag);
  // keep: the dialog's input settings leave the automatic skip alone.
  void setAutoSkip(bool on, bool keep);
  bool keepsAutoSkip() const { return keepAutoSkip_; }
  void setHelp(const char *key);
  // Emits textChanged with the field's value.
  void emitTextChanged();
  int keyOptions() const { return keyOptions_; }
  void setKeyOptions(int options) { keyOptions_ = options; }
  // on: Return and Enter leave the field for the window (its default button).
  void setKeyReturnEnabled(bool on);

 signals:
  void navLeave();
  void navJump();
  void returnPressed(tevqKesaDialogNavWidget *nw, bool back);
  void fieldFull(tevqKesaDialogNavWidget *nw);
  void keyDel();
  void keyNew();
  void keyReturn();
  void keyUp();
  void keyDown();

 protected slots:
  void hdlFieldFull();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  int keyOptions_ = KeyInsert | KeyDelete;
  tevqKesaDialogNavWidget *nav_ = nullptr;  // owned by its group
  bool keepAutoSkip_ = false;
};
