/*
 * Turns a flat change protocol into ordered calls on a sink. keDiffProtOrder collects the lines,
 * brings an employee's sections together and drops employee sections without a change.
 * keDiffProtWalk then goes over the result once as a state machine, keeping names, change kind and
 * open group between lines because one call to the sink often needs several lines. The vectors
 * hold pointers into the protocol, which therefore must outlive them.
 */
#include "ke_diff_prot_walk.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ke_cmp_file.h"
#include "ke_firma_code_text.h"
#include "ke_number_shown.h"
#include "ke_personal_code_text.h"
#include "ke_xml_firma_kk.h"
#include "ke_xml_firma.h"
#include "ke_xml_firma_lists.h"
#include "mx_const.h"
#include "mx_const_deuv_svm_desc_xgen.h"
#include "mx_val_xgen.h"
#include "mx_ufz.h"
#include "tev_mem.h"
#include "tev_xml2_diff_prot.h"
#include "tevqKesaIf.h"

const char *const KE_DIFF_PROT_NO_ABSENCE = "...............................";

namespace {

using El = tev_xml2_diff_prot_el;

// A null a equals nothing, so optional fields of a line can be passed as they are; b must not be
// null.
bool is_diff_prot_walk(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }
bool startsWith(const char *a, const char *prefix) {
  return a && std::strncmp(a, prefix, std::strlen(prefix)) == 0;
}
// A line without a level gives -1, neither a section start nor a level-1 field; text that is no
// number gives 0 and counts as a section start.
int level(const El *el) { return el->level ? std::atoi(el->level) : -1; }
bool isL0(const El *el) { return level(el) == 0; }
bool isRecalcName(const char *name) {
  return startsWith(name, "Personal Nachberechnung") || startsWith(name, "Personal Neuberechnung");
}
std::string str(const char *s) { return s ? std::string(s) : std::string(); }

bool isListCaption(const char *name) {
  static const char *const captions[] = {
      "Umsätze", "Urlaubs/Fehlzeiten", "Lohnarten", "Krankenkassen", "Finanzamt", "Vortragswerte",
      "Kostenstellen", "Personalgruppen", "Berufsgenossenschaften",
      "Berufsständische Versorgungseinrichtungen", "Buchungsbeleg"};
  for (const char *c : captions)
    if (is_diff_prot_walk(name, c)) return true;
  return false;
}

// Employee sections are left out of the protocol of months above 12 (the
// run's rule, keDiffProtSkip13Plus).
keDiffProtLines collect(const struct tev_xml2_diff_prot *prot, int mo) {
  keDiffProtLines out;
  if (!prot) return out;
  for (xml2_list *lp = prot->el_list; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    // The check gets the cursor by address and may move it; the loop's own step then goes on from
    // wherever it stands, so it must not be left null.
    if (keDiffProtSkip13Plus(&lp, mo)) continue;
    out.push_back(static_cast<const El *>(lp->v));
  }
  return out;
}

// Every further section of an employee follows the employee's first section
// (each section once, whatever the order of the protocol).
keDiffProtLines groupByPnr(const keDiffProtLines &in) {
  struct Section {
    size_t begin, end;
    const char *pnr;
  };
  std::vector<Section> sections;
  for (size_t i = 0; i < in.size(); ++i) {
    // The first line opens a section even when its level is not 0, so back() below has an element.
    if (i == 0 || isL0(in[i])) sections.push_back({i, i, nullptr});
    Section &s = sections.back();
    s.end = i + 1;
    if (!s.pnr && level(in[i]) == 1 && is_diff_prot_walk(in[i]->name, "Personalnummer") && in[i]->val_new)
      s.pnr = in[i]->val_new;
  }
  keDiffProtLines out;
  std::vector<bool> done(sections.size(), false);
  auto take = [&](size_t k) {
    done[k] = true;
    out.insert(out.end(), in.begin() + sections[k].begin, in.begin() + sections[k].end);
  };
  // Sections of employees 1, 2, 1 come out as first, third, second: k = 0 takes itself and then j
  // = 2, k = 1 takes the second, and k = 2 is already done. A section without a number is copied
  // in its turn and attracts no other.
  for (size_t k = 0; k < sections.size(); ++k) {
    if (done[k]) continue;
    take(k);
    if (!sections[k].pnr) continue;
    for (size_t j = k + 1; j < sections.size(); ++j)
      if (!done[j] && is_diff_prot_walk(sections[j].pnr, sections[k].pnr)) take(j);
  }
  return out;
}

// Absence months without an absence are left out; the list headline stands
// only above a month that is shown.
keDiffProtLines absencesOnly(const keDiffProtLines &in) {
  keDiffProtLines out;
  // The headline waits here until a month below it is shown; the next level-0 or level-1 line
  // discards it.
  const El *pendingList = nullptr;
  for (size_t i = 0; i < in.size(); ++i) {
    const El *el = in[i];
    int lv = level(el);
    if (lv == 1 && is_diff_prot_walk(el->name, "Urlaubs/Fehlzeiten")) {
      pendingList = el;
      continue;
    }
    if (lv == 0 || lv == 1) {
      pendingList = nullptr;
      out.push_back(el);
      continue;
    }
    if (lv == 2 && is_diff_prot_walk(el->name, "Urlaubs/Fehlzeit") && is_diff_prot_walk(el->fl_hd, "1")) {
      // The month's head takes along the lines deeper than level 2 that follow it, so end stands
      // on the first line outside the month.
      size_t end = i + 1;
      const El *days = nullptr;
      for (; end < in.size() && level(in[end]) > 2; ++end)
        if (is_diff_prot_walk(in[end]->name, "Tage")) days = in[end];
      // A month without a day line, or whose day line has no new value, is shown; only a new value
      // of exactly 31 dots hides it.
      bool shown = !(days && is_diff_prot_walk(days->val_new, KE_DIFF_PROT_NO_ABSENCE));
      if (shown) {
        if (pendingList) out.push_back(pendingList);
        pendingList = nullptr;
        out.insert(out.end(), in.begin() + i, in.begin() + end);
      }
      i = end - 1;
      continue;
    }
    out.push_back(el);
  }
  return out;
}

// Employee sections that hold only the key and the two name lines. A name
// line with a former value is a change (a changed surname alone also gives
// three lines), so such a section stays.
keDiffProtLines dropEmpty(const keDiffProtLines &in) {
  keDiffProtLines out;
  auto personal = [](const El *el) { return isL0(el) && is_diff_prot_walk(el->name, "Personal"); };
  auto unchanged = [](const El *el) { return !isL0(el) && !el->val_old; };
  for (size_t i = 0; i < in.size(); ++i) {
    // Four lines go: the head and three lines without a former value, if the next "Personal" head
    // or the end follows directly. A recalculation right behind keeps the employee, as its head
    // has another name. The size is tested before in[i + 4] is read.
    if (personal(in[i]) && i + 3 < in.size() && unchanged(in[i + 1]) && unchanged(in[i + 2]) &&
        unchanged(in[i + 3]) && (i + 4 == in.size() || personal(in[i + 4]))) {
      i += 3;
      continue;
    }
    out.push_back(in[i]);
  }
  return out;
}

const char *onOff(const char *v) {
  if (is_diff_prot_walk(v, "off")) return "nein";
  if (is_diff_prot_walk(v, "on")) return "ja";
  return v;
}

// A company value the record stores as a code, as the clerk reads it: the
// code with its meaning ("1 (U1 und U2)", "171-01 (Kommanditgesellschaft)"),
// the working days by their names. Other values as they stand.
std::string companyValue(const keDiffProtEnv &env, const char *name, const char *value) {
  const std::string v = str(value);
  if (is_diff_prot_walk(name, "Werktage")) return ke_firma_werktage_text(value);
  const char *meaning = nullptr;
  if (is_diff_prot_walk(name, "Umlage")) meaning = ke_firma_code_text(ke_firma_kz_uml, value);
  if (is_diff_prot_walk(name, "Rechtsform") && env.mxConst)
    for (xml2_list *l = env.mxConst->dsbd_rf_list; l && !meaning; l = l->next) {
      const auto *rf = static_cast<const mx_const_dsbd_rf *>(l->v);
      if (rf && is_diff_prot_walk(rf->rf, v.c_str()) && rf->auswahl_lang && *rf->auswahl_lang)
        meaning = rf->auswahl_lang;
    }
  return meaning ? v + " (" + meaning + ")" : v;
}

// The text of a value of the constants' list whose id is the number value
// ("000": the nationality 0); null when value is no number or not listed.
const char *listedText(xml2_list *list, const char *value) {
  // Only digits get as far as atoi, so "12a" is not looked up as 12, while "000" becomes 0.
  if (!value || !*value || std::strspn(value, "0123456789") != std::strlen(value)) return nullptr;
  const mx_val *v = mx_val_lookup(list, std::atoi(value));
  return v && v->val && *v->val ? v->val : nullptr;
}

// An employee value the record stores as a code, as the employee window
// shows it: the code with its meaning ("1 (Steuerklasse I)", "000
// (deutsch)"); a contribution group, which the record stores as its text,
// with its key ("1 (allgemeiner Beitrag)"). Other values as they stand.
std::string personValue(const keDiffProtEnv &env, const char *name, const char *value) {
  const std::string v = str(value);
  struct Coded {
    const char *name;
    const char *const (*table)[2];
  };
  static const Coded coded[] = {{"Steuerklasse", ke_personal_stkl},
                                {"Kennzeichen ELSTAM", ke_personal_kz_elstam},
                                {"DEÜV Statuskennzeichen", ke_personal_deuv_status_kz},
                                {"Kennzeichen Gleitzone", ke_personal_kz_gz}};
  std::string meaning;
  for (const Coded &c : coded)
    if (is_diff_prot_walk(name, c.name))
      if (const char *t = ke_personal_code_text(c.table, value)) meaning = t;
  const mx_const_deuv_svm_desc *svm = env.mxConst ? env.mxConst->deuv_svm_desc : nullptr;
  if (svm && is_diff_prot_walk(name, "Nationalität"))
    if (const char *t = listedText(svm->lkz_list, value)) meaning = t;
  if (svm && is_diff_prot_walk(name, "Personengruppenschlüssel"))
    if (const char *t = listedText(svm->pgrp_list, value)) {
      meaning = t;
      // The list text can hold a line break written as the two characters backslash and n; each
      // pair becomes one space.
      for (size_t at; (at = meaning.find("\\n")) != std::string::npos;) meaning.replace(at, 2, " ");
    }
  if (env.kkText && (is_diff_prot_walk(name, "Krankenkasse") ||
                     is_diff_prot_walk(name, "Krankenkasse eAU") ||
                     is_diff_prot_walk(name, "Pflichtkasse (Umlage)")))
    meaning = env.kkText(value);
  if (!meaning.empty()) return v + " (" + meaning + ")";
  struct Group {
    const char *name;
    const ke_personal_sv_key *keys, *older;
  };
  static const Group groups[] = {
      {"Krankenversicherung", ke_personal_sv_kv, nullptr},
      {"Rentenversicherung", ke_personal_sv_rv, ke_personal_sv_rv_before_2005},
      {"Arbeitslosenversicherung", ke_personal_sv_av, nullptr},
      {"Pflegeversicherung", ke_personal_sv_pv, nullptr}};
  for (const Group &g : groups) {
    if (!is_diff_prot_walk(name, g.name)) continue;
    // Here the record holds the text and the key is looked up, the reverse of the codes above. The
    // older table is asked only when the current one gives a negative key, so a current entry wins
    // where both know the text.
    int key = ke_personal_sv_key_of(g.keys, value);
    if (key < 0) key = ke_personal_sv_key_of(g.older, value);
    if (key >= 0) return std::to_string(key) + " (" + v + ")";
  }
  return v;
}

}  // namespace

