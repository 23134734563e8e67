/*
 * Builds names, suffixes and labels for exported lists, deciphers stored entries and rewrites
 * execution dates inside bank transfer files. For a transfer file the caller first reads a date or
 * an offset from the text (ke_lv_dta_creation, ke_lv_sepa_find), and the write functions then
 * overwrite bytes in place through lvExpPatch, so the new text must be as long as the old. The
 * invoice labels share one line parser, whether the PDF comes from a file or from memory.
 * Functions that touch files return 0 or 1 and push their reason on the error stack; the others
 * report failure through their value.
 */
#include "ke_lv_export.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include "tev_estack.h"
#include "tev_file.h"
#include "tev_file_share.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tevq_kesa_lv_data.h"
#include "tev_file_nofollow.h"

namespace {

// names must end with a null pointer, which stops the loop; a null type matches nothing.
bool lvExpIs(const char *type, const char *const *names) {
  if (!type) return false;
  for (; *names; ++names)
    if (strcmp(type, *names) == 0) return true;
  return false;
}

// A dot and 1 to 10 letters or digits: ".xml" passes, "." and ".tar.gz" do not. As slashes are
// excluded, the suffix cannot lead into another folder.
bool lvExpSuffixOk(const std::string &s) {
  if (s.size() < 2 || s.size() > 11 || s[0] != '.') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!isalnum(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Reads exactly n digits from pos. A non-digit or the end of the string gives -1, which no valid
// number can be, so callers test for < 0.
int lvExpDigits(const std::string &s, size_t pos, size_t n) {
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// Writes text at offset of an existing file without changing its length.
int lvExpPatch(const char *path, long offset, const char *text, tev_el_estack *estack) {
  // "r+b" neither creates nor truncates the file, so the bytes around the patch stay as they are.
  FILE *f = tev_nofollow_fopen(path, "r+b", nullptr);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("open()"));
    return 1;
  }
  if (fseek(f, offset, SEEK_SET) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("at()"));
    fclose(f);
    return 1;
  }
  size_t n = strlen(text);
  if (fwrite(text, 1, n, f) != n) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("writeBlock()"));
    fclose(f);
    return 1;
  }
  // fwrite may only have filled the buffer, so a full disk can first show up here; a failed close
  // therefore counts as a failed write.
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("close()"));
    return 1;
  }
  return 0;
}

}  // namespace

// The description is read as Latin-1 bytes. "Lohnjournal (März)" of company 1234 for March 2024
// becomes "LohnjournalMaerz-001234-2403". entry must not be null, unlike in ke_lv_export_suffix.
std::string ke_lv_export_name(const tevq_kesa_lv_data *entry) {
  std::string out;
  const char *desc = entry->s_desc && *entry->s_desc ? entry->s_desc : nullptr;
  if (desc) {
    for (const char *p = desc; *p && out.size() < 512; ++p) {
      switch (static_cast<unsigned char>(*p)) {
        case '\\': case ' ': case '/': case '.': case ',': case ';': case '(': case ')':
        case '{': case '}': case '!': case '"': case '\'':
          break;
        case 0xC4: out += "Ae"; break;
        case 0xD6: out += "Oe"; break;
        case 0xDC: out += "Ue"; break;
        case 0xE4: out += "ae"; break;
        case 0xF6: out += "oe"; break;
        case 0xFC: out += "ue"; break;
        case 0xDF: out += "ss"; break;
        default: out += *p;
      }
    }
    // The loop stops at 512, but a spelt-out umlaut adds two characters, so 511 can become 513.
    // The company part is appended after this cut and is therefore never lost.
    if (out.size() > 512) out.resize(512);
  } else if (entry->s_type) {
    out = entry->s_type;
  }
  if (entry->fkn != 0) {
    char buf[32];
    snprintf(buf, sizeof buf, "-%06d-%02d%02d", entry->fkn, entry->year % 100, entry->mo);
    out += buf;
  }
  return out;
}

// The order of the tests is the order of precedence: a PDF keeps ".pdf" even if it has a second
// description. An unusable second description ends the search and does not fall back to the
// description.
std::string ke_lv_export_suffix(const tevq_kesa_lv_data *entry, bool *rejected) {
  if (rejected) *rejected = false;
  if (!entry || (entry->flags & TEVQ_KESA_LV_FL_PDF)) return ".pdf";
  if (entry->s_type && strcmp(entry->s_type, "misc_csv") == 0) return ".csv";
  if (entry->s_desc2 && *entry->s_desc2) {
    if (lvExpSuffixOk(entry->s_desc2)) return entry->s_desc2;
    if (rejected) *rejected = true;
    return {};
  }
  if (const char *d = entry->s_desc) {
    size_t n = strlen(d);
    // Five characters are needed from i on, hence i + 4 < n. In "Meldung (TXT)" the bracket opens
    // at 8 and closes at 12, which gives ".txt".
    for (size_t i = 0; i + 4 < n; ++i) {
      if (d[i] == '(' && d[i + 4] == ')') {
        std::string s = ".";
        for (size_t k = i + 1; k < i + 4; ++k)
          s += static_cast<char>(tolower(static_cast<unsigned char>(d[k])));
        return s;
      }
    }
  }
  return {};
}

