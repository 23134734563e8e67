// A clerk's day through the real main window, driven as a person drives it:
// every step opens its menu entry or clicks the visible, enabled button by
// its text, clicks into a field and types into the field that has the
// focus, or presses a key. Modal windows are shown and run their own event
// loop, as exec() runs it. On a fresh copy of the sample data directory:
// a new company through the new-company wizard, a new employee through the
// new-employee wizard with the defaults it shows, a month's wage, the
// control check without errors, the run sent to the loopback stand-in of
// the computing service, its list package imported, a pay slip opened in
// the lists window (the PDF viewer setting points at a recorder that checks
// it got a real PDF), the next period, "Beenden"; then a second start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "KeServiceStandIn.h"
#include "ke_app_env.h"
#include "ke_main.h"
#include "ke_tempdir.h"
#include "tevqKesa.h"
#include "tevqKesaState.h"
#include "tevq_execDialog.h"

namespace fs = std::filesystem;

namespace {

// What the day did, printed by the child at its end and read by the parent.
QString g_day;
std::string g_dayLog;  // the file the child keeps it in
void daySay(const QString &text) {
  g_day += text + QLatin1Char('\n');
  if (!g_dayLog.empty()) ke_write_file(g_dayLog, g_day.toStdString());
}

// Ends the child: the log so far, the reason, exit code 7.
[[noreturn]] void dayFail(const QString &why) {
  daySay(QStringLiteral("FAILED: ") + why);
  fflush(stderr);
  _exit(7);
}

// A text as the person reads it: without the mnemonic mark and without the
// key shown after a tab.
QString dayPlain(QString t) {
  return t.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).simplified();
}

// Texts of the window's visible labels and text views, one a line.
QString dayTexts(QWidget *w) {
  QStringList parts;
  for (QLabel *l : w->findChildren<QLabel *>())
    if (l->isVisible() && !l->text().isEmpty()) parts << l->text();
  for (QTextEdit *t : w->findChildren<QTextEdit *>())
    if (t->isVisible()) parts << t->toPlainText();
  return parts.join(QLatin1Char('\n'));
}

QString dayButtons(QWidget *w) {
  QStringList b;
  for (QAbstractButton *a : w->findChildren<QAbstractButton *>())
    if (a->isVisible() && !a->text().isEmpty())
      b << dayPlain(a->text()) + (a->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
  return b.join(QStringLiteral(", "));
}

// The visible, enabled button of the window with this text ("&" ignored).
QAbstractButton *dayButton(QWidget *w, const QString &text) {
  for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
    if (b->isVisible() && dayPlain(b->text()) == dayPlain(text)) {
      if (!b->isEnabled()) dayFail(QStringLiteral("button '%1' is disabled in '%2'").arg(text, w->windowTitle()));
      return b;
    }
  dayFail(QStringLiteral("no button '%1' in '%2'; buttons: %3")
              .arg(text, w->windowTitle(), dayButtons(w)));
}

void dayClick(QWidget *w, const QString &text) {
  QAbstractButton *b = dayButton(w, text);
  daySay(QStringLiteral("click: ") + dayPlain(text));
  QTest::mouseClick(b, Qt::LeftButton);
}

// The visible field of the window: by its object name (":le_...") or by
// the text of its label.
QWidget *dayField(QWidget *w, const char *field) {
  const QString name = QString::fromLatin1(field);
  QWidget *f = nullptr;
  if (name.startsWith(QLatin1Char(':'))) {
    for (QWidget *c : w->findChildren<QWidget *>(name))
      if (c->isVisible()) f = c;
  } else {
    for (QLabel *l : w->findChildren<QLabel *>()) {
      if (!l->isVisible() || dayPlain(l->text()) != dayPlain(QString::fromLatin1(field))) continue;
      if (l->buddy()) {
        f = l->buddy();
        break;
      }
      // A label without buddy stands above or before its field.
      int best = 1 << 30;
      for (QWidget *c : l->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisible() || !(qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c)))
          continue;
        const QPoint d = c->geometry().topLeft() - l->geometry().bottomLeft();
        const QPoint r = c->geometry().topLeft() - l->geometry().topRight();
        int dist = 1 << 30;
        if (d.y() >= -2 && d.y() < 30 && std::abs(d.x()) < 30) dist = d.y() + std::abs(d.x());
        if (std::abs(r.y()) < 10 && r.x() >= -2 && r.x() < 200) dist = std::min(dist, r.x() + std::abs(r.y()));
        if (dist < best) {
          best = dist;
          f = c;
        }
      }
      if (f) break;
    }
  }
  if (!f || !f->isVisible() || !f->isEnabled())
    dayFail(QStringLiteral("no field %1 in '%2'").arg(QString::fromLatin1(field), w->windowTitle()));
  return f;
}

