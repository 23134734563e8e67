// The A1 edit dialog with its pages "Grundangaben" and "KV/BV", and the
// address and earlier-posting dialogs: round trips through the dialog, the
// 24-month rule, the insurance choices, the country combos and text that
// has no ISO-8859-1 form.

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QProcess>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ke_err_messages.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_scripted_answers.h"
#include "ke_xml_a1.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tevQApplication.h"
#include "tevq_widgets.h"
#include "tevqKesaA1AntragAdr.h"
#include "tevqKesaA1AntragAnLand.h"
#include "tevqKesaA1AntragBVor.h"
#include "tevqKesaA1AntragEKvBv.h"
#include "tevqKesaA1AntragEdit.h"
#include "tevqKesaCheckBox.h"
#include "tevqKesaComboBox.h"
#include "tevqKesaLineEdit.h"
#include "ke_by_hand.h"

namespace {

using A1Ptr = std::unique_ptr<l_xml2_el_a1_antrag, void (*)(void *)>;
using AdrPtr = std::unique_ptr<l_xml2_el_a1_antrag_adr, void (*)(void *)>;

// Builds A1 records in memory, opens the dialogs on them, drives the widgets and checks what the
// dialogs write back or which message they show. A typical test takes a record from fixture(),
// passes it to open(), clicks or types, and then calls writeBack() for a new record or close() for
// the message text. The dialogs receive raw pointers while smart pointers keep ownership, so a
// test declares the record before its dialog and the record is destroyed after it. The fake
// application object, the company and the recorded messages belong to the test class and are new
// for each test, whereas the constants table and the error stack outlive a single test.
A1Ptr a1New() {
  return A1Ptr(static_cast<l_xml2_el_a1_antrag *>(l_xml2_el_a1_antrag_new(nullptr, nullptr)),
               l_xml2_el_a1_antrag_free);
}

// The caller owns the result: it is either hung into an application record, which then frees it,
// or wrapped in an AdrPtr. All nine parameters have the same type, so two swapped arguments
// compile without complaint; the order is number, salutation, name, first name, street, postcode,
// town, addition, country.
l_xml2_el_a1_antrag_adr *a1TestAdr(const char *seqnr, const char *anrede, const char *name,
                                   const char *vname, const char *str, const char *plz,
                                   const char *ort, const char *zus, const char *land) {
  auto *a = static_cast<l_xml2_el_a1_antrag_adr *>(l_xml2_el_a1_antrag_adr_new(nullptr, nullptr));
  ke_xml_set_text(&a->seqnr, seqnr);
  ke_xml_set_text(&a->anrede, anrede);
  ke_xml_set_text(&a->name, name);
  ke_xml_set_text(&a->vname, vname);
  ke_xml_set_text(&a->str, str);
  ke_xml_set_text(&a->plz, plz);
  ke_xml_set_text(&a->ort, ort);
  ke_xml_set_text(&a->zus, zus);
  ke_xml_set_text(&a->land, land);
  return a;
}

// Keeps an absent value apart from an empty one: null gives "ORT=(null);" while "" gives "ORT=;".
// A dialog that stored empty strings for untouched fields would therefore fail the comparison.
const char *a1TestStr(const char *s) { return s ? s : "(null)"; }

// The fields of the two pages, with their sub-records, as one text.
std::string a1PagesText(const l_xml2_el_a1_antrag *p) {
  std::string out;
  auto add = [&out](const char *tag, const char *v) {
    out += std::string(tag) + "=" + a1TestStr(v) + ";";
  };
  // A missing address prints as "ADR_LAND=(null);", but an address record whose fields are all
  // null prints its braces and nine tags. The two texts differ, so a needlessly created empty
  // address is noticed.
  auto adr = [&](const char *tag, const l_xml2_el_a1_antrag_adr *a) {
    if (!a) return add(tag, nullptr);
    out += std::string(tag) + "{";
    add("SEQNR", a->seqnr), add("ANREDE", a->anrede), add("NAME", a->name);
    add("VNAME", a->vname), add("STR", a->str), add("PLZ", a->plz), add("ORT", a->ort);
    add("ZUS", a->zus), add("LAND", a->land);
    out += "}";
  };
  // Number, type and the two status flags are left out on purpose of the comparison: writeBack()
  // sets just the type in its new record, and including the others would make every round trip
  // differ.
  add("VON", p->von), add("BIS", p->bis), add("E_FL_FRIST", p->e_fl_frist);
  add("LAND", p->land), adr("ADR_LAND", p->adr_land), adr("ADR_KONTAKT", p->adr_kontakt);
  add("E_FL_GKV", p->e_fl_gkv), add("E_GKV_KK", p->e_gkv_kk), adr("E_ADR_PKV", p->e_adr_pkv);
  add("E_PKV_EINZUG_SGBIV_KK", p->e_pkv_einzug_sgbiv_kk), add("E_FL_BV", p->e_fl_bv);
  add("E_BV", p->e_bv), add("E_BV_MNR", p->e_bv_mnr);
  return out;
}

const mx_const *a1TestConst() {
  // Built on the first call and shared by all later tests, then freed at program exit. The year
  // 2025 agrees with the payroll year that SetUp() sets.
  static std::unique_ptr<mx_const, void (*)(mx_const *)> c(mx_const_init(2025, nullptr, 0),
                                                            mx_const_free);
  return c.get();
}

// The empty first entry of a combo is included, so the sizes checked by the tests are one higher
// than the number of real choices.
QStringList a1ComboTexts(const QComboBox *c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// Supplies the surroundings the dialogs read from: current company, payroll month, constants, one
// insurer and one pension institution. A new instance is made for each test, so the records
// appended in SetUp() do not pile up in the company's lists.
class A1EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ke_gui_app();
    kesa.setCurrent(100, 2025, 3);
    kesa.setCurrentFirma(company.firma());
    kesa.setCurrentConst(const_cast<mx_const *>(a1TestConst()));
    auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
    // fixture() refers to this insurer by the number "3" and to the pension institution below by
    // "7". If either number changes here, the stored keys no longer match an entry of the combos.
    ke_xml_set_text(&kk->nr, "3");
    ke_xml_set_text(&kk->bn, "98000006");
    ke_xml_set_text(&kk->name, "Minijob-Zentrale");
    // From here on the company's list holds the record, so nothing in this class frees it; the
    // same goes for the pension institution.
    tev_xml2_el_list_append(&company.firma()->kk_list, kk);
    auto *bv = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
    ke_xml_set_text(&bv->nr, "7");
    bv->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    ke_xml_set_text(&bv->adr->name, "Ärzteversorgung");
    tev_xml2_el_list_append(&company.firma()->bv_list, bv);
  }
  // The error stack hangs on the application object, not on this class. Without clearing it, the
  // messages of a test that provokes errors would still be there for the next one.
  void TearDown() override { tev_err_clear(ke_gui_app()->estack()); }

