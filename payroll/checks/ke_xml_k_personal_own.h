#pragma once
// The employee check's own field checks, in the groups the frame
// ke_xml_k_personal runs them (personal data, tax data, insurance keys,
// levies and special cases, payment, leave and short-time work). Each group
// gets the frame's arguments and answers whether the frame goes on.

#include "ke_xml_k_personal.h"

// The frame's arguments, handed to every group.
struct ke_xml_k_personal_args {
  xml2_list **msgs;
  unsigned flags;
  const l_xml2_el_firma *pf;
  const l_xml2_el_personal *pp;
  const l_xml2_el_personal *pbase;
  const l_xml2_el_personal *pmain;
  const tev_xml2_cel_banken *banken;
  const char *path;
  int kind;
  int year;
  int mo;
  const ke_xml_kk *kk_glob;
  const mx_misc_kk2_main *kk2_main;
  const mx_misc_bv_main *bv_main;
  const mx_misc_bg_main *bg_main;
  const mx_misc_bg_main *bg_main2;
  const ke_xml_def_la *def_la;
  const mx_const *pc;
  tev_el_estack *estack;
  int kk_found;  // set by the health-insurer check: the company insurer has a company number
};

// Results of a group.
enum : int {
  KE_K_GO = 0,    // go on with the next group
  KE_K_FAIL = 1,  // a callee failed; a line naming it is on the stack
  KE_K_STOP = 2,  // a message "A" was added; the frame returns 0
};

// Deleted record whose exit lies in the previous year or later: the tax-
// identification hints 446 and 221.
int ke_xml_k_personal_own_deleted(ke_xml_k_personal_args *a);
// The reduced check of person group 990 (immediate report).
int ke_xml_k_personal_own_990(ke_xml_k_personal_args *a);
// Immediate report off (493), completeness of name, first name and address,
// the address check, tax class, marital status.
int ke_xml_k_personal_own_basic(ke_xml_k_personal_args *a);
// Municipality, municipality key, tax office, tax class 0.
int ke_xml_k_personal_own_municipality(ke_xml_k_personal_args *a);
// Health insurer and the four insurance keys present (58 to 62), social-
// insurance number or birth data (376, 375), pension-institution birth data
// (455), pension recipients (344), sex (366).
int ke_xml_k_personal_own_sv_keys(ke_xml_k_personal_args *a);
// The full address checks, the e-mail address, the person group present.
int ke_xml_k_personal_own_address(ke_xml_k_personal_args *a);
// Activity key, birth date, entry date (65 stops), exit date.
int ke_xml_k_personal_own_dates(ke_xml_k_personal_args *a);
// Recalculation with bank transfer: the payout bank of the master record (283).
int ke_xml_k_personal_own_payout_bank(ke_xml_k_personal_args *a);
// Cost centre (68), name and first-name characters and validators, title.
int ke_xml_k_personal_own_names(ke_xml_k_personal_args *a);
// Tax data: marital status and tax class up to the levy hints of person
// groups 102 and 119.
int ke_xml_k_personal_own_tax(ke_xml_k_personal_args *a);
// Health and care insurance keys up to the unemployment-insurance age rule,
// with the levy-insurer checks.
int ke_xml_k_personal_own_insurers(ke_xml_k_personal_args *a);
// From 04/2003: Minijob-Zentrale rules, transition zone, partial retirement,
// other employments, flat-rate tax hint.
int ke_xml_k_personal_own_minijob_zone(ke_xml_k_personal_args *a);
// Pension payments, self-payer and contribution-subsidy flags.
int ke_xml_k_personal_own_pension(ke_xml_k_personal_args *a);
// Person-group and insurance-key combinations 161, 287, 429.
int ke_xml_k_personal_own_pgrp_keys(ke_xml_k_personal_args *a);
// Nationality keys no longer allowed, person group 106, levies.
int ke_xml_k_personal_own_nation_levies(ke_xml_k_personal_args *a);
// Person group 999, previously uninsured, leave entitlement, garnishment.
int ke_xml_k_personal_own_uninsured(ke_xml_k_personal_args *a);
// Separate report, voluntary year, partial retirement, minimum provision.
int ke_xml_k_personal_own_special(ke_xml_k_personal_args *a);
// Continued-pay waiting period, unpaid leave, immediate-report birth data,
// aid entitlement, pension allowance.
int ke_xml_k_personal_own_absence(ke_xml_k_personal_args *a);
// ELStAM (360 to 368) and short-time work (380, 430 to 432, 381, 385).
int ke_xml_k_personal_own_elstam_kug(ke_xml_k_personal_args *a);
