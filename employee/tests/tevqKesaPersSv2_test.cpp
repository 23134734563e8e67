// The second social-insurance page: the hazard-tariff combo with its
// default and split entries against the accident-insurer catalogue of the
// reference data, the stored 17-character form, the accident-insurance and
// multiple-employment dependencies and the correction mode.

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <cstring>
#include <memory>
#include <string>

#include "globals.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_heading_check.h"
#include "ke_scripted_answers.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_misc_bg.h"
#include "pers_userdata.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersSv2.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"

namespace {

// Keeps one company, one employee and the page under test together. A test adds insurers and
// tariffs, calls fill() for a page showing rec, works on its widgets and looks at the copy that
// writeBack() returns. Company data and modules have to be set before fill(), unless the test is
// about a later change.
class PersSv2 : public ::testing::Test {
 protected:
  // The set-up stands here and not in a constructor because ASSERT_NE needs a void function to
  // return from.
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 2);
    kesa.setCurrentFirma(company.firma());
    KeFixtureStack st;
    const std::string path = std::string(KE_SOURCE_DIR) + "/data/reference/etc/bg11.xml";
    // The company's tariffs hold only numbers; names such as "Büro ab 2023" in the expected
    // entries come from this catalogue.
    globals.globals()->bg_main = mx_misc_bg_main_load(path.c_str(), st);
    ASSERT_NE(globals.globals()->bg_main, nullptr) << st.text();
    kesa.setGlobals(globals.globals());
    rec = company.addEmployee(1, "Albers", "Anna");
    // With accident insurance on, the tariff combo is enabled.
    // AccidentInsuranceFlagAndMultipleEmployment starts from this state and switches it off.
    ke_xml_set_text(&rec->fl_bg, "on");
    pu.pnr = 1;
    pu.type = 0;
    pu.p = rec;
  }
  // The pages go first, then the catalogue they were filled from. The pointer is cleared because
  // the globals fixture is destroyed only after this.
  void TearDown() override {
    sub.reset();
    mx_misc_bg_main_free(globals.globals()->bg_main);
    globals.globals()->bg_main = nullptr;
  }

  // Appends the insurer to the company's list, which keeps it; the returned pointer is for further
  // changes only. bn may be null, for an insurer without a number.
  l_xml2_el_firma_bg2 *addBg(const char *nr, const char *bn, const char *name) {
    auto *bg = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    ke_xml_set_text(&bg->nr, nr);
    ke_xml_set_text(&bg->bn, bn);
    bg->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&bg->adr->name, name);
    tev_xml2_el_list_append(&company.firma()->bg2_list, bg);
    return bg;
  }
  // Copies bn from the insurer, so that has to be set beforehand. The default flag is written only
  // for a default tariff and otherwise stays as the new element has it.
  static void addGts(l_xml2_el_firma_bg2 *bg, const char *gts, bool isDefault) {
    auto *t = static_cast<l_xml2_el_firma_bg2_gts *>(l_xml2_el_firma_bg2_gts_new(nullptr, nullptr));
    ke_xml_set_text(&t->bn, bg->bn);
    ke_xml_set_text(&t->gts, gts);
    if (isDefault) ke_xml_set_text(&t->fl_default, "on");
    tev_xml2_el_list_append(&bg->gts_list, t);
  }
  // Builds a new parent and page on each call. Replacing sub destroys the earlier parent together
  // with its page, so page and widget pointers from a previous fill() must be fetched again. A
  // flag of 1 gives the correction mode.
  tevqKesaPersSv2 *fill(int flag = 0) {
    sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
    auto *p = new tevqKesaPersSv2(sub.get(), &kesa, flag);
    bool fail = false;
    p->syncXML2Widgets(&pu, fail);
    EXPECT_FALSE(fail) << (errs.texts.empty() ? "" : errs.texts.back());
    return p;
  }
  // The page writes into a full copy of rec, so fields it does not touch keep their values and rec
  // stays as it was for comparison. The caller frees the returned record.
  l_xml2_el_personal *writeBack(tevqKesaPersSv2 *p) {
    auto *out = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(out, rec, l_xml2_el_personal_desc, 0);
    pers_userdata w = pu;
    w.p = out;
    bool fail = false;
    p->syncWidgets2XML(&w, fail);
    EXPECT_FALSE(fail);
    return out;
  }
  static QStringList items(tevqKesaComboBox *c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  // A missing text gives index -1 and stops here with the text in the message, instead of clearing
  // the selection.
  static void choose(tevqKesaComboBox *c, const QString &text) {
    const int i = items(c).indexOf(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentItem(i);
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  // Members are built before SetUp() runs, so the application object is already requested here.
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  l_xml2_el_personal *rec = nullptr;  // owned by the company fixture
  pers_userdata pu;
  std::unique_ptr<tevqKesaPersTab2Sub> sub;
};

// The page's parts are set apart by the one separator of the program: a
// sunken line, not a rule in the text's colour.
TEST_F(PersSv2, ItsSeparatorIsTheSunkenLineOfEveryWindow) {
  tevqKesaPersSv2 *p = fill();
  sub->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sub.get()));
  int lines = 0;
  for (QFrame *f : p->findChildren<QFrame *>()) {
    // QLabel is a QFrame too, so the search also returns labels; the shape sorts them out.
    if (f->isHidden() || f->frameShape() != QFrame::HLine) continue;
    ++lines;
    EXPECT_EQ(ke_separator_faults(f), "");
  }
  // Without this check the test would pass on a page that has no line at all.
  EXPECT_GE(lines, 1);
}

