#pragma once
// A small window for a longer notice than a standard box holds, with a
// picture that marks it as a failure or as a success: the portal's
// "no connection" notice of the main window and the results of the portal
// connection tests. Callers show it with show() and go on; it lives until its
// parent is deleted. The notice is plain text (never read as markup).

#include <QString>

#include "tevqKesaDialog.h"

class tevQLabel;
class tevQTextEdit;
class tevqKesaPushButton;

class tevqKesaInfoDialog : public tevqKesaDialog {
  Q_OBJECT

 public:
  // name becomes the object name (under which the window position is kept).
  tevqKesaInfoDialog(QWidget *parent, tevqKesaIf *kesa, const QString &name, const QString &text,
                     bool failure);

  tevQLabel *picture() const { return picture_; }
  tevQTextEdit *textView() const { return text_; }
  tevqKesaPushButton *okButton() const { return ok_; }
  bool failure() const { return failure_; }

 public slots:
  void on_ok();

 private:
  bool failure_;
  tevQLabel *picture_;       // child
  tevQTextEdit *text_;       // child
  tevqKesaPushButton *ok_;   // child
};