  // A complete application of a kind, as the wizard would have stored it.
  static A1Ptr fixture(const char *type) {
    A1Ptr a = a1New();
    ke_xml_set_text(&a->seqnr, "1");
    ke_xml_set_text(&a->type, type);
    ke_xml_set_text(&a->fl_send, "off");
    ke_xml_set_text(&a->fl_storno, "off");
    // "gme1" gets no period, country or addresses, so these stay null and must also come back as
    // null.
    const bool e = std::strcmp(type, "e") == 0, gme1 = std::strcmp(type, "gme1") == 0;
    if (!gme1) {
      ke_xml_set_text(&a->von, "01.03.2025");
      // The end dates sit on the permitted side of the 24-month limit. From 01.03.2025 the last
      // day within 24 months is 28.02.2027, which "e" uses exactly, while 31.12.2027 lies beyond
      // it, as "a" demands.
      ke_xml_set_text(&a->bis, e ? "28.02.2027" : "31.12.2027");
      ke_xml_set_text(&a->e_fl_frist, e ? "on" : "off");
      ke_xml_set_text(&a->land, "152");
      // The number "0" is what the dialog itself writes for an address it stores; another number
      // here would break the round-trip comparison.
      a->adr_land = a1TestAdr("0", nullptr, nullptr, nullptr, "ul. Piotrkowska 1", "90001",
                              "Lodz", "Hinterhaus", "152");
      a->adr_kontakt = a1TestAdr("0", "Frau", "Albers", "Anna", "Hauptstraße 5", "10115",
                                 "Berlin", "c/o Müller", "000");
    }
    // Kind "a" has no "KV/BV" page, so its insurance and pension fields stay null on both sides of
    // the comparison.
    if (!std::strcmp(type, "a")) return a;
    // "e" is privately insured and "gme1" statutorily, so the two kinds together take both
    // branches of the insurance page through the round trip.
    ke_xml_set_text(&a->e_fl_gkv, e ? "off" : "on");
    if (e) {
      ke_xml_set_text(&a->e_pkv_einzug_sgbiv_kk, "3");
      a->e_adr_pkv = a1TestAdr("0", nullptr, "Private KV AG", nullptr, "Ring 2", "50667",
                               "Köln", nullptr, nullptr);
    } else {
      ke_xml_set_text(&a->e_gkv_kk, "3");  // the mini-job centre, only in GME1 mode
    }
    ke_xml_set_text(&a->e_fl_bv, "on");
    ke_xml_set_text(&a->e_bv, "7");
    // Slash, hyphen, blank and question mark must all survive the way through the input field.
    ke_xml_set_text(&a->e_bv_mnr, "12/34-V W?");
    return a;
  }

