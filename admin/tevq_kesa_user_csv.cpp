/*
 * Turns the user list into semicolon-separated text and writes it to disk. The caller pairs each
 * user with a key ring in a UserCsvRow, chooses userCsvDefault() or userCsvPlenk() for the layout
 * and passes the text to userCsvWrite(). Both layouts compare login names to decide whose rights a
 * line may show, and both read the company entries from the key ring's list. Each row needs a
 * non-null info, while its keyring may be null.
 */
#include "tevq_kesa_user_csv.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ke_xml_keyring.h"
#include "tev_estack.h"
#include "tev_file_share.h"
#include "tevq_kesa_csv_value.h"
#include "tevq_kesa_user_info.h"
#include "tev_file_nofollow.h"

namespace {

// With exporter "ke" this holds for each user; with "user1" it holds just for the line of "user1".
// The exporter must not be null.
bool userCsvSeesRights(const tevq_kesa_user_info *u, const char *exporter) {
  return strcmp(exporter, "ke") == 0 || strcmp(u->name ? u->name : "", exporter) == 0;
}

const char *userCsvText(const char *s) { return s ? s : ""; }

// Puts a in place of each "%s" and copies the rest as it is. The result grows as needed, so a long
// list of company columns is not cut: "?;?;;%s?;;;" with "000012;" gives "?;?;;000012;?;;;".
std::string userCsvFmt(const char *fmt, const char *a) {
  std::string out;
  for (const char *p = fmt; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += a;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

std::string infoFknAccessShort(const ke_xml_keyring *keyring) {
  std::string out;
  if (!keyring) return out;
  for (xml2_list *l = keyring->firma_list; l; l = l->next) {
    auto *fp = static_cast<const ke_xml_key_firma *>(l->v);
    if (!fp) continue;
    char buf[64];
    // The number passes through atoi(), so "12" and "000012" look the same and a missing one
    // becomes 000000. Company 12 in full and 7 restricted give
    // "000012:voll,000007:eingeschraenkt".
    snprintf(buf, sizeof buf, "%s%06d:%s", out.empty() ? "" : ",", atoi(userCsvText(fp->fkn)),
             fp->fl_restricted ? "eingeschraenkt" : "voll");
    out += buf;
  }
  return out;
}

std::string userCsvDefault(const std::vector<UserCsvRow> &rows, const char *exporter) {
  std::string out = "Nutzer;Name;Passwort;Zugriff\n";
  const bool root = strcmp(exporter, "ke") == 0;
  for (const UserCsvRow &r : rows) {
    const tevq_kesa_user_info *u = r.info;
    out += userCsvText(u->name);
    out += ";" + tevq_kesa_csv_value(u->fullname, ';', true) + ";";
    out += u->fl_password ? "ja" : "nein";
    if (strcmp(userCsvText(u->name), "ke") == 0) {
      out += ";Hauptnutzer";
    } else if (root) {
      // A null key ring leaves the field out, whereas a key ring without companies gives '' and
      // can thus be told apart.
      if (r.keyring) out += ";'" + infoFknAccessShort(r.keyring) + "'";
    } else if (userCsvSeesRights(u, exporter)) {
      out += ";'" + infoFknAccessShort(r.keyring) + "'";
    } else {
      out += ";?";
    }
    out += "\n";
  }
  return out;
}

std::string userCsvPlenk(const std::vector<UserCsvRow> &rows, const char *exporter,
                         const std::vector<std::string> &fkns) {
  const size_t n = fkns.size();
  std::string out = "userID;username;Passwort;role1;role2;";
  for (size_t i = 1; i <= n; ++i) out += "FKN" + std::to_string(i) + ";";
  out += "Zugriff;Stammdaten;Bewegungsdaten;Stand;Aenderungsprotokoll\n";
  for (const UserCsvRow &r : rows) {
    const tevq_kesa_user_info *u = r.info;
    out += std::string(userCsvText(u->name)) + ";" + tevq_kesa_csv_value(u->fullname, ';', false) + ";" +
           (u->fl_password ? "ja" : "nein") + ";";
    if (strcmp(userCsvText(u->name), "ke") == 0) {
      out += "Administrator;;";
      for (const std::string &f : fkns) out += f + ";";
      out += "voll;";
    } else if (userCsvSeesRights(u, exporter)) {
      int role = -1;  // -1 unknown, 0 full, 1 restricted
      std::string cols;
      size_t ncols = 0;
      if (r.keyring) {
        for (xml2_list *l = r.keyring->firma_list; l; l = l->next) {
          auto *fp = static_cast<const ke_xml_key_firma *>(l->v);
          if (!fp) continue;
          for (const std::string &f : fkns) {
            // The first company entry fixes the role for the whole line, whether or not its number
            // is in fkns; later entries do not change it. With fkns empty the role stays unknown.
            if (role < 0) role = fp->fl_restricted ? 1 : 0;
            if (fp->fkn && f == fp->fkn) {
              // The limit keeps a key ring that lists a company twice from producing more than n
              // columns.
              if (ncols < n) {
                cols += std::string(fp->fkn) + ";";
                ++ncols;
              }
              break;
            }
          }
        }
      }
      // Fills up to n columns: with n = 3 and one match, "000012;" becomes "000012;;;". The
      // numbers stand in key-ring order, packed to the left.
      for (; ncols < n; ++ncols) cols += ";";
      const char *fmt = role < 0   ? "?;?;;%s?;;;"
                        : role == 0 ? "Bewegungsdaten;Datenuebertragung;%seingeschraenkt;"
                                      "Leserechte;Schreibrechte;"
                                    : "Stammdaten;;%seingeschraenkt;Schreibrechte;Leserechte;";
      out += userCsvFmt(fmt, cols.c_str());
    } else {
      out += std::string(n, ';');
    }
    out += std::string(r.keyring ? userCsvText(r.keyring->last_mod) : "") + ";;\n";
  }
  return out;
}

int userCsvWrite(const char *path, const std::string &text, tev_el_estack *estack) {
  std::string tmpl = std::string(path) + ".XXXXXX";
  // The call replaces the X characters in tmpl, so the later steps work with the finished name.
  int fd = tev_nofollow_mkstemp(tmpl.data(), tev_file_share_own_file_mode(tmpl.data()), nullptr);
  if (fd < 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, strerror(errno));
    return 1;
  }
  tev_file_share_fd(fd, path, nullptr);
  const char *p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      // A write interrupted by a signal is repeated from the same place; a short write goes on
      // after the bytes already taken.
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  int err = ok ? 0 : errno;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (ok && fsync(fd) != 0) ok = false, err = errno;
  // The file is closed in either case, but its error counts just when nothing failed before, so
  // the first cause is reported.
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && tev_nofollow_rename(tmpl.c_str(), path, nullptr) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(tmpl.c_str());
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, strerror(err));
    return 1;
  }
  return 0;
}
