#pragma once
// The previous year's payroll constants that the carry-forward check compares
// with. A check run over many employees loads them once: they are kept for
// the calling thread until another year is asked for or they are released.

struct mx_const;
struct tev_el_estack;

// The compiled-in constants of year; null with a line pushed when that year
// has none (also remembered, so that the next employee does not retry).
const mx_const *ke_xml_k_vj_const(int year, tev_el_estack *estack);
// Frees the kept constants (the end of a check run).
void ke_xml_k_vj_const_release();
// How often constants were loaded in this thread (for tests).
int ke_xml_k_vj_const_loads();
