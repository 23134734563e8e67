#pragma once
// Which value of the yearly constants holds in a month and in a federal state.

#include "mx_const.h"

// The entry of a value-by-month list that holds in the month: the greatest
// VALID_FROM not after the month (the earlier entry among equals); null when
// every entry starts later.
mx_const_val_mo *mx_const_val_mo_find(xml2_list *lp, int month);
// D_VAL of that entry; 0.0 with *out 1 when none holds (*out 0 otherwise).
double mx_const_val_mo_get(int month, xml2_list *lp, int *out);

double mx_const_bbg_rvav(const mx_const *pc, const mx_const_bula *p_bula);
double mx_const_p_pv(const mx_const *pc, const mx_const_bula *p_bula, int month, int fl_employee);
double mx_const_p_pv_ohnekinderzuschlag(const mx_const *pc, int month);
double mx_const_p_kv(const mx_const *pc, int month, int kv_group);
double mx_const_avg_p_kv(const mx_const *pc, int month, int *out);
// The special health contribution (employee alone) in the month: the
// value-by-month P_KV_ZUSATZ_LIST where the document has one, else the
// yearly P_KV_ZUSATZ.
double mx_const_p_kv_zusatz(const mx_const *pc, int month);
double mx_const_avg_p_kv_zb(const mx_const *pc, int month, int *out);
double mx_const_p_gf_kv(const mx_const *pc, int month, int *out);
double mx_const_p_gf_rv(const mx_const *pc, int month, int *out);
double mx_const_gz_faktor_f(const mx_const *pc, int month, int *out);
double mx_const_gz_max(const mx_const *pc, int month, int *out);
double mx_const_gz_min(const mx_const *pc, int month, int *out);

// A state's church-tax relation completed from the common definitions. The
// result is kept until the next call; the caller copies what it keeps.
const mx_const_rel *mx_const_rel_lookup(const mx_const *pc, const mx_const_rel *pr);

// Name of the holiday on day.month in the state named bula_name ("" for a
// holiday without name), or null when the day is no holiday there.
const char *mx_const_holiday_name(const mx_const *pc, const char *bula_name, int day, int month);
