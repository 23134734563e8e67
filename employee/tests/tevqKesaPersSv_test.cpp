// The social-insurance page over the fake main window: filling and writing
// back, the questions of the field dependencies, the combos and their
// year and module rules, the insurance number, the customer lock and the
// new-insurer flow.

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>
#include <set>
#include <string>

#include "ke_employee_fixture.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_k_nav.h"
#include "ke_scripted_answers.h"
#include "ke_xml_config.h"
#include "ke_xml_firma.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "mx_val_xgen.h"
#include "pers_userdata.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_diff.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaPersNew.h"
#include "tevqKesaPersDeuvGeb.h"
#include "tevqKesaPersSv.h"
#include "tevqKesaPersTab2Sub.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaPushButtonPixmap.h"
#include "ke_by_hand.h"

namespace {


// Gives the tests a page that runs without the real main window. A test changes rec, pu, the
// company or the modules first, then calls open() or fill(), works on the bound widgets, and looks
// at the combos or at the record from writeBack(). The base state is group 101 with contributions
// in all four branches, so the tests of the field dependencies start from known values.
class PersSv : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    useYear(2025);
    kesa.setCurrentFirma(company.firma());
    kesa.setGlobals(globals.globals());
    rec = company.addEmployee(1, "Albers", "Anna");
    // The insurer and the person group are stored as numbers, the contributions as their text
    // without the key: the record holds "allgemeiner Beitrag" where the combo shows "1 allgemeiner
    // Beitrag".
    ke_xml_set_text(&rec->kk, "1");
    ke_xml_set_text(&rec->pgrp, "101");
    ke_xml_set_text(&rec->kv, "allgemeiner Beitrag");
    ke_xml_set_text(&rec->rv, "voller Beitrag");
    ke_xml_set_text(&rec->av, "Arbeitslosenversicherung");
    ke_xml_set_text(&rec->pv, "Pflegeversicherung");
    ke_xml_set_text(&rec->kz_gz, "0");
    // pu refers to rec and doesn't copy it, so a later change to rec reaches the next fill(). Type
    // 0 leaves the fields open for changes; RecalculationFileAndLeftEmployee sets 1.
    pu.pnr = 1;
    pu.type = 0;
    pu.p = rec;
  }
  // The pages go first, while the window, the company and the constants still exist. The window's
  // pointer is cleared last, because constants is declared after kesa and is therefore destroyed
  // before it.
  void TearDown() override {
    sub.reset();
    wizard.reset();
    kesa.setCurrentConst(nullptr);
  }

  void useYear(int year) {
    // The window must let go of the old constants before reset() frees them, otherwise it would
    // hold a dangling pointer until the new ones are set.
    kesa.setCurrentConst(nullptr);
    constants.reset(mx_const_init(year, nullptr, 0));
    ASSERT_NE(constants, nullptr);
    // 100 is the number under which the company fixture is created.
    kesa.setCurrent(100, year, 2);
    kesa.setCurrentConst(constants.get());
  }
  // A page in a sub tab of its own (or in a wizard); the container owns it.
  tevqKesaPersSv *open(bool inWizard = false) {
    // Dropping the containers deletes the page of an earlier call, so page and widget pointers
    // from before are invalid once open() or fill() runs again. Tests that open twice fetch them
    // anew.
    sub.reset();
    wizard.reset();
    if (inWizard) {
      wizard = std::make_unique<tevqKesaPersNew>(&kesa, 101, nullptr);
      return new tevqKesaPersSv(wizard.get(), &kesa);
    }
    sub = std::make_unique<tevqKesaPersTab2Sub>(nullptr, &kesa);
    return new tevqKesaPersSv(sub.get(), &kesa);
  }
  tevqKesaPersSv *fill(bool inWizard = false) {
    tevqKesaPersSv *p = open(inWizard);
    // The page reports through this reference and returns nothing, so it has to start as false.
    bool fail = false;
    p->syncXML2Widgets(&pu, fail);
    EXPECT_FALSE(fail) << errs.texts.size();
    return p;
  }
  static tevqKesaComboBox *combo(tevqKesaPersSv *p, const char *tag) {
    // The cast gives null when the tag belongs to a widget of another class; check boxes and line
    // edits are therefore fetched with casts of their own.
    return qobject_cast<tevqKesaComboBox *>(p->boundWidget(tag));
  }
  static std::string shown(tevqKesaComboBox *c) {
    return c->currentText().toStdString();
  }
  // Chooses the item whose text (after the key) is text, as a user would.
  static void choose(tevqKesaComboBox *c, const QString &text) {
    for (int i = 0; i < c->count(); ++i) {
      const QString t = c->itemText(i);
      // There are three ways to match: the whole item, the part after the key and one separator,
      // or the beginning up to a space. With key length 1, "1 allgemeiner Beitrag" is cut at
      // position 2 and matches "allgemeiner Beitrag"; "110" finds its group by the third way. The
      // space keeps a shorter number such as "11" from matching "110". The first hit wins.
      if (t == text || (c->keyLen() > 0 && t.mid(c->keyLen() + 1) == text) ||
          t.startsWith(text + QLatin1Char(' '))) {
        c->setCurrentItem(i);
        return;
      }
    }
    // Not fatal: the test goes on with the old selection, so later expectations may fail as a
    // consequence.
    ADD_FAILURE() << "no item " << text.toStdString();
  }
  static QStringList items(tevqKesaComboBox *c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  // The record as the page writes it back.
  l_xml2_el_personal *writeBack(tevqKesaPersSv *p) {
    auto *out = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    // The copy is the base, so fields that the page doesn't write keep the values of rec and can
    // be compared afterwards. rec itself stays as it was.
    tev_xml2_el_desc_el_copy(out, rec, l_xml2_el_personal_desc, 0);
    // Only the copy of pu is pointed at the new record; pu goes on referring to rec for the next
    // fill().
    pers_userdata w = pu;
    w.p = out;
    bool fail = false;
    p->syncWidgets2XML(&w, fail);
    EXPECT_FALSE(fail);
    // The caller owns the record and frees it with l_xml2_el_personal_free().
    return out;
  }

  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
  // Declared before the containers and so destroyed after them, which keeps the constants alive
  // for as long as a page may read them.
  std::unique_ptr<mx_const, void (*)(mx_const *)> constants{nullptr, mx_const_free};
  l_xml2_el_personal *rec = nullptr;  // owned by the company fixture
  pers_userdata pu;
  std::unique_ptr<tevqKesaPersNew> wizard;
  std::unique_ptr<tevqKesaPersTab2Sub> sub;
};

