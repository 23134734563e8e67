/*
 * Decides from an employee record which social-insurance inputs are open, and adjusts the fields
 * that depend on a changed one. tevqKesaPersSvControls only reads the record, while the cascades
 * write to it. They add up the results of small helpers that first test whether a field has to
 * change, then set it and note its name, so a second run on the same record changes nothing. The
 * new group or key must be in the record before its cascade runs. tevqKesaPersSvGroupKeys works
 * without a record and picks starting keys from the year's table.
 */
#include "tevqKesaPersSvRules.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "mx_const.h"
#include "mx_const_pgrp_svs_anl16_xgen.h"
#include "tev_num.h"

namespace {

bool svRulesIs(const char *v, const char *text) { return v && ke_xml_same_text(v, text); }

// Needs a group in the record, since atoi may not be given null; tevqKesaPersSvControls tests for
// one before it calls this.
int svRulesGroup(const l_xml2_el_personal *p) { return atoi(p->pgrp); }

void svRulesNote(std::string *names, const char *name) {
  if (!names) return;
  std::string next = names->empty() ? std::string(name) : *names + ", " + name;
  // Once the list has 511 characters, later names are cut off entirely, but the callers still
  // count their fields.
  if (next.size() > 511) next.resize(511);
  *names = next;
}

// Sets the key to "kein Beitrag" unless it holds that already.
int svRulesNoContribution(char **field, const char *name, std::string *names) {
  if (svRulesIs(*field, KE_SV_KEIN_BEITRAG)) return 0;
  ke_xml_set_text(field, KE_SV_KEIN_BEITRAG);
  svRulesNote(names, name);
  return 1;
}

int svRulesEmptyAmount(char **field, const char *name, std::string *names) {
  // An amount such as "0.00" already counts as empty: it keeps its text and is not reported as
  // changed.
  if (tevqKesaPersSvIsZeroAmount(*field)) return 0;
  ke_xml_set_text(field, nullptr);
  svRulesNote(names, name);
  return 1;
}

int svRulesUncheck(char **field, const char *name, std::string *names) {
  // Only "on" counts as checked; a null or other text stays as it is and does not become "off".
  if (!svRulesIs(*field, "on")) return 0;
  ke_xml_set_text(field, "off");
  svRulesNote(names, name);
  return 1;
}

int svRulesPrivateAmounts(l_xml2_el_personal *p, std::string *names) {
  return svRulesEmptyAmount(&p->kv_freiw, "Privater Krankenversicherungsbeitrag", names) +
         svRulesEmptyAmount(&p->pv_erst, "Privater Pflegeversicherungsbeitrag", names);
}

int svRulesVoluntary(l_xml2_el_personal *p, std::string *names) {
  return svRulesUncheck(&p->fl_kv_sz, "Selbstzahler (freiw.gesetzl.Versicherung)", names) +
         svRulesUncheck(&p->fl_kvpv_zusch_entgelt,
                        "Beitragszuschuss nach Entgelt (freiw.gesetzl.Versicherung)", names);
}

// The minimum allowance and the basic cover stay only for a private
// insurance refund, or for group 999 without KV contribution.
int svRulesMinimum(l_xml2_el_personal *p, std::string *names) {
  if (svRulesIs(p->kv, KE_SV_KV_ERST_PKV)) return 0;
  if (svRulesIs(p->kv, KE_SV_KEIN_BEITRAG) && svRulesGroup(p) == 999) return 0;
  return svRulesUncheck(&p->fl_pkv_minvors, "PKV Mindestvorsorgepauschale", names) +
         svRulesEmptyAmount(&p->pkv_basis, "PKV Basissicherung", names);
}

}  // namespace

bool tevqKesaPersSvIsSet(const char *v) { return v && *v; }

bool tevqKesaPersSvIsZeroAmount(const char *v) {
  return !tevqKesaPersSvIsSet(v) || tev_dbl_equal(atof(v), 0.0);
}

bool tevqKesaPersSvPgrpAllowsGz(int pgrp) {
  switch (pgrp) {
    case 102:
    case 107:
    case 109:
    case 110:
    case 121:
    case 122:
    case 123:
      return false;
    default:
      return true;
  }
}

tevqKesaPersSvStates tevqKesaPersSvControls(const l_xml2_el_personal *p) {
  tevqKesaPersSvStates s;
  if (!p) return s;
  const bool hasPgrp = tevqKesaPersSvIsSet(p->pgrp);
  const int g = hasPgrp ? svRulesGroup(p) : 0;
  if (hasPgrp) {
    if (!tevqKesaPersSvPgrpAllowsGz(g)) s.gz = false;
    if (g == 110) s.kv = s.rv = false;
    if (g == 109 || g == 110) {
      s.pv = s.av = false;
      s.kk2 = true;
    }
    if (g == 990 || g == 999) {
      s.dm = false;
      s.dmUncheck = true;
    }
  }
  const bool hasKv = tevqKesaPersSvIsSet(p->kv);
  if (hasKv) {
    // A private insurance refund leaves the private amounts open and closes the PV key; any other
    // key does the reverse. Without a KV key neither is closed here.
    if (!svRulesIs(p->kv, KE_SV_KV_ERST_PKV))
      s.priv = false;
    else
      s.pv = false;
    if (!svRulesIs(p->kv, KE_SV_KV_FREIW)) s.sz = false;
  }
  if (hasPgrp && hasKv) {
    // Group 999 with "kein Beitrag" opens the minimum allowance, and the basic cover only while
    // that allowance is not "on". With a private refund the basic cover is open and the allowance
    // is closed.
    s.minvors = svRulesIs(p->kv, KE_SV_KEIN_BEITRAG) && g == 999;
    const bool minvorsOpen = s.minvors && !svRulesIs(p->fl_pkv_minvors, "on");
    s.pkvBasis = svRulesIs(p->kv, KE_SV_KV_ERST_PKV) || minvorsOpen;
    // A closed allowance still gets a value: 1 for a private refund without a basic cover, 0 once
    // pkv_basis holds a text or for any other key. When it is open, minvorsCheck stays -1 and the
    // user's choice stands.
    if (!s.minvors)
      s.minvorsCheck =
          svRulesIs(p->kv, KE_SV_KV_ERST_PKV) && !tevqKesaPersSvIsSet(p->pkv_basis) ? 1 : 0;
  }
  s.anzKinder = svRulesIs(p->pv_kz_k, "on");
  return s;
}

