// The real main program over a data directory whose company and employees
// an earlier version wrote (without state, company number and address of
// the company, street, postal code, town, birth date and tax class of the
// employees: that version did not ask for them). With the company window
// and the employee window open and only looked at, the program ends by the
// main window's close, by "Beenden" from the navigation window and, in a
// run mode, by "Pause", without a box and without a write; a change the
// clerk discards is asked once and stores nothing; a change kept is stored
// and the clerk is told what the employee still lacks. Each run is a child
// process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ke_app_env.h"
#include "ke_by_hand.h"
#include "ke_gui_app.h"
#include "ke_sample.h"
#include "ke_sample_child.h"
#include "ke_scripted_answers.h"
#include "tevqKesa.h"
#include "tevqKesaFirma.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaNav.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaState.h"

namespace {

// The files of the data directory's periods, by path.
std::map<std::string, std::string> earlierPeriodFiles(const KeAppEnv &env) {
  std::map<std::string, std::string> files;
  for (const auto &e : std::filesystem::recursive_directory_iterator(env.dataDir() + "/spool25"))
    if (e.is_regular_file()) files[e.path().string()] = ke_app_read(e.path().string());
  return files;
}

[[noreturn]] void earlierFail(const char *what) {
  fprintf(stderr, "failed: %s\n", what);
  fflush(stderr);
  _exit(7);
}

// What the clerk does before the program is ended.
enum class EarlierChange { None, CompanyDiscarded, HourlyRate };

struct EarlierWay {
  const char *name;
  bool runMode;
  EarlierChange change;
  int code;
  const char *said;  // what stderr shows, in order (a regular expression)
};

// The body of the child: both windows opened from the menu, every page of
// the company and the employees looked at, the change made, then the way
// out taken.
void earlierRun(tevqKesa *k, const EarlierWay &way) {
  ke_sample_child_menu_entry(k, QStringLiteral("Bearbeiten"), QStringLiteral("Firma"));
  auto *firma = qobject_cast<tevqKesaFirma *>(k->state()->firmaWindow());
  if (!firma) earlierFail("no company window");
  for (int i = 0; i < firma->tabWidget()->count(); ++i)
    if (!ke_click_tab(firma->tabWidget(), i)) earlierFail("company tab");
  ke_sample_child_menu_entry(k, QStringLiteral("Bearbeiten"), QStringLiteral("Personal"));
  auto *pers = qobject_cast<tevqKesaPers *>(k->state()->persWindow());
  if (!pers) earlierFail("no employee window");
  for (int i = 0; i < 100 && !pers->initialized(); ++i) QTest::qWait(10);
  auto *cur = static_cast<tevqKesaPersListTabListCurrent *>(
      pers->findChild<tevqKesaPersListTabListCurrent *>());
  if (!cur) earlierFail("no employee list");
  QWidget *stamm = static_cast<tevqKesaPersTab2Impl *>(pers->tabWidget())->sub(tevqKesaPersTab2Impl::kStamm);
  auto *rate = stamm->findChild<QLineEdit *>(QStringLiteral(":le_std_stdsatz"));
  for (int pnr : {1, 2, 1}) {
    if (!ke_click_row(cur->listView(), cur->listView()->indexFromItem(cur->findPnr(pnr))))
      earlierFail("employee row");
    QTest::qWait(0);
    if (!rate || !ke_open_tabs_of(rate)) earlierFail("the hourly rate's page");
  }
  if (way.change == EarlierChange::HourlyRate && !ke_type_into(rate, "15,50")) earlierFail("hourly rate");
  if (way.change == EarlierChange::CompanyDiscarded) {
    QWidget *page = firma->fieldPage("firma_allg");
    auto *tel = page ? page->findChild<QLineEdit *>(QStringLiteral(":le_tel")) : nullptr;
    if (!tel || !ke_open_tabs_of(tel) || !ke_type_into(tel, "089 4711")) earlierFail("telephone");
  }
  fprintf(stderr, "leaving\n");
  if (way.runMode) {
    // "Pause" waits for closed windows: each is closed by its own button.
    if (!ke_click_shown(firma, QStringLiteral("Schließen"))) earlierFail("company Schließen");
    if (!ke_click_shown(pers, QStringLiteral("Schließen"))) earlierFail("employee Schließen");
    QTest::qWait(0);
    ke_sample_child_menu_entry(k, QStringLiteral("Datei"), QStringLiteral("Pause"));
  } else if (std::string(way.name).find("Navigation") != std::string::npos) {
    ke_sample_child_menu_entry(k, QStringLiteral("Fenster"), QStringLiteral("Navigation"));
    auto *nav = qobject_cast<tevqKesaNav *>(k->state()->navWindow());
    if (!nav || !ke_type_into(nav->awField(), "ende")) earlierFail("navigation window");
    QTest::keyClick(nav->awField(), Qt::Key_Return);
  } else {
    k->close();  // the main window's close box
  }
  // The program ends once the event loop has it again (the child ends with
  // 9 after a minute otherwise).
}

class EarlierRecords : public ::testing::TestWithParam<EarlierWay> {
 protected:
  void SetUp() override {
    ke_sample_company c = ke_sample_default_company();
    c.earlier_form = true;
    ASSERT_TRUE(env.writeSample(c));
  }
  KeAppEnv env;
};

TEST_P(EarlierRecords, TheProgramEndsAsTheClerkLeftTheRecords) {
  const EarlierWay &way = GetParam();
  const auto before = earlierPeriodFiles(env);
  ASSERT_FALSE(before.empty());
  ke_main_hooks h = ke_sample_child_hooks([way](tevqKesa *k) { earlierRun(k, way); });
  auto child = [&] {
    KeScriptedAnswers answers;
    for (int i = 0; i < 3; ++i)
      answers.run([&answers, way](QDialog *d) {
        fprintf(stderr, "dialog: %s\n", answers.shown().back().text.toUtf8().constData());
        if (way.change == EarlierChange::CompanyDiscarded &&
            ke_press_button(d, QStringLiteral("Nein, verwerfen")))
          return d->result();
        return 0;
      });
    std::vector<std::string> args = {"-o", KeAppEnv::programDir(), "-O", env.dataDir()};
    if (way.runMode) args.insert(args.end(), {"-m", "E;100;01/2025"});
    ke_app_run_main(args, &h);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(way.code), way.said);
  const auto after = earlierPeriodFiles(env);
  ASSERT_EQ(after.size(), before.size());
  for (const auto &[path, bytes] : before) {
    // (The main file of employee 1: "0000010000p.xml".)
    const bool employee1 = path.size() > 15 && path.compare(path.size() - 15, 15, "0000010000p.xml") == 0;
    if (way.change == EarlierChange::HourlyRate && employee1)
      EXPECT_NE(after.at(path), bytes) << path << ": the rate stored";
    else
      EXPECT_EQ(after.at(path), bytes) << path;
  }
}

// No box after "leaving": nothing but lines without "dialog:" follow it.
constexpr const char *kEarlierNoWord = "leaving\n([^d]|d[^i]|di[^a])*$";

INSTANTIATE_TEST_SUITE_P(
    MainWindow, EarlierRecords,
    ::testing::Values(
        EarlierWay{"CloseBox", false, EarlierChange::None, 0, kEarlierNoWord},
        EarlierWay{"BeendenFromTheNavigation", false, EarlierChange::None, 0, kEarlierNoWord},
        EarlierWay{"PauseInARunMode", true, EarlierChange::None, 2, kEarlierNoWord},
        EarlierWay{"CloseBoxDiscardingACompanyChange", false, EarlierChange::CompanyDiscarded, 0,
            "leaving\n([^d]|d[^i]|di[^a])*dialog: [^\n]*Die Firmenstammdaten wurden ge.{1,2}ndert"
            "([^d]|d[^i]|di[^a])*$"},
        EarlierWay{"BeendenFromTheNavigationKeepingTheHourlyRate", false, EarlierChange::HourlyRate, 0,
            "leaving\n([^d]|d[^i]|di[^a])*dialog: Die Daten von 000001 [^\n]*wurden gespeichert."
            "\nNoch nicht angegeben: [^\n]*Geburtsdatum[^\n]*Steuerklasse"
            "([^d]|d[^i]|di[^a])*$"}),
    [](const ::testing::TestParamInfo<EarlierWay> &i) { return std::string(i.param.name); });

}  // namespace