TEST_F(PersSv, Group110AsksOnceAndAppliesOrRestores) {
  tevqKesaPersSv *p = fill();
  // The answer has to be prepared before the choice, because the question comes up while choose()
  // is still running.
  answers.press(QStringLiteral("Ja, Felder ändern"));
  choose(combo(p, "PGRP"), QStringLiteral("110"));
  ASSERT_EQ(answers.shown().size(), 1u);
  // The question names the fields that would change, all four here, since each of them holds a
  // contribution in the base record.
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral(
      "(Krankenversicherung, Rentenversicherung, Arbeitslosenversicherung, Pflegeversicherung)")))
      << answers.shown()[0].text.toStdString();
  for (const char *tag : {"KV", "RV", "AV", "PV"}) {
    EXPECT_EQ(shown(combo(p, tag)), "0 kein Beitrag") << tag;
    EXPECT_FALSE(combo(p, tag)->isEnabled()) << tag;
  }
  EXPECT_STREQ(p->savedPgrp(), "110");
  EXPECT_TRUE(combo(p, "KK2")->isEnabled());

  // Cancelled: the person group goes back, nothing else changes.
  p = fill();
  answers.press(QStringLiteral("Abbrechen"));
  choose(combo(p, "PGRP"), QStringLiteral("110"));
  // The answers object lives for the whole test, so the count goes on over both pages: one
  // question from the first, one from the second.
  ASSERT_EQ(answers.shown().size(), 2u);
  // rfind with position 0 is a test for the beginning: the item starts with 101, whatever text
  // follows.
  EXPECT_TRUE(shown(combo(p, "PGRP")).rfind("101", 0) == 0) << shown(combo(p, "PGRP"));
  EXPECT_EQ(shown(combo(p, "KV")), "1 allgemeiner Beitrag");
  EXPECT_TRUE(combo(p, "KV")->isEnabled());
  EXPECT_STREQ(p->savedPgrp(), "101");
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->pgrp, "101");
  EXPECT_STREQ(out->kv, "allgemeiner Beitrag");
  l_xml2_el_personal_free(out);
}

TEST_F(PersSv, Group109OpensTheEauInsurerAndGroup101EmptiesIt) {
  tevqKesaPersSv *p = fill();
  // Group 101 keeps the eAU insurer closed; this is the state to which the second half of the test
  // returns.
  EXPECT_FALSE(combo(p, "KK2")->isEnabled());
  answers.press(QStringLiteral("Ja, Felder ändern"));
  choose(combo(p, "PGRP"), QStringLiteral("109"));
  // Unlike 110, group 109 leaves health and pension insurance open and closes just the other two.
  EXPECT_TRUE(combo(p, "KV")->isEnabled());
  EXPECT_TRUE(combo(p, "RV")->isEnabled());
  EXPECT_FALSE(combo(p, "AV")->isEnabled());
  EXPECT_FALSE(combo(p, "PV")->isEnabled());
  ASSERT_TRUE(combo(p, "KK2")->isEnabled());
  // A value is needed here, as the change back to 101 asks about this field because there is
  // something to empty.
  ASSERT_TRUE(combo(p, "KK2")->setCurrentKey("2"));
  EXPECT_STREQ(p->savedKk2(), "2");

  answers.press(QStringLiteral("Ja, Felder ändern"));
  choose(combo(p, "PGRP"), QStringLiteral("101"));
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("(Krankenkasse eAU)")));
  EXPECT_TRUE(combo(p, "KK2")->currentText().trimmed().isEmpty());
  EXPECT_FALSE(combo(p, "KK2")->isEnabled());
  l_xml2_el_personal *out = writeBack(p);
  // The emptied field comes back as null, not as an empty string.
  EXPECT_EQ(out->kk2, nullptr);
  l_xml2_el_personal_free(out);
}

