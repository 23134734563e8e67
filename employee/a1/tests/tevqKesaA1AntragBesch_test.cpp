// The A1 employment, hiring-out and employer pages: round trip through the
// employee file, the ship, justification and period checks, the lists of
// places of work and earlier postings, the activity search, values missing
// from the constants' lists and a sent application.

#include "tevqKesaA1AntragBesch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "globals.h"
#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "../../tests/ke_person_actions.h"
#include "ke_scripted_answers.h"
#include "ke_xml_a1.h"
#include "ke_xml_angtt.h"
#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "personal_files.h"
#include "tevQApplication.h"
#include "tevQListViewItem.h"
#include "tevQMultiLineEdit.h"
#include "tevq_widgets.h"
#include "tev_estack.h"
#include "tev_xml2_diff.h"
#include "tevqKesaA1AntragAAvAg.h"
#include "tevqKesaA1AntragAdr.h"
#include "tevqKesaA1AntragEAvAg.h"
#include "tevqKesaA1AntragEZus.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaA1AntragGME1Ae.h"
#include "tevqKesaA1AntragGME1BeschAg.h"
#include "tevqKesaA1AntragGME1Bstelle.h"
#include "tevqKesaAngttSearchWizard.h"
#include "tevqKesaAngttSearchWizardSelect.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "tevqKesaListView.h"
#include "tevqKesaPushButton.h"
#include "tevqKesaSpool.h"

namespace {

using BeschA1Ptr = std::unique_ptr<l_xml2_el_a1_antrag, void (*)(void *)>;

// 0 when both applications hold the same values, 1 when any differs.
int beschDiffers(const l_xml2_el_a1_antrag *a, const l_xml2_el_a1_antrag *b) {
  // The differences go into a scratch record that is freed again; the result is the changed
  // counter. It starts at -1, so a diff that fails without setting it cannot pass for the 0 that
  // callers expect of equal records.
  auto *diff = static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr));
  KeFixtureStack st;
  int changed = -1;
  EXPECT_EQ(tev_xml2_diff2(diff, &changed, a, b, l_xml2_el_a1_antrag_desc, "*",
                           TEV_XML2_DIFF_FL_EMPTY, st),
            0)
      << st.text();
  l_xml2_el_a1_antrag_free(diff);
  return changed;
}

// Built for 2025 on the first call and then shared by the tests of the process; the function-local
// static frees it at exit.
const mx_const *beschConst() {
  static std::unique_ptr<mx_const, void (*)(mx_const *)> c(mx_const_init(2025, nullptr, 0),
                                                           mx_const_free);
  return c.get();
}

// Appends a place of work with the given number; nothing is computed from the list. The record
// belongs to the list afterwards and is not freed here. The country is preset to 152, so a caller
// that needs another one overwrites it after the call.
void beschAddAdr(l_xml2_el_a1_antrag *a, const char *seqnr, const char *name, const char *plz,
                 const char *ort) {
  auto *r = static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
  ke_xml_set_text(&r->seqnr, seqnr);
  ke_xml_set_text(&r->name, name);
  ke_xml_set_text(&r->plz, plz);
  ke_xml_set_text(&r->ort, ort);
  ke_xml_set_text(&r->land, "152");
  tev_xml2_el_list_append(&a->bstelle_list, r);
}

// Appends an earlier posting; name and town are the same for each record, so tests tell them apart
// by number, period and country.
void beschAddVor(l_xml2_el_a1_antrag *a, const char *seqnr, const char *von, const char *bis,
                 const char *land) {
  auto *r = static_cast<l_xml2_el_a1_antrag_bvor *>(l_xml2_el_a1_antrag_bvor_new(nullptr, nullptr));
  ke_xml_set_text(&r->seqnr, seqnr);
  ke_xml_set_text(&r->von, von);
  ke_xml_set_text(&r->bis, bis);
  ke_xml_set_text(&r->name, "Werk West");
  ke_xml_set_text(&r->ort, "Posen");
  ke_xml_set_text(&r->land, land);
  tev_xml2_el_list_append(&a->bvor_list, r);
}

// Sets a text field of the application by its tag.
void beschSet(l_xml2_el_a1_antrag *a, const char *tag, const char *value) {
  // Walks the descriptor table up to its entry without a name and writes through the member's
  // offset in the struct. The member is taken to be a char pointer, so the tag must belong to a
  // text field; a list or sub-record would be overwritten as if it were text. The comparison is
  // exact, hence the upper-case tags.
  for (const tev_xml2_el_desc *d = l_xml2_el_a1_antrag_desc; d->name; ++d) {
    if (std::strcmp(d->name, tag) != 0) continue;
    ke_xml_set_text(reinterpret_cast<char **>(reinterpret_cast<char *>(a) + d->offset), value);
    return;
  }
  // An unknown tag marks the test as failed but does not stop it, so a misspelt tag shows up here
  // and not as a puzzling difference later.
  ADD_FAILURE() << "no field " << tag;
}

// Common ground of the page tests: a fake environment with company 100 in period 3 of 2025,
// builders for the three kinds of application, and scripted answers that stand in for the user in
// dialogs and questions. A test usually builds one application, opens the dialog on it, works the
// widgets and syncs into a second application built by the same builder, so a changed or emptied
// value proves that the sync wrote it.
class A1BeschTest : public ::testing::Test {
 protected:
  A1BeschTest() {
    ke_gui_app();
    kesa.setGlobals(globals.globals());
    kesa.setCurrent(100, 2025, 3);
    kesa.setCurrentFirma(company.firma());
    // The setter wants a non-const pointer, but these constants are shared with the other tests,
    // so nothing may be changed through it.
    kesa.setCurrentConst(const_cast<mx_const *>(beschConst()));
  }
  ~A1BeschTest() override {
    // The search test can leave an activity catalogue in the globals. This body runs before the
    // members are destroyed, so the globals still exist here; the pointer is cleared so that their
    // own teardown does not meet freed memory.
    ke_xml_angtt_free(globals.globals()->angtt);
    globals.globals()->angtt = nullptr;
    // The error stack hangs on the application object and not on the fixture, so entries left by
    // one test would otherwise be seen by the next.
    tev_err_clear(ke_gui_app()->estack());
  }

