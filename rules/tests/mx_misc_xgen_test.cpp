// Generated records of the insurer reference tables: reading, sorting,
// lookups, copies and the change-hint and kind maps.

#include <gtest/gtest.h>

#include <string>

#include "mx_base_compat.h"
#include "mx_misc_bg_main_xgen.h"
#include "mx_misc_bg_xgen.h"
#include "mx_misc_bg_gts_xgen.h"
#include "mx_misc_bg_val_xgen.h"
#include "mx_misc_bv_main_xgen.h"
#include "mx_misc_bv_xgen.h"
#include "mx_misc_kk2_main_xgen.h"
#include "mx_misc_kk2_xgen.h"
#include "mx_misc_kk2_dav_xgen.h"
#include "mx_misc_kk2_dfue_xgen.h"
#include "mx_misc_kk2_kibs_xgen.h"
#include "mx_misc_kk2_kv_xgen.h"
#include "mx_misc_kk2_uml_xgen.h"
#include "mx_misc_kk2_uml_u1_xgen.h"
#include "mx_test_util.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// The insurers, rates, U1 entries, routing, both KIBS lists and acceptance offices stand in
// falling order, so a list that the sort leaves out shows up in the test. The levy list has a
// single entry, whose sub-list is the one to be sorted.
const char kKk[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN><RELEASE>2025.1</RELEASE>"
    "<KK_LIST>"
    "<KK_LIST_EL><BN>2</BN><ART>20</ART><ADR><NAME>Zweite</NAME></ADR>"
    "<KV_LIST><KV_LIST_EL><BN>2</BN><VALID_FROM_YEAR>2025</VALID_FROM_YEAR><VALID_FROM_MO>1</VALID_FROM_MO>"
    "<ALLG>14.6</ALLG></KV_LIST_EL><KV_LIST_EL><BN>2</BN><VALID_FROM_YEAR>2024</VALID_FROM_YEAR>"
    "<VALID_FROM_MO>1</VALID_FROM_MO><ALLG>14.0</ALLG></KV_LIST_EL></KV_LIST>"
    "<UML_LIST><UML_LIST_EL><BN>2</BN><SEQNR>7</SEQNR><U2_BV_ERST_AG>2</U2_BV_ERST_AG><U1_LIST>"
    "<U1_LIST_EL><BN>2</BN><SEQNR>2</SEQNR><ERST>80</ERST><P>1.1</P></U1_LIST_EL>"
    "<U1_LIST_EL><BN>2</BN><SEQNR>1</SEQNR><ERST>70</ERST><P>1.6</P></U1_LIST_EL></U1_LIST>"
    "</UML_LIST_EL></UML_LIST>"
    "<DFUE_LIST><DFUE_LIST_EL><BN>2</BN><VALID_FROM_YEAR>2025</VALID_FROM_YEAR></DFUE_LIST_EL>"
    "<DFUE_LIST_EL><BN>2</BN><VALID_FROM_YEAR>2020</VALID_FROM_YEAR></DFUE_LIST_EL></DFUE_LIST>"
    "<AG_KIBS_LIST><AG_KIBS_LIST_EL><BN>2</BN><AG_VALID_FROM_YEAR>2025</AG_VALID_FROM_YEAR>"
    "</AG_KIBS_LIST_EL><AG_KIBS_LIST_EL><BN>2</BN><AG_VALID_FROM_YEAR>2023</AG_VALID_FROM_YEAR>"
    "</AG_KIBS_LIST_EL></AG_KIBS_LIST>"
    "<ZS_KIBS_LIST><ZS_KIBS_LIST_EL><BN>2</BN><AG_VALID_FROM_YEAR>2024</AG_VALID_FROM_YEAR>"
    "</ZS_KIBS_LIST_EL><ZS_KIBS_LIST_EL><BN>2</BN><AG_VALID_FROM_YEAR>2022</AG_VALID_FROM_YEAR>"
    "</ZS_KIBS_LIST_EL></ZS_KIBS_LIST>"
    "</KK_LIST_EL>"
    "<KK_LIST_EL><BN>1</BN><ART>14</ART><ADR><NAME>Erste</NAME></ADR>"
    "<BANK><IBAN>DE02120300000000202051</IBAN></BANK></KK_LIST_EL>"
    "</KK_LIST><DAV_LIST><DAV_LIST_EL><BN>9</BN><DAVBZ>Annahmestelle</DAVBZ></DAV_LIST_EL>"
    "<DAV_LIST_EL><BN>4</BN><DAVBZ>Erste Stelle</DAVBZ></DAV_LIST_EL></DAV_LIST>"
    "</TEV_XML2_MAIN>\n";

// The three positions are B2, A9 and B1. A9 has the highest number but the lowest name, so the
// expected order also proves that the name is compared before the number.
const char kBg[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TEV_XML2_MAIN><RELEASE>11</RELEASE><BG_LIST>"
    "<BG_LIST_EL><BN>15087927</BN><GTS_LIST>"
    "<GTS_LIST_EL><GTS>B</GTS><NR>2</NR></GTS_LIST_EL><GTS_LIST_EL><GTS>A</GTS><NR>9</NR></GTS_LIST_EL>"
    "<GTS_LIST_EL><GTS>B</GTS><NR>1</NR><NAME>Büro</NAME></GTS_LIST_EL></GTS_LIST>"
    "<VAL_LIST><VAL_LIST_EL><YEAR>2025</YEAR><VAL_MNR_MAX>12</VAL_MNR_MAX></VAL_LIST_EL>"
    "<VAL_LIST_EL><YEAR>2024</YEAR><VAL_MNR_MAX>10</VAL_MNR_MAX></VAL_LIST_EL></VAL_LIST></BG_LIST_EL>"
    "<BG_LIST_EL><BN>1064065</BN></BG_LIST_EL></BG_LIST></TEV_XML2_MAIN>";

// This text has no XML declaration, unlike the two above, and must be read all the same.
const char kBv[] =
    "<TEV_XML2_MAIN><BV_LIST><BV_LIST_EL><BN>5</BN><SAB>Frau A</SAB><ADR><NAME>Kasse</NAME></ADR>"
    "</BV_LIST_EL><BV_LIST_EL><BN>3</BN><FL_AKTIV>1</FL_AKTIV></BV_LIST_EL></BV_LIST></TEV_XML2_MAIN>";

// Fills a record made by the caller. gtest allows fatal assertions only in functions that return
// void, so a failure is recorded here with its error text, and the returned code lets the caller's
// ASSERT_EQ end the test.
int parse(const char *text, void *record, const tev_xml2_el_desc *tab) {
  int rc = mx_base_parse_buf(text, static_cast<int>(strlen(text)), record, tab, 0, wd_err_anchor());
  if (rc) ADD_FAILURE() << mx_test_take_errors();
  return rc;
}

}  // namespace

TEST(MxMiscXgen, HealthInsurerTableReadsAndSorts) {
  mx_misc_kk2_main *m = mx_misc_kk2_main_new();
  // Reading alone leaves the lists in the order of the text. Sorting is a step of its own and must
  // come before the checks on first entries below.
  ASSERT_EQ(parse(kKk, m, mx_misc_kk2_main_tab), 0);
  EXPECT_STREQ(m->release, "2025.1");
  // The sort takes a list, so the one main record is wrapped in a list node on the stack. There is
  // nothing to reorder at this level, and the call serves to sort the lists inside the record.
  xml2_list head{m, nullptr};
  EXPECT_EQ(mx_misc_kk2_main_list_sort(&head), &head);
  ASSERT_EQ(mx_misc_kk2_list_count(m->kk_list), 2);
  const mx_misc_kk2 *first = static_cast<mx_misc_kk2 *>(m->kk_list->v);
  // Insurer 1 stands second in the text, so its place at the head shows that the sort reached this
  // list through the wrapper node.
  EXPECT_EQ(first->bn, 1);
  EXPECT_STREQ(first->bank->iban, "DE02120300000000202051");
  const mx_misc_kk2 *lkk = mx_misc_kk2_lookup(m->kk_list, 2);
  ASSERT_NE(lkk, nullptr);
  EXPECT_STREQ(lkk->adr->name, "Zweite");
  EXPECT_EQ(lkk->art, MX_MISC_KK2_TYPE_LKK);
  EXPECT_EQ(mx_misc_kk2_kv_list_count(lkk->kv_list), 2);
  EXPECT_EQ(static_cast<mx_misc_kk2_kv *>(lkk->kv_list->v)->valid_from_year, 2024);
  // A levy entry is found by number and SEQNR together: 2 with 7 exists, 2 with 8 does not.
  const mx_misc_kk2_uml *uml = mx_misc_kk2_uml_lookup(lkk->uml_list, 2, 7);
  ASSERT_NE(uml, nullptr);
  EXPECT_EQ(mx_misc_kk2_uml_lookup(lkk->uml_list, 2, 8), nullptr);
  // The list inside a list entry is sorted too: SEQNR 1 is second in the text and first here.
  EXPECT_EQ(static_cast<mx_misc_kk2_uml_u1 *>(uml->u1_list->v)->seqnr, 1);
  // Two lookups with different keys reach the same U1 record: ERST 80 here, SEQNR 2 in the next
  // line.
  EXPECT_DOUBLE_EQ(mx_misc_kk2_uml_u1_lookup(uml->u1_list, 80)->p, 1.1);
  EXPECT_EQ(mx_misc_kk2_uml_u1_lookup_seqnr(uml->u1_list, 2)->erst, 80);
  // Every sub-list is sorted too: the routing, the additional contributions
  // for employees and for pension agencies, and the acceptance offices.
  EXPECT_EQ(static_cast<mx_misc_kk2_dfue *>(lkk->dfue_list->v)->valid_from_year, 2020);
  EXPECT_EQ(static_cast<mx_misc_kk2_kibs *>(lkk->ag_kibs_list->v)->ag_valid_from_year, 2023);
  EXPECT_EQ(static_cast<mx_misc_kk2_kibs *>(lkk->zs_kibs_list->v)->ag_valid_from_year, 2022);
  ASSERT_EQ(mx_misc_kk2_dav_list_count(m->dav_list), 2);
  EXPECT_EQ(static_cast<mx_misc_kk2_dav *>(m->dav_list->v)->bn, 4);
  // deep copy of an insurer
  mx_misc_kk2 *copy = mx_misc_kk2_dup(lkk);
  EXPECT_EQ(mx_misc_kk2_kv_list_count(copy->kv_list), 2);
  // A different address pointer with equal content shows that sub-records are copied, not shared.
  EXPECT_NE(copy->adr, lkk->adr);
  EXPECT_STREQ(copy->adr->name, "Zweite");
  // The original is dumped after the copy is gone, so freeing the copy must leave the original
  // whole.
  mx_misc_kk2_free(copy);
  std::string dump = mx_test_print([&](FILE *fp) { mx_misc_kk2_dump(fp, 0, lkk, 0); });
  // The dump adds the constant's name to the number, so both have to agree with the map behind
  // them.
  EXPECT_NE(dump.find("art: 20 (MX_MISC_KK2_TYPE_LKK)"), std::string::npos) << dump;
  // The text holds no such element for this insurer, so the field keeps its start value 0.
  EXPECT_NE(dump.find("dml_hint: 0 (XGEN_PY_DB_DML_OP_NONE)"), std::string::npos);
  mx_misc_kk2_main_free(m);
}

TEST(MxMiscXgen, AccidentInsurerTableReadsAndSorts) {
  mx_misc_bg_main *m = mx_misc_bg_main_new();
  ASSERT_EQ(parse(kBg, m, mx_misc_bg_main_tab), 0);
  xml2_list *first = m->bg_list;
  // The sort returns the node it was given, although another insurer now comes first: the records
  // move between the nodes while the first node stays. A pointer to the list stays good, but the
  // record read from a node before the sort may be another one afterwards.
  EXPECT_EQ(mx_misc_bg_list_sort(m->bg_list), first);
  // Fetched after the sort, when the second node holds 15087927. The lookup at the end of the test
  // confirms it.
  const mx_misc_bg *bg = static_cast<mx_misc_bg *>(m->bg_list->next->v);
  EXPECT_EQ(static_cast<mx_misc_bg *>(m->bg_list->v)->bn, 1064065);
  // Sorting the insurers has sorted their positions as well; no separate call is made for them.
  std::string order;
  for (xml2_list *lp = bg->gts_list; lp; lp = lp->next) {
    auto *g = static_cast<mx_misc_bg_gts *>(lp->v);
    order += std::string(g->gts) + std::to_string(g->nr) + " ";
  }
  EXPECT_EQ(order, "A9 B1 B2 ");
  EXPECT_STREQ(mx_misc_bg_gts_lookup(bg->gts_list, "B", 1)->name, "Büro");
  // Both keys must fit the same entry: A exists with number 9 and number 1 exists for B, but A
  // with 1 does not.
  EXPECT_EQ(mx_misc_bg_gts_lookup(bg->gts_list, "A", 1), nullptr);
  EXPECT_EQ(mx_misc_bg_val_lookup(bg->val_list, 2025)->val_mnr_max, 12);
  EXPECT_EQ(static_cast<mx_misc_bg_val *>(bg->val_list->v)->year, 2024);
  EXPECT_EQ(mx_misc_bg_lookup(m->bg_list, 15087927), bg);
  mx_misc_bg_main_free(m);
}

TEST(MxMiscXgen, PensionInstitutionTable) {
  mx_misc_bv_main *m = mx_misc_bv_main_new();
  ASSERT_EQ(parse(kBv, m, mx_misc_bv_main_tab), 0);
  // The returned list is not used, so the checks below depend on m->bv_list still pointing to the
  // first node after the sort.
  mx_misc_bv_list_sort(m->bv_list);
  // 5 comes before 3 in the text, so 3 at the head proves the sort.
  EXPECT_EQ(static_cast<mx_misc_bv *>(m->bv_list->v)->bn, 3);
  EXPECT_STREQ(mx_misc_bv_lookup(m->bv_list, 5)->adr->name, "Kasse");
  mx_misc_bv_main_free(m);
}

TEST(MxMiscXgen, ChangeHintAndKindMaps) {
  // Names are matched without regard to upper and lower case: the lower-case spelling gives 1 as
  // well.
  EXPECT_EQ(mx_misc_kk2_map_string2dml_hint("xgen_py_db_dml_op_ins"), 1);
  EXPECT_EQ(mx_misc_bg_gts_map_string2dml_hint("XGEN_PY_DB_DML_OP_UPD"), 3);
  EXPECT_STREQ(mx_misc_bv_map_dml_hint2string(2), "XGEN_PY_DB_DML_OP_DEL");
  EXPECT_EQ(mx_misc_kk2_map_string2art("MX_MISC_KK2_TYPE_ZSS"), 40);
  EXPECT_STREQ(mx_misc_kk2_uml_u1_map_erst_ag2string(9), "MX_MISC_KK2_UML_ERST_AG_NOP");
  // The map functions take no error anchor and write their messages to stderr, so the capture must
  // start before the two failing calls and be read after them.
  CaptureStderr();
  // An unknown name gives 0, the same number as XGEN_PY_DB_DML_OP_NONE. The result alone does not
  // show the failure; the message does.
  EXPECT_EQ(mx_misc_kk2_map_string2dml_hint("XGEN_PY_DB_DML_OP_MERGE"), 0);
  // In the other direction an unknown number gives null, so the result must be tested before it is
  // used as text.
  EXPECT_EQ(mx_misc_kk2_map_art2string(13), nullptr);
  std::string err = GetCapturedStderr();
  // The searched text stops at the # sign, so the test does not depend on what the message prints
  // after it.
  EXPECT_NE(err.find("mx_misc_kk2_map_string2dml_hint()[mx_misc_kk2_xgen#"), std::string::npos);
  EXPECT_NE(err.find("cannot map '13'"), std::string::npos);
  // a fresh record carries no change
  mx_misc_kk2_kv *kv = mx_misc_kk2_kv_new();
  // Set to another value first, otherwise the check after the reset would prove nothing about it.
  kv->dml_hint = XGEN_PY_DB_DML_OP_INS;
  mx_misc_kk2_kv_reset(kv);
  EXPECT_EQ(kv->dml_hint, XGEN_PY_DB_DML_OP_NONE);
  mx_misc_kk2_kv_free(kv);
}
