#pragma once
// The internal-error dialog: one sentence for the user (the hint after the
// marker "\t_#_\t" of the message, else the standard sentence), the details
// (message, program data and error stack) on request, and the way to an
// error report (tevqKesaErrorReport) sent to the maker.
//
// Two routes for the report: the document-server route through an
// HttpTransfer object (execDialog), or the plain upload with its own proxy
// and time-out settings (execDialogFileTransfer). The report leaves through
// the document-server client whenever its URL begins with "https:".

#include <string>

#include "tevQDialog.h"

class QFrame;
class QScrollArea;
class tevQLabel;
class tevQPushButton;
class tevQTextEdit;
struct tev_el_estack;

namespace tevDocuments {
class HttpTransfer;
}

class tevqKesaError : public tevQDialog {
  Q_OBJECT

 public:
  // The marker between a technical message and the hint shown to the user.
  static constexpr const char *kHintMarker = "\t_#_\t";

  // Document-server route (transfer may be null: no report can be sent).
  static void execDialog(QWidget *parent, const char *message, const char *fknList,
                         const tev_el_estack *estack, const char *reportDir, const char *email,
                         const char *phone, int fkn, tevDocuments::HttpTransfer *transfer);
  // Plain route; proxyHost null: no proxy; timeoutMs 0: 60000. caFile (null
  // or empty: the system's store alone) is the CA bundle of the installation
  // that the report's own transfer object trusts besides the system's.
  static void execDialogFileTransfer(QWidget *parent, const char *message, const char *fknList,
                                     const tev_el_estack *estack, const char *reportDir,
                                     const char *email, const char *phone, int fkn,
                                     const char *url, const char *usersDir, const char *certDir,
                                     const char *proxyHost, int proxyPort, const char *proxyUser,
                                     const char *proxyPassword, int timeoutMs,
                                     const char *caFile = nullptr);

  // The two constructors behind execDialog and execDialogFileTransfer.
  tevqKesaError(QWidget *parent, const char *message, const char *fknList,
                const tev_el_estack *estack, const char *reportDir, const char *email,
                const char *phone, int fkn, tevDocuments::HttpTransfer *transfer);
  tevqKesaError(QWidget *parent, const char *message, const char *fknList,
                const tev_el_estack *estack, const char *reportDir, const char *email,
                const char *phone, int fkn, const char *url, const char *usersDir,
                const char *certDir, const char *proxyHost, int proxyPort, const char *proxyUser,
                const char *proxyPassword, int timeoutMs, const char *caFile = nullptr);
  ~tevqKesaError() override;

  // True while an error-report dialog runs (then nested error dialogs offer
  // no report of their own).
  static bool reportDialogOpen();

  // --- error data (Latin-1) ---
  const tev_el_estack *estack() const { return estack_; }
  const std::string &fknList() const { return fknList_; }
  const std::string &message() const { return message_; }  // cut at the marker
  const std::string &shownText() const { return shown_; }
  const std::string &reportDir() const { return reportDir_; }
  const std::string &email() const { return email_; }
  const std::string &phone() const { return phone_; }
  const std::string &url() const { return url_; }
  const std::string *proxyHost() const { return hasProxy_ ? &proxyHost_ : nullptr; }
  const std::string &proxyUser() const { return proxyUser_; }
  const std::string &proxyPassword() const { return proxyPassword_; }
  int proxyPort() const { return proxyPort_; }
  tevDocuments::HttpTransfer *transfer() const { return transfer_; }
  const std::string &usersDir() const { return usersDir_; }
  const std::string &certDir() const { return certDir_; }
  const std::string &caFile() const { return caFile_; }
  int fkn() const { return fkn_; }
  int timeout() const { return timeoutMs_; }
  bool detailsShown() const { return detailsShown_; }
  // "AppInfo:..." with the error stack, as the details show it.
  std::string detailsText() const;
  // The error stack, top first, one entry a line.
  std::string stackText() const;

  tevQTextEdit *messageEdit() const { return messageEdit_; }
  tevQTextEdit *detailsEdit() const { return detailsEdit_; }
  tevQPushButton *reportButton() const { return report_; }

 public slots:
  void on_report();
  void on_detail();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void init(const char *message, const char *fknList, const tev_el_estack *estack,
            const char *reportDir, const char *email, const char *phone, int fkn);
  void placeButtons(int y);

  tev_el_estack *estack_ = nullptr;  // owned deep copy
  std::string fknList_, message_, shown_, reportDir_, email_, phone_, url_;
  bool hasProxy_ = false;
  std::string proxyHost_, proxyUser_, proxyPassword_;
  tevDocuments::HttpTransfer *transfer_ = nullptr;  // not owned
  std::string usersDir_, certDir_, caFile_;
  int fkn_ = 0;
  int proxyPort_ = 0;
  int timeoutMs_ = 60000;
  bool detailsShown_ = false;
  int extra_ = 0;  // the lines the shown message needs beyond two, in pixels

  tevQTextEdit *messageEdit_ = nullptr;  // made on the first expansion
  tevQTextEdit *detailsEdit_ = nullptr;
  tevQLabel *detailsLabel_ = nullptr;
  QFrame *line_ = nullptr;
  QScrollArea *shownArea_ = nullptr;  // holds the sentence for the user
  tevQPushButton *detail_ = nullptr;
  tevQPushButton *report_ = nullptr;
  tevQPushButton *close_ = nullptr;
};
