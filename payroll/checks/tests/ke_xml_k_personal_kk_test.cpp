// Health-insurer and levy-insurer checks of the employee, against a small
// insurer table of the test and the older insurer table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ke_check_harness.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_k.h"
#include "ke_xml_k_personal.h"
#include "ke_xml_k_personal_kk.h"
#include "ke_xml_kk.h"
#include "mx_misc_kk2.h"
#include "tev_xml2_parse.h"

namespace {

// Builds one contribution rate entry that applies from January 2000 and has no end. The rates come
// in as text, so a case can store "0": a later row with ERH "0" shows that a zero rate is treated
// as no rate and gives F 84 KV. ERM stays at 14.0 for each insurer.
std::string kv(int bn, const char *allg, const char *erh) {
  return "<KV_LIST><KV_LIST_EL><BN>" + std::to_string(bn) +
         "</BN><VALID_FROM_YEAR>2000</VALID_FROM_YEAR><VALID_FROM_MO>1</VALID_FROM_MO><ALLG>" +
         allg + "</ALLG><ERH>" + erh + "</ERH><ERM>14.0</ERM></KV_LIST_EL></KV_LIST>";
}
// Builds one levy rate entry from January 2000 with a U2 rate only. An insurer that is built
// without this part has no levy rates, and the LevyInsurer rows depend on that for 33333333.
std::string uml(int bn) {
  return "<UML_LIST><UML_LIST_EL><BN>" + std::to_string(bn) +
         "</BN><VALID_FROM_YEAR>2000</VALID_FROM_YEAR><VALID_FROM_MO>1</VALID_FROM_MO>"
         "<SEQNR>1</SEQNR><U2>0.44</U2></UML_LIST_EL></UML_LIST>";
}
// Appends rest unescaped after the address, so the caller decides which further elements the
// insurer has: end of validity, successor, rate lists or none. name and rest must therefore
// already be valid XML.
std::string insurer(int bn, int art, const std::string &name, const std::string &rest) {
  return "<KK_LIST_EL><BN>" + std::to_string(bn) + "</BN><ART>" + std::to_string(art) +
         "</ART><ADR><NAME>" + name + "</NAME></ADR>" + rest + "</KK_LIST_EL>";
}

// Insurers of the test table: 11111111 general, 22222222 agricultural,
// 33333333 without levy rates, 44444444 merged into 11111111 at the end of
// 2023, 55555555 without contribution rates, 66666666 with increased rate 0.
std::string table_text() {
  // The header declares ISO-8859-1 and nothing is converted here, so take care with the encoding
  // when editing the umlauts: the message tests compare names such as 'Kasse Süd' literally.
  // Adding or removing a rate list for an insurer changes the findings expected in several tests
  // below.
  return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN>"
                     "<RELEASE>test</RELEASE><KK_LIST>") +
         insurer(11111111, 16, "Kasse Süd", kv(11111111, "14.6", "14.6") + uml(11111111)) +
         insurer(22222222, 20, "Landkasse", kv(22222222, "0", "0")) +
         insurer(33333333, 16, "Kasse Ohne Umlage", kv(33333333, "14.6", "14.6")) +
         insurer(44444444, 16, "Alte Kasse",
                 "<VALID_TO_YEAR>2023</VALID_TO_YEAR><VALID_TO_MO>12</VALID_TO_MO>"
                 "<NACHFOLGE_BN>11111111</NACHFOLGE_BN>" +
                     kv(44444444, "14.6", "14.6") + uml(44444444)) +
         insurer(55555555, 16, "Kasse Ohne Sätze", uml(55555555)) +
         insurer(66666666, 16, "Kasse Ohne Erhöht", kv(66666666, "14.6", "0") + uml(66666666)) +
         "</KK_LIST></TEV_XML2_MAIN>\n";
}

