// The check-message list: appending, locators, counting, suppression, export.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ke_check_harness.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_k.h"
#include "mx_const.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace {

// Owns one list for the length of a test, so it is also freed when a failed ASSERT leaves the test
// early. msgs() hands out the address of the list's head pointer, which lets an append start an
// empty list.
struct ListHolder {
  ke_xml_k *list = ke_xml_k_new();
  ~ListHolder() { ke_xml_k_free(list); }
  xml2_list **msgs() { return &list->msg_list; }
};

TEST(KeXmlK, AppendKeepsOrderAndCopiesFields) {
  ListHolder h;
  char locator[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(locator, "FIRMA", "%s", "KZ_UML");
  ke_xml_k_msg_add(h.msgs(), "F", "120", locator, "Umlage %s fehlt (%d)", "U1", 7);
  // The buffer is reused after the first append. The first message still reads FIRMA>KZ_UML below,
  // which shows that the list keeps its own copy of the locator.
  ke_xml_k_locator(locator, "FIRMA", "%s>%s", "ADR", "STR");
  ke_xml_k_msg_add(h.msgs(), "W", nullptr, nullptr, nullptr);
  ke_xml_k_msg_add(h.msgs(), "d", nullptr, "FIRMA", "Firma");
  std::vector<KeCheckMsg> m = keCheckMsgs(h.list);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].type, "F");
  EXPECT_EQ(m[0].id, "120");
  EXPECT_EQ(m[0].locator, "FIRMA>KZ_UML");
  EXPECT_EQ(m[0].text, "Umlage U1 fehlt (7)");
  EXPECT_EQ(m[1].text, "");
  // The node is read directly here to check that a missing id and locator are stored as null
  // pointers, not as empty strings.
  auto *second = static_cast<ke_xml_k_msg *>(h.list->msg_list->next->v);
  EXPECT_EQ(second->id, nullptr);
  EXPECT_EQ(second->locator, nullptr);
  EXPECT_EQ(m[2].type, "d");
}

TEST(KeXmlK, LocatorForms) {
  char buf[KE_K_LOCATOR_SIZE];
  EXPECT_STREQ(ke_xml_k_locator(buf, "FIRMA", "%s>%s", "ADR", "PLZ"), "FIRMA>ADR>PLZ");
  // Only one ">" is put in, between the prefix and the formatted tail. The tail itself is built by
  // the format: "LA_LIST:LA", "#" and "037" run together.
  EXPECT_STREQ(ke_xml_k_locator(buf, "FIRMA", "%s%s%s", "LA_LIST:LA", "#", "037"),
               "FIRMA>LA_LIST:LA#037");
  EXPECT_STREQ(ke_xml_k_locator(buf, "PERSONAL>PERSONAL#12>NE#03", "%s", "EDAT"),
               "PERSONAL>PERSONAL#12>NE#03>EDAT");
}

TEST(KeXmlK, OverlongTextAndLocatorAreCutNotFatal) {
  ListHolder h;
  const std::string big(5000, 'x');
  char buf[KE_K_LOCATOR_SIZE];
  ke_xml_k_locator(buf, "FIRMA", "%s", big.c_str());
  // One byte of the buffer is left for the terminating null, hence size minus one; the same holds
  // for the text limit below.
  EXPECT_EQ(std::string(buf).size(), static_cast<size_t>(KE_K_LOCATOR_SIZE - 1));
  ke_xml_k_msg_add(h.msgs(), "F", "1", buf, "%s", big.c_str());
  EXPECT_EQ(keCheckMsgs(h.list)[0].text.size(), static_cast<size_t>(KE_K_TEXT_SIZE - 1));
}

TEST(KeXmlK, EscapeForRichText) {
  EXPECT_STREQ(ke_xml_k_esc("a<b>&\"c@d"), "a&lt;b&gt;&amp;&quot;c&#64;d");
  EXPECT_STREQ(ke_xml_k_esc(nullptr), "");
  // Several values in one call stay apart.
  const char *a = ke_xml_k_esc("<1>");
  // Both results are held before either is compared. With one shared result buffer, a would
  // already read as the second value.
  const char *b = ke_xml_k_esc("<2>");
  EXPECT_STREQ(a, "&lt;1&gt;");
  EXPECT_STREQ(b, "&lt;2&gt;");
}

TEST(KeXmlK, AmountsReadAsGerman) {
  // The rows cover two fixed decimals, the comma as decimal sign, a dot for each group of three
  // digits and the minus sign: -1234567.891 becomes -1.234.567,89, while 556 gets no dot.
  const struct {
    double value;
    const char *shown;
  } cases[] = {{556.0, "556,00"},        {0.0, "0,00"},          {537.994, "537,99"},
               {1234.5, "1.234,50"},     {-25.0, "-25,00"},      {-1234567.891, "-1.234.567,89"},
               {100000.0, "100.000,00"}};
  for (const auto &c : cases) EXPECT_STREQ(ke_xml_k_amount(c.value), c.shown) << c.value;
  const char *a = ke_xml_k_amount(1.0);
  const char *b = ke_xml_k_amount(2.0);
  EXPECT_STREQ(a, "1,00");
  EXPECT_STREQ(b, "2,00");
}

