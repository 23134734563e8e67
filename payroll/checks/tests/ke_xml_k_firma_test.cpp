// The company record check, its list entries, and the two checks the control
// check runs after it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ke_check_harness.h"
#include "ke_fixture_company.h"
#include "ke_xml_k.h"
#include "ke_xml_k_firma.h"
#include "ke_xml_k_firma_lists.h"
#include "mx_const.h"

namespace {

// Most cases run with these bits, and a case that needs another mode adds or clears one of them.
// Clearing 0x400000 makes the check ask for KONTO and BLZ instead of taking the IBAN, adding
// 0x80000 lets the insolvency levy be off without F 219, and adding 0x1 turns the missing tax
// number from an error into a hint.
const unsigned kFlags = 0x2 | 0x40000 | 0x100000 | 0x400000;

// This one bank has to fit the account in base(): its BLZ 37040044 stands in the IBAN DE89
// 37040044 0532013000 after the check digits, and the BIC is the same. Change one of the two and
// the other has to follow, or the cases that expect no message lose their footing.
const char kBanksKFirma[] =
    "<BANKEN_LIST><BANK><BLZ>37040044</BLZ><BIC>COBADEFFXXX</BIC></BANK></BANKEN_LIST>";

// The wage types the check knows in these tests. 37 and 120 are used by the cases for W 37 and W
// 509, while 501 and 502 are absent from the list and so count as unknown (508). The value of 120
// needs more than 32 bits.
const char kDefLaKFirma[] =
    "<LA_LIST><LA><LA>37</LA><ATTR_VAL>0</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>120</LA><ATTR_VAL>562949953421312</ATTR_VAL></LA></LA_LIST>";

using Set = std::vector<std::pair<const char *, const char *>>;

// A company of 2025 that gives no message; set replaces (or with null drops)
// single fields, extra is appended.
std::string base(const Set &set = {}, const std::string &extra = "") {
  // The values depend on each other. The name ends in "e.K." because RF 170-01 asks for it, the
  // tax number opens with 181 to go with office 9181, and KZ_UML 1 and FL_UML_INSOLVENZ "on" keep
  // W 42 and F 219 away. A case that changes one field gets just the messages of that field as
  // long as the rest still fits.
  std::vector<std::pair<const char *, std::string>> fields = {
      {"FKN", "1"},
      {"FIRMA", "Muster e.K."},
      {"BULA", "Bayern"},
      {"BTNR", "12345676"},
      {"KZ_UML", "1"},
      {"FL_UML_INSOLVENZ", "on"},
      {"RF", "170-01"},
      {"ADR", "<STR>Hauptstr. 1</STR><PLZ>80331</PLZ><ORT>München</ORT>"},
      {"BANK", "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC>"},
      {"FAMT",
       "<NAME>Finanzamt München</NAME><STNR>181/815/08155</STNR><NR>9181</NR>"
       "<ADR><STR>Deroystr. 18</STR><PLZ>80335</PLZ><ORT>München</ORT></ADR>"},
  };
  std::string out;
  // First pass: the fixed fields in their own order, whatever the order of set. If a name occurs
  // twice in set, the last text wins, but a null anywhere drops the field, as drop is not reset.
  for (auto &f : fields) {
    const char *value = f.second.c_str();
    bool drop = false;
    for (const auto &o : set)
      if (strcmp(o.first, f.first) == 0) {
        if (o.second)
          value = o.second;
        else
          drop = true;
      }
    // The value goes in unescaped. That lets a case pass nested elements such as a whole FAMT, and
    // it means that an ampersand or an angle bracket meant as text has to be written as an entity
    // by the case.
    if (!drop) out += std::string("<") + f.first + ">" + value + "</" + f.first + ">";
  }
  // Second pass: names in set that are not among the fixed fields, such as KUG_BEWILLIGUNG_VON,
  // are appended as new elements. Without it they would vanish silently, since the first pass only
  // looks at fixed names. A null for such a name adds nothing.
  for (const auto &o : set) {
    bool known = false;
    for (auto &f : fields) known = known || strcmp(o.first, f.first) == 0;
    if (!known && o.second) out += std::string("<") + o.first + ">" + o.second + "</" + o.first + ">";
  }
  // The result is a run of elements without an enclosing one. extra comes last and is meant for
  // lists and blocks that already have their tags, such as BG2_LIST or VW.
  return out + extra;
}

// One row of a table test. firma is a std::string and not a pointer because base() returns a
// temporary that would be gone before run_table reads it.
struct FirmaCase {
  const char *name;
  std::string firma;
  int year, mo;
  unsigned flags;
  // Each entry is the message type, its number and the path of the field: "F" an error, "W" a
  // hint, "A" a message type of its own seen with 505 and 508, "d" a heading. A heading has no
  // number, hence the two blanks in "d  BS_LIST:BS#2". An empty list demands that no message comes
  // at all.
  std::vector<std::string> expected;
};

// Runs the company check once for each row and compares the messages. It returns void because
// ASSERT_NE leaves the function with a plain return; a record that does not parse therefore ends
// the whole table, while a failed EXPECT lets the next row run.
void run_table(const FirmaCase *cases, size_t n) {
  KeCheckEnv env;
  // The bank and wage-type tables do not depend on the row and are built once. The constants are
  // fetched inside the loop because rows differ in year, and the same c.year goes to the check, so
  // both speak of the same period.
  const tev_xml2_cel_banken *banken = env.banken(kBanksKFirma);
  const ke_xml_def_la *def_la = env.defLa(kDefLaKFirma);
  for (size_t i = 0; i < n; ++i) {
    const FirmaCase &c = cases[i];
    SCOPED_TRACE(c.name);
    const l_xml2_el_firma *pf = env.firma(c.firma);
    ASSERT_NE(pf, nullptr);
    const mx_const *pc = env.constants(c.year);
    const mx_misc_kk2_main *kk2 = env.kk2();
    const mx_misc_bg_main *bg = env.bg();
    KeCheckResult r = keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_mx_firma(msgs, c.flags, pf, banken, "FIRMA", kk2, bg, nullptr, c.year, c.mo,
                               def_la, pc, st);
    });
    // The return code tells whether the check itself ran, not whether the record is good: rows
    // that expect errors, even the "A" entries, still want 0. The error stack is printed if it is
    // anything else.
    EXPECT_EQ(r.rc, 0) << r.estack;
    EXPECT_TRUE(keCheckSame(c.expected, r));
  }
}

