// Checks of the employer's refund applications under the levy procedure
// (ERST_LIST) and of the maternity-benefit supplement data.

#include "ke_xml_k_personal_erst.h"

#include <cstdlib>

#include "ke_xml_k.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_index.h"
#include "tev_coll.h"
#include "tev_mem.h"
#include "tev_num.h"

namespace {

// Null and the empty string both count as not given, so the callers can test optional fields
// without a null check of their own.
bool given_k_personal_erst(const char *text) { return text && *text; }
bool is_k_personal_erst(const char *text, const char *value) { return tev_str_coll(text, value) == 0; }

// Day index of a date, -1 for an empty (or malformed) one.
int day_index(const char *date) {
  int index = -1;
  l_xml2_el_parse_date(date, nullptr, nullptr, nullptr, &index);
  return index;
}

// Carries the message target and one locator buffer through the checks of a call. Each message
// writes its field path into loc anew, so the content is valid only until the next one.
struct erst_ctx {
  xml2_list **msgs;
  const char *path;
  char loc[1024];
  void add(const char *type, const char *id, const char *field, const char *text) {
    ke_xml_k_locator(loc, path, "%s", field);
    // The text goes in as an argument of "%s", so a percent sign in it is printed and not read as
    // a format. Messages with values of their own call ke_xml_k_msg_add directly instead.
    ke_xml_k_msg_add(msgs, type, id, loc, "%s", text);
  }
};

const char *const kIncompleteKPersonalErst = "Personal-Daten unvollständig (@%s@)";

void add_incomplete(erst_ctx *ctx, const char *id, const char *field, const char *caption) {
  ke_xml_k_locator(ctx->loc, ctx->path, "%s", field);
  ke_xml_k_msg_add(ctx->msgs, "F", id, ctx->loc, kIncompleteKPersonalErst, caption);
}

// Net above gross of two amount texts, both present.
bool net_above_gross(const char *brutto, const char *netto) {
  // Both texts are tested before atof reads them, so a missing amount gives false. Amounts that
  // tev_dbl_equal takes as equal do not count as above: 2000.00 net against 2000.00 gross is
  // accepted.
  return given_k_personal_erst(brutto) && given_k_personal_erst(netto) && atof(netto) > atof(brutto) &&
         !tev_dbl_equal(atof(netto), atof(brutto));
}

}  // namespace

