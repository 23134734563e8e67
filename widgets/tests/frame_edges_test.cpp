// The frames of lists, text boxes, fields and panels are drawn whole, with a
// line along each of their four edges: offscreen at 96 dpi and on an X
// server as a desktop with a larger font shows them (Xvfb, the xcb platform,
// QT_FONT_DPI=117: Qt draws 1.21875 device pixels a pixel), at the design's
// 8 pt and at 11 pt, in the window's own picture (QWidget::grab) and in the
// one the X server shows. Each kind stands in forms of several margins, so
// that its lines fall on many fractions of a device pixel.
// KE_FRAME_SHOTS=<folder> keeps the pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "gui_fixture.h"
#include "ke_frame_edges.h"
#include "ke_gui_app.h"
#include "ke_tempdir.h"
#include "ke_xvfb.h"
#include "tevQFrame.h"
#include "tevQLineEdit.h"
#include "tevQListView.h"
#include "tevQListViewItem.h"
#include "tevQMultiLineEdit.h"
#include "tevQTextEdit.h"
#include "tevqHeading.h"
#include "tevqReadOnlyInput.h"
#include "tevqStyle.h"

namespace {

QFrame *framePanel(QFrame *f, int style) {
  f->setFrameStyle(style);
  f->setMinimumSize(90, 30);
  return f;
}

// One of each framed kind, named.
void frameKinds(QWidget *parent, QGridLayout *grid, QList<QWidget *> *framed) {
  QList<QWidget *> kinds;
  auto *list = new QListWidget(parent);
  list->addItems({QStringLiteral("Lohnart 1000"), QStringLiteral("Lohnart 2000")});
  kinds << list;
  auto *tree = new tevQListView(parent, "tree");
  tree->setHeaderLabels({QStringLiteral("Pers.Nr"), QStringLiteral("Name")});
  new tevQListViewItem(tree, {QStringLiteral("000001"), QStringLiteral("Muster")});
  kinds << tree;
  kinds << new tevQMultiLineEdit(parent, "plain");
  auto *text = new tevQTextEdit(parent, "text");
  text->setPlainText(QStringLiteral("Notiz"));
  kinds << text;
  auto *shown = new QPlainTextEdit(QStringLiteral("Pr\u00fcftext"), parent);
  tevqReadOnlyInput::set(shown, true);
  kinds << shown;
  auto *field = new tevQLineEdit(parent, "field", tevQLineEdit::Text);
  field->setText(QStringLiteral("Muster"));
  kinds << field;
  auto *readOnly = new tevQLineEdit(parent, "readOnly", tevQLineEdit::Text);
  readOnly->setText(QStringLiteral("1 Techniker"));
  tevqReadOnlyInput::set(readOnly, true);
  kinds << readOnly;
  kinds << framePanel(new QFrame(parent), QFrame::StyledPanel | QFrame::Sunken);
  kinds << framePanel(new tevQFrame(parent, "panel"), QFrame::StyledPanel | QFrame::Sunken);
  // A read-only text shown in a sunken panel (as in a question's window).
  auto *label = new QLabel(QStringLiteral("Soll die Auswertung laufen?"), parent);
  framePanel(label, QFrame::Panel | QFrame::Sunken);
  kinds << label;
  kinds << framePanel(new QFrame(parent), QFrame::Box | QFrame::Plain);
  for (int i = 0; i < kinds.size(); ++i) {
    kinds[i]->setMinimumWidth(90);
    grid->addWidget(kinds[i], i / 4, i % 4);
  }
  *framed << kinds;
}

// The window: the kinds in eight forms of margins 0 to 7, two side by side.
std::unique_ptr<QWidget> frameWindow(QList<QWidget *> *framed) {
  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(QStringLiteral("Rahmen"));
  auto *outer = new QGridLayout(window.get());
  outer->setSpacing(3);
  for (int margin = 0; margin < 8; ++margin) {
    auto *form = new QWidget(window.get());
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(margin, margin, 0, 0);
    grid->setSpacing(3 + margin);
    frameKinds(form, grid, framed);
    outer->addWidget(form, margin / 2, margin % 2);
  }
  return window;
}

// "<picture> <class> <name> at x,y: top, right" for each framed widget with
// an edge missing.
QStringList frameFaults(const QImage &picture, const QString &which, QWidget *window,
                        const QList<QWidget *> &framed) {
  QStringList out;
  const qreal dpr = window->devicePixelRatioF();
  for (QWidget *w : framed) {
    EXPECT_TRUE(ke_frame_along_rect(w)) << w->metaObject()->className();
    const QStringList missing = ke_frame_missing_edges(picture, dpr, window, w);
    if (missing.isEmpty()) continue;
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    out << QStringLiteral("%1 at %2: %3 %4 at %5,%6 %7x%8: no line %9")
               .arg(which).arg(dpr).arg(QString::fromLatin1(w->metaObject()->className()),
                                        w->objectName())
               .arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height())
               .arg(missing.join(QStringLiteral(", ")));
  }
  return out;
}

