#pragma once
// The failure dialog: shows the error trail of an internal error and saves a
// report file for the maker.

#include "tevQDialog.h"

class tevQLabel;
class tevQMultiLineEdit;
class tevQPushButton;
struct tev_el_estack;

class FailureDialog : public tevQDialog {
  Q_OBJECT

 public:
  // The stack is the caller's and must live while the dialog runs.
  FailureDialog(const char *message, tev_el_estack *estack);

  tevQMultiLineEdit *stackView() const { return stackView_; }
  tevQMultiLineEdit *commentField() const { return comment_; }
  tevQPushButton *sendButton() const { return send_; }
  tevQPushButton *closeButton() const { return close_; }
  // The "Fehler-Code: ..." label, null when every entry has code -1.
  tevQLabel *codeLabel() const { return codes_; }
  bool isSendEnabled() const { return sendEnabled_; }
  // The report text as sendWDKS writes it.
  std::string reportText() const;

 public slots:
  void sendWDKS();
  void enableWDKS();
  void enableWDKS(bool on);

 private:
  tevQPushButton *close_ = nullptr;
  tevQPushButton *send_ = nullptr;
  QWidget *line_ = nullptr;
  tevQMultiLineEdit *stackView_ = nullptr;
  tevQMultiLineEdit *comment_ = nullptr;
  tevQLabel *codes_ = nullptr;
  tev_el_estack *estack_ = nullptr;  // not owned
  std::string message_;
  bool sendEnabled_ = true;
};