std::string keKkText(const l_xml2_el_firma *firma, const char *nr) {
  if (!nr) return std::string();
  // Answered before the company's list is read, so 999 has this text even without a company. Other
  // numbers are compared as text: "0123" does not match "123".
  if (std::strcmp(nr, "999") == 0) return "privat/anderweitig versichert";
  for (xml2_list *lp = firma ? firma->kk_list : nullptr; lp; lp = lp->next) {
    const auto *kk = static_cast<const l_xml2_el_firma_kk *>(lp->v);
    if (kk && kk->nr && std::strcmp(kk->nr, nr) == 0) return str(kk->name);
  }
  return std::string();
}

std::string keLaText(const l_xml2_el_firma *firma, int la) {
  if (firma) {
    for (xml2_list *lp = firma->la_list; lp; lp = lp->next) {
      TEV_ASSERT(lp->v);
      auto *p = static_cast<const l_xml2_el_firma_la *>(lp->v);
      // Compared as numbers, so an entry "007" answers for 7. The company's entry is final: its
      // own 98 or 99 hides the texts below, and one without a name gives an empty text.
      if (p->la && std::atoi(p->la) == la) return str(p->name);
    }
  }
  if (la == 98) return "Bruttokürzung";
  if (la == 99) return "Fixbezug";
  return std::string();
}

