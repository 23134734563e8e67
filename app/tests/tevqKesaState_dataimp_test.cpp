// The main window's data-import commands over the real windows on the sample
// data directory (company 100, 01/2025, module "imp" on): a CSV file written
// here is recognised and imported through "Datei importieren", and
// "importierte Umsatzdaten/Fehlzeiten löschen" takes the turnovers back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ke_app_env.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_tempdir.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "personal_files.h"
#include "tev_xml2_desc.h"
#include "tevqKesaDataImp.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

// The fixture sets company 100 and January 2025 explicitly and switches the import module on, so
// that a test can call the menu commands directly and then count the result in the employee files.
class StateDataImp : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    ASSERT_TRUE(env.writeSample());
    s = ke_app_logged_in_state(env, ke_start_params());
    s->setCurrent(100, 2025, 1);
    s->syncCurrent(true);
    ASSERT_EQ(s->currentFkn(), 100);
    ASSERT_EQ(s->activateModule("imp", false, 100), 0);
  }
  // Imported turnovers of employee pnr as stored; -1 when it cannot be read.
  int importedTurnovers(int pnr) {
    // Month comes before year here, while setCurrent() takes the year first.
    const char *path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, 1, 2025, s->currentZrDir());
    // The file is parsed anew at each call, so the count shows what was stored and not what the
    // state holds in memory.
    ke_xml_personal *doc = personalParse(path, 100, st);
    if (!doc) return -1;
    int n = 0;
    for (xml2_list *u = doc->personal->ums_list; u; u = u->next)
      if (static_cast<l_xml2_el_personal_ums *>(u->v)->imp) ++n;
    ke_xml_personal_free(doc);
    return n;
  }

  KeAppEnv env;
  KeFixtureStack st;
  std::unique_ptr<tevqKesaState> s;
  // Shared by both commands of a test, so shown() keeps growing and the latest message is at
  // back().
  KeScriptedAnswers answers;
  KeTempDir dir;
};

TEST_F(StateDataImp, ImportThroughTheMenuAndDeleteAgain) {
  std::string csv = dir.file("umsatz.csv");
  {
    // Binary mode keeps the written CR LF line ends as they are on every platform.
    FILE *f = fopen(csv.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("U;1;100;1250,00;;;;\r\nU;2;100;12,34;;;;\r\n", f);
    fclose(f);
  }
  bool recognised = false, accepted = false;
  // Capturing by reference works because the lambda runs during on_data_imp_imp(), while these
  // locals are alive.
  answers.run([&](QDialog *d) {
    auto *dlg = qobject_cast<tevqKesaDataImp *>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return 0;
    dlg->fnameField()->setText(QString::fromLocal8Bit(csv.c_str()));
    dlg->open();
    // A negative index counts as not recognised; imp() is then skipped and the checks below report
    // it.
    recognised = dlg->currentFilter() >= 0;
    if (recognised) dlg->imp();
    accepted = dlg->result() == QDialog::Accepted;
    return dlg->result();
  });
  answers.answer(0);  // "Datenimport erfolgreich"
  s->on_data_imp_imp();
  EXPECT_TRUE(recognised);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(answers.pending(), 0u);
  // Checked with ASSERT so that back() is never called on an empty list.
  ASSERT_GE(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown().back().title, QStringLiteral("Datenimport erfolgreich"));
  EXPECT_TRUE(answers.shown().back().text.contains(QStringLiteral("2 Umsätze importiert")))
      << answers.shown().back().text.toStdString();
  EXPECT_EQ(importedTurnovers(1), 1);
  EXPECT_EQ(importedTurnovers(2), 1);

  answers.press(QStringLiteral("Ja, löschen")).answer(0);
  s->on_data_imp_del();
  EXPECT_EQ(answers.pending(), 0u);
  EXPECT_EQ(answers.shown().back().title, QStringLiteral("Löschen Import-Umsätze"));
  // One imported turnover each for employees 1 and 2 gives 2 turnovers for 2 persons.
  EXPECT_TRUE(answers.shown().back().text.contains(
      QStringLiteral("Es wurden 2 Umsätze bei 2 Personen gelöscht.")))
      << answers.shown().back().text.toStdString();
  // Zero, not -1, also shows that the employee file can still be read after the deletion.
  EXPECT_EQ(importedTurnovers(1), 0);
  EXPECT_EQ(importedTurnovers(2), 0);
}

}  // namespace
