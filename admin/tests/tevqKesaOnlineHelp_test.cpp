// The online help over a small fixture folder: the key and tooltip index,
// comments split over two lines, the search page, the histories, the
// special links and the web-link opener.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

#include "ke_fake_kesa.h"
#include "ke_gui_app.h"
#include "tevQTextBrowser.h"
#include "tevqKesaOnlineHelp.h"
#include "tevqKesaOnlineHelpFile.h"

namespace {

// Runs the help window and its page parser over pages that SetUp writes below the fake's datHome.
// Some checks parse one page directly with tevqKesaOnlineHelpFile and look up keys in it; the
// others open the window, which indexes the folder when it is built, so a page has to be written
// before that. Context keys, searches and links all end in the browser, where the tests read the
// text and location(). Messages go to stderr, which is captured around the calls expected to
// print.
void writeHelpPage(const std::string &dir, const char *name, const std::string &text) {
  std::ofstream(dir + "/" + name, std::ios::binary) << text;
}

// The expected hit counts rest on the exact text and line breaks of these pages, so editing a page
// can change the numbers in several tests.
class OnlineHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    dir = std::string(kesa.datHome()) + "/etc/hilfe";
    std::filesystem::create_directories(dir);
    writeHelpPage(dir, "TevKeHilfe.html",
                  "<html><body><!--anchor start-->Willkommen zur Hilfe\n</body></html>\n");
    // Carries the same anchor as psgrp.html. As index.html is not indexed, the key psgrp still
    // leads to psgrp.html.
    writeHelpPage(dir, "index.html", "<html><body><!--anchor psgrp-->Personengruppe</body></html>\n");
    writeHelpPage(dir, "psgrp.html",
                  "<html><head><title>Personengruppe</title></head><body>\n"
                  "<!--anchor psgrp--><h1>Personengruppen</h1>\n"
                  "<!--tooltip le_nr  Nummer der Gruppe  --><!--tooltip le_name Name-->\n"
                  "<p>Eine Personengruppe hat eine Nummer.</p>\n"
                  "<a name='le_nr'></a><!--anchor le_nr -->Die Nummer ist eindeutig. Nummer Nummer\n"
                  "<b>nummer</b> klein\r\n"
                  "<p>Noch eine <i>Nummer</i></p>\n"
                  "</body></html>\n");
    // The first anchor comment is split over two lines: not indexed; the
    // later one becomes the page anchor, the search stops at the split.
    writeHelpPage(dir, "split.html",
                  "<html><body><!--anchor broken\n-->\n<!--anchor exp-->Export Nummer\n</body></html>\n");
  }

  keFakeKesa kesa;
  std::string dir;
};

TEST_F(OnlineHelp, KeysAndTooltips) {
  tevqKesaOnlineHelpFile f;
  ASSERT_EQ(f.parse(dir, "psgrp.html"), 0);
  EXPECT_EQ(f.pageAnchor, "psgrp");
  // The first anchor became the page's own, so it is not repeated among the anchors inside the
  // page.
  EXPECT_EQ(f.anchors, std::vector<std::string>{"le_nr"});
  // A copy without inner anchors, to show that a key with a known page and an unknown place falls
  // back to the page.
  tevqKesaOnlineHelpFile noSub = f;
  noSub.anchors.clear();

  // A key is a page, or a page and a place joined by a colon. The page part decides:
  // psgrp:le_other still finds psgrp.html, without a fragment, while le_nr alone or below another
  // page finds nothing. Blanks around the key are ignored.
  struct Case {
    const tevqKesaOnlineHelpFile *file;
    const char *key;
    bool found;
    const char *location;
  } cases[] = {
      {&f, "psgrp", true, "psgrp.html"},
      {&f, " psgrp ", true, "psgrp.html"},
      {&f, "psgrp:le_nr", true, "psgrp.html#le_nr"},
      {&noSub, "psgrp:le_nr", true, "psgrp.html"},
      {&f, "psgrp:le_other", true, "psgrp.html"},
      {&f, "le_nr", false, ""},
      {&f, "exp:le_nr", false, ""},
      {&f, "", false, ""},
  };
  for (const Case &c : cases) {
    std::string loc;
    EXPECT_EQ(c.file->findAnchor(c.key, &loc), c.found) << c.key;
    if (c.found) {
      EXPECT_EQ(loc, c.location) << c.key;
    }
  }

  tevqKesaOnlineHelp h(&kesa);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h.fileCount(), 3u);  // index.html is left out
  // The page has extra blanks around this text, and they are trimmed. An unknown place or page
  // gives an empty tooltip, as checked below.
  EXPECT_EQ(h.tooltip("psgrp:le_nr"), "Nummer der Gruppe");
  EXPECT_EQ(h.tooltip("psgrp:le_name"), "Name");
  EXPECT_EQ(h.tooltip("psgrp:le_x"), "");
  EXPECT_EQ(h.tooltip("exp:le_nr"), "");
  EXPECT_EQ(h.location(), QStringLiteral("TevKeHilfe.html"));
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("Willkommen")));
}

