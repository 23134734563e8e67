#pragma once
// The field dependencies of the two social-insurance pages as plain
// functions over a scratch employee record: which inputs the person group,
// the KV key, the children flag and the minimum-allowance flag leave
// enabled, and the fields a change of person group, KV key, minimum
// allowance or multiple employment changes with it. The pages write their
// widgets into a scratch record, call these, and fill the widgets back from
// it when the user agrees.

#include <string>

struct l_xml2_el_personal;
struct mx_const;

// Enabled states of the dependent inputs of the first social-insurance page.
struct tevqKesaPersSvStates {
  bool gz = true;        // "Übergangsbereich:"
  bool kv = true;        // KV key
  bool rv = true;        // RV key
  bool av = true;        // AV key
  bool pv = true;        // PV key
  bool sz = true;        // "Selbstzahler" and "Zuschuss nach Entgelt"
  bool priv = true;      // private KV and PV contributions, "ohne Krankentagegeld"
  bool minvors = true;   // "Mindestpauschale"
  bool pkvBasis = true;  // "Basissicherung (KV+PV):"
  bool kk2 = false;      // "Krankenkasse eAU:"
  bool anzKinder = true; // children count with its label
  bool dm = true;        // "keine Sofortmeldung bei vorläufiger Abrechnung erstellen"
  bool dmUncheck = false;   // the immediate-report flag is to be unchecked
  int minvorsCheck = -1;    // -1 leave "Mindestpauschale", 0 uncheck, 1 check
};

// The stored texts of the contribution keys that the rules compare with.
#define KE_SV_KEIN_BEITRAG "kein Beitrag"
#define KE_SV_KV_ERST_PKV "Erstattung private Krankenvers."
#define KE_SV_KV_FREIW "freiwillig gesetzl. Versichert."
#define KE_SV_RV_ERST "Erstattung Rentenversicherung"

// False for the person groups that may not use the transitional zone (102,
// 107, 109, 110, 121, 122, 123).
bool tevqKesaPersSvPgrpAllowsGz(int pgrp);

// The states for the record's person group, KV key, children flag and
// minimum-allowance flag.
tevqKesaPersSvStates tevqKesaPersSvControls(const l_xml2_el_personal *p);

// The cascades: each changes the record as the rule says and appends the
// name of every changed field to *names (", " between, at most 511
// characters); the result is the number of fields changed.
// Person group changed (the record holds the new group).
int tevqKesaPersSvCascadePgrp(l_xml2_el_personal *p, std::string *names);
// KV key changed.
int tevqKesaPersSvCascadeKv(l_xml2_el_personal *p, std::string *names);
// "Mindestpauschale" checked.
int tevqKesaPersSvCascadeMinvors(l_xml2_el_personal *p, std::string *names);
// "Mehrfachbeschäftigung" clicked (second page).
int tevqKesaPersSv2CascadeMfb(l_xml2_el_personal *p, std::string *names);

// A record text counts as set when it is not null and not empty; an amount
// as zero when it is unset or compares equal to 0.
bool tevqKesaPersSvIsSet(const char *v);
bool tevqKesaPersSvIsZeroAmount(const char *v);

// The contribution keys (the leading digits of the KV, RV, AV and PV items)
// that a new employee of the person group takes first: keys the year's
// published combinations allow for the group. A mini-jobber (109) pays the
// flat health contribution and, from 2013 on, the full pension contribution
// (6100; 6500 before, when the exemption was the rule); a short-term
// employee (110) pays none (0000). Otherwise each key is the full one where
// the group allows it, else the first other one the group allows (the
// reduced health key of a pensioner, the agricultural ones), else none.
// False when the year's table has no row for the group (the keys stay as
// they are).
struct tevqKesaPersSvKeys {
  int kv = 1, rv = 1, av = 1, pv = 1;
};
bool tevqKesaPersSvGroupKeys(int pgrp, int year, const mx_const *pc, tevqKesaPersSvKeys *keys);
