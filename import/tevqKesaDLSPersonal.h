#pragma once
// The fields of a new employee record from a DLS export: the employee's line
// of the employee table, its latest social-insurance line, its payroll lines
// of the export's latest period (fixed wage types) and the company as the
// import completed it.

#include <vector>

#include "tevqKesaDLSLa.h"

class tevqKesaDLSTable;
struct l_xml2_el_firma;
struct l_xml2_el_personal;
struct mx_const;
struct tev_xml2_cel_banken;

struct tevqKesaDLSPersonalSource {
  const tevqKesaDLSTable *an = nullptr;    // employee table
  int anRow = -1;                          // the employee's line
  const tevqKesaDLSTable *sv = nullptr;    // social-insurance table
  int svRow = -1;                          // latest line, -1: none
  const tevqKesaDLSTable *laab = nullptr;  // payroll lines (may be null)
  int exportPnr = 0;                       // personnel number in the export
  int latestPeriod = 0;                    // the export's latest payroll period
  const std::vector<tevqKesaDLSLa> *laList = nullptr;
  const l_xml2_el_firma *firma = nullptr;  // the current company
  const mx_const *constants = nullptr;     // payroll constants of the year (may be null)
  const tev_xml2_cel_banken *banken = nullptr;  // bank list (may be null)
  int year = 0, mo = 0;                    // current payroll period
};

// Fills p (made by personalNewDefault, PNR set) from the source.
void tevqKesaDLSPersonalFill(l_xml2_el_personal *p, const tevqKesaDLSPersonalSource &src);

// The code tables of the mapping (exact text; null when not listed).
const char *tevqKesaDLSCountryCode(const char *iso2);
const char *tevqKesaDLSNationKey(const char *iso3);
// Text of a contribution-group digit for KV (0), RV (1), AV (2) or PV (3).
const char *tevqKesaDLSBgrsText(int branch, char digit);
