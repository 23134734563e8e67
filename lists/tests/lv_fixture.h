#pragma once
// Archive pieces for the lists window tests, written with the program's own
// cipher: stored lists with their USERDATA, a DTAUS and a SEPA transfer
// file, and invoice PDFs.

#include <string>

struct tev_el_estack;

// Writes content enciphered with the company key (AES with authentication
// code) as "<archive>/%06d/<month>/<run>/<name>", USERDATA in its header.
// Returns the path ("" on failure, lines on estack).
std::string lvfx_write_list(const std::string &archive, int fkn, const std::string &month,
                            const std::string &run, const std::string &name,
                            const std::string &userdata, const std::string &content,
                            const std::string &hexKey, tev_el_estack *estack);
// A DTAUS file: record A (128 bytes) created on day.month.yy, execution
// date field blank, then a C and an E record.
std::string lvfx_dta(int day, int month, int yy);
// A SEPA credit transfer on one line whose requested execution date is
// value (written as given inside <ReqdExctnDt>).
std::string lvfx_sepa(const std::string &value);
// An invoice PDF; number and date ("YYYYMMDD") go into its information
// lines when not empty.
std::string lvfx_invoice_pdf(const std::string &number, const std::string &date);
