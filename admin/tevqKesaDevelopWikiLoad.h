#pragma once
// Developer tool "Wiki -> OnlineHilfe": runs the outside help converter with
// the wiki login and a work folder beside the help folder (etc/hilfe of the
// data directory), shows its output, and after a successful run puts the new
// pages in place of the help folder. The wiki login is kept in the
// configuration, its password enciphered.
//
// The converter is started as
//   PROGRAM -d WORK_FOLDER --prefix TevKeHilfe WIKI_USER TevKeHilfe
// with the wiki password in its environment variable KE_WIKI_PASSWORD (never
// on the command line, which every local user can read).

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "tevqKesaDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;

class tevqKesaDevelopWikiLoad : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaDevelopWikiLoad(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaDevelopWikiLoad() override;

  bool ok() const { return ok_; }
  // Called after each run that changed or may have changed the help (the
  // main window drops its help viewer).
  void setResetOnlineHelp(std::function<void()> fn) { resetHelp_ = std::move(fn); }

  void saveConfig();
  void loadConfig();
  // Enciphers (encode) a text into Base64, or deciphers Base64 text, with the
  // passphrase of the installation settings; none on failure.
  std::optional<std::string> endecode_passwd(const char *text, bool encode) const;
  // [crypt] WIKI_PASSPHRASE of etc/kesa.ini in the program directory, or the
  // long-standing default.
  static std::string wikiPassphrase(const char *keHome);

  bool running() const { return proc_ != nullptr; }
  QLineEdit *pathField() const { return lePath_; }
  QLineEdit *loginField() const { return leLogin_; }
  QLineEdit *passwordField() const { return lePassword_; }
  QPushButton *startButton() const { return pbStart_; }
  QPushButton *closeButton() const { return pbClose_; }
  QPlainTextEdit *outputView() const { return output_; }
  std::string helpFolder() const;
  std::string workFolder() const { return helpFolder() + ".tmp"; }

 signals:
  void runFinished();

 public slots:
  void complete();
  void on_start_cancel();
  void on_le_text_changed(const QString &);
  void on_w2f_path_search();
  void on_w2f_terminated();
  void on_w2f_read_stdout();

 private:
  void updateState();
  void fail(const char *where);
  void appendLine(const QString &line);
  QString masked(QString text) const;
  void readLines(bool all);

  QLineEdit *lePath_ = nullptr, *leLogin_ = nullptr, *lePassword_ = nullptr;
  QPushButton *pbStart_ = nullptr, *pbClose_ = nullptr, *pbSearch_ = nullptr;
  QPlainTextEdit *output_ = nullptr;
  QProcess *proc_ = nullptr;
  std::time_t start_ = 0;
  bool ok_ = false;
  std::function<void()> resetHelp_;
};
