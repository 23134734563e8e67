/*
 * Spells out each enumerator of the two insurer enumerations as a table row of name and value, so
 * that code can go between the two. The counts beside the tables are needed because the header
 * declares the arrays without a bound.
 */
#include "mx_misc_kk2_ids.h"

const mx_xgen_enum mx_misc_kk2_type_names[] = {
    {"MX_MISC_KK2_TYPE_AN_MOBIL_ISC", MX_MISC_KK2_TYPE_AN_MOBIL_ISC, 0},
    {"MX_MISC_KK2_TYPE_AOK", MX_MISC_KK2_TYPE_AOK, 0},
    {"MX_MISC_KK2_TYPE_BKK", MX_MISC_KK2_TYPE_BKK, 0},
    {"MX_MISC_KK2_TYPE_BUKN", MX_MISC_KK2_TYPE_BUKN, 0},
    {"MX_MISC_KK2_TYPE_DASBV", MX_MISC_KK2_TYPE_DASBV, 0},
    {"MX_MISC_KK2_TYPE_EKK", MX_MISC_KK2_TYPE_EKK, 0},
    {"MX_MISC_KK2_TYPE_IKK", MX_MISC_KK2_TYPE_IKK, 0},
    {"MX_MISC_KK2_TYPE_LKK", MX_MISC_KK2_TYPE_LKK, 0},
    {"MX_MISC_KK2_TYPE_NOP", MX_MISC_KK2_TYPE_NOP, 0},
    {"MX_MISC_KK2_TYPE_SEEK", MX_MISC_KK2_TYPE_SEEK, 0},
    {"MX_MISC_KK2_TYPE_SM_DRV", MX_MISC_KK2_TYPE_SM_DRV, 0},
    {"MX_MISC_KK2_TYPE_ZSS", MX_MISC_KK2_TYPE_ZSS, 0},
};
// Derived from the array itself, so a new row changes the count with no second edit.
const int mx_misc_kk2_type_names_count =
    static_cast<int>(sizeof mx_misc_kk2_type_names / sizeof mx_misc_kk2_type_names[0]);

// Rows follow the names, so the values run 9, 1, 2, 3, 0 and a row's index is not its value.
const mx_xgen_enum mx_misc_kk2_uml_erst_ag_names[] = {
    {"MX_MISC_KK2_UML_ERST_AG_NOP", MX_MISC_KK2_UML_ERST_AG_NOP, 0},
    {"MX_MISC_KK2_UML_ERST_AG_PAUSCH", MX_MISC_KK2_UML_ERST_AG_PAUSCH, 0},
    {"MX_MISC_KK2_UML_ERST_AG_PAUSCH_BBG", MX_MISC_KK2_UML_ERST_AG_PAUSCH_BBG, 0},
    {"MX_MISC_KK2_UML_ERST_AG_PAUSCH_BEITRAG", MX_MISC_KK2_UML_ERST_AG_PAUSCH_BEITRAG, 0},
    {"MX_MISC_KK2_UML_ERST_AG_TAT", MX_MISC_KK2_UML_ERST_AG_TAT, 0},
};
const int mx_misc_kk2_uml_erst_ag_names_count =
    static_cast<int>(sizeof mx_misc_kk2_uml_erst_ag_names / sizeof mx_misc_kk2_uml_erst_ag_names[0]);
