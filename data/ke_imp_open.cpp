/*
 * Opens a package file, decrypts it into a record and checks that header, period and contents
 * agree before a caller imports it. keImpOpen reads the plain header first, chooses record type
 * and format from it, parses with the key through keImpParsePackage and passes the record to
 * keImpCheckPack or keImpCheckListpack. What is wrong with the file is told in keImpOpened, while
 * the return value reports failures to open or close it. A package that fails to parse or fails a
 * check leaves no record behind.
 */
#include "ke_imp_open.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>

#include "common_xml.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_str.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

namespace {

// A number the data directory can hold in a name: digits only, in [lo, hi].
bool number_in(const char *text, int lo, int hi, int *out = nullptr) {
  // Nine digits at most keep atoi inside an int: 999999999 fits, while ten digits could overflow.
  // Leading zeros are accepted, so "000123" gives 123. *out is also set for a number out of range,
  // so the result must be tested first.
  if (!text || !tev_str_is_digits(text) || strlen(text) > 9) return false;
  int v = atoi(text);
  if (out) *out = v;
  return v >= lo && v <= hi;
}

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

std::string fmt(const char *f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char *f, ...) {
  // Longer text is cut to 511 characters. Strings taken from a package are limited in the formats
  // as well (%.20s, %.40s), so a huge field cannot crowd out the rest of the message.
  char buf[512];
  va_list ap;
  va_start(ap, f);
  vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

// Fields of a record may be null, which neither printf's %s nor strcmp accepts.
const char *nz(const char *s) { return s ? s : ""; }

// Limits of the names a package may make: company folder "%06d", period
// folder "%04d%02d" (months after 12 are further periods), run folder "%04d",
// personnel numbers of six digits, recalculated months of a year.
constexpr int kFknMax = 999999;
constexpr int kYearMin = 1900, kYearMax = 9999;
constexpr int kMoMax = 30;
constexpr int kRunMax = 9999;
constexpr int kPnrMax = 999999;

// The header and the period of a package: company, year and month in range.
std::string check_period(int fkn, int year, int mo) {
  // An empty result means valid, as in the package checks further down; otherwise the text names
  // the first value found wrong.
  if (!in_range(fkn, 1, kFknMax)) return fmt("the company number %d is not valid", fkn);
  if (!in_range(year, kYearMin, kYearMax)) return fmt("the year %d is not valid", year);
  if (!in_range(mo, 1, kMoMax)) return fmt("the month %d is not valid", mo);
  return {};
}

// Reads a package with the key: AES, with its authentication code unless
// allowMissingMac.
int read_package(FILE *f, void *record, const tev_xml2_el_desc *desc, unsigned flags,
                 const char *key, bool allowMissingMac, bool *macMissing,
                 tev_el_estack *estack) {
  tev_crypt_stream *cs =
      tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN, estack);
  if (!cs) {
    tev_err_push(estack, -1, "%s: tev_crypt_stream_new() fails", TEV_LOC);
    return 1;
  }
  // Carried to the end so that the cipher stream is freed whether or not the key could be set.
  int rc = 0;
  if (commonInitCS1(cs, key, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonInitCS() fails", TEV_LOC);
    rc = 1;
  } else {
    rc = keImpParsePackage(f, record, desc, flags, cs, allowMissingMac, macMissing, estack);
  }
  tev_crypt_stream_free(cs);
  return rc;
}

}  // namespace

int keImpParsePackage(FILE *f, void *record, const tev_xml2_el_desc *desc, unsigned flags,
                      tev_crypt_stream *cs, bool allowMissingMac, bool *macMissing,
                      tev_el_estack *estack) {
  TEV_ASSERT(f && record && desc && cs && macMissing && estack);
  *macMissing = false;
  // Collects the lines of both tries, so those of a first try that is repeated can be dropped and
  // the caller sees just the last one's.
  tev_el_estack *own = tev_err_new();
  rewind(f);
  int rc = tev_xml2_parse_crypt_f(f, record, desc, flags | TEV_XML2_PARSE_FL_MAC_ALL, cs, 0, own);
  // Only a missing code leads to a second try. A code that is present but wrong, or a wrong key,
  // stays an error even with allowMissingMac.
  if (rc != 0 && allowMissingMac && tev_err_has_code(own, TEV_ERR_CRYPT_NO_MAC)) {
    // Read again from the start into an empty record, the code let go.
    tev_err_clear(own);
    // The first try may have filled part of the record; parsing on top of it could leak strings or
    // leave list entries in it twice.
    tev_xml2_el_desc_el_free(record, desc);
    tev_xml2_el_desc_el_init(record, desc);
    rewind(f);
    rc = tev_xml2_parse_crypt_f(
        f, record, desc,
        flags | TEV_XML2_PARSE_FL_MAC_ALL | TEV_XML2_PARSE_FL_IGN_MISSING_MAC, cs, 0, own);
    *macMissing = rc == 0;
  }
  tev_err_move(estack, own);
  tev_err_free(own);
  return rc;
}

keImpOpened::~keImpOpened() { clear(); }

// Also the starting state of keImpOpen. fileError begins as invalid, so a path that leaves early
// without setting it reports a bad file rather than a good one.
void keImpOpened::clear() {
  ke_xml_pack_free(pack);
  ke_xml_listpack_free(listpack);
  pack = nullptr;
  listpack = nullptr;
  notExists = keyWrong = macMissing = false;
  fileError = KE_IMP_FILE_INVALID;
  reason.clear();
  type.clear();
  fkn = year = mo = n = 0;
}

// Hands the record to the caller, who must free it. The member is set to null so that clear() and
// the destructor do not free it again. Null if no data package is held.
ke_xml_pack *keImpOpened::takePack() {
  ke_xml_pack *p = pack;
  pack = nullptr;
  return p;
}

// The format number of a type: "exp" gives 1, "exp25" or "EXP25" gives 25, and "run", "expx" or
// null give 0. More than six digits also give 0, which keeps atoi in range.
int keImpFormat(const char *type) {
  if (!type || strncasecmp(type, "exp", 3) != 0) return 0;
  const char *digits = type + 3;
  if (!*digits) return 1;
  if (!tev_str_is_digits(digits) || strlen(digits) > 6) return 0;
  return atoi(digits);
}

const char *keImpErrText(int code) {
  switch (code) {
    case KE_IMP_FILE_OK: return "";
    case KE_IMP_FILE_TOO_OLD:
      return "Diese Exportdatei wird nicht länger unterstützt - bitte wenden Sie sich an unsere "
             "Hotline.";
    case KE_IMP_FILE_NO_MAC:
      return "Diese Datei trägt keinen Authentifizierungscode und wird nur mit dem Modul "
             "\"Import von Daten ohne MAC\" importiert.";
    case KE_IMP_FILE_TOO_NEW:
      return "Diese Exportdatei kann nicht geladen werden. Bitte aktualisieren Sie Ihre "
             "KesaOnline Version.\nWenn das Problem weiterhin auftritt, wenden Sie sich bitte an "
             "unsere Hotline.";
    default: return "Diese Datei ist keine gültige KesaOnline Datei!";
  }
}

// Tries the table of known types first, then the wording for import formats. Formats 1, 2 and
// those above KE_IMP_FORMAT_MAX get no such wording and, like unknown types, come back as they
// are.
std::string keImpTypeDesc(const char *type) {
  if (!type) return {};
  if (const char *d = ke_datafile_type_desc(type)) return d;
  int format = keImpFormat(type);
  if (format >= 3 && format <= KE_IMP_FORMAT_MAX)
    return fmt("t.e.v. Importdatei (KesaOnline %d.x)", format);
  return type;
}

// The name known to the spool goes before the one in the key ring. Empty if neither has one, so
// the caller must be ready for a company without a name.
std::string keImpFirmaName(const tevqKesaSpool *spool, int fkn) {
  const char *cached = spool ? spool->firmaName(fkn) : nullptr;
  if (cached && *cached) return cached;
  if (glob && glob->keyring) {
    if (const ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn); e && e->name)
      return e->name;
  }
  return {};
}

