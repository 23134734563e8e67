#pragma once
// The common records of the XML engine that the data-file records embed: the
// document header of every file, the address and the bank connection.

#include "tev_xml2_desc.h"

struct tev_xml2_cel_main;
struct tev_xml2_cel_adr;
struct tev_xml2_cel_bank;

extern const tev_xml2_el_desc tev_xml2_cel_main_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_adr_desc[];
extern const tev_xml2_el_desc tev_xml2_cel_bank_desc[];
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_main);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_adr);
TEV_XML2_DECLARE_RECORD(tev_xml2_cel_bank);