  // An application of kind e or a with every field of the first pages set.
  static BeschA1Ptr fixture(const char *type) {
    // Owned through the record's own free function. A caller that puts the application into an
    // employee's list must call release(), or it would be freed twice.
    BeschA1Ptr a(static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr)),
                 l_xml2_el_a1_antrag_free);
    // Any type other than "e" is filled as kind a.
    const bool e = std::strcmp(type, "e") == 0;
    ke_xml_set_text(&a->seqnr, "1");
    ke_xml_set_text(&a->type, type);
    ke_xml_set_text(&a->fl_send, "off");
    ke_xml_set_text(&a->fl_storno, "off");
    ke_xml_set_text(&a->von, "01.03.2025");
    // Kind e spans exactly 24 months, 01.03.2025 to 28.02.2027; kind a runs 34 months, to
    // 31.12.2027.
    ke_xml_set_text(&a->bis, e ? "28.02.2027" : "31.12.2027");
    ke_xml_set_text(&a->e_fl_frist, e ? "on" : "off");
    ke_xml_set_text(&a->land, "152");
    if (e) {
      ke_xml_set_text(&a->e_fl_gkv, "on");
      ke_xml_set_text(&a->e_gkv_kk, "1");
      ke_xml_set_text(&a->e_fl_bv, "off");
    }
    ke_xml_set_text(&a->angtt_land, "71402");
    // Off leaves the list of places enabled. Tests that click this box count on it starting
    // unticked.
    ke_xml_set_text(&a->e_fl_besch_fix, "off");
    ke_xml_set_text(&a->a_fl_tt_verb_unternehmen, e ? "off" : "on");
    ke_xml_set_text(&a->e_fl_schiff, e ? "on" : "off");
    if (e) {
      ke_xml_set_text(&a->e_schiff_name, "Hanse Star");
      ke_xml_set_text(&a->e_schiff_imo, "IMO1234567");
    }
    // One box for earlier postings is ticked per kind, the first for e and the second for a, to go
    // with the posting appended at the end. With the box unticked the page would keep no such
    // list.
    ke_xml_set_text(&a->e_fl_vor2mo, e ? "on" : "off");
    ke_xml_set_text(&a->a_fl_vor2j, e ? "off" : "on");
    ke_xml_set_text(&a->a_fl_ueb5j, e ? "off" : "on");
    // "&tev_nl;" is how the record stores a line break; the page shows it as a real one, so this
    // text appears as two lines.
    if (!e) ke_xml_set_text(&a->a_gd_ueb5j, "Projekt dauert an.&tev_nl;Zweite Zeile");
    ke_xml_set_text(&a->a_fl_abloese, e ? "off" : "on");
    // Hiring-out and employer pages.
    const char *on[] = {"FL_AVAG_AG_UMSATZ_25",
                        "FL_AGE_TV",
                        e ? "E_FL_UEBERL" : "A_FL_BES_2MOD",
                        e ? "E_FL_ABLOESE" : "A_FL_BES_BAV",
                        e ? "E_FL_AVAG_SOZSICH" : "A_FL_AGE_MBPFLICHT",
                        e ? "E_FL_AVAG_AGV_AV" : "A_FL_AGE_WB",
                        e ? "E_FL_AVAG_AGE_I_ANDAG" : "A_FL_BES_EZEIT"};
    // Kind e has eight answers set to off and kind a three, so the last five entries are null for
    // kind a and the loop below skips them.
    const char *off[] = {"FL_AVAG_AG_ANZAN_25",
                         e ? "E_FL_AVAG_EGANSPRUCH" : "A_FL_BES_BPFLICHT",
                         e ? "E_FL_AVAG_AGV_ANWERBUNG" : "A_FL_AGE_AEND",
                         e ? "E_FL_AVAG_AGV_ENTLASSUNG" : nullptr,
                         e ? "E_FL_AVAG_AGV_AUFGABEN" : nullptr,
                         e ? "E_FL_AVAG_AGE_I_UNT2" : nullptr,
                         e ? "E_FL_AVAG_AGE_I_AEND" : nullptr,
                         e ? "E_FL_AVAG_AGE_I_WEITERB" : nullptr};
    // The supplementary answers of the contact page (kind a).
    if (!e) {
      // The two answers differ on purpose in value, so fields swapped on the way through the page
      // would show as a difference; the GME1 application has them the other way round.
      beschSet(a.get(), "A_FL_EA_VPFLICHT", "off");
      beschSet(a.get(), "A_FL_ERK_AN", "on");
    }
    for (const char *tag : on) beschSet(a.get(), tag, "on");
    for (const char *tag : off)
      if (tag) beschSet(a.get(), tag, "off");
    ke_xml_set_text(&a->avag_ag_rechtsform, "1");
    ke_xml_set_text(&a->avag_ag_sektor, "03");
    if (e) {
      // Both periods of the replaced person begin on 01.01.2024 but end on different days,
      // 31.12.2025 and 28.02.2025, so a mix-up of the two end fields does not go unnoticed.
      ke_xml_set_text(&a->e_abloese_anrede, "Frau");
      ke_xml_set_text(&a->e_abloese_name, "Berger");
      ke_xml_set_text(&a->e_abloese_vname, "Beate");
      ke_xml_set_text(&a->e_abloese_titel, "Dr.");
      ke_xml_set_text(&a->e_abloese_vsatz, "von");
      ke_xml_set_text(&a->e_abloese_zsatz, "Freifrau");
      ke_xml_set_text(&a->e_abloese_gdat, "03.04.1980");
      ke_xml_set_text(&a->e_abloese_gd, "2");
      ke_xml_set_text(&a->e_abloese_uvon, "01.01.2024");
      ke_xml_set_text(&a->e_abloese_ubis, "31.12.2025");
      ke_xml_set_text(&a->e_abloese_tvon, "01.01.2024");
      ke_xml_set_text(&a->e_abloese_tbis, "28.02.2025");
    } else {
      ke_xml_set_text(&a->a_kz_bes_av, "4");
      ke_xml_set_text(&a->a_bes_av_adat, "31.12.2027");
    }
    // Two places numbered 1 and 2 and one earlier posting; the tests rely on these counts and on
    // the numbers when they work out the next one.
    beschAddAdr(a.get(), "1", "Werk Süd", "90001", "Lodz");
    beschAddAdr(a.get(), "2", "Lager", "30001", "Krakau");
    beschAddVor(a.get(), "1", "01.01.2024", "31.12.2024", "152");
    return a;
  }

  // A GME1 application with every field of its pages set.
  static BeschA1Ptr gme1Fixture() {
    // Differs from the other kinds in that the address of the place in Germany is a sub-record of
    // its own, next to the list of places abroad.
    BeschA1Ptr a(static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr)),
                 l_xml2_el_a1_antrag_free);
    ke_xml_set_text(&a->seqnr, "3");
    ke_xml_set_text(&a->type, "gme1");
    ke_xml_set_text(&a->fl_send, "off");
    ke_xml_set_text(&a->fl_storno, "off");
    ke_xml_set_text(&a->von, "01.05.2025");
    ke_xml_set_text(&a->bis, "30.04.2026");
    ke_xml_set_text(&a->gme1_fl_besch_d, "on");
    ke_xml_set_text(&a->gme1_fl_bstelle_d_fest, "on");
    // The sub-record has to exist before its fields can be set, and it belongs to the application
    // from here on. Its presence stands for the ticked box above; a sync with the box unticked
    // leaves the pointer null.
    a->adr_gme1_bstelle_d =
        static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
    ke_xml_set_text(&a->adr_gme1_bstelle_d->seqnr, "0");
    ke_xml_set_text(&a->adr_gme1_bstelle_d->name, "Zentrale");
    ke_xml_set_text(&a->adr_gme1_bstelle_d->str, "Hauptstraße 5");
    ke_xml_set_text(&a->adr_gme1_bstelle_d->plz, "10115");
    ke_xml_set_text(&a->adr_gme1_bstelle_d->ort, "Berlin");
    ke_xml_set_text(&a->e_fl_gkv, "on");
    ke_xml_set_text(&a->e_gkv_kk, "1");
    ke_xml_set_text(&a->e_fl_bv, "off");
    ke_xml_set_text(&a->gme1_fl_weitere_besch, "on");
    ke_xml_set_text(&a->avag_ag_rechtsform, "2");
    ke_xml_set_text(&a->fl_age_tv, "on");
    // Hidden in GME1 mode, written back all the same.
    ke_xml_set_text(&a->a_fl_ea_vpflicht, "on");
    ke_xml_set_text(&a->a_fl_erk_an, "off");
    beschAddAdr(a.get(), "1", "Werk Süd", "90001", "Lodz");
    // The helper does not set this flag, so it is set afterwards through the head of the list,
    // which is the record just appended.
    ke_xml_set_text(&static_cast<l_xml2_el_a1_antrag_adr *>(a->bstelle_list->v)->gme1_fl_fest,
                    "on");
    // The second place carries nothing but its state. The 152 preset by the helper is replaced by
    // 124 because the GME1 page allows one place per member state and the first row already has
    // 152.
    beschAddAdr(a.get(), "2", nullptr, nullptr, nullptr);
    auto *second = static_cast<l_xml2_el_a1_antrag_adr *>(a->bstelle_list->next->v);
    ke_xml_set_text(&second->land, "124");
    ke_xml_set_text(&second->gme1_fl_fest, "off");
    return a;
  }

  // A dialog that reports itself not ok fails the test but is returned all the same, so the first
  // failure to read in the log is the one from here.
  std::unique_ptr<tevqKesaA1AntragEdit> open(l_xml2_el_a1_antrag *a) {
    auto d = std::make_unique<tevqKesaA1AntragEdit>(&kesa, a);
    EXPECT_TRUE(d->isOk());
    return d;
  }
  // The message the page's check shows, empty when it passes.
  QString check(tevqKesaA1AntragBesch *page) {
    // Messages are counted before and after, because earlier ones stay in the list and the last
    // entry alone could be an old one.
    const size_t before = answers.shown().size();
    bool fail = false;
    page->on_validate(fail);
    // Ties the two results together: the page must set fail exactly when it has shown a message,
    // so a silent refusal and a warning that lets the user go on both count as errors.
    EXPECT_EQ(fail, answers.shown().size() > before);
    return answers.shown().size() > before ? answers.shown().back().text : QString();
  }
  // The row must exist; there is no check for a missing item.
  static QString column(QTreeWidget *lv, int row, int col) {
    return lv->topLevelItem(row)->text(col);
  }

  // The order matters: members are built from top to bottom and destroyed in reverse, so the
  // globals outlive the environment, the company and the answers that are declared after them.
  KeFixtureGlobals globals;
  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  KeScriptedAnswers answers;
};

