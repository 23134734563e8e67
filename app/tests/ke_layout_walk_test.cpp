// Every window that the main window's menus reach, looked at as a person
// reads it: first the modules the sample leaves off are switched on in the
// settings as a user switches them on (the "Module" page, the module's name
// typed, Return, "für alle Firmen aktivieren", "Übernehmen", "Schließen"),
// then each entry of the menus is clicked (its menu and submenus opened by
// a click on their titles, the entry clicked in the open menu), each
// window that comes up (modal or not), each of its tab pages and each page
// of a wizard is checked by ke_layout_check (texts and values with less room
// than they need, overlapping siblings, windows larger than or off their
// screen's area) and keeps the size the window opened with, and is
// grabbed into <build>/layout-shots/<family>/<size>pt/ (with findings.txt,
// the findings of the walk). On each page the buttons that open a window
// (search and wizard pictures, "Neu", "...", see lwIsOpener) are clicked and
// their windows walked the same way; a window that shows one record of a
// list (the employee window) is looked at for each row of each of its lists.
// Then the window is closed with Escape or its close button; a question
// that comes up then is answered the same way, so nothing is ever saved. The
// walk runs at the test font's size and at 11 pt (the display settings' font
// of a larger desktop) in DejaVu Sans, at 11 pt in Nimbus Sans and
// Liberation Sans (the metrics of Helvetica and Arial), and at a desktop's
// 11 pt (the platform's 9 pt on an X server's screen of 117 dpi), each in a child
// process on the walk's sample (ke_sample_walk_company: a month later, with
// a correction of the month before and one more employee, who has left) and
// each font loaded by file. The test fails with one line per finding; findings on the list of
// known ones (ke_layout_known.h) are written to findings.txt as "known" and
// printed as warnings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QImage>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ke_app_env.h"
#include "ke_gui_app.h"
#include "ke_layout_check.h"
#include "ke_layout_known.h"
#include "ke_main.h"
#include "ke_sample.h"
#include "ke_tempdir.h"
#include "ke_xvfb.h"
#include "tevQApplication.h"
#include "tevQWizard.h"
#include "tevqKesa.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabList.h"
#include "tevq_execDialog.h"

