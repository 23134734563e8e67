#pragma once
// ".bak" copies that a rewrite of a whole period leaves beside its files
// (the SEPA conversion copies the company file first, then each employee
// file, before it rewrites them). While the company file's copy is there the
// run did not finish: every copy goes back over its origin. Without it the
// run had finished and the copies left are only removed. Run for every period
// folder at start, and by the conversion itself before a new run.

struct tev_el_estack;

// 0, or 1 with lines pushed when a copy could not be put back or removed
// (the next start tries again).
int keSpoolRecoverBackups(const char *periodDir, tev_el_estack *estack);
