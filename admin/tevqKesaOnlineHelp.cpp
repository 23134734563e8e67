/*
 * Shows help pages from a folder and finds them by key, by link or by full-text search. The
 * constructor builds the window and load_help parses the pages into files_, which sync and tooltip
 * then ask in turn. Keys, page links and typed searches become a location string that passes
 * through goTo, which keeps the history; execLink turns such a string into a page or repeats a
 * search. goBack and goFor call execLink directly, so that moving through the history does not add
 * to it. current_ is the location, page_ the file last read into the browser.
 */
#include "tevqKesaOnlineHelp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QUrl>

#include "tev_estack.h"
#include "tevQTextBrowser.h"
#include "tevqKesaIf.h"
#include "tevqKesaOnlineHelpFile.h"
#include "tevq_err.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kOnlineHelpMaxFolder = 512;
const char kOnlineHelpStart[] = "TevKeHilfe.html";
const char kOnlineHelpSearch[] = "search://_/";
const char kOnlineHelpAnchor[] = "anchor://_/";

tevqKesaOnlineHelp::UrlOpener &onlineHelpOpener() {
  static tevqKesaOnlineHelp::UrlOpener opener;
  return opener;
}

bool onlineHelpXdgOpen(const QUrl &url) {
  // The address is one argument of xdg-open, never part of a shell line.
  return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

// The indexed pages of a folder: every file but "index.html", by name.
std::vector<std::string> onlineHelpPages(const std::string &folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be read sets ec and ends the loop, so the result is then empty or
  // partial; nothing is thrown.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string n = it->path().filename().string();
    if (n != "index.html") names.push_back(n);
  }
  // Directory order is not defined. Sorting fixes which file wins when two answer the same key,
  // and the order of the search hits.
  std::sort(names.begin(), names.end());
  return names;
}

// Text for an attribute in single quotes and for element content.
QString onlineHelpEscape(const QString &s) {
  // toHtmlEscaped leaves the single quote alone, yet the links built here put their href in single
  // quotes; an unescaped one would end the attribute early.
  return s.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

}  // namespace

void tevqKesaOnlineHelp::setUrlOpener(UrlOpener opener) { onlineHelpOpener() = std::move(opener); }

