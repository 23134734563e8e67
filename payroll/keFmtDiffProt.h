#pragma once
// The change protocol as rich text for the screen: keFmtDiffProt the full
// form (a two-column table with a header row per company or employee
// section), keFmtDiffProtSimple the short indented form of the verification
// window. Texts are ISO-8859-1; record values are escaped.

#include <string>

class tevqKesaIf;
struct keDiffProtEnv;
struct tev_xml2_diff_prot;

// onlyAbsences: days present are not shown.
std::string keFmtDiffProt(tevqKesaIf *kesa, const struct tev_xml2_diff_prot *prot, bool onlyAbsences);
std::string keFmtDiffProt(const keDiffProtEnv &env, const struct tev_xml2_diff_prot *prot,
                          bool onlyAbsences);
std::string keFmtDiffProtSimple(const struct tev_xml2_diff_prot *prot);

// Latin-1 text with &, <, > and " escaped for rich text.
std::string keHtmlEscape(const std::string &text);