TEST_F(PersSv, MinimumAllowanceFollowsGroup999AndKv) {
  // Both values are needed before the fill: group 999 together with "kein Beitrag" is the state in
  // which the minimum allowance and the basic cover are open.
  ke_xml_set_text(&rec->pgrp, "999");
  ke_xml_set_text(&rec->kv, "kein Beitrag");
  tevqKesaPersSv *p = fill();
  auto *minvors = qobject_cast<tevqKesaCheckBox *>(p->boundWidget("FL_PKV_MINVORS"));
  EXPECT_TRUE(minvors->isEnabled());
  EXPECT_TRUE(p->boundWidget("PKV_BASIS")->isEnabled());
  // The private refund takes the care contribution (asked) and, with empty
  // basic cover, checks the minimum allowance and closes it.
  answers.press(QStringLiteral("Ja, Felder ändern"));
  choose(combo(p, "KV"), QStringLiteral("Erstattung private Krankenvers."));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("(Pflegeversicherung)")));
  // Closed and checked at the same time: the state of the box and its being open are separate, and
  // the last step below ends with closed and unchecked.
  EXPECT_FALSE(minvors->isEnabled());
  EXPECT_TRUE(minvors->isChecked());
  EXPECT_FALSE(combo(p, "PV")->isEnabled());
  // Any other KV takes the minimum allowance away (asked) and leaves it closed.
  answers.press(QStringLiteral("Ja, Felder ändern"));
  choose(combo(p, "KV"), QStringLiteral("allgemeiner Beitrag"));
  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("(PKV Mindestvorsorgepauschale)")));
  EXPECT_FALSE(minvors->isEnabled());
  EXPECT_FALSE(minvors->isChecked());
}

TEST_F(PersSv, ChangesThatAlterNothingAskNothingAndTheWizardNeverAsks) {
  tevqKesaPersSv *p = fill();
  // Group 101 is already selected, and the reduced rate chosen next leaves the dependent fields as
  // they are, so neither choice has anything to ask.
  choose(combo(p, "PGRP"), QStringLiteral("101"));
  choose(combo(p, "KV"), QStringLiteral("ermäßigter Beitrag"));
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_STREQ(p->savedKv(), "ermäßigter Beitrag");

  p = fill(true);
  ASSERT_TRUE(p->isWizard());
  choose(combo(p, "PGRP"), QStringLiteral("110"));
  // No answer was prepared for this page: the wizard applies the changes of group 110 directly.
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(shown(combo(p, "KV")), "0 kein Beitrag");
  EXPECT_EQ(shown(combo(p, "PV")), "0 kein Beitrag");
  // The wizard's own signals reach the page.
  bool fail = false;
  // The refill takes the stored values again, so the contribution that group 110 had removed is
  // back.
  emit wizard->syncXML2Widgets(&pu, fail);
  EXPECT_EQ(shown(combo(p, "KV")), "1 allgemeiner Beitrag");
  pers_userdata w = pu;
  // An empty record instead of the copy that writeBack() makes: the contribution found in it
  // afterwards can come only from the page.
  w.p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  emit wizard->syncWidgets2XML(&w, fail);
  EXPECT_FALSE(fail);
  EXPECT_STREQ(w.p->kv, "allgemeiner Beitrag");
  l_xml2_el_personal_free(w.p);
}

TEST_F(PersSv, WithoutExtendedInputHelpersNothingDependsButTheButtonText) {
  // This setting turns the dependencies off, so group 110 further down neither asks nor removes
  // contributions.
  ke_xml_set_text(&kesa.config()->fl_in_dis_adv_input, "1");
  tevqKesaPersSv *p = fill();
  EXPECT_EQ(p->birthButton()->text(), QStringLiteral("bei unbekannter Versicherungsnummer ..."));
  choose(combo(p, "PGRP"), QStringLiteral("110"));
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(shown(combo(p, "KV")), "1 allgemeiner Beitrag");
  EXPECT_TRUE(combo(p, "KV")->isEnabled());
  EXPECT_TRUE(combo(p, "KK2")->isEnabled());

  // The longer use of the button needs a new page here: the birth place and the module "a1" are
  // both set before the fill that produces the other text.
  ke_xml_set_text(&rec->geb_ort, "Bremen");
  kesa.setModule("a1", true);
  p = fill();
  EXPECT_EQ(p->birthButton()->text(), QStringLiteral("Geburtsangaben (bearbeiten)"));
}

