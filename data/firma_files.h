#pragma once
// Company files: one ke_xml_firma document per period folder, enciphered with
// the company's key. Reading, writing, a new company record with defaults,
// the copy into a new period with the rules of a new month or year, and the
// folder of the previous period.
//
// Results are 0 for success and 1 for failure (lines pushed); the error stack
// is the last argument and must be given.

#include "ke_xml_common.h"

struct ke_xml_firma;
struct ke_xml_def_la;
struct l_xml2_el_firma;
struct l_xml2_el_firma_la;
struct l_xml2_el_firma_la_def;
class tevqKesaSpool;
class tevqKesaSpoolOwner;
struct tev_file_stamp;

// Marker held by FL_PLENK while a company record is written.
#define KE_FIRMA_PLENK_MARK "KE-455"
#define KE_FIRMA_TYPE "KE_FIRMA"

// A new document read from path with the cipher of company fkn; FL_PLENK is
// empty afterwards. Null with lines pushed on failure.
ke_xml_firma *parseFirma(const char *path, int fkn, tev_el_estack *estack);
// parseFirma that also gives the stamp of the version read, for a record that
// is saved again with saveFirmaXMLChecked.
ke_xml_firma *parseFirmaStamped(const char *path, int fkn, tev_file_stamp *stamp,
                                tev_el_estack *estack);
// The company name (FIRMA, empty when absent) of a company file, in a
// per-thread buffer of 512 bytes; null on failure.
const char *firmaNameXML(const char *path, int fkn, tev_el_estack *estack);
// Writes the record under a new header "KE_FIRMA"; FL_PLENK holds "KE-455" in
// the file and is empty in the record afterwards. The record stays the
// caller's.
int saveFirmaXML(l_xml2_el_firma *firma, const char *path, int fkn, tev_el_estack *estack);
// saveFirmaXML that leaves a file which another program changed since stamp
// was taken as it is (a line of code TEV_ERR_FILE_CHANGED says who changed it
// when); on success stamp becomes that of the version written. A null or
// empty stamp checks nothing.
int saveFirmaXMLChecked(l_xml2_el_firma *firma, const char *path, int fkn, tev_file_stamp *stamp,
                        tev_el_estack *estack);

// A new company record with the defaults of a new company; its wage types are
// the default wage types with attribute bit 26 (def_la may be null).
l_xml2_el_firma *firmaNewDefault(const ke_xml_def_la *def_la);
// A company wage type made from a default wage type; def_la (for the base
// wage type rule) may be null, dpla must be given.
l_xml2_el_firma_la *firmaNewDefaultLa(const ke_xml_def_la *def_la,
                                      const l_xml2_el_firma_la_def *dpla);

// Copies the company file into the period (year, mo) with the rules of a new
// month and year. The target is written only when everything succeeded.
// spool is passed on and not used.
int copyFirma(const char *src_path, const char *dst_path, int fkn, int mo, int year,
              tevqKesaSpool *spool, tev_el_estack *estack);

// One-time insurer-number conversions of some years, in place; they return 0.
int convFb36195(l_xml2_el_firma *firma);
int convFb84617(l_xml2_el_firma *firma);
int convFb87297(l_xml2_el_firma *firma);
// Removes the ignored notices 120 and 121.
void resetHignJanuar(l_xml2_el_firma *firma);

// The folder of the period before the owner's current period (per-thread
// buffer of 513 bytes); for January the last existing of the months 30 down
// to 12 of the year before. Null, with *none true, when it does not exist.
const char *getPrevZRPath(const tevqKesaSpoolOwner *kesa, bool *none);

// Navigation code of the company pages: the code, its target, or 0 when the
// code is invalid.
int firmaNavCode(int code);
