#pragma once
// The check messages as an XML file ("ke_fehler.xml") for a customer's
// personnel system: every message of an employee carries its personnel
// number in EXP_PNR.

struct ke_xml_k;
struct tev_el_estack;

// Sets EXP_PNR of every message whose locator names an employee
// ("PERSONAL>PERSONAL#<digits>", at most 127 digits).
void keKExportPnr(ke_xml_k *list);
// Fills EXP_PNR and writes the list to path (the XML engine's writer, flags
// 0). 0, or 1 with "tev_xml2_wr() fails" pushed.
int keKExport(ke_xml_k *list, const char *path, tev_el_estack *estack);
