#pragma once
// The online help: the HTML pages of etc/hilfe in the data directory (or,
// where it has none, the pages of our own in etc/hilfe of the program
// folder) in a browser window with back, forward, home and a full-text search. Answers the
// page of a help key (every "Hilfe" button) and the tooltip text of a field.
// Web links (http, https) go to the system's browser through a replaceable
// opener; every other link stays inside the help folder.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>

#include "tevqKesaDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;
class tevQTextBrowser;
class tevqKesaOnlineHelpFile;

class tevqKesaOnlineHelp : public tevqKesaDialog {
  Q_OBJECT

 public:
  explicit tevqKesaOnlineHelp(tevqKesaIf *kesa, QWidget *parent = nullptr);
  ~tevqKesaOnlineHelp() override;

  bool ok() const { return ok_; }
  // The help folder (ending with "/"): etc/hilfe of the data directory when
  // it has one, else etc/hilfe of the program folder; empty when neither.
  static std::string helpFolder(const char *datHome, const char *keHome);
  // Shows the window at the page of key (the start page without one); true
  // when the page was found.
  bool showHelp(const char *key);
  // The tooltip text of a key; empty when none.
  std::string tooltip(const char *key) const;
  // Shows the page of key; true when found.
  bool sync(const char *key);
  // The visible body text of one line; the flags carry over between lines.
  std::string stripTags(const std::string &line);

  // Opens a web link in the system's browser; true when started. Tests
  // replace it; null restores xdg-open.
  using UrlOpener = std::function<bool(const QUrl &)>;
  static void setUrlOpener(UrlOpener opener);

  const std::string &folder() const { return folder_; }
  const QString &location() const { return current_; }
  const QStringList &backHistory() const { return back_; }
  const QStringList &forwardHistory() const { return forward_; }
  tevQTextBrowser *browser() const { return browser_; }
  QLineEdit *searchField() const { return leSearch_; }
  QPushButton *backButton() const { return pbBack_; }
  QPushButton *forwardButton() const { return pbFor_; }
  QLabel *developLabel() const { return lDevelop_; }
  std::size_t fileCount() const { return files_.size(); }

 signals:
  void closed();

 public slots:
  void complete();
  void tbLinkClicked(const QString &link);
  void execLink(const QString &link);
  void search();
  void search(bool reg);
  void search(bool reg, const char *text);
  void goTo(const QString &str);
  void goTo(const QString &str, bool show);
  void goFor();
  void goBack();
  void goHome();
  void setPBEnabled();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  int load_help();
  void showPage(const QString &link);

  bool outsideTag_ = true;
  bool insideBody_ = false;
  bool ok_ = false;
  std::string folder_;  // the help folder, ending with "/"
  std::vector<std::unique_ptr<tevqKesaOnlineHelpFile>> files_;
  QStringList back_, forward_;
  QString current_;
  QString page_;  // the file shown, for links to "#name"
  QPushButton *pbBack_ = nullptr, *pbFor_ = nullptr, *pbHome_ = nullptr, *pbClose_ = nullptr;
  QLineEdit *leSearch_ = nullptr;
  tevQTextBrowser *browser_ = nullptr;
  QLabel *lDevelop_ = nullptr;
};