TEST(KeXmlK, CountsHintsErrorsPreAllowed) {
  KeCheckEnv env;
  const mx_const *pc = env.constants(2025);
  ASSERT_NE(pc, nullptr);
  ListHolder h;
  ke_xml_k_msg_add(h.msgs(), "F", "26", "FIRMA>X", "pre-allowed");  // 26 is pre-allowed in 2025
  ke_xml_k_msg_add(h.msgs(), "W", "7", "FIRMA>X", "hint");
  ke_xml_k_msg_add(h.msgs(), "W", "8", "FIRMA>X", "hint");
  ke_xml_k_msg_add(h.msgs(), "d", nullptr, "FIRMA", "Firma");
  // Starting at -1 makes a counter that was not written differ from a true count of 0.
  int hints = -1, errors = -1, pre = -1;
  ke_xml_k_cnt(h.list, pc, &hints, &errors, &pre);
  // The two "W" messages are the hints. The "d" heading goes into none of the three counters.
  EXPECT_EQ(hints, 2);
  // Message 26 is counted twice, once as an error and once as pre-allowed; pre is a subset of the
  // errors, not a separate class.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(pre, 1);
  // Without constants nothing is pre-allowed; "A" counts as an error.
  ke_xml_k_msg_add(h.msgs(), "A", "127", "FIRMA>X", "stop");
  // Each call counts afresh: F 26 and A 127 give 2 errors, not 3 as they would if added to the
  // earlier 1.
  ke_xml_k_cnt(h.list, nullptr, &hints, &errors, &pre);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(pre, 0);
  // Ignorable and pre-allowed are separate sets of ids: 26 is pre-allowed for this year but not
  // ignorable.
  EXPECT_TRUE(ke_xml_k_is_ignorable(pc, 516));
  EXPECT_FALSE(ke_xml_k_is_ignorable(pc, 26));
  EXPECT_TRUE(ke_xml_k_is_pre_allowed(pc, 511));
}

TEST(KeXmlKDeath, UnknownTypeIsBrokenInvariant) {
  ListHolder h;
  ke_xml_k_msg_add(h.msgs(), "X", "1", "FIRMA>X", "odd");
  // The count runs in a child process, so its exit with code 3 does not end the test run. The
  // pattern is matched against what the child writes to stderr.
  EXPECT_EXIT(ke_xml_k_cnt(h.list, nullptr, nullptr, nullptr, nullptr),
              ::testing::ExitedWithCode(3), "unknown type: 'X'");
}

// Suppressed notices: company-wide codes and per-employee codes.
struct Suppressed {
  std::set<int> company;
  std::set<std::pair<int, int>> employee;  // (pnr, code)
};

// Callback for ke_xml_k_remove_suppressed; ctx is the Suppressed object given to that call. The
// arguments come as (id, pnr) but the set holds (pnr, code), so id 120 of employee 1 is looked up
// as {1, 120}.
int is_suppressed(int id, int pnr, void *ctx) {
  const auto *s = static_cast<const Suppressed *>(ctx);
  return s->company.count(id) || s->employee.count({pnr, id});
}

TEST(KeXmlK, SuppressionRule) {
  ListHolder h;
  ke_xml_k_msg_add(h.msgs(), "W", "120", "PERSONAL>PERSONAL#1>KV", "one");
  ke_xml_k_msg_add(h.msgs(), "W", "120", "PERSONAL>PERSONAL#2>KV", "two");
  ke_xml_k_msg_add(h.msgs(), "W", "7", "PERSONAL>PERSONAL#2>ADR>STR", "company-wide");
  ke_xml_k_msg_add(h.msgs(), "W", "7", nullptr, "no locator");
  ke_xml_k_msg_add(h.msgs(), "d", nullptr, "PERSONAL>PERSONAL#1", "heading");
  ke_xml_k_msg_add(h.msgs(), "F", "121", "FIRMA>X", "type not looked at");
  // Codes 7 and 121 are suppressed for the whole company, 120 only for employee 1. That removes
  // "one", "company-wide" and "type not looked at", which makes 3; "two" stays because it belongs
  // to employee 2.
  Suppressed s{{7, 121}, {{1, 120}}};
  EXPECT_EQ(ke_xml_k_remove_suppressed(h.list, is_suppressed, &s), 3);
  std::vector<KeCheckMsg> m = keCheckMsgs(h.list);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].text, "two");
  // Id 7 is suppressed company-wide, yet this message stays: without a locator it is not removed.
  EXPECT_EQ(m[1].text, "no locator");
  EXPECT_EQ(m[2].text, "heading");
}

