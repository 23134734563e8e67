#pragma once
// The change protocol painted on a printer, page by page, in two columns
// (captions left, values right), in the stored order of its lines; days
// present are shown. Each page has a head with its number.

class QPrinter;
class tevqKesaIf;
struct keDiffProtEnv;
struct tev_el_estack;
struct tev_xml2_diff_prot;

// title: null or empty gives "Änderungsprotokoll   MM/YYYY" (Latin-1).
// 0, or 2 when the print-out cannot be made (a printer or PDF file that
// cannot be opened, told to the clerk in a box).
int kePrintDiffProt(tevqKesaIf *kesa, QPrinter *printer, const struct tev_xml2_diff_prot *prot,
                    const char *title);
int kePrintDiffProt(const keDiffProtEnv &env, QPrinter *printer, const struct tev_xml2_diff_prot *prot,
                    const char *title, tev_el_estack *estack);