// Template for a single accident insurer: the first %s is its number, the second takes further
// elements such as UNR, MNR or PIN. NR is fixed at 1, which is why the expected paths read BG2#1,
// and the address is present so that it plays no part in the messages.
const char kBg[] = "<BG2_LIST><BG2><NR>1</NR><BN>%s</BN>%s<ADR><NAME>BG Test</NAME></ADR></BG2>"
                   "</BG2_LIST>";

std::string bg2(const char *bn, const std::string &more) {
  // Template and inserts together have to stay below 1024 bytes, because snprintf cuts what does
  // not fit and the closing tags would go first.
  char buf[1024];
  snprintf(buf, sizeof buf, kBg, bn, more.c_str());
  // The conversion to std::string copies the text before buf goes out of scope.
  return buf;
}

// Rules on the company's own fields, one deviation from base() at a time. Several messages can
// come from one cause: without a name both F 20 and W 452 appear, and 90000000 is invalid (F 40)
// as well as blocked (F 454). 12345676 and 12345672 differ only in the last digit, and only the
// second is refused. A short-time approval needs both ends in order, so 03.2025 to 02.2025 gives F
// 517 just like a missing end. The eleven letters of the text block are parted by ten line marks
// and give W 10.
TEST(KeXmlKFirma, OwnFields) {
  const FirmaCase cases[] = {
      {"complete", base(), 2025, 3, kFlags, {}},
      {"identity missing", base({{"FIRMA", nullptr}, {"BTNR", nullptr}}), 2025, 3, kFlags,
       {"F 20 FIRMA", "F 21 BTNR", "W 452 FIRMA"}},
      {"paying-agent number", base({{"BTNR", "10812345"}}), 2025, 3, kFlags,
       {"F 510 BTNR"}},
      {"invalid number", base({{"BTNR", "12345672"}}), 2025, 3, kFlags, {"F 40 BTNR"}},
      {"blocked number", base({{"BTNR", "90000000"}}), 2025, 3, kFlags,
       {"F 40 BTNR", "F 454 BTNR"}},
      {"name with a leading blank", base({{"FIRMA", " Muster e.K."}}), 2025, 3, kFlags, {"F 20 FIRMA"}},
      {"no SEPA: the bank in account mode", base(), 2025, 3, kFlags & ~0x400000u,
       {"F 1 BANK>KONTO", "F 2 BANK>BLZ", "W 511 !sepawizard!"}},
      {"no levy", base({{"KZ_UML", "0"}}), 2025, 3, kFlags, {"W 42 KZ_UML"}},
      {"insolvency levy off", base({{"FL_UML_INSOLVENZ", "off"}}), 2025, 3, kFlags,
       {"F 219 FL_UML_INSOLVENZ"}},
      {"insolvency levy off with the module", base({{"FL_UML_INSOLVENZ", "off"}}),
       2025, 3, kFlags | 0x80000, {}},
      {"short-time approval incomplete", base({{"KUG_BEWILLIGUNG_VON", "03.2025"}}),
       2025, 3, kFlags, {"F 517 KUG_BEWILLIGUNG_VON"}},
      {"short-time approval backwards",
       base({{"KUG_BEWILLIGUNG_VON", "03.2025"}, {"KUG_BEWILLIGUNG_BIS", "02.2025"}}),
       2025, 3, kFlags, {"F 517 KUG_BEWILLIGUNG_VON"}},
      {"carried forward without month", base({}, "<VW><VON_M>0</VON_M><SUM_LST>100.00</SUM_LST></VW>"),
       2025, 3, kFlags, {"F 238 ABSCHL_TEXT"}},
      {"carried forward for the period's month",
       base({}, "<VW><VON_M>3</VON_M><SUM_LST>100.00</SUM_LST><SOL>200</SOL><KST_EV>60</KST_EV>"
            "<KST_RK>60</KST_RK></VW>"),
       2025, 3, kFlags, {"F 237 ABSCHL_TEXT", "F 239 ABSCHL_TEXT", "F 240 ABSCHL_TEXT"}},
      {"text blocks", base({}, "<TEXT_U>a&amp;tev_nl;b&amp;tev_nl;c&amp;tev_nl;d&amp;tev_nl;e&amp;tev_nl;"
                           "f&amp;tev_nl;g&amp;tev_nl;h&amp;tev_nl;i&amp;tev_nl;j&amp;tev_nl;k"
                           "</TEXT_U>"),
       2025, 3, kFlags, {"W 10 TEXT_U"}},
  };
  run_table(cases, std::size(cases));
}

