#pragma once
// The dialog "t.e.v. KesaOnline - Datenübertragung" that hands the data file
// of a payroll run to the computing service by the configured route:
//
//   FL_DTA_SEND_WWW on:   a local form page carrying the file is opened in
//                         the web browser, where the user starts the upload;
//   FL_DTA_SEND_HTTP on:  a run descriptor carrying the file is uploaded at
//                         once, through the document-server transfer object
//                         (module "online_documents" or "https") or the
//                         plain transfer dialog;
//   neither:              the file is copied under a name the user chooses,
//                         to be mailed.
//
// exec() gives Accepted when the route completed and Rejected when it
// failed, was cancelled or the dialog was closed; only then does the run
// dialog record the send. tevqKesaRunSendInstall makes it the program's run
// transmission (keRunSend).

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <string>

#include "tevqKesaDialog.h"

class tevQLabel;
class tevQPushButton;
class tevqKesaLineEdit;
struct ke_xml_config;

class tevqKesaRunSend : public tevqKesaDialog {
  Q_OBJECT

 public:
  enum Route { RouteWWW, RouteHttp, RouteEmail };
  // The program's release as the service is told it.
  static constexpr const char *kRelease = "25.0.4";
  // Addresses of the service: the control address of the form page and the
  // placeholder of the descriptor when the run has no return address, and
  // the mailbox for run files named on the e-mail route when the
  // installation settings give none (RUN_MAIL).
  static constexpr const char *kControlAddress = "kontrolle@kesa-online.example";
  static constexpr const char *kPlaceholderAddress = "keine-adresse@kesa-online.example";
  static constexpr const char *kRunMailbox = "abrechnung@kesa-online.example";

  // Starts a program with an argument list (never through a shell); true
  // when it was started. The default runs "xdg-open" detached; tests set
  // their own (an empty function restores the default).
  using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
  static void setLauncher(Launcher launcher);

  // dataFile must be given (a null path is a programming error); email null:
  // the run has no return address.
  tevqKesaRunSend(QWidget *parent, tevqKesaIf *kesa, int year, int month, const char *dataFile,
                  const char *email);
  ~tevqKesaRunSend() override;

  Route route() const { return route_; }
  int processWWW();
  int processHttp(bool *cancelled);
  int processEmail();

  // The run's name at the service: "%06d_%02d%04d.ke2".
  static std::string transferFileName(int fkn, int month, int year);
  // Writes the Base64 block of in (read to its end) to out: a line feed
  // follows every character that makes the count of written characters a
  // multiple of 72. *datalen: the characters written, line feeds included.
  // 0, or 1 when reading or writing failed.
  static int writeDataBlock(FILE *in, FILE *out, long *datalen);
  // Text with & < > " ' as character references, for an attribute value.
  static std::string htmlEscape(const char *text);

  // For tests.
  tevqKesaLineEdit *fileNameField() const { return leFname_; }
  tevQPushButton *startButton() const { return pbStart_; }
  tevQLabel *textLabel() const { return text_; }
  // The page of the last processWWW (kept for the browser).
  const std::string &pagePath() const { return page_; }

 public slots:
  void browseFname();
  void doit();
  void on_le_fname(const QString &text);

 private:
  const ke_xml_config *cfg() const;
  std::string runMailbox() const;
  bool flagOn(const char *value) const;
  bool documentRoute() const;
  // The configured text unless its default flag is on or it is unset;
  // otherwise the built-in value.
  std::string pick(const char *defaultFlag, const char *value, const std::string &builtIn) const;
  std::string formTarget() const;
  std::string uploadTarget() const;
  std::string mailFolder() const;
  std::string tmpName(const char *suffix) const;
  // The route's server address is missing: the message says which setting
  // is missing; true when it was shown.
  bool reportMissingTarget();

  int year_;
  int month_;
  std::string dataFile_;
  std::string email_;
  bool hasEmail_;
  Route route_;
  std::string page_;
  tevQLabel *text_;
  tevqKesaLineEdit *leFname_ = nullptr;
  tevQPushButton *pbStart_;
};

// Installs the run transmission through this dialog as the program's
// keRunSend, unless one is installed already.
void tevqKesaRunSendInstall();