  // The dialog keeps working with the caller's record, which must stay alive as long as the
  // dialog. EXPECT is used because the ASSERT macros need a function returning void; a failed
  // construction is thus reported but the test runs on.
  std::unique_ptr<tevqKesaA1AntragEdit> open(l_xml2_el_a1_antrag *a) {
    auto d = std::make_unique<tevqKesaA1AntragEdit>(&kesa, a);
    EXPECT_TRUE(d->isOk());
    return d;
  }
  // The dialog's pages written into a fresh record of the same kind.
  A1Ptr writeBack(tevqKesaA1AntragEdit *d, const char *type) {
    // Apart from the type the new record is empty, so whatever it holds afterwards was written by
    // the dialog and cannot be left over from the input.
    A1Ptr out = a1New();
    ke_xml_set_text(&out->type, type);
    EXPECT_EQ(d->syncWidgets2XML(out.get()), 0);
    return out;
  }
  // Presses "Schließen"; the message shown, empty when none.
  QString close(tevqKesaA1AntragEdit *d) {
    // The list of shown messages grows during a test, so its last entry alone could be an old one.
    // Only when the count has risen does the last text belong to this click.
    const size_t before = answers.shown().size();
    d->applyButton()->click();
    return answers.shown().size() > before ? answers.shown().back().text : QString();
  }
  // Searches the page and its descendants by object name; the leading colon is part of that name.
  // A wrong name is reported with its text here, since a null pointer says nothing about which
  // field was meant.
  static tevqKesaLineEdit *edit(QWidget *page, const char *name) {
    auto *le = page->findChild<tevqKesaLineEdit *>(QString::fromLatin1(name));
    EXPECT_NE(le, nullptr) << name;
    return le;
  }

  keFakeKesa kesa;
  KeFixtureCompany company{100, "Muster GmbH"};
  KeErrMessages errs{ke_gui_app()};
  // Answers message boxes in place of a user and keeps their texts in shown(), from which the
  // tests read the latest one.
  KeScriptedAnswers answers;
};

// Compared as whole strings, so a change of wording in the dialogs has to be repeated here. The
// order message further down serves both the edit dialog and the earlier-posting dialog.
const QString kA1MsgEntsendung = QStringLiteral(
    u"Eine A1-Bescheinigung 'Entsendung' ist nur für den Zeitraum von maximal 24 Monaten möglich. "
    "Bitte stellen Sie den Antrag auf eine A1 'Ausnahmevereinbarung'.");
const QString kA1MsgAusnahme = QStringLiteral(
    u"Eine A1 'Ausnahmevereinbarung' ist nur für Entsendungen ab 24 Monaten möglich. Bitte stellen "
    "Sie den A1-Antrag 'Entsendung'.");
const QString kA1MsgOrder =
    QStringLiteral(u"Das Enddatum muss größer/gleich dem Beginndatum sein");