TEST_F(PersSv, AFillTriggersNoCascade) {
  // The record contradicts itself on purpose: group 110 would remove the contribution if a user
  // chose it. Filling must show what is stored, without question or correction.
  ke_xml_set_text(&rec->pgrp, "110");
  ke_xml_set_text(&rec->kv_freiw, "99.00");
  tevqKesaPersSv *p = fill();
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(shown(combo(p, "KV")), "1 allgemeiner Beitrag");
  EXPECT_STREQ(p->savedPgrp(), "110");
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->kv_freiw, "99.00");
  l_xml2_el_personal_free(out);
}

TEST_F(PersSv, InsuranceNumberSetsTheSex) {
  struct Case {
    const char *svnr;
    const char *sex;
  };
  // The two digits after the letter decide: 49 gives "M", 50 gives "W" and 00 is still "M". The
  // last character isn't examined, so the X in "12010180A00X" does no harm. A number with 11
  // characters, or with a letter in one of the two deciding places, leaves the sex empty.
  const Case cases[] = {{"12010180A493", "M"}, {"12010180A503", "W"}, {"12010180A00X", "M"},
                        {"12010180A50", ""},   {"12010180AX03", ""},  {"12010180A5X3", ""}};
  for (const Case &c : cases) {
    // A new page for each number, so that a sex set by the case before can't be mistaken for the
    // result of this one.
    tevqKesaPersSv *p = fill();
    auto *le = qobject_cast<tevqKesaLineEdit *>(p->boundWidget("SVNR"));
    le->setText(QString::fromLatin1(c.svnr));
    // setText() stands for the typing; this signal stands for leaving the field, which is when the
    // number is evaluated.
    emit le->leaveChanged();
    l_xml2_el_personal *out = writeBack(p);
    EXPECT_STREQ(out->sex ? out->sex : "", c.sex) << c.svnr;
    l_xml2_el_personal_free(out);
  }
}

TEST_F(PersSv, PersonGroupsFollowCompanyAndModules) {
  // The year's list with the groups that the filters concern.
  for (int g : {107, 111, 116, 118, 990, 998}) {
    bool have = false;
    for (xml2_list *l = constants->deuv_svm_desc->pgrp_list; l; l = l->next)
      have = have || static_cast<mx_val *>(l->v)->id == g;
    // Groups the year already has are left alone, so the list gets no duplicates. The additions
    // must be in place before open(), as the combo is filled when the page is built.
    if (!have) {
      auto *v = mx_val_new();
      v->id = g;
      // The doubled backslash puts a backslash and an "n" into the text, not a line break. The
      // loop over the items below checks that this pair doesn't reach the display.
      v->val = tev_strdup("Gruppe\\nTest");
      tev_xml2_el_list_append(&constants->deuv_svm_desc->pgrp_list, v);
    }
  }
  auto keys = [](tevqKesaComboBox *c) {
    std::set<int> k;
    // The first three characters are the group number; the empty item turns into 0 and disturbs
    // none of the checks.
    for (const QString &t : items(c)) k.insert(t.left(3).toInt());
    return k;
  };
  tevqKesaPersSv *p = open();
  std::set<int> k = keys(combo(p, "PGRP"));
  EXPECT_FALSE(k.count(990));
  EXPECT_FALSE(k.count(998));
  EXPECT_TRUE(k.count(107));
  for (const QString &t : items(combo(p, "PGRP")))
    EXPECT_FALSE(t.contains(QStringLiteral("\\n"))) << t.toStdString();

  // The company flag and both modules are switched together: 990 and 998 appear, while 107, 111,
  // 116 and 118 go.
  ke_xml_set_text(&company.firma()->fl_sm, "on");
  kesa.setModule("vbez", true);
  kesa.setModule("itsg", true);
  p = open();
  k = keys(combo(p, "PGRP"));
  EXPECT_TRUE(k.count(990));
  EXPECT_TRUE(k.count(998));
  for (int g : {107, 111, 116, 118}) EXPECT_FALSE(k.count(g)) << g;
  // Plain text: the bare numbers after an empty item.
  tevqKesaComboBox plain(false, nullptr);
  tevqKesaPersSv::initCbxPgrp(&kesa, &plain, true);
  // Fatal on purpose, since the lines after it read items 0 and 1.
  ASSERT_GT(plain.count(), 1);
  EXPECT_EQ(plain.itemText(0), QString());
  EXPECT_EQ(plain.itemText(1), QStringLiteral("101"));
}

