/*
 * Gives the number fields their check functions and connects the fields a check reads to the field
 * it judges, so a change in one marks the other anew. The checks read their neighbours when they
 * run, not when they are set up. They hold plain pointers to the fields, the page and kesa, which
 * must therefore live as long as the checks can run. Each call of keFirmaNumberForms adds its
 * connections again, so call it once per pair of pages.
 */
#include "keFirmaNumberForms.h"

#include <string>

#include "globals.h"
#include "keNumberForm.h"
#include "ke_xml_k_famt_fit.h"
#include "tev_xml2_cel.h"
#include "tevqKesaFirmaPage.h"
#include "tevqKesaIf.h"
#include "tevqKesaLineEdit.h"

namespace {

const char *const kFamtFields[][2] = {
    {"NAME", "FAMT"}, {"STR", "FAMT>ADR"}, {"PLZ", "FAMT>ADR"}, {"ORT", "FAMT>ADR"}};

// A field the page lacks reads as empty.
std::string value(const tevqKesaFirmaPage *page, const char *tag, const char *sub) {
  const tevqKesaLineEdit *le = page->field(tag, sub);
  return le ? le->valLatin1() : std::string();
}

}  // namespace

void keFirmaNumberForms(tevqKesaFirmaPage *firma, tevqKesaFirmaPage *steuer, tevqKesaIf *kesa) {
  for (const char *tag : {"BTNR", "BBNRLB"})
    if (tevqKesaLineEdit *le = firma ? firma->field(tag) : nullptr) keBtnrForm(le);
  tevqKesaLineEdit *stnr = steuer ? steuer->field("STNR", "FAMT") : nullptr;
  tevqKesaLineEdit *nr = steuer ? steuer->field("NR", "FAMT") : nullptr;
  // Past this line steuer is not null either, which the loop at the end relies on.
  if (!stnr || !nr) return;
  keStnrForm(stnr, [nr] { return nr->valLatin1(); });
  nr->setFormCheck(
      [steuer, kesa](const std::string &number) {
        // The table is read on first use, as the office search does.
        Globals *g = kesa ? kesa->ldFinanzamt() : nullptr;
        if (!g || !g->famt) return QString();
        const std::string name = value(steuer, "NAME", "FAMT");
        // adr takes plain char pointers into these strings, so they must stay alive and unchanged
        // until the fit call returns.
        std::string plz = value(steuer, "PLZ", "FAMT>ADR"), str = value(steuer, "STR", "FAMT>ADR");
        tev_xml2_cel_adr adr{};
        adr.plz = plz.data();
        adr.str = str.data();
        const ke_xml_famt_el *office = nullptr;
        const int verdict =
            ke_xml_k_famt_fit(g->famt, number.c_str(), name.c_str(), &adr, &office);
        return QString::fromLatin1(
            ke_xml_k_famt_fit_text(verdict, office, number.c_str(), name.c_str()).c_str());
      },
      QStringLiteral("BUFA-Nr. und Finanzamt passen nicht zusammen: "));
  // Each judges the other anew when it changes; name and address the number.
  QObject::connect(nr, qOverload<>(&tevQLineEdit::leaveChanged), stnr,
                   [stnr] { stnr->markForm(); });
  // The receiver nr is also the context object, so Qt drops these connections when it is
  // destroyed.
  for (const auto &f : kFamtFields)
    if (tevqKesaLineEdit *le = steuer->field(f[0], f[1]))
      QObject::connect(le, qOverload<>(&tevQLineEdit::leaveChanged), nr,
                       [nr] { nr->markForm(); });
}

void keFirmaNumberFormsMark(tevqKesaFirmaPage *steuer) {
  if (!steuer) return;
  for (const char *tag : {"STNR", "NR"})
    if (tevqKesaLineEdit *le = steuer->field(tag, "FAMT")) le->markForm();
}
