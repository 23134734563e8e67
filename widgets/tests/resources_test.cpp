// Geometry hints, pixmap search order and help texts.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include "gui_fixture.h"
#include "ke_by_hand.h"
#include "ke_tempdir.h"
#include "tevQDialog.h"
#include "tevQHelp.h"
#include "tevQPixmap.h"
#include "tevqGeometryHints.h"
#include "tevq_err.h"
#include "tevq_paths.h"
#include "tevq_text.h"

namespace {

// Gives each test its own temporary folder for settings and data, so stores and pixmaps written by
// one test are not found by the next.
class ResourcesTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The 1 replaces a value already set, so the person's own settings folder is not used.
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
    app->setEmitErrMessage(true);
  }
  // The folder is named after the desktop size, so this path fits only stores opened with 1920 x
  // 1080.
  std::string hintFile(const char *name) const {
    return dir.file(std::string("config/tevqt/geometry_hints/1920_1080/") + name);
  }
  KeTempDir dir;
};

TEST_F(ResourcesTest, GeometryStoreRoundTripsExactly) {
  const QSize desk(1920, 1080);
  {
    tevqGeometryHints store("kesa", desk);
    ASSERT_TRUE(store.isValid());
    // Asking for a name the store does not know yields an unset entry that can be filled, not
    // null.
    EXPECT_TRUE(store.entry("dlg")->isUnset());
    store.entry("dlg")->setRect(QRect(10, 20, 300, 200));
    store.entry("other")->setRect(QRect(0, 0, 640, 480));
    ASSERT_EQ(store.write(), 0);
  }
  // The entry created last is written first: dlg was asked for before other, yet stands below it.
  EXPECT_EQ(ke_read_file(hintFile("kesa")), "other: 0 0 640 480\ndlg: 10 20 300 200\n");
  // The second round reads what the first one wrote, so a loss in rewriting a loaded store would
  // show too.
  for (int round = 0; round < 2; ++round) {
    tevqGeometryHints store("kesa", desk);
    ASSERT_TRUE(store.isValid());
    EXPECT_FALSE(store.entry("dlg")->isUnset());
    EXPECT_EQ(store.entry("dlg")->rect(), QRect(10, 20, 300, 200));
    EXPECT_EQ(store.entry("other")->rect(), QRect(0, 0, 640, 480));
    ASSERT_EQ(store.write(), 0);
  }
}

TEST_F(ResourcesTest, GeometryFirstStartCreatesTheFoldersAndAnEmptyFile) {
  tevqGeometryHints store("fresh", QSize(1920, 1080));
  EXPECT_TRUE(store.isValid());
  // The folder is there once the store is constructed; the file is checked after write(), which
  // succeeds without entries.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file("config/tevqt/geometry_hints/1920_1080"))));
  ASSERT_EQ(store.write(), 0);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(hintFile("fresh"))));
}

TEST_F(ResourcesTest, GeometryIsClampedToTheScreen) {
  // Comment lines, blank lines and a carriage return at the line end are accepted.
  ASSERT_TRUE(ke_write_file(hintFile("clamp"),
                            "# comment\n\na: 1800 10 300 200\nb: -5 1000 100 200\n"
                            "c: 5 5 300 200\r\n"));
  tevqGeometryHints store("clamp", QSize(1920, 1080));
  ASSERT_TRUE(store.isValid());
  // Position gives way, size stays: 1920 - 300 = 1620 for x.
  EXPECT_EQ(store.entry("a")->rect(), QRect(1620, 10, 300, 200));
  // Negative x becomes 0, and y becomes 1080 - 200 = 880.
  EXPECT_EQ(store.entry("b")->rect(), QRect(0, 880, 100, 200));
  EXPECT_EQ(store.entry("c")->rect(), QRect(5, 5, 300, 200));
}

TEST_F(ResourcesTest, HugeGeometryNumbersAreCappedWithoutOverflow) {
  ASSERT_TRUE(ke_write_file(hintFile("huge"),
                            "a: 2147483647 99999999999 2147483647 2147483647\n"
                            "b: -2147483648 10 -2147483648 200\n"));
  tevqGeometryHints store("huge", QSize(1920, 1080));
  ASSERT_TRUE(store.isValid());
  // Sizes are capped at 1 << 24. The right-aligned position, 1920 - 16777216, would be negative,
  // so it ends at 0.
  EXPECT_EQ(store.entry("a")->rect(), QRect(0, 0, 1 << 24, 1 << 24));
  EXPECT_EQ(store.entry("b")->rect().topLeft(), QPoint(0, 10));
  // The cap holds for negative sizes as well, keeping the sign.
  EXPECT_EQ(store.entry("b")->rect().width(), -(1 << 24));
}

