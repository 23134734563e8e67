#pragma once
// The pure parts of exporting an entry of the lists and documents window:
// the proposed file name and suffix, the execution-date answers and the
// rewrites of a deciphered bank transfer file (DTAUS record A, SEPA
// requested execution date). The stored lists are never touched: the
// rewrites work on copies.

#include <string>

#include <QDate>

struct tev_el_estack;
struct tevq_kesa_lv_data;

// The proposed name: the description without \ blank / . , ; ( ) { } ! " '
// and with the umlauts and ß spelt out (at most 512 characters), else the
// type; "-%06d-%02d%02d" (company, year modulo 100, month) for a company.
std::string ke_lv_export_name(const tevq_kesa_lv_data *entry);
// The suffix (with its dot) of an entry, or of the merge when entry is null:
// ".pdf" for a PDF, ".csv" for "misc_csv", else the second description, else
// the first "(xyz)" of three characters in the description, in lower case.
// A second description that is not "." and 1 to 10 letters or digits gives
// no suffix and sets *rejected.
std::string ke_lv_export_suffix(const tevq_kesa_lv_data *entry, bool *rejected = nullptr);
// The chosen name with the suffix appended unless it already ends in it.
std::string ke_lv_export_apply_suffix(const std::string &name, const std::string &suffix);

// Deciphers the stored entry in (with the company's data key) into target,
// a new file of the merge folder: created exclusively, written without the
// flush and rename of a data file, since the folder lives only for one merge
// and is removed after it (a crash leaves only scratch there). 0, or 1 with a
// line pushed; a target that could not be written whole is removed.
int ke_lv_export_part(const char *in, const char *target, const char *key,
                      tev_el_estack *estack);

// Bank transfer types whose execution date may be rewritten.
bool ke_lv_is_dta(const char *type);
bool ke_lv_is_sepa(const char *type);

// The answer of the date question: 10 characters, day in 1-2, month in
// 4-5, year in 7-10 (separators not checked); invalid QDate when it is not
// such a date.
QDate ke_lv_date_answer(const std::string &text);

// DTAUS record A: at least 103 bytes.
enum : int { KE_DTA_MIN_SIZE = 103, KE_DTA_EXEC_OFFSET = 95 };
// The creation date of record A (positions 51-56, "ddmmyy"; 70-99 are
// 19xx); invalid when it is no date or the record is too short.
QDate ke_lv_dta_creation(const std::string &recordA);
// Execution date against the creation date: 0 accepted, 1 before it, 2 more
// than 15 days after it.
int ke_lv_dta_check(const QDate &creation, const QDate &exec);
// Writes "%02d%02d%04d" of date at byte 95 of the file. 0, or 1 with lines pushed.
int ke_lv_dta_write(const char *path, const QDate &date, tev_el_estack *estack);

// The byte offset of the value of the first <ReqdExctnDt> in the file's
// text; -1 when there is none, -2 when its value is not "YYYY-MM-DD".
long ke_lv_sepa_find(const std::string &text);
// Writes "%04d-%02d-%02d" of date at offset. 0, or 1 with lines pushed.
int ke_lv_sepa_write(const char *path, long offset, const QDate &date, tev_el_estack *estack);

// The label of an invoice from its deciphered PDF: "Rechnung", " #<number>"
// from the subject line "(Rechnung ... RNR <digits>", " vom dd.mm.yyyy" from
// its creation date. 0, or 1 with lines pushed when the file cannot be read
// (*label is "Rechnung" then).
int ke_lv_invoice_label(const char *pdfPath, std::string *label, tev_el_estack *estack);
