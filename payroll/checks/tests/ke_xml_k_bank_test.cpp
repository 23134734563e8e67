// Bank connection, address and text-block checks, and the employee's payment
// checks.

#include <gtest/gtest.h>

#include <string>

#include "ke_check_harness.h"
#include "ke_xml_common.h"
#include "ke_xml_k.h"
#include "ke_xml_k_bank.h"
#include "ke_xml_personal.h"

namespace {

// Only these two banks are known to the tests, so a row that expects a successful lookup must use
// one of their codes or BICs.
const char kBanks[] =
    "<BANKEN_LIST><BANK><BLZ>37040044</BLZ><BIC>COBADEFFXXX</BIC><BANK>Commerzbank</BANK></BANK>"
    "<BANK><BLZ>10020890</BLZ><BIC>HYVEDEMM488</BIC><BANK>UniCredit</BANK></BANK>"
    "</BANKEN_LIST>";

struct BankCase {
  const char *name;
  const char *bank;  // inner XML of an employee's AUSZ_BANK
  // The rows pin the effect of single bits: with 0x400000 IBAN and BIC are checked, without it
  // KONTO and BLZ; 0x800 turns a missing IBAN or BIC from W into F.
  unsigned flags;
  // False passes a null bank table, so the rows for malformed BICs get by without any lookup.
  bool with_banks;
  // One string for each message, as type, code and locator. Repeats count: the lower-case BIC
  // lists the same key eight times, once for each letter.
  std::vector<std::string> expected;
};

// Neighbouring rows often differ in one input only, which shows what causes a message. The two
// rows with FL_SEPA_WARN, for example, get 358 or 359 depending on 0x800000 in the flags.
TEST(KeXmlKBank, Table) {
  const BankCase cases[] = {
      {"valid German", "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC>", 0x400800,
       true, {}},
      {"known by the first 8 characters",
       "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFF123</BIC>", 0x400800, true, {}},
      {"8-character BIC completed", "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFF</BIC>",
       0x400800, true, {}},
      {"nothing", "<BANK>x</BANK>", 0x400800, true,
       {"F 355 P>IBAN", "F 356 P>BIC"}},
      {"hints without 0x800", "<BANK>x</BANK>", 0x400000, true, {"W 355 P>IBAN", "W 356 P>BIC"}},
      {"wrong IBAN", "<IBAN>DE89370400440532013001</IBAN><BIC>COBADEFFXXX</BIC>", 0x400800, true,
       {"F 358 P>IBAN"}},
      {"BIC of 10", "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFF12</BIC>", 0x400800, false,
       {"F 371 P>BIC"}},
      {"8 lower-case letters", "<IBAN>DE89370400440532013000</IBAN><BIC>cobadeff</BIC>",
       0x400800, false,
       {"F 371 P>BIC", "F 371 P>BIC", "F 371 P>BIC", "F 371 P>BIC", "F 371 P>BIC", "F 371 P>BIC",
        "F 371 P>BIC", "F 371 P>BIC"}},
      {"unknown BIC of a German IBAN", "<IBAN>DE89370400440532013000</IBAN><BIC>ABCDDEFF</BIC>",
       0x400800, true, {"W 357 P>BIC"}},
      {"foreign IBAN is not looked up", "<IBAN>AT611904300234573201</IBAN><BIC>BKAUATWW</BIC>",
       0x400800, true, {}},
      {"IBAN to check after the conversion",
       "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC><FL_SEPA_WARN>geprüft?"
       "</FL_SEPA_WARN>",
       0x400800, true, {"W 358 P>IBAN"}},
      {"the same as 359", "<IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC>"
                          "<FL_SEPA_WARN>x</FL_SEPA_WARN>",
       0xC00800, true, {"W 359 P>IBAN"}},
      {"account mode", "<BANK>x</BANK>", 0x800, true, {"F 1 P>KONTO", "F 2 P>BLZ"}},
      {"account mode, unknown bank code", "<KONTO>123</KONTO><BLZ>99999999</BLZ>", 0x800, true,
       {"W 3 P>BLZ"}},
      {"account mode, known bank code", "<KONTO>123</KONTO><BLZ>37040044</BLZ>", 0x800, true,
       {}},
      {"purpose and payee", "<KONTO>123</KONTO><BLZ>37040044</BLZ>", 0xC00, true,
       {"F 4 P>VZWECK", "F 5 P>EMPF"}},
  };
  KeCheckEnv env;
  const tev_xml2_cel_banken *banken = env.banken(kBanks);
  for (const BankCase &c : cases) {
    // All rows fail at the same source lines, so the trace is what names the row.
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp =
        env.personal(std::string("<PNR>1</PNR><AUSZ_BANK>") + c.bank + "</AUSZ_BANK>");
    // Has to stop the test, because the lambda below dereferences pp.
    ASSERT_NE(pp, nullptr);
    // The run's path is empty while the check gets "P", which is why the expected keys of this
    // table begin with "P>".
    KeCheckResult r = keCheckRun("", [&](xml2_list **msgs, tev_el_estack *) {
      ke_xml_k_bank(msgs, pp->ausz_bank, c.with_banks ? banken : nullptr, "P", "Auszahlung ",
                    c.flags);
      // The check's outcome is read from its messages alone, so the run is always given success.
      return 0;
    });
    EXPECT_TRUE(keCheckSame(c.expected, r));
  }
}

// The BIC has eight characters once the entity is read, so its length is valid and the "<" is the
// only fault. The message must show that character escaped again, both within the BIC and on its
// own.
TEST(KeXmlKBank, TextsNameThePrefixAndTheFault) {
  KeCheckEnv env;
  const l_xml2_el_personal *pp = env.personal(
      "<PNR>1</PNR><AUSZ_BANK><IBAN>DE89370400440532013000</IBAN><BIC>CO&lt;ADEFF</BIC>"
      "</AUSZ_BANK>");
  KeCheckResult r = keCheckRun("", [&](xml2_list **msgs, tev_el_estack *) {
    // The prefix goes directly in front of "Bankverbindung", so it has to bring its own trailing
    // space.
    ke_xml_k_bank(msgs, pp->ausz_bank, nullptr, "P", "Abschlag ", 0x400800);
    return 0;
  });
  // Guards the access to msgs[0] and also proves that the one bad character gives one message.
  ASSERT_EQ(r.msgs.size(), 1u);
  EXPECT_EQ(r.msgs[0].text,
            "Abschlag Bankverbindung: Ungültiger @BIC@ 'CO&lt;ADEFF' mit unerlaubtem Zeichen "
            "'&lt;'.");
}

TEST(KeXmlKBank, AddressAndTextBlocks) {
  KeCheckEnv env;
  // Only the PLZ is filled, so name, street and town are what the check can find missing.
  const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR><ADR><PLZ>1</PLZ></ADR>");
  // Runs the same address under different flags; here, unlike in the bank table, the check's own
  // result is handed on.
  auto adr = [&](unsigned flags) {
    return keCheckRun("", [&](xml2_list **msgs, tev_el_estack *) {
      return ke_xml_k_adr(msgs, pp->adr, "P", "Finanzamt-", flags);
    });
  };
  // Without flags an incomplete address is accepted.
  EXPECT_TRUE(keCheckSame({}, adr(0)));
  EXPECT_TRUE(keCheckSame({"F 6 P>NAME", "F 7 P>STR", "F 9 P>ORT"}, adr(0x1000)));
  // These flags do not ask for the name, and report street and town as W where 0x1000 gives F.
  EXPECT_TRUE(keCheckSame({"W 7 P>STR", "W 9 P>ORT"}, adr(0xC00)));
  // Relies on the street being reported before the town. The hyphen in "Finanzamt-" comes from the
  // caller's prefix.
  EXPECT_EQ(adr(0xC00).msgs[0].text, "Finanzamt-Adresse unvollständig (@Straße@)");

  // Builds text with the given number of breaks, which makes one line more than breaks: 9 breaks
  // are 10 lines.
  auto lines = [](int breaks) {
    std::string t = "Zeile";
    for (int i = 0; i < breaks; ++i) t += "&tev_nl;Zeile";
    return keCheckRun("", [&](xml2_list **msgs, tev_el_estack *) {
      ke_xml_k_text(msgs, t.c_str(), "FIRMA", "Firma @Text (monatlich)@", "TEXT_ST");
      return 0;
    });
  };
  // Ten lines are the most allowed; the next call, with 10 breaks and so 11 lines, is the first to
  // be reported.
  EXPECT_TRUE(keCheckSame({}, lines(9)));
  KeCheckResult ten = lines(10);
  EXPECT_TRUE(keCheckSame({"W 10 FIRMA>TEXT_ST"}, ten));
  EXPECT_EQ(ten.msgs[0].text, "Firma @Text (monatlich)@ mehr als 10 Textzeilen angegeben");
  EXPECT_TRUE(keCheckSame({}, lines(0)));
}

// The tables below rely on these attributes: a bank on 97 or 150 is accepted, on 100 it gives 67.
// Wage type 500 is left out on purpose of the undefined row, which expects 127.
const char kDefLa[] =
    "<LA_LIST>"
    "<LA><LA>97</LA><ATTR_VAL>8</ATTR_VAL></LA>"
    "<LA><LA>100</LA><ATTR_VAL>2</ATTR_VAL></LA>"
    "<LA><LA>150</LA><ATTR_VAL>64</ATTR_VAL></LA>"
    "</LA_LIST>";

struct PayCase {
  const char *name;
  // A std::string, since the rows are put together from the bank snippets below.
  std::string personal;
  unsigned flags;
  std::vector<std::string> expected;
};

// A valid connection for use inside a wage type or BANK_LIST entry; kAusz holds the same data as
// the employee's payout bank.
const std::string kBank = "<BANK><IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC></BANK>";
const std::string kAusz =
    "<AUSZ_BANK><IBAN>DE89370400440532013000</IBAN><BIC>COBADEFFXXX</BIC></AUSZ_BANK>";

// Banks are found here in AUSZ_BANK and in the LA2_LIST entries. The payout rows show the mode at
// work: with flags 0 a filled IBAN does not help, and KONTO and BLZ are reported missing.
TEST(KeXmlKPersonalKe8Bank, Table) {
  const PayCase cases[] = {
      {"transfer with bank", "<ZA>Überweisung</ZA>" + kAusz, 0x400000, {}},
      {"no payment method", "", 0x400000, {"F 63 ZA"}},
      {"transfer without bank", "<ZA>Überweisung</ZA>", 0x400000, {"F 66 ZA"}},
      {"advance without bank", "<ZA>bar</ZA><ABSCHLAG>100.00</ABSCHLAG>", 0x400000,
       {"F 174 ABSCHLAG"}},
      {"payout bank checked in IBAN mode",
       "<ZA>Überweisung</ZA><AUSZ_BANK><KONTO>1</KONTO></AUSZ_BANK>", 0x400000,
       {"F 355 AUSZ_BANK>IBAN", "F 356 AUSZ_BANK>BIC"}},
      {"payout bank checked in account mode",
       "<ZA>Überweisung</ZA><AUSZ_BANK><IBAN>x</IBAN></AUSZ_BANK>", 0,
       {"F 1 AUSZ_BANK>KONTO", "F 2 AUSZ_BANK>BLZ"}},
      {"fixed wage type with bank",
       "<ZA>bar</ZA><LA2_LIST><LA><SEQNR>1</SEQNR><LA>100</LA><BETRAG>1</BETRAG>" + kBank +
           "</LA><LA><SEQNR>2</SEQNR><LA>150</LA><BETRAG>1</BETRAG>" + kBank +
           "</LA></LA2_LIST>",
       0x400000, {"F 67 LA2_LIST:LA#100>LA"}},
      {"undefined wage type with bank",
       "<ZA>bar</ZA><LA2_LIST><LA><SEQNR>1</SEQNR><LA>500</LA>" + kBank + "</LA></LA2_LIST>",
       0x400000, {"A 127 LA2_LIST:LA#500>LA"}},
      {"garnishment without 97", "<ZA>bar</ZA><PF_SCHULD>1000</PF_SCHULD>", 0x400000,
       {"W 119 LA2_LIST:LA#097>LA"}},
      {"garnishment with 97",
       "<ZA>bar</ZA><PF_SCHULD>1000</PF_SCHULD><LA2_LIST><LA><SEQNR>1</SEQNR><LA>97</LA>" +
           kBank + "</LA></LA2_LIST>",
       0x400000, {}},
  };
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma("<FKN>1</FKN>");
  const ke_xml_def_la *def_la = env.defLa(kDefLa);
  for (const PayCase &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + c.personal);
    ASSERT_NE(pp, nullptr);
    // Run and check share the path "P", so the expected keys leave that prefix out and start at
    // the field.
    KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_ke8_bank(msgs, c.flags, pf, pp, nullptr, "P", 0, def_la, nullptr,
                                        2025, 3, st);
    });
    // Holds for the rows with F and A messages as well: findings must not make the check itself
    // fail.
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(keCheckSame(c.expected, r));
  }
}

