#pragma once
// Numbering of the company's insurer entries: health insurers (KK_LIST),
// accident insurers (BG2_LIST) and professional pension institutions
// (BV_LIST) share one number range per company.

struct l_xml2_el_firma;

class tevqKesaKkBgBvNew {
 public:
  enum Kind { KK = 1, BG = 2, BV = 3 };
  // The first number from 0 (KK), 700 (BG) or 900 (BV) up to 999 that is not
  // 800 and is not the NR of an entry of KK_LIST, BG2_LIST or BV_LIST; -1
  // when none is free (or for an unknown kind).
  static int genNr(const l_xml2_el_firma *firma, int kind);
};
