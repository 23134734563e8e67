#pragma once
// The error report: asks for contact data and a description, writes the
// report file "Fehlerbericht_<ddmmYYYY_HHMMSS>.txt" in the report folder of
// the error dialog (a counter follows when that name exists), appends the
// packed program log as Base64 and uploads the file on the error dialog's
// route. The file stays in the folder in every case, so that a report that
// could not be sent can be mailed.

#include <cstdio>
#include <string>

#include "tevQDialog.h"

class tevQLineEdit;
class tevQPushButton;
class tevQTextEdit;
class tevqKesaError;

class tevqKesaErrorReport : public tevQDialog {
  Q_OBJECT

 public:
  // Builds the dialog and writes the head of the report file.
  explicit tevqKesaErrorReport(tevqKesaError *error);
  ~tevqKesaErrorReport() override;

  bool isValid() const { return valid_; }
  const std::string &fileName() const { return fname_; }
  // Writes the head of the report file (created exclusively); 0, or 1 with
  // the file name and the reason on the application's error stack.
  int wrReport();

  tevQLineEdit *emailEdit() const { return email_; }
  tevQLineEdit *phoneEdit() const { return phone_; }
  tevQLineEdit *fknEdit() const { return fkn_; }
  tevQTextEdit *descriptionEdit() const { return description_; }
  tevQPushButton *sendButton() const { return send_; }

 public slots:
  void on_send();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // Appends the contact data, the description and the log; closes the file.
  // false when the file could not be completed (reason pushed).
  bool completeReport(const std::string &email);
  // The upload through the document-server client; *cancelled when the user
  // stopped it. true when sent.
  bool sendHttps(const std::string &email, int fkn, bool *cancelled);
  // The plain upload; true when sent.
  bool sendPlain(const std::string &email, int fkn, bool *cancelled);
  void appendFailureBlock(void *transfer);

  bool valid_ = false;
  bool keepFile_ = true;
  FILE *report_ = nullptr;  // owned; open between construction and on_send
  std::string fname_;
  tevqKesaError *error_;  // not owned
  tevQLineEdit *email_;
  tevQLineEdit *phone_;
  tevQLineEdit *fkn_;
  tevQTextEdit *description_;
  tevQPushButton *send_;
};
