// Rich text, short form and CSV of the change protocol.

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "keFmtDiffProt.h"
#include "keSaveCSVDiffProt.h"
#include "ke_diff_prot_fixture.h"
#include "ke_fake_kesa.h"
#include "ke_tempdir.h"
#include "mx_const.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "mx_val_xgen.h"
#include "tev_estack.h"

namespace {

int count_diff_prot_render(const std::string &text, const std::string &part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The value line of a field in the rich text, without its font elements.
std::string plainValueLine(const std::string &t, const char *name) {
  std::string plain;
  for (size_t i = t.find(std::string(name) + ": "); i < t.size() && t.compare(i, 4, "<br>");) {
    if (t[i] == '<')
      i = t.find('>', i) + 1;
    else
      plain += t[i++];
  }
  return plain;
}

TEST(KeFmtDiffProt, GoldenLongAndShortForm) {
  keProtPtr prot = ke_test_protocol();
  ke_expect_golden(keFmtDiffProt(ke_test_env(), prot.get(), false), "diff_prot_full.html");
  ke_expect_golden(keFmtDiffProt(ke_test_env(), prot.get(), true), "diff_prot_absences.html");
  ke_expect_golden(keFmtDiffProtSimple(prot.get()), "diff_prot_short.html");
}

TEST(KeFmtDiffProt, RecordValuesAreEscapedTemplatesStay) {
  keProtPtr prot = ke_test_protocol();
  std::string t = keFmtDiffProt(ke_test_env(), prot.get(), false);
  EXPECT_NE(t.find("FKN: 123456&nbsp;&nbsp;&nbsp;Müller &amp; Söhne &lt;GmbH&gt;</font>"),
            std::string::npos);
  EXPECT_NE(t.find("Bemerkung: <font color= \"red\">a;b &quot;c&quot;</font><br>"),
            std::string::npos);
  EXPECT_EQ(t.rfind("<qt><table border=\"1\"><colgroup>", 0), 0u);
  EXPECT_NE(t.find("<b>&Auml;nderungsprotokoll&nbsp;&nbsp;&nbsp;05/2025</b>"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 13), "</table></qt>");
  std::string s = keFmtDiffProtSimple(prot.get());
  EXPECT_NE(s.find("Müller &amp; Söhne &lt;GmbH&gt;"), std::string::npos);
}

TEST(KeFmtDiffProt, SectionsInOrderEachOnce) {
  keProtPtr prot = ke_test_protocol();
  std::string t = keFmtDiffProt(ke_test_env(), prot.get(), false);
  size_t firm = t.find("Firmendaten Änderung");
  size_t e1 = t.find("PNR: 000001&nbsp;");
  size_t re1 = t.find(",&nbsp;&nbsp;&nbsp;Personal Neuberechnung 03.2025");
  size_t e7 = t.find("PNR: 000007&nbsp;");
  ASSERT_NE(re1, std::string::npos);
  EXPECT_LT(firm, e1);
  EXPECT_LT(e1, re1);
  EXPECT_LT(re1, e7);
  EXPECT_EQ(count_diff_prot_render(t, "Personal Neuberechnung"), 1);
  EXPECT_EQ(t.find("PNR: 000005&nbsp;"), std::string::npos);  // nothing changed
  EXPECT_EQ(t.find("Satznr"), std::string::npos);

  // A recalculation of the last employee is shown once, behind that employee.
  keProtBuilder b;
  b.employee("Personal", "upd", "1", "A", "B").field(1, "Ort", "X");
  b.employee("Personal", "upd", "5", "C", "D").field(1, "Ort", "Y");
  b.employee("Personal Nachberechnung 02.2025", "upd", "5", "C", "D").field(1, "Ort", "Z");
  keProtPtr p2 = b.take();
  std::string t2 = keFmtDiffProt(ke_test_env(), p2.get(), false);
  EXPECT_EQ(count_diff_prot_render(t2, "Personal Nachberechnung 02.2025"), 1);
  EXPECT_LT(t2.find("PNR: 000005&nbsp;"), t2.find("Personal Nachberechnung"));
  std::string c2 = keSaveCSVDiffProt(ke_test_env(), p2.get(), false);
  EXPECT_EQ(count_diff_prot_render(c2, "Personal Nachberechnung 02.2025"), 1);

  // Sections out of number order all stay.
  keProtBuilder b3;
  b3.employee("Personal", "upd", "9", "A", "B").field(1, "Ort", "X");
  b3.employee("Personal", "upd", "2", "C", "D").field(1, "Ort", "Y");
  keProtPtr p3 = b3.take();
  std::string t3 = keFmtDiffProt(ke_test_env(), p3.get(), false);
  EXPECT_NE(t3.find("PNR: 000009&nbsp;"), std::string::npos);
  EXPECT_NE(t3.find("PNR: 000002&nbsp;"), std::string::npos);
}

TEST(KeFmtDiffProt, AbsenceMonths) {
  keProtPtr prot = ke_test_protocol();
  std::string all = keFmtDiffProt(ke_test_env(), prot.get(), false);
  std::string abs = keFmtDiffProt(ke_test_env(), prot.get(), true);
  // April 2025 has 30 days; the last run ends there.
  EXPECT_NE(all.find("01.04. bis 02.04. anwesend<br>03.04. bis 05.04. Urlaub<br>06.04. bis 30.04. "
                     "anwesend<br>"),
            std::string::npos);
  EXPECT_NE(abs.find("03.04. bis 05.04. Urlaub<br>"), std::string::npos);
  EXPECT_EQ(abs.find("anwesend"), std::string::npos);
  // The month without absence only with days present shown.
  EXPECT_NE(all.find("01.03. bis 31.03. anwesend"), std::string::npos);
  EXPECT_EQ(abs.find("Monat: <font color= \"red\">3</font>"), std::string::npos);
  EXPECT_EQ(count_diff_prot_render(abs, "<b>Urlaubs/Fehlzeiten</b>"), 1);
  // A month of an earlier year is not shown.
  EXPECT_EQ(all.find(".12. "), std::string::npos);
  // The wage-type list after the absences is still there.
  EXPECT_NE(abs.find("Lohnart: <font color= \"red\">100 (Gehalt)</font>"), std::string::npos);
}

TEST(KeFmtDiffProt, ValuesFlagsAndRecalculation) {
  keProtPtr prot = ke_test_protocol();
  std::string t = keFmtDiffProt(ke_test_env(), prot.get(), false);
  EXPECT_NE(t.find("Kirchensteuer: <font color= \"red\">ja</font><font color= \"darkGrey\"> (alt: "
                   "nein)</font><br>"),
            std::string::npos);
  EXPECT_NE(t.find("Steuerklasse: <font color= \"red\">von Basismonat übernommen:  3</font><font "
                   "color= \"darkGrey\"></font><br>"),
            std::string::npos);
  EXPECT_NE(t.find("von Basismonat übernommen:  ja</font>"), std::string::npos);
  EXPECT_NE(t.find("<font color= \"darkGrey\"> <b>(ehemals Schmitt, Anna) </b></font>"),
            std::string::npos);
  EXPECT_NE(t.find("Personalgruppe: <font color= \"black\">109</font><br>"), std::string::npos);
  // "Andruck Lohnvorgabeliste" without caption and without its raw value.
  EXPECT_NE(t.find("<font color= \"red\">ja</font><br>"), std::string::npos);
  EXPECT_NE(t.find("<i>Anlage</i> Lohnart: <font color= \"red\">100 (Gehalt)</font>"),
            std::string::npos);
}

TEST(KeFmtDiffProt, MonthAbove12ShowsCompanyAndRecalculations) {
  keProtPtr prot = ke_test_protocol();
  std::string t = keFmtDiffProt(ke_test_env(13), prot.get(), false);
  EXPECT_NE(t.find("Firmendaten"), std::string::npos);
  EXPECT_NE(t.find("13/2025"), std::string::npos);
  EXPECT_EQ(t.find("PNR: 000007"), std::string::npos);
  EXPECT_EQ(count_diff_prot_render(t, "PNR: 000001&nbsp;"), 1);
  EXPECT_NE(t.find("Personal Neuberechnung 03.2025"), std::string::npos);
  std::string c = keSaveCSVDiffProt(ke_test_env(13), prot.get(), false);
  EXPECT_EQ(c.find("PNR: 000007"), std::string::npos);
  EXPECT_NE(c.find("FKN: 123456"), std::string::npos);
}

TEST(KeFmtDiffProt, ChangedSurnameAfterTheFirstNameHeadsItsSection) {
  // The record comparison lists the unchanged first name with the keys and a
  // changed surname among the changed fields, after it.
  keProtPtr prot = keProtBuilder()
                       .section("Personal", "upd")
                       .key(1, "Personalnummer", "3")
                       .key(1, "Vorname", "Bernd")
                       .field(1, "Name", "Neumann", "Altmann")
                       .field(1, "Kirchensteuer", "on", "off")
                       .section("Personal", "upd")
                       .key(1, "Personalnummer", "4")
                       .key(1, "Vorname", "Carla")
                       .field(1, "Kirchensteuer", "on", "off")
                       .section("Personal", "upd")
                       .key(1, "Personalnummer", "5")
                       .key(1, "Vorname", "Dora")
                       .field(1, "Name", "Neu", "Alt")
                       .take();
  std::string t = keFmtDiffProt(ke_test_env(), prot.get(), false);
  EXPECT_NE(t.find("PNR: 000003&nbsp;&nbsp;&nbsp;Neumann, Bernd</b></font><font color= \"darkGrey\"> "
                   "<b>(ehemals Altmann, Bernd) </b></font>"),
            std::string::npos)
      << t;
  // The surname is not shown a second time as a field, nor carried on.
  EXPECT_EQ(t.find("Name: Neumann"), std::string::npos) << t;
  EXPECT_NE(t.find("PNR: 000004&nbsp;&nbsp;&nbsp;, Carla"), std::string::npos) << t;
  // A section whose only change is the surname is no empty section.
  EXPECT_NE(t.find("PNR: 000005&nbsp;&nbsp;&nbsp;Neu, Dora</b></font><font color= \"darkGrey\"> "
                   "<b>(ehemals Alt, Dora) </b></font>"),
            std::string::npos)
      << t;
  std::string c = keSaveCSVDiffProt(ke_test_env(), prot.get(), false);
  EXPECT_NE(c.find("PNR: 000003 Neumann, Bernd (ehemals Altmann; Bernd)"), std::string::npos) << c;
}

// A company value stored as a code reads with its meaning, in the new and
// the former value, in the rich text as in the CSV; the working days by
// their names.
TEST(KeFmtDiffProt, CompanyCodesReadWithTheirMeaning) {
  const keDiffProtEnv env = ke_test_env();
  std::string form;
  for (xml2_list *l = env.mxConst->dsbd_rf_list; l && form.empty(); l = l->next) {
    const auto *rf = static_cast<const mx_const_dsbd_rf *>(l->v);
    if (rf && rf->rf && !std::strcmp(rf->rf, "171-01") && rf->auswahl_lang) form = rf->auswahl_lang;
  }
  ASSERT_FALSE(form.empty());
  struct Case {
    const char *name, *value, *old, *shown;
  };
  const std::string legal = "171-01 (" + form + ")";
  const Case cases[] = {
      {"Umlage", "1", "2", "1 (U1 und U2) (alt: 2 (nur U2))"},
      {"Umlage", "0", nullptr, "0 (ohne Umlage)"},
      {"Rechtsform", "171-01", nullptr, legal.c_str()},
      {"Rechtsform", "999-99", nullptr, "999-99"},  // a code the constants do not know
      {"Werktage", ".....  ", "......", "Mo, Di, Mi, Do, Fr (alt: Mo, Di, Mi, Do, Fr, Sa)"},
      {"Werktage", "       ", nullptr, "keine"},
      {"Ort", "1", nullptr, "1"},  // a value of another field as it stands
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    keProtBuilder b;
    b.section("Firma", "upd").key(1, "Firmenkennummer", "123456").field(1, c.name, c.value, c.old);
    keProtPtr prot = b.take();
    const std::string t = keFmtDiffProt(env, prot.get(), false);
    const std::string csv = keSaveCSVDiffProt(env, prot.get(), false);
    EXPECT_EQ(plainValueLine(t, c.name), std::string(c.name) + ": " + c.shown);
    EXPECT_NE(csv.find(std::string(c.name) + ";" + c.shown), std::string::npos) << csv;
  }
}

// An employee value stored as a code reads as the employee window shows it,
// with its meaning: tax class, ELSTAM mark, nationality, person group,
// insurer, status key; a contribution group, stored as its text, with its
// key. In the new and the former value, in a recalculation too, in the rich
// text as in the CSV.
TEST(KeFmtDiffProt, EmployeeCodesReadWithTheirMeaning) {
  keDiffProtEnv env = ke_test_env();
  env.kkText = [](const char *nr) {
    return std::string(nr && !std::strcmp(nr, "1") ? "Ersatzkasse Test" : "");
  };
  auto listed = [&](xml2_list *list, int id) {
    const mx_val *v = mx_val_lookup(list, id);
    return v && v->val ? std::string(v->val) : std::string();
  };
  const std::string nation = listed(env.mxConst->deuv_svm_desc->lkz_list, 0);
  const std::string group = listed(env.mxConst->deuv_svm_desc->pgrp_list, 101);
  ASSERT_FALSE(nation.empty() || group.empty());
  struct Case {
    const char *name, *value, *old;
    std::string shown;
  };
  const Case cases[] = {
      {"Steuerklasse", "1", "3", "1 (Steuerklasse I) (alt: 3 (Steuerklasse III))"},
      {"Steuerklasse", "9", nullptr, "9"},  // a code no selection offers
      {"Kennzeichen ELSTAM", "2", "0", "2 (ja) (alt: 0 (nein))"},
      {"Nationalität", "000", nullptr, "000 (" + nation + ")"},
      {"Personengruppenschlüssel", "101", nullptr, "101 (" + group + ")"},
      {"Krankenkasse", "1", nullptr, "1 (Ersatzkasse Test)"},
      {"DEÜV Statuskennzeichen", "0", nullptr, "0 (kein besonderer Status)"},
      {"Krankenversicherung", "allgemeiner Beitrag", "kein Beitrag",
       "1 (allgemeiner Beitrag) (alt: 0 (kein Beitrag))"},
      {"Rentenversicherung", "Angestellten-Rentenversicherung", nullptr,
       "2 (Angestellten-Rentenversicherung)"},
      {"Ort", "1", nullptr, "1"},  // a value of another field as it stands
  };
  for (const char *section : {"Personal", "Personal Neuberechnung 03.2025"}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(section) + ": " + c.name + " " + c.value);
      keProtBuilder b;
      b.employee(section, "upd", "1", "Meier", "Anna").field(1, c.name, c.value, c.old);
      keProtPtr prot = b.take();
      const std::string t = keFmtDiffProt(env, prot.get(), false);
      const std::string csv = keSaveCSVDiffProt(env, prot.get(), false);
      EXPECT_EQ(plainValueLine(t, c.name), std::string(c.name) + ": " + c.shown);
      EXPECT_NE(csv.find(std::string(c.name) + ";" + c.shown), std::string::npos) << csv;
    }
  }
}