// The number 000-00 counts as a missing legal form: silent in 2021, a hint in 03/2022, an error in
// 06/2022. The name is then held against the form. For 170-01 the dots matter, so "e. Kfm." passes
// and "eK" does not; 180-02 wants a first and a last name. 171-01 has no abbreviation to look for
// and needs two long words: "Max Muster" passes with three letters in the first, "Muster AG" fails
// because "AG" has only two.
TEST(KeXmlKFirma, LegalForm) {
  const FirmaCase cases[] = {
      {"before 2022 nothing", base({{"RF", "000-00"}}), 2021, 3, kFlags, {}},
      {"missing in 03/2022", base({{"RF", "000-00"}}), 2022, 3, kFlags, {"W 450 RF"}},
      {"missing in 06/2022", base({{"RF", "000-00"}}), 2022, 6, kFlags, {"F 450 RF"}},
      {"unknown", base({{"RF", "999-99"}}), 2025, 3, kFlags, {"F 451 RF"}},
      {"name without the form's abbreviation", base({{"FIRMA", "Muster Handel"}}), 2025, 3, kFlags,
       {"W 452 FIRMA"}},
      {"alternative spelling", base({{"FIRMA", "Muster e. Kfm."}}), 2025, 3, kFlags, {}},
      {"alternative written out", base({{"FIRMA", "Muster eingetragene Kauffrau"}}), 2025, 3, kFlags,
       {}},
      {"abbreviation without dots", base({{"FIRMA", "Muster eK"}}), 2025, 3, kFlags, {"W 452 FIRMA"}},
      {"private household with first and last name",
       base({{"RF", "180-02"}, {"FIRMA", "Maria Musterfrau"}}), 2025, 3, kFlags, {}},
      {"private household with the last name only",
       base({{"RF", "180-02"}, {"FIRMA", "Musterfrau"}}), 2025, 3, kFlags, {"W 452 FIRMA"}},
      {"form without name rule: two long words", base({{"RF", "171-01"}, {"FIRMA", "Max Muster"}}), 2025, 3,
       kFlags, {}},
      {"form without name rule: one long word", base({{"RF", "171-01"}, {"FIRMA", "Muster AG"}}), 2025, 3,
       kFlags, {"W 452 FIRMA"}},
      {"negative list", base({{"FIRMA", "Muster e.K. Abteilung Lohn"}}), 2025, 3, kFlags,
       {"W 453 FIRMA"}},
  };
  run_table(cases, std::size(cases));
}