// Types the text key by key (letters outside ASCII as key events with their text).
void dayKeys(QWidget *w, const QString &text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(w, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// The field that has the focus in the window (made the active one first,
// as the person's window is).
QWidget *dayFocused(QWidget *win) {
  if (QApplication::activeWindow() != win->window()) {
    win->window()->activateWindow();
    QTest::qWaitForWindowActive(win->window(), 1000);
  }
  QWidget *f = QApplication::focusWidget();
  if (!f) dayFail(QStringLiteral("no field has the focus in '%1'").arg(win->windowTitle()));
  return f;
}

// Clicks into the field and types text over what it holds.
void dayType(QWidget *w, const char *field, const QString &text) {
  QWidget *f = dayField(w, field);
  // A click into a window that is not the active one makes it active.
  if (QApplication::activeWindow() != f->window()) {
    f->window()->activateWindow();
    QTest::qWaitForWindowActive(f->window(), 1000);
  }
  QTest::mouseClick(f, Qt::LeftButton);
  QWidget *focus = QApplication::focusWidget();
  if (!focus || (focus != f && !f->isAncestorOf(focus)))
    dayFail(QStringLiteral("%1 did not take the focus").arg(QString::fromLatin1(field)));
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  dayKeys(focus, text);
}

// The text a field shows.
QString dayShown(QWidget *w, const char *field) {
  QWidget *c = dayField(w, field);
  if (auto *le = qobject_cast<QLineEdit *>(c)) return le->text();
  if (auto *cb = qobject_cast<QComboBox *>(c)) return cb->currentText();
  return QStringLiteral("?");
}

// The visible fields of the window with what they show, for the log.
QString dayDump(QWidget *w) {
  QStringList out;
  for (QWidget *c : w->findChildren<QWidget *>()) {
    if (!c->isVisible()) continue;
    QString v;
    if (auto *le = qobject_cast<QLineEdit *>(c)) {
      if (qobject_cast<QComboBox *>(c->parentWidget())) continue;
      v = le->text();
    } else if (auto *cb = qobject_cast<QComboBox *>(c)) {
      v = QStringLiteral("[") + cb->currentText() + QStringLiteral("]");
    } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
      if (!b->isCheckable()) continue;
      v = dayPlain(b->text()) + (b->isChecked() ? QStringLiteral(" (x)") : QStringLiteral(" ( )"));
    } else {
      continue;
    }
    QString name = c->objectName();
    for (QLabel *l : w->findChildren<QLabel *>())
      if (l->buddy() == c) name += QLatin1Char('/') + dayPlain(l->text());
    out << name + QLatin1Char('=') + v + (c->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
  }
  return out.join(QStringLiteral("; "));
}

// Opens the menu of the menu bar and clicks its entry.
void dayMenu(QMainWindow *k, const QString &menu, const QString &entry) {
  QMenuBar *bar = k->menuBar();
  QAction *top = nullptr;
  for (QAction *a : bar->actions())
    if (dayPlain(a->text()) == dayPlain(menu)) top = a;
  if (!top || !top->menu()) dayFail(QStringLiteral("no menu ") + menu);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
  QMenu *m = top->menu();
  if (!QTest::qWaitFor([m] { return m->isVisible(); }, 2000))
    dayFail(QStringLiteral("menu %1 does not open").arg(menu));
  for (QAction *a : m->actions()) {
    if (a->isSeparator() || dayPlain(a->text()) != dayPlain(entry)) continue;
    if (!a->isVisible() || !a->isEnabled())
      dayFail(QStringLiteral("entry '%1' of %2 is disabled").arg(entry, menu));
    daySay(QStringLiteral("menu: %1 > %2").arg(dayPlain(menu), dayPlain(entry)));
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    return;
  }
  dayFail(QStringLiteral("no entry '%1' in %2").arg(entry, menu));
}

// The steps for the modal windows, in the order they come up: the class
// name of the window and what the person does in it.
struct DayStep {
  QString cls;
  std::function<void(QDialog *)> act;
};
std::deque<DayStep> g_steps;
void dayExpect(const char *cls, std::function<void(QDialog *)> act) {
  g_steps.push_back({QString::fromLatin1(cls), std::move(act)});
}

// A question that the person answers with this button.
void dayAnswer(const char *button) {
  dayExpect("question", [button](QDialog *d) {
    daySay(QStringLiteral("question: ") + dayTexts(d).simplified().left(300));
    dayClick(d, QString::fromLatin1(button));
  });
}

bool dayIsBox(const QString &cls) {
  return cls == QLatin1String("tevqStdDialog") || cls == QLatin1String("tevqKesaStdDialog") ||
         cls == QLatin1String("FailureDialog") ||
         cls == QLatin1String("tevqKesaInfo");
}

// The exec of every modal window: shown, handed to its step, then run
// until it closes.
int dayExec(QDialog *d) {
  QPointer<QDialog> guard(d);
  d->setWindowModality(Qt::ApplicationModal);
  d->show();
  d->activateWindow();
  QTest::qWaitForWindowExposed(d, 2000);
  QApplication::processEvents();
  const QString cls = QString::fromLatin1(d->metaObject()->className());
  daySay(QStringLiteral("window: %1 '%2'").arg(cls, d->windowTitle()));
  const bool question =
      cls == QLatin1String("tevqAskDialog") || cls == QLatin1String("tevqKesaAskDialog");
  if (!g_steps.empty() &&
      (g_steps.front().cls == cls || (question && g_steps.front().cls == QLatin1String("question")))) {
    DayStep step = std::move(g_steps.front());
    g_steps.pop_front();
    step.act(d);
  } else if (cls == QLatin1String("tevqKesaTransfer") || cls.endsWith(QLatin1String("HttpTransferBinary"))) {
    // A progress window: it closes itself when the transfer is done.
  } else if (dayIsBox(cls) && !question) {
    const QString text = dayTexts(d).simplified();
    daySay(QStringLiteral("box: ") + text.left(400));
    if (cls == QLatin1String("FailureDialog") || text.contains(QStringLiteral("Ooops")))
      dayFail(QStringLiteral("error box: ") + text);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
  } else {
    dayFail(QStringLiteral("unexpected window %1 '%2' (next step: %3); it shows: %4; buttons: %5")
                .arg(cls, d->windowTitle(),
                     g_steps.empty() ? QStringLiteral("none") : g_steps.front().cls,
                     dayTexts(d).simplified().left(600), dayButtons(d)));
  }
  if (guard && guard->isVisible()) {
    QEventLoop loop;
    QObject::connect(guard.data(), &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [cls, guard] {
      dayFail(QStringLiteral("window %1 stays open; it shows: %2; buttons: %3")
                  .arg(cls, guard ? dayTexts(guard).simplified().left(600) : QString(),
                       guard ? dayButtons(guard) : QString()));
    });
    limit.start(30000);
    loop.exec();
  }
  return guard ? guard->result() : 0;
}

// Waits until a top-level window (not modal) of the class is shown.
QWidget *dayWindow(const char *cls) {
  QWidget *found = nullptr;
  QTest::qWaitFor(
      [&] {
        for (QWidget *w : QApplication::allWidgets())
          if (w->isVisible() && w->inherits(cls)) found = w;
        return found != nullptr;
      },
      10000);
  if (!found) dayFail(QStringLiteral("window %1 does not come up").arg(QString::fromLatin1(cls)));
  return found;
}

struct DayPaths {
  std::string program, data, answers, recorder, record;
};
DayPaths g_paths;
KeServiceStandIn *g_service = nullptr;

// A program directory of its own: the build's files, and etc/kesa.ini
// pointing the transfer at the stand-in.
void dayProgramDir(const std::string &serviceUrl) {
  fs::create_directories(g_paths.program + "/etc");
  for (const auto &e : fs::directory_iterator(KeAppEnv::programDir())) {
    if (e.path().filename() == "etc") continue;
    fs::create_symlink(e.path(), g_paths.program + "/" + e.path().filename().string());
  }
  for (const auto &e : fs::directory_iterator(KeAppEnv::programDir() + "/etc"))
    fs::create_symlink(e.path(), g_paths.program + "/etc/" + e.path().filename().string());
  fs::remove(g_paths.program + "/etc/kesa.ini");
  ke_write_file(g_paths.program + "/etc/kesa.ini", "[services]\nTRANSFER_SERVER=" + serviceUrl +
                                                     "\nTRANSFER_SERVER_HTTP=" + serviceUrl + "\n");
}

// The PDF viewer of the day: records the file it was given and qpdf's verdict.
void dayRecorder(const KeAppEnv &env) {
  g_paths.recorder = env.dir().file("pdf-recorder.sh");
  g_paths.record = env.dir().file("pdf-record");
  ke_write_file(g_paths.recorder,
                "#!/bin/sh\ncp \"$1\" '" + g_paths.record + ".pdf'\nqpdf --check \"$1\" >'" +
                    g_paths.record + ".check' 2>&1\necho $? >'" + g_paths.record + ".rc'\n");
  fs::permissions(g_paths.recorder, fs::perms::owner_all);
}

// --- the day's steps -------------------------------------------------------

void daySettings(tevqKesa *k) {
  dayExpect("tevqKesaConfig", [](QDialog *d) {
    QTabBar *tabs = d->findChild<QTabBar *>();
    int i = 0;
    while (i < tabs->count() && dayPlain(tabs->tabText(i)) != QLatin1String("Programme")) ++i;
    if (i == tabs->count()) dayFail(QStringLiteral("no tab Programme"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    dayType(d, "PDF Betrachter:", QString::fromLocal8Bit(g_paths.recorder.c_str()));
    dayClick(d, QStringLiteral("Schließen"));
  });
  dayMenu(k, QStringLiteral("Extras"), QStringLiteral("Einstellungen"));
}

void dayNewCompany(tevqKesa *k) {
  dayAnswer("Ja, fortsetzen");
  dayExpect("tevqKesaFirmaNew", [](QDialog *d) {
    daySay(QStringLiteral("proposed number: ") + dayShown(d, ":le_fkn"));
    dayType(d, ":le_firma", QStringLiteral("Tagesfirma GmbH"));
    dayType(d, ":le_btnr", QStringLiteral("12345676"));
    dayType(d, ":le_str", QStringLiteral("Marienplatz 1"));
    dayType(d, ":le_plz", QStringLiteral("80331"));
    dayType(d, ":le_ort", QStringLiteral("München"));
    dayType(d, ":le_bula", QStringLiteral("Bayern"));
    dayClick(d, QStringLiteral("Weiter"));
    daySay(QStringLiteral("first period: %1/%2").arg(dayShown(d, ":le_mo"), dayShown(d, ":le_year")));
    dayClick(d, QStringLiteral("Speichern"));
  });
  dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Neu Firma"));
  daySay(QStringLiteral("current company: %1 %2/%3")
             .arg(k->state()->currentFkn())
             .arg(k->state()->currentMo())
             .arg(k->state()->currentYear()));
}

// Opens the combo box with a click and clicks the entry that begins with text.
void dayChoose(QWidget *w, const char *field, const QString &text) {
  auto *cb = qobject_cast<QComboBox *>(dayField(w, field));
  if (!cb) dayFail(QStringLiteral("%1 is no choice").arg(QString::fromLatin1(field)));
  int i = 0;
  while (i < cb->count() && !cb->itemText(i).startsWith(text) &&
         !(text.size() > 3 && cb->itemText(i).contains(text)))
    ++i;
  if (i == cb->count()) {
    QStringList items;
    for (int j = 0; j < cb->count(); ++j) items << cb->itemText(j);
    dayFail(QStringLiteral("%1 offers no '%2': %3").arg(QString::fromLatin1(field), text, items.join(QStringLiteral(" | "))));
  }
  QTest::mouseClick(cb, Qt::LeftButton);
  QAbstractItemView *view = cb->view();
  if (!QTest::qWaitFor([view] { return view->isVisible(); }, 2000))
    dayFail(QStringLiteral("%1 does not open").arg(QString::fromLatin1(field)));
  const QModelIndex idx = cb->model()->index(i, cb->modelColumn(), cb->rootModelIndex());
  view->scrollTo(idx);
  // The open list ignores a release that comes within a double-click time
  // (counted from when it was shown; a busy machine may show it late).
  for (int attempt = 0; attempt < 4 && view->isVisible(); ++attempt) {
    QTest::qWait(QApplication::doubleClickInterval() + 30);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
    QTest::qWaitFor([view] { return !view->isVisible(); }, 500);
  }
  if (cb->currentText() != cb->itemText(i))
    dayFail(QStringLiteral("%1 shows '%2' after choosing '%3'").arg(QString::fromLatin1(field), cb->currentText(), text));
  daySay(QStringLiteral("chosen: %1 %2").arg(QString::fromLatin1(field), cb->currentText()));
}

// Fills what the page asks for when the page shows the field.
void dayFillIfShown(QWidget *w, const char *field, const QString &text) {
  for (QWidget *c : w->findChildren<QWidget *>(QString::fromLatin1(field)))
    if (c->isVisible() && c->isEnabled()) {
      dayType(w, field, text);
      return;
    }
}

void dayNewEmployee(tevqKesa *k) {
  dayExpect("tevqKesaPersNew", [](QDialog *d) {
    for (int page = 0; page < 12; ++page) {
      daySay(QStringLiteral("page %1: %2").arg(page).arg(dayDump(d)));
      if (page == 0) dayFillIfShown(d, ":le_pnr", QStringLiteral("1"));
      dayFillIfShown(d, ":le_name", QStringLiteral("Meier"));
      dayFillIfShown(d, ":le_vname", QStringLiteral("Moritz"));
      dayFillIfShown(d, ":le_gdat", QStringLiteral("15.06.1980"));
      dayFillIfShown(d, ":le_str", QStringLiteral("Sendlinger Str. 12"));
      dayFillIfShown(d, ":le_plz", QStringLiteral("80331"));
      dayFillIfShown(d, ":le_ort", QStringLiteral("München"));
      dayFillIfShown(d, ":le_edat", QStringLiteral("01.01.2025"));
      dayFillIfShown(d, ":le_ausz_iban", QStringLiteral("DE02500105170137075030"));
      if (page == 0) daySay(QStringLiteral("BIC after the IBAN: ") + dayShown(d, ":le_ausz_bic"));
      dayFillIfShown(d, ":le_ausz_bic", QStringLiteral("INGDDEFFXXX"));
      dayFillIfShown(d, ":le_stidnr", QStringLiteral("47382159075"));
      dayFillIfShown(d, ":le_sv_nummer", QStringLiteral("65150680M016"));
      dayFillIfShown(d, ":le_angtt1", QStringLiteral("11101"));
      dayFillIfShown(d, ":le_angtt2", QStringLiteral("1111"));
      if (page == 1) dayChoose(d, ":cbx_stkl", QStringLiteral("1"));
      if (page == 2) {
        dayChoose(d, ":cbx_kk", QStringLiteral("Ersatzkasse"));
        dayChoose(d, ":cbx_sex", QStringLiteral("0 M"));
        dayChoose(d, ":cbx_kv", QStringLiteral("1"));
        dayChoose(d, ":cbx_rv", QStringLiteral("1"));
        dayChoose(d, ":cbx_av", QStringLiteral("1"));
        dayChoose(d, ":cbx_pv", QStringLiteral("1"));
      }
      QAbstractButton *next = nullptr;
      for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && dayPlain(b->text()) == QLatin1String("Weiter")) next = b;
      if (!next) break;
      dayClick(d, QStringLiteral("Weiter"));
    }
    dayClick(d, QStringLiteral("Speichern"));
  });
  dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Neu Mitarbeiter"));
  QWidget *pers = dayWindow("tevqKesaPers");
  daySay(QStringLiteral("employee window: %1; buttons: %2").arg(pers->windowTitle(), dayButtons(pers)));
  daySay(QStringLiteral("employee window shows: ") + dayDump(pers));
  // The month's wage: a new row, the company's wage type 100, the amount.
  dayClick(pers, QStringLiteral("Neu"));
  daySay(QStringLiteral("focus: ") + dayFocused(pers)->objectName());
  dayKeys(dayFocused(pers), QStringLiteral("100"));
  QTest::keyClick(dayFocused(pers), Qt::Key_Return);
  daySay(QStringLiteral("after wage type: ") + dayDump(pers));
  dayType(pers, ":le_betrag", QStringLiteral("3000,00"));
  QTest::keyClick(dayFocused(pers), Qt::Key_Return);
  daySay(QStringLiteral("after amount: ") + dayDump(pers));
  dayClick(pers, QStringLiteral("Schließen"));
  QTest::qWait(50);
}

void dayCheck(tevqKesa *k) {
  dayMenu(k, QStringLiteral("Extras"), QStringLiteral("Kontrolle (gesamte Abrechnung)"));
  QWidget *check = dayWindow("tevqKesaK");
  QTest::qWait(300);
  daySay(QStringLiteral("check: ") + dayTexts(check).simplified().left(3000));
  dayClick(check, QStringLiteral("Schließen"));
  QTest::qWait(50);
}

// The tree item whose first column (or any column) holds the text.
QTreeWidgetItem *dayItem(QTreeWidget *tree, const QString &text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    for (int c = 0; c < (*it)->columnCount(); ++c)
      if ((*it)->text(c).contains(text)) return *it;
  return nullptr;
}

QString dayTree(QTreeWidget *tree) {
  QStringList rows;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    QStringList cols;
    for (int c = 0; c < (*it)->columnCount(); ++c) cols << (*it)->text(c);
    rows << cols.join(QLatin1Char('|'));
  }
  return rows.join(QStringLiteral(" / "));
}

// Double-clicks the cell, types over it and ends the entry with Return.
void dayCell(QTableWidget *t, int row, int col, const QString &text) {
  const QRect r = t->visualRect(t->model()->index(row, col));
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
  QWidget *editor = QApplication::focusWidget();
  if (!editor || editor == t) dayFail(QStringLiteral("cell %1,%2 does not open").arg(row).arg(col));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  dayKeys(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
}

void dayTab(QWidget *w, const QString &text) {
  for (QTabBar *t : w->findChildren<QTabBar *>()) {
    if (!t->isVisible()) continue;
    for (int i = 0; i < t->count(); ++i)
      if (dayPlain(t->tabText(i)) == dayPlain(text)) {
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
        QTest::qWait(20);
        return;
      }
  }
  dayFail(QStringLiteral("no tab ") + text);
}

void dayCompany(tevqKesa *k) {
  dayMenu(k, QStringLiteral("Bearbeiten"), QStringLiteral("Firma"));
  QWidget *firma = dayWindow("tevqKesaFirma");
  QTest::qWait(100);
  dayChoose(firma, ":cbx_rf", QStringLiteral("(171-01)"));
  daySay(QStringLiteral("company: ") + dayDump(firma));
  // The health insurer and the accident insurer of the shipped tables.
  dayTab(firma, QStringLiteral("Krankenkassen"));
  dayExpect("tevqKesaKkBgBvNew", [](QDialog *d) {
    dayType(d, ":le_bn", QStringLiteral("99999901"));
    QTest::keyClick(dayFocused(d), Qt::Key_Tab);
    daySay(QStringLiteral("health insurer: ") + dayDump(d));
    if (dayShown(d, ":le_name").isEmpty()) dayType(d, ":le_name", QStringLiteral("Ersatzkasse"));
    dayClick(d, QStringLiteral("Übernehmen"));
  });
  dayClick(firma, QStringLiteral("Neu"));
  for (QTreeWidget *t : firma->findChildren<QTreeWidget *>())
    if (t->isVisible()) {
      daySay(QStringLiteral("insurers: ") + dayTree(t));
      QTreeWidgetItem *it = dayItem(t, QStringLiteral("Ersatzkasse"));
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(it).center());
    }
  dayExpect("tevqKesaFirmaListEntry", [](QDialog *d) {
    dayType(d, ":le_u1_erst", QStringLiteral("80"));
    dayClick(d, QStringLiteral("Übernehmen"));
  });
  dayClick(firma, QStringLiteral("Ändern"));
  // The salary's wage type comes with the company.
  dayTab(firma, QStringLiteral("Lohnarten"));
  for (QTreeWidget *t : firma->findChildren<QTreeWidget *>())
    if (t->isVisible()) daySay(QStringLiteral("wage types: ") + dayTree(t));
  dayTab(firma, QStringLiteral("Berufsgenossenschaften"));
  dayExpect("tevqKesaFirmaListEntry", [](QDialog *d) {
    dayType(d, ":le_bn", QStringLiteral("15087927"));
    dayType(d, ":le_unr", QStringLiteral("120600874536001"));
    QTest::keyClick(dayFocused(d), Qt::Key_Tab);
    daySay(QStringLiteral("accident insurer: ") + dayDump(d));
    for (QTreeWidget *t : d->findChildren<QTreeWidget *>())
      daySay(QStringLiteral("  tree: ") + dayTree(t).left(1500));
    dayClick(d, QStringLiteral("Zeile neu"));
    auto *t = d->findChild<QTableWidget *>();
    const char *row[] = {"1", "0100", "15087927"};
    for (int c = 0; c < 3; ++c) dayCell(t, 0, c, QString::fromLatin1(row[c]));
    // The standard position is ticked in its cell.
    t->setCurrentCell(0, 3);
    QTest::keyClick(t, Qt::Key_Space);
    QStringList cells;
    for (int c = 0; c < 3; ++c) cells << (t->item(0, c) ? t->item(0, c)->text() : QStringLiteral("-"));
    cells << (t->item(0, 3) && t->item(0, 3)->checkState() == Qt::Checked ? QStringLiteral("ticked")
                                                                          : QStringLiteral("not ticked"));
    daySay(QStringLiteral("  hazard tariff: ") + cells.join(QLatin1Char('|')));
    dayClick(d, QStringLiteral("Übernehmen"));
  });
  dayClick(firma, QStringLiteral("Neu"));
  for (QTreeWidget *t : firma->findChildren<QTreeWidget *>())
    if (t->isVisible()) daySay(QStringLiteral("accident insurers: ") + dayTree(t));
  dayClick(firma, QStringLiteral("OK"));
  QTest::qWait(50);
}

void dayRun(tevqKesa *k) {
  dayExpect("tevqKesaRun", [](QDialog *d) {
    QTest::qWait(300);
    daySay(QStringLiteral("run dialog: %1").arg(dayShown(d, ":le_k_result")));
    // Notices are read and set aside; then the final run of the month.
    dayClick(d, QStringLiteral("Hinweise ignorieren"));
    dayClick(d, QStringLiteral("endgültige Abrechnung für diesen Monat (einmalig)"));
    dayType(d, ":le_return_mail", QStringLiteral("lohn@tagesfirma.example"));
    dayAnswer("Ja");
    dayExpect("tevqKesaRunSend", [](QDialog *send) {
      daySay(QStringLiteral("send: ") + dayTexts(send).simplified());
      dayClick(send, QStringLiteral("Übertragung starten"));
    });
    dayClick(d, QStringLiteral("Auswerten"));
  });
  dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Abrechnung erstellen (Datenübertragung)"));
  if (!g_service->waitForAnswers(1, 30000)) dayFail(QStringLiteral("the service has no run"));
  for (const std::string &e : g_service->errors())
    daySay(QStringLiteral("service refused: ") + QString::fromStdString(e));
  for (const std::string &p : g_service->packages())
    daySay(QStringLiteral("service answered: ") + QString::fromStdString(fs::path(p).filename().string()));
}

void dayImport(tevqKesa *k) {
  if (g_service->packages().empty()) dayFail(QStringLiteral("no list package to import"));
  const QString file = QString::fromLocal8Bit(g_service->packages().front().c_str());
  dayExpect("tevqKesaImp", [file](QDialog *d) {
    dayType(d, "Dateiname:", file);
    QTest::keyClick(dayFocused(d), Qt::Key_Return);
    daySay(QStringLiteral("import: %1; buttons: %2").arg(dayDump(d), dayButtons(d)));
    dayClick(d, QStringLiteral("Importieren"));
  });
  dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Daten von t.e.v. importieren"));
}

void dayLists(tevqKesa *k) {
  dayMenu(k, QStringLiteral("Extras"), QStringLiteral("Listen und Dokumente"));
  QWidget *lv = dayWindow("tevqKesaLV");
  QTest::qWait(200);
  auto *tree = lv->findChild<QTreeWidget *>();
  daySay(QStringLiteral("lists: ") + dayTree(tree));
  QTreeWidgetItem *slip = dayItem(tree, QStringLiteral("Verdienstabrechnung Meier"));
  if (!slip) dayFail(QStringLiteral("no pay slip in the lists window"));
  for (QTreeWidgetItem *p = slip->parent(); p; p = p->parent()) p->setExpanded(true);
  tree->scrollToItem(slip);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(slip).center());
  dayClick(lv, QStringLiteral("Öffnen"));
  if (!QTest::qWaitFor([] { return fs::exists(g_paths.record + ".rc"); }, 20000))
    dayFail(QStringLiteral("the PDF viewer did not get the pay slip"));
  QTest::qWait(100);
  daySay(QStringLiteral("viewer: qpdf --check gives %1")
             .arg(QString::fromStdString(ke_read_file(g_paths.record + ".rc")).trimmed()));
  dayClick(lv, QStringLiteral("Schließen"));
  QTest::qWait(50);
}

void dayNextPeriod(tevqKesa *k) {
  // The returned results of the run are not read in yet: asked first.
  dayAnswer("Ja, fortsetzen");
  dayExpect("tevqKesaZR", [](QDialog *d) {
    daySay(QStringLiteral("new period: ") + dayDump(d));
    dayClick(d, QStringLiteral("Anlegen"));
  });
  dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Neu Abrechnungszeitraum"));
  daySay(QStringLiteral("current period: %1 %2/%3")
             .arg(k->state()->currentFkn())
             .arg(k->state()->currentMo())
             .arg(k->state()->currentYear()));
}

}  // namespace

