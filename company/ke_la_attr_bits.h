#pragma once
// Named bits of a company wage type's 64-bit attribute set (ATTR_VAL). The
// attribute tests (laAttrIsBrutto, laAttrIsBgBrutto, laAttrIsBvErst) live
// with the stored data in ke_la_attr.h.

#include <cstdint>

#include "ke_la_attr.h"

constexpr uint64_t LA_ATTR_STPFL = 0x1ull;               // "steuerpflichtig"
constexpr uint64_t LA_ATTR_SVPFL = 0x2ull;               // "sozialversicherungspflichtig"
constexpr uint64_t LA_ATTR_SONSTIGER_BEZUG = 0x4ull;      // "sonstiger Bezug"
constexpr uint64_t LA_ATTR_SOBEZ = LA_ATTR_SONSTIGER_BEZUG;  // short name of the same bit
constexpr uint64_t LA_ATTR_NETTOABZUG = 0x8ull;           // "Nettoabzug"
constexpr uint64_t LA_ATTR_SACHBEZUG = 0x20ull;           // "Sachbezug"
constexpr uint64_t LA_ATTR_DIREKTVERSICHERUNG = 0x40ull;  // "Direktversicherung"
constexpr uint64_t LA_ATTR_ABFINDUNG = 0x200ull;          // "Abfindung"
constexpr uint64_t LA_ATTR_JUBILAEUMSGELD = 0x400ull;     // "Jubiläumsgeld"
constexpr uint64_t LA_ATTR_KUG_IST_ENTGELT = 0x800ull;    // "KUG Ist-Entgelt"
// "Brutto-Abzug für Basis-LA": an amount deducted from gross pay; the sum
// reconciliation reverses its sign while it works out the gross.
constexpr uint64_t LA_ATTR_BRUTTOABZUG_BASIS = 0x2000ull;
// "Steuerfreie Beiträge nach ESTG Par.3 Nr. 63 (stfr. Direktvers, Pensionskassen)"
constexpr uint64_t LA_ATTR_STFR_3_63 = 0x8000000ull;
// "interne Lohnart des Lohnprogrammes"
constexpr uint64_t LA_ATTR_INTERN = 0x8000000000000ull;
