// Accident-insurance checks of the employee: duty flag, assignment to a
// company accident insurer, hazard tariff positions and their split.

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_k_personal_bg.h"
#include "mx_misc_bg.h"
#include "tev_estack.h"
#include "tev_mem.h"

namespace {

// One tariff position of the insurer table. The company number is the one kBg2 uses, as the two
// are matched by it. The last argument is raw XML for the end of validity; an empty string gives a
// position without an end date.
std::string position(const char *gts, int nr, const char *to) {
  return std::string("<GTS_LIST_EL><BN>15000001</BN><GTS>") + gts + "</GTS><NR>" +
         std::to_string(nr) + "</NR><NAME>Stelle</NAME>" + to + "</GTS_LIST_EL>";
}

// Wraps the positions as a complete table file with a single insurer. The header declares
// ISO-8859-1, so any text added here must be in that encoding.
std::string table(const std::string &positions) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN><RELEASE>test</RELEASE>"
         "<BG_LIST><BG_LIST_EL><BN>15000001</BN><ADR><NAME>BG Test</NAME></ADR><GTS_LIST>" +
         positions + "</GTS_LIST></BG_LIST_EL></BG_LIST></TEV_XML2_MAIN>\n";
}

// Company insurer 1 (company number 15000001) with its positions 1 (0100,
// the default), 2 (77777777), 3 (0999, unknown to the table) and 4 (0200).
const char kBg2[] =
    "<BG2><NR>1</NR><BN>15000001</BN><GTS_LIST>"
    "<GTS><NR>1</NR><BN>15000001</BN><GTS>0100</GTS><FL_DEFAULT>on</FL_DEFAULT></GTS>"
    "<GTS><NR>2</NR><BN>15000001</BN><GTS>77777777</GTS></GTS>"
    "<GTS><NR>3</NR><BN>15000001</BN><GTS>0999</GTS></GTS>"
    "<GTS><NR>4</NR><BN>15000001</BN><GTS>0200</GTS></GTS>"
    "</GTS_LIST></BG2>";

// Keeps two insurer tables for each test. run2 checks a company with its insurers and positions
// against them, while run1 covers the older check, which takes no table.
class KeXmlKPersonalBg : public testing::Test {
 protected:
  // The main table leaves out 0999, which kBg2 has as its position 3. Position 0200 has number 3
  // here but 4 in the company, so a lookup that confused the two numberings would show in the
  // results.
  void SetUp() override {
    main_ = load("bg11.xml", position("0100", 1, "") + position("77777777", 2, "") +
                                 position("0200", 3, ""));
    // The second table knows 0100 only until 15 March 2025.
    second_ = load("bg_second.xml",
                   position("0100", 1,
                            "<VALID_TO_YEAR>2025</VALID_TO_YEAR><VALID_TO_MO>3</VALID_TO_MO>"
                            "<VALID_TO_DAY>15</VALID_TO_DAY>"));
  }
  // The tables are freed here, before the members are destroyed. Clearing the error stack keeps
  // entries of one test from reaching the next.
  void TearDown() override {
    mx_misc_bg_main_free(main_);
    mx_misc_bg_main_free(second_);
    tev_err_clear(wd_err_anchor());
  }
  // The loader reads from a path, so the table is written to the temporary directory first. The
  // caller owns the result. A failed load is reported with the error stack but not fatal, and null
  // is returned.
  mx_misc_bg_main *load(const char *name, const std::string &positions) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(ke_write_file(path, table(positions)));
    KeFixtureStack st;
    mx_misc_bg_main *m = mx_misc_bg_main_load(path.c_str(), st);
    EXPECT_NE(m, nullptr) << st.text();
    return m;
  }

  // Defaults describe a plain case: March 2025, the company insurer kBg2 and the main table alone.
  // Rows override single fields by designated initializers, which must follow the order of
  // declaration.
  struct Call {
    std::string bg2 = kBg2;
    std::string personal;
    int year = 2025;
    int mo = 3;
    unsigned flags = KE_CHECK_FLAGS_CONTROL;
    // Passes second_ in addition to the main table, not in its place.
    bool second = false;
    bool no_table = false;
  };
  // Inserts bg2 as the whole content of the insurer list, so an empty string means a company
  // without insurers. no_table passes null for the main table.
  KeCheckResult run2(const Call &c) {
    l_xml2_el_firma *pf = env_.firma("<FKN>1</FKN><BG2_LIST>" + c.bg2 + "</BG2_LIST>");
    l_xml2_el_personal *pp = env_.personal("<PNR>7</PNR>" + c.personal);
    return keCheckRun("PERSONAL>PERSONAL#7", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_bg2(msgs, c.flags, pf, pp, "PERSONAL>PERSONAL#7", 0, c.year, c.mo,
                                   c.no_table ? nullptr : main_, c.second ? second_ : nullptr,
                                   st);
    });
  }
  // The company has no insurer list here and the period is fixed at March 2008.
  KeCheckResult run1(const std::string &personal, int kind = 0) {
    l_xml2_el_firma *pf = env_.firma("<FKN>1</FKN>");
    l_xml2_el_personal *pp = env_.personal("<PNR>7</PNR>" + personal);
    return keCheckRun("PERSONAL>PERSONAL#7", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_bg(msgs, KE_CHECK_FLAGS_CONTROL, pf, pp, "PERSONAL>PERSONAL#7",
                                  kind, 2008, 3, st);
    });
  }

  KeTempDir dir_;
  KeCheckEnv env_;
  mx_misc_bg_main *main_ = nullptr;
  mx_misc_bg_main *second_ = nullptr;
};