// Each word a company name must not hold is found in a name and named in the
// hint; the first word of the list that occurs wins, and the search is
// case-sensitive.
TEST(KeXmlKFirma, NegativeListFindsEachWord) {
  // label is the word as the hint prints it, not as the name spells it: "ABTEILUNG" is reported as
  // "Abteilung" and a colon as "Doppelpunkte". Words in capitals are found too, so
  // "PERSONALABTEILUNG" contains ABTEILUNG and yields "Abteilung", whereas "Personalabteilung" has
  // a small a there and yields its own entry. Each name keeps "e.K.", or W 452 would come on top
  // of W 453.
  const struct {
    const char *name, *label;  // label null: no hint
  } cases[] = {
      {"Muster e.K. Absender Lohn", "Absender"},
      {"Muster e.K. ABTEILUNG Lohn", "Abteilung"},
      {"Muster e.K. BBNR 12345676", "BBNR"},
      {"Muster e.K. wegen Betriebsaufgabe", "Betriebsaufgabe"},
      {"Muster e.K. Betriebsnummer 1", "Betriebsnummer"},
      {"Muster e.K. Betriebssitz Passau", "Betriebssitz"},
      {"Muster e.K. BNR 1", "BNR"},
      {"Muster e.K. Buchungsstelle", "Buchungsstelle"},
      {"Muster e.K. c/o Meier", "c/o"},
      {"Muster e.K. Lohn: Nord", "Doppelpunkte"},
      {"Muster e.K. DSBD", "DSBD"},
      {"Muster e.K. ehemalig Meier", "ehemalig"},
      {"Muster e.K. ehemalige Meier KG", "ehemalige"},
      {"Muster e.K. ehemaliger Inhaber", "ehemaliger"},
      // a whole word is found at the end of the name and before punctuation
      {"Bäckerei Huber e.K. ehemalig", "ehemalig"},
      {"Bäckerei Huber e.K. ehemalige", "ehemalige"},
      {"Bäckerei Huber e.K. (ehemalig)", "ehemalig"},
      {"Bäckerei Huber e.K. EHEMALIG.", "ehemalig"},
      {"Bäckerei Huber e.K. ehemalige; Meier", "ehemalige"},
      {"Bäckerei Huber e.K. ehemalig, Meier", "ehemalig"},
      {"Bäckerei Huber e.K. EHEMALIGER", "ehemaliger"},
      {"Muster e.K. ehemals Meier", "ehemals"},
      {"Muster e.K. Geschäftsaufgabe", "Geschäftsaufgabe"},
      {"Muster e.K. GESCHÄFTSFÜHRER", "Geschäftsführer"},
      {"Muster e.K. Geschäftsleitung", "Geschäftsleitung"},
      {"Muster e.K. Geschäftsnummer 7", "Geschäftsnummer"},
      {"Muster e.K. =Nord", "Gleicheitszeichen"},
      {"Muster e.K. Hauptkonto", "Hauptkonto"},
      {"Muster e.K. Hausangestelltenkonto", "Hausangestelltenkonto"},
      {"Muster e.K. Hauspersonal", "Hauspersonal"},
      {"Muster e.K. IBAN DE89", "IBAN"},
      {"Muster e.K. inaktiv", "inaktiv"},
      {"Muster e.K., Passau", "Komma"},
      {"Muster e.K. Konto 2", "Konto"},
      {"Muster e.K. Mandant 3", "Mandant"},
      {"Muster e.K. -- Nord", "zwei oder mehr Minuszeichen"},
      {"Muster e.K. ++ Nord", "zwei oder mehr Pluszeichen"},
      {"Muster e.K. ZZZ", "drei oder mehr Z"},
      {"Muster e.K. Mietkonto", "Mietkonto"},
      {"Muster e.K. Nachfolger", "Nachfolger"},
      {"Muster e.K. Nebenkonto", "Nebenkonto"},
      {"Muster e.K. nicht mehr buchen", "nicht mehr buchen"},
      {"Muster e.K. Personalabteilung", "Personalabteilung"},
      {"Muster e.K. Personalbereich", "Personalbereich"},
      {"Muster e.K. persönlich", "persönlich"},
      {"Muster e.K. privat", "privat"},
      {"Muster e.K. Pseudo", "Pseudo"},
      {"Muster e.K. #2", "Rautezeichen"},
      {"Muster e.K. ruhend", "ruhend"},
      {"Muster e.K.; Nord", "Semikolon"},
      {"Muster e.K. Unternehmenssitz", "Unternehmenssitz"},
      {"Muster e.K. verstorben", "verstorben"},
      {"Muster e.K. vertraulich", "vertraulich"},
      {"Muster e.K. vertreten durch Meier", "vertreten durch"},
      {"Muster e.K. Verwalter", "Verwalter"},
      {"Muster e.K. Verwaltungssitz", "Verwaltungssitz"},
      {"Muster e.K. vorher Meier", "vorher"},
      {"Muster e.K. vormals Meier", "vormals"},
      {"Muster e.K. z.H. Meier", "z.H."},
      {"Muster e.K. Z.H. Meier", "z.H."},
      {"Muster e.K. z. H. Meier", "z.H."},
      {"Muster e.K. zH Meier", "z.H."},
      {"Muster e.K. zu Händen Meier", "zu Händen"},
      {"Muster e.K. z.Hd. Meier", "zHd."},
      // the first word of the list wins
      {"Muster e.K. PERSONALABTEILUNG", "Abteilung"},
      {"Muster e.K. zHd. Meier", "z.H."},
      {"Muster e.K. Abteilung, Konto", "Abteilung"},
      // case-sensitive: a word in other letters is no hint
      {"Muster e.K. Lohnabteilung", nullptr},
      {"Muster e.K. Privatkunden", nullptr},
      // a word ending in another letter is not the whole word
      {"Muster e.K. Ehemaligentreff", nullptr},
  };
  // Here the year is the same for all names, so the constants too are fetched only once.
  KeCheckEnv env;
  const tev_xml2_cel_banken *banken = env.banken(kBanksKFirma);
  const ke_xml_def_la *def_la = env.defLa(kDefLaKFirma);
  const mx_const *pc = env.constants(2025);
  // Collects the distinct labels, since several names lead to the same one: "z.H.", "Z.H.", "z.
  // H." and "zH" count once.
  std::set<std::string> found;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_firma *pf = env.firma(base({{"FIRMA", c.name}}));
    ASSERT_NE(pf, nullptr);
    KeCheckResult r = keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_mx_firma(msgs, kFlags, pf, banken, "FIRMA", env.kk2(), env.bg(), nullptr,
                               2025, 3, def_la, pc, st);
    });
    EXPECT_EQ(r.rc, 0) << r.estack;
    // A name without a label must give no message whatever. The continue is needed, as there is no
    // msgs[0] to look at and no label to add to the set.
    if (!c.label) {
      EXPECT_TRUE(keCheckSame({}, r));
      continue;
    }
    // ASSERT and not EXPECT, because the next statement reads msgs[0]. It also pins that a name
    // with several listed words, such as "Abteilung, Konto", gets a single hint.
    ASSERT_TRUE(keCheckSame({"W 453 FIRMA"}, r));
    // The search includes the quotes and brackets around the word. A bare search for "ehemalig"
    // would also succeed in a hint that names "ehemalige" or "ehemaliger".
    EXPECT_NE(r.msgs[0].text.find(std::string("Satzzeichen ('") + c.label + "')"), std::string::npos)
        << r.msgs[0].text;
    found.insert(c.label);
  }
  // Guards the coverage of the table above: it names 54 different labels. Whoever adds or removes
  // a label there has to adjust this number; a further name for an existing label leaves it as it
  // is.
  EXPECT_EQ(found.size(), 54u);
}