tevqKesaOnlineHelp::tevqKesaOnlineHelp(tevqKesaIf *kesa, QWidget *parent)
    : tevqKesaDialog(parent, kesa, "online_help", false) {
  setWindowTitle(QStringLiteral("t.e.v. KesaOnline - Hilfe"));
  setFixedSize(600, 700);

  pbBack_ = new QPushButton(QStringLiteral("<"), this);
  pbBack_->setGeometry(10, 10, 20, 20);
  connect(pbBack_, &QPushButton::clicked, this, &tevqKesaOnlineHelp::goBack);
  pbFor_ = new QPushButton(QStringLiteral(">"), this);
  pbFor_->setGeometry(35, 10, 20, 20);
  connect(pbFor_, &QPushButton::clicked, this, &tevqKesaOnlineHelp::goFor);
  pbHome_ = new QPushButton(QStringLiteral("Startseite Hilfe"), this);
  pbHome_->setGeometry(60, 10, 105, 20);
  connect(pbHome_, &QPushButton::clicked, this, &tevqKesaOnlineHelp::goHome);
  auto *pic = new QLabel(this);
  pic->setGeometry(285, 10, 20, 20);
  pic->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(20, 20));
  leSearch_ = new QLineEdit(this);
  leSearch_->setGeometry(310, 10, 280, 20);
  connect(leSearch_, &QLineEdit::returnPressed, this, qOverload<>(&tevqKesaOnlineHelp::search));
  browser_ = new tevQTextBrowser(this);
  browser_->setGeometry(10, 40, 580, 600);
  connect(browser_, &tevQTextBrowser::activated, this, &tevqKesaOnlineHelp::tbLinkClicked);
  auto *line = new QFrame(this);
  line->setGeometry(2, 650, 596, 4);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  // The label exists only with the "develop" module, so lDevelop_ stays null otherwise and has to
  // be tested before use.
  if (kesa && kesa->isModuleActivate("develop")) {
    lDevelop_ = new QLabel(this);
    lDevelop_->setGeometry(10, 665, 490, 25);
    lDevelop_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  pbClose_ = new QPushButton(QStringLiteral("Schließen"), this);
  pbClose_->setGeometry(510, 665, 80, 25);
  connect(pbClose_, &QPushButton::clicked, this, &tevqKesaOnlineHelp::complete);
  for (Qt::Key k : {Qt::Key_F4, Qt::Key_F12})
    connect(new QShortcut(QKeySequence(k), this), &QShortcut::activated, this,
            &tevqKesaOnlineHelp::complete);
  setPBEnabled();
  // Return in the search field starts the search, and nothing else: no
  // button of the window is pressed by it.
  for (QPushButton *b : {pbBack_, pbFor_, pbHome_, pbClose_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  // Without a help folder the window is still complete, but ok_ stays false, no page is shown and
  // current_ stays empty.
  if (load_help() != 0) {
    tevq_err("%s: init_help fails", __func__);
    return;
  }
  browser_->setSearchPaths({QString::fromLocal8Bit(folder_.c_str())});
  ok_ = true;
  // The first page bypasses goTo, which would put the still empty current_ into the back history.
  showPage(QString::fromLatin1(kOnlineHelpStart));
  current_ = QString::fromLatin1(kOnlineHelpStart);
}

tevqKesaOnlineHelp::~tevqKesaOnlineHelp() = default;

// Tries the data directory first, then the program folder, and skips one that is null, empty, too
// long or without the folder. The limit includes the 11 characters of "/etc/hilfe/", so the top
// directory may have up to 501.
std::string tevqKesaOnlineHelp::helpFolder(const char *datHome, const char *keHome) {
  for (const char *top : {datHome, keHome}) {
    if (!top || !*top) continue;
    const std::string folder = std::string(top) + "/etc/hilfe/";
    std::error_code ec;
    if (folder.size() <= kOnlineHelpMaxFolder && fs::is_directory(folder, ec)) return folder;
  }
  return {};
}

// Returns 1 only when there is no help folder. A page that cannot be parsed is reported and left
// out, and the others still load.
int tevqKesaOnlineHelp::load_help() {
  folder_ = helpFolder(kesa ? kesa->datHome() : nullptr, kesa ? kesa->keHome() : nullptr);
  if (folder_.empty()) {
    const std::string dat = kesa && kesa->datHome() ? kesa->datHome() : "";
    tevq_err("%s: path(%s/etc/hilfe/) does not exist", __func__, dat.c_str());
    return 1;
  }
  files_.clear();
  for (const std::string &n : onlineHelpPages(folder_)) {
    auto f = std::make_unique<tevqKesaOnlineHelpFile>();
    if (f->parse(folder_, n) != 0) {
      std::fprintf(stderr, "%s: error while parsing file(%s)\n", __func__, n.c_str());
      continue;
    }
    files_.push_back(std::move(f));
  }
  return 0;
}

bool tevqKesaOnlineHelp::showHelp(const char *key) {
  show();
  raise();
  activateWindow();
  // No key counts as a success: the start page is asked for, and goTo leaves the view alone if
  // that is already the location.
  if (!key) {
    goHome();
    return true;
  }
  if (sync(key)) return true;
  // The window has no page of its own: said plainly, with the way to the
  // start page (the history stays as it was).
  browser_->setHtml(QStringLiteral("<h1>Hilfe</h1><p>Zu diesem Fenster gibt es noch keine eigene "
                                   "Hilfeseite.</p><p><a href='./%1'>Startseite der Hilfe</a></p>")
                        .arg(QString::fromLatin1(kOnlineHelpStart)));
  return false;
}

std::string tevqKesaOnlineHelp::tooltip(const char *key) const {
  if (!key) return {};
  std::string text;
  // The first page in name order that knows the key wins; text is only returned after a hit.
  for (const auto &f : files_)
    if (f->findTooltip(key, &text)) return text;
  return {};
}

bool tevqKesaOnlineHelp::sync(const char *key) {
  if (lDevelop_)
    lDevelop_->setText(QStringLiteral("sync: '%1'").arg(QString::fromLatin1(key ? key : "")));
  std::string loc;
  bool found = false;
  // Stops at the first page that knows the key. loc is then a file name, with "#name" added when
  // the key named an anchor inside the page.
  if (key)
    for (const auto &f : files_)
      if ((found = f->findAnchor(key, &loc))) break;
  if (!found) {
    std::fprintf(stderr, "%s: could not find file/anchor for %s\n", __func__, key ? key : "");
    return false;
  }
  goTo(QString::fromLatin1(loc.c_str()), true);
  return true;
}

// Keeps characters that lie outside tags and inside the body: "<body>Hallo <b>Welt</b></body>"
// gives "Hallo Welt". Since both flags are members, a tag or body that spans several lines is
// followed correctly, but lines have to be passed in order and the flags reset before each new
// file.
std::string tevqKesaOnlineHelp::stripTags(const std::string &line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 5, "<body") == 0) insideBody_ = true;
    else if (line.compare(i, 6, "</body") == 0) insideBody_ = false;
    char c = line[i];
    if (c == '<') outsideTag_ = false;
    else if (c == '>') outsideTag_ = true;
    else if (outsideTag_ && insideBody_) out += c;
  }
  return out;
}