// Follows the combo through its three kinds of entry: the default stores nothing, a tariff stores
// its padded form, and the split stores its own text. Afterwards a stored form has to find its
// entry again.
TEST_F(PersSv2, DefaultTariffSplitAndStoredForm) {
  l_xml2_el_firma_bg2 *bg = addBg("700", "15087927", "BG Holz");
  addGts(bg, "0100", true);
  addGts(bg, "0050", false);
  tevqKesaPersSv2 *p = fill();
  EXPECT_EQ(items(p->gtsCombo()),
            (QStringList{QStringLiteral("<Standard: Büro ab 2023>"), QStringLiteral("<Aufteilung>"),
                         QStringLiteral("15087927:0100     Büro ab 2023"),
                         QStringLiteral("15087927:0050     Produktion")}));
  // The employee without tariff takes the default, and keeps it.
  EXPECT_EQ(p->gtsCombo()->currentIndex(), 0);
  EXPECT_FALSE(p->splitButton()->isEnabled());
  l_xml2_el_personal *out = writeBack(p);
  // The default is not copied into the record; the field stays null, which is what selects entry 0
  // again.
  EXPECT_EQ(out->bg_gts, nullptr);
  l_xml2_el_personal_free(out);

  choose(p->gtsCombo(), QStringLiteral("15087927:0050     Produktion"));
  out = writeBack(p);
  // The stored form is the 8-digit number, a colon and the tariff padded with blanks to 8
  // characters: 8 + 1 + 8 = 17, hence the four blanks after "0050".
  EXPECT_STREQ(out->bg_gts, "15087927:0050    ");
  EXPECT_EQ(strlen(out->bg_gts), 17u);
  l_xml2_el_personal_free(out);

  choose(p->gtsCombo(), QStringLiteral("<Aufteilung>"));
  EXPECT_TRUE(p->splitButton()->isEnabled());
  out = writeBack(p);
  EXPECT_STREQ(out->bg_gts, "<Aufteilung>");
  l_xml2_el_personal_free(out);

  // The stored form selects its entry again.
  ke_xml_set_text(&rec->bg_gts, "15087927:0100    ");
  p = fill();
  EXPECT_EQ(p->gtsCombo()->currentText(), QStringLiteral("15087927:0100     Büro ab 2023"));
}

TEST_F(PersSv2, OneTariffOffersNoSplitAndUnknownTariffIsShown) {
  l_xml2_el_firma_bg2 *bg = addBg("700", "15087927", "BG Holz");
  // A single tariff leaves nothing to split, and as it is not marked as default the first entry
  // carries no name.
  addGts(bg, "0050", false);
  // 9999 is not among the company's tariffs. The page must show the stored text as it is and write
  // it back with its blanks, so that opening the record loses nothing.
  ke_xml_set_text(&rec->bg_gts, "15087927:9999    ");
  tevqKesaPersSv2 *p = fill();
  const QStringList l = items(p->gtsCombo());
  EXPECT_EQ(l.mid(0, 2), (QStringList{QStringLiteral("<Standard>"),
                                      QStringLiteral("15087927:0050     Produktion")}));
  EXPECT_FALSE(l.contains(QStringLiteral("<Aufteilung>")));
  EXPECT_EQ(p->gtsCombo()->currentText(), QStringLiteral("15087927:9999    "));
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->bg_gts, "15087927:9999    ");
  l_xml2_el_personal_free(out);
  // Without company tariffs the stored value may not be added by the helper.
  tevqKesaComboBox cbx(false, nullptr);
  tevqKesaPersSv2::initCbxGts(&kesa, &cbx, nullptr, nullptr, true);
  EXPECT_EQ(items(&cbx).first(), QString());
  // With false as last argument an unknown value is not added to the combo, and the result 1
  // reports it. A null value counts as nothing stored and gives 0.
  EXPECT_EQ(tevqKesaPersSv2::syncGtsXML2Widget(&cbx, "15087927:1234    ", false), 1);
  EXPECT_EQ(tevqKesaPersSv2::syncGtsXML2Widget(&cbx, nullptr, false), 0);
}