TEST_F(PersSv, InsurerCombos) {
  auto *old = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
  ke_xml_set_text(&old->nr, "3");
  ke_xml_set_text(&old->name, "Alte BKK");
  ke_xml_set_text(&old->fl_inaktiv, "on");
  tev_xml2_el_list_append(&company.firma()->kk_list, old);
  ke_xml_set_text(&rec->kk, "3");
  tevqKesaPersSv *p = open();
  const QStringList kk = items(combo(p, "KK"));
  const QStringList kk2 = items(combo(p, "KK2"));
  // The inactive insurer isn't offered even though this employee has it, and the entry for private
  // insurance belongs to the eAU combo alone.
  EXPECT_FALSE(kk.join(QLatin1Char('|')).contains(QStringLiteral("Alte BKK")));
  EXPECT_FALSE(kk.join(QLatin1Char('|')).contains(QStringLiteral("privat/anderweitig")));
  EXPECT_TRUE(kk2.contains(QStringLiteral("999 privat/anderweitig versichert")));
  EXPECT_EQ(kk.last(), QStringLiteral("<Neue Krankenkasse im Firmenstamm anlegen...>"));
  // Sorted by name after the empty item.
  EXPECT_EQ(kk.mid(0, 3), (QStringList{QString(), QStringLiteral("1   AOK Testland"),
                                       QStringLiteral("2   Ersatzkasse Test")}));
  // The inactive insurer of the employee is still shown by its number.
  p = fill();
  // Number without name: the insurer isn't among the items, yet its key is kept and written back
  // instead of being lost.
  EXPECT_EQ(combo(p, "KK")->currentText().trimmed(), QStringLiteral("3"));
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->kk, "3");
  l_xml2_el_personal_free(out);

  // A pension institution without address is offered without name.
  auto *bv = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
  ke_xml_set_text(&bv->nr, "900");
  tev_xml2_el_list_append(&company.firma()->bv_list, bv);
  tevqKesaComboBox pension(false, nullptr);
  pension.setKeyLen(3);
  tevqKesaPersSv::initCbxKK(&kesa, &pension, true, true, false, false);
  // The key takes three places and a separator follows, so an institution without a name reads
  // "900 " with a space at the end. None of the company's health insurers is in this list.
  EXPECT_EQ(items(&pension), (QStringList{QString(), QStringLiteral("900 ")}));
}

TEST_F(PersSv, ContributionKeysByYear) {
  struct Case {
    int year;
    bool raised, pvOnly, children;
  };
  // The years sit on both sides of the changes: the raised rate is there in 2008 and gone in 2009,
  // the number of children is missing in 2022 and there in 2023. The care-only key is offered in
  // 2005 but not in 2008.
  for (const Case &c : {Case{2005, true, true, false}, Case{2008, true, false, false},
                        Case{2009, false, false, false}, Case{2022, false, false, false},
                        Case{2023, false, false, true}}) {
    useYear(c.year);
    tevqKesaPersSv *p = open();
    const QStringList kv = items(combo(p, "KV"));
    EXPECT_EQ(kv.contains(QStringLiteral("2 erhöhter Beitrag")), c.raised) << c.year;
    EXPECT_EQ(kv.contains(QStringLiteral("7 Vers.Bez.nur AN-Ant.+volle PV")), c.pvOnly) << c.year;
    EXPECT_FALSE(kv.contains(QStringLiteral("4 Beitrag zur LKK"))) << c.year;
    // isHidden() and not isVisible(), because the page is never shown here and isVisible() would
    // be false for each of its widgets.
    EXPECT_EQ(p->anzKinderLabel()->isHidden(), !c.children) << c.year;
    EXPECT_EQ(p->boundWidget("PV_ANZ_KINDER")->isHidden(), !c.children) << c.year;
  }
  // The year is still 2023 from the last round, so the module alone makes the difference.
  kesa.setModule("lkk", true);
  EXPECT_TRUE(items(combo(open(), "KV")).contains(QStringLiteral("4 Beitrag zur LKK")));
}

// Every status key reads with its meaning, key 0 too (its text was empty),
// and the record keeps the key.
TEST_F(PersSv, TheStatusKeyReadsWithItsMeaning) {
  // Key 0 is a real value and must not be treated like an empty field.
  ke_xml_set_text(&rec->deuv_status_kz, "0");
  tevqKesaPersSv *p = fill();
  tevqKesaComboBox *status = combo(p, "DEUV_STATUS_KZ");
  EXPECT_EQ(status->currentText(), QStringLiteral("0 kein besonderer Status"));
  for (const QString &item : items(status))
    EXPECT_GT(item.trimmed().indexOf(QLatin1Char(' ')), 0) << item.toStdString();
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->deuv_status_kz, "0");
  l_xml2_el_personal_free(out);
  // Chosen by its meaning, stored by its key: the record gets "2", unlike the contribution combos,
  // which store the text.
  choose(status, QStringLiteral("geschäftsführend. Gesellschafter"));
  out = writeBack(p);
  EXPECT_STREQ(out->deuv_status_kz, "2");
  l_xml2_el_personal_free(out);
}

