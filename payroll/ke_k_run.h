#pragma once
// The run of the control check over a period folder: the company file, the
// employee files (main, new-calculation and back-calculation files, by name
// without regard to case) checked by the employee check, then the company
// checks; suppressed hints are dropped and every employee (and the company)
// with messages gets its heading. No windows: the dialog, the tests and the
// benchmark fill the environment.

#include <functional>
#include <string>

#include "ke_run_env.h"

struct ke_xml_famt;
struct ke_xml_k;
struct mx_const;
struct mx_misc_bg_main;
struct mx_misc_bv_main;
struct mx_misc_kk2_main;
struct tev_el_estack;
struct tev_xml2_cel_banken;
struct tevq_kesa_hign_list;

// Scopes of a run (the dialog's modes).
enum keKMode : int {
  KE_K_MODE_ALL = 0,       // all employee records, then the company
  KE_K_MODE_FIRMA = 1,     // the company (employee main files only counted)
  KE_K_MODE_PNR = 2,       // one employee's main record
  KE_K_MODE_PNR_NEU = 3,   // one employee's new calculation of a month
  KE_K_MODE_PNR_NACH = 4,  // one employee's back calculation of a month
};

// Drops the messages whose code is suppressed company-wide, or for the
// employee their locator names; the kept ones keep their order. hign may be
// null (nothing is suppressed).
void keKRemoveHign(ke_xml_k *list, const tevq_kesa_hign_list *hign);

struct keKRunEnv {
  keRunEnv base;                       // company, period, data directory, log, default wage types
  unsigned flags = 0;                  // flag word of the checks
  const mx_const *constants = nullptr;  // payroll constants of the year (must be given)
  const mx_misc_kk2_main *kk2 = nullptr;
  const mx_misc_bv_main *bv = nullptr;
  const mx_misc_bg_main *bg = nullptr;
  const tev_xml2_cel_banken *banken = nullptr;
  // The table of tax offices, for the office number beside the office's
  // name and address (null: not compared).
  const ke_xml_famt *famt = nullptr;
  // The ELSTAM text of an employee for a month (empty: none); for main files
  // of 08/2022 to 12/2022. Null: no run results.
  std::function<std::string(int pnr, int mo)> elstam;
};

// Runs the check of mode (pnr and mo for the employee modes) into list,
// which must be empty and stays the caller's. The suppressed hints found
// (company record and employees' main records) are added to hign when given
// (a list of the caller's, see tevq_kesa_hign_list_new). 0 when the run got to its end; 1 with lines pushed otherwise (the
// list keeps what was found until then).
int keKRun(const keKRunEnv &env, int mode, int pnr, int mo, ke_xml_k *list, tevq_kesa_hign_list *hign,
           tev_el_estack *estack);