// The window at both sizes of font, each looked at in the pictures given.
QStringList frameLook(tevQApplication *app, bool onServer) {
  QStringList out;
  for (int pointSize : {kTestFontPointSize, 11}) {
    ke_gui_use_test_fonts(app, pointSize);
    QList<QWidget *> framed;
    std::unique_ptr<QWidget> window = frameWindow(&framed);
    window->move(0, 0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
      out << QStringLiteral("the window is not shown");
      continue;
    }
    QTest::qWait(100);
    QList<std::pair<QString, QImage>> pictures;
    pictures.append({QStringLiteral("grab"), window->grab().toImage()});
    if (onServer)
      pictures.append({QStringLiteral("X server"),
                       window->screen()->grabWindow(window->winId()).toImage()});
    for (const auto &[which, picture] : pictures) {
      out << frameFaults(picture, QStringLiteral("%1 %2 pt").arg(which).arg(pointSize),
                         window.get(), framed);
      if (const QString dir = qEnvironmentVariable("KE_FRAME_SHOTS"); !dir.isEmpty())
        picture.save(QStringLiteral("%1/frames-%2dpi-%3pt-%4.png")
                         .arg(dir).arg(qRound(96 * window->devicePixelRatioF())).arg(pointSize)
                         .arg(which == QLatin1String("grab") ? QStringLiteral("grab")
                                                              : QStringLiteral("xserver")));
    }
  }
  ke_gui_use_test_fonts(app);
  return out;
}

class FrameEdges : public GuiTest {};

TEST_F(FrameEdges, EveryFrameIsWholeAt96dpi) {
  EXPECT_EQ(frameLook(app, false).join(QLatin1Char('\n')).toStdString(), "");
}

// The application draws with the style it chose, its frames mended; a
// titled group box gets the heading style made from the same style.
TEST_F(FrameEdges, TheApplicationKeepsItsStyleAndHeadingsTheirs) {
  const QString chosen = tevqStyle::baseName(QApplication::style());
  EXPECT_NE(qobject_cast<tevqStyle *>(QApplication::style()), nullptr);
  EXPECT_FALSE(chosen.isEmpty());
  QGroupBox box(QStringLiteral("Ausgabeformat"));
  tevqMakeHeadingBox(&box);
  EXPECT_NE(box.style(), QApplication::style());
  EXPECT_EQ(tevqStyle::baseName(box.style()), chosen);
}

// The child of the X server test: draws on the server's screen as a desktop
// of 117 dpi, writes the faults found to the file report and ends.
[[noreturn]] void frameOnServer(const std::string &display, const std::string &report) {
  KeXvfb::use(display, 117);
  tevQApplication *app = ke_gui_app();
  const qreal dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
  QStringList faults;
  if (QGuiApplication::platformName() != QLatin1String("xcb") || qAbs(dpr - 1.21875) > 1e-6)
    faults << QStringLiteral("not the desktop's scale: %1 at %2")
                  .arg(QGuiApplication::platformName()).arg(dpr);
  else
    faults << frameLook(app, true);
  ke_write_file(report, faults.join(QLatin1Char('\n')).toStdString());
  fflush(nullptr);
  _exit(0);
}

TEST(FrameEdgesOnXServer, EveryFrameIsWholeAt117dpi) {
  // The platform and its DPI are fixed when the application starts: the
  // look runs in a fresh process. Where this process has an application
  // already, the child starts the program anew and runs this test again: it
  // takes the server and the report file named here.
  std::unique_ptr<KeXvfb> x;
  std::unique_ptr<KeTempDir> dir;
  std::string display;
  std::string report;
  if (const char *given = getenv("KE_FRAME_EDGES_DISPLAY")) {
    display = given;
    report = getenv("KE_FRAME_EDGES_REPORT") ? getenv("KE_FRAME_EDGES_REPORT") : "";
  } else {
    x = std::make_unique<KeXvfb>(1280, 800);
    ASSERT_TRUE(x->running()) << "Xvfb (scripts/install-deps.sh)";
    dir = std::make_unique<KeTempDir>();
    display = x->display();
    report = dir->file("faults.txt");
    ke_write_file(report, "the look did not end");
    setenv("KE_FRAME_EDGES_DISPLAY", display.c_str(), 1);
    setenv("KE_FRAME_EDGES_REPORT", report.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, QCoreApplication::instance() ? "threadsafe" : "fast");
  EXPECT_EXIT(frameOnServer(display, report), ::testing::ExitedWithCode(0), "");
  if (!x) return;
  unsetenv("KE_FRAME_EDGES_DISPLAY");
  unsetenv("KE_FRAME_EDGES_REPORT");
  EXPECT_EQ(ke_read_file(report), "");
}

}  // namespace