// Checks page titles and window title per kind, then sends the record through the widgets without
// any input. The result must equal the input, and the input must still equal a newly built
// fixture, which shows that opening and writing elsewhere leave the caller's record alone.
TEST_F(A1EditTest, EveryFieldOfEachKindComesBackUnchanged) {
  const struct {
    const char *type;
    QStringList tabs;
    const char *title;
  } kinds[] = {
      {"e",
       {QStringLiteral("Grundangaben"), QStringLiteral("KV/BV"), QStringLiteral("Beschäftigung"),
        QStringLiteral("AN-Überlassung/Ablöse"), QStringLiteral("Arbeitgeber/Arbeitsvertrag"),
        QStringLiteral("Ansprechpartner")},
       "A1-Antrag Entsendung bearbeiten"},
      {"a",
       {QStringLiteral("Grundangaben"), QStringLiteral("Beschäftigung"),
        QStringLiteral("Arbeitgeber/Arbeitsvertrag"), QStringLiteral("Ansprechpartner/Ergänzungen")},
       "A1-Antrag Ausnahmevereinbarung bearbeiten"},
      {"gme1",
       {QStringLiteral("Entsendung/Einsatzstellen"), QStringLiteral("KV/BV"),
        QStringLiteral("Beschäftigung/Arbeitgeber"), QStringLiteral("Ansprechpartner/Ergänzungen")},
       "A1-Antrag GME1 bearbeiten"},
  };
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.type);
    A1Ptr in = fixture(k.type);
    auto d = open(in.get());
    QStringList tabs;
    for (int i = 0; i < d->tabWidget()->count(); ++i) tabs << d->tabWidget()->tabText(i);
    EXPECT_EQ(tabs, k.tabs);
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8(k.title));
    A1Ptr out = writeBack(d.get(), k.type);
    EXPECT_EQ(a1PagesText(out.get()), a1PagesText(in.get()));
    // The dialog itself never wrote into the caller's record.
    EXPECT_EQ(a1PagesText(in.get()), a1PagesText(fixture(k.type).get()));
  }
}

// Shows that the content of the fields decides whether an address is stored, not the tick alone.
TEST_F(A1EditTest, AddressesAreStoredOnlyWhenTheyHoldData) {
  A1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragAnLand *page = d->anLand();
  // Unticking empties the block; the contact box ticked without typing.
  page->cbAdrLand()->click();
  EXPECT_TRUE(edit(page, ":le_adr_land_ort")->text().isEmpty());
  EXPECT_FALSE(edit(page, ":le_adr_land_ort")->isEnabled());
  // The first click unticks the box and empties the stored contact address; the second ticks it
  // again over empty fields. The box is then on, yet no contact address may be written.
  page->cbAdrKontakt()->click();
  page->cbAdrKontakt()->click();
  EXPECT_TRUE(page->cbAdrKontakt()->isChecked());
  A1Ptr out = writeBack(d.get(), "e");
  EXPECT_EQ(out->adr_land, nullptr);
  EXPECT_EQ(out->adr_kontakt, nullptr);
  // Typing one field of an address stores it, numbered 0.
  page->cbAdrLand()->click();
  edit(page, ":le_adr_land_zus")->setText(QStringLiteral("Tor 3"));
  // The assignment frees the record of the previous write, so pointers taken from it before must
  // not be used any more.
  out = writeBack(d.get(), "e");
  ASSERT_NE(out->adr_land, nullptr);
  EXPECT_STREQ(out->adr_land->seqnr, "0");
  EXPECT_STREQ(out->adr_land->zus, "Tor 3");
  // A field left empty inside a stored address comes back as null, not as an empty string.
  EXPECT_EQ(out->adr_land->ort, nullptr);
}

// The posting country and the address abroad must not offer Germany, while the contact address
// must, because its combo is the one place where key "000" is a valid choice.
TEST_F(A1EditTest, CountryCombosOfferGermanyOnlyForTheContactAddress) {
  A1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragAnLand *page = d->anLand();
  for (tevqKesaComboBox *c : {page->cbxLand(), page->cbxAdrLandLand()}) {
    QStringList items = a1ComboTexts(c);
    EXPECT_EQ(items.size(), 32);  // the empty item and 31 countries
    EXPECT_EQ(items.value(0), QString());
    EXPECT_EQ(items.value(1), QStringLiteral("124 Belgien"));
    EXPECT_FALSE(items.contains(QStringLiteral("000 Deutschland")));
  }
  QStringList contact = a1ComboTexts(page->cbxAdrKontaktLand());
  // One more than the other two combos: Germany is added directly after the empty item, ahead of
  // "124 Belgien".
  EXPECT_EQ(contact.size(), 33);
  EXPECT_EQ(contact.value(1), QStringLiteral("000 Deutschland"));
  // Without a country list only the empty item is left.
  kesa.setCurrentConst(nullptr);
  // The combo was already filled when the dialog opened. Ending with a single item proves that
  // filling starts by removing the old entries instead of appending to them.
  tevqKesaA1AntragAnLand::initCbxLand(&kesa, page->cbxLand(), true);
  EXPECT_EQ(a1ComboTexts(page->cbxLand()), QStringList{QString()});
}