// The comparison is case-sensitive: "Liste.PDF" with ".pdf" becomes "Liste.PDF.pdf".
std::string ke_lv_export_apply_suffix(const std::string &name, const std::string &suffix) {
  if (suffix.empty()) return name;
  if (name.size() >= suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    return name;
  return name + suffix;
}

int ke_lv_export_part(const char *in, const char *target, const char *key,
                      tev_el_estack *estack) {
  std::string plain;
  // Deciphering comes before the target is created, so a wrong key or damaged entry leaves no file
  // behind.
  int rc = tev_xml2_decrypt2_mem(in, plain, key, 1, 256, nullptr, 0, estack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_decrypt2_mem() fails", TEV_LOC);
    return 1;
  }
  // With O_EXCL an existing target makes the open fail; that branch does not unlink, so the other
  // file survives.
  int fd = tev_nofollow_open(target, O_WRONLY | O_CREAT | O_EXCL, tev_file_share_own_file_mode(target),
                             estack);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, target, tev_err_errno_text("open()"));
    rc = 1;
  } else {
    const ssize_t written = tev_write_all(fd, plain.data(), plain.size());
    if (written != static_cast<ssize_t>(plain.size())) {
      // A short write without an error leaves errno unset, so it is set here to give the message a
      // reason.
      if (written >= 0) errno = ENOSPC;
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, target, tev_err_errno_text("write()"));
      rc = 1;
    }
    if (close(fd) != 0 && rc == 0) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, target, tev_err_errno_text("close()"));
      rc = 1;
    }
    // Reached only when this call created the file itself, so no foreign file is removed.
    if (rc != 0) tev_nofollow_unlink(target);
  }
  // The plain text is wiped from memory before the string releases it, also after a failed write.
  if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
  return rc;
}

bool ke_lv_is_dta(const char *type) {
  static const char *const names[] = {"list_dfu", "list_dfu2", "list_dfu3", "list_dfu4", nullptr};
  return lvExpIs(type, names);
}

bool ke_lv_is_sepa(const char *type) {
  static const char *const names[] = {"list_sepa", "list_sepa2", "list_sepa3", "list_sepa4",
                                      nullptr};
  return lvExpIs(type, names);
}

// QDate also turns down days that do not exist: "05.03.2024" gives 5 March 2024, "31.02.2024" an
// invalid date.
QDate ke_lv_date_answer(const std::string &text) {
  if (text.size() != 10) return {};
  int d = lvExpDigits(text, 0, 2), m = lvExpDigits(text, 3, 2), y = lvExpDigits(text, 6, 4);
  if (d < 0 || m < 0 || y < 0) return {};
  return QDate(y, m, d);
}

QDate ke_lv_dta_creation(const std::string &recordA) {
  if (recordA.size() < 56) return {};
  int d = lvExpDigits(recordA, 50, 2), m = lvExpDigits(recordA, 52, 2),
      y = lvExpDigits(recordA, 54, 2);
  if (d < 0 || m < 0 || y < 0) return {};
  // The two-digit year turns at 70: "150324" is 15 March 2024, "010399" is 1 March 1999.
  return QDate(y >= 70 ? 1900 + y : 2000 + y, m, d);
}

// The limit itself is still accepted: for a file created on 1 March, 16 March gives 0 and 17 March
// gives 2.
int ke_lv_dta_check(const QDate &creation, const QDate &exec) {
  if (exec < creation) return 1;
  if (creation.daysTo(exec) > 15) return 2;
  return 0;
}

// The eight digits fill bytes 95 to 102, which is why KE_DTA_MIN_SIZE is 103.
int ke_lv_dta_write(const char *path, const QDate &date, tev_el_estack *estack) {
  char buf[16];
  snprintf(buf, sizeof buf, "%02d%02d%04d", date.day(), date.month(), date.year());
  return lvExpPatch(path, KE_DTA_EXEC_OFFSET, buf, estack);
}