namespace {

// Entries the walk does not click, by their text as the menu shows it
// (without "&" and the key); a text ending in "*" stands for all texts
// that begin so. "Abrechnung erstellen (Datenübertragung)" is clicked: it
// opens the run's window, and the run starts only from its buttons, which
// the walk leaves alone.
struct LwSkip {
  const char *text;
  const char *reason;
};
const LwSkip kLwSkipped[] = {
    {"Firma löschen", "deletes the company"},
    {"Abrechnung löschen", "deletes the payroll period"},
    {"Abrechnung wieder öffnen", "reopens a finished run"},
    {"Pause", "locks the program until the user logs in again"},
    {"Benutzer*", "logs the user out"},
    {"Beenden", "ends the program"},
    {"importierte Umsatzdaten/Fehlzeiten löschen", "deletes imported data"},
    {"importierte Stammdaten löschen", "deletes imported data"},
    {"Stammdaten aus Assistent löschen", "deletes imported data"},
    {"Schreibsperre aufheben", "breaks the company's write lock"},
    {"Datenverzeichnis ändern", "moves the data directory (starts the updater)"},
    {"Letzte endgültige Abrechnung erneut versenden", "sends the last run again"},
    {"TeamViewer", "starts an external program"},
    {"Datensicherung erstellen", "writes a backup"},
    {"Datensicherung einlesen", "restores a backup"},
    {"Programm aktualisieren", "starts the updater"},
    {"Online-Hilfe aus Wiki aktuallisieren...", "downloads the help pages"},
    {"Hilfe", "starts the web browser"},
    {"Fenster/Firma", "the same window as Bearbeiten > Firma"},
    {"Fenster/Personal", "the same window as Bearbeiten > Personal"},
    {"Fenster/Listen und Dokumente", "the same window as Extras > Listen und Dokumente"},
};

// Entries the menus show only in a mode of the program that the walk does
// not start in, with the reason (the walk's table of what it leaves out).
const LwSkip kLwNotShown[] = {
    {"Extras/Prüfen (gesamte Abrechnung)",
     "shown only in the checking run mode (a start parameter); its window is "
     "looked at by lists/tests/tevqKesaPrf_test.cpp"},
};

// The modules the sample leaves off, by the name the settings' module list
// shows: the walk switches them on as a user does, so that their entries
// (Datenimport, Datenexport, DLS Import) are there.
const char *const kLwModules[] = {"Datenimport", "Datenexport", "Importieren von DLS Daten"};

// Buttons inside a window that open a further window: a picture without
// text (search and wizard buttons), a text ending in "...", or one of these.
// Buttons that store, delete, print, import, export or start something are
// not clicked.
const char *const kLwOpeners[] = {"Neu",     "Ändern",     "Bearbeiten", "Details",
                                  "Assistenten", "Kontrolle", "Aufteilung", "Neuer Mitarbeiter",
                                  "Auswählen"};
const char *const kLwNotOpeners[] = {"Standardwerte...", "Kopieren..."};

// Rows of a list that the walk chooses in a window of one record a row.
constexpr int kLwRowsPerList = 3;
int g_lwRowsPerList = kLwRowsPerList;

// A question that stands before the window of an entry, and the button
// that goes on to the window.
const std::map<QString, QString> kLwGoOn = {
    {QStringLiteral("Neu Firma"), QStringLiteral("Ja, fortsetzen")},
};

// Qt's own windows (file choosers): closed, not looked at.
bool lwIsQtWindow(const QWidget *w) {
  return qobject_cast<const QFileDialog *>(w) != nullptr;
}

QString lwPlain(const QString &t) {
  return ke_layout_shown_text(t.section(QLatin1Char('\t'), 0, 0)).simplified();
}

const char *lwSkipReason(const QString &menu, const QString &text) {
  for (const LwSkip &s : kLwSkipped) {
    // A text with "/" may name the menu too ("Fenster/Firma").
    QString want = QString::fromLatin1(s.text);
    const QString inMenu = menu + QLatin1Char('/') + text;
    if (want.endsWith(QLatin1Char('*'))) {
      want.chop(1);
      if (text.startsWith(want) || inMenu.startsWith(want)) return s.reason;
    } else if (text == want || inMenu == want) {
      return s.reason;
    }
  }
  return nullptr;
}

// The walk of one child process.
struct LwWalk {
  QString shots;          // folder of the pictures
  std::string findings;   // file of the findings, one a line
  std::string log;        // file of what the walk did
  int shot = 0;
  // What the walk spends its time on: the check, the pictures (grab and
  // file), in ms.
  qint64 checkNs = 0, pictureNs = 0;
  // The pictures taken: a page that looks as one before (another row of a
  // list with the same values shown) is named in the log, not written again.
  QHash<QByteArray, QString> pictures;
  QSet<QString> seen;     // findings reported already
  QString entry;          // the menu entry being walked
  QString goOn;           // the button for the question before its window
  QList<QPointer<QWidget>> handling;  // windows being looked at now
  int depth = 0;
  // While set, a modal window goes here first: true when it was handled.
  std::function<bool(QDialog *)> drive;
  QSet<QString> clicked;  // buttons clicked already: window class, path, text
  QHash<QWidget *, QSize> sizes;  // the size each open window was first seen at
};
LwWalk g_lw;

void lwAppend(const std::string &file, const QString &line) {
  if (FILE *f = fopen(file.c_str(), "a")) {
    fprintf(f, "%s\n", line.toUtf8().constData());
    fclose(f);
  }
}

void lwSay(const QString &line) { lwAppend(g_lw.log, line); }

QString lwFileName(QString name) {
  for (QChar &c : name)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-')) c = QLatin1Char('_');
  return name.left(80);
}

void lwSettle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Checks the window as it shows now and grabs it.
void lwLook(QWidget *w, const QString &page) {
  lwSettle();
  const QString where = g_lw.entry + (page.isEmpty() ? QString() : QStringLiteral(" > ") + page);
  int fresh = 0;
  QStringList known;
  QElapsedTimer took;
  took.start();
  const QStringList found = ke_layout_check(w, QString(), KeFitCheck::All, &known);
  g_lw.checkNs += took.nsecsElapsed();
  QStringList all = found;
  // A window keeps the size it opened with on every page and row (that of
  // its largest page): its buttons and fields stay where the clerk found them.
  const auto first = g_lw.sizes.constFind(w);
  if (first == g_lw.sizes.constEnd())
    g_lw.sizes.insert(w, w->size());
  else if (first.value() != w->size())
    all << QStringLiteral("'%1' [%2]: resized: window %3x%4, %5x%6 on its first page")
               .arg(w->windowTitle(), QString::fromLatin1(w->metaObject()->className()))
               .arg(w->width()).arg(w->height()).arg(first.value().width()).arg(first.value().height());
  for (const QString &f : all) {
    if (g_lw.seen.contains(f)) continue;
    g_lw.seen.insert(f);
    ++fresh;
    lwAppend(g_lw.findings, QStringLiteral("[%1] %2").arg(where, f));
  }
  for (const QString &f : known) {
    if (g_lw.seen.contains(f)) continue;
    g_lw.seen.insert(f);
    lwAppend(g_lw.findings, QStringLiteral("known (%1): [%2] %3")
                                .arg(QString::fromLatin1(ke_layout_known(f)), where, f));
  }
  const QString name = QStringLiteral("%1-%2").arg(++g_lw.shot, 3, 10, QLatin1Char('0')).arg(
      lwFileName(QString::fromLatin1(w->metaObject()->className()) +
                 (page.isEmpty() ? QString() : QLatin1Char('-') + page)));
  took.restart();
  // KE_LAYOUT_SHOTS=findings (CI): only the pages with findings, which a
  // failure names; otherwise every page, to look through all at once.
  static const bool onlyFindings = qEnvironmentVariable("KE_LAYOUT_SHOTS") == QLatin1String("findings");
  QString file;
  bool again = false;
  if (!onlyFindings || fresh > 0 || !known.isEmpty()) {
    // On an X server the picture is what the server shows of the window
    // with the frame the window manager drew around it, as the clerk sees
    // it; offscreen what the window paints.
    static const bool onServer = QGuiApplication::platformName() == QLatin1String("xcb");
    QImage picture;
    if (onServer && w->screen()) {
      // Above the other windows, which the server would show over it, once
      // mapped and framed.
      w->raise();
      QTest::qWaitForWindowExposed(w);
      QApplication::sync();
      lwSettle();
      const QRect frame = w->frameGeometry().intersected(w->screen()->geometry());
      picture = w->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    } else {
      picture = w->grab().toImage();
    }
    const QByteArray sum = QCryptographicHash::hash(
        QByteArrayView(picture.constBits(), picture.sizeInBytes()), QCryptographicHash::Md5);
    file = g_lw.pictures.value(sum);
    again = !file.isEmpty();
    if (!again) {
      file = name + QStringLiteral(".png");
      g_lw.pictures.insert(sum, file);
      // The fastest compression: the pictures are looked at, not kept.
      picture.save(g_lw.shots + QLatin1Char('/') + file, "PNG", 80);
    }
  }
  g_lw.pictureNs += took.nsecsElapsed();
  lwSay(QStringLiteral("  looked: %1 '%2' %3: %4 new findings%5").arg(
      QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), page).arg(fresh)
            .arg(again ? QStringLiteral(" (looks as ") + file + QLatin1Char(')') : QString()));
}