TEST_F(OnlineHelp, CommentSplitOverTwoLines) {
  testing::internal::CaptureStderr();
  tevqKesaOnlineHelpFile f;
  // The split comment is reported on stderr, yet the parse still returns 0, so the page stays in
  // use with the anchor that follows.
  EXPECT_EQ(f.parse(dir, "split.html"), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error: tag was opened, but not closed"), std::string::npos);
  EXPECT_NE(err.find("Error while parsing anchors of file"), std::string::npos);
  EXPECT_EQ(f.pageAnchor, "exp");

  // Built before the second capture starts, so err then holds only what the search prints.
  tevqKesaOnlineHelp h(&kesa);
  testing::internal::CaptureStderr();
  h.search(true, "Export");
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("failed to pars anchor"), std::string::npos);
  // The word stands in split.html, but behind the split comment where the search stops, so no hit
  // is left.
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("Keine Seite gefunden die 'Export'")));
}

TEST_F(OnlineHelp, SearchPage) {
  tevqKesaOnlineHelp h(&kesa);
  h.search(true, "Nummer");
  // Three lines of psgrp.html hold "Nummer" in body text; the tooltip
  // comment and the lower-case "nummer" do not count.
  QString shown = h.browser()->toPlainText();
  // Hits are counted by line: the one after the le_nr anchor holds the word three times and counts
  // once. With the lines "hat eine Nummer" and "Noch eine Nummer" that makes 3.
  EXPECT_TRUE(shown.contains(QStringLiteral("3 Seiten gefunden die 'Nummer' enthalten!"))) << shown.toStdString();
  QString html = h.browser()->toHtml();
  // A hit links to the last anchor above it. The first line lies below the page anchor only, the
  // later ones below le_nr.
  EXPECT_TRUE(html.contains(QStringLiteral("anchor://_/psgrp:le_nr")));
  // The closing quote is part of the pattern, because without it the link to psgrp:le_nr would
  // match as well.
  EXPECT_TRUE(html.contains(QStringLiteral("anchor://_/psgrp\"")) ||
              html.contains(QStringLiteral("anchor://_/psgrp'")));
  EXPECT_EQ(h.location(), QStringLiteral("search://_/Nummer"));

  // Without arguments search() takes the field's text. The page psgrp.html has this tag, but tags
  // are not body text, so nothing is found; the plain text shows the input literally, so it was
  // not taken as markup.
  h.searchField()->setText(QStringLiteral("<b>"));
  h.search();
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("Keine Seite gefunden die '<b>' enthält!")));
}

// The clerk types a word into the search field and presses Return: the
// results show, one entry per page found (the count is of the lines).
TEST_F(OnlineHelp, ReturnInTheSearchFieldShowsEveryPageFound) {
  // Adds two lines with the word, so 3 + 2 gives 5 hits, spread over two pages.
  writeHelpPage(dir, "zwei.html",
                "<html><body><!--anchor zwei-->Eine Nummer\n<p>und noch eine Nummer</p>\n</body></html>\n");
  tevqKesaOnlineHelp h(&kesa);
  h.show();
  // Key presses go to the focus widget, which exists only while the window is active.
  QApplication::setActiveWindow(&h);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
  QTest::mouseClick(h.searchField(), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), h.searchField());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nummer"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const QString shown = h.browser()->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Suchergebnisse"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("5 Seiten gefunden die 'Nummer' enthalten!"))) << shown.toStdString();
  EXPECT_EQ(shown.count(QStringLiteral(".html:")), 2) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("psgrp.html:")));
  EXPECT_TRUE(shown.contains(QStringLiteral("zwei.html:")));
  EXPECT_EQ(h.location(), QStringLiteral("search://_/Nummer"));
  EXPECT_TRUE(h.isVisible());
}

