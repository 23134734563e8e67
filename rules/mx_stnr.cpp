#include "mx_stnr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_str.h"

namespace {

constexpr unsigned kMsgSize = 128;

// The written form of a state's tax numbers. Part 1 begins with the office
// part: the last two digits of the office number, or (Bavaria, North
// Rhine-Westphalia) its last three; in Saarland, Brandenburg, Saxony,
// Saxony-Anhalt, Mecklenburg-Western Pomerania and Thuringia a state digit
// (the second digit of the office number: 0, 1 or 2) stands before the two
// office digits.
struct Form {
  int parts;
  int len[4];
  int state_pos;   // 1-based position of the state digit in part 1, 0: none
  int office_pos;  // 1-based position of the office part in part 1, 0: none
  int office_len;  // digits of the office part (2 or 3)
};

const char *state_name(int p) {
  switch (p) {
    case 10: return "Saarland";
    case 11: return "Berlin";
    case 21: return "Schleswig-Holstein";
    case 22: return "Hamburg";
    case 23: return "Niedersachsen";
    case 24: return "Bremen";
    case 26: return "Hessen";
    case 27: return "Rheinland-Pfalz";
    case 28: return "Baden-Württemberg";
    case 30: return "Brandenburg";
    case 31: return "Sachsen-Anhalt";
    case 32: return "Sachsen";
    case 40: return "Mecklenburg-Vorpommern";
    case 41: return "Thüringen";
    case 51: case 52: case 53: return "Nordrhein-Westfalen";
    case 91: case 92: return "Bayern";
    default: return "";
  }
}

// The form for prefix p (office number div 100) and the number of parts found;
// nullptr for an unknown state.
const Form *form_of(int p, int found) {
  static const Form k3_3_5_state = {3, {3, 3, 5, 0}, 1, 2, 2};
  static const Form k3_3_5_by = {3, {3, 3, 5, 0}, 0, 1, 3};
  static const Form k2_3_5 = {3, {2, 3, 5, 0}, 0, 1, 2};
  static const Form k3_5 = {2, {3, 5, 0, 0}, 0, 0, 0};
  static const Form k3_3_5 = {3, {3, 3, 5, 0}, 0, 2, 2};
  static const Form k2_3_4_1 = {4, {2, 3, 4, 1}, 0, 1, 2};
  static const Form k5_5 = {2, {5, 5, 0, 0}, 0, 1, 2};
  static const Form k3_4_4 = {3, {3, 4, 4, 0}, 0, 1, 3};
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
      return found == 2 ? &k3_5 : &k3_3_5_by;
    default:
      return nullptr;
  }
}

bool stnr_digit(char c) { return c >= '0' && c <= '9'; }
bool stnr_blank(char c) { return c == ' ' || c == '\t'; }
bool stnr_separator(char c) { return c == '/' || c == '-'; }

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

// The format shown to the clerk ("NNN/NNN/NNNNN") of a form.
std::string format_text(const Form &f) {
  std::string s;
  for (int i = 0; i < f.parts; i++) {
    if (i) s += '/';
    s.append(static_cast<size_t>(f.len[i]), 'N');
  }
  return s;
}

int digit_count(const Form &f) {
  int n = 0;
  for (int i = 0; i < f.parts; i++) n += f.len[i];
  return n;
}

// A tax number as written, in its parts: split at "/" or "-", each part
// trimmed of blanks, or, where the number holds neither, at its blanks (the
// printed form "181 815 08155"). A number of digits alone is one part. A
// blank inside a part of a number split at "/" names that part (1-based) in
// *blank_part.
std::vector<std::string> written_parts(const std::string &text, int *blank_part) {
  std::vector<std::string> parts;
  *blank_part = 0;
  const bool slashes = text.find_first_of("/-") != std::string::npos;
  std::string cur;
  auto close = [&](bool always) {
    size_t b = 0, e = cur.size();
    while (b < e && stnr_blank(cur[b])) b++;
    while (e > b && stnr_blank(cur[e - 1])) e--;
    std::string part = cur.substr(b, e - b);
    if (!*blank_part && part.find_first_of(" \t") != std::string::npos)
      *blank_part = static_cast<int>(parts.size()) + 1;
    if (always || !part.empty()) parts.push_back(part);
    cur.clear();
  };
  for (char c : text) {
    if (slashes ? stnr_separator(c) : stnr_blank(c)) {
      close(slashes);
    } else {
      cur += c;
    }
  }
  close(slashes);
  return parts;
}

// The 13-digit federal form: the office number, "0" and eight digits.
bool check_federal(const std::string &digits, const char *four, char *msg) {
  if (digits.compare(0, 4, four) != 0) {
    set_msg(msg,
            "die 13stellige Steuernummer beginnt mit %.4s, nicht mit der BuFa-Nr. %s",
            digits.c_str(), four);
    return false;
  }
  if (digits[4] != '0') {
    set_msg(msg, "an der 5. Stelle der 13stelligen Steuernummer muss eine 0 stehen");
    return false;
  }
  return true;
}

