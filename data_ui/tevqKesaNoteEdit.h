#pragma once
// The note editor: period ("MM.JJJJ", may stay empty), text (required) and,
// for an existing note, the box "Erledigt". It never changes the note it is
// given; getNote builds a new record from the fields.

#include "tevQDialog.h"

class tevQCheckBox;
class tevQLineEdit;
class tevQMultiLineEdit;
class tevQPushButton;
struct ke_xml_note;

class tevqKesaNoteEdit : public tevQDialog {
  Q_OBJECT

 public:
  // note null: a new note.
  tevqKesaNoteEdit(QWidget *parent, const ke_xml_note *note);

  // A new note from the fields, owned by the caller; ID is left absent.
  ke_xml_note *getNote() const;

  tevQLineEdit *periodField() const { return period_; }
  tevQMultiLineEdit *textField() const { return text_; }
  tevQCheckBox *completeBox() const { return complete_; }
  tevQPushButton *acceptButton() const { return ok_; }
  tevQPushButton *cancelButton() const { return cancel_; }

 private slots:
  void complete();
  void on_validate(bool *fail);

 private:
  tevQPushButton *cancel_;          // child
  tevQPushButton *ok_;              // child
  tevQLineEdit *period_;            // child
  tevQMultiLineEdit *text_;         // child
  tevQCheckBox *complete_ = nullptr;  // child, existing notes only
};
