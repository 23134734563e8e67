/*
 * Builds a rich-text bullet list from a wage type's attribute word, its base wage type and its
 * switches. Two tables drive it: one pairs bits with names, the other pairs text fields of the
 * entry with names. The function walks them in turn, so the order of the rows is the order shown.
 */
#include "laAttrHtmlFirmaLa.h"

#include <cstdint>
#include <cstdlib>

#include <QString>

#include "ke_la_attr_bits.h"
#include "ke_xml_k_la_attr.h"
#include "ke_xml_firma_lists.h"
#include "ke_xml_text_value.h"
#include "tev_str.h"
#include "tevqKesaIf.h"

namespace {

struct LaAttrHtmlBit {
  uint64_t bit;
  const char *name;
};

// Every named bit of the attribute word (a bit with a name of its own
// reads as the wage-type definition names it, the others by what they
// stand for), in the order of their values.
const LaAttrHtmlBit kLaAttrHtmlBits[] = {
    {LA_ATTR_STPFL, "steuerpflichtig"},
    {KE_K_LA_SV_PFLICHTIG, "sozialversicherungspflichtig"},
    {LA_ATTR_SONSTIGER_BEZUG, "sonstiger Bezug"},
    {LA_ATTR_NETTOABZUG, "Nettoabzug"},
    {LA_ATTR_SACHBEZUG, "Sachbezug"},
    {LA_ATTR_DIREKTVERSICHERUNG, "Direktversicherung"},
    {LA_ATTR_ABFINDUNG, "Abfindung"},
    {LA_ATTR_JUBILAEUMSGELD, "Jubiläumsgeld"},
    {LA_ATTR_KUG_IST_ENTGELT, "KUG Ist-Entgelt"},
    {KE_K_LA_KUG_SOLL, "KUG Soll-Entgelt"},
    {LA_ATTR_BRUTTOABZUG_BASIS, "Brutto-Abzug für Basis-LA"},
    {KE_K_LA_MUTTERSCHAFT, "Mutterschaftsgeld"},
    {KE_K_LA_BV, "Entgelt bei Beschäftigungsverbot"},
    {LA_ATTR_STFR_3_63,
     "Steuerfreie Beiträge nach ESTG Par.3 Nr. 63 (stfr. Direktvers, Pensionskassen)"},
    {KE_K_LA_23C, "sv.pflichtige Einnahme nach Par. 23C SGB IV"},
    {KE_K_LA_KUG_IST_TEIL, "bei KUG: Bestandteil Ist-Entgelt"},
    {KE_K_LA_KUG_ZUSCHUSS, "Zuschuss zum KUG"},
    {KE_K_LA_VBEZ, "Versorgungsbezug"},
    {KE_K_LA_SFN_ZUSCHLAG, "Sonn-/Feiertags- oder Nachtzuschlag"},
    {LA_ATTR_INTERN, "interne Lohnart des Lohnprogrammes"},
    {KE_K_LA_COVID, "nur von 03/2020 bis 06/2022 verwendbar"},
    {KE_K_LA_IFSG_KIND, "Entschädigung nach IfSG (Kinderbetreuung)"},
    {KE_K_LA_IFSG_QUARANT, "Entschädigung nach IfSG (Quarantäne)"},
};

struct LaAttrHtmlFlag {
  // Pointer to member, so that one loop can read a different switch of the entry for each row.
  char *l_xml2_el_firma_la::*field;
  const char *name;
  // Such a row is skipped unless the caller passes atz as true.
  bool atzOnly;
};

const LaAttrHtmlFlag kLaAttrHtmlFlags[] = {
    {&l_xml2_el_firma_la::fl_auto_fix, "Fixbetrag entsprechend SV-Tage kürzen", false},
    {&l_xml2_el_firma_la::fl_bg, "Lohnart in Berufsgenossenschafts-Brutto", false},
    {&l_xml2_el_firma_la::fl_u1_erst, "Erstattungsfähige Lohnart", false},
    {&l_xml2_el_firma_la::fl_bv_erst, "bei Beschäftigungsverbot erstattungsfähige Lohnart", false},
    {&l_xml2_el_firma_la::fl_sort_basic, "Grundlohnart", true},
    {&l_xml2_el_firma_la::fl_dis_pf, "Lohnart nicht pfändbar", false},
    {&l_xml2_el_firma_la::fl_inaktiv, "Lohnart deaktiviert", false},
};

}  // namespace

std::string laAttrHtmlFirmaLa(const tevqKesaIf *kesa, const l_xml2_el_firma_la *la, bool atz) {
  // Without a number there is nothing to look up, so even an entry with switches set gives no
  // list.
  if (!la || !la->la) return std::string();
  int64_t attr = 0;
  int base = 0;
  // Both values come from the same source. When getLaVal fails, both are assigned anew from the
  // entry, so nothing it may have left in them is used.
  if (!kesa || !kesa->getLaVal(atoi(la->la), &attr, &base, nullptr)) {
    attr = la->attr_val ? tev_atoll(la->attr_val) : 0;
    base = la->base_la ? atoi(la->base_la) : 0;
  }
  std::string items;
  // An attr of 0x21 matches the rows for 0x1 and 0x20: "steuerpflichtig", then "Sachbezug". Bits
  // without a row are passed over.
  for (const LaAttrHtmlBit &b : kLaAttrHtmlBits)
    if (static_cast<uint64_t>(attr) & b.bit) items += std::string("<li>") + b.name + "</li>";
  // 0 stands for no base wage type; a missing BASE_LA gives it too.
  if (base > 0) items += "<li>Basis-Lohnart " + std::to_string(base) + "</li>";
  for (const LaAttrHtmlFlag &f : kLaAttrHtmlFlags) {
    if (f.atzOnly && !atz) continue;
    if (ke_xml_same_text(la->*f.field, "on")) items += std::string("<li>") + f.name + "</li>";
  }
  // Tested before the heading is added, so the caller can rely on empty() to mean no properties.
  if (items.empty()) return std::string();
  return "<qt><p>Eigenschaften:<ul>" + items + "</ul></p></qt>";
}
