#pragma once
// The export run without windows: the default file name, the CSV text of a
// description over employee records, and the file written in one step.

#include <cstdio>
#include <string>
#include <vector>

#include <QString>

struct ke_xml_config;
struct l_xml2_el_personal;
struct tev_el_estack;
struct tevq_kesa_exp_desc;
struct tevq_kesa_exp_field;

// The folder of the default file: FL_DTA_DIR unless FL_DTA_DIR_EXPIMP_DEFAULT
// is "1" or FL_DTA_DIR is empty; otherwise (and without configuration) mailDir.
// As the file system names it: FL_DTA_DIR is record text (ISO-8859-1),
// mailDir a path of the file system; QFile::encodeName gives its bytes.
QString tevq_kesa_exp_default_dir(const ke_xml_config *config, const char *mailDir);
// "<dir>/<name without blanks, '.', '/' and '\\'>-<fkn %06d>.csv", the name
// of the description (record text) with its letters as typed.
QString tevq_kesa_exp_default_name(const QString &dir, const char *descName, int fkn);

// Writes the header and one line per record (CR LF line ends; values quoted
// as CSV quotes them, in apostrophes when the description says so), the columns in the order of tab (null: the table
// of exportable fields). 0, or 1 with a line pushed.
int tevq_kesa_exp_write_f(FILE *f, const tevq_kesa_exp_desc *desc,
                          const std::vector<const l_xml2_el_personal *> &rows, tev_el_estack *st,
                          const tevq_kesa_exp_field *tab = nullptr);
// The same into path, replaced in one step: a failure leaves a file that
// was there as it was.
int tevq_kesa_exp_write(const char *path, const tevq_kesa_exp_desc *desc,
                        const std::vector<const l_xml2_el_personal *> &rows, tev_el_estack *st,
                        const tevq_kesa_exp_field *tab = nullptr);