// Writes one application of each kind to the employee's file, reads it, opens each in the dialog,
// syncs it back without changes, saves and reads again. What comes back must equal copies taken
// before a dialog was opened, so a field lost or altered at any of these stages is caught.
TEST_F(A1BeschTest, EveryFieldComesBackFromTheEmployeeFile) {
  globals.addCompanyKey(100, "Muster GmbH");
  l_xml2_el_personal *emp = company.addEmployee(1, "Albers", "Anna");
  // release() hands each application over to the employee's list.
  for (const char *type : {"e", "a"})
    tev_xml2_el_list_append(&emp->a1_antrag_list, fixture(type).release());
  tev_xml2_el_list_append(&emp->a1_antrag_list, gme1Fixture().release());
  KeFixtureStack st;
  ASSERT_EQ(company.writePeriod(*kesa.spool(), 2025, 3, st), 0) << st.text();
  const std::string path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, 1, 0, 0, kesa.currentZrDir());
  auto load = [&]() {
    // Returns the employee alone. The record is detached from the document before the document is
    // freed, otherwise it would go with it; the caller then frees it with l_xml2_el_personal_free.
    // Returns null when the file cannot be parsed.
    ke_xml_personal *doc = personalParse(path.c_str(), 100, st);
    EXPECT_NE(doc, nullptr) << st.text();
    l_xml2_el_personal *p = doc ? doc->personal : nullptr;
    if (doc) {
      doc->personal = nullptr;
      ke_xml_personal_free(doc);
    }
    return p;
  };
  l_xml2_el_personal *p = load();
  ASSERT_NE(p, nullptr);
  // A unique_ptr with a function pointer as deleter has no default constructor, so each element
  // names its deleter.
  BeschA1Ptr before[3] = {{nullptr, l_xml2_el_a1_antrag_free},
                          {nullptr, l_xml2_el_a1_antrag_free},
                          {nullptr, l_xml2_el_a1_antrag_free}};
  int i = 0;
  // The list keeps the order of appending, so i is 0 for kind e, 1 for kind a and 2 for GME1, and
  // it also selects the copy in before.
  for (xml2_list *l = p->a1_antrag_list; l; l = l->next, ++i) {
    auto *a1 = static_cast<l_xml2_el_a1_antrag *>(l->v);
    SCOPED_TRACE(a1->type);
    // The copy must be taken before the dialog works on the record, because the sync below writes
    // into this same a1.
    before[i].reset(l_xml2_el_a1_antrag_dup(a1));
    auto d = open(a1);
    // GME1 has pages of its own, so this branch checks those and skips the checks on the
    // employment page.
    if (i == 2) {
      EXPECT_EQ(d->gme1Ae()->lvBstelle()->topLevelItemCount(), 2);
      EXPECT_EQ(d->gme1Ae()->field(":le_adr_d_fest_ort")->text(), QStringLiteral("Berlin"));
      ASSERT_EQ(d->syncWidgets2XML(a1), 0);
      continue;
    }
    tevqKesaA1AntragBesch *page = d->besch();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(d->tabWidget()->tabText(d->tabWidget()->indexOf(page)),
              QStringLiteral("Beschäftigung"));
    EXPECT_EQ(page->lvBstelle()->topLevelItemCount(), 2);
    EXPECT_EQ(column(page->lvBVor(), 0, 2), QStringLiteral("01.01.24-31.12.24"));
    EXPECT_EQ(column(page->lvBVor(), 0, 3), QStringLiteral("152 Polen"));
    if (i == 1) {
      EXPECT_EQ(page->mleGd()->toPlainText(), QStringLiteral("Projekt dauert an.\nZweite Zeile"));
    }
    // An untouched application must pass the page's own check, or the user could not leave the
    // page without editing.
    EXPECT_EQ(check(page), QString());
    ASSERT_EQ(d->syncWidgets2XML(a1), 0);
  }
  // Saved over the same file, so the second load sees what the dialog wrote and not the first
  // version.
  ASSERT_EQ(savePersonalXML(p, path.c_str(), 100, KE_PERSONAL_TYPE, st), 0) << st.text();
  l_xml2_el_personal_free(p);
  l_xml2_el_personal *again = load();
  ASSERT_NE(again, nullptr);
  i = 0;
  for (xml2_list *l = again->a1_antrag_list; l; l = l->next, ++i)
    EXPECT_EQ(beschDiffers(static_cast<l_xml2_el_a1_antrag *>(l->v), before[i].get()), 0) << i;
  // Guards the loop above, which would also succeed on an empty or shortened list.
  EXPECT_EQ(i, 3);
  l_xml2_el_personal_free(again);
}

