// The per-release record steps: the edge cases of each step, the chain from
// an old serial up to the current release, and what outside records may hold.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ke_la_attr.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "tevqKesaConvSpoolImport.h"
#include "tev_estack.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"

namespace {

using ConvSteps = tevqKesaConvSpoolImport;

// Owns one empty employee record and frees it at the end of the test, also when an ASSERT leaves
// early. The arrow reaches the fields, and p.p hands the bare record to a step. It must not be
// copied, as both copies would free the same record.
struct ConvStepsPersonal {
  l_xml2_el_personal *p =
      static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  ~ConvStepsPersonal() { l_xml2_el_personal_free(p); }
  l_xml2_el_personal *operator->() { return p; }
};

// The same for a company record, with the same rule against copying.
struct ConvStepsFirma {
  l_xml2_el_firma *f = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  ~ConvStepsFirma() { l_xml2_el_firma_free(f); }
  l_xml2_el_firma *operator->() { return f; }
};

// Makes a removed field show as "<null>", distinct from an empty one, and keeps a null pointer out
// of std::string.
std::string convStepsStr(const char *v) { return v ? v : "<null>"; }

// Appends one numbered text line. Neither the number nor the length is checked, so tests can build
// the out-of-range and overlong lines an outside record may hold.
void convStepsAddText(xml2_list **list, const char *nr, const char *text) {
  auto *t = static_cast<l_xml2_el_text *>(l_xml2_el_text_new(nullptr, nullptr));
  ke_xml_set_text(&t->nr, nr);
  ke_xml_set_text(&t->text, text);
  tev_xml2_el_list_append(list, t);
}

// Appends a wage type entry of the employee. seqnr ranks entries of the same wage type: step 7
// takes the hourly rate from the highest one.
l_xml2_el_personal_la2 *convStepsAddLa2(l_xml2_el_personal *p, const char *la, const char *seqnr,
                               const char *satz) {
  auto *w = static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
  ke_xml_set_text(&w->la, la);
  ke_xml_set_text(&w->seqnr, seqnr);
  ke_xml_set_text(&w->std_satz, satz);
  tev_xml2_el_list_append(&p->la2_list, w);
  return w;
}

// A null iban makes an entry without any bank element, which is not the same as a bank element
// with an empty IBAN.
void convStepsAddBank(l_xml2_el_personal *p, const char *la, const char *iban) {
  auto *b = static_cast<l_xml2_el_personal_bank *>(l_xml2_el_personal_bank_new(nullptr, nullptr));
  ke_xml_set_text(&b->la, la);
  if (iban) {
    b->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
    ke_xml_set_text(&b->bank->iban, iban);
  }
  tev_xml2_el_list_append(&p->bank_list, b);
}

// The record as the writer puts it out (no cipher), for whole-record checks.
std::string convStepsRecordText(const void *rec, const tev_xml2_el_desc *desc) {
  // One comparison of this text covers every field the description names, so a check for
  // "unchanged" need not list them. The stream is closed before buf and len are read, because only
  // then are they final.
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  tev_el_estack *st = tev_err_new();
  tev_xml2_wr_f(f, rec, desc, 0, 0, st);
  tev_err_free(st);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

// Step 3 drops the percentage from the insurance texts and spells out the short form in front:
// "Ang.-Rentenvers. 12% pauschal" becomes "Angestellten-Rentenvers. pauschal". The group becomes
// 001 whatever it was, the one group that step 3 gives a company.
TEST(ConvSpoolSteps, PersonalSerial3InsuranceTextsAndGroup) {
  ConvStepsPersonal p;
  ke_xml_set_text(&p->kv, "10% pauschal");
  ke_xml_set_text(&p->rv, "Ang.-Rentenvers. 12% pauschal");
  ke_xml_set_text(&p->psgrp, "007");
  ConvSteps::convPersonalKe3(p.p);
  EXPECT_EQ(convStepsStr(p->kv), "pauschal");
  EXPECT_EQ(convStepsStr(p->rv), "Angestellten-Rentenvers. pauschal");
  EXPECT_EQ(convStepsStr(p->psgrp), "001");
  // This switch is a message to step 6, which reads it to choose the target field and then removes
  // it.
  EXPECT_EQ(convStepsStr(p->text_ums), "on");
  // The same record goes through the step again with the other short form, since one record has
  // only one rv field.
  ke_xml_set_text(&p->rv, "Arb.-Rentenvers. 12% pauschal");
  ConvSteps::convPersonalKe3(p.p);
  EXPECT_EQ(convStepsStr(p->rv), "Arbeiter-Rentenvers. pauschal");
}

TEST(ConvSpoolSteps, TextListJoinsIntoOneOrMonthlyText) {
  const std::string nl = "&tev_nl;";
  // The cast is needed because the braces must hold one type: a bare nullptr beside string
  // literals would not compile.
  for (const char *ums : {"on", "off", static_cast<const char *>(nullptr)}) {
    ConvStepsPersonal p;
    ke_xml_set_text(&p->text_ums, ums);
    ke_xml_set_text(&p->text_st, "alt");
    convStepsAddText(&p->text_list, "0", "A");
    convStepsAddText(&p->text_list, "2", "X");
    convStepsAddText(&p->text_list, "2", "C");  // a later line of the same number wins
    ConvSteps::convPersonalKe6(p.p);
    const std::string joined = "A" + nl + nl + "C" + nl;
    if (ums && std::string(ums) == "on") {
      EXPECT_EQ(convStepsStr(p->text_u), joined);
      EXPECT_EQ(convStepsStr(p->text_st), "alt");
    } else {
      EXPECT_EQ(convStepsStr(p->text_st), joined) << convStepsStr(ums);
      EXPECT_EQ(convStepsStr(p->text_u), "<null>");
    }
    EXPECT_EQ(p->text_list, nullptr);
    EXPECT_EQ(p->text_ums, nullptr);
  }
}

TEST(ConvSpoolSteps, OutsideTextLinesOutOfRangeOrTooLongAreLeftOut) {
  ConvStepsFirma f;
  convStepsAddText(&f->text_list, "0", "A");
  convStepsAddText(&f->text_list, "7", "sieben");
  convStepsAddText(&f->text_list, "-1", "minus");
  convStepsAddText(&f->text_list, "1", std::string(3000, 'x').c_str());
  convStepsAddText(&f->text_list, "3", "D");
  ConvSteps::convFirmaKe6(f.f);
  EXPECT_EQ(convStepsStr(f->text_st), "A&tev_nl;&tev_nl;&tev_nl;D");
}

TEST(ConvSpoolSteps, PersonalSerial7NumberBanksAndHourlyRate) {
  ConvStepsPersonal p;
  ke_xml_set_text(&p->pnr, "42");
  // Three entries of the same wage type in mixed order: the rate comes from seqnr 5, which is
  // neither the first nor the last in the list.
  convStepsAddLa2(p.p, "99", "2", "15,00");
  convStepsAddLa2(p.p, "99", "5", "17,50");
  convStepsAddLa2(p.p, "99", "3", "16,00");
  convStepsAddLa2(p.p, "200", "1", nullptr);
  // The four accounts cover the four ways out of the old list: FIX becomes the payout account, 350
  // has no wage type entry and gets a new one, 200 joins the entry that exists, and 400 is
  // dropped.
  convStepsAddBank(p.p, "FIX", "DE02120300000000202051");
  convStepsAddBank(p.p, "350", "DE88100900001234567892");
  convStepsAddBank(p.p, "200", "DE12500105170648489890");
  convStepsAddBank(p.p, "400", nullptr);  // outside record: no bank, left out
  ConvSteps::convPersonalKe7(p.p);
  EXPECT_EQ(convStepsStr(p->pnr), "000042");
  ASSERT_NE(p->ausz_bank, nullptr);
  EXPECT_EQ(convStepsStr(p->ausz_bank->iban), "DE02120300000000202051");
  EXPECT_EQ(convStepsStr(p->std_stdsatz), "17,50");
  EXPECT_EQ(p->bank_list, nullptr);
  EXPECT_EQ(convStepsStr(p->pf_fl_unterhalt), "off");
  std::string seen;
  // Flattens the list to "la/seqnr/iban" with "-" for no bank, so one comparison covers content
  // and order: old entries keep their places, and the new 350 comes last with seqnr 1.
  for (xml2_list *n = p->la2_list; n; n = n->next) {
    auto *w = static_cast<l_xml2_el_personal_la2 *>(n->v);
    seen += convStepsStr(w->la) + "/" + convStepsStr(w->seqnr) + "/" + (w->bank ? convStepsStr(w->bank->iban) : "-") + " ";
  }
  EXPECT_EQ(seen,
            "99/2/- 99/5/- 99/3/- 200/1/DE12500105170648489890 350/1/DE88100900001234567892 ");
}

// Each row fills a fresh record, converts it from its serial and reads one field. The rows come in
// pairs where a step decides something: "Scheck" turns into "Kasse", and kz_elstam 1 turns into 3
// while 2 stays.
TEST(ConvSpoolSteps, PersonalSmallStepsTable) {
  struct Row {
    int serial;
    const char *kv, *za, *elstam, *vk;
    const char *field;  // which result to read
    const char *want;
  } rows[] = {
      {4, nullptr, nullptr, nullptr, nullptr, "pv_kz_k", "off"},
      {4, nullptr, nullptr, nullptr, nullptr, "deuv_status_kz", "0"},
      {8, nullptr, nullptr, nullptr, "V1", "vk_fl_sz", "on"},
      {8, nullptr, nullptr, nullptr, nullptr, "vk_fl_sz", "off"},
      {9, "Erstattung private Krankenvers.", nullptr, nullptr, nullptr, "fl_pkv_minvors", "on"},
      {9, "gesetzlich", nullptr, nullptr, nullptr, "fl_pkv_minvors", "off"},
      {12, nullptr, nullptr, nullptr, nullptr, "fl_foesj_av_bez", "off"},
      {13, nullptr, "Scheck", "1", nullptr, "za", "Kasse"},
      {13, nullptr, "Scheck", "1", nullptr, "kz_elstam", "3"},
      {13, nullptr, "Bank", "2", nullptr, "kz_elstam", "2"},
      {21, nullptr, nullptr, nullptr, nullptr, "fl_portal", "on"},
  };
  for (const Row &r : rows) {
    ConvStepsPersonal p;
    ke_xml_set_text(&p->kv, r.kv);
    ke_xml_set_text(&p->za, r.za);
    ke_xml_set_text(&p->kz_elstam, r.elstam);
    ke_xml_set_text(&p->vk, r.vk);
    ke_xml_set_text(&p->bg_gk, "3");
    // One step only: run from the serial and stop before the next one that changes these.
    ASSERT_EQ(ConvSteps::convPersonal(p.p, r.serial), 0);
    const std::string f = r.field;
    // Picks the field by its name in the row. Any name not listed falls through to fl_portal, so a
    // new field needs its own branch before that.
    const char *got = f == "pv_kz_k"          ? p->pv_kz_k
                      : f == "deuv_status_kz" ? p->deuv_status_kz
                      : f == "vk_fl_sz"       ? p->vk_fl_sz
                      : f == "fl_pkv_minvors" ? p->fl_pkv_minvors
                      : f == "fl_foesj_av_bez" ? p->fl_foesj_av_bez
                      : f == "za"             ? p->za
                      : f == "kz_elstam"      ? p->kz_elstam
                                              : p->fl_portal;
    EXPECT_EQ(convStepsStr(got), r.want) << r.serial << " " << r.field;
    // The field is gone after a start from serial 8 or earlier. For later serials nothing is
    // claimed about it.
    if (r.serial <= 8) EXPECT_EQ(p->bg_gk, nullptr);
  }
}

TEST(ConvSpoolSteps, PersonalSerial11RemovesTheElenaFields) {
  ConvStepsPersonal p;
  int n = 0;
  // Walks the members from elena_k_kdat to elena_azubi_vdat as if they were an array, which works
  // only while they are adjacent char pointers in the struct. The count of 42 makes the test fail
  // when a field is added or removed between them.
  for (char **f = &p->elena_k_kdat; f <= &p->elena_azubi_vdat; ++f, ++n) ke_xml_set_text(f, "x");
  EXPECT_EQ(n, 42);
  // Two fields outside that run are filled as well, to show that the step clears no more than it
  // should.
  ke_xml_set_text(&p->fl_pkv_minvors, "on");
  ke_xml_set_text(&p->pkv_basis, "1");
  ConvSteps::convPersonalKe11(p.p);
  for (char **f = &p->elena_k_kdat; f <= &p->elena_azubi_vdat; ++f) EXPECT_EQ(*f, nullptr);
  EXPECT_EQ(convStepsStr(p->fl_pkv_minvors), "on");
  EXPECT_EQ(convStepsStr(p->pkv_basis), "1");
}

// The steps start from an empty company, so everything checked here was created by them. Step 3
// makes the group 001 with one user and sets the text switch; step 5 fills in the working days.
TEST(ConvSpoolSteps, FirmaSerial3And5And7) {
  ConvStepsFirma f;
  ConvSteps::convFirmaKe3(f.f);
  ASSERT_NE(f->psgrp_list, nullptr);
  auto *g = static_cast<l_xml2_el_psgrp *>(f->psgrp_list->v);
  EXPECT_EQ(convStepsStr(g->nr) + convStepsStr(g->name), "001Allgemein");
  ASSERT_NE(g->user_list, nullptr);
  EXPECT_EQ(convStepsStr(static_cast<l_xml2_el_psgrp_user *>(g->user_list->v)->name), "ke");
  EXPECT_EQ(convStepsStr(f->text_ums), "on");
  ConvSteps::convFirmaKe5(f.f);
  // Seven characters, five dots and two blanks; the trailing blanks belong to the value.
  EXPECT_EQ(convStepsStr(f->werktage), ".....  ");
}

// Appends an insurer and returns it, so a test can set more fields while it is already in the
// list. A null bn is what makes step 8 treat the entry as a pension institution.
l_xml2_el_firma_kk *convStepsAddKk(l_xml2_el_firma *f, const char *nr, const char *bn, const char *name) {
  auto *kk = static_cast<l_xml2_el_firma_kk *>(l_xml2_el_firma_kk_new(nullptr, nullptr));
  ke_xml_set_text(&kk->nr, nr);
  ke_xml_set_text(&kk->bn, bn);
  ke_xml_set_text(&kk->name, name);
  tev_xml2_el_list_append(&f->kk_list, kk);
  return kk;
}

// Step 8 reshapes three lists at once. The single insurer bg becomes the first entry of bg2_list,
// insurers without a bn move to bv_list, and wage types trade fl_dis_pf for kz_pf.
TEST(ConvSpoolSteps, FirmaSerial8AccidentInsurerAndPensionInstitutions) {
  ConvStepsFirma f;
  auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&la->la, "100");
  ke_xml_set_text(&la->fl_dis_pf, "on");
  tev_xml2_el_list_append(&f->la_list, la);
  f->bg = static_cast<l_xml2_el_firma_bg *>(l_xml2_el_firma_bg_new(nullptr, nullptr));
  ke_xml_set_text(&f->bg->name, "HOLZ-BERUFSGENOSSENSCHAFT");
  ke_xml_set_text(&f->bg->nr, "M-123");
  f->bg->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  ke_xml_set_text(&f->bg->adr->ort, "Bonn");
  convStepsAddKk(f.f, "001", "01234567", "AOK");
  // Only this entry of the three has no bn. It stands between the others, so taking it out must
  // join the rest of the list again.
  auto *vw = convStepsAddKk(f.f, "002", nullptr, "Versorgungswerk");
  ke_xml_set_text(&vw->za, "Bank");
  ke_xml_set_text(&vw->bb_konto, "4711");
  vw->bank = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  ke_xml_set_text(&vw->bank->iban, "DE02120300000000202051");
  convStepsAddKk(f.f, "003", "07654321", "BKK");

  ASSERT_EQ(ConvSteps::convFirmaKe8(f.f), 0);
  EXPECT_EQ(convStepsStr(la->kz_pf), "0");
  EXPECT_EQ(la->fl_dis_pf, nullptr);
  EXPECT_EQ(convStepsStr(la->fl_inaktiv), "off");
  EXPECT_EQ(f->bg, nullptr);
  ASSERT_NE(f->bg2_list, nullptr);
  auto *bg2 = static_cast<l_xml2_el_firma_bg2 *>(f->bg2_list->v);
  // 700 is the first number given out when the list is empty. The old nr is no longer the key:
  // M-123 moves to mnr, the name moves into the address, and bn is found by the insurer's name.
  EXPECT_EQ(convStepsStr(bg2->nr), "700");
  EXPECT_EQ(convStepsStr(bg2->bn), "87741942");
  EXPECT_EQ(convStepsStr(bg2->mnr), "M-123");
  EXPECT_EQ(convStepsStr(bg2->adr->name), "HOLZ-BERUFSGENOSSENSCHAFT");
  EXPECT_EQ(convStepsStr(bg2->adr->ort), "Bonn");
  EXPECT_EQ(convStepsStr(f->fl_sm), "off");
  std::string kks;
  for (xml2_list *n = f->kk_list; n; n = n->next)
    kks += convStepsStr(static_cast<l_xml2_el_firma_kk *>(n->v)->nr) +
           convStepsStr(static_cast<l_xml2_el_firma_kk *>(n->v)->fl_inaktiv) + " ";
  // The two insurers that stay keep their order and get the inactive mark "off".
  EXPECT_EQ(kks, "001off 003off ");
  ASSERT_NE(f->bv_list, nullptr);
  auto *bv = static_cast<l_xml2_el_firma_bv *>(f->bv_list->v);
  // Exactly one entry was moved, and it takes its payment kind, account text and bank along.
  EXPECT_EQ(f->bv_list->next, nullptr);
  EXPECT_EQ(convStepsStr(bv->nr) + convStepsStr(bv->adr->name) + convStepsStr(bv->za) + convStepsStr(bv->bb_konto) + convStepsStr(bv->fl_inaktiv),
            "002VersorgungswerkBank4711off");
  EXPECT_EQ(convStepsStr(bv->bank->iban), "DE02120300000000202051");
}

// Without a match for the name there is no bn to enter. The old element is removed all the same
// and the step reports success, so an unknown insurer does not stop the conversion.
TEST(ConvSpoolSteps, FirmaSerial8UnknownInsurerIsDroppedWithoutEntry) {
  ConvStepsFirma f;
  f->bg = static_cast<l_xml2_el_firma_bg *>(l_xml2_el_firma_bg_new(nullptr, nullptr));
  ke_xml_set_text(&f->bg->name, "Unbekannte BG");
  ASSERT_EQ(ConvSteps::convFirmaKe8Bg(f.f), 0);
  EXPECT_EQ(f->bg, nullptr);
  EXPECT_EQ(f->bg2_list, nullptr);
}

TEST(ConvSpoolSteps, FirmaSerial8NoFreeNumberFailsAndTheFileConverterStops) {
  ConvStepsFirma f;
  // Takes all 300 numbers from 700 to 999, so the next insurer can't get one.
  for (int nr = 700; nr <= 999; ++nr) {
    auto *e = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", nr);
    ke_xml_set_text(&e->nr, buf);
    tev_xml2_el_list_append(&f->bg2_list, e);
  }
  f->bg = static_cast<l_xml2_el_firma_bg *>(l_xml2_el_firma_bg_new(nullptr, nullptr));
  ke_xml_set_text(&f->bg->name, "See-Berufsgenossenschaft");
  // The error stack is shared by all tests; emptied here, it holds only messages of the call
  // below.
  tev_err_clear(wd_err_anchor());
  // The failure passes up through two levels: the number search reports -1, step 8 fails on it,
  // and convFirma returns 1. Both messages must be on the stack, so the cause is not lost.
  EXPECT_EQ(ConvSteps::convFirma(nullptr, f.f, 8), 1);
  char *all = tev_err_join(wd_err_anchor(), "|");
  EXPECT_NE(std::string(all).find("genNr -1"), std::string::npos);
  EXPECT_NE(std::string(all).find("convFirmaKe8() fails"), std::string::npos);
  std::free(all);
  tev_err_clear(wd_err_anchor());
}

// A company's "Scheck" becomes "ohne", for the tax office and for insurers alike, while step 13
// turns an employee's into "Kasse". Other kinds such as "Bank" stay.
TEST(ConvSpoolSteps, FirmaSerial13PaymentKind) {
  ConvStepsFirma f;
  f->famt = static_cast<l_xml2_el_firma_famt *>(l_xml2_el_firma_famt_new(nullptr, nullptr));
  ke_xml_set_text(&f->famt->za, "Scheck");
  ke_xml_set_text(&convStepsAddKk(f.f, "001", "1", "A")->za, "Scheck");
  ke_xml_set_text(&convStepsAddKk(f.f, "002", "2", "B")->za, "Bank");
  ConvSteps::convFirmaKe13(f.f);
  EXPECT_EQ(convStepsStr(f->famt->za), "ohne");
  EXPECT_EQ(convStepsStr(static_cast<l_xml2_el_firma_kk *>(f->kk_list->v)->za), "ohne");
  EXPECT_EQ(convStepsStr(static_cast<l_xml2_el_firma_kk *>(f->kk_list->next->v)->za), "Bank");
}

// The null argument means that no default wage types are at hand. The step must then manage with
// the record's own attr_val and may not fail.
TEST(ConvSpoolSteps, FirmaSerial11WithoutDefaultsUsesOwnAttributes) {
  ConvStepsFirma f;
  ke_xml_set_text(&f->elena_wstd, "40");
  auto *la = static_cast<l_xml2_el_firma_la *>(l_xml2_el_firma_la_new(nullptr, nullptr));
  ke_xml_set_text(&la->la, "100");
  ke_xml_set_text(&la->elena_key, "7");
  ke_xml_set_text(&la->attr_val, "0");
  tev_xml2_el_list_append(&f->la_list, la);
  // Step 10 runs first, as it does in the chain, so step 11 gets a record in the state it expects.
  ConvSteps::convFirmaKe10(nullptr, f.f);
  ConvSteps::convFirmaKe11(nullptr, f.f);
  EXPECT_EQ(f->elena_wstd, nullptr);
  EXPECT_EQ(la->elena_key, nullptr);
  EXPECT_EQ(convStepsStr(la->fl_sort_basic), "off");  // no default wage type
  // The expected value comes from the same attribute function for the record's value 0, so the
  // test follows the attribute table instead of fixing its content.
  EXPECT_EQ(convStepsStr(la->fl_bv_erst), laAttrIsBvErst(0) ? "on" : "off");
}

// Marks both ends of the accepted serials. From 24 and 25 nothing is changed, not even a short
// number or an old insurance text that earlier steps would rewrite. 2, 26 and -1 are refused with
// a message that names the serial.
TEST(ConvSpoolSteps, UnchangedSerialsAndUnsupportedOnes) {
  ConvStepsPersonal p;
  ConvStepsFirma f;
  ke_xml_set_text(&p->pnr, "7");
  ke_xml_set_text(&p->kv, "10% pauschal");
  ke_xml_set_text(&f->firma, "Muster");
  // Taken before the loop, so both rounds are measured against the untouched record and a change
  // made in the first would still show in the second.
  const std::string p0 = convStepsRecordText(p.p, l_xml2_el_personal_desc);
  const std::string f0 = convStepsRecordText(f.f, l_xml2_el_firma_desc);
  for (int serial : {24, 25}) {
    EXPECT_EQ(ConvSteps::convPersonal(p.p, serial), 0);
    EXPECT_EQ(ConvSteps::convFirma(nullptr, f.f, serial), 0);
    EXPECT_EQ(convStepsRecordText(p.p, l_xml2_el_personal_desc), p0) << serial;
    EXPECT_EQ(convStepsRecordText(f.f, l_xml2_el_firma_desc), f0) << serial;
  }
  for (int serial : {2, 26, -1}) {
    // Emptied in each round, so the message found below belongs to this serial and not to the one
    // before.
    tev_err_clear(wd_err_anchor());
    EXPECT_EQ(ConvSteps::convPersonal(p.p, serial), 1);
    EXPECT_EQ(ConvSteps::convFirma(nullptr, f.f, serial), 1);
    char *all = tev_err_join(wd_err_anchor(), "|");
    EXPECT_NE(std::string(all).find("unsupported convert from serial " + std::to_string(serial)),
              std::string::npos);
    std::free(all);
  }
  tev_err_clear(wd_err_anchor());
}

// Shows that the steps work on each other's results, which the tests of single steps can't: step 6
// depends on the switch from step 3, and values set early have to survive all later steps.
TEST(ConvSpoolSteps, ChainFromSerial3EndsInTheCurrentSchema) {
  ConvStepsPersonal p;
  ke_xml_set_text(&p->pnr, "5");
  ke_xml_set_text(&p->kv, "10% pauschal");
  ke_xml_set_text(&p->za, "Scheck");
  ke_xml_set_text(&p->bg_gk, "1");
  ke_xml_set_text(&p->elena_wstd, "38");
  convStepsAddText(&p->text_list, "1", "Hallo");
  convStepsAddBank(p.p, "FIX", "DE02120300000000202051");
  ASSERT_EQ(ConvSteps::convPersonal(p.p, 3), 0);
  // 3: pauschal and TEXT_UMS on; 6: the texts go to text_u; 7: number and bank;
  // 8..21: the later fields.
  EXPECT_EQ(convStepsStr(p->kv), "pauschal");
  EXPECT_EQ(convStepsStr(p->text_u), "&tev_nl;Hallo&tev_nl;&tev_nl;");
  EXPECT_EQ(p->text_ums, nullptr);
  EXPECT_EQ(convStepsStr(p->pnr), "000005");
  ASSERT_NE(p->ausz_bank, nullptr);
  EXPECT_EQ(p->bg_gk, nullptr);
  EXPECT_EQ(convStepsStr(p->vk_fl_sz), "off");
  EXPECT_EQ(convStepsStr(p->fl_pkv_minvors), "off");
  EXPECT_EQ(p->elena_wstd, nullptr);
  EXPECT_EQ(convStepsStr(p->fl_foesj_av_bez), "off");
  // Step 3 leaves the payment kind alone; the change comes from step 13.
  EXPECT_EQ(convStepsStr(p->za), "Kasse");
  EXPECT_EQ(convStepsStr(p->fl_portal), "on");
  EXPECT_EQ(convStepsStr(p->pv_kz_k), "off");

  ConvStepsFirma f;
  convStepsAddText(&f->text_list, "0", "Firma");
  // The only insurer has no bn, so step 8 moves it to bv_list and the insurer list ends up empty,
  // that is, null.
  convStepsAddKk(f.f, "001", nullptr, "Versorgung");
  ASSERT_EQ(ConvSteps::convFirma(nullptr, f.f, 3), 0);
  EXPECT_EQ(convStepsStr(f->text_u), "Firma&tev_nl;&tev_nl;&tev_nl;");  // TEXT_UMS set by step 3
  EXPECT_EQ(convStepsStr(f->werktage), ".....  ");
  EXPECT_EQ(f->kk_list, nullptr);
  ASSERT_NE(f->bv_list, nullptr);
  EXPECT_EQ(convStepsStr(f->fl_sm), "off");
}

}  // namespace