// The tab widgets of w that no other tab widget of w holds.
QList<QTabWidget *> lwOuterTabs(QWidget *w) {
  QList<QTabWidget *> out;
  for (QTabWidget *t : w->findChildren<QTabWidget *>()) {
    if (!t->isVisible()) continue;
    bool inner = false;
    for (QWidget *p = t->parentWidget(); p && p != w; p = p->parentWidget())
      if (qobject_cast<QTabWidget *>(p)) inner = true;
    if (!inner) out << t;
  }
  return out;
}

// Brings tab i of the bar into view as a person does, with the bar's
// scroll arrows; false when it stays out of view.
bool lwTabInView(QTabBar *bar, int i) {
  const bool across = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
                      bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
  for (int n = 0; n <= bar->count(); ++n) {
    const QRect r = bar->tabRect(i);
    if (bar->rect().contains(r.center())) return true;
    const bool later = across ? r.center().x() > bar->width() : r.center().y() > bar->height();
    auto *arrow = bar->findChild<QToolButton *>(later ? QStringLiteral("ScrollRightButton")
                                                      : QStringLiteral("ScrollLeftButton"));
    if (!arrow || !arrow->isVisible() || !arrow->isEnabled()) return false;
    QTest::mouseClick(arrow, Qt::LeftButton);
    lwSettle();
  }
  return false;
}

// Opens tab i of the bar with a click on it: false when it cannot be seen.
bool lwClickTab(QTabBar *bar, int i) {
  if (!lwTabInView(bar, i)) return false;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
  lwSettle();
  return bar->currentIndex() == i;
}

void lwHandle(QWidget *w, const char *how);
QSet<QWidget *> lwTopLevels();
bool lwHandling(QWidget *w);

bool lwIsOpener(const QPushButton *b) {
  const QString text = lwPlain(b->text());
  if (text.isEmpty()) return !b->icon().isNull() || b->inherits("tevqKesaPushButtonPixmap");
  for (const char *t : kLwNotOpeners)
    if (text == QString::fromLatin1(t)) return false;
  if (text.endsWith(QLatin1String("...")) || text.endsWith(QChar(0x2026))) return true;
  for (const char *t : kLwOpeners)
    if (text == QString::fromLatin1(t)) return true;
  return false;
}

// Clicks each button of the page that opens a window, once a window class,
// and walks the windows that come up (modal ones come through lwExec).
void lwOpeners(QWidget *window, QWidget *within, const QString &page) {
  if (g_lw.depth >= 4) return;
  QPointer<QWidget> guard(window);
  const QString cls = QString::fromLatin1(window->metaObject()->className());
  QList<QPointer<QPushButton>> buttons;
  for (QPushButton *b : within->findChildren<QPushButton *>())
    if (b->window() == window && b->isVisible() && lwIsOpener(b)) buttons << b;
  for (const QPointer<QPushButton> &b : buttons) {
    if (!guard || !window->isVisible()) return;
    if (!b || !b->isVisible()) continue;
    const QString text = lwPlain(b->text());
    const QString key = cls + QLatin1Char('|') + b->objectName() + QLatin1Char('|') +
                        QString::fromLatin1(b->metaObject()->className()) + QLatin1Char('|') + text;
    if (g_lw.clicked.contains(key)) continue;
    g_lw.clicked.insert(key);
    const QString name = text.isEmpty() ? QStringLiteral("<%1 %2>").arg(
                                              QString::fromLatin1(b->metaObject()->className()), b->objectName())
                                        : text;
    if (!b->isEnabled()) {
      lwSay(QStringLiteral("  button %1 (%2): disabled").arg(name, page));
      continue;
    }
    lwSay(QStringLiteral("  button %1 (%2)").arg(name, page));
    const QString entry = g_lw.entry;
    g_lw.entry = entry + QStringLiteral(" > ") + (page.isEmpty() ? QString() : page + QStringLiteral(" > ")) + name;
    const QSet<QWidget *> before = lwTopLevels();
    QTest::mouseClick(b, Qt::LeftButton);
    lwSettle();
    for (QWidget *w : lwTopLevels())
      if (!before.contains(w) && !lwHandling(w)) lwHandle(w, "shown");
    g_lw.entry = entry;
  }
}