int tevqKesaPersSvCascadePgrp(l_xml2_el_personal *p, std::string *names) {
  const int g = svRulesGroup(p);
  int n = 0;
  // This has to come before svRulesMinimum below, which judges by the KV key that is set here.
  if (g == 110) {
    n += svRulesNoContribution(&p->kv, "Krankenversicherung", names);
    n += svRulesNoContribution(&p->rv, "Rentenversicherung", names);
    n += svRulesPrivateAmounts(p, names);
    n += svRulesVoluntary(p, names);
  }
  if (g == 109 || g == 110) {
    n += svRulesNoContribution(&p->av, "Arbeitslosenversicherung", names);
    n += svRulesNoContribution(&p->pv, "Pflegeversicherung", names);
  } else if (tevqKesaPersSvIsSet(p->kk2)) {
    ke_xml_set_text(&p->kk2, nullptr);
    svRulesNote(names, "Krankenkasse eAU");
    ++n;
  }
  n += svRulesMinimum(p, names);
  // A flag that is unset or reads as 0 is left alone, so only a real change is reported.
  if (!tevqKesaPersSvPgrpAllowsGz(g) && tevqKesaPersSvIsSet(p->kz_gz) && atoi(p->kz_gz) != 0) {
    ke_xml_set_text(&p->kz_gz, "0");
    svRulesNote(names, "Gleitzone");
    ++n;
  }
  return n;
}

int tevqKesaPersSvCascadeKv(l_xml2_el_personal *p, std::string *names) {
  int n = 0;
  // Changing to a private refund keeps the private amounts and ends the PV contribution; changing
  // to another key empties the amounts and leaves PV as it is.
  if (!svRulesIs(p->kv, KE_SV_KV_ERST_PKV))
    n += svRulesPrivateAmounts(p, names);
  else
    n += svRulesNoContribution(&p->pv, "Pflegeversicherung", names);
  if (!svRulesIs(p->kv, KE_SV_KV_FREIW)) n += svRulesVoluntary(p, names);
  n += svRulesMinimum(p, names);
  return n;
}

int tevqKesaPersSvCascadeMinvors(l_xml2_el_personal *p, std::string *names) {
  // Unchecking the allowance changes nothing; only checking it empties the basic cover, as the two
  // exclude each other.
  if (!svRulesIs(p->fl_pkv_minvors, "on")) return 0;
  return svRulesEmptyAmount(&p->pkv_basis, "PKV Basissicherung", names);
}

int tevqKesaPersSv2CascadeMfb(l_xml2_el_personal *p, std::string *names) {
  if (svRulesIs(p->kz_mfb, "on")) return 0;
  return svRulesEmptyAmount(&p->gz_fremd, "Fremdentgelt", names);
}

namespace {

// The first of the preferred digits that allowed holds; 0 when none.
int svRulesFirstAllowed(const char *allowed, const char *preferred) {
  // The order of preferred decides, not that of allowed: with "31" allowed and "13" preferred the
  // result is 1.
  for (const char *d = preferred; *d; ++d)
    if (allowed && strchr(allowed, *d)) return *d - '0';
  return 0;
}

}  // namespace

bool tevqKesaPersSvGroupKeys(int pgrp, int year, const mx_const *pc, tevqKesaPersSvKeys *keys) {
  if (!pc || !keys) return false;
  const std::string id = std::to_string(pgrp);
  const mx_const_pgrp_svs_anl16 *row = mx_const_pgrp_svs_anl16_lookup(pc->pgrp_svs_anl16_list,
                                                                      id.c_str());
  // Group 109 needs its row as well, although its keys are fixed and not read from it.
  if (!row) return false;
  if (pgrp == 109) {
    *keys = {6, year >= 2013 ? 1 : 5, 0, 0};
    return true;
  }
  // KV: general, reduced, the agricultural keys; RV: full, half; AV and PV:
  // full, half. The flat keys belong to the mini-jobber, the voluntary
  // health key to a choice of the employee.
  keys->kv = svRulesFirstAllowed(row->val_kv, "1345");
  keys->rv = svRulesFirstAllowed(row->val_rv, "13");
  keys->av = svRulesFirstAllowed(row->val_av, "12");
  keys->pv = svRulesFirstAllowed(row->val_pv, "12");
  return true;
}