keDiffProtEnv keDiffProtEnvOf(tevqKesaIf *kesa) {
  TEV_ASSERT(kesa);
  keDiffProtEnv env;
  env.year = kesa->currentYear();
  env.mo = kesa->currentMo();
  // Year and month are replaced together, so an open year is never mixed with today's month.
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 give 2024 and 3.
  if (env.year <= 0 || env.mo <= 0) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    env.year = tm.tm_year + 1900;
    env.mo = tm.tm_mon + 1;
  }
  env.mxConst = kesa->currentConst();
  const l_xml2_el_firma *firma = kesa->currentFirma();
  // Both functions keep the bare pointer to the company, so they must not be called once the
  // company is gone; a null company is allowed and leaves the built-in texts.
  env.laText = [firma](int la) { return keLaText(firma, la); };
  env.kkText = [firma](const char *nr) { return keKkText(firma, nr); };
  return env;
}

keDiffProtLines keDiffProtCollect(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot) {
  return collect(prot, env.mo);
}

keDiffProtLines keDiffProtOrder(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot,
                                bool onlyAbsences) {
  // The order of the steps counts. Grouping puts a recalculation right behind its employee, which
  // keeps dropEmpty from removing the employee's head lines. dropEmpty comes last because
  // absencesOnly can reduce a section to those four lines: an employee with nothing but months of
  // dots then disappears.
  keDiffProtLines lines = groupByPnr(collect(prot, env.mo));
  if (onlyAbsences) lines = absencesOnly(lines);
  return dropEmpty(lines);
}