// All four insurance branches set to no contribution; together with group 999 this is the employee
// for whom accident insurance is questioned.
const char kNone[] =
    "<KV>kein Beitrag</KV><RV>kein Beitrag</RV><AV>kein Beitrag</AV><PV>kein Beitrag</PV>";

// The duty flag is tested both ways. Set for an employee without contributions it gives 178,
// missing for group 101 it gives 179. KZ_VBEZ turns this round: without the flag it silences 179,
// with the flag it gives 183. Kind 1 raises none of these.
TEST_F(KeXmlKPersonalBg, DutyOlderPeriods) {
  const std::string none999 = std::string(kNone) + "<PGRP>999</PGRP>";
  EXPECT_TRUE(keCheckSame({"W 178 FL_BG"}, run1(none999 + "<FL_BG>on</FL_BG>")));
  EXPECT_TRUE(keCheckSame({}, run1(none999)));
  EXPECT_TRUE(keCheckSame({"W 179 FL_BG"}, run1("<PGRP>101</PGRP>")));
  EXPECT_TRUE(keCheckSame({}, run1("<PGRP>101</PGRP><KZ_VBEZ>on</KZ_VBEZ>")));
  EXPECT_TRUE(keCheckSame({"F 183 FL_BG"}, run1("<FL_BG>on</FL_BG><KZ_VBEZ>on</KZ_VBEZ>")));
  EXPECT_TRUE(keCheckSame({}, run1("<PGRP>101</PGRP>", 1)));
  // The link target contains the full record path with '>' escaped, so the text depends on the
  // path passed in run1. at(0) throws if no message came.
  const KeCheckResult r = run1("<FL_BG>on</FL_BG><KZ_VBEZ>on</KZ_VBEZ>");
  EXPECT_EQ(r.msgs.at(0).text,
            "Bei einem <a href=\"PERSONAL&gt;PERSONAL#7&gt;KZ_VBEZ\">Versorgungsbezug</a> liegt keine "
            "@Berufsgenossenschafts-Pflicht@ vor.");
}

