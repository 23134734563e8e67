#pragma once
// Packages for the import tests, written with the program's own writers: a
// data package ("KE_PACK") of a company period, enciphered with the
// company's key-ring key and carrying its authentication code, and a list
// package ("KE_PACK2") made by the program's packer.

#include <string>
#include <vector>

class KeFixtureCompany;
struct ke_xml_pack;
struct tev_el_estack;

// A new data package of the company's period: period info (FKN, ZR_YEAR,
// ZR_MO, SEQNR "1"), a copy of the company record and of every employee.
// The caller owns it (ke_xml_pack_free).
ke_xml_pack *ke_fixture_data_pack_new(const KeFixtureCompany &company, int year, int mo);
// Adds a recalculation entry (TYPE "NE" or "NA") of month mo with a copy of
// the employee's record of the package; jbtr (may be null) becomes its JBTR.
void ke_fixture_data_pack_add_nb(ke_xml_pack *pack, int pnr, const char *type, int mo,
                                 const char *jbtr);
// Writes the package with the USERDATA "<type>;fkn;year;mo;0" through the
// data-file writer with the company key of the key ring (company fkn must
// have an entry). 0, or 1 with lines pushed.
int ke_fixture_data_pack_write(const std::string &path, ke_xml_pack *pack, const char *type,
                               int fkn, int year, int mo, tev_el_estack *estack);

// One file of a list package: its USERDATA and content.
struct ke_fixture_list {
  std::string userdata;
  std::string content;
};
// Writes a list package of the files with the header USERDATA userdata,
// enciphered (AES, authentication code) with the hexadecimal key; the plain
// files are written to a folder beside path and removed again. 0 or 1.
int ke_fixture_list_pack_write(const std::string &path, const std::string &userdata,
                               const std::string &hexKey, const std::vector<ke_fixture_list> &files,
                               tev_el_estack *estack);

// The bytes of a written package without its authentication code, as an
// older or a foreign packer leaves it (unchanged when there is none).
std::string ke_fixture_without_mac(std::string bytes);
