/*
 * Compares the tax office number, name and address of a company record with a table of offices and
 * reports a mismatch. ke_xml_k_famt_fit gives the verdict and the office it rests on,
 * ke_xml_k_famt_fit_text puts both into words, and ke_xml_k_firma_famt_table runs the two in that
 * order and adds the message. The texts are compared in simplified form, so stray blanks do not
 * cause a finding.
 */
#include "ke_xml_k_famt_fit.h"

#include <cctype>
#include <cstring>

#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_k.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"

namespace {

// A text without the blanks around it, each run of blanks inside as one.
std::string simplified(const char *s) {
  std::string out;
  bool blank = false;
  for (const char *p = s ? s : ""; *p; ++p) {
    if (*p == ' ' || *p == '\t') {
      // A blank is only remembered here and written before the next other character, so leading
      // and trailing blanks vanish: "  FA  Mitte " becomes "FA Mitte".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += *p;
  }
  return out;
}

bool same(const char *a, const char *b) {
  const std::string x = simplified(a), y = simplified(b);
  // Two empty texts do not count as the same, otherwise an office without a street would match an
  // entry without one.
  return !x.empty() && tev_str_cmp_nocase(x.c_str(), y.c_str()) == 0;
}

// The clerk's name and address are those of this office.
bool fits(const ke_xml_famt_el *f, const char *name, const tev_xml2_cel_adr *adr) {
  const tev_xml2_cel_adr *own = f->adr;
  if (!own) return false;
  if (same(name, own->name)) return true;
  return adr && same(adr->plz, own->plz) && same(adr->str, own->str);
}

}  // namespace

int ke_xml_k_famt_fit(const ke_xml_famt *table, const char *nr, const char *name,
                      const tev_xml2_cel_adr *adr, const ke_xml_famt_el **office) {
  if (office) *office = nullptr;
  const std::string number = simplified(nr);
  if (!table || number.empty()) return KE_K_FAMT_FITS;
  const ke_xml_famt_el *byNumber = nullptr, *byName = nullptr;
  for (const xml2_list *l = table->f_list; l; l = l->next) {
    const auto *f = static_cast<const ke_xml_famt_el *>(l->v);
    if (!f) continue;
    const bool numbered = simplified(f->nr) == number;
    const bool named = fits(f, name, adr);
    // A row that fits in both respects ends the search even after a partial hit, because an
    // earlier row may carry the same name under another number.
    if (numbered && named) return KE_K_FAMT_FITS;
    if (numbered && !byNumber) byNumber = f;
    if (named && !byName) byName = f;
  }
  // The name hit goes before the number hit: with the number of office A beside the name of office
  // B, the verdict names B and its number.
  if (byName) {
    if (office) *office = byName;
    return KE_K_FAMT_OTHER_OFFICE;
  }
  // Without an entered name there is nothing to contradict the number, so a known number alone
  // fits.
  if (byNumber && !simplified(name).empty()) {
    if (office) *office = byNumber;
    return KE_K_FAMT_OTHER_NAME;
  }
  return KE_K_FAMT_FITS;
}

std::string ke_xml_k_famt_fit_text(int verdict, const ke_xml_famt_el *office, const char *nr,
                                   const char *name) {
  const std::string number = simplified(nr);
  const char *officeName = office && office->adr && office->adr->name ? office->adr->name : "";
  const char *officeNr = office && office->nr ? office->nr : "";
  switch (verdict) {
    case KE_K_FAMT_OTHER_OFFICE:
      return "Name und Anschrift sind die des Finanzamts '" + simplified(officeName) +
             "' mit der BUFA-Nr. " + simplified(officeNr) + ", angegeben ist die BUFA-Nr. " +
             number + ".";
    case KE_K_FAMT_OTHER_NAME:
      return "Die BUFA-Nr. " + number + " ist die des Finanzamts '" + simplified(officeName) +
             "', als Name ist '" + simplified(name) + "' angegeben.";
    default:
      return {};
  }
}

void ke_xml_k_firma_famt_table(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                               const ke_xml_famt *table, const char *path) {
  if (!msgs || !pf || !pf->famt || !table) return;
  const l_xml2_el_firma_famt *famt = pf->famt;
  const ke_xml_famt_el *office = nullptr;
  const int verdict = ke_xml_k_famt_fit(table, famt->nr, famt->name, famt->adr, &office);
  if (verdict == KE_K_FAMT_FITS) return;
  const char *type = verdict == KE_K_FAMT_OTHER_NAME || (flags & KE_K_FL_DIS_ELSTER)
                         ? KE_K_TYPE_HINT
                         : KE_K_TYPE_ERROR;
  char locator[KE_K_LOCATOR_SIZE];
  const std::string why = ke_xml_k_famt_fit_text(verdict, office, famt->nr, famt->name);
  ke_xml_k_msg_add(msgs, type, "38", ke_xml_k_locator(locator, path, "%s>%s", "FAMT", "NR"),
                   "@BUFA-Nr.@ und Finanzamt passen nicht zusammen: %s",
                   ke_xml_k_esc(why.c_str()));
}