// Opens each tab as a person does, a click on it, and looks at each page
// (tabs inside a page in turn), with the windows its buttons open; without
// tabs the window as it is. The tab widget skip is left as it stands.
void lwPages(QWidget *window, QWidget *within, const QString &page, QTabWidget *skip = nullptr) {
  QList<QTabWidget *> tabs = lwOuterTabs(within);
  tabs.removeAll(skip);
  if (tabs.isEmpty()) {
    lwLook(window, page);
    lwOpeners(window, within, page);
    return;
  }
  for (QTabWidget *t : tabs) {
    QPointer<QTabWidget> guard(t);
    for (int i = 0; guard && i < t->count(); ++i) {
      const QString title = lwPlain(t->tabText(i));
      const QString sub = page.isEmpty() ? title : page + QLatin1Char('/') + title;
      if (!t->isTabEnabled(i) || !t->isTabVisible(i)) {
        lwSay(QStringLiteral("  tab %1: disabled").arg(sub));
        continue;
      }
      if (t->currentIndex() != i && !lwClickTab(t->tabBar(), i)) {
        if (!guard || !window->isVisible()) return;
        lwSay(QStringLiteral("  tab %1: does not open").arg(sub));
        continue;
      }
      if (!guard || !window->isVisible()) return;
      lwPages(window, t->currentWidget(), sub);
    }
  }
}

// A window that shows one record of a list (the employee window): each
// list tab opened, each of its first rows (with the rows below them, the
// corrections of a period) clicked as a person chooses one, and the record's
// pages looked at again.
void lwRecords(QWidget *w) {
  if (!qobject_cast<tevqKesaPers *>(w)) return;
  QPointer<QWidget> guard(w);
  QTabWidget *lists = nullptr;
  for (QTabWidget *t : lwOuterTabs(w))
    if (t->count() > 0 && qobject_cast<tevqKesaPersListTabList *>(t->widget(0))) lists = t;
  if (!lists) {
    lwSay(QStringLiteral("  no employee lists"));
    return;
  }
  for (int i = 0; guard && w->isVisible() && i < lists->count(); ++i) {
    const QString list = lwPlain(lists->tabText(i));
    if (lists->currentIndex() != i) lwClickTab(lists->tabBar(), i);
    if (!guard || lists->currentIndex() != i) {
      if (guard) lwSay(QStringLiteral("  list %1: does not open").arg(list));
      continue;
    }
    QTreeWidget *tree = nullptr;
    for (QTreeWidget *t : lists->currentWidget()->findChildren<QTreeWidget *>())
      if (t->isVisible() && !tree) tree = t;
    if (!tree) continue;
    QList<QTreeWidgetItem *> rows;
    int top = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      if (!(*it)->parent() && ++top > g_lwRowsPerList) break;
      rows << *it;
    }
    lwSay(QStringLiteral("  list %1: %2 rows").arg(list).arg(rows.size()));
    for (QTreeWidgetItem *row : rows) {
      if (!guard || !w->isVisible()) return;
      if (row->parent()) row->parent()->setExpanded(true);
      tree->scrollToItem(row);
      lwSettle();
      const QRect r = tree->visualItemRect(row);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
      lwSettle();
      if (!guard || tree->currentItem() != row) {
        lwSay(QStringLiteral("  row %1: cannot be chosen").arg(row->text(0)));
        continue;
      }
      lwPages(w, w, list + QLatin1Char(' ') + row->text(0).simplified() + QLatin1Char(' ') +
                        row->text(1).simplified(), lists);
    }
  }
}

// The window, each of its tab pages and each page a wizard would show.
void lwWindow(QWidget *w) {
  QPointer<QWidget> guard(w);
  if (auto *wiz = qobject_cast<tevQWizard *>(w)) {
    // Every page, also those the wizard passes over for the answers it
    // holds now (other answers bring them).
    for (int i = 0; guard && i < wiz->pageCount(); ++i) {
      QWidget *p = wiz->page(i);
      if (wiz->currentPage() != p) wiz->showPage(p);
      lwSettle();
      if (!guard || !w->isVisible()) break;
      if (wiz->currentPage() != p) {
        lwSay(QStringLiteral("  page %1: does not open").arg(i + 1));
        continue;
      }
      QString title = wiz->title(p);
      lwPages(w, p, QStringLiteral("%1 %2").arg(i + 1).arg(title.isEmpty() ? p->objectName() : title));
    }
    return;
  }
  lwPages(w, w, QString());
  lwRecords(w);
}