TEST_F(PersSv2, AccidentInsurerCombo) {
  l_xml2_el_firma_bg2 *a = addBg("700", "15087927", "BG Holz");
  addGts(a, "0100", false);
  // Without a number its place in the entry stays empty, which leaves two blanks in "701  Ohne
  // Nummer".
  l_xml2_el_firma_bg2 *b = addBg("701", nullptr, "Ohne Nummer");
  addGts(b, "0001", true);
  l_xml2_el_firma_bg2 *off = addBg("702", "15087928", "Alt");
  // An inactive insurer must not be offered, so only the empty entry and two insurers are
  // expected.
  ke_xml_set_text(&off->fl_inaktiv, "on");
  kesa.setModule("bg_multi", true);
  ke_xml_set_text(&rec->bg_bg, "701");
  tevqKesaPersSv2 *p = fill();
  EXPECT_EQ(items(p->bgCombo()),
            (QStringList{QString(), QStringLiteral("700 15087927 BG Holz"),
                         QStringLiteral("701  Ohne Nummer")}));
  EXPECT_FALSE(p->bgCombo()->isHidden());
  // Two insurers: the default entry follows the insurer chosen.
  EXPECT_EQ(p->gtsCombo()->itemText(0), QStringLiteral("<Standard>"));
  choose(p->bgCombo(), QStringLiteral("700 15087927 BG Holz"));
  EXPECT_EQ(p->gtsCombo()->itemText(0), QStringLiteral("<Standard>"));
  // The default is set while the page is open. Choosing the same insurer once more must read the
  // company's tariffs again, so the first entry now gets its name.
  ke_xml_set_text(&static_cast<l_xml2_el_firma_bg2_gts *>(a->gts_list->v)->fl_default, "on");
  choose(p->bgCombo(), QStringLiteral("700 15087927 BG Holz"));
  EXPECT_EQ(p->gtsCombo()->itemText(0), QStringLiteral("<Standard: Büro ab 2023>"));
  EXPECT_EQ(p->gtsCombo()->currentIndex(), 0);
}

TEST_F(PersSv2, AccidentInsuranceFlagAndMultipleEmployment) {
  kesa.setModule("kug", true);
  addGts(addBg("700", "15087927", "BG Holz"), "0100", true);
  ke_xml_set_text(&rec->kz_mfb, "on");
  tevqKesaPersSv2 *p = fill();
  auto *uv = qobject_cast<tevqKesaCheckBox *>(p->boundWidget("FL_BG"));
  EXPECT_TRUE(p->gtsCombo()->isEnabled());
  // The record has the flag on, so one click turns it off and everything that depends on it must
  // be disabled, though not hidden.
  uv->click();
  for (QWidget *w : {static_cast<QWidget *>(p->gtsCombo()), p->boundWidget("PVA_TYP"),
                     p->boundWidget("PVA_DATUM"), static_cast<QWidget *>(p->splitButton())})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(p->boundWidget("PVA_TYP")->isHidden());

  // Multiple employment without other pay: no question.
  auto *mfb = qobject_cast<tevqKesaCheckBox *>(p->boundWidget("KZ_MFB"));
  EXPECT_TRUE(p->boundWidget("GZ_FREMD")->isEnabled());
  // GZ_FREMD is still empty, so nothing would be lost and the page may switch it off without
  // asking.
  mfb->click();
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_FALSE(p->boundWidget("GZ_FREMD")->isEnabled());

  // With other pay: asked; cancelled keeps the flag, confirmed empties the pay.
  ke_xml_set_text(&rec->gz_fremd, "450.00");
  p = fill();
  // Fetched again because the second fill() destroyed the page with the old check box.
  mfb = qobject_cast<tevqKesaCheckBox *>(p->boundWidget("KZ_MFB"));
  answers.press(QStringLiteral("Abbrechen"));
  mfb->click();
  // The click had already cleared the box, so cancelling has to set it again.
  EXPECT_TRUE(mfb->isChecked());
  answers.press(QStringLiteral("Ja, Felder ändern"));
  mfb->click();
  ASSERT_EQ(answers.shown().size(), 2u);
  // Index 1 is the question that was confirmed; the cancelled one before it counts as shown too.
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("(Fremdentgelt)")));
  EXPECT_FALSE(mfb->isChecked());
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_EQ(out->gz_fremd, nullptr);
  EXPECT_STREQ(out->kz_mfb, "off");
  l_xml2_el_personal_free(out);
}

