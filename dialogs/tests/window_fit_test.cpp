// The settings dialog as a person sees it: every page, reached by its tab, at
// the test font and at 11 pt, has no two visible widgets over each other and
// no caption narrower than its text; so too the framework's own boxes.

#include <QCoreApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "dialogs_fixture.h"
#include "ke_gui_app.h"
#include "ke_window_fit.h"
#include "tevqKesaAbout.h"
#include "tevqKesaAskDialog.h"
#include "tevqKesaConfig.h"
#include "tevqKesaInfo.h"
#include "tevqKesaInfoDialog.h"
#include "tevqKesaStdDialog.h"
#include "tevqKesaTextEdit.h"
#include "tevQTextEdit.h"

namespace {

class WindowFitTest : public DialogsTest {};

std::string settingsPageFaults(keFakeKesa *kesa, KeFitCheck what) {
  kesa->setOnlineHelp(true);
  tevqKesaConfig dlg(kesa);
  dlg.show();
  QTabBar *bar = dlg.tabWidget()->tabBar();
  std::string faults;
  for (int i = 0; i < bar->count(); ++i) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    EXPECT_EQ(dlg.tabWidget()->currentIndex(), i);
    const std::string f = ke_window_fault_text(&dlg, what);
    if (!f.empty()) faults += "page \"" + bar->tabText(i).toStdString() + "\":\n" + f;
  }
  dlg.hide();
  return faults;
}

// Clicks the tab of the given title as a person does; false when there is
// none or its page does not come up.
bool clickSettingsTab(tevqKesaConfig &dlg, const QString &title) {
  QTabBar *bar = dlg.tabWidget()->tabBar();
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->tabText(i) != title) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    return dlg.tabWidget()->currentIndex() == i;
  }
  return false;
}

}  // namespace

TEST_F(WindowFitTest, SettingsPagesAtTheTestFont) {
  const std::string faults = settingsPageFaults(kesa, KeFitCheck::All);
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(WindowFitTest, SettingsPagesAt11Points) {
  KeAppFontSize big(11);
  const std::string faults = settingsPageFaults(kesa, KeFitCheck::Captions);
  EXPECT_TRUE(faults.empty()) << faults;
}

// A button text longer than the box's places widens its place and the box.
TEST_F(WindowFitTest, AskBoxGivesLongButtonTextsTheirRoom) {
  const std::string faults = ke_window_fit_both([] {
    return std::make_unique<tevqKesaAskDialog>(
        nullptr, "Ja, manuell bearbeiten", "Nein, Abbrechen", nullptr, 2,
        "Soll der Auftrag manuell bearbeitet werden?", true);
  });
  EXPECT_TRUE(faults.empty()) << faults;
}

// A long question or message reads whole, at the test font and at 11 pt in
// families of other metrics too: its text box does not scroll, and the box,
// frame included, lies on the screen's area.
TEST_F(WindowFitTest, BoxesGrowWithTheirText) {
  const char *question =
      "<qt>Sie haben die endgültige Abrechnung für 01.2025 noch nicht eingelesen. Die "
      "Abrechnungsdaten (.ke2 Datei) haben Sie per E-Mail oder über das tevPortal erhalten und "
      "beinhalten wichtige Informationen, die für den nächsten Monat notwendig sind.<p>Trotzdem "
      "Monat 02.2025  anlegen?</qt>";
  const std::string message =
      std::string("<qt>") + question + " " + question + " " + question + "</qt>";
  for (const KeReadAt &at : kKeReadAt) {
    SCOPED_TRACE(ke_read_at_name(at));
    KeAppFontSize font(at.pointSize, at.family);
    tevqKesaAskDialog ask(nullptr, "Nein, Abbrechen", "Ja, fortsetzen", nullptr, 1, question, true);
    tevqKesaStdDialog std3(nullptr, 3, message.c_str(), true);
    tevqKesaStdDialog std1(nullptr, 1, question, false);
    for (QDialog *box : std::initializer_list<QDialog *>{&ask, &std3, &std1}) {
      box->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
      QTextEdit *text = box == &ask ? static_cast<QTextEdit *>(ask.textEdit())
                                    : static_cast<tevqKesaStdDialog *>(box)->textEdit();
      EXPECT_EQ(text->verticalScrollBar()->maximum(), 0)
          << box->metaObject()->className() << " " << box->size().width() << "x"
          << box->size().height();
      const std::string faults = ke_window_fault_text(box, KeFitCheck::All);
      EXPECT_TRUE(faults.empty()) << faults;
      box->hide();
    }
  }
}

TEST_F(WindowFitTest, FrameworkBoxes) {
  kesa->setOnlineHelp(true);
  const std::string faults = ke_windows_fit_both({
      {"about", [&] { return std::make_unique<tevqKesaAbout>(kesa); }},
      {"info", [&] { return std::make_unique<tevqKesaInfo>(kesa, QStringLiteral("Titel"), QStringLiteral("Ein Hinweis.")); }},
      {"info dialog", [&] {
         return std::make_unique<tevqKesaInfoDialog>(nullptr, kesa, QStringLiteral("Portalanmeldung erfolgreich"),
                                                     QStringLiteral("Die Anmeldung am Portal war erfolgreich."), false);
       }},
      {"std dialog", [] { return std::make_unique<tevqKesaStdDialog>(nullptr, 1, "Ein Hinweis.", true); }},
  });
  EXPECT_TRUE(faults.empty()) << faults;
}

// Every module name of the settings' module list whole, at the test font
// and at 11 pt: the list has no scroll bar across.
TEST_F(WindowFitTest, ModuleNamesReadWhole) {
  for (const double pt : {0.0, 11.0}) {
    SCOPED_TRACE(pt);
    std::unique_ptr<KeAppFontSize> big(pt > 0 ? new KeAppFontSize(pt) : nullptr);
    tevqKesaConfig dlg(kesa);
    dlg.show();
    ASSERT_TRUE(clickSettingsTab(dlg, QStringLiteral("Module")));
    QTreeWidget *list = nullptr;
    for (QTreeWidget *t : dlg.tabWidget()->currentWidget()->findChildren<QTreeWidget *>())
      if (t->headerItem()->text(0) == QStringLiteral("Modul")) list = t;
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), 20);
    std::set<std::string> cut;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      list->scrollToItem(list->topLevelItem(i));
      QCoreApplication::processEvents();
      for (const std::string &f : ke_value_faults(list)) cut.insert(f);
    }
    for (const std::string &f : cut) ADD_FAILURE() << f;
    dlg.hide();
  }
}

// The data-security page at 11 pt in families of other metrics too: the
// group box of the companies keeps its list and buttons below its title,
// however high the title's font makes it, and every text and value of the
// page is whole.
TEST_F(WindowFitTest, DataSecurityPageInEachFamilyAt11Points) {
  for (const KeTestFamily family : kKeTestFamilies) {
    SCOPED_TRACE(ke_test_family_name(family));
    KeAppFontSize size(11, family);
    tevqKesaConfig dlg(kesa);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(clickSettingsTab(dlg, QStringLiteral("Datensicherheit")));
    QCoreApplication::processEvents();
    const std::string faults = ke_window_fault_text(&dlg, KeFitCheck::All);
    EXPECT_TRUE(faults.empty()) << faults;
    dlg.hide();
  }
}