// Walks the refund entries one by one: first completeness, then the rules of the entry's kind,
// then the overlap with the entries behind it. Findings go only to msgs and do not stop the walk;
// the return value is always 0.
int ke_xml_k_personal_erst(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                           const l_xml2_el_personal *pp, const char *path, int kind, int year,
                           int mo, const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pp && estack);
  erst_ctx ctx{msgs, path, {}};
  for (xml2_list *lp = pp->erst_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *pe = static_cast<l_xml2_el_personal_erst *>(lp->v);
    // Keeps message 290 from appearing twice for one entry: an empty kind is reported in the
    // completeness block and then also ends up in the last else branch.
    bool art_reported = false;
    // Missing fields are reported for kind 0 only, while the rules on contradicting data further
    // down run for the other kinds as well.
    if (kind == 0) {
      if (!given_k_personal_erst(pe->art)) {
        add_incomplete(&ctx, "290", "ART", "Art der Erstattung");
        art_reported = true;
      }
      if (!given_k_personal_erst(pe->from)) add_incomplete(&ctx, "291", "FROM", "Beginndatum der Erstattung");
      if (!given_k_personal_erst(pe->to)) add_incomplete(&ctx, "292", "TO", "Endedatum der Erstattung");
    }
    // Kinds 2 and 3 are tied to pregnancy and maternity, hence the test of the sex; kind 1, the
    // sick-pay refund, is left out of it.
    if (!is_k_personal_erst(pp->sex, "W") && (is_k_personal_erst(pe->art, "2") || is_k_personal_erst(pe->art, "3"))) {
      ke_xml_k_locator(ctx.loc, path, "%s", "ERST_LIST:ERST");
      ke_xml_k_msg_add(ctx.msgs, "F", "433", ctx.loc,
                       "Bei Personen männlichen Geschlechts, ist der @Antrag auf Erstattung bei "
                       "'%s'@ unzulässig.",
                       is_k_personal_erst(pe->art, "2") ? "Beschäftigungsverbot" : "Mutterschutz");
    }
    if (is_k_personal_erst(pe->art, "1")) {
      // The sub-record is tested before its field is read, as an entry may come without one; both
      // cases give the same message.
      if (kind == 0 && (!pe->krank || !given_k_personal_erst(pe->krank->ursache)))
        add_incomplete(&ctx, "302", "URSACHE", "Erkrankungsursache");
      if (is_k_personal_erst(pp->pgrp, "123"))
        ctx.add("F", "346", "ERST_LIST:ERST",
                "Bei Personengruppe 123 (Bundesfreiwilligendienst/FÖJ/FSJ) dürfen keine "
                "@Erstattungsanträge bei Lohnfortzahlung@ gestellt werden.");
    } else if (is_k_personal_erst(pe->art, "2")) {
      if (kind == 0 && (!pe->bv || !given_k_personal_erst(pe->bv->art_bv)))
        add_incomplete(&ctx, "303", "ART_BV", "Art Beschäftigungsverbot");
      // Unlike the other missing-field checks of this kind, this one does not depend on kind. The
      // flag KE_K_FL_UMS_PLAIN lowers it from "F" to "W".
      if (!pe->bv || !given_k_personal_erst(pe->bv->plan_term))
        ctx.add((flags & KE_K_FL_UMS_PLAIN) ? "W" : "F", "304", "ERST_LIST:ERST",
                "Der mutmaßliche Geburtstermin fehlt (@AAG-Antrag Beschäftigungsverbot@).");
    } else if (is_k_personal_erst(pe->art, "3")) {
      const l_xml2_el_personal_erst_ms *ms = pe->ms;
      // A missing sub-record is one finding for every kind of run and replaces the single field
      // messages, which would have nothing to read.
      if (!ms) {
        ctx.add("F", "314", "ERST_LIST:ERST", "Fehlende Angaben zur Mutterschaftsgeld-Erstattung.");
      } else {
        if (kind == 0) {
          if (!given_k_personal_erst(ms->plan_term))
            add_incomplete(&ctx, "304", "PLAN_TERM", "voraussichtlicher Geburtstermin");
          if (!given_k_personal_erst(ms->frist_beg)) add_incomplete(&ctx, "305", "FRIST_BEG", "Schutzfrist Beginn");
          if (!given_k_personal_erst(ms->frist_end)) add_incomplete(&ctx, "306", "FRIST_END", "Schutzfrist Ende");
          if (!given_k_personal_erst(ms->brutto)) add_incomplete(&ctx, "307", "BRUTTO", "Durchschnittsbrutto");
          if (!given_k_personal_erst(ms->netto)) add_incomplete(&ctx, "308", "NETTO", "Durchschnittsnetto");
          if (!given_k_personal_erst(ms->t_satz)) add_incomplete(&ctx, "309", "T_SATZ", "Tagessatz Zuschuss");
        }
        // Placed outside the kind 0 block, so amounts that contradict each other are reported in
        // every run; missing ones were dealt with above and give false here.
        if (net_above_gross(ms->brutto, ms->netto)) {
          ke_xml_k_locator(ctx.loc, path, "%s", "MSGZ_BRUTTO");
          ke_xml_k_msg_add(ctx.msgs, "F", "339", ctx.loc,
                           "Der @Bruttobetrag@ (%s EUR) des Erstattungsantrages darf nicht "
                           "kleiner als der Nettobetrag (%s EUR) sein.",
                           ke_xml_k_esc(ms->brutto), ke_xml_k_esc(ms->netto));
        }
      }
    } else {
      // A refund entry without a kind this program knows (imported or damaged
      // data) is reported at its kind field; the other entries are still
      // checked, and this one takes no part in the overlap test.
      if (!art_reported) add_incomplete(&ctx, "290", "ART", "Art der Erstattung");
      continue;
    }
    int from = day_index(pe->from), to = day_index(pe->to);
    // Starting behind the current entry compares each pair once and no entry with itself: of three
    // entries, the first meets the second and third, and the second meets the third.
    for (xml2_list *lq = lp->next; lq; lq = lq->next) {
      TEV_ASSERT(lq->v);
      auto *pl = static_cast<l_xml2_el_personal_erst *>(lq->v);
      int lfrom = day_index(pl->from), lto = day_index(pl->to);
      // Both ends belong to the period. With day indexes 10 to 20, a second period starting on 20
      // overlaps and one starting on 21 does not. The test for equal starts also catches two
      // entries whose end dates are missing, since an end of -1 fails both range tests.
      if (from == lfrom || (lfrom >= from && lfrom <= to) || (from >= lfrom && from <= lto)) {
        ke_xml_k_locator(ctx.loc, path, "%s", "ERST_LIST:ERST");
        ke_xml_k_msg_add(ctx.msgs, "F", "293", ctx.loc,
                         "Die Erstattungsfälle mit @Beginn-/Endedatum@ ('%s / %s') und "
                         "Beginn-/Endedatum ('%s / %s') überschneiden sich. Bitte korrigieren "
                         "Sie.",
                         ke_xml_k_esc(pe->from), ke_xml_k_esc(pe->to), ke_xml_k_esc(pl->from),
                         ke_xml_k_esc(pl->to));
      }
    }
  }
  return 0;
}