bool lwHandling(QWidget *w) {
  for (const QPointer<QWidget> &p : g_lw.handling)
    if (p == w) return true;
  return false;
}

// Closes the window as a person does: Escape, then its close button.
void lwClose(QWidget *w) {
  QPointer<QWidget> guard(w);
  QWidget *focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
  lwSettle();
  if (!guard || !guard->isVisible()) {
    lwSay(QStringLiteral("  closed by Escape"));
    return;
  }
  guard->close();
  lwSettle();
  if (!guard || !guard->isVisible()) {
    lwSay(QStringLiteral("  closed by its close button"));
    return;
  }
  lwSay(QStringLiteral("  stays open after Escape and close: %1; hidden")
            .arg(QString::fromLatin1(guard->metaObject()->className())));
  guard->hide();
}

// A question before the window of the entry: the button that goes on.
bool lwGoOn(QDialog *d) {
  if (g_lw.goOn.isEmpty()) return false;
  for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
    if (b->isVisible() && b->isEnabled() && lwPlain(b->text()) == g_lw.goOn) {
      g_lw.goOn.clear();
      lwSay(QStringLiteral("  go on: ") + lwPlain(b->text()));
      QTest::mouseClick(b, Qt::LeftButton);
      return true;
    }
  return false;
}

void lwHandle(QWidget *w, const char *how) {
  g_lw.handling << w;
  ++g_lw.depth;
  QPointer<QWidget> guard(w);
  lwSay(QStringLiteral(" window (%1): %2 '%3'")
            .arg(QString::fromLatin1(how), QString::fromLatin1(w->metaObject()->className()),
                 w->windowTitle()));
  if (!lwIsQtWindow(w) && g_lw.depth < 5) lwWindow(w);
  g_lw.sizes.remove(w);
  if (guard) lwClose(guard);
  --g_lw.depth;
  g_lw.handling.removeAll(guard);
  g_lw.handling.removeAll(nullptr);
}

// Every modal window comes here instead of its own event loop.
int lwExec(QDialog *d) {
  QPointer<QDialog> guard(d);
  g_lw.handling << d;  // not the poll's
  d->show();
  lwSettle();
  if (g_lw.drive && g_lw.drive(d)) {
    g_lw.handling.removeAll(guard);
    lwSettle();
    if (guard && guard->isVisible()) guard->hide();
    return guard ? guard->result() : 0;
  }
  if (lwGoOn(d)) {
    g_lw.handling.removeAll(guard);
    lwSettle();
    if (guard && guard->isVisible()) guard->hide();
    return guard ? guard->result() : 0;
  }
  lwHandle(d, "modal");
  return guard ? guard->result() : QDialog::Rejected;
}

// Modal windows run by their own exec(), not through the program's helper.
void lwPollModal() {
  QWidget *m = QApplication::activeModalWidget();
  if (!m || lwHandling(m)) return;
  lwHandle(m, "own exec");
}

QSet<QWidget *> lwTopLevels() {
  QSet<QWidget *> s;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible()) s.insert(w);
  return s;
}

QAbstractButton *lwButton(QWidget *w, const QString &text) {
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisible() && b->isEnabled() && lwPlain(b->text()) == text) return b;
  return nullptr;
}

// The settings and the module's scope window, as a user switches a module
// on: false for any other window (a question), which the walk answers.
bool lwDriveModules(QDialog *d) {
  if (d->windowTitle() == QStringLiteral("Einstellungen Modul bearbeiten")) {
    QAbstractButton *all = lwButton(d, QStringLiteral("für alle Firmen aktivieren"));
    QAbstractButton *ok = lwButton(d, QStringLiteral("Übernehmen"));
    if (!all || !ok) return false;
    QTest::mouseClick(all, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    lwSay(QStringLiteral("  switched on for all companies"));
    return true;
  }
  if (d->windowTitle() != QStringLiteral("t.e.v. KesaOnline - Einstellungen")) return false;
  QTabWidget *tabs = d->findChild<QTabWidget *>();
  if (!tabs) return false;
  // The page "Module", a tab every user sees, opened by a click on it.
  for (int i = 0; i < tabs->count(); ++i)
    if (lwPlain(tabs->tabText(i)) == QStringLiteral("Module") && !lwClickTab(tabs->tabBar(), i))
      lwSay(QStringLiteral("FAILED: the tab Module cannot be clicked"));
  auto *name = d->findChild<QLineEdit *>(QStringLiteral(":le_mod_name"));
  if (!name || !name->isVisible()) {
    lwSay(QStringLiteral("  no module list"));
    return false;
  }
  for (const char *m : kLwModules) {
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, QString::fromLatin1(m));
    lwSay(QStringLiteral("  module: ") + QString::fromLatin1(m));
    QTest::keyClick(name, Qt::Key_Return);
    lwSettle();
  }
  if (QAbstractButton *close = lwButton(d, QStringLiteral("Schließen"))) {
    QTest::mouseClick(close, Qt::LeftButton);
  } else {
    lwSay(QStringLiteral("  no button Schließen"));
    return false;
  }
  return true;
}