// The number in the written form with "/" between its parts, where it is
// written with blanks or dashes, or as the state's digits without
// separators; a number of 13 digits (the federal form) and any other text
// as it stands.
std::string slashed(const char *stnr, int p) {
  std::string t = stnr;
  while (!t.empty() && stnr_blank(t.back())) t.pop_back();
  size_t b = 0;
  while (b < t.size() && stnr_blank(t[b])) b++;
  t.erase(0, b);
  const Form *full = form_of(p, 3);
  if (!full || t.find_first_not_of("0123456789/- \t") != std::string::npos) return t;
  int blank_part = 0;
  std::vector<std::string> parts = written_parts(t, &blank_part);
  if (blank_part) return t;
  if (parts.size() == 1) {
    if (static_cast<int>(t.size()) != digit_count(*full)) return t;
    std::string out;
    size_t at = 0;
    for (int i = 0; i < full->parts; i++) {
      if (i) out += '/';
      out += t.substr(at, static_cast<size_t>(full->len[i]));
      at += static_cast<size_t>(full->len[i]);
    }
    return out;
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) out += (i ? "/" : "") + parts[i];
  return out;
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
  (void)estack;  // every wrong number is a message: nothing fails
  *err = 0;
  if (!stnr || !*stnr || !bufa || !*bufa) return 0;
  if (strnlen(bufa, 4) < 4) {
    set_msg(msg, "BUFA-Nr. nicht mind. 4stellig ('%s')", bufa);
    *err = 1;
    return 0;
  }
  char four[5];
  memcpy(four, bufa, 4);
  four[4] = '\0';
  const int nr = atoi(four);
  const int p = nr / 100;

  *err = 1;
  // Digits, and "/", "-" or blanks between the parts; anything else (a
  // letter O for a zero, a quote) is named with its place.
  const size_t len = strlen(stnr);
  for (size_t i = 0; i < len; i++) {
    const char c = stnr[i];
    if (stnr_digit(c) || stnr_blank(c) || stnr_separator(c)) continue;
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f)
      set_msg(msg,
              "die Steuernummer darf nur Ziffern enthalten, an der %zu. Stelle steht '%c'",
              i + 1, c);
    else
      set_msg(msg, "die Steuernummer darf nur Ziffern enthalten, an der %zu. Stelle steht ein "
              "Steuerzeichen", i + 1);
    return 0;
  }
  int blank_part = 0;
  const std::vector<std::string> parts = written_parts(stnr, &blank_part);
  const Form *full = form_of(p, 3);
  if (!full) {
    set_msg(msg, "BUFA-Nr. ungültig (Bundesland falsch): %s, kein Bundesland hat die Kennzahl %02d",
            four, p);
    return 0;
  }
  if (blank_part) {
    set_msg(msg, "Leerzeichen im %dten Bestandteil (korrektes Format '%s')", blank_part,
            format_text(*full).c_str());
    return 0;
  }
  // Digits alone: the federal form of 13 digits, or the state's form
  // written without its separators.
  std::vector<std::string> split = parts;
  if (parts.size() == 1) {
    const std::string &d = parts[0];
    if (d.size() == 13) {
      if (!check_federal(d, four, msg)) return 0;
      *err = 0;
      return 0;
    }
    if (static_cast<int>(d.size()) != digit_count(*full)) {
      set_msg(msg, "falsche Anzahl von Ziffern (%zu; korrektes Format '%s' oder 13 Ziffern)",
              d.size(), format_text(*full).c_str());
      return 0;
    }
    split.clear();
    size_t at = 0;
    for (int i = 0; i < full->parts; i++) {
      split.push_back(d.substr(at, static_cast<size_t>(full->len[i])));
      at += static_cast<size_t>(full->len[i]);
    }
  }
  const int found = static_cast<int>(split.size());
  if (p == 26 && (found < 1 || split[0][0] != '0')) {
    set_msg(msg, "Steuernummer muss mit '0' beginnen (Hessen, BuFa-Nr. %s), nicht mit '%.1s'", four,
            found >= 1 ? split[0].c_str() : "");
    return 0;
  }
  const Form *f = form_of(p, found);
  // (The count is compared first: more parts than a form has are not read.)
  char *cparts[4] = {};
  for (int i = 0; i < found && i < 4; i++) cparts[i] = const_cast<char *>(split[i].c_str());
  if (mx_stnr_fmt_check(cparts, found, f->parts, f->len[0], f->len[1], f->len[2], f->len[3], msg))
    return 0;
  // The state digit and the office part as written, against those of the
  // office number: the message names both.
  const char state = f->state_pos ? split[0][static_cast<size_t>(f->state_pos - 1)] : '\0';
  if (state && state - '0' != p % 10) {
    set_msg(msg,
            "Bundesland Steuernummer (%c) stimmt nicht mit Bundesland lt. BuFa-Nr. %s überein "
            "(%s: %d)",
            state, four, state_name(p), p % 10);
    return 0;
  }
  if (f->office_pos) {
    const std::string office =
        split[0].substr(static_cast<size_t>(f->office_pos - 1), static_cast<size_t>(f->office_len));
    const char *want = four + 4 - f->office_len;
    if (office != want) {
      set_msg(msg, "Finanzamt lt. Steuernummer (%s) passt nicht zur BuFa-Nr. %s (%s: %s)",
              office.c_str(), four, state_name(p), want);
      return 0;
    }
  }
  *err = 0;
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
  const std::string text = slashed(stnr, p);
  if (text.size() == 13 && text.find_first_not_of("0123456789") == std::string::npos) {
    memcpy(out, text.c_str(), 14);  // the federal form already
    return out;
  }
  stnr = text.c_str();
  const size_t len = text.size();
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
