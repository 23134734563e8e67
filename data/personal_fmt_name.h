#pragma once
// The display name of an employee as the employee lists show it.

struct l_xml2_el_personal;

// "NAME, VNAME" (the comma only when both are set) in a per-thread 256-byte
// buffer; empty for a null record.
const char *personalFmtName(const l_xml2_el_personal *p);