// An entry of the menus: the title of its menu in the menu bar, the
// submenus it is in, its text and its action's name.
struct LwEntry {
  QString menu;
  QStringList path;
  QString text, name;
};

// Every entry of the menus as they stand now (a settings change builds
// them anew).
QList<LwEntry> lwEntries(tevqKesa *k) {
  QList<LwEntry> entries;
  std::function<void(QMenu *, const QString &, const QStringList &)> collect =
      [&](QMenu *m, const QString &top, const QStringList &path) {
        for (QAction *a : m->actions()) {
          if (a->isSeparator()) continue;
          if (a->menu()) {
            collect(a->menu(), top, path + QStringList{lwPlain(a->text())});
            continue;
          }
          entries.push_back({top, path, lwPlain(a->text()), a->objectName()});
        }
      };
  for (QAction *top : k->menuBar()->actions())
    if (top->menu()) collect(top->menu(), lwPlain(top->text()), {});
  return entries;
}

// Closes the open menus with Escape, as a person does.
void lwCloseMenus() {
  for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    lwSettle();
  }
}

// Opens the menu of the menu bar with the title and the submenus of path in
// it, as a person does (a click on each), and gives the entry with the text
// in the last one, which stays open; null (the menus closed) when one is not
// there. A menu shows its entries as they are when it opens.
QAction *lwOpenMenus(tevqKesa *k, const QString &title, const QStringList &path, const QString &text) {
  QMenuBar *bar = k->menuBar();
  QAction *top = nullptr;
  for (QAction *a : bar->actions())
    if (a->menu() && a->isVisible() && lwPlain(a->text()) == title) top = a;
  if (!top) return nullptr;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
  lwSettle();
  QMenu *m = top->menu();
  auto entry = [](QMenu *menu, const QString &t, bool sub) -> QAction * {
    for (QAction *a : menu->actions())
      if (!a->isSeparator() && a->isVisible() && (a->menu() != nullptr) == sub && lwPlain(a->text()) == t)
        return a;
    return nullptr;
  };
  for (const QString &sub : path) {
    QAction *a = m->isVisible() ? entry(m, sub, true) : nullptr;
    if (!a) {
      lwCloseMenus();
      return nullptr;
    }
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    // A submenu opens a moment after the click.
    for (int i = 0; i < 50 && !a->menu()->isVisible(); ++i) QTest::qWait(10);
    m = a->menu();
  }
  QAction *a = m->isVisible() ? entry(m, text, false) : nullptr;
  if (!a) lwCloseMenus();
  return a;
}

// Clicks the entry of the open menu, as a person does.
void lwClickEntry(QAction *a) {
  QMenu *m = nullptr;
  for (QObject *o : a->associatedObjects())
    if (auto *menu = qobject_cast<QMenu *>(o); menu && menu->isVisible()) m = menu;
  if (!m) {
    lwSay(QStringLiteral("FAILED: the entry %1 is not in an open menu").arg(lwPlain(a->text())));
    return;
  }
  QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}

// Switches the modules on through the settings, as a user does.
void lwSwitchModules(tevqKesa *k) {
  QAction *settings = nullptr;
  for (const LwEntry &e : lwEntries(k))
    if (!settings && e.text == QStringLiteral("Einstellungen")) {
      settings = lwOpenMenus(k, e.menu, e.path, e.text);
      if (settings && !settings->isEnabled()) {
        lwCloseMenus();
        settings = nullptr;
      }
    }
  if (!settings) {
    lwSay(QStringLiteral("FAILED: no entry Einstellungen to switch the modules on"));
    return;
  }
  lwSay(QStringLiteral("modules: Einstellungen"));
  g_lw.drive = lwDriveModules;
  lwClickEntry(settings);
  lwSettle();
  g_lw.drive = nullptr;
}

// Clicks every entry of the menus in turn, each in its menu opened anew
// (the list first: a settings change builds the menus anew).
void lwMenus(tevqKesa *k) {
  const QList<LwEntry> entries = lwEntries(k);
  for (const LwSkip &n : kLwNotShown) {
    const QString want = QString::fromLatin1(n.text);
    bool shown = false;
    for (const LwEntry &e : entries) shown = shown || e.menu + QLatin1Char('/') + e.text == want;
    lwSay(QStringLiteral("%1: %2 (%3)")
              .arg(shown ? QStringLiteral("shown after all") : QStringLiteral("not shown"), want,
                   QString::fromLatin1(n.reason)));
  }
  for (const LwEntry &e : entries) {
    const QString label = e.menu + QStringLiteral(" > ") + e.text;
    if (const char *why = lwSkipReason(e.menu, e.text)) {
      lwSay(QStringLiteral("skipped: %1 (%2)").arg(label, QString::fromLatin1(why)));
      continue;
    }
    QAction *a = lwOpenMenus(k, e.menu, e.path, e.text);
    if (!a) {
      lwSay(QStringLiteral("gone: ") + label);
      continue;
    }
    if (!a->isEnabled()) {
      lwCloseMenus();
      lwSay(QStringLiteral("disabled: ") + label);
      continue;
    }
    lwSay(QStringLiteral("entry: ") + label);
    g_lw.entry = label;
    auto go = kLwGoOn.find(e.text);
    g_lw.goOn = go == kLwGoOn.end() ? QString() : go->second;
    const QSet<QWidget *> before = lwTopLevels();
    QElapsedTimer t;
    t.start();
    lwClickEntry(a);
    lwSettle();
    // The windows that are not modal come up now.
    for (QWidget *w : lwTopLevels())
      if (!before.contains(w) && !lwHandling(w)) lwHandle(w, "shown");
    lwSay(QStringLiteral("  %1 ms").arg(t.elapsed()));
  }
  g_lw.entry.clear();
}

