#pragma once
// Tax numbers (Steuernummer) in the written form of a state, checked against
// the 4-digit federal tax-office number (BUFA-Nr.), and their 13-digit form.

struct tev_el_estack;

// Checks stnr against the written form of the state of office number bufa.
// The number is taken as the office writes it ("181/815/08155"), with blanks
// or dashes in place of the slashes, as the state's digits without
// separators, or in the 13-digit federal form (office number, "0", eight
// digits); it holds nothing but digits and those separators. Returns 0: *err
// is 1 and msg (128 bytes) holds the reason when the number is wrong, *err is
// 0 otherwise (also for a missing number or office). A wrong number is never
// a failure of the check: estack is not used.
int mx_chk_stnr(const char *stnr, const char *bufa, int *err, char *msg,
                tev_el_estack *estack);

// 0 when found parts were found and wanted were wanted and every part i has
// len[i] characters; else 1 with the message in msg (128 bytes).
int mx_stnr_fmt_check(char **parts, int found, int wanted, int len1, int len2, int len3,
                      int len4, char *msg);

// The 13-character form (office number, "0", eight characters of stnr), valid
// until the next call in the same thread; NULL when the state or the length of
// stnr has no such form. A number in another form the check takes (blanks or
// dashes between the parts, digits alone, the federal form) gives the same.
const char *mx_stnr_to13(const char *stnr, const char *bufa);