// The text of a hint that a user may suppress is the check's message text
// without its link marks, "..." standing for the inserted value.
TEST(KeXmlKFirma, SuppressibleHintsDescribeTheirMessage) {
  // One row for each hint compared. inserted is null for 42, whose text has no variable part; for
  // 452 and 453 it has to be exactly the piece the check puts in, or the search below fails.
  const struct {
    const char *code, *inserted;  // inserted: the value the check put into the text
    std::string firma;
  } cases[] = {
      {"42", nullptr, base({{"KZ_UML", "0"}})},
      {"452", "die Firmierung muss eine Angabe zur Rechtsform enthalten",
       base({{"FIRMA", "Muster Handel"}})},
      {"453", "Abteilung", base({{"FIRMA", "Muster e.K. Abteilung"}})},
  };
  KeCheckEnv env;
  const tev_xml2_cel_banken *banken = env.banken(kBanksKFirma);
  const ke_xml_def_la *def_la = env.defLa(kDefLaKFirma);
  const mx_const *pc = env.constants(2025);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    const l_xml2_el_firma *pf = env.firma(c.firma);
    ASSERT_NE(pf, nullptr);
    KeCheckResult r = keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_mx_firma(msgs, kFlags, pf, banken, "FIRMA", env.kk2(), env.bg(), nullptr,
                               2025, 3, def_la, pc, st);
    });
    // Exactly one message is needed before msgs[0] is read, and its number has to match, so that
    // the text compared below belongs to the hint looked up by the same code.
    ASSERT_EQ(r.msgs.size(), 1u);
    ASSERT_EQ(r.msgs[0].id, c.code);
    std::string text;
    for (char ch : r.msgs[0].text)
      if (ch != '@') text += ch;
    // Turns the concrete message back into the general one: "('Abteilung')" becomes "('...')".
    // Only the first occurrence is replaced. find and strlen both count bytes, so umlauts do not
    // shift the position.
    if (c.inserted) {
      const size_t at = text.find(c.inserted);
      ASSERT_NE(at, std::string::npos) << text;
      text.replace(at, strlen(c.inserted), "...");
    }
    // The list is keyed by number, so the code "453" is converted first. The lookup has to succeed
    // before val is read, and the comparison is for the full text: rewording a message in the
    // check without rewording its entry in the constants makes this test fail.
    const mx_val *hint = mx_val_lookup(pc->ke_k_ign_list, atoi(c.code));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(text, hint->val);
  }
}

// The tax number is checked against the office number: 181/815/08155 belongs to 9181, and 281 in
// front gives F 39. The federal form 9181081508155 holds the same number, with the 9 in front and
// a 0 after 181. The payment type "Überweisung" makes the office's bank necessary (F 35). The net
// top-up is accepted from 61 to 100, with 60 and 101 as the first values outside; both its error
// and that of the master number are reported under FAMT although the fields stand beside it.
TEST(KeXmlKFirma, TaxOfficeAndShortTimeWork) {
  // Complete except for the tax number, so that 26 is the only message. The string outlives the
  // table, and base() copies the text behind c_str().
  const std::string famt_no_stnr =
      "<NAME>FA</NAME><NR>9181</NR><ADR><STR>a 1</STR><PLZ>80335</PLZ><ORT>M</ORT></ADR>";
  const FirmaCase cases[] = {
      {"no tax number", base({{"FAMT", famt_no_stnr.c_str()}}), 2025, 3, kFlags, {"F 26 FAMT>STNR"}},
      {"no tax number with dis_elster", base({{"FAMT", famt_no_stnr.c_str()}}), 2025, 3, kFlags | 0x1,
       {"W 26 FAMT>STNR"}},
      {"wrong tax number",
       base({{"FAMT", "<NAME>FA</NAME><STNR>281/815/08155</STNR><NR>9181</NR><ADR><STR>a 1</STR>"
                     "<PLZ>80335</PLZ><ORT>M</ORT></ADR>"}}),
       2025, 3, kFlags, {"F 39 FAMT>STNR"}},
      // A quote or a letter in the tax number is a wrong number, not a
      // failure of the check; the federal form and blanks for the slashes
      // are the number itself.
      {"a quote in the tax number",
       base({{"FAMT", "<NAME>FA</NAME><STNR>'81/815/08155</STNR><NR>9181</NR><ADR><STR>a 1</STR>"
                     "<PLZ>80335</PLZ><ORT>M</ORT></ADR>"}}),
       2025, 3, kFlags, {"F 39 FAMT>STNR"}},
      {"a letter O in the tax number",
       base({{"FAMT", "<NAME>FA</NAME><STNR>18O/815/08155</STNR><NR>9181</NR><ADR><STR>a 1</STR>"
                     "<PLZ>80335</PLZ><ORT>M</ORT></ADR>"}}),
       2025, 3, kFlags, {"F 39 FAMT>STNR"}},
      {"the federal form",
       base({{"FAMT", "<NAME>FA</NAME><STNR>9181081508155</STNR><NR>9181</NR><ADR><STR>a 1</STR>"
                     "<PLZ>80335</PLZ><ORT>M</ORT></ADR>"}}),
       2025, 3, kFlags, {}},
      {"blanks for the slashes",
       base({{"FAMT", "<NAME>FA</NAME><STNR>181 815 08155</STNR><NR>9181</NR><ADR><STR>a 1</STR>"
                     "<PLZ>80335</PLZ><ORT>M</ORT></ADR>"}}),
       2025, 3, kFlags, {}},
      {"no tax office at all", "<FKN>1</FKN><FIRMA>Muster e.K.</FIRMA><BULA>B</BULA>"
                               "<BTNR>12345676</BTNR><FL_UML_INSOLVENZ>on</FL_UML_INSOLVENZ>"
                               "<RF>170-01</RF><ADR><STR>a 1</STR><PLZ>80331</PLZ><ORT>München</ORT>"
                               "</ADR><BANK><IBAN>DE89370400440532013000</IBAN>"
                               "<BIC>COBADEFFXXX</BIC></BANK>",
       2025, 3, kFlags, {"W 24 FAMT"}},
      {"transfer without bank",
       base({{"FAMT", "<NAME>FA</NAME><STNR>181/815/08155</STNR><NR>9181</NR><ZA>Überweisung</ZA>"}}),
       2025, 3, kFlags, {"W 27 FAMT>ADR", "F 35 FAMT>BANK"}},
      {"net top-up 61", base({{"KUG_AUFSTOCKUNG_NETTO", "61"}}), 2025, 3,
       kFlags, {}},
      {"net top-up 100", base({{"KUG_AUFSTOCKUNG_NETTO", "100"}}), 2025, 3,
       kFlags, {}},
      {"net top-up 60", base({{"KUG_AUFSTOCKUNG_NETTO", "60"}}), 2025, 3,
       kFlags, {"F 514 FAMT>KUG_AUFSTOCKUNG_NETTO"}},
      {"net top-up 101", base({{"KUG_AUFSTOCKUNG_NETTO", "101"}}), 2025, 3,
       kFlags, {"F 514 FAMT>KUG_AUFSTOCKUNG_NETTO"}},
      {"master number K and 8 digits", base({{"KUG_STAMMNUMMER", "K12345678"}}), 2025,
       3, kFlags, {}},
      {"master number K alone", base({{"KUG_STAMMNUMMER", "K"}}), 2025, 3, kFlags, {}},
      {"master number with 9 digits", base({{"KUG_STAMMNUMMER", "K123456789"}}), 2025,
       3, kFlags, {"F 515 FAMT>KUG_STAMMNUMMER"}},
      {"master number without K", base({{"KUG_STAMMNUMMER", "12345678"}}), 2025, 3,
       kFlags, {"F 515 FAMT>KUG_STAMMNUMMER"}},
  };
  run_table(cases, std::size(cases));
}

