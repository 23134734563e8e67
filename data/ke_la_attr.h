#pragma once
// Minimal version of the wage-type attribute tests of the company master data
// that a new company record needs; the full tests belong to the company
// windows.

#include <cstdint>

// Attribute bits (64-bit ATTR_VAL of a wage type) read here.
constexpr uint64_t KE_LA_ATTR_NOT_BRUTTO_MASK = 0x1800000400801808ull;

// The wage type counts as gross pay: no bit of the non-gross mask is set.
bool laAttrIsBrutto(uint64_t attr);
// Refundable under an employment ban: a gross-pay wage type.
bool laAttrIsBvErst(uint64_t attr);
// Part of the accident-insurance gross: a gross-pay wage type.
bool laAttrIsBgBrutto(uint64_t attr);
