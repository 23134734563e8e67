#pragma once
// Texts of a key-ring company entry as the user windows show them.

#include <string>

class tevqKesaIf;
struct ke_xml_key_firma;

// The company's name in the data directory, else the entry's NAME, else "".
std::string userFirmaName(const tevqKesaIf *kesa, const ke_xml_key_firma *entry);
// The entry's company number (FKN read as an integer), 0 when missing.
int userFirmaFkn(const ke_xml_key_firma *entry);
// "Eingeschränkt" with FL_RESTRICTED set, else "Vollständig" (Latin-1).
const char *userFirmaAccessText(const ke_xml_key_firma *entry);