// The company's insurers: number = last digit of the table's company number,
// 7 without company number, 8 the Minijob-Zentrale's payer account.
const char kFirma[] =
    "<FKN>1</FKN><BTNR>12345678</BTNR><KZ_UML>1</KZ_UML><KK_LIST>"
    "<KK><NR>1</NR><BN>11111111</BN><NAME>Kasse Süd</NAME></KK>"
    "<KK><NR>2</NR><BN>22222222</BN><NAME>Landkasse</NAME></KK>"
    "<KK><NR>3</NR><BN>33333333</BN><NAME>Kasse Ohne Umlage</NAME></KK>"
    "<KK><NR>4</NR><BN>44444444</BN><NAME>Alte Kasse</NAME></KK>"
    "<KK><NR>5</NR><BN>55555555</BN></KK>"
    "<KK><NR>6</NR><BN>66666666</BN><NAME>Kasse Ohne Erhöht</NAME></KK>"
    "<KK><NR>7</NR><NAME>Ohne Nummer</NAME>"
    "<SA_LIST><SA><SEQNR>1</SEQNR><VALID_FROM>01.2020</VALID_FROM><KV_ALLG>14.6</KV_ALLG>"
    "</SA></SA_LIST></KK>"
    "<KK><NR>9</NR><BN>99999999</BN><NAME>Unbekannt</NAME></KK>"
    "</KK_LIST>";

// Gives each test a freshly loaded insurer table and a single entry, run(), that turns two XML
// fragments and a few switches into a list of findings.
class KeXmlKPersonalMxKk : public testing::Test {
 protected:
  // The loader takes a path, so the table text goes through a temporary file first. The ASSERT
  // lines leave SetUp on failure, and gtest then skips the test body, so no test works with a
  // table that failed to load.
  void SetUp() override {
    const std::string path = dir_.file("kk15.xml");
    ASSERT_TRUE(ke_write_file(path, table_text()));
    KeFixtureStack st;
    table_ = mx_misc_kk2_main_load(path.c_str(), st);
    ASSERT_NE(table_, nullptr) << st.text();
  }
  // The table is a raw pointer that the fixture owns, so it is released here. gtest calls this
  // also after a fatal failure in SetUp.
  void TearDown() override { mx_misc_kk2_main_free(table_); }

  // The defaults describe a control check for March 2024 with both levy switches off, so a case
  // names only what differs. The designated initializers in the cases must follow the order of
  // these fields; moving a field, for example year behind fl_uml, stops the rows that set both
  // from compiling.
  struct Call {
    const char *firma = kFirma;
    std::string personal;
    int year = 2024;
    int mo = 3;
    // With flags 0 instead, an insurer without company number is judged by the rates in the
    // company's own SA_LIST. Number 7 has KV_ALLG 14.6 there, so the general contribution passes
    // and the increased one gives F 84 KV.
    unsigned flags = KE_CHECK_FLAGS_CONTROL;
    int fl_uml = 0;
    int fl_lkk_uml = 0;
  };
  // Runs the check once on freshly built records. The employee always gets number 7, to agree with
  // the path "PERSONAL>PERSONAL#7", so a case must not bring its own PNR. art and found are
  // optional outputs that go straight to the check; callers that leave them out pass null.
  KeCheckResult run(const Call &c, int *art = nullptr, int *found = nullptr) {
    l_xml2_el_firma *pf = env_.firma(c.firma);
    l_xml2_el_personal *pp = env_.personal("<PNR>7</PNR>" + c.personal);
    // The harness supplies the message list and the error stack, and returns what the check put
    // into them as a KeCheckResult.
    return keCheckRun("PERSONAL>PERSONAL#7", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_mx_kk(msgs, c.flags, pf, pp, "PERSONAL>PERSONAL#7", 0, c.year,
                                     c.mo, nullptr, table_, found, c.fl_uml, art, c.fl_lkk_uml,
                                     st);
    });
  }

  // Members are destroyed only after TearDown has run, so the directory with the table file still
  // exists while the table is being freed.
  KeTempDir dir_;
  KeCheckEnv env_;
  mx_misc_kk2_main *table_ = nullptr;
};