// Moves from private to statutory and back, writing the record after each step, because values of
// the side not chosen must vanish from the stored data and not merely be disabled on screen.
TEST_F(A1EditTest, InsuranceChoicesClearTheOtherSide) {
  A1Ptr in = fixture("e");
  auto d = open(in.get());
  tevqKesaA1AntragEKvBv *kv = d->eKvBv();
  EXPECT_TRUE(kv->rbPkv()->isChecked());
  EXPECT_FALSE(kv->cbxKk()->isEnabled());
  // Statutory: the private address and the collecting office are emptied.
  kv->rbGkv()->click();
  // Has to follow the click on the statutory button, as the insurer combo is disabled before. Key
  // "1" is used since the mini-job centre with key "3" is not offered here for kind "e".
  kv->cbxKk()->setCurrentKey("1");
  A1Ptr out = writeBack(d.get(), "e");
  EXPECT_STREQ(out->e_fl_gkv, "on");
  EXPECT_STREQ(out->e_gkv_kk, "1");
  EXPECT_EQ(out->e_adr_pkv, nullptr);
  EXPECT_EQ(out->e_pkv_einzug_sgbiv_kk, nullptr);
  // And back: the statutory insurer is emptied.
  kv->rbPkv()->click();
  out = writeBack(d.get(), "e");
  EXPECT_STREQ(out->e_fl_gkv, "off");
  EXPECT_EQ(out->e_gkv_kk, nullptr);
  // Unticking the pension institution clears number and institution.
  kv->cbBv()->click();
  EXPECT_FALSE(kv->leBvMnr()->isEnabled());
  out = writeBack(d.get(), "e");
  EXPECT_STREQ(out->e_fl_bv, "off");
  EXPECT_EQ(out->e_bv, nullptr);
  EXPECT_EQ(out->e_bv_mnr, nullptr);
}

// The one case where a round trip changes the data: a null choice is shown as neither button
// checked and written as "off".
TEST_F(A1EditTest, NoStoredChoiceShowsNeitherAndStoresPrivate) {
  A1Ptr in = fixture("e");
  tev_free(in->e_fl_gkv);
  // The record's own free function runs later over this field, so the pointer must be reset after
  // freeing the text or it would be freed twice.
  in->e_fl_gkv = nullptr;
  auto d = open(in.get());
  EXPECT_FALSE(d->eKvBv()->rbGkv()->isChecked());
  EXPECT_FALSE(d->eKvBv()->rbPkv()->isChecked());
  EXPECT_STREQ(writeBack(d.get(), "e")->e_fl_gkv, "off");
}

TEST_F(A1EditTest, MiniJobCentreOnlyInGme1Mode) {
  // The list check compares whole items, so the three blanks after the "3" are part of what is
  // tested.
  const QString minijob = QStringLiteral("3   Minijob-Zentrale");
  A1Ptr e = fixture("e");
  auto de = open(e.get());
  EXPECT_FALSE(a1ComboTexts(de->eKvBv()->cbxKk()).contains(minijob));
  EXPECT_TRUE(a1ComboTexts(de->eKvBv()->cbxEinzug()).contains(minijob));
  A1Ptr g = fixture("gme1");
  auto dg = open(g.get());
  EXPECT_TRUE(a1ComboTexts(dg->eKvBv()->cbxKk()).contains(minijob));
  // Besides being offered, the stored key "3" must be selected when the dialog opens.
  EXPECT_EQ(dg->eKvBv()->cbxKk()->currentText(), minijob);
}

TEST_F(A1EditTest, TextWithoutLatin1FormIsRefusedInPlaceFields) {
  A1Ptr in = fixture("e");
  auto d = open(in.get());
  d->show();
  tevqKesaLineEdit *ort = edit(d->anLand(), ":le_adr_land_ort");
  // The first and last letters (U+0141 and U+017A) do not exist in ISO-8859-1, whereas the second
  // one, U+00F3, does. One missing letter is enough to refuse the whole insertion.
  const QString lodz = QStringLiteral(u"\u0141\u00f3d\u017a");
  ort->setText(QStringLiteral("Lodz"));
  ort->end(false);
  // The counter runs on across the program, so the test looks at the difference. Typing, pasting
  // and insert() are tried once each and must each beep once, giving 3.
  const int beeps = tevq_beepCount();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, lodz.left(1));
  QApplication::sendEvent(ort, &key);
  QApplication::clipboard()->setText(lodz);
  QTest::keyClick(ort, Qt::Key_V, Qt::ControlModifier);
  ort->insert(lodz);
  EXPECT_EQ(tevq_beepCount() - beeps, 3);
  EXPECT_EQ(ort->text(), QStringLiteral("Lodz"));
  A1Ptr out = writeBack(d.get(), "e");
  EXPECT_STREQ(out->adr_land->ort, "Lodz");
  EXPECT_EQ(std::strchr(out->adr_land->ort, '?'), nullptr);
}