// Only the shape of the value is checked, not whether the day exists. It has to be exactly ten
// characters, because ke_lv_sepa_write puts ten characters in its place.
long ke_lv_sepa_find(const std::string &text) {
  static const char tag[] = "<ReqdExctnDt>";
  size_t pos = text.find(tag);
  if (pos == std::string::npos) return -1;
  pos += sizeof tag - 1;
  // The eleventh character is fetched to see that the value ends there: "2024-03-05<" passes,
  // "2024-03-05T" gives -2. A text that stops right after the date also passes.
  std::string v = text.substr(pos, 11);
  if (v.size() < 10 || lvExpDigits(v, 0, 4) < 0 || v[4] != '-' || lvExpDigits(v, 5, 2) < 0 ||
      v[7] != '-' || lvExpDigits(v, 8, 2) < 0 || (v.size() > 10 && v[10] != '<'))
    return -2;
  return static_cast<long>(pos);
}

// offset has to come from ke_lv_sepa_find on the same content. Its negative results are no
// offsets; fseek refuses them and the call returns 1.
int ke_lv_sepa_write(const char *path, long offset, const QDate &date, tev_el_estack *estack) {
  char buf[16];
  snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return lvExpPatch(path, offset, buf, estack);
}

namespace {

// One line of an invoice PDF as fgets() gives it into a buffer of 512 bytes
// (ending at the first NUL); false once both parts of the label are found.
bool lvExpInvoiceLine(char *buf, std::string *label, bool *number, bool *date) {
  size_t n = strlen(buf);
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
  if (!*number && strncasecmp(buf, "/Subject (Rechnung", 18) == 0) {
    if (const char *r = strstr(buf, "RNR ")) {
      std::string digits;
      // At most 31 digits are taken, which bounds the label whatever the line holds.
      for (r += 4; *r >= '0' && *r <= '9' && digits.size() < 31; ++r) digits += *r;
      *label += " #" + digits;
      *number = true;
    }
  } else if (!*date && strncasecmp(buf, "/CreationDate (D:", 17) == 0 && n > 23) {
    // After the 17 characters of the prefix come year, month and day, so "/CreationDate
    // (D:20240315" gives " vom 15.03.2024". The test n > 23 ensures that buf + 23 still lies
    // within the text.
    char d[32];
    snprintf(d, sizeof d, " vom %.2s.%.2s.%.4s", buf + 23, buf + 21, buf + 17);
    *label += d;
    *date = true;
  }
  return !(*number && *date);
}

}  // namespace

int ke_lv_invoice_label(const char *pdfPath, std::string *label, tev_el_estack *estack) {
  *label = "Rechnung";
  FILE *f = tev_nofollow_fopen_read(pdfPath, estack);
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, pdfPath, tev_err_errno_text("fopen()"));
    return 1;
  }
  char buf[512];
  bool number = false, date = false;
  // The work is done in the condition: the loop ends at the end of the file or as soon as number
  // and date are both found. The parts are appended in the order in which the file has them.
  while (fgets(buf, sizeof buf, f) && lvExpInvoiceLine(buf, label, &number, &date)) {
  }
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fclose()"));
    return 1;
  }
  return 0;
}

std::string ke_lv_invoice_label_text(const char *pdf, size_t size) {
  std::string label = "Rechnung";
  char buf[512];
  bool number = false, date = false;
  // The pieces fgets() would read: up to 511 bytes, up to and with a newline.
  for (size_t pos = 0; pos < size;) {
    size_t n = 0;
    while (n < sizeof buf - 1 && pos < size) {
      char c = pdf[pos++];
      buf[n++] = c;
      if (c == '\n') break;
    }
    // The piece is closed with a NUL so that the string functions can work on it; binary bytes
    // after an earlier NUL are not looked at.
    buf[n] = 0;
    if (!lvExpInvoiceLine(buf, &label, &number, &date)) break;
  }
  return label;
}

int ke_lv_invoice_label_stored(const char *path, const char *key, std::string *label,
                               tev_el_estack *estack) {
  *label = "Rechnung";
  std::string pdf;
  int rc = 0;
  // With a key the entry is deciphered in memory, so no plain copy reaches the disk; with a null
  // key the file is read as it stands.
  if (key) {
    if (tev_xml2_decrypt2_mem(path, pdf, key, 1, TEV_XML2_PARSE_FL_MAC_ALL, nullptr, 0, estack) !=
        0) {
      tev_err_push(estack, -1, "%s: tev_xml2_decrypt() fails", TEV_LOC);
      rc = 1;
    }
  } else if (FILE *f = tev_nofollow_fopen_read(path, estack)) {
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) pdf.append(buf, n);
    if (ferror(f)) {
      tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fread()"));
      rc = 1;
    }
    fclose(f);
  } else {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    rc = 1;
  }
  // After a failure pdf may be incomplete, so the label stays "Rechnung".
  if (rc == 0) *label = ke_lv_invoice_label_text(pdf.data(), pdf.size());
  if (!pdf.empty()) OPENSSL_cleanse(pdf.data(), pdf.size());
  return rc;
}