TEST_F(A1BeschTest, ShipNeedsNameAndImoNumber) {
  const QString format = QStringLiteral(
      "Die IMO Nummer muss beginnend mit 'IMO', gefolgt von 7 Ziffern angegeben werden.");
  // Each refused number breaks one part of the rule: six digits instead of seven, the prefix at
  // the end, and a letter O among the digits of "IMO12345O7", which has the right length of ten.
  // An empty number gets a message of its own, and so does an empty name.
  const struct {
    const char *name, *imo;
    QString message;
  } cases[] = {
      {"Hanse Star", "IMO1234567", QString()},
      {"Hanse Star", "IMO123456", format},
      {"Hanse Star", "1234567IMO", format},
      {"Hanse Star", "IMO12345O7", format},
      {"Hanse Star", "",
       QStringLiteral("Bei einer Beschäftigung auf einem Schiff ist dessen IMO Nummer anzugeben.")},
      {"", "IMO1234567",
       QStringLiteral("Bei einer Beschäftigung auf einem Schiff ist dessen Name anzugeben.")},
  };
  BeschA1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.imo);
    page->leESchiffName()->setText(QString::fromUtf8(c.name));
    page->leESchiffImo()->setText(QString::fromLatin1(c.imo));
    EXPECT_EQ(check(page), c.message);
  }
  // Without the ship nothing is asked.
  page->cbESchiff()->click();
  // The last case left the name empty, which was refused with the box ticked. The check passes now
  // although the name was not filled in, so the rule hangs on the box.
  EXPECT_FALSE(page->leESchiffImo()->isEnabled());
  EXPECT_EQ(check(page), QString());
}

TEST_F(A1BeschTest, JustificationLimitAndLineBreaks) {
  BeschA1Ptr in = fixture("a");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  // Both sides of the limit: 800 characters pass, 801 are refused. The empty text after that is
  // refused because the box that asks for a reason is still ticked.
  page->mleGd()->setPlainText(QString(800, QLatin1Char('x')));
  EXPECT_EQ(check(page), QString());
  page->mleGd()->setPlainText(QString(801, QLatin1Char('x')));
  EXPECT_EQ(check(page),
            QStringLiteral(
                "Der Begründungstext für Beschäftigungsdauer darf maximal 800 Zeichen enthalten."));
  page->mleGd()->clear();
  EXPECT_EQ(check(page),
            QStringLiteral("Bitte geben Sie einen Begründungstext für Beschäftigungsdauer ein"));
  // Three lines have two breaks, so the stored text must hold "&tev_nl;" twice and none at the
  // end.
  page->mleGd()->setPlainText(QStringLiteral("eins\nzwei\ndrei"));
  // The target already holds a justification of its own, so the sync has to replace it here and
  // remove it further down; a sync that merely skipped an empty field would leave the old text.
  BeschA1Ptr out = fixture("a");
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_STREQ(out->a_gd_ueb5j, "eins&tev_nl;zwei&tev_nl;drei");
  // Unticking the box empties the text and stores none.
  page->cbAUeb5j()->click();
  EXPECT_TRUE(page->mleGd()->toPlainText().isEmpty());
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_EQ(out->a_gd_ueb5j, nullptr);
}

// The justification takes only what the application file can hold, as the
// other text fields: a character outside ISO-8859-1 is refused with a beep,
// typed, pasted or composed, and nothing is stored in its place.
TEST_F(A1BeschTest, JustificationRefusesCharactersOutsideLatin1) {
  BeschA1Ptr in = fixture("a");
  auto d = open(in.get());
  // Key events and the check for visibility need a shown dialog with this page in front, so the
  // tab is clicked like a user would.
  d->show();
  tevqKesaA1AntragBesch *page = d->besch();
  QTabBar *tabs = d->tabWidget()->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {},
                    tabs->tabRect(d->tabWidget()->indexOf(page)).center());
  tevQMultiLineEdit *gd = page->mleGd();
  ASSERT_TRUE(gd->isVisible());
  ASSERT_TRUE(gd->isEnabled());
  gd->setFocus();
  // With the old text selected, the typed word replaces it and the expected result starts from a
  // known state.
  gd->selectAll();
  QTest::keyClicks(gd, QStringLiteral("Werk"));
  const int beeps = tevq_beepCount();
  // U+0141 and the euro sign, neither of which is part of ISO-8859-1.
  const QString outside = QStringLiteral(u"\u0141\u20ac");
  // Sent as a hand-made event, since the character has no key of its own; the text in the event is
  // what the field has to judge.
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, outside.left(1));
  QApplication::sendEvent(gd, &typed);
  // The paste mixes a valid "x" with the two refused characters. The final text has no "x", so the
  // paste is refused as a whole and not filtered.
  QApplication::clipboard()->setText(QStringLiteral("x") + outside);
  QTest::keyClick(gd, Qt::Key_V, Qt::ControlModifier);
  QInputMethodEvent composed;
  // Text committed by an input method does not arrive as a key press, so it is a third way in that
  // must be guarded separately.
  composed.setCommitString(outside.right(1));
  QApplication::sendEvent(gd, &composed);
  // One beep per attempt, not per character: the paste contains two refused characters but counts
  // once, which makes three with the typed and the composed one.
  EXPECT_EQ(tevq_beepCount() - beeps, 3);
  QTest::keyClick(gd, Qt::Key_Space);
  // A letter beyond ASCII but within ISO-8859-1 must still be accepted, so the filter may not
  // simply stop at 127.
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral(u"\u00e4"));
  QApplication::sendEvent(gd, &umlaut);
  EXPECT_EQ(gd->toPlainText(), QStringLiteral("Werk \u00e4"));
  EXPECT_EQ(check(page), QString());
  BeschA1Ptr out = fixture("a");
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_STREQ(out->a_gd_ueb5j, "Werk ä");
}

