// The monthly page "Extras": report reasons, the vacation display and its
// module information, limits, and the read-only rules of the monthly page.

#include "tevqKesaPersMoExtra.h"

#include <gtest/gtest.h>

#include <memory>

#include "ke_by_hand.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_pers_page_test.h"
#include "ke_scripted_answers.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "pers_ufz_tage.h"
#include "pers_userdata.h"
#include "tev_xml2_desc.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaSpool.h"

namespace {

// Stands a monthly page on one employee of June 2025. Each test calls open() itself, so it can
// first change the employee record, the modules, the permissions or the file type that the page is
// to be opened with.
class MoExtra : public KePersPageTest<tevqKesaPersMoExtra> {
 protected:
  // These three values carry the vacation figures below: 5 + 30 gives 35 days, and 1.5 days
  // entered by hand leave 33.5.
  void SetUp() override {
    setUpEmployee(2025, 6);
    for (const char *m : {"pf", "url", "vbez"}) kesa.setModule(m, true);
    ke_xml_set_text(&p->u_vj, "5");
    ke_xml_set_text(&p->u_lj, "30");
    ke_xml_set_text(&p->u_gen, "1.5");
  }
  // Flag 0 opens the normal monthly page, 1 its correction mode. A test may call this repeatedly
  // to open the page again with changed data.
  void open(int flag = 0) { openPage(flag); }
};

// The vacation days read as German ("33,50"), as every decimal the clerk reads.
TEST_F(MoExtra, VacationDisplayFollowsCalendarAndMasterData) {
  open();
  EXPECT_EQ(page->urlText(1), QStringLiteral("35,00"));
  EXPECT_EQ(page->urlText(4), QStringLiteral("33,50"));
  // The two signals reach the page already open. With 2 calendar days the days taken become 2 +
  // 1.5 = 3.5 and the rest 35 - 3.5 = 31.5.
  pers_ufz_tage t;
  t.url_tage = 2;
  emit kesa.modInfo(TEVQ_KESA_MOD_INFO_UFZ_TAGE, nullptr, &t);
  EXPECT_EQ(page->urlText(0), QStringLiteral("2,00"));
  EXPECT_EQ(page->urlText(3), QStringLiteral("3,50"));
  EXPECT_EQ(page->urlText(4), QStringLiteral("31,50"));
  // The 28 takes the place of the 30, and the 5 is added: 33 instead of 35.
  double announced[3] = {30, 28, 5};
  emit kesa.modInfo(TEVQ_KESA_MOD_INFO_URLAUB, nullptr, announced);
  EXPECT_EQ(page->urlText(1), QStringLiteral("33,00"));
  // Correction mode: no account labels.
  open(1);
  EXPECT_EQ(page->urlText(1), QString());
  EXPECT_EQ(page->widget(":le_pf_excl"), nullptr);
  EXPECT_NE(page->widget(":cbx_ausz_za"), nullptr);
}

// The calendar count also feeds the rest: "uuU.." counts 2.5 days, so 35 - 1.5 - 2.5 = 31. A
// calendar string that cannot be counted takes nothing off, which leaves 33.5, but it must produce
// a message.
TEST_F(MoExtra, CalendarDaysOfTheMonthAndAFailedCountGivesZero) {
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{mx_const_init(2025, nullptr, 0),
                                                            mx_const_free};
  kesa.setCurrentConst(constants.get());
  auto *ufz = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
  ke_xml_set_text(&ufz->year, "2025");
  ke_xml_set_text(&ufz->mo, "6");
  tev_xml2_el_list_append(&p->ufz_list, ufz);
  const struct {
    const char *days, *calendar;
    bool reported;
  } cases[] = {{"uuU..", "2,50", false}, {"uu#u", "", true}};  // 0 shows empty
  for (const auto &c : cases) {
    SCOPED_TRACE(c.days);
    ke_xml_set_text(&ufz->days, c.days);
    // Messages pile up over the cases, so each case compares with the count before its own open().
    // Either channel, error text or shown question, counts as reported.
    const size_t before = errs.texts.size() + answers.shown().size();
    open();
    EXPECT_EQ(page->urlText(0), QString::fromLatin1(c.calendar));
    EXPECT_EQ(errs.texts.size() + answers.shown().size() > before, c.reported);
    EXPECT_EQ(page->urlText(4), QString::fromLatin1(c.reported ? "33,50" : "31,00"));
  }
  // The constants are freed when the test's scope ends; kesa must let go of the pointer before
  // that.
  kesa.setCurrentConst(nullptr);
}

// The choice list lacks 72 here, but a reason already stored must survive opening the page and
// writing it back unchanged.
TEST_F(MoExtra, InsolvencyReasonWithoutModuleIsKept) {
  ke_xml_set_text(&p->deuv_reason, "71");
  open();
  auto *cbx = qobject_cast<tevqKesaComboBox *>(page->widget(":cbx_deuv_reason"));
  ASSERT_NE(cbx, nullptr);
  EXPECT_EQ(cbx->getKeyItem("72"), nullptr);
  l_xml2_el_personal *out = writeBack();
  EXPECT_STREQ(out->deuv_reason, "71");
  l_xml2_el_personal_free(out);
}

// Both limits belong to the permitted range: exactly 100 and -100 pass, a hundredth more fails.
TEST_F(MoExtra, ManualDaysLimits) {
  const struct {
    const char *text;
    bool fails;
  } cases[] = {{"100.00", false}, {"-100.00", false}, {"100.01", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    open();
    qobject_cast<tevqKesaLineEdit *>(page->widget(":le_u_ugen"))->setText(QString::fromLatin1(c.text));
    // The verdict comes back through the reference argument of the signal, so it starts as false
    // for each case.
    bool fail = false;
    emit sub->validate(fail);
    EXPECT_EQ(fail, c.fails);
  }
}

TEST_F(MoExtra, ReadOnlyRulesAndCorrectionFiles) {
  // With plenk set, the restriction makes the page read-only only for a user who is not root; the
  // first row shows root overruling it.
  const struct {
    bool root, restricted, readOnly;
  } cases[] = {{true, true, false}, {false, false, false}, {false, true, true}};
  kesa.setPlenk(true);
  for (const auto &c : cases) {
    kesa.setRoot(c.root);
    kesa.setPermitted(TEVQ_KESA_PERM_RESTRICTED, c.restricted);
    open();
    EXPECT_EQ(page->readOnly(), c.readOnly) << c.root << c.restricted;
  }
  // The last row left root off and the restriction on. With plenk off, the correction fields below
  // can be changed all the same.
  kesa.setPlenk(false);
  pu.type = SPOOL_FT_PERSONAL_NACH;
  open(1);
  for (const char *k : {":cbx_deuv_reason", ":le_u_ugen", ":le_mfb_le_fremd_ega", ":le_zmv_vb_max",
                        ":cbx_ausz_za", ":cb_lkonto_fl_lkonto_buchstabe_m"})
    EXPECT_TRUE(ke_can_change(page->widget(k))) << k;
  // What the file does not take is shown read-only.
  EXPECT_FALSE(ke_can_change(page->widget(":le_zmv_k_dat_ende")));
  EXPECT_TRUE(page->widget(":le_zmv_k_dat_ende")->isEnabled()) << "drawn greyed out";
}

}  // namespace