void keDiffProtWalk(const keDiffProtEnv &env, const keDiffProtLines &lines,
                    const keDiffProtWalkOpt &opt, keDiffProtSink &sink) {
  // kind waits until a header or the first shown line of an element takes it and is then cleared,
  // so it appears once. headerWritten and cellOpen record what the sink has been given;
  // sectionKind is 1 for an employee, 2 for the company and 0 otherwise.
  std::string pnr, pgrp, surname, firstName, fkn, firmName, kind, recalcTitle;
  std::optional<std::string> formerSurname, formerFirst;
  bool hasPgrp = false, recalc = false, headerWritten = false, cellOpen = false;
  int sectionKind = 0, year = 0, mo = 0;

  auto newPart = [&](const El *el, bool deeper) -> std::optional<std::string> {
    if (!el->val_new) return std::nullopt;
    std::string shown;
    // In a recalculation "*" stands for a value taken over from the base month. The value itself
    // is then in val_old, so it is shown here and oldPart returns an empty text instead of
    // repeating it.
    if (is_diff_prot_walk(el->val_new, "*") && recalc) {
      shown = deeper ? "von Basismonat übernommen: " : "von Basismonat übernommen:  ";
      if (el->val_old) shown += onOff(el->val_old);
    } else if (is_diff_prot_walk(el->val_new, "off") || is_diff_prot_walk(el->val_new, "on")) {
      shown = onOff(el->val_new);
    } else if (!deeper && sectionKind == 2) {
      shown = companyValue(env, el->name, el->val_new);
    } else if (!deeper && (sectionKind == 1 || recalc)) {
      shown = personValue(env, el->name, el->val_new);
    } else if (!(deeper && opt.specialFields && is_diff_prot_walk(el->name, "Andruck Lohnvorgabeliste"))) {
      shown = el->val_new;
    }
    if (deeper && opt.specialFields && is_diff_prot_walk(el->name, "Lohnart") && env.laText)
      shown += " (" + env.laText(std::atoi(el->val_new)) + ")";
    return shown;
  };
  // No value means there was no former one; an empty text means there was one that is not shown in
  // brackets. Code meanings are added at level 1 only: a former tax class 1 gives " (alt: 1
  // (Steuerklasse I))", with the leading space to follow the new value.
  auto oldPart = [&](const El *el) -> std::optional<std::string> {
    if (!el->val_old) return std::nullopt;
    if (!el->val_new || (is_diff_prot_walk(el->val_new, "*") && recalc)) return std::string();
    if (level(el) == 1 && !is_diff_prot_walk(el->val_old, "on") &&
        !is_diff_prot_walk(el->val_old, "off")) {
      if (sectionKind == 2) return " (alt: " + companyValue(env, el->name, el->val_old) + ")";
      if (sectionKind == 1 || recalc)
        return " (alt: " + personValue(env, el->name, el->val_old) + ")";
    }
    return " (alt: " + std::string(onOff(el->val_old)) + ")";
  };

  // A changed surname follows the first name in the protocol (the unchanged
  // first name heads the record); the header takes it from further on, so it
  // names the employee with the new surname and the former one.
  std::vector<bool> taken(lines.size(), false);
  // Stops at the next level-0 line, so a surname of another section is never taken, and marks the
  // line so that the main loop does not handle it again.
  auto takeLaterSurname = [&](size_t at) {
    for (size_t j = at + 1; j < lines.size() && !isL0(lines[j]); ++j) {
      if (level(lines[j]) != 1 || !is_diff_prot_walk(lines[j]->name, "Name")) continue;
      surname = str(lines[j]->val_new);
      if (lines[j]->val_old) formerSurname = lines[j]->val_old;
      taken[j] = true;
      return;
    }
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const El *el = lines[i];
    TEV_ASSERT(el);
    if (taken[i]) continue;
    const char *name = el->name;
    if (isL0(el)) {
      // Names never carry over from the section before.
      surname.clear();
      firstName.clear();
    }
    if (is_diff_prot_walk(name, "Personal") && isL0(el)) sink.employeeSection();
    if (is_diff_prot_walk(name, "Satznr. (intern)")) continue;
    // recalc and its title stay set for the lines that follow until a line named "Firma" or
    // "Personal" comes, whatever its level.
    if (isRecalcName(name)) {
      recalc = true;
      recalcTitle = name;
    } else if (is_diff_prot_walk(name, "Firma") || is_diff_prot_walk(name, "Personal")) {
      recalc = false;
      recalcTitle.clear();
    }
    // A head line carries a change kind instead of a field value. Heads other than "Personal" and
    // "Firma", those of list elements included, set sectionKind to 0; a recalculation head leaves
    // kind and headerWritten as they were.
    if (is_diff_prot_walk(el->fl_hd, "1") && el->val_new) {
      sectionKind = is_diff_prot_walk(name, "Personal") ? 1 : is_diff_prot_walk(name, "Firma") ? 2 : 0;
      if (!isRecalcName(name)) {
        if (is_diff_prot_walk(el->val_new, "del"))
          kind = "Löschung";
        else if (is_diff_prot_walk(el->val_new, "upd"))
          kind = "Änderung";
        else if (is_diff_prot_walk(el->val_new, "ins"))
          kind = "Anlage";
        headerWritten = false;
      }
      continue;
    }
    if (level(el) == 1) {
      if (is_diff_prot_walk(name, "Personalnummer")) {
        // The numbers in the form the employee list and the main window
        // show them.
        pnr = ke_number_shown(el->val_new);
      } else if (is_diff_prot_walk(name, "Personalgruppe")) {
        pgrp = str(el->val_new);
        hasPgrp = true;
      } else if (is_diff_prot_walk(name, "Firmenkennummer")) {
        fkn = ke_number_shown(el->val_new);
      } else if (is_diff_prot_walk(name, "Name")) {
        surname = str(el->val_new);
        if (el->val_old) formerSurname = el->val_old;
      } else if (is_diff_prot_walk(name, "Vorname")) {
        // Must run before the former names are put together. If the surname changed from A to B
        // and the first name C did not, the header gets B, C and the former pair A, C; value_or
        // fills in the name that stayed.
        takeLaterSurname(i);
        firstName = str(el->val_new);
        if (el->val_old) formerFirst = el->val_old;
        std::optional<std::pair<std::string, std::string>> former;
        if (formerSurname || formerFirst)
          former = std::make_pair(formerSurname.value_or(surname), formerFirst.value_or(firstName));
        formerSurname.reset();
        formerFirst.reset();
        sink.employeeHeader(kind, pnr, surname, firstName, former,
                            recalc ? std::optional<std::string>(recalcTitle) : std::nullopt);
        kind.clear();
        headerWritten = true;
        cellOpen = false;
      } else if (is_diff_prot_walk(name, "Firma")) {
        firmName = str(el->val_new);
        sink.companyHeader(kind, fkn, firmName);
        kind.clear();
        headerWritten = true;
        cellOpen = false;
      } else if (isListCaption(name)) {
        sink.listRow(str(name), cellOpen);
        cellOpen = true;
      } else {
        // The first ordinary field of a company section that has had no "Firma" line yet brings
        // the short header, with the company number read so far.
        if (sectionKind == 2 && !headerWritten) {
          sink.shortCompanyHeader(kind, fkn);
          kind.clear();
          headerWritten = true;
          cellOpen = false;
        }
        if (!cellOpen) {
          sink.generalRow(hasPgrp ? std::optional<std::string>(pgrp) : std::nullopt);
          hasPgrp = false;
          pgrp.clear();
          cellOpen = true;
        }
        sink.level1Value(str(name), newPart(el, false), oldPart(el));
      }
      continue;
    }
    // Lines below the record, and level-0 lines without a change kind.
    bool dayLine = is_diff_prot_walk(name, "Jahr") || is_diff_prot_walk(name, "Monat") || is_diff_prot_walk(name, "Tage");
    // Year and month are kept for the day line, so they must come before it. Elements of earlier
    // years are left out: with env.year 2024, a "Jahr" of 2023 skips itself and the "Monat" and
    // "Tage" lines after it. A year without a new value counts as 0.
    if (is_diff_prot_walk(name, "Jahr")) year = el->val_new ? std::atoi(el->val_new) : 0;
    if (is_diff_prot_walk(name, "Monat")) mo = el->val_new ? std::atoi(el->val_new) : 0;
    if (dayLine && year < env.year) continue;
    if (headerWritten && !cellOpen) {
      sink.deeperRowOpen(str(name));
      cellOpen = true;
    }
    // Still pending after the lines skipped above, so the kind stands before the first line that
    // is shown.
    if (!kind.empty()) {
      sink.changeKindPrefix(kind);
      kind.clear();
    }
    if (is_diff_prot_walk(name, "Tage")) {
      // A month without day string (a deleted month) shows its change kind only.
      std::string days = str(el->val_new);
      int n = static_cast<int>(days.size());
      // The day string is cut to the month's length: 31 characters for April give 30 days. Without
      // a valid month or year only the limit of 31 holds.
      if (mo >= 1 && mo <= 12 && year > 0) n = std::min(n, mx_ufz_days_in_month(year, mo));
      n = std::min(n, 31);
      // f and l are the first and last day of a run, counted from 1, so days[l] is the day after
      // l. "UU.KK" gives 1 to 2 for U, 3 to 3 for the dot and 4 to 5 for K; onlyAbsences leaves
      // out the dot's run.
      for (int f = 1; f <= n;) {
        char c = days[f - 1];
        int l = f;
        while (l < n && days[l] == c) ++l;
        if (!(opt.onlyAbsences && c == '.')) {
          std::string absence;
          if (c != '.') {
            const char aid[2] = {c, '\0'};
            // Without the constants of the year (a period an earlier
            // version made) a day shows its code.
            const mx_const_ufz *u =
                env.mxConst ? mx_const_ufz_lookup_aid(env.mxConst->ufz_list, aid) : nullptr;
            absence = u && u->name ? std::string(u->name) : std::string("Kennzeichen ") + c;
          }
          sink.dayRange(f, l, mo, c, absence);
        }
        f = l + 1;
      }
      continue;
    }
    bool caption = !(opt.specialFields && is_diff_prot_walk(name, "Andruck Lohnvorgabeliste"));
    sink.deeperValue(str(name), caption, newPart(el, true), oldPart(el));
  }
}
