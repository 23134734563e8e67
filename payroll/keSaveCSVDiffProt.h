#pragma once
// The change protocol as text with ";"-separated fields for a spreadsheet:
// the same sections and lines as the rich text, one line per row. Fields
// holding ";", '"' or a line feed are quoted (RFC 4180); text is ISO-8859-1.

#include <string>

class tevqKesaIf;
struct keDiffProtEnv;
struct tev_el_estack;
struct tev_xml2_diff_prot;

std::string keSaveCSVDiffProt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot, bool onlyAbsences);
std::string keSaveCSVDiffProt(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot,
                              bool onlyAbsences);
// Writes the text to path in one step, ending with one line feed. 0, or 1
// with a line pushed.
int keWriteCSVDiffProt(const char *path, const std::string &text, tev_el_estack *estack);