TEST_F(A1BeschTest, UntickingEarlierPostingsDropsThemWithoutAsking) {
  for (const char *type : {"e", "a"}) {
    SCOPED_TRACE(type);
    BeschA1Ptr in = fixture(type);
    auto d = open(in.get());
    tevqKesaA1AntragBesch *page = d->besch();
    // Each kind has its own box for earlier postings; both control the same list and buttons.
    tevqKesaCheckBox *box = type[0] == 'e' ? page->cbEVor2mo() : page->cbAVor2j();
    EXPECT_TRUE(page->pbBVorNew()->isEnabled());
    box->click();
    EXPECT_EQ(page->lvBVor()->topLevelItemCount(), 0);
    EXPECT_FALSE(page->pbBVorNew()->isEnabled());
    // Ticking the box again brings back the possibility to add postings but not the rows that were
    // dropped.
    box->click();
    EXPECT_EQ(page->lvBVor()->topLevelItemCount(), 0);
    EXPECT_TRUE(answers.shown().empty());
    // The target has one posting from the fixture, so a null list shows that the sync removed it.
    BeschA1Ptr out = fixture(type);
    ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
    EXPECT_EQ(out->bvor_list, nullptr);
  }
}

TEST_F(A1BeschTest, NoFixedPlaceDisablesTheShipBoxButNotItsFields) {
  BeschA1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  page->cbEBeschFix()->click();
  EXPECT_FALSE(page->cbESchiff()->isEnabled());
  EXPECT_FALSE(page->lvBstelle()->isEnabled());
  EXPECT_FALSE(page->pbBstelleNew()->isEnabled());
  // The box for the ship is still ticked, only greyed, so the ship's name and number stay open for
  // input.
  EXPECT_TRUE(page->leESchiffName()->isEnabled());
  EXPECT_TRUE(page->leESchiffImo()->isEnabled());
  // Kind-only widgets: the ship for "e", the related company for "a".
  EXPECT_FALSE(page->cbAFlTtVerbUnternehmen()->isVisibleTo(page));
  BeschA1Ptr a = fixture("a");
  auto da = open(a.get());
  // The dialog is never shown here, so isVisible() would be false for every widget; isVisibleTo()
  // asks whether the widget would appear if the page did.
  EXPECT_FALSE(da->besch()->cbESchiff()->isVisibleTo(da->besch()));
  EXPECT_TRUE(da->besch()->cbAFlAbloese()->isVisibleTo(da->besch()));
}

TEST_F(A1BeschTest, PlacesOfWorkAreNumberedAddedAndDeleted) {
  BeschA1Ptr in = fixture("e");
  // A gap in the numbers, 1, 2 and 7, separates "highest plus one" from "count plus one" in the
  // checks below.
  beschAddAdr(in.get(), "7", "Büro", "00950", "Warschau");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  QTreeWidget *lv = page->lvBstelle();
  // No row is current after opening, so there is nothing to edit yet.
  EXPECT_FALSE(page->pbBstelleEdit()->isEnabled());
  // The handler has to be in place before the click, because the click runs the dialog and returns
  // once it is closed. For a dialog of another class it returns 0, which leaves the list unchanged
  // and fails the count below.
  answers.run([](QDialog *dlg) {
    auto *adr = qobject_cast<tevqKesaA1AntragAdr *>(dlg);
    if (!adr) return 0;
    adr->field(":le_name")->setText(QStringLiteral("Baustelle"));
    adr->field(":le_ort")->setText(QStringLiteral("Danzig"));
    adr->cbxLand()->setCurrentKey("152");
    return ke_press_button(dlg, QStringLiteral("Übernehmen")) ? dlg->result() : 0;
  });
  page->pbBstelleNew()->click();
  ASSERT_EQ(lv->topLevelItemCount(), 4);
  // The new number is the highest one plus one: 7 + 1 = 8, whereas counting rows would give 4.
  EXPECT_EQ(column(lv, 3, 0), QStringLiteral("8"));
  EXPECT_EQ(column(lv, 3, 1), QStringLiteral("Baustelle"));
  EXPECT_EQ(lv->currentItem(), lv->topLevelItem(3));
  EXPECT_TRUE(page->pbBstelleEdit()->isEnabled());
  EXPECT_TRUE(page->pbBstelleDel()->isEnabled());
  // The question names the row; "Nein" keeps it.
  answers.press(QStringLiteral("Nein, Abbruch"));
  page->pbBstelleDel()->click();
  EXPECT_EQ(answers.shown().back().text,
            QStringLiteral("Beschäftigungsstelle  #8 löschen - Sicher?"));
  EXPECT_EQ(lv->topLevelItemCount(), 4);
  // Configured not to ask: deleted at once.
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  // The number of messages is noted so that the deletion can be shown to have asked nothing; the
  // new row is still the current one and goes, 4 rows to 3.
  const size_t shown = answers.shown().size();
  page->pbBstelleDel()->click();
  EXPECT_EQ(lv->topLevelItemCount(), 3);
  EXPECT_EQ(answers.shown().size(), shown);
  // An empty list starts at 1.
  lv->clear();
  // A zeroed record has no number, which is what makes the list assign one.
  l_xml2_el_a1_antrag_adr blank{};
  EXPECT_EQ(page->addLvBStelleItem(&blank)->text(0), QStringLiteral("1"));
}