// Checks the supplement fields held directly in the employee record, independent of the refund
// list. It does nothing unless the supplement flag is "on", and it always returns 0.
int ke_xml_k_personal_msgz(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                           const l_xml2_el_personal *pp, const char *path, int kind, int year,
                           int mo, const mx_const *pc, tev_el_estack *estack) {
  TEV_ASSERT(msgs && pp && estack);
  if (!is_k_personal_erst(pp->fl_msgz, "on")) return 0;
  erst_ctx ctx{msgs, path, {}};
  // As with the refund entries, completeness matters for kind 0 only; each missing field gets its
  // own message number, so several can appear at once.
  if (kind == 0) {
    if (!given_k_personal_erst(pp->msgz_plan_term))
      add_incomplete(&ctx, "295", "MSGZ_PLAN_TERM", "vorausichtlicher Geburtstermin");
    if (!given_k_personal_erst(pp->msgz_s_frist_beg))
      add_incomplete(&ctx, "296", "MSGZ_S_FRIST_BEG", "Mutterschaftsschutzfristbeginn");
    if (!given_k_personal_erst(pp->msgz_s_frist_end))
      add_incomplete(&ctx, "297", "MSGZ_S_FRIST_END", "Mutterschaftsschutzfristende");
    if (!given_k_personal_erst(pp->msgz_t_satz))
      add_incomplete(&ctx, "298", "MSGZ_T_SATZ", "täglicher Zuschuss Mutterschaftsgeld");
    if (!given_k_personal_erst(pp->msgz_brutto))
      add_incomplete(&ctx, "299", "MSGZ_BRUTTO",
                     "durchschnittliche Bruttobasis Mutterschaftsgeld ");
    if (!given_k_personal_erst(pp->msgz_netto))
      add_incomplete(&ctx, "300", "MSGZ_NETTO", "durchschnittliche Nettobasis Mutterschaftsgeld");
  }
  if (!is_k_personal_erst(pp->sex, "W"))
    ctx.add("F", "433", "ERST_LIST:ERST",
            "Bei Personen männlichen Geschlechts, ist der @Antrag auf Zuschuss zum "
            "Mutterschaftsgeld@ unzulässig.");
  int plan = day_index(pp->msgz_plan_term), beg = day_index(pp->msgz_s_frist_beg),
      end = day_index(pp->msgz_s_frist_end);
  // The expected date may fall on either end of the protection period. With indexes 100 for the
  // start and 198 for the end, 100, 142 and 198 pass, while 99 and 199 give the warning. If all
  // three dates are empty, all are -1 and nothing is reported; if only the expected date is empty,
  // its -1 lies before the start and the warning appears.
  if (plan < beg || end < plan || end < beg) {
    ke_xml_k_locator(ctx.loc, path, "%s", "MSGZ_PLAN_TERM");
    ke_xml_k_msg_add(ctx.msgs, "W", "294", ctx.loc,
                     "Der @voraussichtliche Geburtstermin@ %s sollte innerhalb der Schutzfrist "
                     "von %s bis %s liegen, sofern vor Beginn keine Elternzeit oder eine "
                     "Frühgeburt vorliegt.Bitte überprüfen Sie.",
                     ke_xml_k_esc(pp->msgz_plan_term), ke_xml_k_esc(pp->msgz_s_frist_beg),
                     ke_xml_k_esc(pp->msgz_s_frist_end));
  }
  // Runs even after the messages on missing amounts, because an absent gross or net makes the
  // comparison false.
  if (net_above_gross(pp->msgz_brutto, pp->msgz_netto)) {
    ke_xml_k_locator(ctx.loc, path, "%s", "MSGZ_BRUTTO");
    ke_xml_k_msg_add(ctx.msgs, "F", "339", ctx.loc,
                     "Der @Bruttobetrag@ (%s EUR) muss darf nicht kleiner als der Nettobetrag "
                     "(%s EUR) sein.",
                     ke_xml_k_esc(pp->msgz_brutto), ke_xml_k_esc(pp->msgz_netto));
  }
  return 0;
}
