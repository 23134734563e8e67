// The per-release record steps of the data conversion: one function per
// serial that changes anything, and the chain from a record's serial up to
// the current release.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "ke_la_attr.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_bg.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "globals_company.h"
#include "tevqKesaConvSpoolImport.h"
#include "tevqKesaIf.h"
#include "tevqKesaKkBgBvNew.h"
#include "tevqKesaLog.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"

namespace {

// Not owned, and null until setLog() is called. It is a plain pointer without a lock, so it has to
// be set before files are converted on threads.
tevqKesaLog *convStepsLog = nullptr;

// fmt must hold exactly two %s, first for what, then for value. A null value is printed as empty
// text, because passing null to %s is undefined.
void convStepsSkipped(const char *fmt, const char *what, const char *value) {
  if (convStepsLog) {
    convStepsLog->warning(fmt, what, value ? value : "");
  } else {
    std::fprintf(stderr, fmt, what, value ? value : "");
    std::fputc('\n', stderr);
  }
}

bool convStepsIs(const char *value, const char *text) { return ke_xml_same_text(value, text); }

// The pointer is cleared along with the memory, so a later step sees the field as absent and
// nothing frees it twice.
void convStepsRemove(char **field) {
  tev_free(*field);
  *field = nullptr;
}

// The caller owns the result. convPersonalKe7() needs a copy for each target because it frees the
// list holding the sources at its end.
tev_xml2_cel_bank *convStepsBankCopy(const tev_xml2_cel_bank *src) {
  auto *b = static_cast<tev_xml2_cel_bank *>(tev_xml2_cel_bank_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(b, src, tev_xml2_cel_bank_desc, 0);
  return b;
}

// A null src gives a fresh address instead of null, so callers can write adr->name without a
// check.
tev_xml2_cel_adr *convStepsAdrCopy(const tev_xml2_cel_adr *src) {
  auto *a = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
  if (src) tev_xml2_el_desc_el_copy(a, src, tev_xml2_cel_adr_desc, 0);
  return a;
}

// The attribute set of a company wage type: its default's of the current
// year, else its own, else 0.
int64_t convStepsLaAttr(tevqKesaSpoolOwner *kesa, const l_xml2_el_firma_la *la,
                        const l_xml2_el_firma_la_def **def) {
  *def = nullptr;
  // With a null kesa, or an owner that is no tevqKesaIf, the cast gives null and *def stays null;
  // the wage type's own attributes then apply.
  if (auto *k = dynamic_cast<tevqKesaIf *>(kesa)) *def = k->lookupDefLa(ke_xml_dec_value(la->la), -1);
  if (*def && (*def)->attr_val) return tev_atoll((*def)->attr_val);
  // A default that was found but has no attribute text counts as 0. The company's own value is
  // used only when there is no default at all.
  if (*def) return 0;
  return la->attr_val ? tev_atoll(la->attr_val) : 0;
}

}  // namespace

// convFirmaKe8Bg() finds a row by its name, so the spelling has to stay as old records hold it.
// The size 23 also stands in the class: with a row too few, the last entry would have a null name
// that the search still compares.
const tevqKesaConvSpoolImport::AccidentInsurer tevqKesaConvSpoolImport::accidentInsurerTable[23] = {
    {"Bergbau-Berufsgenossenschaft", 31608112},
    {"Steinbruchs-Berufsgenossenschaft", 29029801},
    {"Berufsg. der Keramischen-/Glas-Industrie", 75932959},
    {"Berufsg. d. Gas-/Fernwärme-/Wasserwirtschaft", 34364294},
    {"Hütten-/Walzwerkberufsgenossenschaft", 34364283},
    {"Masch.Bau und Metall-Berufsg.", 34217193},
    {"Berufsg. Fein-/Elektromechanik", 37916971},
    {"Berufsg. Chemische Industrie", 61635458},
    {"Holz-Berufsgenossenschaft", 87741942},
    {"Papiermacher-Berufsgenossenschaft", 18484827},
    {"Berufsg. Druck-/Papierverarbeitung", 48626018},
    {"Lederindustrie Berufsg.", 52717470},
    {"Berufsg. Nahrungs./Gaststätten", 63800761},
    {"Fleischerei-Berufsg.", 52738475},
    {"Zucker-Berufsgenossenschaft", 18484877},
    {"Großhandels-/Lagerei Berufsg.", 63886548},
    {"Berufsg. Einzelhandel", 32064004},
    {"Verwaltungsberufsgenossenschaft", 15250094},
    {"Berufsg. Strassen-, U-, Eisenbahnen", 15197214},
    {"Berufsgen. Fahrzeughaltungen", 15141364},
    {"See-Berufsgenossenschaft", 99011352},
    {"Berufsg. Gesundheits-/Wohlfahrspflege", 15186676},
    {"Gartenbau-Berufsgenossenschaft", 47009510},
};

void tevqKesaConvSpoolImport::setLog(tevqKesaLog *log) { convStepsLog = log; }

void tevqKesaConvSpoolImport::convPreKe7TextList(char **target, const xml2_list *texts) {
  std::string lines[PRE_TEXT_MAX_LINES];
  for (const xml2_list *n = texts; n; n = n->next) {
    const auto *t = static_cast<const l_xml2_el_text *>(n->v);
    if (!t) continue;
    const int nr = t->nr ? ke_xml_dec_value(t->nr) : -1;
    if (!t->nr || nr < 0 || nr >= PRE_TEXT_MAX_LINES) {
      convStepsSkipped("%s: text line number '%s' is not 0 to 3; the line is left out",
                       "convPreKe7TextList", t->nr);
      continue;
    }
    // strlen counts bytes, so umlauts in UTF-8 count double. A text of exactly 2047 bytes is still
    // taken.
    if (t->text && std::strlen(t->text) > 2047) {
      convStepsSkipped("%s: text line %s is longer than 2047 bytes; the line is left out",
                       "convPreKe7TextList", t->nr);
      continue;
    }
    lines[nr] = t->text ? t->text : "";
  }
  std::string joined;
  for (int i = 0; i < PRE_TEXT_MAX_LINES; ++i) {
    if (i) joined += "&tev_nl;";
    joined += lines[i];
  }
  ke_xml_set_text(target, joined.c_str());
}

// --- company steps -------------------------------------------------------------

int tevqKesaConvSpoolImport::convFirmaKe3(l_xml2_el_firma *firma) {
  // The group number "001" is the one convPersonalKe3() enters in the employee records, so the two
  // steps must agree on it.
  auto *g = static_cast<l_xml2_el_psgrp *>(l_xml2_el_psgrp_new(nullptr, nullptr));
  ke_xml_set_text(&g->nr, "001");
  ke_xml_set_text(&g->name, "Allgemein");
  auto *u = static_cast<l_xml2_el_psgrp_user *>(l_xml2_el_psgrp_user_new(nullptr, nullptr));
  ke_xml_set_text(&u->name, "ke");
  tev_xml2_el_list_append(&g->user_list, u);
  tev_xml2_el_list_append(&firma->psgrp_list, g);
  // In a record that starts at serial 3, this makes convFirmaKe6() put the joined text lines into
  // text_u.
  ke_xml_set_text(&firma->text_ums, "on");
  return 0;
}

int tevqKesaConvSpoolImport::convFirmaKe5(l_xml2_el_firma *firma) {
  ke_xml_set_text(&firma->werktage, ".....  ");
  return 0;
}

int tevqKesaConvSpoolImport::convFirmaKe6(l_xml2_el_firma *firma) {
  if (!firma->text_list) return 0;
  // text_ums chooses the target field, so it has to be read here, before it is removed below.
  convPreKe7TextList(convStepsIs(firma->text_ums, "on") ? &firma->text_u : &firma->text_st,
                     firma->text_list);
  tev_xml2_el_list_free(firma->text_list, l_xml2_el_text_free);
  firma->text_list = nullptr;
  convStepsRemove(&firma->text_ums);
  return 0;
}

// Gives fl_dis_pf the value that convFirmaKe8() reads next. A record of serial 7 or older
// therefore ends with kz_pf "1" for its wage types.
int tevqKesaConvSpoolImport::convFirmaKe7(l_xml2_el_firma *firma) {
  for (xml2_list *n = firma->la_list; n; n = n->next)
    if (auto *la = static_cast<l_xml2_el_firma_la *>(n->v)) ke_xml_set_text(&la->fl_dis_pf, "off");
  return 0;
}

// Turns the single old insurer into an entry of bg2_list, taking the number bn from the table. A
// record without an insurer name is left as it is.
int tevqKesaConvSpoolImport::convFirmaKe8Bg(l_xml2_el_firma *firma) {
  l_xml2_el_firma_bg *bg = firma->bg;
  if (!bg || !bg->name) return 0;
  int rc = 0;
  for (const AccidentInsurer &row : accidentInsurerTable) {
    // At most 30 characters are compared, without regard to case, so longer table names such as
    // "Berufsg. d. Gas-/Fernwärme-/Wasserwirtschaft" match by their beginning.
    if (tev_str_ncmp_nocase(bg->name, row.name, 30) != 0) continue;
    const int nr = tevqKesaKkBgBvNew::genNr(firma, tevqKesaKkBgBvNew::BG);
    // Checked before the new entry is created, so a failure has nothing to free and leaves
    // firma->bg in place.
    if (nr == -1) {
      wd_err_push(-1, "%s: genNr -1", TEV_LOC);
      return 1;
    }
    auto *e = static_cast<l_xml2_el_firma_bg2 *>(l_xml2_el_firma_bg2_new(nullptr, nullptr));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d", nr);
    ke_xml_set_text(&e->nr, buf);
    std::snprintf(buf, sizeof buf, "%08ld", row.bn);
    ke_xml_set_text(&e->bn, buf);
    ke_xml_set_text(&e->mnr, bg->nr);
    // The constructor may already have attached an address, which would leak if it were simply
    // overwritten.
    if (e->adr) tev_xml2_cel_adr_free(e->adr);
    e->adr = convStepsAdrCopy(bg->adr);
    // Must follow the address copy, which would otherwise replace this name with the one from the
    // old address.
    ke_xml_set_text(&e->adr->name, bg->name);
    ke_xml_set_text(&e->fl_inaktiv, "off");
    tev_xml2_el_list_append(&firma->bg2_list, e);
    break;
  }
  // Freed only after name, number and address have been copied. This also happens when no table
  // row matched.
  l_xml2_el_firma_bg_free(firma->bg);
  firma->bg = nullptr;
  return rc;
}

// Splits the old kk_list: entries with a bn stay there, those with a missing or empty bn become
// entries of bv_list. Both lists keep the old order.
int tevqKesaConvSpoolImport::convFirmaKe8Bv(l_xml2_el_firma *firma) {
  xml2_list *old = firma->kk_list;
  // The list is detached first because kept entries are appended to firma->kk_list again while the
  // old chain is still being walked.
  firma->kk_list = nullptr;
  while (old) {
    xml2_list *node = old;
    old = old->next;
    auto *kk = static_cast<l_xml2_el_firma_kk *>(node->v);
    // Takes the entry out of its node, so that freeing the node leaves kk alive for its new place.
    node->v = nullptr;
    tev_xml2_el_list_el_free(node, nullptr);
    if (!kk) continue;
    if (kk->bn && *kk->bn) {
      ke_xml_set_text(&kk->fl_inaktiv, "off");
      tev_xml2_el_list_append(&firma->kk_list, kk);
      continue;
    }
    auto *bv = static_cast<l_xml2_el_firma_bv *>(l_xml2_el_firma_bv_new(nullptr, nullptr));
    ke_xml_set_text(&bv->nr, kk->nr);
    if (bv->adr) tev_xml2_cel_adr_free(bv->adr);
    // Address and bank are moved, not copied. Their pointers in kk are cleared so that freeing kk
    // below does not free what bv now owns. The address must not be null because the name is
    // written into it next; the bank may be.
    bv->adr = kk->adr ? kk->adr : convStepsAdrCopy(nullptr);
    kk->adr = nullptr;
    ke_xml_set_text(&bv->adr->name, kk->name);
    if (bv->bank) tev_xml2_cel_bank_free(bv->bank);
    bv->bank = kk->bank;
    kk->bank = nullptr;
    ke_xml_set_text(&bv->za, kk->za);
    ke_xml_set_text(&bv->bb_konto, kk->bb_konto);
    ke_xml_set_text(&bv->fl_inaktiv, "off");
    tev_xml2_el_list_append(&firma->bv_list, bv);
    l_xml2_el_firma_kk_free(kk);
  }
  return 0;
}

int tevqKesaConvSpoolImport::convFirmaKe8(l_xml2_el_firma *firma) {
  for (xml2_list *n = firma->la_list; n; n = n->next) {
    auto *la = static_cast<l_xml2_el_firma_la *>(n->v);
    if (!la) continue;
    // The meaning is reversed: fl_dis_pf "on" becomes kz_pf "0", anything else "1". The old field
    // has to be read before it is removed.
    ke_xml_set_text(&la->kz_pf, convStepsIs(la->fl_dis_pf, "on") ? "0" : "1");
    convStepsRemove(&la->fl_dis_pf);
    ke_xml_set_text(&la->fl_inaktiv, "off");
  }
  // At this point the wage types are already changed, so after a failure the record is half
  // converted and must not be used further.
  if (convFirmaKe8Bg(firma) != 0) {
    wd_err_push(-1, "%s: convFirmaKe8Bg() fails", TEV_LOC);
    return 1;
  }
  convFirmaKe8Bv(firma);
  ke_xml_set_text(&firma->fl_sm, "off");
  return 0;
}

int tevqKesaConvSpoolImport::convFirmaKe10(tevqKesaSpoolOwner *kesa, l_xml2_el_firma *firma) {
  for (xml2_list *n = firma->la_list; n; n = n->next) {
    auto *la = static_cast<l_xml2_el_firma_la *>(n->v);
    if (!la) continue;
    const l_xml2_el_firma_la_def *def = nullptr;
    const int64_t attr = convStepsLaAttr(kesa, la, &def);
    // Bit 44 counts only when it comes from a default wage type. Without one, as with a null kesa,
    // the result is "off" even if the company's own attributes have the bit set.
    const bool basic = def && (static_cast<uint64_t>(attr) & (uint64_t{1} << 44)) != 0;
    ke_xml_set_text(&la->fl_sort_basic, basic ? "on" : "off");
  }
  return 0;
}

int tevqKesaConvSpoolImport::convFirmaKe11(tevqKesaSpoolOwner *kesa, l_xml2_el_firma *firma) {
  convStepsRemove(&firma->elena_wstd);
  convStepsRemove(&firma->elena_wstd_gfb);
  for (xml2_list *n = firma->la_list; n; n = n->next)
    if (auto *la = static_cast<l_xml2_el_firma_la *>(n->v)) convStepsRemove(&la->elena_key);
  for (xml2_list *n = firma->la_list; n; n = n->next) {
    auto *la = static_cast<l_xml2_el_firma_la *>(n->v);
    if (!la) continue;
    const l_xml2_el_firma_la_def *def = nullptr;
    const int64_t attr = convStepsLaAttr(kesa, la, &def);
    // Unlike fl_sort_basic in the step before, this flag also follows the wage type's own
    // attributes when no default is found.
    ke_xml_set_text(&la->fl_bv_erst, laAttrIsBvErst(static_cast<uint64_t>(attr)) ? "on" : "off");
  }
  return 0;
}

// Replaces the payment method "Scheck" by "ohne". It also reaches the bv_list entries that
// convFirmaKe8Bv() made from old kk entries, since these took over za unchanged.
int tevqKesaConvSpoolImport::convFirmaKe13(l_xml2_el_firma *firma) {
  auto ohne = [](char **za) {
    if (convStepsIs(*za, "Scheck")) ke_xml_set_text(za, "ohne");
  };
  if (firma->famt) ohne(&firma->famt->za);
  for (xml2_list *n = firma->kk_list; n; n = n->next)
    if (auto *kk = static_cast<l_xml2_el_firma_kk *>(n->v)) ohne(&kk->za);
  for (xml2_list *n = firma->bv_list; n; n = n->next)
    if (auto *bv = static_cast<l_xml2_el_firma_bv *>(n->v)) ohne(&bv->za);
  return 0;
}

int tevqKesaConvSpoolImport::convFirma(tevqKesaSpoolOwner *kesa, l_xml2_el_firma *firma,
                                       int serial) {
  // 25 is accepted although no step runs for it; 2 or 26 fail with an error line.
  if (serial < 3 || serial > kCurrentRelease) {
    wd_err_push(-1, "%s: unsupported convert from serial %d", TEV_LOC, serial);
    return 1;
  }
  TEV_ASSERT(firma);
  // The steps change the record in place and must run in ascending order, as some prepare fields
  // for later ones: 3 sets text_ums for 6, and 7 sets fl_dis_pf for 8. A record of serial 10 runs
  // 10, 11 and 13.
  for (int s = serial; s < kCurrentRelease; ++s) {
    switch (s) {
      case 3: convFirmaKe3(firma); break;
      case 5: convFirmaKe5(firma); break;
      case 6: convFirmaKe6(firma); break;
      case 7: convFirmaKe7(firma); break;
      // The one company step that can fail. The others return 0 on every path, so their results
      // are not checked.
      case 8:
        if (convFirmaKe8(firma) != 0) {
          wd_err_push(-1, "%s: convFirmaKe8() fails", TEV_LOC);
          return 1;
        }
        break;
      case 10: convFirmaKe10(kesa, firma); break;
      case 11: convFirmaKe11(kesa, firma); break;
      case 13: convFirmaKe13(firma); break;
      default: break;  // nothing changed in this release
    }
  }
  return 0;
}

// --- employee steps ------------------------------------------------------------

int tevqKesaConvSpoolImport::convPersonalKe3(l_xml2_el_personal *p) {
  // The percentage is dropped from the stored names of the flat-rate insurances; other values of
  // kv and rv stay unchanged.
  if (convStepsIs(p->kv, "10% pauschal")) ke_xml_set_text(&p->kv, "pauschal");
  if (convStepsIs(p->rv, "Arb.-Rentenvers. 12% pauschal"))
    ke_xml_set_text(&p->rv, "Arbeiter-Rentenvers. pauschal");
  else if (convStepsIs(p->rv, "Ang.-Rentenvers. 12% pauschal"))
    ke_xml_set_text(&p->rv, "Angestellten-Rentenvers. pauschal");
  // Refers to the group that convFirmaKe3() adds to the company record.
  ke_xml_set_text(&p->psgrp, "001");
  ke_xml_set_text(&p->text_ums, "on");
  return 0;
}

int tevqKesaConvSpoolImport::convPersonalKe4(l_xml2_el_personal *p) {
  ke_xml_set_text(&p->pv_kz_k, "off");
  ke_xml_set_text(&p->deuv_status_kz, "0");
  return 0;
}

// Same conversion as convFirmaKe6(), on the employee's own text list and switch.
int tevqKesaConvSpoolImport::convPersonalKe6(l_xml2_el_personal *p) {
  if (!p->text_list) return 0;
  convPreKe7TextList(convStepsIs(p->text_ums, "on") ? &p->text_u : &p->text_st, p->text_list);
  tev_xml2_el_list_free(p->text_list, l_xml2_el_text_free);
  p->text_list = nullptr;
  convStepsRemove(&p->text_ums);
  return 0;
}

// Dissolves bank_list: each usable entry goes either to ausz_bank or to the la2_list rows of its
// wage type. It also pads the personnel number and derives std_stdsatz from the rows of wage type
// 99.
int tevqKesaConvSpoolImport::convPersonalKe7(l_xml2_el_personal *p) {
  char buf[32];
  // Pads to at least six digits: 42 becomes "000042", while a longer number keeps all its digits.
  std::snprintf(buf, sizeof buf, "%06d", ke_xml_dec_value(p->pnr));
  ke_xml_set_text(&p->pnr, buf);

  for (xml2_list *n = p->bank_list; n; n = n->next) {
    auto *b = static_cast<l_xml2_el_personal_bank *>(n->v);
    if (!b || !b->la || !b->bank) {
      convStepsSkipped("%s: bank entry without wage type or bank (wage type '%s') left out",
                       "convPersonalKe7", b ? b->la : nullptr);
      continue;
    }
    const int la = ke_xml_dec_value(b->la);
    // "FIX" and wage type 99 both mean the payout account here. If several entries qualify, the
    // last one stays.
    if (convStepsIs(b->la, "FIX") || la == 99) {
      if (p->ausz_bank) tev_xml2_cel_bank_free(p->ausz_bank);
      p->ausz_bank = convStepsBankCopy(b->bank);
      continue;
    }
    bool found = false;
    for (xml2_list *m = p->la2_list; m; m = m->next) {
      auto *la2 = static_cast<l_xml2_el_personal_la2 *>(m->v);
      // Wage types are compared as numbers, not as text. The loop goes on after a hit, so every
      // row of this wage type gets its own copy of the bank.
      if (!la2 || !la2->la || ke_xml_dec_value(la2->la) != la) continue;
      found = true;
      if (la2->bank) tev_xml2_cel_bank_free(la2->bank);
      la2->bank = convStepsBankCopy(b->bank);
    }
    // Without a matching row, one is added just to carry the bank, so that the account survives
    // the removal of bank_list.
    if (!found) {
      auto *la2 =
          static_cast<l_xml2_el_personal_la2 *>(l_xml2_el_personal_la2_new(nullptr, nullptr));
      ke_xml_set_text(&la2->la, b->la);
      ke_xml_set_text(&la2->seqnr, "1");
      if (la2->bank) tev_xml2_cel_bank_free(la2->bank);
      la2->bank = convStepsBankCopy(b->bank);
      tev_xml2_el_list_append(&p->la2_list, la2);
    }
  }

  int best = -1;
  for (xml2_list *m = p->la2_list; m; m = m->next) {
    auto *la2 = static_cast<l_xml2_el_personal_la2 *>(m->v);
    if (!la2 || !la2->la || ke_xml_dec_value(la2->la) != 99 || !la2->std_satz ||
        !*la2->std_satz)
      continue;
    // The highest sequence number wins, and of equal ones the later row. With rows 2, 1 and 3 and
    // no rate set before, 2 is taken first, 1 is passed over and 3 replaces it. A row without a
    // number is taken only while no rate is set, and then counts as 0.
    if (p->std_stdsatz && (!la2->seqnr || ke_xml_dec_value(la2->seqnr) < best)) continue;
    ke_xml_set_text(&p->std_stdsatz, la2->std_satz);
    best = la2->seqnr ? ke_xml_dec_value(la2->seqnr) : 0;
  }

  // Possible only now, as the loop above reads the banks from this list; the targets hold copies.
  tev_xml2_el_list_free(p->bank_list, l_xml2_el_personal_bank_free);
  p->bank_list = nullptr;
  ke_xml_set_text(&p->pf_fl_unterhalt, "off");
  return 0;
}

int tevqKesaConvSpoolImport::convPersonalKe8(l_xml2_el_personal *p) {
  convStepsRemove(&p->bg_gk);
  // What counts is whether vk is present, not what it contains.
  ke_xml_set_text(&p->vk_fl_sz, p->vk ? "on" : "off");
  return 0;
}

int tevqKesaConvSpoolImport::convPersonalKe9(l_xml2_el_personal *p) {
  ke_xml_set_text(&p->fl_pkv_minvors,
                  convStepsIs(p->kv, "Erstattung private Krankenvers.") ? "on" : "off");
  return 0;
}

int tevqKesaConvSpoolImport::convPersonalKe11(l_xml2_el_personal *p) {
  // The notice-of-termination fields lie together in the record, from
  // ELENA_K_KDAT to ELENA_AZUBI_VDAT, all of them texts.
  static_assert(offsetof(l_xml2_el_personal, elena_azubi_vdat) >
                offsetof(l_xml2_el_personal, elena_k_kdat));
  // Walks the members as if they were an array of char pointers. A member of another type placed
  // between the two ends would be freed as text, and a text moved out of the range would be
  // missed. The assertion above checks only the order of the ends.
  for (char **f = &p->elena_k_kdat; f <= &p->elena_azubi_vdat; ++f) convStepsRemove(f);
  return 0;
}

int tevqKesaConvSpoolImport::convPersonalKe12(l_xml2_el_personal *p) {
  // A value already in the record is kept; just a missing one is filled in.
  if (!p->fl_foesj_av_bez) ke_xml_set_text(&p->fl_foesj_av_bez, "off");
  return 0;
}

int tevqKesaConvSpoolImport::convPersonalKe13(l_xml2_el_personal *p) {
  if (convStepsIs(p->kz_elstam, "1")) ke_xml_set_text(&p->kz_elstam, "3");
  // Employees change from "Scheck" to "Kasse", whereas the company record's payment methods change
  // to "ohne" in the same release.
  if (convStepsIs(p->za, "Scheck")) ke_xml_set_text(&p->za, "Kasse");
  return 0;
}

// Reached by every record of serial 3 to 21, so all employees converted from those releases start
// with the flag on.
int tevqKesaConvSpoolImport::convPersonalKe21(l_xml2_el_personal *p) {
  ke_xml_set_text(&p->fl_portal, "on");
  return 0;
}

// Works like convFirma(), in place and in ascending order, but no employee step can fail; 1 comes
// only from the range check. A record of serial 9 runs 9, 11, 12, 13 and 21, and one of serial 22
// or later passes unchanged.
int tevqKesaConvSpoolImport::convPersonal(l_xml2_el_personal *p, int serial) {
  if (serial < 3 || serial > kCurrentRelease) {
    wd_err_push(-1, "%s: unsupported convert from serial %d", TEV_LOC, serial);
    return 1;
  }
  TEV_ASSERT(p);
  for (int s = serial; s < kCurrentRelease; ++s) {
    switch (s) {
      case 3: convPersonalKe3(p); break;
      case 4: convPersonalKe4(p); break;
      case 6: convPersonalKe6(p); break;
      case 7: convPersonalKe7(p); break;
      case 8: convPersonalKe8(p); break;
      case 9: convPersonalKe9(p); break;
      case 11: convPersonalKe11(p); break;
      case 12: convPersonalKe12(p); break;
      case 13: convPersonalKe13(p); break;
      case 21: convPersonalKe21(p); break;
      default: break;  // nothing changed in this release
    }
  }
  return 0;
}