std::string keImpCheckPack(const ke_xml_pack *pack, const char *type, int fkn, int year, int mo) {
  if (std::string r = check_period(fkn, year, mo); !r.empty()) return r;
  if (!pack->info) return "the package has no period info";
  if (!pack->firma) return "the package has no company record";
  const ke_xml_info *info = pack->info;
  int v = 0;
  // The record holds text and the package header numbers, so they are compared as numbers:
  // "000123" agrees with company 123.
  if (!number_in(info->fkn, 1, kFknMax, &v) || v != fkn)
    return fmt("the period info names the company '%.20s', the package %d", nz(info->fkn), fkn);
  if (!number_in(info->zr_year, kYearMin, kYearMax, &v) || v != year)
    return fmt("the period info names the year '%.20s', the package %d", nz(info->zr_year), year);
  if (!number_in(info->zr_mo, 1, kMoMax, &v) || v != mo)
    return fmt("the period info names the month '%.20s', the package %d", nz(info->zr_mo), mo);
  if (!number_in(pack->firma->fkn, 1, kFknMax, &v) || v != fkn)
    return fmt("the company record names the company '%.20s', the package %d",
               nz(pack->firma->fkn), fkn);
  // Filled from the master records first, because the recalculation entries below are looked up in
  // it.
  std::set<int> pnrs;
  for (const xml2_list *l = pack->personal_list; l; l = l->next) {
    auto *p = static_cast<const l_xml2_el_personal *>(l->v);
    int pnr = 0;
    if (!p || !number_in(p->pnr, 1, kPnrMax, &pnr))
      return fmt("an employee has the personnel number '%.20s'", p ? nz(p->pnr) : "");
    // Duplicates are found by value, so "12" and "000012" are the same employee.
    if (!pnrs.insert(pnr).second) return fmt("the employee %d is in the package twice", pnr);
  }
  for (const xml2_list *l = pack->nb_lsum_list; l; l = l->next) {
    auto *nb = static_cast<const ke_xml_pack_nb_lsum *>(l->v);
    if (!nb || !nb->type || !nb->personal) return "a recalculation entry is incomplete";
    if (strcmp(nb->type, "NE") != 0 && strcmp(nb->type, "NA") != 0)
      return fmt("a recalculation entry has the type '%.20s'", nb->type);
    int pnr = 0, p2 = 0;
    // The entry and the employee record inside it must name the same number, or the recalculation
    // would belong to two people.
    if (!number_in(nb->pnr, 1, kPnrMax, &pnr) || !number_in(nb->personal->pnr, 1, kPnrMax, &p2) ||
        pnr != p2)
      return fmt("a recalculation entry names the employee '%.20s'", nz(nb->pnr));
    // Recalculated months end at 12, although the period of the package itself may go up to
    // kMoMax.
    if (!number_in(nb->mo, 1, 12))
      return fmt("the recalculation entry of employee %d names the month '%.20s'", pnr,
                 nz(nb->mo));
    // A missing or empty year is allowed; just a year that is given must be in range.
    if (nb->year && *nb->year && !number_in(nb->year, kYearMin, kYearMax))
      return fmt("the recalculation entry of employee %d names the year '%.20s'", pnr,
                 nb->year);
    // An "NA" entry needs its employee among the master records of this package, while an "NE"
    // entry may name one who is not there.
    if (strcmp(nb->type, "NA") == 0 && !pnrs.count(pnr))
      return fmt("the back calculation of employee %d has no master record", pnr);
  }
  (void)type;
  return {};
}

