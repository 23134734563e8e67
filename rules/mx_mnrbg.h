#pragma once
// Check of an employer's member number at its accident insurer: length,
// allowed characters, optionally the online service, and the check digit by
// the algorithm the insurer's yearly values name.

struct mx_misc_bg;
struct tev_el_estack;

enum : unsigned {
  MX_MNRBG_FL_VERBOSE = 0x01,     // traces of the online check on the error output
  MX_MNRBG_FL_ONLINE = 0x02,      // ask the online service
  MX_MNRBG_FL_CACHE = 0x04,       // keep the online connection and its one-entry cache
  MX_MNRBG_FL_RESET = 0x08,       // only release the online connection and cache
  MX_MNRBG_FL_ONLINE_ALL = 0x10,  // ask online also for insurers with FL_ANLAGE19
  MX_MNRBG_FL_NO_PZ = 0x20,       // skip the check digit
};

// Verdict codes of a check.
enum : int {
  MX_MNRBG_OK = 0,
  MX_MNRBG_WRONG_PZ = 1,       // wrong check digit
  MX_MNRBG_MISSING = 3,        // number missing
  MX_MNRBG_LENGTH = 4,         // too short or too long
  MX_MNRBG_CHARS = 5,          // invalid characters
  MX_MNRBG_NOT_STORED = 6,     // online: number not kept by the service
  MX_MNRBG_INVALID = 7,        // online: number invalid
  MX_MNRBG_NOT_BY_WAGES = 8,   // online: invalid or not assessed by wages
};

constexpr int MX_MNRBG_TEXT_SIZE = 2048;

// The verdict on one number: code and the message for the user (empty when
// the number is accepted).
struct mx_mnrbg_vd {
  int code;
  char text[MX_MNRBG_TEXT_SIZE];
};

// Stores code and the formatted text; a text that does not fit is a broken
// invariant.
void mx_mnrbg_vd_set(mx_mnrbg_vd *vd, int code, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Checks mnr for the insurer and year. 0 when the check ran (the verdict is
// in vd), 1 after a failure pushed on the stack (no values of the insurer for
// the year, an unknown algorithm, a failed online question).
int mx_mnrbg(const mx_misc_bg *insurer, int year, const char *mnr, unsigned flags,
             mx_mnrbg_vd *vd, tev_el_estack *estack);

// 0 check digit right, 1 wrong, -1 when the id has no algorithm. A number
// shorter than the positions its algorithm reads is wrong.
int mx_mnrbg_checksum(int id, const char *mnr, tev_el_estack *estack);
// Weights 3, 1, ... over the digits (13 digits: the first 11); -1 for null.
int mx_mnrbg_checksum_15(const char *mnr, tev_el_estack *estack);
// By length: 13 or more as algorithm 15, exactly 11 the two-digit check,
// any other length accepted; -1 for null.
int mx_mnrbg_checksum_18(const char *mnr, tev_el_estack *estack);
