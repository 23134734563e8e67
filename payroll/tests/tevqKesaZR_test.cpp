// The new-period dialog: the proposal after the company's last period, the
// field ranges and the refusals of an existing period, a missing previous
// period and a year beyond the program version.

#include <filesystem>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "ke_by_hand.h"
#include "ke_tempdir.h"
#include "ke_today.h"
#include "ke_zr_dialog_fixture.h"
#include "ke_window_fit.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaZR.h"

namespace {

class NewPeriodDialog : public KeZrDialogTest {
 protected:
  // The month and year the dialog proposes.
  std::string proposal(int fkn) {
    tevqKesaZR dlg(nullptr, &kesa, fkn);
    QTest::qWait(0);
    return dlg.monthField()->valLatin1() + "." + dlg.yearField()->valLatin1();
  }
  // Types the period and presses "A&nlegen": the message shown ("" when
  // accepted) and, when accepted, the chosen period.
  std::string choose(int fkn, const char *mo, const char *year, int *chosenMo = nullptr,
                     int *chosenYear = nullptr) {
    KeScriptedAnswers answers;
    tevqKesaZR dlg(nullptr, &kesa, fkn);
    dlg.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::qWait(0);
    ke_type_into(dlg.monthField(), QString::fromLatin1(mo));
    ke_type_into(dlg.yearField(), QString::fromLatin1(year));
    EXPECT_TRUE(ke_click_shown(&dlg, QStringLiteral("Anlegen")));
    if (chosenMo) *chosenMo = dlg.month();
    if (chosenYear) *chosenYear = dlg.year();
    if (answers.shown().empty()) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      return "";
    }
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(dlg.month(), 0);
    return texts(answers)[0];
  }
};

TEST_F(NewPeriodDialog, WindowFitsItsTexts) {
  period(2025, 1);
  kesa.setOnlineHelp(true);
  const std::string faults =
      ke_window_fit_both([&] { return std::make_unique<tevqKesaZR>(nullptr, &kesa, kFkn); });
  EXPECT_TRUE(faults.empty()) << faults;
}