std::string keImpCheckListpack(const ke_xml_listpack *pack, const char *type, int fkn, int year,
                               int mo, int n) {
  if (std::string r = check_period(fkn, year, mo); !r.empty()) return r;
  // Run 0 is valid, unlike company, year and month, which start above zero.
  if (!in_range(n, 0, kRunMax)) return fmt("the run number %d is not valid", n);
  int pos = 0;
  for (const xml2_list *l = pack->p_list; l; l = l->next, ++pos) {
    auto *pel = static_cast<const ke_xml_listpack_el *>(l->v);
    if (!pel || !pel->userdata || !*pel->userdata)
      return fmt("entry %d of the package has no USERDATA", pos);
    char *etype = nullptr;
    int efkn = 0, eyear = 0, emo = 0, en = 0;
    // The decoder's lines are dropped, since the returned text tells the reason.
    tev_el_estack *st = tev_err_new();
    int rc = ke_xml_listpack_decode_userdata(pel->userdata, &etype, &efkn, &eyear, &emo, &en, st);
    tev_err_free(st);
    // Copied before the heap string is freed, so the returns below have nothing left to release.
    std::string t = etype ? etype : "";
    tev_free(etype);
    if (rc != 0 || t.empty()) return fmt("the USERDATA of entry %d cannot be read", pos);
    // On import the type becomes the stored file's name, so a type missing from the type table is
    // refused here.
    if (!ke_datafile_type_find(t.c_str()))
      return fmt("entry %d has the unknown type '%.40s'", pos, t.c_str());
    if (ke_datafile_type_kind(t.c_str()) == 0)
      return fmt("entry %d has the package type '%.40s'", pos, t.c_str());
    // All four numbers must match: an entry of run 1 in a package of run 0 is refused, because the
    // whole package goes into one archive folder.
    if (efkn != fkn || eyear != year || emo != mo || en != n)
      return fmt("entry %d names company %d, period %02d.%04d, run %d; the package company %d, "
                 "period %02d.%04d, run %d",
                 pos, efkn, emo, eyear, en, fkn, mo, year, n);
  }
  (void)type;
  return {};
}

