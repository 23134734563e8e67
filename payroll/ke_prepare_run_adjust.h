#pragma once
// Changes a run makes to the files of the current period because the rules
// of the time ask for it: the energy-price allowance of 09/2022 (wage type
// 634, 300.00, generated for every employee marked FL_EPP) and its removal
// before a further run, and the status of the eAU queries, which travel to
// the service inside the employee records ("0" Neu -> "1" Neu (Gesendet),
// "3" Stornieren -> "4" Stornieren (Gesendet)).
//
// Results: 0 success, 1 failure with lines pushed; files written before a
// failure keep their changes.

struct keRunEnv;
struct l_xml2_el_personal;
struct tev_el_estack;
class tevqKesaIf;

// Wage type, amount and period of the allowance.
#define KE_EPP_LA "634"
#define KE_EPP_BETRAG "300.00"
constexpr int KE_EPP_YEAR = 2022;
constexpr int KE_EPP_MO = 9;

// Only for 09/2022 (another period is a programming error).
int keRunAddEpp(const keRunEnv &env, tev_el_estack *estack);
// Nothing for any other period than 09/2022.
int keRunCleanupEppGen(const keRunEnv &env, tev_el_estack *estack);
// Every employee file of the period: the queries of employees not deleted
// are marked as sent.
int keRunSetEauStat(const keRunEnv &env, tev_el_estack *estack);

// After a run was handed over: every A1 application of the period's
// employees is marked as sent (FL_SEND "on"); files change only where a mark
// was missing.
int keRunMarkA1Send(const keRunEnv &env, tev_el_estack *estack);

// The status change of one record in memory; the number of queries changed.
// path (may be null) and env name the file in the log lines.
int keEauMarkSent(l_xml2_el_personal *p, const keRunEnv *env, const char *path);
// Whether runs of period (year, mo) mark the eAU queries as sent.
bool keEauMarkedByRun(int year, int mo);

int kePrepareRunAddEpp(tevqKesaIf *kesa);
int kePrepareCleanupEppGen(tevqKesaIf *kesa);
int kePrepareRunSetEauStat(tevqKesaIf *kesa);
