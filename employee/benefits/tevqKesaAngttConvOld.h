#pragma once
// Proposal of digits 6 to 9 of the 2010 activity key (school degree,
// vocational degree, temporary agency work, contract form) from the second
// part of the old activity key and the person group.

#include <string>

// oldPart2: the two digits of ANG_TT2 (position in the occupation, then
// training); psgrp: the person group key (102, 105, 106 and 110 are
// fixed-term). The result has four digits, such as "4111"; an empty or
// shorter part reads its missing digits as unknown.
std::string tevqKesaAngttConvOld(const char *oldPart2, int psgrp);