TEST_F(PersSv, StoredKeyTheYearNoLongerOffersStillOpens) {
  // 2009 is the first tested year without the raised rate, so the stored text has no item and is
  // shown without a key in front.
  useYear(2009);
  ke_xml_set_text(&rec->kv, "erhöhter Beitrag");
  tevqKesaPersSv *p = fill();
  EXPECT_EQ(combo(p, "KV")->currentText().trimmed(), QStringLiteral("erhöhter Beitrag"));
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->kv, "erhöhter Beitrag");
  l_xml2_el_personal_free(out);
  // A valid key can be chosen.
  choose(combo(p, "KV"), QStringLiteral("allgemeiner Beitrag"));
  out = writeBack(p);
  EXPECT_STREQ(out->kv, "allgemeiner Beitrag");
  l_xml2_el_personal_free(out);
}

TEST_F(PersSv, UntouchedPageWritesTheRecordBackUnchanged) {
  for (bool sparse : {false, true}) {
    // The second round uses an employee without the values that SetUp() adds, to catch a page that
    // fills absent fields with defaults.
    l_xml2_el_personal *source = sparse ? company.addEmployee(2, "Berger", "Bernd") : rec;
    pu.p = source;
    // Both have to change: fill() reads through pu, while writeBack() copies rec. With just one
    // changed, two different employees would be compared.
    rec = source;
    tevqKesaPersSv *p = fill();
    l_xml2_el_personal *out = writeBack(p);
    auto *diff = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    // Starts at -1 so that a comparison that never sets the count can't pass as "no differences".
    int changed = -1;
    KeFixtureStack st;
    ASSERT_EQ(tev_xml2_diff2(diff, &changed, source, out, l_xml2_el_personal_desc, "*",
                             TEV_XML2_DIFF_FL_EMPTY, st),
              0);
    EXPECT_EQ(changed, 0) << (sparse ? "sparse" : "full") << kePersDiffText(source, out);
    // In the sparse round the absent contribution must still be null; the pointers are compared,
    // so an empty string would fail.
    EXPECT_EQ(out->kv, sparse ? nullptr : out->kv);
    l_xml2_el_personal_free(diff);
    l_xml2_el_personal_free(out);
  }
}

TEST_F(PersSv, RecalculationFileAndLeftEmployee) {
  pu.type = 1;
  tevqKesaPersSv *p = fill();
  // What the file does not take is shown read-only, drawn as text.
  for (const char *tag : {"SVNR", "SEX", "DEUV_STATUS_KZ", "KK2", "FL_DM_DISABLE"}) {
    // Being changeable and being enabled are checked apart, because these fields refuse input but
    // must not look greyed out.
    EXPECT_FALSE(ke_can_change(p->boundWidget(tag))) << tag;
    EXPECT_TRUE(p->boundWidget(tag)->isEnabled()) << tag << ": drawn greyed out";
  }
  for (const char *tag : {"KK", "KV", "RV", "AV", "PV", "PGRP", "NATION", "ANG_TT1_2010"})
    EXPECT_TRUE(ke_can_change(p->boundWidget(tag))) << tag;

  // Back to the main record, so that the read-only state can come only from the mark of the
  // employee who has left.
  pu.type = 0;
  ke_xml_set_text(&rec->is_del, "1");
  p = fill();
  EXPECT_TRUE(p->readOnly());
  for (const char *tag : {"KK", "KV", "SVNR", "FL_PKV_MINVORS"})
    EXPECT_FALSE(ke_can_change(p->boundWidget(tag))) << tag;
}

TEST_F(PersSv, CustomerLockTakesTheNoticeWithoutContainer) {
  kesa.setModule("kunde_quellmark", true);
  ke_xml_set_text(&rec->kunde_quellmark_dorvin_pnr, "000042");
  tevqKesaPersSv *p = fill();
  // The module and the stored number together lock the contributions and the wage parts, while the
  // insurer stays open.
  EXPECT_FALSE(combo(p, "KV")->isEnabled());
  EXPECT_FALSE(p->boundWidget("ANG_TT1_2010")->isEnabled());
  EXPECT_TRUE(combo(p, "KK")->isEnabled());
  // Another container's notice is not for this page.
  QWidget other;
  // The notice carries a pointer to this flag: false opens the locked fields, true closes them
  // again.
  bool imported = false;
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DORVIN_IMP, &other, &imported);
  EXPECT_FALSE(combo(p, "KV")->isEnabled());
  // The page "Extras 2" sends it without container.
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DORVIN_IMP, nullptr, &imported);
  for (const char *tag : {"KV", "RV", "AV", "PV", "ANG_TT2_2010"})
    EXPECT_TRUE(p->boundWidget(tag)->isEnabled()) << tag;
  EXPECT_TRUE(p->angttButton()->isEnabled());
  imported = true;
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_DORVIN_IMP, nullptr, &imported);
  EXPECT_FALSE(combo(p, "PV")->isEnabled());
  EXPECT_FALSE(p->angttButton()->isEnabled());
}