// A font set-up of the walk: the family, loaded by file, and the size.
struct LwFonts {
  KeTestFamily family;
  const char *folder;  // below <build>/layout-shots
  int pointSize;
  // The screen's logical DPI as the window system gives it (0: the offscreen
  // platform's 96; else an X server of its own at that QT_FONT_DPI), and the
  // rows of each employee list chosen.
  int dpi = 0;
  int rowsPerList = kLwRowsPerList;
};

// The folder of the walk's pictures and findings:
// <build>/layout-shots/<family>/<size>pt.
std::string lwFolder(const LwFonts &f) {
  return std::string(KE_BUILD_DIR "/layout-shots/") + f.folder + "/" + std::to_string(f.pointSize) + "pt";
}

// The program's three fonts (general, edit, fixed) in the walk's family and
// size; the general one becomes the application's font (QApplication::setFont).
void lwRun(const LwFonts &f) {
  ke_gui_use_test_fonts(tevQApplication::instance(), f.pointSize, f.family);
  // Qt scales a screen of more than 96 dpi by its ratio to 96: the windows
  // see 96 dpi and draw with that many device pixels a pixel.
  const QScreen *screen = QApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInch() * screen->devicePixelRatio() : 0;
  lwSay(QStringLiteral("font: %1 %2 pt at %3 dpi (%4 device pixels a pixel)")
            .arg(QApplication::font().family())
            .arg(QApplication::font().pointSize())
            .arg(dpi)
            .arg(screen ? screen->devicePixelRatio() : 0));
  if (qRound(dpi) != (f.dpi > 0 ? f.dpi : 96))
    lwSay(QStringLiteral("FAILED: the screen has not the desktop's %1 dpi").arg(f.dpi));
}

void lwChild(const KeAppEnv &env, const LwFonts &fonts, const std::string &display) {
  g_lwRowsPerList = fonts.rowsPerList;
  // The smallest screen the windows are made for. A desktop whose window
  // system gives its own DPI (QT_FONT_DPI of an X server) is that X server:
  // Qt draws there at the scale of the DPI as a clerk's screen shows it.
  if (!display.empty()) {
    KeXvfb::use(display, fonts.dpi);
  } else {
    const std::string conf = env.dir().file("screen.json");
    ke_gui_write_screen_config(conf, 96);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + conf).c_str(), 1);
  }
  g_lw.shots = QString::fromStdString(lwFolder(fonts));
  QDir(g_lw.shots).removeRecursively();
  QDir().mkpath(g_lw.shots);
  g_lw.findings = lwFolder(fonts) + "/findings.txt";
  g_lw.log = env.dir().file("walk.log");
  tevq_setExecHook(lwExec);
  static LwFonts s_fonts;
  s_fonts = fonts;
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(240000, k, [] {
      lwSay(QStringLiteral("FAILED: the walk takes longer than 240 s (at %1)").arg(g_lw.entry));
      _exit(7);
    });
    QTimer::singleShot(0, k, [k] {
      QElapsedTimer clock;
      clock.start();
      lwRun(s_fonts);
      auto *poll = new QTimer(k);
      QObject::connect(poll, &QTimer::timeout, k, &lwPollModal);
      poll->start(200);
      lwSwitchModules(k);
      // The settings may have given the program its configured fonts.
      lwRun(s_fonts);
      g_lw.entry = QStringLiteral("main window");
      for (QWidget *w : lwTopLevels()) lwLook(w, QString());
      lwMenus(k);
      lwSay(QStringLiteral("walk: %1 ms, %2 pages, %3 pictures; check %4 ms, pictures %5 ms")
                .arg(clock.elapsed()).arg(g_lw.shot).arg(g_lw.pictures.size())
                .arg(g_lw.checkNs / 1000000).arg(g_lw.pictureNs / 1000000));
      fflush(nullptr);
      _exit(0);
    });
  };
  const std::vector<std::string> args = {"-o", KeAppEnv::programDir(), "-O", env.dataDir()};
  ke_app_run_main(args, &h);
}