// The personnel and company numbers read as the employee list and the main
// window show them, on the screen, on paper and in the saved file; a stored
// text that is no such number stays as it is.
TEST(KeFmtDiffProt, NumbersReadInTheFormOfTheLists) {
  const struct {
    const char *stored, *shown;
  } cases[] = {{"1", "000001"}, {"0100", "000100"}, {"X1", "X1"}};
  for (const auto &n : cases) {
    SCOPED_TRACE(n.stored);
    keProtBuilder b;
    b.section("Firma", "upd").key(1, "Firmenkennummer", n.stored).key(1, "Firma", "Muster");
    b.section("Personal", "upd")
        .key(1, "Personalnummer", n.stored)
        .key(1, "Name", "Meier")
        .key(1, "Vorname", "Anna")
        .field(1, "Personalgruppe", "109", "101");
    keProtPtr prot = b.take();
    const std::string t = keFmtDiffProt(ke_test_env(), prot.get(), false);
    const std::string csv = keSaveCSVDiffProt(ke_test_env(), prot.get(), false);
    EXPECT_NE(t.find(std::string("FKN: ") + n.shown + "&nbsp;"), std::string::npos) << t;
    EXPECT_NE(t.find(std::string("PNR: ") + n.shown + "&nbsp;"), std::string::npos) << t;
    EXPECT_NE(csv.find(std::string("FKN: ") + n.shown + "   Muster"), std::string::npos) << csv;
    EXPECT_NE(csv.find(std::string("PNR: ") + n.shown + " Meier"), std::string::npos) << csv;
  }
}