int keImpOpen(const char *path, const char *key, bool allowMissingMac, keImpOpened *out,
              tev_el_estack *estack) {
  TEV_ASSERT(key && path && out && estack);
  out->clear();
  FILE *f = tev_nofollow_fopen_read(path, estack);
  if (!f) {
    // A file that does not exist is an answer, not a failure: the call returns 0 with fileError OK
    // and no record, so callers must look at notExists too. errno has to be read before another
    // call can change it.
    if (errno == ENOENT) {
      out->notExists = true;
      out->fileError = KE_IMP_FILE_OK;
      return 0;
    }
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return 1;
  }
  int rc = 0;
  // Drops whichever record was made and marks the file invalid. A caller that wants another code
  // has to set it after this call.
  auto refuse = [&](std::string why) {
    out->fileError = KE_IMP_FILE_INVALID;
    out->reason = std::move(why);
    ke_xml_pack_free(out->pack);
    ke_xml_listpack_free(out->listpack);
    out->pack = nullptr;
    out->listpack = nullptr;
  };
  // Run once; a break from any step leads to the fclose below. Steps that set just a reason keep
  // the invalid code from clear().
  do {
    char line[512] = {};
    if (!fgets(line, sizeof line, f)) {
      out->reason = "the file is empty";
      break;
    }
    const char *decl = tev_xml2_xml_decl_plain();
    if (strncasecmp(line, decl, strlen(decl)) != 0) {
      out->reason = "the file does not begin with the XML declaration";
      break;
    }
    // The first line was used up by the check of the declaration, so the header is read from the
    // start again.
    rewind(f);
    char htype[1024] = {}, userdata[1024] = {};
    if (tev_xml2_cel_main_get_info_f(f, 0, htype, sizeof htype, userdata, sizeof userdata,
                                     estack) != 0) {
      // A broken header is a broken file, not a failure of the program.
      tev_err_clear(estack);
      out->reason = "the file header cannot be read";
      break;
    }
    bool isPack = strcmp(htype, KE_PACK_TYPE) == 0;
    bool isList = strcmp(htype, KE_LISTPACK_TYPE) == 0;
    if (!isPack && !isList) {
      out->reason = std::string("the document type is '") + htype + "'";
      break;
    }
    if (!*userdata) {
      out->reason = "the package has no USERDATA";
      break;
    }
    char *type = nullptr;
    tev_el_estack *st = tev_err_new();
    // Company and period go straight into out, so they and the type are still there for the caller
    // when the key turns out wrong.
    int drc = ke_xml_listpack_decode_userdata(userdata, &type, &out->fkn, &out->year, &out->mo,
                                              &out->n, st);
    tev_err_free(st);
    out->type = type ? type : "";
    tev_free(type);
    if (drc != 0 || out->type.empty()) {
      out->reason = "the USERDATA of the package cannot be read";
      break;
    }
    if (isPack) {
      // The format is judged from the plain header before anything is decrypted, so a package too
      // old or too new is reported as such even with a wrong key. "run" has format 0 and is let
      // through by name; another type with format 0, such as "exp0", is refused.
      int format = keImpFormat(out->type.c_str());
      if (format == 1 || format == 2) {
        out->fileError = KE_IMP_FILE_TOO_OLD;
        break;
      }
      if (format > KE_IMP_FORMAT_MAX) {
        out->fileError = KE_IMP_FILE_TOO_NEW;
        break;
      }
      if (format == 0 && out->type != "run") {
        out->reason = "the data package has the type '" + out->type + "'";
        break;
      }
    } else if (out->type != "listpack" && out->type != "listpack_kkpre") {
      out->reason = "the list package has the type '" + out->type + "'";
      break;
    }
    rewind(f);
    // Put into out before parsing, so that out owns the record from here on and each way out can
    // free it there.
    void *record = isPack ? ke_xml_pack_new(nullptr, estack) : ke_xml_listpack_new(nullptr, estack);
    const tev_xml2_el_desc *desc = isPack ? ke_xml_pack_desc : ke_xml_listpack_desc;
    if (isPack)
      out->pack = static_cast<ke_xml_pack *>(record);
    else
      out->listpack = static_cast<ke_xml_listpack *>(record);
    {
      tev_el_estack *rs = tev_err_new();
      // Unknown elements are tolerated in data packages but not in list packages, which pass no
      // such flag.
      int prc = read_package(f, record, desc, isPack ? TEV_XML2_PARSE_FL_IGN_UNKNOWN : 0u,
                             key, allowMissingMac, &out->macMissing, rs);
      if (prc != 0) {
        // A wrong key says nothing against the file, so fileError becomes OK and keyWrong tells
        // the caller that another key may be tried.
        if (tev_err_has_code(rs, TEV_ERR_CRYPT_KEY)) {
          out->keyWrong = true;
          out->fileError = KE_IMP_FILE_OK;
          ke_xml_pack_free(out->pack);
          ke_xml_listpack_free(out->listpack);
          out->pack = nullptr;
          out->listpack = nullptr;
        } else if (tev_err_has_code(rs, TEV_ERR_CRYPT_NO_MAC)) {
          refuse("the package carries no authentication code");
          // Must follow refuse(), which has just set the code to invalid.
          out->fileError = KE_IMP_FILE_NO_MAC;
        } else {
          // Another cipher, a wrong authentication code, broken XML: the
          // package is not taken.
          char *t = tev_err_join(rs, "; ");
          refuse(std::string("the package cannot be read: ") + (t ? t : ""));
          tev_free(t);
        }
        tev_err_free(rs);
        break;
      }
      tev_err_free(rs);
    }
    // The header the reader checked must be the one the USERDATA came from.
    const tev_xml2_cel_main *main =
        isPack ? out->pack->tev_xml2_main : out->listpack->tev_xml2_main;
    // Company and period in out were decoded from the first reading; if the parsed header
    // differed, the record would be checked against values that are not its own.
    if (!main || strcmp(nz(main->userdata), userdata) != 0 || strcmp(nz(main->type), htype) != 0) {
      refuse("the package header differs from its first reading");
      break;
    }
    std::string why =
        isPack ? keImpCheckPack(out->pack, out->type.c_str(), out->fkn, out->year, out->mo)
               : keImpCheckListpack(out->listpack, out->type.c_str(), out->fkn, out->year,
                                    out->mo, out->n);
    if (!why.empty()) {
      refuse(std::move(why));
      break;
    }
    // Reached just when the parse and all checks have passed; the record then stays in out until
    // it is taken or cleared.
    out->fileError = KE_IMP_FILE_OK;
  } while (false);
  // A failed close returns 1 even though out may already hold a checked record, so the return
  // value is to be tested before out is used.
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  return rc;
}