// Opens a dialog per row, presses the close button and compares message and dialog result.
TEST_F(A1EditTest, PostingPeriodRules) {
  // The rows lie on both sides of the limit. From 01.03.2024 the last day within 24 months is
  // 28.02.2026, accepted for "e" and refused for "a"; one day later it is the other way round. A
  // start on 29.02.2024 has the same last day. Equal start and end dates pass the order check, so
  // that row gets as far as the missing country.
  const struct {
    const char *type, *von, *bis, *land;
    QString message;  // empty: accepted
  } cases[] = {
      {"e", "01.03.2024", "28.02.2026", "152", QString()},
      {"e", "01.03.2024", "01.03.2026", "152", kA1MsgEntsendung},
      {"a", "01.03.2024", "28.02.2026", "152", kA1MsgAusnahme},
      {"a", "01.03.2024", "01.03.2026", "152", QString()},
      {"e", "29.02.2024", "28.02.2026", "152", QString()},
      {"e", "29.02.2024", "01.03.2026", "152", kA1MsgEntsendung},
      {"a", "01.03.2024", "28.02.2024", "152", kA1MsgOrder},  // order before the rule
      {"e", "01.03.2024", "01.03.2024", "",
       QStringLiteral(u"Bitte wählen Sie das Entsendungsland aus.")},
      {"e", "", "01.03.2024", "152",
       QStringLiteral(u"Das Feld \u201eEntsendung von/bis\u201c darf nicht leer sein.")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.von + "-" + c.bis + " " + c.land);
    A1Ptr in = fixture(c.type);
    // An empty string in the table means that the field is absent from the record, hence null.
    ke_xml_set_text(&in->von, *c.von ? c.von : nullptr);
    ke_xml_set_text(&in->bis, c.bis);
    ke_xml_set_text(&in->land, *c.land ? c.land : nullptr);
    auto d = open(in.get());
    // Moves away from the first page, so that the check below can tell whether a refusal really
    // brings that page back. Kind "a" has no insurance page and stays on the page it opened with.
    if (d->eKvBv()) d->showPage(d->eKvBv());
    EXPECT_EQ(close(d.get()), c.message);
    // A refusal leaves the dialog open, and a dialog that has not been finished reports 0, which
    // is the value of Rejected.
    EXPECT_EQ(d->result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    // A refusing page comes to the front.
    if (!c.message.isEmpty()) EXPECT_EQ(d->currentPage(), d->anLand());
  }
}

TEST_F(A1EditTest, TheLast24MonthDayAgreesWithDateutil) {
  // Python's dateutil: the same day two years later less one day; a start
  // on 29 February ends on 28 February (the day before the missing day).
  std::vector<std::array<int, 3>> starts;
  // The leap years 2024 and 2028 contribute the starts on 29 February; the validity check drops
  // days such as 29.02.2023 or 31.04.2024.
  for (int y : {2023, 2024, 2027, 2028})
    for (int m = 1; m <= 12; ++m)
      for (int d : {1, 15, 28, 29, 30, 31})
        if (QDate(y, m, d).isValid()) starts.push_back({d, m, y});
  // Adding two years to 29.02.2024 gives 28.02.2026, whose day differs, so nothing is subtracted.
  // For 01.03.2024 the day is kept at 01.03.2026 and one day is taken off, which also ends at
  // 28.02.2026.
  std::string script =
      "import sys, datetime\nfrom dateutil.relativedelta import relativedelta\n"
      "for line in sys.stdin:\n"
      "  d, m, y = map(int, line.split())\n"
      "  s = datetime.date(y, m, d)\n"
      "  e = s + relativedelta(years=2)\n"
      "  e = e if e.day != s.day else e - datetime.timedelta(days=1)\n"
      "  print(e.strftime('%d.%m.%Y'))\n";
  QProcess py;
  py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script.c_str())});
  ASSERT_TRUE(py.waitForStarted()) << "python3 with python3-dateutil is needed";
  std::string input;
  for (auto [d, m, y] : starts) input += std::to_string(d) + " " + std::to_string(m) + " " +
                                         std::to_string(y) + "\n";
  py.write(input.c_str());
  // The script reads until end of input. Without closing the channel it would keep waiting and
  // waitForFinished() would run into its timeout.
  py.closeWriteChannel();
  ASSERT_TRUE(py.waitForFinished());
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  const QStringList want = QString::fromLatin1(py.readAllStandardOutput()).split(
      QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Output lines are matched to the starts by position, so a differing count would compare wrong
  // pairs or read past the end.
  ASSERT_EQ(want.size(), static_cast<qsizetype>(starts.size()));
  for (size_t i = 0; i < starts.size(); ++i) {
    auto [d, m, y] = starts[i];
    int ld, lm, ly;
    tevqKesaA1AntragAnLand::lastDayOf24Months(d, m, y, &ld, &lm, &ly);
    EXPECT_EQ(QDate(ly, lm, ld).toString(QStringLiteral("dd.MM.yyyy")), want[static_cast<int>(i)])
        << d << "." << m << "." << y;
  }
}

