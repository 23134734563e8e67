#pragma once
// Reading and storing integers of a declared C kind through a pointer (the
// database-row widgets keep their values in plain structures).

struct tev_el_estack;

enum TEV_CTYPE {
  TEV_CTYPE_SHORT = 0,
  TEV_CTYPE_USHORT = 1,
  TEV_CTYPE_INT = 2,
  TEV_CTYPE_UINT = 3,
  TEV_CTYPE_LONG = 4,
  TEV_CTYPE_ULONG = 5,
  TEV_CTYPE_CHAR = 6,
  TEV_CTYPE_UCHAR = 7,
  TEV_CTYPE_STRING = 8,
  TEV_CTYPE_DOUBLE = 9,
  TEV_CTYPE_FLOAT = 10,
  TEV_CTYPE_TIME_T = 11,
  TEV_CTYPE_STRUCT = 12,
};

// Reads the integer of the kind at ptr, sign-extended (the unsigned kinds too:
// an unsigned short 0xFFFF reads as -1). 0, or 1 for a kind that is no integer.
int tev_Ctype_ptr_int2long(int kind, const void *ptr, long *out, tev_el_estack *estack);
// Stores value, cut to the width of the kind, at ptr. 0, or 1 as above.
int tev_Ctype_ptr_long2int(int kind, void *ptr, long value, tev_el_estack *estack);
// "TEV_CTYPE_SHORT" ... "TEV_CTYPE_STRUCT", "undefined" for other numbers.
const char *tev_Ctype_name(int kind);