TEST(KeFmtDiffProt, MainWindowForm) {
  keFakeKesa kesa;
  kesa.setCurrent(123456, 2025, 5);
  kesa.setCurrentConst(const_cast<mx_const *>(ke_test_const2025()));
  keProtPtr prot = ke_test_protocol();
  std::string t = keFmtDiffProt(&kesa, prot.get(), true);
  EXPECT_NE(t.find("05/2025"), std::string::npos);
  // No company record: the wage type has no text.
  EXPECT_NE(t.find("100 ()"), std::string::npos);
  kesa.setCurrentConst(nullptr);
}

TEST(KeSaveCSVDiffProt, Golden) {
  keProtPtr prot = ke_test_protocol();
  ke_expect_golden(keSaveCSVDiffProt(ke_test_env(), prot.get(), false), "diff_prot_full.csv");
  ke_expect_golden(keSaveCSVDiffProt(ke_test_env(), prot.get(), true), "diff_prot_absences.csv");
}

TEST(KeSaveCSVDiffProt, Lines) {
  keProtPtr prot = ke_test_protocol();
  std::string c = keSaveCSVDiffProt(ke_test_env(), prot.get(), false);
  EXPECT_NE(c.find("Personaldaten Änderung;PNR: 000001 Schmidt, Anna (ehemals Schmitt; Anna) \n"),
            std::string::npos);
  EXPECT_NE(c.find("Kirchensteuer;ja (alt: nein)\n "), std::string::npos);
  EXPECT_NE(c.find("Lohnarten; \nAnlage Lohnart; 100 (Gehalt)\n"), std::string::npos);
  EXPECT_NE(c.find("Allgemein; \nPersonalgruppe: 109\n"), std::string::npos);
  EXPECT_NE(c.find("03.04. bis 05.04. ; Urlaub\n"), std::string::npos);
  // Fields with ";" or quotes are quoted.
  EXPECT_NE(c.find("FKN: 123456   Müller & Söhne <GmbH>\n"), std::string::npos);
  EXPECT_NE(c.find("\nName;\" Gehalt; fest\"\n"), std::string::npos);
  EXPECT_NE(c.find("Bemerkung;\"a;b \"\"c\"\"\"\n"), std::string::npos);
}

