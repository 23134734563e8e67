// Two clerks on one employee: while clerk 1's window shows the employee,
// another program (clerk 2, a child process) changes the street and saves.
// Clerk 1 types a telephone number and changes employee: the save is
// refused with a German message naming who changed it when, clerk 2's
// street stays on disk, and clerk 1 chooses what becomes of the form.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <pwd.h>
#include <sstream>
#include <string>

#include "ke_employee_fixture.h"
#include "ke_person_actions.h"
#include "ke_xml_personal.h"
#include "pers_userdata.h"
#include "personal_files.h"
#include "tev_file_stamp.h"
#include "tev_xml2_cel.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPers.h"
#include "tevqKesaPersListTabListCurrent.h"
#include "tevqKesaPersTab2Impl.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

std::string conflict_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PersConflict : public EmployeeYearTest {
 protected:
  void SetUp() override {
    EmployeeYearTest::SetUp();
    for (int pnr : {1, 2}) {
      l_xml2_el_personal *p = company.addEmployee(pnr, pnr == 1 ? "<i>Albers</i> & Co" : "Berger", "Anna");
      ke_fixture_set(&p->adr->str, "Alte Str. 1");
    }
    writePeriod(2025, 2);
    open();
    click(2);
    click(1);
  }
  // The field of the master-data pages, its page brought to the front as a
  // person opens it.
  QLineEdit *field(const char *name) const {
    auto *f = tab()->sub(tevqKesaPersTab2Impl::kStamm)->findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(f, nullptr) << name;
    if (f) EXPECT_TRUE(ke_open_tabs_of(f)) << name;
    return f;
  }
  // A click on the employee's row in the list, as a person changes employee.
  void click(int pnr) { ke_person_click_row(current()->listView(), row(pnr)); }
  int shownPnr() const { return win->currentPnr(); }
  // Clerk 2's program reads the employee, gives the street and saves.
  int otherSavesStreet(const char *street) {
    const std::string path = file(SPOOL_FT_PERSONAL, 1);
    const pid_t pid = fork();
    if (pid == 0) {
      tev_file_stamp stamp;
      ke_xml_personal *doc = personalParseStamped(path.c_str(), 100, &stamp, st);
      if (!doc || !doc->personal) _exit(2);
      ke_fixture_set(&doc->personal->adr->str, street);
      _exit(savePersonalXMLChecked(doc->personal, path.c_str(), 100, nullptr, &stamp, st));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string storedAdr(char *tev_xml2_cel_adr::*f) {
    l_xml2_el_personal *p = stored(file(SPOOL_FT_PERSONAL, 1));
    std::string v = p && p->adr && p->adr->*f ? p->adr->*f : "";
    l_xml2_el_personal_free(p);
    return v;
  }
};

TEST_F(PersConflict, SaveAfterAnotherClerksChangeAsksAndLosesNothing) {
  struct Case {
    const char *button;
    const char *formStreet, *formTel;  // what the form shows afterwards
    const char *savedTel;              // in the file after the next change of employee
  } cases[] = {
      {"Neu laden, Eingaben behalten", "Neue Str. 2", "089 1234", "089 1234"},
      {"Verwerfen und neu laden", "Neue Str. 2", "", ""},
      {"Zur\xfc" "ck zum Formular", "Alte Str. 1", "089 1234", nullptr},
  };
  const struct passwd *pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    if (shownPnr() != 1) click(1);
    ASSERT_EQ(shownPnr(), 1);
    ASSERT_EQ(field(":le_str")->text(), QStringLiteral("Alte Str. 1"));
    ASSERT_EQ(otherSavesStreet("Neue Str. 2"), 0);
    const std::string theirs = conflict_bytes(file(SPOOL_FT_PERSONAL, 1));

    ASSERT_TRUE(ke_type_into(field(":le_tel"), "089 1234"));
    const size_t boxes = answers.shown().size();
    answers.press(QString::fromLatin1(c.button));
    click(2);
    ASSERT_EQ(answers.shown().size(), boxes + 1);
    const auto &box = answers.shown().back();
    EXPECT_TRUE(box.text.contains(QStringLiteral("in einem anderen Programm geändert, von Benutzer \"") +
                                  QString::fromLatin1(pw->pw_name) + QStringLiteral("\" am ")))
        << box.text.toStdString();
    // The name as stored: the question's rich text holds its markup characters escaped.
    EXPECT_TRUE(box.text.contains(QStringLiteral("000001 &lt;i&gt;Albers&lt;/i&gt; &amp; Co, Anna")))
        << box.text.toStdString();
    // Clerk 2's version is on disk as written; clerk 1 stays on the employee.
    EXPECT_EQ(conflict_bytes(file(SPOOL_FT_PERSONAL, 1)), theirs);
    EXPECT_EQ(shownPnr(), 1);
    EXPECT_EQ(field(":le_str")->text().toStdString(), c.formStreet);
    EXPECT_EQ(field(":le_tel")->text().toStdString(), c.formTel);
    EXPECT_EQ(errs.texts.size(), 0u);

    click(2);
    if (c.savedTel) {
      // After reloading the next change of employee saves (or has nothing
      // to save) without overwriting the street.
      EXPECT_EQ(answers.shown().size(), boxes + 1);
      EXPECT_EQ(shownPnr(), 2);
      EXPECT_EQ(storedAdr(&tev_xml2_cel_adr::str), "Neue Str. 2");
      EXPECT_EQ(storedAdr(&tev_xml2_cel_adr::tel), c.savedTel);
    } else {
      // Without reloading the form's save is refused again (the box is
      // cancelled); the form still holds the entries.
      EXPECT_EQ(answers.shown().size(), boxes + 2);
      EXPECT_EQ(shownPnr(), 1);
      EXPECT_EQ(conflict_bytes(file(SPOOL_FT_PERSONAL, 1)), theirs);
      EXPECT_EQ(field(":le_tel")->text(), QStringLiteral("089 1234"));
      answers.press(QStringLiteral("Verwerfen und neu laden"));
      click(2);
    }
    // The next case starts from the old street again, written by this
    // program as clerk 2 would.
    click(1);
    ASSERT_EQ(shownPnr(), 1);
    ASSERT_TRUE(ke_type_into(field(":le_str"), "Alte Str. 1"));
    ASSERT_TRUE(ke_type_into(field(":le_tel"), ""));
    click(2);
    ASSERT_EQ(storedAdr(&tev_xml2_cel_adr::str), "Alte Str. 1");
    click(1);
  }
}

// The other program removed the employee's file: the clerk is told so and
// makes it anew from the form at the next change of employee, or drops the
// entries and the window closes without writing it.
TEST_F(PersConflict, EmployeeRemovedMeanwhileIsMadeAnewOrDropped) {
  const std::string path = file(SPOOL_FT_PERSONAL, 1);
  for (const char *button : {"Neu anlegen", "Verwerfen"}) {
    SCOPED_TRACE(button);
    if (shownPnr() != 1) click(1);
    ASSERT_EQ(shownPnr(), 1);
    const pid_t pid = fork();
    if (pid == 0) _exit(unlink(path.c_str()));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(exists(path));
    const bool anew = std::string(button) == "Neu anlegen";
    ASSERT_TRUE(ke_type_into(field(":le_tel"), anew ? "089 1234" : "089 5678"));
    answers.press(QString::fromLatin1(button));
    const size_t boxes = answers.shown().size();
    click(2);
    ASSERT_EQ(answers.shown().size(), boxes + 1);
    for (const QString told : {QStringLiteral("000001 &lt;i&gt;Albers&lt;/i&gt; &amp; Co, Anna"),
                               QStringLiteral("in einem anderen Programm gelöscht")})
      EXPECT_TRUE(answers.shown().back().text.contains(told))
          << answers.shown().back().text.toStdString();
    EXPECT_EQ(shownPnr(), 1);
    EXPECT_FALSE(exists(path));
    if (anew) {
      EXPECT_EQ(field(":le_tel")->text(), QStringLiteral("089 1234"));
      click(2);
      EXPECT_EQ(shownPnr(), 2);
      EXPECT_EQ(storedAdr(&tev_xml2_cel_adr::tel), "089 1234");
      EXPECT_EQ(storedAdr(&tev_xml2_cel_adr::str), "Alte Str. 1");
    } else {
      // The form shows the record as it was read (made anew before).
      EXPECT_EQ(field(":le_tel")->text(), QStringLiteral("089 1234"));
      EXPECT_TRUE(win->close());
      EXPECT_FALSE(exists(path));
    }
    EXPECT_EQ(answers.shown().size(), boxes + 1);
    EXPECT_EQ(errs.texts.size(), 0u);
  }
}

}  // namespace