// Either flag alone must lock the fields. Closing still ends with Accepted and without a message,
// and writing back from the locked widgets yields the same values.
TEST_F(A1EditTest, SentApplicationIsReadOnlyAndClosesUnchanged) {
  for (const char *flag : {"FL_SEND", "FL_STORNO"}) {
    SCOPED_TRACE(flag);
    A1Ptr in = fixture("e");
    ke_xml_set_text(std::strcmp(flag, "FL_SEND") == 0 ? &in->fl_send : &in->fl_storno, "on");
    auto d = open(in.get());
    EXPECT_FALSE(ke_can_change(d->anLand()->leVon()));
    EXPECT_FALSE(ke_can_change(d->anLand()->cbxAdrKontaktLand()));
    EXPECT_FALSE(ke_can_change(d->eKvBv()->rbPkv()));
    EXPECT_FALSE(ke_can_change(d->eKvBv()->leBvMnr()));
    EXPECT_EQ(close(d.get()), QString());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(a1PagesText(writeBack(d.get(), "e").get()), a1PagesText(in.get()));
  }
  // Kind "a" hides the fixed-term box.
  A1Ptr a = fixture("a");
  auto da = open(a.get());
  // A widget in a window that was never shown counts as invisible anyway, so the check below means
  // something only after this call.
  da->show();
  EXPECT_FALSE(da->anLand()->cbFrist()->isVisible());
}

TEST_F(A1EditTest, EscapeDoesNothing) {
  A1Ptr in = fixture("e");
  auto d = open(in.get());
  d->show();
  // A QDialog normally rejects and hides itself on Escape. The visibility check carries this test,
  // since result() is 0 both for an open dialog and for a rejected one.
  QTest::keyClick(d.get(), Qt::Key_Escape);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->result(), 0);
}

TEST_F(A1EditTest, UnknownTypeFailsTheConstruction) {
  // The cast gives all three list elements the same type, without which the list could not be
  // deduced.
  for (const char *type : {"", "x", static_cast<const char *>(nullptr)}) {
    A1Ptr in = fixture("e");
    ke_xml_set_text(&in->type, type);
    // The empty and the null type produce the same message text, so a message left from the first
    // round would satisfy the search in the third.
    tev_err_clear(ke_gui_app()->estack());
    // Built directly instead of through open(), which expects the construction to succeed.
    tevqKesaA1AntragEdit d(&kesa, in.get());
    EXPECT_FALSE(d.isOk());
    char *text = tev_err_join(ke_gui_app()->estack(), "\n");
    std::string want = std::string("unknown A1 type '") + (type ? type : "") + "'";
    EXPECT_NE(std::string(text ? text : "").find(want), std::string::npos) << text;
    tev_free(text);
  }
}

