#pragma once
// DTD of an element table (the system writes none itself; documentation aid and
// internal subset of documents written with namespaces and the DTD flag).

#include <cstdio>
#include <set>
#include <string>

#include "tev_xml2_desc.h"

// The DTD of a table (element_name null: the root TEV_XML2_MAIN) into a file.
int tev_xml2_wr_dtd(const char *path, const char *element_name, const tev_xml2_el_desc *table,
                    int ns, tev_el_estack *estack);
int tev_xml2_wr_dtd_f(FILE *f, const char *element_name, const tev_xml2_el_desc *table, int ns,
                      int header, tev_el_estack *estack);
int tev_xml2_wr_dtd_attrlist(FILE *f, const char *element_name, const tev_xml2_el_desc *table,
                             const tev_xml2_el_desc *ns_end, int ns, tev_el_estack *estack);
// The same as text (used by the writer for the internal subset).
void tev_xml2_dtd_text(std::string &out, const char *element, const tev_xml2_el_desc *table,
                       int ns, std::set<std::string> &declared, bool header);
void tev_xml2_dtd_attrlist_text(std::string &out, const char *element,
                                const tev_xml2_el_desc *table, const tev_xml2_el_desc *ns_end,
                                int ns);
