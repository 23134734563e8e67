#include "mx_stnr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_split.h"
#include "tev_str.h"

namespace {

constexpr unsigned kMsgSize = 128;
constexpr int kMaxParts = 16;
constexpr size_t kCopySize = 256;

// The written form of a state's tax numbers.
struct Form {
  int parts;
  int len[4];
  int state_pos;   // 1-based position of the state digit in part 1, 0: none
  int office_pos;  // 1-based position of the two office digits in part 1, 0: none
};

// The form for prefix p (office number div 100) and the number of parts found;
// nullptr for an unknown state.
const Form *form_of(int p, int found) {
  static const Form k3_3_5_state = {3, {3, 3, 5, 0}, 1, 2};
  static const Form k2_3_5 = {3, {2, 3, 5, 0}, 0, 1};
  static const Form k3_5 = {2, {3, 5, 0, 0}, 0, 0};
  static const Form k3_3_5 = {3, {3, 3, 5, 0}, 0, 2};
  static const Form k2_3_4_1 = {4, {2, 3, 4, 1}, 0, 1};
  static const Form k5_5 = {2, {5, 5, 0, 0}, 0, 1};
  static const Form k3_4_4 = {3, {3, 4, 4, 0}, 0, 2};
  switch (p) {
    case 10: case 30: case 31: case 32: case 40: case 41:
      return &k3_3_5_state;
    case 11:
      return found == 2 ? &k3_5 : &k2_3_5;
    case 21: case 22: case 23: case 24:
      return &k2_3_5;
    case 26:
      return &k3_3_5;
    case 27:
      return &k2_3_4_1;
    case 28:
      return &k5_5;
    case 51: case 52: case 53:
      return &k3_4_4;
    case 91: case 92:
      return found == 2 ? &k3_5 : &k3_3_5_state;
    default:
      return nullptr;
  }
}

// atoi of n characters of text from 1-based position pos.
int digits_at(const char *text, int pos, int n) {
  char buf[4] = {};
  memcpy(buf, text + pos - 1, static_cast<size_t>(n));
  return atoi(buf);
}

int fail(int *err, char *msg, const char *text) {
  *err = 1;
  tev_str_ncopy(msg, text, kMsgSize - 1);
  return 0;
}

// Formats a message of at most 127 characters into msg.
void set_msg(char *msg, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void set_msg(char *msg, const char *fmt, ...) {
  char tmp[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(tmp, sizeof tmp, fmt, ap);
  va_end(ap);
  tev_str_ncopy(msg, tmp, kMsgSize - 1);
}

}  // namespace

int mx_stnr_fmt_check(char **parts, int found, int wanted, int len1, int len2, int len3,
                      int len4, char *msg) {
  TEV_ASSERT(wanted >= 1 && wanted <= 4 && msg);
  const int lens[4] = {len1, len2, len3, len4};
  char fmt[64] = "";
  for (int i = 0; i < wanted; i++) {
    if (i) tev_sprintf_app(fmt, sizeof fmt, "/");
    for (int j = 0; j < lens[i]; j++) tev_sprintf_app(fmt, sizeof fmt, "N");
  }
  if (found != wanted) {
    set_msg(msg, "falsche Anzahl von Bestandteilen (korrektes Format '%s')", fmt);
    return 1;
  }
  for (int i = 0; i < wanted; i++) {
    if (static_cast<int>(strlen(parts[i])) != lens[i]) {
      set_msg(msg, "falsche Anzahl von Ziffern im %dten Bestandteil (korrektes Format '%s')", i + 1,
               fmt);
      return 1;
    }
  }
  return 0;
}

int mx_chk_stnr(const char *stnr, const char *bufa, int *err, char *msg,
                tev_el_estack *estack) {
  TEV_ASSERT(err && msg);
  *err = 0;
  if (!stnr || !*stnr || !bufa || !*bufa) return 0;
  if (strnlen(bufa, 4) < 4) return fail(err, msg, "BUFA-Nr. nicht mind. 4stellig");
  char four[5];
  memcpy(four, bufa, 4);
  four[4] = '\0';
  const int nr = atoi(four);
  const int p = nr / 100;

  // A longer text is cut to what the copy holds; no written form is that long.
  char copy[kCopySize];
  tev_str_ncopy(copy, stnr, kCopySize - 1);
  char *parts[kMaxParts + 1] = {};
  int found = tev_split(copy, nullptr, "/", parts, kMaxParts, 3, estack);
  if (found < 0) {
    tev_err_push(estack, -1, "%s: tev_split() fails", TEV_LOC);
    return 1;
  }
  if (p == 26 && (found < 1 || parts[0][0] != '0'))
    return fail(err, msg, "Steuernummer muss mit '0' beginnen");
  const Form *f = form_of(p, found);
  if (!f) return fail(err, msg, "BUFA-Nr. ungültig (Bundesland falsch)");
  char fmt_msg[kMsgSize];
  if (mx_stnr_fmt_check(parts, found, f->parts, f->len[0], f->len[1], f->len[2], f->len[3],
                        fmt_msg))
    return fail(err, msg, fmt_msg);
  const int state = f->state_pos ? digits_at(parts[0], f->state_pos, 1) : 0;
  const int office_digits = f->office_pos ? digits_at(parts[0], f->office_pos, 2) : 0;
  if (state && state != p % 10)
    return fail(err, msg,
                "Bundesland Steuernummer stimmt nicht mit Bundesland lt. BuFa-Nr. überein");
  if (office_digits && office_digits != nr % 100)
    return fail(err, msg, "Finanzamt lt. Steuernummer passt nicht zur BuFa-Nr.");
  return 0;
}

const char *mx_stnr_to13(const char *stnr, const char *bufa) {
  static const int kPos13a[8] = {4, 5, 6, 8, 9, 10, 11, 12};
  static const int kPos12[8] = {3, 4, 5, 7, 8, 9, 10, 11};
  static const int kPos9[8] = {0, 1, 2, 4, 5, 6, 7, 8};
  static const int kPos27[8] = {3, 4, 5, 7, 8, 9, 10, 12};
  static const int kPos28[8] = {2, 3, 4, 6, 7, 8, 9, 10};
  static const int kPosNrw[8] = {4, 5, 6, 7, 9, 10, 11, 12};
  thread_local char out[14];
  if (!stnr || !*stnr || !bufa || strnlen(bufa, 4) < 4) return nullptr;
  char four[5];
  memcpy(four, bufa, 4);
  four[4] = '\0';
  const int p = atoi(four) / 100;
  const size_t len = strlen(stnr);
  const int *pos = nullptr;
  switch (p) {
    case 10: case 26: case 30: case 31: case 32: case 40: case 41:
      if (len == 13) pos = kPos13a;
      break;
    case 11:
      if (len == 12) pos = kPos12;
      else if (len == 9) pos = kPos9;
      break;
    case 21: case 22: case 23: case 24:
      if (len == 12) pos = kPos12;
      break;
    case 27:
      if (len == 13) pos = kPos27;
      break;
    case 28:
      if (len == 11) pos = kPos28;
      break;
    case 51: case 52: case 53:
      if (len == 13) pos = kPosNrw;
      break;
    case 91: case 92:
      if (len == 13) pos = kPos13a;
      else if (len == 9) pos = kPos9;
      break;
    default:
      break;
  }
  if (!pos) return nullptr;
  memcpy(out, four, 4);
  out[4] = '0';
  for (int i = 0; i < 8; i++) out[5 + i] = stnr[pos[i]];
  out[13] = '\0';
  return out;
}
