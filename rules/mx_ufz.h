#pragma once
// Day counting of one payroll month: social-insurance days, tax days,
// employment and absence days, holiday and continued-pay days, from the entry
// and exit dates ("dd.mm.yyyy") and the month's day-code string (one absence
// letter of the yearly constants per calendar day, index 0 for day 1).

#include "mx_ufz_hdl_xgen.h"

struct mx_const;
struct tev_el_estack;

// Days of the month; a month outside 1..12 is a broken invariant.
int mx_ufz_days_in_month(int year, int mo);

// Adds a copy of the month's day codes; 1 (and a line on the process-wide
// stack) when the month is already in the handle.
int mx_ufz_hdl_add(mx_ufz_hdl *hdl, int year, int mo, const char *days);
// Other spelling of mx_ufz_hdl_add used by the record screens.
inline int mx_ufz_hdl_add0(mx_ufz_hdl *hdl, int year, int mo, const char *days) {
  return mx_ufz_hdl_add(hdl, year, mo, days);
}
mx_ufz_hdl_el *mx_ufz_hdl_el_lookup(mx_ufz_hdl_el *first, int year, int mo);
const char *mx_ufz_hdl_days(const mx_ufz_hdl *hdl, int year, int mo);
// The codes of the months before (year, mo), newest day first, the month right
// before counted as 31 days; the look-back stops at a month that is not in the
// handle or is stored without codes (null or empty: no absences). NULL when
// nothing was collected or a stored non-empty string is shorter than its month
// (then a line on the process-wide stack). Valid until the next call in the
// same thread.
const char *mx_ufz_hdl_days_before(const mx_ufz_hdl *hdl, int year, int mo);

// Social-insurance days 0..30, or -1 (entry date missing, stored day codes
// shorter than their month). A month stored as null or as an empty string has
// no absences.
int mx_ufz_sv_tage3(const mx_const *constants, int year, int mo, const char *eintr,
                    const char *austr, const mx_ufz_hdl *hdl, int fl_keep, int fl_drop,
                    tev_el_estack *estack);
int mx_ufz_sv_tage2(const mx_const *constants, int year, int mo, const char *eintr,
                    const char *austr, const mx_ufz_hdl *hdl, int fl_keep,
                    tev_el_estack *estack);
int mx_ufz_sv_tage(const mx_const *constants, int year, int mo, const char *eintr,
                   const char *austr, const char *days, tev_el_estack *estack);
// Tax days, or -1.
int mx_ufz_st_tage(const mx_const *constants, int year, int mo, const char *eintr,
                   const char *austr, const char *days, tev_el_estack *estack);

// Calendar days of employment in the month and the absence days among the
// codes from the first employed day on; 0, or 1 when the entry date is missing.
int mx_ufz_fz_tage(const mx_const *constants, int fl_ban, int year, int mo,
                   const char *eintr, const char *austr, const char *days,
                   int *besch_tage, int *fz_tage, tev_el_estack *estack);
int mx_ufz_fz_tage0(const mx_const *constants, int year, int mo, const char *eintr,
                    const char *austr, const char *days, int *besch_tage, int *fz_tage,
                    tev_el_estack *estack);

// Whole days of id_whole plus half days of id_half in the string; 1 when a
// letter names no absence type.
int mx_ufz_misc_tage(const mx_const *constants, const char *days, double *out,
                     int id_whole, int id_half, tev_el_estack *estack);
int mx_ufz_url_tage(const mx_const *constants, const char *days, double *out,
                    tev_el_estack *estack);
int mx_lfz_url_tage(const mx_const *constants, const char *days, double *out,
                    tev_el_estack *estack);

int mx_ufz_aid2id(const mx_const *constants, char aid);
const char *mx_ufz_id2aid(const mx_const *constants, int id);

// What a selection of absence types shows for one: its short name, or its
// name where it has none (the type of the days without absence, "keine
// Fehlzeit"), else an empty text.
const char *mx_ufz_shown_name(const struct mx_const_ufz *type);

// The letters of the absence types with the given ids, in order, into buf;
// ids without a type (or without a letter) in this year's constants are left
// out. Returns the number of letters.
int mx_ufz_ids2aids(const mx_const *constants, const int *ids, int count, char *buf,
                    int size);

int mx_ufz_aid_in_set1(const mx_const *constants, char aid);
int mx_ufz_aid_in_set2(const mx_const *constants, char aid);
int mx_ufz_aid_in_set3(const mx_const *constants, char aid);
int mx_ufz_aid_in_any_set(const mx_const *constants, char aid);