TEST_F(KeXmlKPersonalMxKk, InsurerFindings) {
  // An expected key reads as message class, message number and field, for example "F 82 KK"; an
  // empty list means that no message at all may appear. Many rows differ from a neighbour in one
  // input only. Insurer 4 ends with 12/2023: the default month 03/2024 gives A 147, while 12/2023
  // itself still passes, so the last month counts as valid. Insurer 5 lacks rates and gives F 33,
  // but not with private insurance, an own contribution in KV_FREIW or an unknown key text. Flag
  // 0x8000 silences the F 82 that insurer 12 otherwise gives.
  struct Case {
    const char *name;
    Call call;
    std::vector<std::string> expected;
  } cases[] = {
      {"valid insurer", {.personal = "<KK>1</KK><KV>allgemeiner Beitrag</KV>"}, {}},
      {"not in the company", {.personal = "<KK>12</KK><KV>allgemeiner Beitrag</KV>"},
       {"F 82 KK"}},
      {"without company number", {.personal = "<KK>7</KK><KV>allgemeiner Beitrag</KV>"},
       {"F 146 KK"}},
      {"without company number, legacy rates",
       {.personal = "<KK>7</KK><KV>allgemeiner Beitrag</KV>", .flags = 0},
       {}},
      {"without company number, no legacy rate",
       {.personal = "<KK>7</KK><KV>erhöhter Beitrag</KV>", .flags = 0},
       {"F 84 KV"}},
      {"unknown company number", {.personal = "<KK>9</KK><KV>allgemeiner Beitrag</KV>"},
       {"A 32 KK"}},
      {"merged insurer", {.personal = "<KK>4</KK><KV>allgemeiner Beitrag</KV>"},
       {"A 147 KK"}},
      {"merged insurer before the merger",
       {.personal = "<KK>4</KK><KV>allgemeiner Beitrag</KV>", .year = 2023, .mo = 12},
       {}},
      {"no contribution rates", {.personal = "<KK>5</KK><KV>allgemeiner Beitrag</KV>"},
       {"F 33 KK"}},
      {"private insurance needs no rate", {.personal = "<KK>5</KK><KV>Erstattung private "
                                                       "Krankenvers.</KV>"},
       {}},
      {"own contribution needs no rate",
       {.personal = "<KK>5</KK><KV>allgemeiner Beitrag</KV><KV_FREIW>100</KV_FREIW>"},
       {}},
      {"unknown key text needs no rate", {.personal = "<KK>5</KK><KV>irgendwas</KV>"}, {}},
      {"increased rate 0", {.personal = "<KK>6</KK><KV>erhöhter Beitrag</KV>"}, {"F 84 KV"}},
      {"agricultural insurer, multiple employment",
       {.personal = "<KK>2</KK><KV>allgemeiner Beitrag</KV><KZ_MFB>on</KZ_MFB>"},
       {}},
      {"agricultural insurer", {.personal = "<KK>2</KK><KV>allgemeiner Beitrag</KV>"},
       {"W 199 KK"}},
      {"agricultural key at another insurer", {.personal = "<KK>1</KK><KV>Beitrag zur LKK</KV>"},
       {"F 198 KK"}},
      {"eAU insurer 999",
       {.personal = "<KK>1</KK><KV>allgemeiner Beitrag</KV><PGRP>109</PGRP><KK2>999</KK2>"},
       {}},
      {"eAU insurer not in the company",
       {.personal = "<KK>1</KK><KV>allgemeiner Beitrag</KV><PGRP>110</PGRP><KK2>12</KK2>"},
       {"F 437 KK2"}},
      {"no insurer check", {.personal = "<KK>12</KK>", .flags = KE_CHECK_FLAGS_CONTROL | 0x8000},
       {}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name is
  // printed with it.
  for (const Case &c : cases) EXPECT_TRUE(keCheckSame(c.expected, run(c.call))) << c.name;
}

// The keys compared elsewhere leave out the text, so here the whole message is compared, including
// the link into the company record. The size is asserted before each access because msgs[0] must
// not be read from an empty list.
TEST_F(KeXmlKPersonalMxKk, Texts) {
  KeCheckResult r = run({.personal = "<KK>12</KK><KV>allgemeiner Beitrag</KV>"});
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_EQ(r.msgs[0].text, "@Krankenkasse@ 12 nicht im <a href=\"FIRMA>KK_LIST:KK\">Firmenstamm</a>");

  // The message needs two table entries: the end of validity comes from 44444444, and the name
  // 'Kasse Süd' from 11111111, which is reached through NACHFOLGE_BN. The link carries the
  // company's insurer number, here KK#4.
  r = run({.personal = "<KK>4</KK><KV>allgemeiner Beitrag</KV>"});
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_EQ(r.msgs[0].text,
            "Krankenkasse für Betriebsnummer '44444444' der @Mitarbeiter-Krankenkasse@ "
            "ungültig.<br><a href=\"FIRMA>KK_LIST:KK#4>U1_ERST\">Firmenstamm Krankenkasse</a> "
            "'Alte Kasse'. \nDie Krankenkasse hat zum 12/2023 mit der Krankenkasse 'Kasse Süd' "
            "(11111111) fusioniert.");

  r = run({.personal = "<KK>6</KK><KV>erhöhter Beitrag</KV>"});
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_EQ(r.msgs[0].text,
            "erhöhter Krankenversicherungssatz für die @Versicherungsart@ 'erhöhter Beitrag' "
            "nicht in der <a href=\"FIRMA>KK_LIST:KK#6>KV_ERH\">Krankenkasse</a> 'Kasse Ohne "
            "Erhöht' für den Abrechnungszeitraum gespeichert");

  // 'Ohne Nummer' stands only in the company record, as this insurer has no company number that
  // could lead to a table entry. The message therefore has to take the name from the company.
  r = run({.personal = "<KK>7</KK><KV>allgemeiner Beitrag</KV>"});
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_EQ(r.msgs[0].text,
            "@Krankenkasse@ 7 'Ohne Nummer' im <a href=\"FIRMA>KK_LIST:KK\">Firmenstamm</a> ohne "
            "zugeordnete Betriebsnummer.");
}

TEST_F(KeXmlKPersonalMxKk, KindAndFound) {
  // Both outputs start at -1, a value that neither expectation uses, so a call that leaves them
  // unwritten fails the test.
  int art = -1, found = -1;
  run({.personal = "<KK>2</KK><KV>kein Beitrag</KV>"}, &art, &found);
  EXPECT_EQ(art, 20);
  EXPECT_EQ(found, 1);
  // Reset so that the 0 expected next must come from the second call. Number 7 has no company
  // number, so no table entry is found, even though flags 0 accepts this insurer.
  found = -1;
  run({.personal = "<KK>7</KK><KV>kein Beitrag</KV>", .flags = 0}, &art, &found);
  EXPECT_EQ(found, 0);
}

TEST_F(KeXmlKPersonalMxKk, PayerNumbers) {
  // The three companies have the same insurer 11111111 and differ in where the number under test
  // stands: in the insurer's AGKONTO for the first two, in the company's own BTNR for the third.
  // Person group 998 needs a fitting AGKONTO: 10612345 passes and 12312345 gives F 342.
  const char *f998ok = "<FKN>1</FKN><KK_LIST><KK><NR>1</NR><BN>11111111</BN>"
                       "<AGKONTO>10612345</AGKONTO></KK></KK_LIST>";
  const char *f998bad = "<FKN>1</FKN><KK_LIST><KK><NR>1</NR><BN>11111111</BN>"
                        "<AGKONTO>12312345</AGKONTO></KK></KK_LIST>";
  // This number stands in BTNR only. That does not satisfy group 998, which still gives F 342, but
  // it is enough to raise 343 for group 101.
  const char *fbtnr = "<FKN>1</FKN><BTNR>10712345</BTNR><KK_LIST><KK><NR>1</NR>"
                      "<BN>11111111</BN></KK></KK_LIST>";
  const std::string p998 = "<KK>1</KK><KV>allgemeiner Beitrag</KV><PGRP>998</PGRP>";
  const std::string p101 = "<KK>1</KK><KV>allgemeiner Beitrag</KV><PGRP>101</PGRP>";
  EXPECT_TRUE(keCheckSame({}, run({.firma = f998ok, .personal = p998})));
  EXPECT_TRUE(keCheckSame({"F 342 KK"}, run({.firma = f998bad, .personal = p998})));
  EXPECT_TRUE(keCheckSame({"F 342 KK"}, run({.firma = fbtnr, .personal = p998})));
  // The year decides the class of message 343: 2012 gives W and 2013 gives F for the same records.
  // ASSERT guards the access to msgs[0] that follows.
  KeCheckResult r = run({.firma = fbtnr, .personal = p101, .year = 2012});
  ASSERT_TRUE(keCheckSame({"W 343 KK"}, r));
  EXPECT_EQ(r.msgs[0].text,
            "Bei Mitarbeitern mit Personengruppenschlüssel 101 darf (ab 2013) bei der "
            "ausgewählten @Krankenkasse@ keine Zahlstellenummer als 'abweichende "
            "Betriebsnummer' eingetragen sein. Bitte wenden Sie sich an t.e.v.");
  EXPECT_TRUE(keCheckSame({"F 343 KK"}, run({.firma = fbtnr, .personal = p101, .year = 2013})));
  // The account that group 998 requires is what group 101 must not have, so the same company
  // passes above and fails here.
  EXPECT_TRUE(keCheckSame({"F 343 KK"}, run({.firma = f998ok, .personal = p101})));
}

TEST_F(KeXmlKPersonalMxKk, LevyInsurer) {
  // KK_UML names insurer 1 as the levy insurer of the whole company. An employee at insurer 3,
  // which has no levy rates, then passes because the rates of insurer 1 are used.
  const char *with_uml = "<FKN>1</FKN><KZ_UML>1</KZ_UML><KK_UML>1</KK_UML><KK_LIST>"
                         "<KK><NR>1</NR><BN>11111111</BN></KK>"
                         "<KK><NR>3</NR><BN>33333333</BN><NAME>Ohne</NAME></KK></KK_LIST>";
  // Each row switches fl_uml on. For agricultural insurer 2 the result depends on PFKK: left out
  // it gives A 200, pointing to the agricultural insurer 2 itself gives A 201, and pointing to
  // insurer 1 passes. In the 2005 row the employee's insurer 1 has levy rates, yet PFKK 3 is the
  // one examined, so the finding is F 33 on PFKK and not on KK.
  struct Case {
    const char *name;
    Call call;
    std::vector<std::string> expected;
  } cases[] = {
      {"levy rates present", {.personal = "<KK>1</KK><UML>on</UML>", .fl_uml = 1}, {}},
      {"no levy rates", {.personal = "<KK>3</KK><UML>on</UML>", .fl_uml = 1}, {"F 33 KK"}},
      {"no levy", {.personal = "<KK>3</KK><UML>off</UML>", .fl_uml = 1}, {}},
      {"company levy insurer",
       {.firma = with_uml, .personal = "<KK>3</KK><UML>on</UML>", .fl_uml = 1},
       {}},
      {"agricultural without levy insurer",
       {.personal = "<KK>2</KK><UML>on</UML>", .fl_uml = 1},
       {"A 200 PFKK"}},
      {"agricultural with agricultural levy insurer",
       {.personal = "<KK>2</KK><PFKK>2</PFKK><UML>on</UML>", .fl_uml = 1},
       {"A 201 PFKK"}},
      {"agricultural with levy insurer",
       {.personal = "<KK>2</KK><PFKK>1</PFKK><UML>on</UML>", .fl_uml = 1},
       {}},
      {"before 2006: levy insurer PFKK",
       {.personal = "<KK>1</KK><PFKK>3</PFKK><UML>nur U2</UML>", .year = 2005, .fl_uml = 1},
       {"F 33 PFKK"}},
  };
  for (const Case &c : cases) EXPECT_TRUE(keCheckSame(c.expected, run(c.call))) << c.name;

  // Code 33 on KK is also the key for missing contribution rates, as insurer 5 shows in
  // InsurerFindings. Only the text proves that the levy rates are meant here.
  KeCheckResult r = run({.personal = "<KK>3</KK><UML>on</UML>", .fl_uml = 1});
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_EQ(r.msgs[0].text,
            "keine aktuellen Umlagesatz-Informationen für die @Krankenkasse@ 3 'Kasse Ohne "
            "Umlage' gefunden.");
}

// The whole employee check lists each finding about the employee's insurer
// once, although the levy pass looks at the same insurer again.
TEST(KeXmlKPersonalInsurerOnce, EachFindingIsListedOnce) {
  // A plain TEST has no fixture, so the table is written, loaded and freed by hand in this body.
  KeTempDir dir;
  const std::string path = dir.file("kk15.xml");
  ASSERT_TRUE(ke_write_file(path, table_text()));
  KeFixtureStack st;
  mx_misc_kk2_main *table = mx_misc_kk2_main_load(path.c_str(), st);
  ASSERT_NE(table, nullptr) << st.text();
  KeCheckEnv env;
  l_xml2_el_firma *pf = env.firma(kFirma);
  // Each insurer number triggers a different finding: 9 has a company number that the table lacks,
  // 12 is not in the company, and 7 has no company number.
  struct Case {
    const char *kk;
    const char *code;
  } cases[] = {{"9", "32"}, {"12", "82"}, {"7", "146"}};
  for (const Case &c : cases) {
    // UML is on, and the company has KZ_UML 1, so that the levy pass has a reason to look at the
    // insurer as well.
    l_xml2_el_personal *pp = env.personal(std::string("<PNR>7</PNR><PGRP>101</PGRP><KK>") + c.kk +
                                          "</KK><KV>allgemeiner Beitrag</KV><RV>voller Beitrag</RV>"
                                          "<AV>Arbeitslosenversicherung</AV><PV>Pflegeversicherung</PV>"
                                          "<UML>on</UML><NAME>Meier</NAME><VNAME>Anna</VNAME>"
                                          "<GDAT>15.06.1980</GDAT><EDAT>01.01.2020</EDAT>");
    KeCheckResult r = keCheckRun("PERSONAL>PERSONAL#7", [&](xml2_list **msgs, tev_el_estack *s) {
      return ke_xml_k_personal(msgs, KE_CHECK_FLAGS_CONTROL, pf, pp, nullptr, nullptr, nullptr,
                               "PERSONAL>PERSONAL#7", 0, 2024, 3, nullptr, table, nullptr,
                               nullptr, nullptr, nullptr, env.constants(2024), s);
    });
    // Counts by message number alone. A repeat under another field such as PFKK would count too,
    // while unrelated findings of the whole employee check do not disturb the result.
    const auto n = std::count_if(r.msgs.begin(), r.msgs.end(),
                                 [&](const KeCheckMsg &m) { return m.id == c.code; });
    EXPECT_EQ(n, 1) << "KK " << c.kk << ": " << testing::PrintToString(r.keys()) << r.estack;
  }
  // The loop uses only EXPECT, so a failed row does not leave the test before the table is freed.
  mx_misc_kk2_main_free(table);
}

// The older insurer table.
ke_xml_kk *legacy_table(const std::string &inner) {
  // Parses the fragment into a new table, which the caller owns and must release with
  // ke_xml_kk_free. A null result means that the text could not be parsed.
  const std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN>" +
                           inner + "</TEV_XML2_MAIN>\n";
  KeFixtureStack st;
  auto *kk = static_cast<ke_xml_kk *>(ke_xml_kk_new(nullptr, st));
  if (tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), kk, ke_xml_kk_desc, 0, 0,
                         st) != 0) {
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the caller stops at its own null check. The partly filled table is freed first.
    ADD_FAILURE() << st.text();
    ke_xml_kk_free(kk);
    return nullptr;
  }
  return kk;
}