TEST_F(A1BeschTest, EarlierPostingColumns) {
  BeschA1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  // Years shrink to two digits, 1999 to 99 and 2000 to 00. Without an end the hyphen is dropped
  // too, without a begin it stays in front. A country code not in the list is shown with a
  // question mark, an empty one as nothing.
  const struct {
    const char *von, *bis, *land;
    const char *period, *country;
  } cases[] = {
      {"01.01.1999", "31.12.2000", "999", "01.01.99-31.12.00", "999 ?"},
      {"15.06.2024", "", "", "15.06.24", ""},
      {"", "30.06.2024", "152", "-30.06.24", "152 Polen"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.von);
    l_xml2_el_a1_antrag_bvor b{};
    // The struct has plain char pointers; the literals may be lent to it because the record lives
    // on the stack, is only formatted and is never passed to the record's free function.
    b.von = const_cast<char *>(c.von);
    b.bis = const_cast<char *>(c.bis);
    b.land = const_cast<char *>(c.land);
    const QStringList cols = page->fmtLvBVorItem(&b);
    EXPECT_EQ(cols[2], QString::fromLatin1(c.period));
    EXPECT_EQ(cols[3], QString::fromLatin1(c.country));
  }
}

TEST_F(A1BeschTest, ActivityFromTheSearchIsStoredWithFiveDigits) {
  // The search needs the activity catalogue in the environment's etc directory, so it is copied
  // there before the dialog is opened.
  std::filesystem::copy_file(KE_SOURCE_DIR "/data/reference/etc/angtt2010.xml",
                             std::string(kesa.keHome()) + "/etc/" + KE_ANGTT_FILE,
                             std::filesystem::copy_options::overwrite_existing);
  BeschA1Ptr in = fixture("e");
  // Two digits on input show the padding: 42 is displayed as 00042.
  ke_xml_set_text(&in->angtt_land, "42");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  EXPECT_EQ(page->leAngttLand()->text(), QStringLiteral("00042"));
  QString chosen;
  // Runs while the search button's click is being handled: it enters a search word, goes on to the
  // result, finishes and notes the wizard's choice. The captured variable must therefore outlive
  // the click.
  answers.run([&chosen](QDialog *dlg) {
    auto *w = qobject_cast<tevqKesaAngttSearchWizard *>(dlg);
    if (!w) return 0;
    w->selectPage()->textField()->setText(QStringLiteral("buchhaltung"));
    w->nextButton()->click();
    w->finishButton()->click();
    w->getSelected(&chosen);
    return w->result();
  });
  page->findChild<QPushButton *>(QStringLiteral(":pb_angtt_land"))->click();
  BeschA1Ptr out = fixture("e");
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  // Checked besides the comparison, since an empty choice could otherwise match an empty field.
  EXPECT_EQ(chosen.size(), 5);
  EXPECT_EQ(QString::fromLatin1(out->angtt_land), chosen);
}

TEST_F(A1BeschTest, SentApplicationIsReadOnly) {
  BeschA1Ptr in = fixture("a");
  ke_xml_set_text(&in->fl_send, "on");
  auto d = open(in.get());
  tevqKesaA1AntragBesch *page = d->besch();
  // A sample of each sort of widget on the page: line edit, list, buttons, check box and
  // multi-line text.
  for (QWidget *w : std::initializer_list<QWidget *>{page->leAngttLand(), page->lvBstelle(),
                                                     page->pbBstelleNew(), page->cbAUeb5j(),
                                                     page->mleGd(), page->pbBVorDel()})
    EXPECT_FALSE(ke_can_change(w)) << w->objectName().toStdString();
  // A double-click on a place and Return on an earlier posting open nothing.
  ASSERT_TRUE(ke_person_show(d.get()));
  // The page has to be in front for real mouse and key events to reach its lists.
  ke_person_open_tab(d->tabWidget(), page);
  ke_person_dclick(page->lvBstelle(), page->lvBstelle()->topLevelItem(0));
  ke_person_return_on(page->lvBVor(), page->lvBVor()->topLevelItem(0));
  EXPECT_TRUE(answers.shown().empty());
  BeschA1Ptr out = fixture("a");
  // The target gets the same flag as the source, so the comparison below finds a difference only
  // if the sync changed something.
  ke_xml_set_text(&out->fl_send, "on");
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_STREQ(out->a_gd_ueb5j, in->a_gd_ueb5j);
  EXPECT_EQ(beschDiffers(out.get(), in.get()), 0);
}

using A1EmployerPagesTest = A1BeschTest;

// Unlike the justification, which is emptied with its box, the replaced person's fields are merely
// disabled. The name, sex and dates must still be written, so ticking the box again costs the user
// nothing.
TEST_F(A1EmployerPagesTest, ReplacedPersonKeepsItsDataWhileSwitchedOff) {
  BeschA1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragEZus *page = d->eZus();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->combo(":cbx_abloese_vsatz")->currentText(), QStringLiteral("von"));
  EXPECT_TRUE(page->field(":le_abloese_name")->isEnabled());
  page->cbAbloese()->click();
  for (const char *f : {":le_abloese_name", ":le_abloese_gdat", ":le_abloese_tbis"})
    EXPECT_FALSE(page->field(f)->isEnabled()) << f;
  EXPECT_FALSE(page->combo(":tx_abloese_gd")->isEnabled());
  BeschA1Ptr out = fixture("e");
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_STREQ(out->e_fl_abloese, "off");
  EXPECT_STREQ(out->e_abloese_name, "Berger");
  EXPECT_STREQ(out->e_abloese_gd, "2");
  EXPECT_STREQ(out->e_abloese_tbis, "28.02.2025");
}

TEST_F(A1EmployerPagesTest, PeriodsOfTheReplacedPersonAreChecked) {
  const QString order = QStringLiteral("Das Enddatum muss größer/gleich dem Beginndatum sein");
  // An end before its begin is refused, a period without an end is accepted. In the last case the
  // first period lasts one day and is valid, so the check must go on to the second, where
  // 01.01.2024 lies before 02.01.2024.
  const struct {
    const char *uvon, *ubis, *tvon, *tbis;
    QString message;
    const char *field;  // the field shown red
  } cases[] = {
      {"01.01.2024", "31.12.2023", "", "", order, ":le_abloese_uvon"},
      {"01.01.2024", "", "01.01.2024", "", QString(), nullptr},
      {"01.01.2024", "01.01.2024", "02.01.2024", "01.01.2024", order, ":le_abloese_tvon"},
  };
  BeschA1Ptr in = fixture("e");
  auto d = open(in.get());
  d->show();
  // focusWidget() reports a widget only for the active window, so the dialog is made active before
  // the focus is compared.
  QApplication::setActiveWindow(d.get());
  tevqKesaA1AntragEZus *page = d->eZus();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.uvon);
    page->field(":le_abloese_uvon")->setText(QString::fromLatin1(c.uvon));
    page->field(":le_abloese_ubis")->setText(QString::fromLatin1(c.ubis));
    page->field(":le_abloese_tvon")->setText(QString::fromLatin1(c.tvon));
    page->field(":le_abloese_tbis")->setText(QString::fromLatin1(c.tbis));
    const size_t before = answers.shown().size();
    bool fail = false;
    page->on_validate(fail);
    EXPECT_EQ(fail, !c.message.isEmpty());
    if (c.field) {
      ASSERT_GT(answers.shown().size(), before);
      EXPECT_EQ(answers.shown().back().text, c.message);
      EXPECT_EQ(QApplication::focusWidget(), page->field(c.field));
    }
  }
}

