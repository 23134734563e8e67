#pragma once
// The tax office of the company's tax data against the table of tax
// offices: an office number typed by hand beside the name and address of
// another office.

#include <string>

struct ke_xml_famt;
struct ke_xml_famt_el;
struct l_xml2_el_firma;
struct tev_xml2_cel_adr;
struct xml2_list;

enum {
  KE_K_FAMT_FITS = 0,         // number, name and address fit, or the table knows none of them
  KE_K_FAMT_OTHER_OFFICE = 1,  // name and address are those of an office of another number
  KE_K_FAMT_OTHER_NAME = 2,    // the number is a known office's, the name another
};

// The verdict on office number nr with its name and address (each may be
// null). *office (may be null) gets the table's office of the verdict: the
// office the name and address are of (KE_K_FAMT_OTHER_OFFICE), the office of
// the number (KE_K_FAMT_OTHER_NAME). Names count as equal without regard to
// case and blanks; an address fits by postcode and street.
int ke_xml_k_famt_fit(const ke_xml_famt *table, const char *nr, const char *name,
                      const tev_xml2_cel_adr *adr, const ke_xml_famt_el **office);
// The verdict in words for the clerk (record text, no markup); empty when
// it fits.
std::string ke_xml_k_famt_fit_text(int verdict, const ke_xml_famt_el *office, const char *nr,
                                   const char *name);

// The control check's message of the company's tax office (path "FIRMA"):
// 38 at FIRMA>FAMT>NR, an error (a hint with flag KE_K_FL_DIS_ELSTER) for an
// office number beside another office's name and address, a hint for a
// known number beside another name. Nothing without table or tax office.
void ke_xml_k_firma_famt_table(xml2_list **msgs, unsigned flags, const l_xml2_el_firma *pf,
                               const ke_xml_famt *table, const char *path);