TEST(KeXmlKPersonalKk, LegacyTableAndMerger) {
  // 11111111 merges into 22222222 from 03.2024 and has a general rate only. The successor needs
  // its own entry because the message takes the name 'Neu' from there.
  ke_xml_kk *kk = legacy_table(
      "<KK_LIST>"
      "<KK><BN>11111111</BN><FUS_BN>22222222</FUS_BN><FUS_FROM>03.2024</FUS_FROM>"
      "<ADR><NAME>Alt</NAME></ADR><SA_LIST><SA><SEQNR>1</SEQNR><VALID_FROM>01.2020</VALID_FROM>"
      "<ALLG>14.6</ALLG></SA></SA_LIST></KK>"
      "<KK><BN>22222222</BN><ADR><NAME>Neu</NAME></ADR></KK>"
      "</KK_LIST>");
  ASSERT_NE(kk, nullptr);
  const ke_xml_kk_el *alt = ke_xml_kk_find(kk, "11111111");
  ASSERT_NE(alt, nullptr);
  // The month of the merger already counts: 2/2024 has no successor, 3/2024 has one. January 2025
  // makes sure that year and month are compared together, since month 1 alone would lie before
  // month 3.
  EXPECT_EQ(ke_xml_k_kk_fusion_successor(alt, 2024, 2), nullptr);
  EXPECT_STREQ(ke_xml_k_kk_fusion_successor(alt, 2024, 3), "22222222");
  EXPECT_STREQ(ke_xml_k_kk_fusion_successor(alt, 2025, 1), "22222222");
  // An entry without FUS_BN has no successor, whatever the month.
  EXPECT_EQ(ke_xml_k_kk_fusion_successor(ke_xml_kk_find(kk, "22222222"), 2025, 1), nullptr);

  KeCheckEnv env;
  // Company insurer 2 points to 33333333, which the table does not contain; that is what produces
  // A 32 further down. Insurer 5 does not exist in this company and gives F 82.
  l_xml2_el_firma *pf = env.firma("<FKN>1</FKN><KK_LIST><KK><NR>1</NR><BN>11111111</BN></KK>"
                                  "<KK><NR>2</NR><BN>33333333</BN></KK></KK_LIST>");
  // Runs the older check with flags 0 on a new employee record; only the personal part, the month
  // and the found output vary.
  auto check = [&](const char *personal, int year, int mo, int *found) {
    l_xml2_el_personal *pp = env.personal(std::string("<PNR>1</PNR>") + personal);
    return keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_kk(msgs, 0, pf, pp, "P", 0, year, mo, nullptr, kk, found, st);
    });
  };
  int found = 0;
  KeCheckResult r = check("<KK>1</KK><KV>allgemeiner Beitrag</KV>", 2024, 3, &found);
  ASSERT_TRUE(keCheckSame({"F 138 KK"}, r));
  // A merged insurer still counts as found in the table, although it is reported.
  EXPECT_EQ(found, 1);
  EXPECT_EQ(r.msgs[0].text,
            "Die Krankenkasse des Mitarbeiters hat ab 03.2024 mit der 'Neu' fusioniert und darf "
            "nicht mehr abgerechnet werden! Bitte ändern Sie die @Mitarbeiter-Kasse@ auf die "
            "'Neu'! Unter Umständen müssen Sie die 'Neu' im <a "
            "href=\"FIRMA>KK_LIST:KK\">Firmenstamm</a> anlegen!");
  // One month before the merger the same employee passes, so F 138 depends on the month and not
  // merely on the presence of FUS_BN.
  EXPECT_TRUE(keCheckSame({}, check("<KK>1</KK><KV>allgemeiner Beitrag</KV>", 2024, 2, &found)));
  EXPECT_TRUE(
      keCheckSame({"F 84 KV"}, check("<KK>1</KK><KV>erhöhter Beitrag</KV>", 2024, 2, &found)));
  EXPECT_TRUE(
      keCheckSame({"A 32 KK"}, check("<KK>2</KK><KV>allgemeiner Beitrag</KV>", 2024, 2, &found)));
  EXPECT_TRUE(
      keCheckSame({"F 82 KK"}, check("<KK>5</KK><KV>allgemeiner Beitrag</KV>", 2024, 2, &found)));
  // Without any insurer table a company number cannot be checked: an internal failure.
  r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
    l_xml2_el_personal *pp = env.personal("<PNR>1</PNR><KK>1</KK><KV>allgemeiner Beitrag</KV>");
    return ke_xml_k_personal_kk(msgs, 0, pf, pp, "P", 0, 2024, 2, nullptr, nullptr, nullptr, st);
  });
  // A failure of the check itself shows in rc and not as a message. Callers must look at rc,
  // because an empty message list alone would look like a correct employee.
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.msgs.empty());
  ke_xml_kk_free(kk);
}

}  // namespace