// The window is as wide as its title needs: the title bar shows "Neu
// Abrechnungszeitraum - t.e.v. KesaOnline" whole, at 8 and at 11 pt.
TEST_F(NewPeriodDialog, TitleIsWhole) {
  period(2025, 1);
  for (int points : {8, 11}) {
    SCOPED_TRACE(points);
    KeAppFontSize size(points);
    tevqKesaZR dlg(nullptr, &kesa, kFkn);
    ASSERT_TRUE(ke_show_window(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Neu Abrechnungszeitraum - t.e.v. KesaOnline"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The title, the window icon and three buttons of a title bar.
    EXPECT_GE(dlg.width(), fm.horizontalAdvance(dlg.windowTitle()) + 4 * fm.height());
    // Both buttons stay inside, clear of each other.
    QAbstractButton *cancel = ke_shown_button(&dlg, QStringLiteral("Abbrechen"));
    QAbstractButton *ok = ke_shown_button(&dlg, QStringLiteral("Anlegen"));
    ASSERT_TRUE(cancel && ok);
    const QRect okAt(ok->mapTo(&dlg, QPoint()), ok->size());
    const QRect cancelAt(cancel->mapTo(&dlg, QPoint()), cancel->size());
    EXPECT_TRUE(dlg.rect().contains(okAt));
    EXPECT_TRUE(dlg.rect().contains(cancelAt));
    EXPECT_FALSE(okAt.intersects(cancelAt));
  }
}

TEST_F(NewPeriodDialog, ProposesTheMonthAfterTheLastPeriod) {
  period(2024, 11);
  period(2024, 12);
  EXPECT_EQ(proposal(kFkn), "01.2025");
  period(2024, 13);  // a further period after December leads to January as well
  EXPECT_EQ(proposal(kFkn), "01.2025");
  period(2025, 1);
  EXPECT_EQ(proposal(kFkn), "02.2025");
  // A company without periods: today's month, but never one after the last
  // year this version pays.
  {
    KeToday today(2025, 3, 15);
    EXPECT_EQ(proposal(999), "03.2025");
  }
  KeToday later(2026, 12, 28);
  EXPECT_EQ(proposal(999), "12.2025");
}

TEST_F(NewPeriodDialog, RefusalsInTheirOrder) {
  period(2025, 1);
  period(2025, 2);
  const struct {
    const char *mo, *year;
    const char *message;  // part of the message shown
  } cases[] = {
      {"0", "2025", "Feldwert darf nicht kleiner als 1 sein!"},
      {"31", "2025", "Feldwert darf nicht größer als 30 sein!"},
      {"", "2025", "Monat? darf nicht leer sein."},  // "Das Feld „Monat“ …" read as Latin-1
      {"3", "1999", "Feldwert darf nicht kleiner als 2000 sein!"},
      {"2", "2025", "Dieser Zeitraum ist bereits angelegt!"},
      {"4", "2025", "Vormonat (03.2025) ist nicht angelegt!"},
      {"1", "2024", "Vormonat (12.2023) ist nicht angelegt!"},
      // January follows the last month of the year before (here 02/2025).
      {"1", "2026", "Die Abrechnung 01.2026 kann mit dieser Programmversion"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.mo) + "." + c.year);
    const std::string shown = choose(kFkn, c.mo, c.year);
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
  }
  int mo = 0, year = 0;
  EXPECT_EQ(choose(kFkn, "3", "2025", &mo, &year), "");
  EXPECT_EQ(year * 100 + mo, 202503);
}

TEST_F(NewPeriodDialog, NewCompanyAnyPeriodUpToTheVersionLimit) {
  int mo = 0, year = 0;
  EXPECT_EQ(choose(4711, "12", "2025", &mo, &year), "");
  EXPECT_EQ(year * 100 + mo, 202512);
  EXPECT_EQ(choose(4711, "07", "2021", &mo, &year), "");
  EXPECT_EQ(year * 100 + mo, 202107);

  const std::string shown = choose(4711, "1", "2026");
  EXPECT_NE(shown.find("Die Abrechnung 01.2026 kann mit dieser Programmversion (25.0.4) nicht "
                       "angelegt werden. Die Version unterstützt nur Abrechnungen bis Ende 2025."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("wählen Sie ggf. den Zeitraum 12.2025."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Bitte laden Sie sich, sobald verfügbar, die Version 26.x.x"),
            std::string::npos)
      << shown;
}

// Where the installation's settings name no download page, the refusal says
// whom to ask instead of showing an empty address (a page set is named:
// below).
TEST_F(NewPeriodDialog, WithoutADownloadPageTheRefusalSaysWhomToAsk) {
  const std::string shown = choose(4711, "12", "2026");
  EXPECT_EQ(shown.find("unter ."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("aus dem Internet unter"), std::string::npos) << shown;
  EXPECT_NE(shown.find("keine Download-Adresse eingetragen: Bitte fragen Sie den Administrator "
                       "Ihrer Installation bzw. t.e.v. nach der neuen Version."),
            std::string::npos)
      << shown;
}

TEST_F(NewPeriodDialog, VersionLimitForAKnownCompanyNamesTheDownloadPage) {
  ke_write_file(std::string(kesa.keHome()) + "/etc/kesa.ini",
                "[services]\nDOWNLOAD_PAGE=https://download.example/kesa\n");
  period(2025, 11);
  period(2025, 12);
  const std::string shown = choose(kFkn, "01", "2026");
  EXPECT_NE(shown.find("Die Abrechnung 01.2026 kann"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Probeabrechnung"), std::string::npos) << shown;
  EXPECT_NE(shown.find("aus dem Internet unter https://download.example/kesa."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Administrator"), std::string::npos) << shown;
}

// A program folder laid out as the package lays it (etc/kesa.ini a link to
// the settings outside it): a new version comes as a new package, which
// "Programm aktualisieren" cannot install; the refusal says so, names the
// download page where one is set and otherwise the settings file as the
// administrator finds it (it named "etc/kesa.ini" and advised the update).
TEST_F(NewPeriodDialog, InAPackageInstallationTheRefusalSaysANewPackageComes) {
  const std::string etc = std::string(kesa.keHome()) + "/etc";
  const std::string settings = kesa.dir().file("etc-kesa/kesa.ini");
  ASSERT_TRUE(ke_write_file(settings, "[crypt]\n"));
  std::filesystem::remove(etc + "/kesa.ini");
  std::filesystem::create_symlink(settings, etc + "/kesa.ini");
  std::string shown = choose(4711, "12", "2026");
  EXPECT_NE(shown.find("Diese Installation stammt aus einem Paket der Paketverwaltung des "
                       "Systems: die Version 26.x.x kommt, sobald verfügbar, als neues Paket"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("(" + settings + ") ist keine Download-Adresse eingetragen"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Bitte laden Sie sich"), std::string::npos) << shown;
  ASSERT_TRUE(ke_write_file(settings, "[services]\nDOWNLOAD_PAGE=https://pakete.example/kesa\n"));
  shown = choose(4711, "12", "2026");
  EXPECT_NE(shown.find("Das neue Paket erhalten Sie unter https://pakete.example/kesa."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("keine Download-Adresse"), std::string::npos) << shown;
}

}  // namespace