// Here the banks come from BANK_LIST, where the entry with LA "FIX" is the one a transfer needs.
// An ABSCHLAG without such an entry is reported separately, so the second row expects two
// messages.
TEST(KeXmlKPersonalBank, Table) {
  const PayCase cases[] = {
      {"net-pay entry and transfer",
       "<ZA>Überweisung</ZA><BANK_LIST><BANK><LA>FIX</LA>" + kBank + "</BANK></BANK_LIST>",
       0x400000, {}},
      {"transfer without net-pay entry", "<ZA>Überweisung</ZA><ABSCHLAG>5</ABSCHLAG>", 0x400000,
       {"F 66 ZA", "F 174 ABSCHLAG"}},
      {"wage type not for banks",
       "<ZA>bar</ZA><BANK_LIST><BANK><LA>100</LA><BANK><IBAN>x</IBAN></BANK></BANK>"
       "<BANK><LA>FIX</LA>" + kBank + "</BANK></BANK_LIST>",
       0x400000,
       {"F 67 BANK_LIST:BANK#100>LA", "W 356 BANK_LIST:BANK#100>BANK>BIC",
        "W 358 BANK_LIST:BANK#100>BANK>IBAN"}},
      {"garnishment without 97", "<ZA>bar</ZA><PF_SCHULD>1</PF_SCHULD>", 0x400000,
       {"W 119 BANK_LIST:BANK#97"}},
  };
  KeCheckEnv env;
  const l_xml2_el_firma *pf = env.firma("<FKN>1</FKN>");
  const ke_xml_def_la *def_la = env.defLa(kDefLa);
  for (const PayCase &c : cases) {
    SCOPED_TRACE(c.name);
    const l_xml2_el_personal *pp = env.personal("<PNR>1</PNR>" + c.personal);
    ASSERT_NE(pp, nullptr);
    KeCheckResult r = keCheckRun("P", [&](xml2_list **msgs, tev_el_estack *st) {
      return ke_xml_k_personal_bank(msgs, c.flags, pf, pp, nullptr, "P", 0, def_la, nullptr, st);
    });
    EXPECT_EQ(r.rc, 0);
    // Compared even if the result above was wrong, so a failing row still shows its messages and
    // the later rows still run.
    EXPECT_TRUE(keCheckSame(c.expected, r));
  }
}

}  // namespace