TEST_F(A1EditTest, PlaceOfWorkDialog) {
  // New: caption "(Neu)"; name, place and country are required.
  tevqKesaA1AntragAdr fresh(&kesa, 0, nullptr);
  ASSERT_TRUE(fresh.isOk());
  EXPECT_EQ(fresh.windowTitle(), QStringLiteral(u"Beschäftigungsstelle (Neu)"));
  EXPECT_FALSE(a1ComboTexts(fresh.cbxLand()).contains(QStringLiteral("000 Deutschland")));
  fresh.field(":le_name")->setText(QStringLiteral("Werk Süd"));
  fresh.field(":le_ort")->setText(QStringLiteral("Krakau"));
  // validateInput() returns true when the input is refused and false when it is fine. Name and
  // town are filled in here, so the missing country is what it complains about.
  EXPECT_TRUE(fresh.validateInput());
  EXPECT_EQ(answers.shown().back().text, QStringLiteral(u"Bitte Länderauswahl vornehmen."));
  fresh.cbxLand()->setCurrentKey("152");
  EXPECT_FALSE(fresh.validateInput());

  // Existing: shown and read back with its number kept.
  AdrPtr adr(a1TestAdr("4", nullptr, "Werk Nord", nullptr, "Ulica 1", "30-001", "Krakau",
                       "Halle 2", "152"),
             l_xml2_el_a1_antrag_adr_free);
  tevqKesaA1AntragAdr d(&kesa, 0, adr.get());
  ASSERT_TRUE(d.isOk());
  EXPECT_EQ(d.windowTitle(), QStringLiteral(u"Beschäftigungsstelle"));
  // The target already carries the number "4", and getAdr() must fill in the other fields without
  // disturbing it.
  AdrPtr out(a1TestAdr("4", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr),
             l_xml2_el_a1_antrag_adr_free);
  ASSERT_EQ(d.getAdr(out.get()), 0);
  EXPECT_STREQ(out->seqnr, "4");
  EXPECT_STREQ(out->name, "Werk Nord");
  EXPECT_STREQ(out->plz, "30-001");
  EXPECT_STREQ(out->land, "152");
}

TEST_F(A1EditTest, EarlierPostingDialog) {
  // Type 0 needs just the two dates, as the rows with empty name, town and country show. Type 1
  // also asks for name and country. Identical dates are accepted; an end on 28.02.2020 for a start
  // on 01.03.2020 is not.
  const struct {
    int type;
    const char *von, *bis, *name, *ort, *land;
    QString message;  // empty: accepted
  } cases[] = {
      {0, "01.03.2019", "31.12.2019", "", "", "", QString()},
      {0, "", "31.12.2019", "", "", "",
       QStringLiteral(u"Das Feld \u201eBeginn/Ende\u201c darf nicht leer sein.")},
      {0, "01.03.2020", "28.02.2020", "", "", "", kA1MsgOrder},
      {0, "01.03.2020", "01.03.2020", "", "", "", QString()},
      {1, "01.03.2020", "01.03.2021", "Firma", "Wien", "",
       QStringLiteral(u"Bitte Länderauswahl vornehmen.")},
      {1, "01.03.2020", "01.03.2021", "", "Wien", "151",
       QStringLiteral(u"Das Feld \u201eName\u201c darf nicht leer sein.")},
      {1, "01.03.2020", "01.03.2021", "Firma", "Wien", "151", QString()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.von + "-" + c.bis);
    tevqKesaA1AntragBVor d(&kesa, c.type, nullptr);
    ASSERT_TRUE(d.isOk());
    d.field(":le_von")->setText(QString::fromLatin1(c.von));
    d.field(":le_bis")->setText(QString::fromLatin1(c.bis));
    d.field(":le_name")->setText(QString::fromLatin1(c.name));
    d.field(":le_ort")->setText(QString::fromLatin1(c.ort));
    if (*c.land) d.cbxLand()->setCurrentKey(c.land);
    const size_t before = answers.shown().size();
    // True stands for refused, so the expected value is the presence of a message.
    EXPECT_EQ(d.validateInput(), !c.message.isEmpty());
    EXPECT_EQ(answers.shown().size() > before ? answers.shown().back().text : QString(),
              c.message);
  }
  // A date typed with day and month only takes the current payroll year.
  tevqKesaA1AntragBVor typed(&kesa, 0, nullptr);
  typed.show();
  // Focus changes reach the fields only in the active window, and the date is completed when the
  // field loses focus. Without an active window the text would stay "0103".
  QApplication::setActiveWindow(&typed);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&typed));
  typed.field(":le_von")->setFocus();
  QTest::keyClicks(typed.field(":le_von"), QStringLiteral("0103"));
  // Leaving the first field triggers the completion: "0103" becomes 01.03 and the year comes from
  // the payroll year 2025 set in SetUp().
  typed.field(":le_bis")->setFocus();
  EXPECT_EQ(typed.field(":le_von")->text(), QStringLiteral("01.03.2025"));
  tevqKesaA1AntragBVor kind1(&kesa, 1, nullptr);
  EXPECT_EQ(kind1.windowTitle(), QStringLiteral(u"Vorherige Auslandsbeschäftigung (Neu)"));
}

}  // namespace