// Checks first that the correction mode has a percentage but no flag of its own, then that the
// normal page, filled and written back without any input, leaves the record as it was.
TEST_F(PersSv2, CorrectionModeAndUntouchedWriteBack) {
  kesa.setModule("kug", true);
  kesa.setModule("eau", true);
  addGts(addBg("700", "15087927", "BG Holz"), "0100", true);
  tevqKesaPersSv2 *p = fill(1);
  EXPECT_EQ(p->boundWidget("FL_KUG_AUFSTOCKUNG_NETTO"), nullptr);
  QStringList labels;
  for (QLabel *l : p->findChildren<QLabel *>()) labels << l->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("Netto Aufstockung %:")));
  auto *pct = qobject_cast<tevqKesaLineEdit *>(p->boundWidget("KUG_AUFSTOCKUNG_NETTO"));
  pct->setText(QStringLiteral("30"));
  bool fail = false;
  p->onValidate(fail);
  EXPECT_FALSE(fail);

  p = fill(0);
  ASSERT_NE(p->boundWidget("FL_KUG_AUFSTOCKUNG_NETTO"), nullptr);
  EXPECT_EQ(p->previousMonths()->topLevelItemCount(), 0);
  // The first round has split and PVA values set, the second uses a newly added employee. Together
  // they show that the page neither drops values nor writes something into fields that were empty.
  for (bool sparse : {false, true}) {
    if (sparse) {
      rec = company.addEmployee(2, "Berger", "Bernd");
      pu.p = rec;
    } else {
      ke_xml_set_text(&rec->pva_typ, "2");
      ke_xml_set_text(&rec->bg_gts_split1_gts, "15087927:0100    ");
      ke_xml_set_text(&rec->bg_gts_split1_p, "60");
    }
    p = fill(0);
    l_xml2_el_personal *out = writeBack(p);
    auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    // Starts at -1, which the check for 0 would reject if the comparison did not set it.
    int changed = -1;
    KeFixtureStack st;
    ASSERT_EQ(tev_xml2_diff2(diff, &changed, rec, out, l_xml2_el_personal_desc, "*",
                             TEV_XML2_DIFF_FL_EMPTY, st),
              0);
    std::string d;
    // Collects text for the failure message only. It walks the descriptor table up to the entry
    // without a name and reads each string field of both records through its offset; null is
    // spelled "(null)" so that it differs from an empty string.
    for (const tev_xml2_el_desc *r = l_xml2_el_personal_desc; r->name; ++r) {
      if (r->type != TEV_XML2_EL_STRING) continue;
      auto get = [r](const l_xml2_el_personal *x) {
        const char *v =
            *reinterpret_cast<char *const *>(reinterpret_cast<const char *>(x) + r->offset);
        return std::string(v ? v : "(null)");
      };
      if (get(rec) != get(out)) d += std::string(" ") + r->name + " " + get(rec) + "|" + get(out);
    }
    EXPECT_EQ(changed, 0) << (sparse ? "sparse" : "full") << d;
    l_xml2_el_personal_free(diff);
    l_xml2_el_personal_free(out);
  }
}

TEST_F(PersSv2, WithoutCompanyRecordTheTariffIsKept) {
  // Takes back the company that SetUp() set. There are then no company tariffs to match, and the
  // stored one must still come back unchanged.
  kesa.setCurrentFirma(nullptr);
  ke_xml_set_text(&rec->bg_gts, "15087927:0100    ");
  tevqKesaPersSv2 *p = fill();
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->bg_gts, "15087927:0100    ");
  l_xml2_el_personal_free(out);
}

}  // namespace
