#pragma once
// Enumerations of the health-insurer table: kind of insurer (ART) and how an
// employer's contributions are reimbursed under the levies (ERST_AG).

#include "mx_xgen_util.h"

enum MX_MISC_KK2_TYPE : int {
  MX_MISC_KK2_TYPE_NOP = 0,
  MX_MISC_KK2_TYPE_AOK = 14,
  MX_MISC_KK2_TYPE_BKK = 15,
  MX_MISC_KK2_TYPE_EKK = 16,
  MX_MISC_KK2_TYPE_IKK = 17,
  MX_MISC_KK2_TYPE_BUKN = 18,
  MX_MISC_KK2_TYPE_SEEK = 19,
  MX_MISC_KK2_TYPE_LKK = 20,
  MX_MISC_KK2_TYPE_DASBV = 30,
  MX_MISC_KK2_TYPE_SM_DRV = 31,
  MX_MISC_KK2_TYPE_AN_MOBIL_ISC = 32,
  MX_MISC_KK2_TYPE_ZSS = 40,
};

enum MX_MISC_KK2_UML_ERST_AG : int {
  MX_MISC_KK2_UML_ERST_AG_TAT = 0,
  MX_MISC_KK2_UML_ERST_AG_PAUSCH = 1,
  MX_MISC_KK2_UML_ERST_AG_PAUSCH_BBG = 2,
  MX_MISC_KK2_UML_ERST_AG_PAUSCH_BEITRAG = 3,
  MX_MISC_KK2_UML_ERST_AG_NOP = 9,
};

// Enumerator names in alphabetical order.
extern const mx_xgen_enum mx_misc_kk2_type_names[];
extern const int mx_misc_kk2_type_names_count;
extern const mx_xgen_enum mx_misc_kk2_uml_erst_ag_names[];
extern const int mx_misc_kk2_uml_erst_ag_names_count;