TEST_F(A1EmployerPagesTest, ValuesMissingFromTheListsAreKept) {
  BeschA1Ptr in = fixture("e");
  // Neither value is among the choices of its combo box. The target holds "von" and "03", so
  // finding the odd values there proves that the page carried them through.
  ke_xml_set_text(&in->e_abloese_vsatz, "zu Oberhausen");
  ke_xml_set_text(&in->avag_ag_sektor, "98");
  auto d = open(in.get());
  BeschA1Ptr out = fixture("e");
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_STREQ(out->e_abloese_vsatz, "zu Oberhausen");
  EXPECT_STREQ(out->avag_ag_sektor, "98");
  // Empty choices are stored empty.
  BeschA1Ptr a = fixture("a");
  ke_xml_set_text(&a->avag_ag_rechtsform, nullptr);
  ke_xml_set_text(&a->avag_ag_sektor, nullptr);
  ke_xml_set_text(&a->a_kz_bes_av, nullptr);
  auto da = open(a.get());
  BeschA1Ptr outA = fixture("a");
  // The target has all three fields filled, so null means that the sync wrote the empty choice and
  // did not skip it.
  ASSERT_EQ(da->syncWidgets2XML(outA.get()), 0);
  EXPECT_EQ(outA->avag_ag_rechtsform, nullptr);
  EXPECT_EQ(outA->avag_ag_sektor, nullptr);
  EXPECT_EQ(outA->a_kz_bes_av, nullptr);
}

TEST_F(A1EmployerPagesTest, SentApplicationDisablesEveryInput) {
  for (const char *type : {"e", "a"}) {
    SCOPED_TRACE(type);
    BeschA1Ptr in = fixture(type);
    // Uses the cancellation flag instead of the sent flag: it must lock the pages in the same way.
    ke_xml_set_text(&in->fl_storno, "on");
    auto d = open(in.get());
    // Kind e has two pages to look at, kind a one.
    QList<QWidget *> pages = {type[0] == 'e' ? static_cast<QWidget *>(d->eAvAg())
                                             : static_cast<QWidget *>(d->aAvAg())};
    if (type[0] == 'e') pages << d->eZus();
    for (QWidget *page : pages) {
      int inputs = 0;
      for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!qobject_cast<tevqKesaCheckBox *>(w) && !qobject_cast<tevqKesaLineEdit *>(w) &&
            !qobject_cast<tevqKesaComboBox *>(w))
          continue;
        ++inputs;
        EXPECT_FALSE(ke_can_change(w)) << w->objectName().toStdString();
      }
      // Without this the loop would also succeed on a page where no input was found; at least nine
      // are expected on each page.
      EXPECT_GT(inputs, 8);
    }
  }
}

using A1Gme1PagesTest = A1BeschTest;

TEST_F(A1Gme1PagesTest, AtMostThirtyPlacesOnePerMemberState) {
  BeschA1Ptr in = gme1Fixture();
  auto d = open(in.get());
  tevqKesaA1AntragGME1Ae *page = d->gme1Ae();
  ASSERT_NE(page, nullptr);
  QTreeWidget *lv = page->lvBstelle();
  // A new place offers only the states not yet listed.
  QStringList offered;
  // Collects the states on offer and then picks the second entry. The accept button must be off
  // until a state is chosen.
  answers.run([&offered](QDialog *dlg) {
    auto *b = qobject_cast<tevqKesaA1AntragGME1Bstelle *>(dlg);
    if (!b) return 0;
    for (int k = 0; k < b->cbxLand()->count(); ++k) offered << b->cbxLand()->itemText(k);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("A1-Antrag Beschäftigungsstelle (Neu)"));
    EXPECT_FALSE(b->okButton()->isEnabled());
    // The entries begin with the three-character key, as in "152 Polen", so the first three
    // characters serve as the key to select.
    b->cbxLand()->setCurrentKey(b->cbxLand()->itemText(1).left(3).toLatin1().constData());
    EXPECT_TRUE(b->okButton()->isEnabled());
    return ke_press_button(dlg, QStringLiteral("Übernehmen")) ? dlg->result() : 0;
  });
  page->pbNew()->click();
  // The full list has 32 entries; 152 and 124 are taken by the two rows of the fixture, which
  // leaves 30.
  EXPECT_EQ(offered.size(), 32 - 2);
  EXPECT_FALSE(offered.filter(QRegularExpression(QStringLiteral("^(152|124) "))).size());
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  EXPECT_EQ(lv->topLevelItem(2)->text(0), QStringLiteral("3"));
  EXPECT_EQ(lv->topLevelItem(2)->text(1), offered.value(1));
  // An edited place keeps its state.
  bool landEnabled = true;
  // Returning 0 leaves the dialog without accepting it, so this step changes nothing in the list
  // and only reads the state of the combo box.
  answers.run([&landEnabled](QDialog *dlg) {
    auto *b = qobject_cast<tevqKesaA1AntragGME1Bstelle *>(dlg);
    if (!b) return 0;
    landEnabled = b->cbxLand()->isEnabled();
    return 0;
  });
  ASSERT_TRUE(ke_person_show(d.get()));
  ke_person_open_tab(d->tabWidget(), page);
  const size_t shownBefore = answers.shown().size();
  ke_person_dclick(lv, lv->topLevelItem(0));
  // Ensures that the double click did open a dialog; landEnabled starts as true and would
  // otherwise say nothing about the combo box.
  ASSERT_EQ(answers.shown().size(), shownBefore + 1);
  EXPECT_FALSE(landEnabled);
  // Thirty rows disable "Neu"; one deletion enables it again.
  l_xml2_el_a1_antrag_adr blank{};
  while (lv->topLevelItemCount() < 30) page->addLvBStelleItem(&blank);
  page->cbDFest()->click();  // any change re-applies the rules
  EXPECT_FALSE(page->pbNew()->isEnabled());
  // Switches off the question before deleting, so the click takes the row away at once, 30 to 29.
  ke_xml_set_text(&kesa.config()->fl_in_no_ask_del, "1");
  page->pbDel()->click();
  EXPECT_EQ(lv->topLevelItemCount(), 29);
  EXPECT_TRUE(page->pbNew()->isEnabled());
}