TEST_F(ResourcesTest, MalformedGeometryLinesMakeTheStoreInvalid) {
  int shown = 0;
  // The slot counts in a local variable, so it must be disconnected before the test returns.
  auto c = QObject::connect(app, &tevQApplication::errMessage, app,
                            [&](const char *, tev_el_estack *s) {
                              ++shown;
                              EXPECT_TRUE(tev_err_has_code(s, -1));
                            });
  // No colon, three numbers instead of four, and no blank after the colon: each makes the whole
  // store invalid and is reported once.
  for (const char *bad : {"no colon here\n", "dlg: 1 2 3\n", "dlg:1 2 3 4\n"}) {
    ASSERT_TRUE(ke_write_file(hintFile("bad"), bad));
    tevqGeometryHints store("bad", QSize(1920, 1080));
    EXPECT_FALSE(store.isValid()) << bad;
  }
  QObject::disconnect(c);
  EXPECT_EQ(shown, 3);
}

// Writes a 4 x 4 picture of one colour, by which a test can tell which file was loaded, and
// returns its path as findFile should give it.
QString png(const std::string &path, QColor color) {
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(color);
  ke_write_file(path, "");  // makes the folders
  EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
  return QString::fromStdString(path);
}

TEST_F(ResourcesTest, PixmapsAreSearchedInOrder) {
  setenv("PRQ_ROOT_NT", dir.file("prq").c_str(), 1);
  QString local = png(dir.file("pic.png"), Qt::red);
  QString prq = png(dir.file("prq/src/qt/pixmaps/pic.png"), Qt::green);
  QString user = png(dir.file("data/tevqt/pixmaps/pic.png"), Qt::blue);

  // A name with a folder is taken as it stands; a bare name is looked up below PRQ_ROOT_NT first,
  // then in the user's data folder. Removing a found file uncovers the next place.
  std::string byPath = dir.file("pic.png");
  EXPECT_EQ(tevQPixmap::findFile(byPath.c_str()), local);
  EXPECT_EQ(tevQPixmap::findFile("pic.png"), prq);  // not in the working folder
  QFile::remove(prq);
  EXPECT_EQ(tevQPixmap::findFile("pic.png"), user);
  tevQPixmap pm;
  ASSERT_TRUE(pm.load("pic.png"));
  EXPECT_EQ(pm.toImage().pixelColor(0, 0), QColor(Qt::blue));
  // The environment belongs to the whole process, so the variable is taken back for later tests.
  unsetenv("PRQ_ROOT_NT");
  QFile::remove(user);
  EXPECT_FALSE(pm.load("pic.png"));
  EXPECT_FALSE(app->setLogo("missing.png"));
  EXPECT_EQ(app->logo(), nullptr);
}

// The literal is split after \xfc because the f of the next word is a hex digit and would be read
// as part of the escape.
const char *kHelpXml =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<TEV_XML2_MAIN TEV_XML_RELEASE=\"3.0\" CREATED=\"01.01.2025 10:00:00\" TYPE=\"HELP\">\r\n"
    "\t<ITEM_LIST>\r\n"
    "\t\t<ITEM><ID>:le_name</ID><TEXT>Name der Firma (Pr\xfc" "fung)</TEXT></ITEM>\r\n"
    "\t\t<ITEM><ID>:le_alias</ID><HREF>:le_name</HREF></ITEM>\r\n"
    "\t\t<ITEM><ID>:le_chain</ID><HREF>:le_alias</HREF></ITEM>\r\n"
    "\t\t<ITEM><ID>:le_lost</ID><HREF>:le_nowhere</HREF></ITEM>\r\n"
    "\t\t<ITEM><ID>:cyc_a</ID><HREF>:cyc_b</HREF></ITEM>\r\n"
    "\t\t<ITEM><ID>:cyc_b</ID><HREF>:cyc_a</HREF></ITEM>\r\n"
    "\t\t<ITEM><ID>:self</ID><HREF>:self</HREF></ITEM>\r\n"
    "\t\t<ITEM><ID>:empty</ID></ITEM>\r\n"
    "\t\t<ITEM><ID>:le_name</ID><TEXT>second entry is never used</TEXT></ITEM>\r\n"
    "\t</ITEM_LIST>\r\n"
    "</TEV_XML2_MAIN>\r\n";

