#pragma once
// The reimbursement applications and the absence calendar: the days of an
// application marked in (or cleared from) the day string of one month, the
// period proposed from a month's day string, and the maternity period
// proposed from the employee's maternity-benefit supplement.

#include <string>

struct l_xml2_el_personal;
struct mx_const;

// The kind of application ("1" illness, "2" employment ban, "3" maternity)
// as absence type; -1 for any other value.
int pers_erst_ufz_type(const char *art);

// Writes code over the days of [from, to] that lie in month/year; days of
// other months are never touched. False (nothing written) when a date is no
// date or the period does not reach into the month.
bool pers_erst_link_days(std::string &days, const char *from, const char *to, int month, int year,
                         char code);

// The first run of days of the absence type in the day string as from and
// to of month/year; false (both untouched) when no day has that type.
bool pers_erst_preset_period_from_days(const mx_const *constants, const char *days, int type,
                                       int month, int year, std::string &from, std::string &to);

// The part of the employee's protection period (MSGZ_S_FRIST_BEG to
// MSGZ_S_FRIST_END) that lies in the period month mo/year; false when the
// month lies outside it or a date is missing or no date.
bool pers_erst_preset_from_msgz(const l_xml2_el_personal *p, int mo, int year, std::string &from,
                                std::string &to);