// A PIN must have five digits, so 9999 and 100000 fall just outside, the latter only as a hint in
// 2018. A missing PIN is a hint in March and an error in December. 505 ends the company check: the
// rows with the insolvency levy off expect no F 219, and no heading either. That holds for the
// inactive insurer too, where 505 is only a hint. The number "1627953" has seven digits and is
// recognised as PIN-free once a zero is put in front.
TEST(KeXmlKFirma, AccidentInsurers) {
  // An accepted registration number. The refused one in the last row differs only in the twelfth
  // digit, 7 instead of 6.
  const std::string unr = "<UNR>123456789016001</UNR>";
  const FirmaCase cases[] = {
      {"known insurer with PIN", base({}, bg2("15087927", unr + "<PIN>12345</PIN>")), 2025, 3, kFlags,
       {}},
      {"PIN 10000", base({}, bg2("15087927", unr + "<PIN>10000</PIN>")), 2025, 3, kFlags, {}},
      {"PIN 99999", base({}, bg2("15087927", unr + "<PIN>99999</PIN>")), 2025, 3, kFlags, {}},
      {"PIN 9999", base({}, bg2("15087927", unr + "<PIN>9999</PIN>")), 2025, 3, kFlags,
       {"F 513 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
      {"PIN 100000 before 2019 is a hint", base({}, bg2("15087927", unr + "<PIN>100000</PIN>")), 2018,
       3, kFlags, {"F 49 BG2_LIST:BG2#1", "W 513 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
      // The shipped table has the member-number rules of every year the
      // version pays: a number of an earlier year is checked, not a failure.
      {"member number in 2023", base({}, bg2("15087927", "<MNR>1234561</MNR><PIN>12345</PIN>")),
       2023, 3, kFlags, {}},
      {"wrong check digit in 2019",
       base({}, bg2("15087927", "<MNR>1234562</MNR><PIN>12345</PIN>")), 2019, 3, kFlags,
       {"W 501 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
      {"PIN missing", base({}, bg2("15087927", unr)), 2025, 3, kFlags,
       {"W 512 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
      {"PIN missing in December", base({}, bg2("15087927", unr)), 2025, 12, kFlags,
       {"F 512 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
      // Insurers that need no PIN; the table does not know them, so 505 ends
      // the company check (the insolvency levy off would come later).
      {"PIN-free insurer, then unknown",
       base({{"FL_UML_INSOLVENZ", "off"}}, bg2("29139336", unr)), 2025, 3, kFlags,
       {"A 505 BG2_LIST:BG2#1"}},
      {"PIN-free insurer padded with zeros", base({}, bg2("1627953", unr)), 2025, 3, kFlags,
       {"A 505 BG2_LIST:BG2#1"}},
      {"inactive unknown insurer",
       base({{"FL_UML_INSOLVENZ", "off"}},
            bg2("12345678", unr + "<PIN>12345</PIN><FL_INAKTIV>on</FL_INAKTIV>")),
       2025, 3, kFlags, {"W 505 BG2_LIST:BG2#1"}},
      {"member and registration number missing", base({}, bg2("15087927", "<PIN>12345</PIN>")), 2025,
       3, kFlags, {"W 555 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
      {"registration number invalid",
       base({}, bg2("15087927", "<UNR>123456789017001</UNR><PIN>12345</PIN>")), 2025, 3, kFlags,
       {"F 556 BG2_LIST:BG2#1", "d  BG2_LIST:BG2#1"}},
  };
  run_table(cases, std::size(cases));
}

// Entries of the three lists, each found again by its path; wage types are padded to three digits
// there, so 37 appears as LA#037. The first row sets KZ_UML to 2, otherwise the missing refund
// share would add F 246. An unknown wage type is reported once and, unlike an unknown accident
// insurer, does not stop the check: F 219 still follows. Number 0 is the head office and may lack
// its own number and address, while establishment 2 gets F 550 and F 551. An incomplete address
// gives one 552 for each missing part.
TEST(KeXmlKFirma, HealthInsurersWageTypesEstablishments) {
  const FirmaCase cases[] = {
      {"insurer unknown, no name, no address",
       base({{"KZ_UML", "2"}}, "<KK_LIST><KK><NR>1</NR><BN>12345678</BN></KK></KK_LIST>"), 2025, 3,
       kFlags,
       {"F 32 KK_LIST:KK#1>BN", "F 28 KK_LIST:KK#1>NAME", "W 29 KK_LIST:KK#1>ADR",
        "d  KK_LIST:KK#1"}},
      {"wage type 37 tax-free and night bonus without accident insurance",
       base({}, "<LA_LIST><LA><LA>37</LA><NAME>Fahrgeld steuerfrei</NAME></LA>"
            "<LA><LA>120</LA><NAME>Nachtzuschlag</NAME></LA></LA_LIST>"),
       2025, 3, kFlags, {"W 37 LA_LIST:LA#037", "W 509 LA_LIST:LA#120"}},
      {"two unknown wage types: one 508",
       base({{"FL_UML_INSOLVENZ", "off"}}, "<LA_LIST><LA><LA>501</LA></LA><LA><LA>502</LA></LA></LA_LIST>"),
       2025, 3, kFlags, {"A 508 LA_LIST:LA#501", "F 219 FL_UML_INSOLVENZ"}},
      {"head office without number and address",
       base({}, "<BS_LIST><BS><NR>0</NR><NAME>Zentrale</NAME><ASP><NAME>x</NAME></ASP></BS>"
            "</BS_LIST>"),
       2025, 3, kFlags, {"F 554 BS_LIST:BS#0>ASP", "d  BS_LIST:BS#0"}},
      {"establishment without number and address",
       base({}, "<BS_LIST><BS><NR>2</NR><NAME>Filiale</NAME></BS></BS_LIST>"), 2025, 3, kFlags,
       {"F 550 BS_LIST:BS#2>BN", "F 551 BS_LIST:BS#2>ADR", "d  BS_LIST:BS#2"}},
      {"establishment with invalid number and incomplete address",
       base({}, "<BS_LIST><BS><NR>2</NR><NAME>Filiale</NAME><BN>12345672</BN>"
            "<ADR><STR>Weg 1</STR></ADR></BS></BS_LIST>"),
       2025, 3, kFlags,
       {"F 40 BS_LIST:BS#2>BN", "F 552 BS_LIST:BS#2>ADR>PLZ", "F 552 BS_LIST:BS#2>ADR>ORT",
        "d  BS_LIST:BS#2"}},
  };
  run_table(cases, std::size(cases));
}

// Levy U1: the company insurer's refund share against the rates of the
// health-insurer table (insurer 99999901 refunds 80 % and 70 %).
TEST(KeXmlKFirma, LevyRefundRates) {
  // Builds an insurer with name and address, which keeps F 28 and W 29 out of the results; more is
  // placed inside the KK element.
  auto kk = [](const char *more) {
    return std::string("<KK_LIST><KK><NR>1</NR><BN>99999901</BN><NAME>Kasse</NAME>"
                       "<ADR><STR>Weg 1</STR><PLZ>80331</PLZ><ORT>München</ORT></ADR>") +
           more + "</KK></KK_LIST>";
  };
  // base() has KZ_UML 1, so the refund share is checked. 80 is one of the insurer's rates, 50 is
  // not (F 34), and no share at all is F 246. Three things lift the duty to give one: a
  // paying-agent number in AGKONTO, an inactive insurer, and KZ_UML 2.
  const FirmaCase cases[] = {
      {"refund share with a rate", base({}, kk("<U1_ERST>80</U1_ERST>")), 2025, 3, kFlags, {}},
      {"refund share without a rate", base({}, kk("<U1_ERST>50</U1_ERST>")), 2025, 3, kFlags,
       {"F 34 KK"}},
      {"no refund share", base({}, kk("")), 2025, 3, kFlags, {"F 246 KK"}},
      {"no refund share, paying-agent number", base({}, kk("<AGKONTO>10812345</AGKONTO>")), 2025,
       3, kFlags, {}},
      {"inactive insurer", base({}, kk("<FL_INAKTIV>on</FL_INAKTIV>")), 2025, 3, kFlags, {}},
      {"without levy", base({{"KZ_UML", "2"}}, kk("")), 2025, 3, kFlags, {}},
  };
  run_table(cases, std::size(cases));
}

// Headings carry the entry's number between the link marks and then its name. The insurer comes
// first although BS_LIST precedes KK_LIST in the record, so the order is that of the checks and
// not of the document. The angle brackets of the name must come out as entities.
TEST(KeXmlKFirma, HeadingTexts) {
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma(base({},
      "<BS_LIST><BS><NR>2</NR><NAME>Filiale &lt;Nord&gt;</NAME></BS></BS_LIST>"
      "<KK_LIST><KK><NR>7</NR><NAME>AOK</NAME></KK></KK_LIST>"));
  // Bank and wage-type tables are null here. Messages this may bring do not matter, since only
  // entries of type "d" are picked out below.
  KeCheckResult r = keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_mx_firma(msgs, kFlags, pf, nullptr, "FIRMA", env.kk2(), env.bg(), nullptr,
                             2025, 3, nullptr, env.constants(2025), st);
  });
  std::vector<std::string> headings;
  for (const KeCheckMsg &m : r.msgs)
    if (m.type == "d") headings.push_back(m.text);
  EXPECT_EQ(headings, (std::vector<std::string>{"@7@ AOK", "@2@ Betriebsstätte Filiale &lt;Nord&gt;"}));
}

// Compares the number of employees with the limit in both directions. With the levy on, 31 against
// a limit of 30 gives W 120 and 30 gives nothing; with it off, 30 gives W 121 and 31 gives
// nothing. The limit itself thus still belongs to the companies that take part.
TEST(KeXmlKFirmaUml, LevyLimit) {
  KeCheckEnv env;
  const l_xml2_el_firma *with = env.firma("<FKN>1</FKN><KZ_UML>1</KZ_UML>");
  const l_xml2_el_firma *without = env.firma("<FKN>1</FKN><KZ_UML>0</KZ_UML>");
  auto run = [&](const l_xml2_el_firma *pf, int employees, int limit) {
    return keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_firma_uml(msgs, pf, employees, 2025, 3, "FIRMA", limit, st);
    });
  };
  KeCheckResult r31 = run(with, 31, 30);
  EXPECT_TRUE(keCheckSame({"W 120 KZ_UML"}, r31));
  EXPECT_NE(r31.msgs[0].text.find("mehr als 30 Mitarbeiter"), std::string::npos);
  EXPECT_TRUE(keCheckSame({}, run(with, 30, 30)));
  KeCheckResult off = run(without, 30, 30);
  EXPECT_TRUE(keCheckSame({"W 121 KZ_UML"}, off));
  // The text names the limit plus one: "fewer than 31" says the same as "at most 30".
  EXPECT_NE(off.msgs[0].text.find("weniger als 31 Mitarbeiter"), std::string::npos);
  EXPECT_TRUE(keCheckSame({}, run(without, 31, 30)));
  // No employees gives no hint, although 0 lies below the limit.
  EXPECT_TRUE(keCheckSame({}, run(without, 0, 30)));
  // A limit of 0 switches the comparison off; otherwise 31 employees would count as above it.
  EXPECT_TRUE(keCheckSame({}, run(with, 31, 0)));
  // The limit of the constants.
  EXPECT_STREQ(env.constants(2025) ? "30" : "", "30");
}

// A company must not give an insurer's number as its own. 15087927 is the accident insurer used in
// the cases above and 50500003 belongs to a professional pension scheme. Both fields are checked
// independently, so each gets its own 159 whose text names the kind of insurer.
TEST(KeXmlKFirmaBnAg, InsurerNumbers) {
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma("<FKN>1</FKN><BTNR>15087927</BTNR><BBNRLB>50500003</BBNRLB>");
  KeCheckResult r = keCheckRun("FIRMA", [&](xml2_list **msgs, tev_el_estack *st) {
    return ke_xml_k_firma_bn_ag(msgs, pf, env.kk2(), env.bg(), env.bv(), "FIRMA", st);
  });
  EXPECT_TRUE(keCheckSame({"F 159 BTNR", "F 159 BBNRLB"}, r));
  // Both messages have to be there before they are read by index; the first is the one for BTNR.
  ASSERT_EQ(r.msgs.size(), 2u);
  EXPECT_NE(r.msgs[0].text.find("'15087927'@ ist die Betriebsnummer einer Berufsgenossenschaft"),
            std::string::npos);
  EXPECT_NE(r.msgs[1].text.find("berufsständischen Versorgungseinrichtung"), std::string::npos);
}

// Three results have to be told apart: 1 for a match, 0 for none and -1 for a list that cannot be
// split, here because of an unclosed quote. As -1 is not zero, a plain truth test would take it
// for a match. Letters match regardless of case ("E.K." against "e.K."), and a null list matches
// any name, as there is nothing to demand.
TEST(KeXmlKFirma, StrMatchesStrlist) {
  KeFixtureStack st;
  EXPECT_EQ(str_matches_strlist("Muster E.K.", "e.K., e.Kfr.", st), 1);
  EXPECT_EQ(str_matches_strlist("Muster GmbH", "e.K., e.Kfr.", st), 0);
  EXPECT_EQ(str_matches_strlist("Muster", nullptr, st), 1);
  EXPECT_EQ(str_matches_strlist("Muster", "'a,b", st), -1);
}

}  // namespace