TEST_F(ResourcesTest, HelpLookupsFollowReferencesAndStopAtCycles) {
  std::string file = dir.file("help.xml");
  ASSERT_TRUE(ke_write_file(file, kHelpXml));
  tevQHelp help(file.c_str());
  ASSERT_TRUE(help.isLoaded());
  EXPECT_STREQ(help.lookup(":le_name"), "Name der Firma (Prüfung)");
  EXPECT_STREQ(help.lookup(":le_alias"), "Name der Firma (Prüfung)");
  // Two steps: le_chain refers to le_alias, which refers to le_name, whose first entry counts.
  EXPECT_STREQ(help.lookup(":le_chain"), "Name der Firma (Prüfung)");
  // A reference to nothing, a cycle, an entry without text or reference, an unknown key and a null
  // key all give null.
  EXPECT_EQ(help.lookup(":le_lost"), nullptr);
  EXPECT_EQ(help.lookup(":cyc_a"), nullptr);
  EXPECT_EQ(help.lookup(":self"), nullptr);
  EXPECT_EQ(help.lookup(":empty"), nullptr);
  EXPECT_EQ(help.lookup(":unknown"), nullptr);
  EXPECT_EQ(help.lookup(nullptr), nullptr);
}

TEST_F(ResourcesTest, HelpTextsBecomeWhatsThis) {
  std::string file = dir.file("help.xml");
  ASSERT_TRUE(ke_write_file(file, kHelpXml));
  ASSERT_EQ(app->initHelp(file.c_str()), 0);
  QWidget w;
  app->setWhatsThis(&w, QStringLiteral(":le_alias"));
  EXPECT_EQ(w.whatsThis(), tevq_l1("Name der Firma (Prüfung)"));
  // A key without help text is shown itself, replacing the text set before; an empty key clears
  // it.
  app->setWhatsThis(&w, QStringLiteral(":no_such_key"));
  EXPECT_EQ(w.whatsThis(), QStringLiteral(":no_such_key"));
  app->setWhatsThis(&w, QString());
  EXPECT_TRUE(w.whatsThis().isEmpty());
}

TEST_F(ResourcesTest, UnreadableHelpLeavesItEmptyWithTheFailureStacked) {
  std::string file = dir.file("broken.xml");
  // The XML breaks off inside an item, so even the entry already read must not be found
  // afterwards.
  ASSERT_TRUE(ke_write_file(file, "<TEV_XML2_MAIN><ITEM_LIST><ITEM><ID>x</ID>"));
  EXPECT_EQ(app->initHelp(file.c_str()), 1);
  EXPECT_GE(tevq_errCount(), 2);
  EXPECT_EQ(app->help()->lookup("x"), nullptr);
  // Emptied so that the count below comes from the missing file alone.
  tev_err_clear(app->estack());
  tevQHelp missing(dir.file("missing.xml").c_str());
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_GE(tevq_errCount(), 1);
}

}  // namespace

namespace {

TEST_F(ResourcesTest, DialogsRememberTheirGeometryThroughTheStore) {
  // Static, so that the arguments outlive both applications built from them.
  static int argc = 1;
  static char arg0[] = "kesa";
  static char *argv[] = {arg0, nullptr};
  // The store is opened for the real screen here, so the folder name comes from its size and
  // hintFile() does not fit.
  QSize screen = QGuiApplication::primaryScreen()->size();
  {
    tevQApplication inner(argc, argv);
    inner.initGeometryHints("kesa_geo");
    ASSERT_NE(inner.geometryHints(), nullptr);
    tevQDialog dlg;
    EXPECT_TRUE(dlg.setGeometryHints("dlg"));
    // The OK button a dialog of the program wires to accept().
    auto *ok = new QPushButton(QStringLiteral("OK"), &dlg);
    ok->setGeometry(110, 70, 80, 25);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    dlg.setGeometry(30, 40, 200, 100);
    ASSERT_TRUE(ke_click_shown(&dlg, "OK"));  // hiding stores the geometry
    EXPECT_FALSE(dlg.isVisible());
  }  // the application writes its store when it ends
  std::string file = dir.file("config/tevqt/geometry_hints/" + std::to_string(screen.width()) +
                              "_" + std::to_string(screen.height()) + "/kesa_geo");
  // Searched for rather than compared whole, so further entries do not matter.
  EXPECT_NE(ke_read_file(file).find("dlg: 30 40 200 100\n"), std::string::npos);
  {
    // A new application has only the file to go by, so the geometry must have come through it.
    tevQApplication inner(argc, argv);
    inner.initGeometryHints("kesa_geo");
    tevQDialog dlg;
    ASSERT_TRUE(dlg.setGeometryHints("dlg"));
    EXPECT_EQ(dlg.geometry(), QRect(30, 40, 200, 100));
  }
  // With the inner applications gone, the fixture's own is the current one again, as later tests
  // need.
  EXPECT_EQ(tevQApplication::instance(), app);
}

}  // namespace