void tevqKesaOnlineHelp::complete() { close(); }

void tevqKesaOnlineHelp::closeEvent(QCloseEvent *event) {
  tevqKesaDialog::closeEvent(event);
  // The base class may refuse the close; closed() is sent only when the window really goes.
  if (event->isAccepted()) emit closed();
}

void tevqKesaOnlineHelp::tbLinkClicked(const QString &link) {
  if (link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://"))) {
    const QUrl url(link);
    // The parsed address is tested again, so that a prefix without a host or with an invalid rest
    // never reaches the opener.
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    UrlOpener &op = onlineHelpOpener();
    bool started = web && (op ? op(url) : onlineHelpXdgOpen(url));
    if (!started) tevq_err("%s: could not open %s", __func__, link.toLatin1().constData());
    return;
  }
  if (link.startsWith(QLatin1String(kOnlineHelpAnchor))) {
    sync(link.mid(11).toLatin1().constData());
    return;
  }
  goTo(link, true);
}

void tevqKesaOnlineHelp::execLink(const QString &link) {
  if (link.startsWith(QLatin1String(kOnlineHelpSearch))) {
    // Repeats a search out of the history; false keeps it from being recorded a second time.
    search(false, link.mid(11).toLatin1().constData());
    return;
  }
  showPage(link);
}

// Shows a page of the help folder with its "#" fragment. Only plain file
// names of the folder are shown; other schemes and paths are refused.
void tevqKesaOnlineHelp::showPage(const QString &link) {
  // "./a.html#b" becomes file "a.html" and fragment "b"; "#b" alone leaves the file empty and so
  // means the page already shown.
  QString file = link, frag;
  int hash = link.indexOf(QLatin1Char('#'));
  if (hash >= 0) {
    file = link.left(hash);
    frag = link.mid(hash + 1);
  }
  if (file.startsWith(QLatin1String("./"))) file = file.mid(2);
  if (file.isEmpty()) file = page_;
  if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
      file.contains(QLatin1Char(':')) || file == QLatin1String("..")) {
    std::fprintf(stderr, "%s: link not shown: %s\n", __func__, link.toLatin1().constData());
    return;
  }
  std::string path = folder_ + file.toLatin1().toStdString();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "could not open file: %s\n", path.c_str());
    return;
  }
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Set only once the file has been read, so a refused or unreadable link does not change what a
  // later "#name" refers to.
  page_ = file;
  // Relative names in the page, such as pictures, resolve against this folder; its closing "/"
  // matters, as the last part would be dropped without it.
  browser_->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(folder_.c_str())));
  browser_->setHtml(QString::fromLatin1(html.data(), static_cast<qsizetype>(html.size())));
  // The anchor is looked up in the document just set, so this has to follow setHtml.
  if (!frag.isEmpty()) browser_->scrollToAnchor(frag);
}

void tevqKesaOnlineHelp::search() { search(true, nullptr); }

void tevqKesaOnlineHelp::search(bool reg) { search(reg, nullptr); }

