// Texts of the control-check view.

#include <string>

#include <gtest/gtest.h>

#include "ke_diff_prot_fixture.h"
#include "ke_k_text.h"
#include "ke_xml_k.h"

namespace {

TEST(KeKText, LocatorMapCharAnyLength) {
  EXPECT_EQ(locator_map_char("FIRMA>KK_LIST(KK#1234>U1_ERST", '(', ':'),
            "FIRMA>KK_LIST:KK#1234>U1_ERST");
  EXPECT_EQ(locator_map_char(nullptr, '(', ':'), "");
  // 5000 characters, each of them replaced, show that the result is not cut at some fixed length.
  std::string longHref(5000, '(');
  EXPECT_EQ(locator_map_char(longHref.c_str(), '(', ':'), std::string(5000, ':'));
}

TEST(KeKText, LocatorExtractPnrInfo) {
  struct Row {
    const char *locator;
    bool ok;
    int pnr, kind, mo;
  } rows[] = {
      {"PERSONAL>PERSONAL#17>NE#03>EDAT", true, 17, 1, 3},
      {"PERSONAL>PERSONAL#17>NA#11", true, 17, 2, 11},
      {"PERSONAL>PERSONAL#4711>ADR>PLZ", true, 4711, 0, 0},
      {"PERSONAL>PERSONAL#5", true, 5, 0, 0},
      {"FIRMA>KK_LIST:KK#1234", false, -1, -1, -1},
      {"PERSONAL", false, -1, -1, -1},
  };
  // NE gives kind 1 and NA kind 2, each with its month; a plain employee locator gives 0 for both.
  for (const Row &r : rows) {
    // The -1 values show that the outputs stay untouched when the locator names no employee.
    int pnr = -1, kind = -1, mo = -1;
    EXPECT_EQ(locatorExtractPnrInfo(r.locator, &pnr, &kind, &mo), r.ok) << r.locator;
    EXPECT_EQ(pnr, r.pnr) << r.locator;
    EXPECT_EQ(kind, r.kind) << r.locator;
    EXPECT_EQ(mo, r.mo) << r.locator;
  }
}

// A count of 0 drops its part of the sentence, and one hint takes the singular. A third count
// above 0 adds the remark on the provisional run.
TEST(KeKText, StatusText) {
  EXPECT_EQ(keKStatusText(0, 0, 0), "keine Fehler oder Hinweise gefunden");
  EXPECT_EQ(keKStatusText(2, 0, 0), "2 Hinweise gefunden");
  EXPECT_EQ(keKStatusText(1, 1, 0), "1 Hinweis, 1 Fehler gefunden");
  EXPECT_EQ(keKStatusText(0, 1, 1), "1 Fehler gefunden (nur vorläufige Abrechnung möglich) ");
}

TEST(KeKText, MsgRichTextLinks) {
  ke_xml_k_msg m{};
  char type[] = "F", id[] = "26", loc[] = "FIRMA>KK_LIST:KK#1234>U1_ERST";
  char text[] = "Angaben zur @Erstattung@ fehlen";
  m.type = type;
  m.id = id;
  m.locator = loc;
  m.text = text;
  // The text between the two @ becomes the link. In the href the locator's ':' is written as '(',
  // which locator_map_char turns back.
  EXPECT_EQ(keKMsgRichText(&m),
            "Angaben zur <a href=\"FIRMA>KK_LIST(KK#1234>U1_ERST\">Erstattung</a> fehlen");
  // An @ without a partner links the rest of the text; with no @ the whole text is the link, and
  // without a locator there is none.
  char one[] = "nur @eins";
  m.text = one;
  EXPECT_EQ(keKMsgRichText(&m), "nur <a href=\"FIRMA>KK_LIST(KK#1234>U1_ERST\">eins</a>");
  char none[] = "ohne";
  m.text = none;
  EXPECT_EQ(keKMsgRichText(&m), "<a href=\"FIRMA>KK_LIST(KK#1234>U1_ERST\">ohne</a>");
  m.locator = nullptr;
  EXPECT_EQ(keKMsgRichText(&m), "ohne");
  int counter = 0;
  m.locator = loc;
  // The counter is raised first, so the first link is 1, and link_id keeps that number. The code
  // is filled up to three digits.
  EXPECT_EQ(keKMsgCodeLink(&m, &counter), "<a href=\"whatsthis:;1\">026</a>");
  EXPECT_EQ(m.link_id, 1);
}

TEST(KeKText, FmtTextGolden) {
  ke_xml_k *list = ke_xml_k_new();
  ke_xml_k_msg_add(&list->msg_list, "W", "7", "PERSONAL>PERSONAL#1>ADR>PLZ", "@Postleitzahl@ fehlt");
  ke_xml_k_msg_add(&list->msg_list, "F", "52", "PERSONAL>PERSONAL#1>STKL", "Steuerklasse fehlt");
  ke_xml_k_msg_add(&list->msg_list, "d", nullptr, "PERSONAL>PERSONAL#1",
                   "Personal @1@ M&amp;ller, Eva");
  ke_xml_k_msg_add(&list->msg_list, "W", "120", "FIRMA>KK_LIST:KK#1234", "Kasse @pr&uuml;fen@");
  ke_xml_k_msg_add(&list->msg_list, "d", nullptr, "FIRMA", "Firma");
  int counter = 0;
  ke_expect_golden(keKFmtText(list, ke_test_const2025(), true, false, &counter), "k_list.html");
  // Only the three messages with a code are counted; the two "d" headings have none.
  EXPECT_EQ(counter, 3);
  ke_xml_k_free(list);
}

}  // namespace