// A BG_GTS value is the company number, a colon and either the position's number or its text.
// "15000001:9" is not in the company and gives 369. "15000001:3" leads to 0999, which is in the
// company but not in the table, and gives 370. "15000001:2" leads to 77777777, which gives 370
// although the table has it, unless flag 0x4000 is set for 2015.
TEST_F(KeXmlKPersonalBg, Assignment) {
  struct Case {
    const char *name;
    // Split rows turn on the sum of the shares: 60 + 30 + 10 and 50 + 50 reach 100 and pass, 60 +
    // 30 stops at 90 and gives 233. No shares at all give 234, and a share of 100 without a
    // position gives 369.
    Call call;
    // An empty list means the check must stay silent. The same finding can differ in severity: 369
    // is an error in 2025 but a warning in 2014, and flag 0x8000 lowers 370 to a warning.
    std::vector<std::string> expected;
  } cases[] = {
      {"group 190 without duty", {.personal = "<PGRP>190</PGRP>"}, {"F 261 FL_BG"}},
      {"no duty", {.personal = "<PGRP>101</PGRP>"}, {"W 179 FL_BG"}},
      {"no duty, pension recipient", {.personal = "<PGRP>101</PGRP><KZ_VBEZ>on</KZ_VBEZ>"}, {}},
      {"duty, pension recipient", {.personal = "<FL_BG>on</FL_BG><KZ_VBEZ>on</KZ_VBEZ>"},
       {"F 183 FL_BG"}},
      {"unknown insurer", {.personal = "<FL_BG>on</FL_BG><BG_BG>5</BG_BG>"}, {"A 229 BG_BG"}},
      {"several insurers",
       {.bg2 = std::string(kBg2) + "<BG2><NR>2</NR></BG2>", .personal = "<FL_BG>on</FL_BG>"},
       {"A 230 BG_BG"}},
      {"no insurer", {.bg2 = "", .personal = "<FL_BG>on</FL_BG>"}, {"A 231 FL_BG"}},
      {"default position", {.personal = "<FL_BG>on</FL_BG>"}, {}},
      {"no default position",
       {.bg2 = "<BG2><NR>2</NR><GTS_LIST><GTS><NR>1</NR><GTS>0100</GTS></GTS></GTS_LIST></BG2>",
        .personal = "<FL_BG>on</FL_BG>"},
       {"A 232 BG_GTS"}},
      {"position by company number", {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:1</BG_GTS>"},
       {}},
      // The employee window stores the company number and the position's
      // text, each padded to eight characters ("%8s:%-8s").
      {"position as the employee window stores it",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:0200    </BG_GTS>"}, {}},
      {"position text of another row's number",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:0100    </BG_GTS>"}, {}},
      {"stored position no longer in the company",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:0300    </BG_GTS>"},
       {"F 369 BG_GTS"}},
      {"stored position of an unknown table entry",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:0999    </BG_GTS>"},
       {"F 370 BG_GTS"}},
      {"stored split positions",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>&lt;Aufteilung&gt;</BG_GTS>"
                    "<BG_GTS_SPLIT1_GTS>15000001:0100    </BG_GTS_SPLIT1_GTS>"
                    "<BG_GTS_SPLIT1_P>50</BG_GTS_SPLIT1_P>"
                    "<BG_GTS_SPLIT2_GTS>15000001:0200    </BG_GTS_SPLIT2_GTS>"
                    "<BG_GTS_SPLIT2_P>50</BG_GTS_SPLIT2_P>"},
       {}},
      {"position not in the company",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:9</BG_GTS>"},
       {"F 369 BG_GTS"}},
      {"position not in the company, 2014",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:9</BG_GTS>", .year = 2014},
       {"W 369 BG_GTS"}},
      {"position not in the table", {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:3</BG_GTS>"},
       {"F 370 BG_GTS"}},
      {"position not in the table, as hint",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:3</BG_GTS>",
        .flags = KE_CHECK_FLAGS_CONTROL | 0x8000},
       {"W 370 BG_GTS"}},
      {"position 77777777", {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:2</BG_GTS>"},
       {"F 370 BG_GTS"}},
      {"position 77777777 accepted until 2015",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:2</BG_GTS>", .year = 2015,
        .flags = KE_CHECK_FLAGS_CONTROL | 0x4000},
       {}},
      {"split 60/30/10",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>&lt;Aufteilung&gt;</BG_GTS>"
                    "<BG_GTS_SPLIT1_GTS>15000001:1</BG_GTS_SPLIT1_GTS><BG_GTS_SPLIT1_P>60</BG_GTS_SPLIT1_P>"
                    "<BG_GTS_SPLIT2_GTS>15000001:4</BG_GTS_SPLIT2_GTS><BG_GTS_SPLIT2_P>30</BG_GTS_SPLIT2_P>"
                    "<BG_GTS_SPLIT3_GTS>15000001:1</BG_GTS_SPLIT3_GTS><BG_GTS_SPLIT3_P>10</BG_GTS_SPLIT3_P>"},
       {}},
      {"split 60/30",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>&lt;Aufteilung&gt;</BG_GTS>"
                    "<BG_GTS_SPLIT1_GTS>15000001:1</BG_GTS_SPLIT1_GTS><BG_GTS_SPLIT1_P>60</BG_GTS_SPLIT1_P>"
                    "<BG_GTS_SPLIT2_GTS>15000001:4</BG_GTS_SPLIT2_GTS><BG_GTS_SPLIT2_P>30</BG_GTS_SPLIT2_P>"},
       {"F 233 BG_GTS_SPLIT1_GTS"}},
      {"split without shares",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>&lt;Aufteilung&gt;</BG_GTS>"},
       {"F 234 BG_GTS_SPLIT1_GTS"}},
      {"split share without position",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>&lt;Aufteilung&gt;</BG_GTS>"
                    "<BG_GTS_SPLIT1_P>100</BG_GTS_SPLIT1_P>"},
       {"F 369 BG_GTS"}},
      {"second table: valid until the 15th",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:1</BG_GTS>", .second = true},
       {"W 370 BG_GTS"}},
      {"second table: unknown position",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:4</BG_GTS>", .second = true},
       {"F 370 BG_GTS"}},
      {"no table before 2015",
       {.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:1</BG_GTS>", .year = 2014,
        .no_table = true},
       {}},
  };
  for (const Case &c : cases) {
    const KeCheckResult r = run2(c.call);
    // Findings of any severity leave the return code at 0; a nonzero code would mean the check
    // itself failed.
    EXPECT_EQ(r.rc, 0) << c.name << ": " << r.estack;
    EXPECT_TRUE(keCheckSame(c.expected, r)) << c.name;
  }
}

