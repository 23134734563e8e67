#pragma once
// The connection test of the plain transfer route, "t.e.v. KesaOnline -
// Verbindungstest": an upload test sends a small test file with the query
// "type=test&fkn=%06d" and wants the answer "test ok: <test sentence>" in
// its first line; a download test fetches a file and, with an expected
// text, wants a line that contains it. The result is one sentence with an
// icon; after a checked failure "Details" opens the program's error dialog
// with the test's own error stack.
//
// The test and answer files are made exclusively in the data directory's
// temporary folder and removed when the test ends, and also when the dialog
// is closed or destroyed before that. The transfer starts when the dialog
// runs (init, by a zero-delay timer) and the dialog keeps taking input, so
// "Abbrechen" stops a running test.

#include <memory>
#include <string>

#include "tevqKesaDialog.h"

class QProgressBar;
class QUrl;
class tevQLabel;
class tevqKesaFileTransfer2;
class tevqKesaPushButton;
struct tev_el_estack;

class tevqKesaTransferTest : public tevqKesaDialog {
  Q_OBJECT

 public:
  static constexpr const char *kSentence = "The quick brown fox jumps over the lazy dog";

  // upload false: download test (expected may be null). proxyHost null: no
  // proxy.
  tevqKesaTransferTest(QWidget *parent, tevqKesaIf *kesa, const char *url, bool upload,
                       int timeoutMs, const char *proxyHost, int proxyPort, const char *proxyUser,
                       const char *proxyPassword, const char *expected);
  ~tevqKesaTransferTest() override;

  bool isValid() const { return constructed_; }
  // The result: -1 none yet, 0 succeeded, 1 failed.
  int testResult() const { return result_; }
  const tev_el_estack *estack() const { return estack_; }
  const std::string &testFile() const { return testFile_; }
  const std::string &answerFile() const { return answerFile_; }
  tevQLabel *resultLabel() const { return resultLabel_; }
  tevQLabel *statusLabel() const { return status_; }
  QProgressBar *progressBar() const { return progress_; }
  tevqKesaPushButton *detailsButton() const { return details_; }
  tevqKesaPushButton *closeButton() const { return close_; }

 public slots:
  void on_cancel();
  void on_complete();
  void on_details();
  void init();
  void on_ft_status_changed(const QString &text);
  void on_ft_complete(bool error);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  // A new temporary file in the data directory's tmp folder ("" on failure).
  std::string tmpName(const char *suffix);
  void showResult(bool failed, const char *text);
  // Checks the answer (upload) or the downloaded file; 0, or 1 with a line
  // on the private stack.
  int checkUploadAnswer();
  int checkDownload();
  // Removes test and answer file; 0, or 1 with lines on the private stack.
  int cleanup();
  void stopTransfer();

  tevqKesaPushButton *cancel_;
  tevqKesaPushButton *close_;
  tevqKesaPushButton *details_;
  QProgressBar *progress_;
  tevQLabel *status_;
  tevQLabel *resultLabel_;
  tevQLabel *icon_;
  std::unique_ptr<tevqKesaFileTransfer2> transfer_;
  std::string testFile_;
  std::string answerFile_;
  std::string expected_;
  bool hasExpected_ = false;
  std::unique_ptr<QUrl> url_;
  tev_el_estack *estack_;  // owned: the test's own error stack
  bool constructed_ = false;
  bool upload_;
  int result_ = -1;
};
