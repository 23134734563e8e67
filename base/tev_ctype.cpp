#include "tev_ctype.h"

#include <cstdint>
#include <cstring>

#include "tev_estack.h"

// SHORT and USHORT are 16 bits, INT and UINT 32 bits, CHAR and UCHAR 8 bits;
// LONG and ULONG are the platform's long, as the structures declare them.
int tev_Ctype_ptr_int2long(int kind, const void *ptr, long *out, tev_el_estack *estack) {
  switch (kind) {
    case TEV_CTYPE_SHORT:
    case TEV_CTYPE_USHORT: {
      int16_t v;
      memcpy(&v, ptr, sizeof v);
      *out = v;
      return 0;
    }
    case TEV_CTYPE_INT:
    case TEV_CTYPE_UINT: {
      int32_t v;
      memcpy(&v, ptr, sizeof v);
      *out = v;
      return 0;
    }
    case TEV_CTYPE_LONG:
    case TEV_CTYPE_ULONG: {
      long v;
      memcpy(&v, ptr, sizeof v);
      *out = v;
      return 0;
    }
    case TEV_CTYPE_CHAR:
    case TEV_CTYPE_UCHAR: {
      int8_t v;
      memcpy(&v, ptr, sizeof v);
      *out = v;
      return 0;
    }
    default:
      if (estack) tev_err_push(estack, -1, "%s: unsupported type (%d)", TEV_LOC, kind);
      return 1;
  }
}

int tev_Ctype_ptr_long2int(int kind, void *ptr, long value, tev_el_estack *estack) {
  switch (kind) {
    case TEV_CTYPE_SHORT:
    case TEV_CTYPE_USHORT: {
      uint16_t v = static_cast<uint16_t>(value);
      memcpy(ptr, &v, sizeof v);
      return 0;
    }
    case TEV_CTYPE_INT:
    case TEV_CTYPE_UINT: {
      uint32_t v = static_cast<uint32_t>(value);
      memcpy(ptr, &v, sizeof v);
      return 0;
    }
    case TEV_CTYPE_LONG:
    case TEV_CTYPE_ULONG:
      memcpy(ptr, &value, sizeof value);
      return 0;
    case TEV_CTYPE_CHAR:
    case TEV_CTYPE_UCHAR: {
      uint8_t v = static_cast<uint8_t>(value);
      memcpy(ptr, &v, sizeof v);
      return 0;
    }
    default:
      if (estack) tev_err_push(estack, -1, "%s: unsupported type (%d)", TEV_LOC, kind);
      return 1;
  }
}

const char *tev_Ctype_name(int kind) {
  static const char *const names[] = {
      "TEV_CTYPE_SHORT", "TEV_CTYPE_USHORT", "TEV_CTYPE_INT",    "TEV_CTYPE_UINT",
      "TEV_CTYPE_LONG",  "TEV_CTYPE_ULONG",  "TEV_CTYPE_CHAR",   "TEV_CTYPE_UCHAR",
      "TEV_CTYPE_STRING", "TEV_CTYPE_DOUBLE", "TEV_CTYPE_FLOAT", "TEV_CTYPE_TIME_T",
      "TEV_CTYPE_STRUCT",
  };
  if (kind < 0 || kind >= static_cast<int>(sizeof names / sizeof names[0])) return "undefined";
  return names[kind];
}