TEST(ClerkDay, NewCompanyEmployeeRunListsAndNextPeriod) {
  QElapsedTimer clock;
  clock.start();
  KeAppEnv env;
  ASSERT_TRUE(env.writeSample());
  dayRecorder(env);
  g_paths.data = env.dataDir();
  g_dayLog = env.dir().file("day.log");
  g_paths.program = env.dir().file("program");
  g_paths.answers = env.dir().file("service-answers");
  GTEST_FLAG_SET(death_test_style, "fast");
  ke_main_hooks h;
  h.shown = [](tevqKesa *k) {
    QTimer::singleShot(150000, k, [] { dayFail(QStringLiteral("the day takes longer than 150 s")); });
    QTimer::singleShot(0, k, [k] {
      daySettings(k);
      dayNewCompany(k);
      dayCompany(k);
      dayNewEmployee(k);
      dayCheck(k);
      dayRun(k);
      dayImport(k);
      dayLists(k);
      dayNextPeriod(k);
      if (!g_steps.empty()) dayFail(QStringLiteral("window %1 never came").arg(g_steps.front().cls));
      dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Beenden"));
    });
  };
  auto child = [&h] {
    // The stand-in runs in the child: threads do not survive the fork.
    g_service = new KeServiceStandIn(KeAppEnv::programDir() + "/tev.key", g_paths.answers);
    if (!g_service->ok()) _exit(6);
    dayProgramDir(g_service->url());
    tevq_setExecHook(dayExec);
    ke_app_run_main({"-o", g_paths.program, "-O", g_paths.data}, &h);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
  const std::string day = ke_read_file(g_dayLog);
  fprintf(stderr, "%s", day.c_str());
  auto said = [&day](const char *line) { return day.find(line) != std::string::npos; };
  EXPECT_TRUE(said("proposed number: 000101\n"));
  EXPECT_TRUE(said("current company: 101 1/2025\n"));
  EXPECT_TRUE(said("\ncheck: "));
  EXPECT_FALSE(said("Fehler ")) << "the control check shows errors";
  EXPECT_TRUE(said("service answered: 000101_202501_1.ke2\n"));
  EXPECT_TRUE(said("viewer: qpdf --check gives 0\n"));
  EXPECT_TRUE(said("current period: 101 2/2025\n"));
  EXPECT_TRUE(said("menu: Datei > Beenden\n"));
  // The pay slip the viewer got is the stand-in's for the employee.
  std::string text;
  EXPECT_EQ(ke_run("pdftotext -layout '" + g_paths.record + ".pdf' -", &text), 0);
  for (const char *want : {"Testausdruck \xe2\x80\x93 keine Lohnberechnung", "Tagesfirma GmbH",
                           "1 Meier, Moritz", "100 Gehalt:", "3.000,00 EUR"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;

  // Started again, the program opens the new company in its next period.
  g_day.clear();
  ke_write_file(g_dayLog, "");
  ke_main_hooks again;
  again.shown = [](tevqKesa *k) {
    QTimer::singleShot(60000, k, [] { dayFail(QStringLiteral("the second start takes longer than 60 s")); });
    QTimer::singleShot(0, k, [k] {
      daySay(QStringLiteral("started again: %1 %2/%3")
                 .arg(k->state()->currentFkn())
                 .arg(k->state()->currentMo())
                 .arg(k->state()->currentYear()));
      dayMenu(k, QStringLiteral("Datei"), QStringLiteral("Beenden"));
    });
  };
  auto second = [&again] {
    tevq_setExecHook(dayExec);
    ke_app_run_main({"-o", g_paths.program, "-O", g_paths.data}, &again);
  };
  EXPECT_EXIT(second(), ::testing::ExitedWithCode(0), "");
  const std::string again_day = ke_read_file(g_dayLog);
  fprintf(stderr, "%s", again_day.c_str());
  EXPECT_NE(again_day.find("started again: 101 2/2025\n"), std::string::npos);
  fprintf(stderr, "the day took %lld ms\n", static_cast<long long>(clock.elapsed()));
}