TEST_F(A1Gme1PagesTest, PlaceOfWorkDialogChecksTheFixedPlace) {
  tevqKesaA1AntragGME1Bstelle d(&kesa, nullptr, nullptr);
  ASSERT_TRUE(d.isOk());
  // checkInput() returns true when the input is refused, the reverse of what the name suggests,
  // and shows the reason. An empty dialog fails on the missing state first.
  EXPECT_TRUE(d.checkInput());
  EXPECT_EQ(answers.shown().back().text,
            QStringLiteral("Der Mitgliedstaat muss ausgewählt werden."));
  d.cbxLand()->setCurrentKey("152");
  d.cbFlFest()->click();
  d.field(":le_bez")->setText(QStringLiteral("Werk"));
  d.field(":le_strasse")->setText(QStringLiteral("Ulica 1"));
  d.field(":le_ort")->setText(QStringLiteral("Lodz"));
  // The address supplement is filled while the postal code is missing: the supplement does not
  // make up for it.
  d.field(":le_zus")->setText(QStringLiteral("Tor 2"));
  EXPECT_TRUE(d.checkInput());
  EXPECT_EQ(
      answers.shown().back().text,
      QStringLiteral(
          "Bei einer festen Einsatzstelle muss eine vollständige Anschrift angegeben werden."));
  d.field(":le_plz")->setText(QStringLiteral("90-001"));
  EXPECT_FALSE(d.checkInput());
  // Unticking empties the address.
  d.cbFlFest()->click();
  EXPECT_TRUE(d.field(":le_bez")->text().isEmpty());
  EXPECT_TRUE(d.field(":le_zus")->text().isEmpty());
  EXPECT_FALSE(d.field(":le_bez")->isEnabled());
  // With the box unticked the state alone is enough, although the address is now empty.
  EXPECT_FALSE(d.checkInput());
}

TEST_F(A1Gme1PagesTest, FixedPlaceInGermanyAndPeriod) {
  BeschA1Ptr in = gme1Fixture();
  auto d = open(in.get());
  tevqKesaA1AntragGME1Ae *page = d->gme1Ae();
  // The column joins the answer and the name for a fixed place and stays empty for the other one,
  // whose flag is off.
  EXPECT_EQ(page->lvBstelle()->topLevelItem(0)->text(2), QStringLiteral("Ja / Werk Süd"));
  EXPECT_EQ(page->lvBstelle()->topLevelItem(1)->text(2), QString());
  l_xml2_el_a1_antrag_adr odd{};
  odd.land = const_cast<char *>("999");
  EXPECT_EQ(page->fmtLvBstelleItem(&odd)[1], QStringLiteral("999 ?"));
  // Numbering after 1, 2 and 7.
  l_xml2_el_a1_antrag_adr seven{};
  // A given number is kept, so the following blank record gets 8 and not 4.
  seven.seqnr = const_cast<char *>("7");
  page->addLvBStelleItem(&seven);
  l_xml2_el_a1_antrag_adr blank{};
  EXPECT_EQ(page->addLvBStelleItem(&blank)->text(0), QStringLiteral("8"));
  // The period's order is checked at its begin.
  page->field(":le_von")->setText(QStringLiteral("01.05.2024"));
  // One day before the begin is refused; the same day, set further down, is accepted as a period
  // of one day.
  page->field(":le_bis")->setText(QStringLiteral("30.04.2024"));
  bool fail = false;
  page->on_validate(fail);
  EXPECT_TRUE(fail);
  EXPECT_EQ(answers.shown().back().text,
            QStringLiteral("Das Enddatum muss größer/gleich dem Beginndatum sein"));
  page->field(":le_bis")->setText(QStringLiteral("01.05.2024"));
  // Reset because the page reports an error by setting the flag; the value left from the first
  // call would hide the result of the second.
  fail = false;
  page->on_validate(fail);
  EXPECT_FALSE(fail);
  // Unticking the fixed place empties it; the record then has none.
  page->cbDFest()->click();
  EXPECT_TRUE(page->field(":le_adr_d_fest_bez")->text().isEmpty());
  EXPECT_FALSE(page->field(":le_adr_d_fest_ort")->isEnabled());
  // The target has an address in Germany from the fixture, so null below shows that the sync
  // removed the sub-record.
  BeschA1Ptr out = gme1Fixture();
  ASSERT_EQ(d->syncWidgets2XML(out.get()), 0);
  EXPECT_EQ(out->adr_gme1_bstelle_d, nullptr);
  EXPECT_STREQ(out->gme1_fl_bstelle_d_fest, "off");
  // Two places from the fixture and the two added above. The target had two of its own, so a sync
  // that appended instead of replacing the list would give 6.
  EXPECT_EQ(tev_xml2_el_list_count(out->bstelle_list), 4);
}

TEST_F(A1Gme1PagesTest, SentApplicationOpensReadOnly) {
  BeschA1Ptr in = gme1Fixture();
  ke_xml_set_text(&in->fl_send, "on");
  auto d = open(in.get());
  tevqKesaA1AntragGME1Ae *page = d->gme1Ae();
  for (QWidget *w :
       std::initializer_list<QWidget *>{page->field(":le_von"), page->cbDFest(), page->lvBstelle(),
                                        page->pbNew(), page->pbDel()})
    EXPECT_FALSE(ke_can_change(w)) << w->objectName().toStdString();
  // On the other GME1 page each check box is tested, found by type, so a box added later is
  // covered as well.
  for (QWidget *w : d->gme1BeschAg()->findChildren<tevqKesaCheckBox *>())
    EXPECT_FALSE(ke_can_change(w)) << w->objectName().toStdString();
  ASSERT_TRUE(ke_person_show(d.get()));
  ke_person_open_tab(d->tabWidget(), page);
  ke_person_dclick(page->lvBstelle(), page->lvBstelle()->topLevelItem(0));
  QTest::mouseClick(page->pbDel(), Qt::LeftButton);  // greyed: the click does nothing
  EXPECT_TRUE(answers.shown().empty());
  // Both rows are still there: neither the double click nor the greyed delete button touched the
  // list.
  EXPECT_EQ(page->lvBstelle()->topLevelItemCount(), 2);
}

}  // namespace