// Fixes the wording and the escaping. The end date appears without leading zeros, as 15.3.2025,
// although it lies within the checked March: position 0100 ends in mid-month, so the message is
// only a warning. Entities in a record, such as &lt;b&gt;, must come out as entities again and not
// as markup.
TEST_F(KeXmlKPersonalBg, Texts) {
  const struct {
    Call call;
    const char *text;
  } cases[] = {
      {{.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:1</BG_GTS>", .second = true},
       "Die @Gefahrtarifstelle@ 0100 der Berufsgenossenschaft 15000001 ist, lt. "
       "Rückmeldung der DGUV, nur bis 15.3.2025 gültig. Bitte prüfen Sie, ob eine "
       "Aufteilung der Gefahrtarifstellen notwendig ist "},
      {{.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:9</BG_GTS>"},
       "Die @Gefahrtarifstelle@ 9 der Berufsgenossenschaft 15000001 kann im Firmenstamm "
       "nicht ermittelt werden."},
      // Record texts are escaped for the rich-text view.
      {{.bg2 = "<BG2><NR>1</NR><BN>15000001</BN><GTS_LIST><GTS><NR>1</NR><BN>15000001</BN>"
               "<GTS>01&amp;2</GTS><FL_DEFAULT>on</FL_DEFAULT></GTS></GTS_LIST></BG2>",
        .personal = "<FL_BG>on</FL_BG>"},
       "Die @Gefahrtarifstelle@ 01&amp;2 der Berufsgenossenschaft 15000001 kann nicht "
       "ermittelt werden (eventuell nicht mehr gültig)."},
      {{.personal = "<FL_BG>on</FL_BG><BG_GTS>15000001:&lt;b&gt;</BG_GTS>"},
       "Die @Gefahrtarifstelle@ &lt;b&gt; der Berufsgenossenschaft 15000001 kann im "
       "Firmenstamm nicht ermittelt werden."},
      // Foreign data without the company number: named, not a failure of the check.
      {{.personal = "<FL_BG>on</FL_BG><BG_GTS>0100</BG_GTS>"},
       "Die @Gefahrtarifstelle@ 0100 der Berufsgenossenschaft (ohne Betriebsnummer) kann im "
       "Firmenstamm nicht ermittelt werden."},
      {{.personal = "<FL_BG>on</FL_BG><BG_BG>5</BG_BG>"},
       "Die @Berufsgenossenschaft '5'@ ist nicht im <a href=\"FIRMA>BG2_LIST:BG2\">"
       "Firmenstamm</a> angelegt."},
  };
  for (const auto &c : cases) {
    const KeCheckResult r = run2(c.call);
    // Each row must raise exactly one message. This also guards the access to msgs[0], and a wrong
    // count ends the test at that row.
    ASSERT_EQ(r.msgs.size(), 1u) << c.text;
    EXPECT_EQ(r.msgs[0].text, c.text);
  }
}

TEST_F(KeXmlKPersonalBg, InternalFailures) {
  // From 2015 the accident-insurer table is required.
  KeCheckResult r = run2({.personal = "<FL_BG>on</FL_BG>", .no_table = true});
  // The missing table is an internal failure and comes back as return code 1. In the table of
  // Assignment a 2014 record without it passes silently with 0.
  EXPECT_EQ(r.rc, 1);
}

}  // namespace