// A null textIn means the text of the search field. reg records the search in the history; a
// replay from there passes false.
void tevqKesaOnlineHelp::search(bool reg, const char *textIn) {
  const QString qtext = textIn ? QString::fromLatin1(textIn) : leSearch_->text();
  const std::string text = qtext.toLatin1().toStdString();
  // Only records the location: with true, goTo would run this search a second time through
  // execLink. A repeat of the current search adds no entry, but its results are still built below.
  if (reg) goTo(QString::fromLatin1(kOnlineHelpSearch) + qtext, false);
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) {
    tevq_err("%s: path(%s) does not exist", __func__, folder_.c_str());
    return;
  }
  const QString shown = onlineHelpEscape(qtext);
  QString hits;
  int count = 0;
  for (const std::string &name : onlineHelpPages(folder_)) {
    std::ifstream in(folder_ + name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "could not open file: %s\n", name.c_str());
      continue;
    }
    const QString qname = onlineHelpEscape(QString::fromLatin1(name.c_str()));
    std::string pageAnchor, anchor, line;
    // stripTags carries these flags from line to line; a file that ends inside a tag would
    // otherwise hide text of the next one.
    outsideTag_ = true;
    insideBody_ = false;
    bool fileHit = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t at = line.find("<!--anchor ");
      if (at != std::string::npos) {
        std::size_t gt = line.find('>', at);
        if (gt == std::string::npos) {
          std::fprintf(stderr, "failed to pars anchor\n");
          break;
        }
        // at + 10 is the blank after "<!--anchor"; it is trimmed away with the rest.
        std::string a = tevqKesaOnlineHelpContent(line, at + 10, gt);
        // The first anchor names the page, later ones become "page:name", the same form of key
        // that findAnchor takes apart when the hit is clicked.
        if (pageAnchor.empty()) pageAnchor = anchor = a;
        else anchor = pageAnchor + ":" + a;
      }
      std::string body = stripTags(line);
      // An empty search text has to stop here: it is found everywhere, and the loop below would
      // never move pos forward.
      if (text.empty() || body.find(text) == std::string::npos) continue;
      if (!fileHit) {
        hits += QStringLiteral("<br><a href='./%1'><b>%1:</b></a><br>\n").arg(qname);
        fileHit = true;
      }
      // A hit before the first anchor comment can only link to the page as a whole.
      const QString href = anchor.empty()
                               ? QStringLiteral("./") + qname
                               : QString::fromLatin1(kOnlineHelpAnchor) +
                                     onlineHelpEscape(QString::fromLatin1(anchor.c_str()));
      const QString link = QStringLiteral("<a href='%1'>%2</a>").arg(href, shown);
      QString out;
      std::size_t pos = 0, hit;
      // Searches the raw text and escapes the pieces between hits one by one, so the links stay
      // markup. For "x" in "x y x" the hits are at 0 and 4: link, " y ", link, and an empty rest.
      while ((hit = body.find(text, pos)) != std::string::npos) {
        out += onlineHelpEscape(QString::fromLatin1(body.substr(pos, hit - pos).c_str())) + link;
        pos = hit + text.size();
      }
      out += onlineHelpEscape(QString::fromLatin1(body.substr(pos).c_str()));
      hits += out + QStringLiteral("<br>\n");
      ++count;  // lines, as the count has always been
    }
  }
  QString page = QStringLiteral("<h1>Suchergebnisse</h1><br>\n");
  if (count)
    page += QStringLiteral("%1 Seiten gefunden die '%2' enthalten!<br><br>\n").arg(count).arg(shown);
  else
    page += QStringLiteral("Keine Seite gefunden die '%1' enthält!<br><br>\n").arg(shown);
  browser_->setHtml(page + hits);
}

void tevqKesaOnlineHelp::goTo(const QString &str) { goTo(str, true); }

// The current location again is a no-op, so the history gets no doubles. A new one goes on top of
// the old, and the forward list is dropped because it no longer follows from here.
void tevqKesaOnlineHelp::goTo(const QString &str, bool show) {
  if (str == current_) return;
  back_.append(current_);
  forward_.clear();
  setPBEnabled();
  if (show) execLink(str);
  current_ = str;
}

// Mirror of goBack: the current location moves to the other list before the next one is shown.
void tevqKesaOnlineHelp::goFor() {
  if (forward_.isEmpty()) return;
  QString s = forward_.takeLast();
  back_.append(current_);
  setPBEnabled();
  execLink(s);
  current_ = s;
}

// With back [A, B] at C, this gives back [A], forward [C] and location B; goFor then restores the
// first state.
void tevqKesaOnlineHelp::goBack() {
  if (back_.isEmpty()) return;
  QString s = back_.takeLast();
  forward_.append(current_);
  setPBEnabled();
  execLink(s);
  current_ = s;
}

void tevqKesaOnlineHelp::goHome() { goTo(QString::fromLatin1(kOnlineHelpStart), true); }

// Has to be called after each change of the two lists, as the buttons do not follow them by
// themselves.
void tevqKesaOnlineHelp::setPBEnabled() {
  pbBack_->setEnabled(!back_.isEmpty());
  pbFor_->setEnabled(!forward_.isEmpty());
}