TEST(KeXmlK, LocatorPnr) {
  // The number after "PERSONAL#" counts and ends at the next ">", so the later "#03" plays no
  // part. A locator without such a number, or a null one, gives -1.
  EXPECT_EQ(ke_xml_k_locator_pnr("PERSONAL>PERSONAL#123>NE#03>EDAT"), 123);
  EXPECT_EQ(ke_xml_k_locator_pnr("PERSONAL>PERSONAL#7"), 7);
  EXPECT_EQ(ke_xml_k_locator_pnr("FIRMA>KZ_UML"), -1);
  EXPECT_EQ(ke_xml_k_locator_pnr("PERSONAL>PERSONAL#x"), -1);
  EXPECT_EQ(ke_xml_k_locator_pnr(nullptr), -1);
}

// The headings are appended after the messages they belong to, so the lookup must not depend on a
// heading coming first. For the BG2 locator both "FIRMA" and "FIRMA>BG2_LIST:BG2#2" are prefixes,
// and the longer one is expected.
TEST(KeXmlK, HeadingIsLongestPrefix) {
  ListHolder h;
  ke_xml_k_msg_add(h.msgs(), "F", "1", "FIRMA>FAMT>STNR", "x");
  ke_xml_k_msg_add(h.msgs(), "F", "2", "FIRMA>BG2_LIST:BG2#2>NR", "y");
  ke_xml_k_msg_add(h.msgs(), "d", nullptr, "FIRMA>BG2_LIST:BG2#2", "@2@ BG x");
  ke_xml_k_msg_add(h.msgs(), "d", nullptr, "FIRMA", "Firma");
  EXPECT_STREQ(ke_xml_k_heading(h.list, "FIRMA>FAMT>STNR")->text, "Firma");
  EXPECT_STREQ(ke_xml_k_heading(h.list, "FIRMA>BG2_LIST:BG2#2>NR")->text, "@2@ BG x");
  EXPECT_EQ(ke_xml_k_heading(h.list, "PERSONAL>PERSONAL#1"), nullptr);
}

// Writes the list to a file in a temporary directory and returns the content, so callers work on a
// string only. The check is an EXPECT because ASSERT macros need a function returning void.
std::string export_list(const ke_xml_k *list) {
  KeTempDir dir;
  KeFixtureStack st;
  const std::string path = dir.file("k.xml");
  EXPECT_EQ(tev_xml2_wr(path.c_str(), list, ke_xml_k_desc, 0, st), 0) << st.text();
  return ke_read_file(path);
}

TEST(KeXmlK, ExportWritesMessagesWithoutLinkId) {
  ListHolder h;
  ke_xml_k_msg_add(h.msgs(), "F", "26", "FIRMA>FAMT>STNR", "Finanzamt-Daten unvollständig (@Steuernummer@)");
  auto *m = static_cast<ke_xml_k_msg *>(h.list->msg_list->v);
  // A nonzero value, so that the missing LINK_ID in the output cannot come from an unset field
  // being left out.
  m->link_id = 42;
  m->exp_pnr = tev_strdup("17");
  const std::string xml = export_list(h.list);
  EXPECT_NE(xml.find("<TEV_XML2_MAIN"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<MSG_LIST>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<TYPE>F</TYPE>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ID>26</ID>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<LOCATOR>FIRMA&gt;FAMT&gt;STNR</LOCATOR>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<EXP_PNR>17</EXP_PNR>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("LINK_ID"), std::string::npos) << xml;
  // With a single message each find meets that message's own tag, so comparing positions checks
  // the element order TYPE, ID, LOCATOR, TEXT.
  EXPECT_LT(xml.find("<TYPE>"), xml.find("<ID>"));
  EXPECT_LT(xml.find("<ID>"), xml.find("<LOCATOR>"));
  EXPECT_LT(xml.find("<LOCATOR>"), xml.find("<TEXT>"));

  // Reads back the same.
  KeFixtureStack st;
  auto *back = static_cast<ke_xml_k *>(ke_xml_k_new(nullptr, st));
  ASSERT_EQ(tev_xml2_parse_buf(xml.data(), static_cast<int>(xml.size()), back, ke_xml_k_desc, 0,
                               0, st),
            0)
      << st.text();
  std::vector<KeCheckMsg> m2 = keCheckMsgs(back);
  ASSERT_EQ(m2.size(), 1u);
  EXPECT_EQ(m2[0].text, "Finanzamt-Daten unvollständig (@Steuernummer@)");
  EXPECT_EQ(m2[0].locator, "FIRMA>FAMT>STNR");
  ke_xml_k_free(back);
}

TEST(KeXmlK, EmptyListExportsWithoutMessages) {
  ListHolder h;
  const std::string xml = export_list(h.list);
  EXPECT_NE(xml.find("TEV_XML2_MAIN"), std::string::npos) << xml;
  // The closing bracket in the pattern matters: "<MSG>" does not match "<MSG_LIST>", so an empty
  // list element would still pass.
  EXPECT_EQ(xml.find("<MSG>"), std::string::npos) << xml;
}

}  // namespace
