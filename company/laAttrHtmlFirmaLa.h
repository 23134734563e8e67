#pragma once
// The property list of a company wage type ("Details" of the wage-type
// choosers): its attribute bits by name and the switches of the company
// entry, as rich text.

#include <string>

class tevqKesaIf;
struct l_xml2_el_firma_la;

// "<qt><p>Eigenschaften:<ul><li>...</li>...</ul></p></qt>"; the attribute set
// is the one the main window gives for the number (default wage type of the
// year, else the entry's ATTR_VAL). atz: the partial-retirement module is on
// (then the ATZ-related switches are listed too). Empty when nothing is set.
std::string laAttrHtmlFirmaLa(const tevqKesaIf *kesa, const l_xml2_el_firma_la *la, bool atz);
