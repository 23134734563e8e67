/*
 * Tests attribute bits against one mask; the two later tests delegate to the first.
 */
#include "ke_la_attr.h"

bool laAttrIsBrutto(uint64_t attr) { return (attr & KE_LA_ATTR_NOT_BRUTTO_MASK) == 0; }

bool laAttrIsBvErst(uint64_t attr) { return laAttrIsBrutto(attr); }

bool laAttrIsBgBrutto(uint64_t attr) { return laAttrIsBrutto(attr); }