void lwTest(const LwFonts &fonts) {
  // The walk loads its fonts by file: under a further fontconfig set-up of
  // the GUI tests it would only repeat itself.
  if (const char *conf = getenv("FONTCONFIG_FILE");
      conf && std::string(conf).find("/dejavu.conf") == std::string::npos)
    GTEST_SKIP() << "the walk loads its fonts by file; it runs under dejavu.conf only";
  // The desktop's DPI on an X server of the smallest screen's size.
  std::unique_ptr<KeXvfb> x;
  if (fonts.dpi > 0) {
    x = std::make_unique<KeXvfb>(ke_layout_max_window.width(), ke_layout_max_window.height(),
                                 KeXvfb::Wm::Openbox);
    ASSERT_TRUE(x->running()) << "Xvfb (scripts/install-deps.sh)";
  }
  const std::string display = x ? x->display() : std::string();
  KeAppEnv env;
  // The sample a month later, with a correction of the month before (one
  // the program lets a clerk make) and one more employee, who has left: the
  // list of those who left has a row to choose, and the first employee has
  // the row of his correction.
  ASSERT_TRUE(env.writeSample(ke_sample_walk_company()));
  // The screen's DPI is the platform's when the application starts: with an
  // application made already, the walk runs in a fresh process.
  GTEST_FLAG_SET(death_test_style, fonts.dpi > 0 && QCoreApplication::instance() ? "threadsafe" : "fast");
  EXPECT_EXIT(lwChild(env, fonts, display), ::testing::ExitedWithCode(0), "");
  const std::string log = ke_app_read(env.dir().file("walk.log"));
  const std::string findings = ke_app_read(lwFolder(fonts) + "/findings.txt");
  fprintf(stderr, "%s", log.c_str());
  EXPECT_NE(log.find("\nwalk: "), std::string::npos) << "the walk did not end";
  EXPECT_EQ(log.find("FAILED:"), std::string::npos) << "the walk did not do all it should";
  // Per window: how many findings of which kind.
  std::map<std::string, std::map<std::string, int>> count;
  size_t lines = 0, known = 0;
  for (size_t at = 0; at < findings.size();) {
    size_t end = findings.find('\n', at);
    if (end == std::string::npos) end = findings.size();
    const std::string line = findings.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    if (line.rfind("known (", 0) == 0) {
      ++known;
      continue;
    }
    ++lines;
    const size_t cls = line.find("] '");
    const size_t open = line.find(" [", cls + 3);
    const size_t close = line.find(']', open + 2);
    const std::string window = open == std::string::npos ? "?" : line.substr(open + 2, close - open - 2);
    std::string kind = "?";
    for (const char *k : {"text cut", "overlap", "outside", "too large", "doubled", "squeezed",
                          "disabled value", "empty value", "touching", "ligature", "resized"})
      if (kind == "?" && line.find(std::string("]: ") + k) != std::string::npos) kind = k;
    ++count[window][kind];
  }
  if (known > 0)
    fprintf(stderr, "layout warning: %zu known findings (findings.txt in %s)\n", known,
            lwFolder(fonts).c_str());
  std::string summary;
  for (const auto &[window, kinds] : count) {
    summary += "  " + window + ":";
    for (const auto &[kind, n] : kinds) summary += " " + std::to_string(n) + " " + kind;
    summary += "\n";
  }
  EXPECT_EQ(lines, 0u) << lines << " layout findings (pictures and findings.txt in "
                       << lwFolder(fonts) << "):\n"
                       << summary << findings;
}

}  // namespace

// The application's font as the test program gives it (DejaVu Sans 8 pt).
TEST(LayoutWalkTestFont, EveryWindowOfTheMenusGivesEachTextItsRoom) {
  lwTest({KeTestFamily::DejaVu, "dejavu", kTestFontPointSize});
}

// A larger desktop font, as the display settings set it.
TEST(LayoutWalkLargeFont, EveryWindowOfTheMenusGivesEachTextItsRoomAt11pt) {
  lwTest({KeTestFamily::DejaVu, "dejavu", 11});
}

// The common desktop families of other metrics (Helvetica's and Arial's), at
// the larger size, where a difference of metrics cuts first.
TEST(LayoutWalkNimbusSans, EveryWindowOfTheMenusGivesEachTextItsRoomAt11pt) {
  lwTest({KeTestFamily::NimbusSans, "nimbus-sans", 11});
}

TEST(LayoutWalkLiberationSans, EveryWindowOfTheMenusGivesEachTextItsRoomAt11pt) {
  lwTest({KeTestFamily::LiberationSans, "liberation-sans", 11});
}

// 11 pt the way a desktop makes it: the platform's default font (9 pt) on
// a screen of 117 dpi (QT_FONT_DPI=117 on an X server, Xvfb of 1280 x 800,
// drawn by the xcb platform as the clerk's screen shows it, under a window
// manager that frames each window), in Nimbus Sans from the files Qt takes
// from a desktop's font set-up (the Type 1 ones: the screen's line spacing);
// pixel metrics of the style grow with the DPI, fields and lists take the
// font too. The first row of each employee list is enough: the other
// set-ups look at the rest.
TEST(LayoutWalkDesktopFont, EveryWindowOfTheMenusGivesEachTextItsRoomAt117dpi) {
  lwTest({KeTestFamily::NimbusSansDesktop, "desktop-117dpi", 9, 117, 1});
}