TEST_F(PersSv, ChildAllowanceCountAndChildrenFlag) {
  useYear(2025);
  tevqKesaPersSv *p = fill();
  auto *kinder = qobject_cast<tevqKesaCheckBox *>(p->boundWidget("PV_KZ_K"));
  // The number of children opens with the children flag and is closed while that is unchecked.
  EXPECT_FALSE(combo(p, "PV_ANZ_KINDER")->isEnabled());
  double count = 0;
  // A count of 0 leaves the flag alone, even from the page's own container; 1.5 sets it.
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_KFB, sub.get(), &count);
  EXPECT_FALSE(kinder->isChecked());
  count = 1.5;
  // Here a notice without container is ignored, the reverse of the customer lock, which accepts
  // it.
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_KFB, nullptr, &count);
  EXPECT_FALSE(kinder->isChecked());
  kesa.emitModInfo(TEVQ_KESA_MOD_INFO_KFB, sub.get(), &count);
  EXPECT_TRUE(kinder->isChecked());
  EXPECT_TRUE(combo(p, "PV_ANZ_KINDER")->isEnabled());
  combo(p, "PV_ANZ_KINDER")->setCurrentIndex(3);  // "2"
  answers.press(QStringLiteral("Abbrechen"));
  // The click clears the box first, and the cancelled question has to check it again and keep the
  // "2".
  kinder->click();
  EXPECT_TRUE(kinder->isChecked());
  EXPECT_EQ(combo(p, "PV_ANZ_KINDER")->currentText(), QStringLiteral("2"));
  answers.press(QStringLiteral("Ja, Felder ändern"));
  kinder->click();
  EXPECT_FALSE(kinder->isChecked());
  EXPECT_EQ(combo(p, "PV_ANZ_KINDER")->currentText(), QString());
  EXPECT_EQ(answers.shown().size(), 2u);
}

TEST_F(PersSv, PensionRefundSwitchesModuleVkOn) {
  tevqKesaPersSv *p = fill();
  EXPECT_FALSE(kesa.isModuleActivate("vk"));
  answers.answer(1);
  choose(combo(p, "RV"), QStringLiteral("Erstattung Rentenversicherung"));
  EXPECT_TRUE(kesa.isModuleActivate("vk"));
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_TRUE(answers.shown()[0].text.contains(QStringLiteral("automatisch aktiviert")));
  // The module is on by now, so choosing the refund again brings no second message.
  choose(combo(p, "RV"), QStringLiteral("Erstattung Rentenversicherung"));
  EXPECT_EQ(answers.shown().size(), 1u);
}

TEST_F(PersSv, NewInsurerFlow) {
  tevqKesaPersSv *p = fill();
  tevqKesaComboBox *kk = combo(p, "KK");
  // The entry for a new insurer is the last item, hence the index from the count.
  const int newEntry = kk->count() - 1;
  // Cancelled: the combo shows the saved insurer again.
  answers.answer(0);
  kk->setCurrentItem(newEntry);
  // The key fills the first three places, so the padding is trimmed before the comparison.
  EXPECT_EQ(kk->currentText().left(3).trimmed(), QStringLiteral("1"));
  EXPECT_EQ(tev_xml2_el_list_count(company.firma()->kk_list), 2);

  // Confirmed: the company gets entry 3 (the first free number from 1) and
  // the combo selects it.
  answers.run([](QDialog *d) {
    // The function runs on the open dialog and acts as the user: it fills both fields and presses
    // the button. A dialog of another class gives null and ends with 0, as if cancelled.
    auto *flow = qobject_cast<tevqKesaKkBgBvNew *>(d);
    EXPECT_NE(flow, nullptr);
    if (!flow) return 0;
    flow->nameField()->setText(QStringLiteral("Neue BKK"));
    flow->bnField()->setText(QStringLiteral("12345678"));
    ke_press_button(d, QStringLiteral("Übernehmen"));
    return d->result();
  });
  kk->setCurrentItem(newEntry);
  // One company save in all, so the cancelled attempt before it saved nothing.
  EXPECT_EQ(kesa.firmaSaves, std::vector<int>{12});
  ASSERT_EQ(tev_xml2_el_list_count(company.firma()->kk_list), 3);
  EXPECT_EQ(kk->currentText(), QStringLiteral("3   Neue BKK"));
  EXPECT_STREQ(p->savedKk(), "3");
  // The other insurer combo is refreshed as well and holds the new entry once, not twice.
  EXPECT_EQ(items(combo(p, "KK2")).filter(QStringLiteral("Neue BKK")).size(), 1);

  // A company write that fails is reported; the company keeps its insurers.
  kesa.setSaveFirmaResult(1);
  answers.run([](QDialog *d) {
    auto *flow = qobject_cast<tevqKesaKkBgBvNew *>(d);
    flow->nameField()->setText(QStringLiteral("Noch eine BKK"));
    flow->bnField()->setText(QStringLiteral("87654321"));
    return int(QDialog::Accepted);
  });
  const size_t before = errs.texts.size();
  // The index is worked out again, because the list has grown by the new insurer and newEntry no
  // longer points at the last item.
  kk->setCurrentItem(kk->count() - 1);
  EXPECT_GT(errs.texts.size(), before);
  // The entry made for the failed save must not stay in the company, and the combo returns to
  // insurer 3.
  EXPECT_EQ(tev_xml2_el_list_count(company.firma()->kk_list), 3);
  EXPECT_EQ(kk->currentText(), QStringLiteral("3   Neue BKK"));
}