// A window without a page of its own is told so, with the way to the start
// page; a window with one shows it.
TEST_F(OnlineHelp, ContextHelpShowsTheWindowsPageOrSaysThereIsNone) {
  tevqKesaOnlineHelp h(&kesa);
  EXPECT_TRUE(h.showHelp("psgrp"));
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("Personengruppen")));
  testing::internal::CaptureStderr();
  // The call returns false and still changes the browser: it shows the notice in place of the page
  // seen before.
  EXPECT_FALSE(h.showHelp("banken"));
  testing::internal::GetCapturedStderr();
  const QString shown = h.browser()->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("keine eigene Hilfeseite"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("Willkommen")));
  // The link target is not part of the plain text, so the HTML is searched for it.
  EXPECT_TRUE(h.browser()->toHtml().contains(QStringLiteral("TevKeHilfe.html")));
}

TEST_F(OnlineHelp, HistoryAndLinks) {
  tevqKesaOnlineHelp h(&kesa);
  EXPECT_FALSE(h.backButton()->isEnabled());
  EXPECT_TRUE(h.showHelp("psgrp:le_nr"));
  EXPECT_EQ(h.location(), QStringLiteral("psgrp.html#le_nr"));
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("Personengruppen")));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(h.showHelp("nothing"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not find file/anchor for nothing"),
            std::string::npos);
  // A key that is not found leaves the location at the last page that was.
  EXPECT_EQ(h.location(), QStringLiteral("psgrp.html#le_nr"));

  h.search(true, "Willkommen");
  h.goBack();
  EXPECT_EQ(h.location(), QStringLiteral("psgrp.html#le_nr"));
  EXPECT_TRUE(h.forwardButton()->isEnabled());
  h.goFor();  // runs the search anew without a new history entry
  EXPECT_EQ(h.location(), QStringLiteral("search://_/Willkommen"));
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("1 Seiten gefunden")));
  // Three places were visited: start page, psgrp page and search. Two entries behind the current
  // one mean that neither the failed lookup nor the repeated search added its own.
  EXPECT_EQ(h.backHistory().size(), 2);

  // The part after the slash is a key and is resolved like one: exp is the page anchor of
  // split.html.
  h.tbLinkClicked(QStringLiteral("anchor://_/exp"));
  EXPECT_EQ(h.location(), QStringLiteral("split.html"));
  h.tbLinkClicked(QStringLiteral("./TevKeHilfe.html"));
  EXPECT_EQ(h.location(), QStringLiteral("./TevKeHilfe.html"));
  EXPECT_TRUE(h.browser()->toPlainText().contains(QStringLiteral("Willkommen")));

  // Only web links leave the help, as one address for the opener.
  std::vector<QUrl> opened;
  tevqKesaOnlineHelp::setUrlOpener([&](const QUrl &u) {
    opened.push_back(u);
    return true;
  });
  const QString before = h.location();
  h.tbLinkClicked(QStringLiteral("https://example.org/a b?x=1;rm -rf"));
  testing::internal::CaptureStderr();
  h.tbLinkClicked(QStringLiteral("file:///etc/passwd"));
  h.tbLinkClicked(QStringLiteral("../../secret.html"));
  testing::internal::GetCapturedStderr();
  tevqKesaOnlineHelp::setUrlOpener(nullptr);
  // The blank and the semicolon did not split the web address, and neither the file link nor the
  // path leading out of the folder reached the opener.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
  EXPECT_EQ(opened[0].host(), QStringLiteral("example.org"));
  EXPECT_FALSE(h.browser()->toPlainText().contains(QStringLiteral("root:")));
  (void)before;
}

TEST_F(OnlineHelp, MissingAndEmptyFolder) {
  // A missing folder makes the window report failure, while an empty one is accepted and merely
  // finds no key and no tooltip.
  std::filesystem::remove_all(dir);
  {
    tevqKesaOnlineHelp h(&kesa);
    EXPECT_FALSE(h.ok());
  }
  std::filesystem::create_directories(dir);
  tevqKesaOnlineHelp h(&kesa);
  EXPECT_TRUE(h.ok());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(h.sync("psgrp"));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(h.tooltip("psgrp:le_nr"), "");
}

}  // namespace
