/*
 * Holds a year's absence types as a linked list of untyped nodes and searches it from the front,
 * by number or by letter text. Both searches return a pointer to the record in the list and not a
 * copy, and the first match wins when two records share a key. No match gives null, while a node
 * without a record trips the assertion.
 */
#pragma once
// Temporary stand-in for the yearly constants record until the constants
// module is merged: only the members the day counting and the compatibility
// warning read, under the names of the generated record.

#include <cstring>

#include "tev_xml2_desc.h"

// The numbers have gaps (15, 20 to 22 and 27, for example), so an id is a search key for
// mx_const_ufz_lookup_id and cannot serve as an index.
enum MX_CONST_UFZ_ID {
  MX_CONST_UFZ_ID_NOP = 0,
  MX_CONST_UFZ_ID_UF = 1,
  MX_CONST_UFZ_ID_AU_RENTNER = 2,
  MX_CONST_UFZ_ID_AU_GF = 3,
  MX_CONST_UFZ_ID_AUSSP = 4,
  MX_CONST_UFZ_ID_EZ = 5,
  MX_CONST_UFZ_ID_KG = 6,
  MX_CONST_UFZ_ID_KPFL_KG = 7,
  MX_CONST_UFZ_ID_KPFL = 8,
  MX_CONST_UFZ_ID_KG_PRIV = 9,
  MX_CONST_UFZ_ID_KUG_KRANK = 10,
  MX_CONST_UFZ_ID_MUTTER = 11,
  MX_CONST_UFZ_ID_STREIK = 12,
  MX_CONST_UFZ_ID_STREIK_NR = 13,
  MX_CONST_UFZ_ID_UEBG = 14,
  MX_CONST_UFZ_ID_U_UNBEZ = 16,
  MX_CONST_UFZ_ID_VG = 17,
  MX_CONST_UFZ_ID_VERS_KG = 18,
  MX_CONST_UFZ_ID_WD = 19,
  MX_CONST_UFZ_ID_WUE = 23,
  MX_CONST_UFZ_ID_ZD = 24,
  MX_CONST_UFZ_ID_PFL_KURZ = 25,
  MX_CONST_UFZ_ID_PFL = 26,
  MX_CONST_UFZ_ID_EUEB = 28,
  MX_CONST_UFZ_ID_U = 50,
  MX_CONST_UFZ_ID_U_HALB = 51,
  MX_CONST_UFZ_ID_LFZ = 52,
  MX_CONST_UFZ_ID_LFZ_HALB = 53,
  MX_CONST_UFZ_ID_AUS = 54,
  MX_CONST_UFZ_ID_EKG = 55,
  MX_CONST_UFZ_ID_K_EINTR = 56,
  MX_CONST_UFZ_ID_BV = 57,
  MX_CONST_UFZ_ID_PFL_PUG = 61,
};

struct mx_const_ufz {
  int id;
  char *cdef;
  char *godef;
  char *aid;
  char *key_index;
  char *name;
  char *short_name;
  char *tag_name;
  char *ke_color;
  int fl_itsg;
  int nav_select;
};

struct mx_const {
  int year;
  int fl_bx_compat;
  xml2_list *ufz_list;
};

inline mx_const_ufz *mx_const_ufz_lookup_id(xml2_list *lp, int id) {
  for (; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *p = static_cast<mx_const_ufz *>(lp->v);
    if (p->id == id) return p;
  }
  return nullptr;
}

inline mx_const_ufz *mx_const_ufz_lookup_aid(xml2_list *lp, const char *aid) {
  for (; lp; lp = lp->next) {
    TEV_ASSERT(lp->v);
    auto *p = static_cast<mx_const_ufz *>(lp->v);
    // Null matches only null: a null letter finds the first type without a letter, and a real
    // letter skips such types. This also keeps null away from strcmp.
    if (!p->aid || !aid) {
      if (p->aid == aid) return p;
      continue;
    }
    if (strcmp(p->aid, aid) == 0) return p;
  }
  return nullptr;
}