TEST(KeSaveCSVDiffProt, ReadsBackWithPythonCsv) {
  keProtPtr prot = ke_test_protocol();
  KeTempDir dir;
  std::string path = dir.file("aenderungsprotokoll.csv");
  tev_el_estack *es = tev_err_new();
  ASSERT_EQ(keWriteCSVDiffProt(path.c_str(), keSaveCSVDiffProt(ke_test_env(), prot.get(), false),
                               es),
            0);
  tev_err_free(es);
  std::string bytes = ke_read_file(path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\n');
  EXPECT_NE(bytes.substr(bytes.size() - 2), "\n\n");
  std::string out;
  ASSERT_EQ(ke_run("python3 -c 'import csv,sys\n"
                   "rows=list(csv.reader(open(sys.argv[1],encoding=\"latin-1\",newline=\"\"),"
                   "delimiter=\";\"))\n"
                   "print(len(rows))\n"
                   "print([r for r in rows if r and r[0].strip()==\"Bemerkung\"][0][1])\n"
                   "print([r for r in rows if len(r)>1 and r[1]==\" Gehalt; fest\"][0][0])\n"
                   "print(max(len(r) for r in rows))' " +
                       path,
                   &out),
            0)
      << out;
  EXPECT_EQ(out, std::to_string(std::count(bytes.begin(), bytes.end(), '\n')) +
                     "\na;b \"c\"\nName\n3\n");
}

}  // namespace