TEST_F(PersSv, CheckResultPathsTakeTheirField) {
  tevqKesaPersSv *p = fill();
  // A field of the page: taken, the step is used up.
  tevqKesaKNav *nav = tevqKesaKNavNew();
  tevqKesaKNavAdd(nav, "RV", nullptr);
  p->hdlKNavigateTo(nav);
  EXPECT_EQ(nav->taker, p);
  // The used step is removed, so an empty path together with a taker means that the target has
  // been reached.
  EXPECT_EQ(nav->first, nullptr);
  // Taken already: left alone.
  tevqKesaKNavAdd(nav, "KV", nullptr);
  p->hdlKNavigateTo(nav);
  ASSERT_NE(nav->first, nullptr);
  tevqKesaKNavFree(nav);
  // A tag of another page goes back to the front of the path.
  nav = tevqKesaKNavNew();
  tevqKesaKNavAdd(nav, "STKL", nullptr);
  p->hdlKNavigateTo(nav);
  // Without a taker the path stays open for other pages, which need the tag at its front to
  // recognise it.
  EXPECT_EQ(nav->taker, nullptr);
  ASSERT_NE(nav->first, nullptr);
  EXPECT_STREQ(nav->first->tag, "STKL");
  tevqKesaKNavFree(nav);
  // A birth-data tag opens the birth-data dialog.
  nav = tevqKesaKNavNew();
  tevqKesaKNavAdd(nav, "GEB_ORT", nullptr);
  // The dialog opens inside the navigation call, so its answer is prepared first. The page counts
  // as taker although the dialog ends with 0.
  answers.answer(0);
  p->hdlKNavigateTo(nav);
  EXPECT_EQ(nav->taker, p);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Geburtsdaten"));
  tevqKesaKNavFree(nav);
}

}  // namespace

namespace {

// "ohne SV-Nummer" opens the birth-data dialog; what it takes over reaches
// the record on the next write, a cancelled dialog changes nothing.
TEST_F(PersSv, BirthDataDialogValuesReachTheRecord) {
  tevqKesaPersSv *p = fill();
  answers.run([](QDialog *dlg) {
    // An unchecked cast: it relies on the birth-data dialog being the one that opens, which the
    // title check below confirms.
    auto *d = static_cast<tevqKesaPersDeuvGeb *>(dlg);
    d->nameField()->setVal("Schulz");
    d->placeField()->setVal("Bremen");
    // complete() ends the dialog as taken over; its result is then passed on as the answer.
    d->complete();
    return d->result();
  });
  p->birthButton()->click();
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].title, QStringLiteral("Geburtsdaten"));
  l_xml2_el_personal *out = writeBack(p);
  EXPECT_STREQ(out->geb_name, "Schulz");
  EXPECT_STREQ(out->geb_ort, "Bremen");
  l_xml2_el_personal_free(out);

  answers.run([](QDialog *dlg) {
    static_cast<tevqKesaPersDeuvGeb *>(dlg)->nameField()->setVal("Anders");
    return 0;  // "Abbruch"
  });
  p->birthButton()->click();
  out = writeBack(p);
  // rec never received "Schulz", as writeBack() works on copies. The page itself keeps the
  // accepted values, and the cancelled dialog must not replace them.
  EXPECT_STREQ(out->geb_name, "Schulz");
  l_xml2_el_personal_free(out);
}

}  // namespace
