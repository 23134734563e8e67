/*
 * Derives the four digits solely from the first and last character of the old part and the person
 * group, with 9 for a degree the training digit leaves open.
 */
#include "tevqKesaAngttConvOld.h"

#include <cstdio>
#include <cstring>

namespace {
int angttConvDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
}  // namespace

std::string tevqKesaAngttConvOld(const char *oldPart2, int psgrp) {
  const size_t n = oldPart2 ? strlen(oldPart2) : 0;
  const int p = n > 0 ? angttConvDigit(oldPart2[0]) : -1;      // position in the occupation
  const int a = n > 0 ? angttConvDigit(oldPart2[n - 1]) : -1;  // training

  // For "32" and person group 110, p is 3 and a is 2: school 9, vocational 3, contract 3, result
  // "9313".
  const int school = (a >= 3 && a <= 6) ? 4 : 9;
  int vocational = 9;
  if (a == 1 || a == 3)
    vocational = 1;
  else if (a == 2 || a == 4)
    vocational = p == 3 ? 3 : 2;
  else if (a == 5 || a == 6)
    vocational = 5;
  const int agency = 1;
  const bool fixedTerm = psgrp == 102 || psgrp == 105 || psgrp == 106 || psgrp == 110;
  int contract;
  if (p == 8 || p == 9)
    contract = fixedTerm ? 4 : 2;
  else
    contract = fixedTerm ? 3 : 1;

  char out[8];
  snprintf(out, sizeof out, "%d%d%d%d", school, vocational, agency, contract);
  return out;
}
