#pragma once
// Checks of the identification numbers that go into the statutory reports:
// company number, social-insurance number, company registration number of the
// accident insurance, tax identification number and pension-institution
// member number. Each returns 0 (acceptable) or 1 and leaves the reason, a
// German ISO-8859-1 text, in the result record.

// Result of a field check. A later message overwrites an earlier one.
struct mx_deuv_val_res {
  int code;         // message class of the last message (0: none)
  int trace;        // set by the caller: write intermediate steps to stderr
  char text[2048];  // the last message
};

// Message classes of mx_deuv_val_res::code.
enum {
  MX_DEUV_VAL_NUMBER = 1,      // company number, tax id, pension member number
  MX_DEUV_VAL_SVNR = 2,        // social-insurance number wrong
  MX_DEUV_VAL_SVNR_BIRTH = 3,  // birth date differs (warning)
  MX_DEUV_VAL_SVNR_SEX = 4,    // sex differs (warning)
  MX_DEUV_VAL_RANGE = 5,       // value outside its range or format
  MX_DEUV_VAL_CHARS = 6,       // character rules
  MX_DEUV_VAL_TEL = 7,         // telephone number
  MX_DEUV_VAL_UNR = 8,         // company registration number
};

// Company number (Betriebsnummer); btrnr must not be null.
int mx_deuv_val_btrnr(const char *btrnr, mx_deuv_val_res *res);
// Social-insurance number; birth_date "dd.mm.yyyy" or null/empty; male 1, 0 or
// -1 (unknown). 0 may come with a class 3 or 4 warning.
int mx_deuv_val_svnr(const char *svnr, const char *birth_date, int male,
                     mx_deuv_val_res *res);
// Company registration number of the accident insurance; empty is valid.
int mx_deuv_val_unr(const char *unr, mx_deuv_val_res *res);
// Check digit of a 15-character registration number: 0 when it fits.
int mx_deuv_val_unr_pz(const char *unr);
// Tax identification number (ISO 7064 MOD 11,10).
int mx_deuv_val_stidnr(const char *stidnr, mx_deuv_val_res *res);
// Member number at a professional pension institution.
int mx_deuv_val_bv_mnr(const char *mnr, mx_deuv_val_res *res);
// 1 when the decimal text of bn begins with 106, 107 or 108.
int mx_bn_in_106_108(int bn);

// Internal: clears the result, and sets code and text like printf.
void mx_deuv_val_res_clear(mx_deuv_val_res *res);
void mx_deuv_val_res_set(mx_deuv_val_res *res, int code, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));
