/*
 * Turns an import file into an in-memory list of employees with their turnovers, days and
 * absences, checks that list and writes it into the employee files one by one. match() by name
 * opens the file and hands it to the derived class's parser, which fills mp_ through the helpers
 * here; the list is kept only when the format was recognised and nothing failed. validate() has to
 * run before process(), because it fills missing rates and surcharges into the list itself and
 * process() copies what it finds there. index_ points at entries owned by mp_, so both are dropped
 * together.
 */
#include "tevqKesaDataImpFilter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ke_xml_firma_lists.h"
#include "ke_xml_info.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_file_nofollow.h"
#include "tev_mem.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "ke_xml_personal_index.h"
#include "tevqKesaSpool.h"
#include "tevq_err.h"

namespace {

// Null and the empty string both count as absent, in the parsed fields as well as in the employee
// files.
bool present_DataImpFilter(const char *s) { return s && *s; }

// The main file of an employee in the current period.
std::string mainFile(tevqKesaIf *kesa, int pnr) {
  return tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, pnr, kesa->currentMo(), kesa->currentYear(),
                                 kesa->currentZrDir());
}

// The log may be null, so both log helpers test it and the callers need not.
void logLoaded(tevqKesaIf *kesa, const char *path) {
  if (kesa->log()) kesa->log()->fileLoaded(path);
}

// Reads an employee main file and logs the read; null with a line on the
// application's error stack when it cannot be read.
ke_xml_personal *readMain(tevqKesaIf *kesa, const char *path) {
  // On success the caller owns the document and has to release it with ke_xml_personal_free(), on
  // its early exits too.
  ke_xml_personal *doc = personalParse(path, kesa->currentFkn(), wd_err_anchor());
  // A document without its personal element counts as unreadable, so callers may use doc->personal
  // without a test.
  if (!doc || !doc->personal) {
    if (doc) ke_xml_personal_free(doc);
    tevq_err("%s: personalParse() fails", TEV_LOC);
    return nullptr;
  }
  logLoaded(kesa, path);
  return doc;
}

void logSaved(tevqKesaIf *kesa, const char *path) {
  if (kesa->log()) kesa->log()->fileSaved(path);
}

}  // namespace

int keImpPnr(const char *text) {
  // The digit test comes first, so a sign, a blank or an empty field gives -1 and the loop below
  // can rely on a terminated, non-empty text.
  if (!keImpDigits(text)) return -1;
  while (*text == '0' && text[1]) ++text;  // leading zeros
  // Measured after the zeros are gone: "0000123" gives 123, while "1234567" is refused. A lone "0"
  // keeps its digit and fails the range test below.
  if (std::strlen(text) > 6) return -1;    // also keeps atoi from overflowing
  const int v = std::atoi(text);
  return v >= 1 && v <= 999999 ? v : -1;
}

bool keImpDigits(const char *text) {
  if (!text || !*text) return false;
  for (const char *p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

// An empty text succeeds with an empty result, so a caller that needs a value must test out
// itself. out is also empty whenever false is returned.
bool keImpDecimal(const char *text, std::string &out) {
  out.clear();
  if (!text || !*text) return true;
  const char *p = text;
  // One leading sign is taken and stays in the result; a sign further on fails in the loop.
  if (*p == '-' || *p == '+') ++p;
  int digits = 0, seps = 0;
  for (; *p; ++p) {
    if (*p >= '0' && *p <= '9')
      ++digits;
    else if (*p == ',' || *p == '.')
      ++seps;
    else
      return false;
  }
  // "-12,5" becomes "-12.5" and ",5" becomes ".5". "1.234,50" has two separators and is refused,
  // so grouped thousands never pass; a bare "-" fails for want of a digit.
  if (digits == 0 || seps > 1) return false;
  out = text;
  for (char &c : out)
    if (c == ',') c = '.';
  return true;
}

tevqKesaDataImpFilter::tevqKesaDataImpFilter(tevqKesaIf *kesa_, tev_el_estack *estack,
                                             const char *fname)
    : kesa(kesa_), estack_(estack) {
  if (fname) fname_ = fname;
}

tevqKesaDataImpFilter::~tevqKesaDataImpFilter() { dropList(); }

// Year, month and constants switch over together: once this was called, periodConst() returns the
// given pointer even if it is null. validate() and process() do not look at these values; they
// work with the main window's period.
void tevqKesaDataImpFilter::setPeriod(int year, int mo, mx_const *constants) {
  periodSet_ = true;
  year_ = year;
  mo_ = mo;
  const_ = constants;
}

// Independent of setPeriod(), so either can be set while the other still comes from the main
// window.
void tevqKesaDataImpFilter::setCompany(int fkn) {
  fknSet_ = true;
  fkn_ = fkn;
}

int tevqKesaDataImpFilter::periodFkn() const { return fknSet_ ? fkn_ : kesa->currentFkn(); }
int tevqKesaDataImpFilter::periodYear() const { return periodSet_ ? year_ : kesa->currentYear(); }
int tevqKesaDataImpFilter::periodMo() const { return periodSet_ ? mo_ : kesa->currentMo(); }
mx_const *tevqKesaDataImpFilter::periodConst() const {
  return periodSet_ ? const_ : kesa->currentConst();
}

void tevqKesaDataImpFilter::setFilename(const char *fname) { fname_ = fname ? fname : ""; }

// The index must be emptied along with the list, since its pointers lead into the entries just
// freed. Calling this without a list is harmless.
void tevqKesaDataImpFilter::dropList() {
  if (mp_) ke_xml_pack_free(mp_);
  mp_ = nullptr;
  index_.clear();
}

void tevqKesaDataImpFilter::newList() {
  dropList();
  mp_ = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
}

int tevqKesaDataImpFilter::readLine(FILE *fp, std::string &line) {
  line.clear();
  int c;
  bool any = false, tooLong = false;
  // any tells an empty line from the end of the file: a bare line feed returns 1 with an empty
  // line, and a last line without a line feed is still delivered.
  while ((c = std::fgetc(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Takes one byte more than kMaxLine, so that a line of 511 bytes ending in CR LF fits: 512
    // bytes are stored, the CR is removed below and 511 remain. Bytes beyond that are read and
    // dropped, which leaves the file at the start of the next line.
    if (static_cast<int>(line.size()) <= kMaxLine)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  if (!any) return 0;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The second test catches a line of 512 bytes without a CR, which filled the buffer but never
  // set tooLong.
  if (tooLong || static_cast<int>(line.size()) > kMaxLine) return -1;
  return 1;
}

int tevqKesaDataImpFilter::nextLine(FILE *fp, std::string &line, int &lineNo,
                                    const char *where) const {
  const int r = readLine(fp, line);
  if (r == 0) return 0;
  // Counted before the length test, so that the parse error names the overlong line itself.
  ++lineNo;
  if (r < 0) {
    tev_err_push(estack_, -1, "%s: line too long", where);
    parseError(where, lineNo);
    return -1;
  }
  return 1;
}

int tevqKesaDataImpFilter::parseError(const char *where, int at) const {
  tev_err_push(estack_, -1, "%s: parse error at line #%d", where, at);
  // Zero means the parser ran through without recognising the file. found is left as it is, so the
  // parser must have it false at this point.
  return 0;
}

int tevqKesaDataImpFilter::match(bool &found, const char *fname) {
  found = false;
  // Starts from an empty list, so nothing of an earlier file can mix with this one; from here on
  // each early return has to drop it again.
  newList();
  // A null name keeps the one set by the constructor, by setFilename() or by an earlier call.
  if (fname) fname_ = fname;
  const char *loc = "tevqKesaDataImpFilter::match()";
  if (fname_.empty()) {
    tev_err_push(estack_, -1, "%s: filename not set", loc);
    dropList();
    return 1;
  }
  // Only regular files: a FIFO or device would block or never end.
  struct stat st;
  if (::stat(fname_.c_str(), &st) != 0) {
    tev_err_push(estack_, -1, "%s: %s; %s", loc, fname_.c_str(), tev_err_errno_text("stat()"));
    dropList();
    return 1;
  }
  if (!S_ISREG(st.st_mode)) {
    tev_err_push(estack_, -1, "%s: %s is not a regular file", loc, fname_.c_str());
    dropList();
    return 1;
  }
  FILE *fp = tev_nofollow_fopen_read(fname_.c_str(), estack_);
  if (!fp) {
    tev_err_push(estack_, -1, "%s: %s; %s", loc, fname_.c_str(), tev_err_errno_text("fopen()"));
    dropList();
    return 1;
  }
  int rc = 0;
  // Calls the derived class's parser, the overload taking an open file. The file stays owned by
  // this function and is closed below whatever the parser returns.
  if (match(fp, found) != 0) {
    tev_err_push(estack_, -1, "%s: match() fails", loc);
    rc = 1;
  }
  if (std::fclose(fp) != 0) {
    tev_err_push(estack_, -1, "%s: %s; %s", loc, fname_.c_str(), tev_err_errno_text("fclose()"));
    rc = 1;
  }
  // A parser may have filled part of the list before it gave up, and a failed fclose() also voids
  // a recognised file. After this list() is either complete or null.
  if (!found || rc != 0) {
    found = false;
    dropList();
  }
  return rc;
}

ke_xml_pack *tevqKesaDataImpFilter::pack() {
  // Lets a parser be run directly on an open file, without the match() above having prepared a
  // list.
  if (!mp_) newList();
  return mp_;
}

bool tevqKesaDataImpFilter::csvRecord(char **f, int n, bool tAnyCase) {
  auto text = [](const char *v) { return v ? v : ""; };
  const bool isT = tAnyCase ? (f[0] && (std::strcmp(f[0], "T") == 0 || std::strcmp(f[0], "t") == 0))
                            : (f[0] && std::strcmp(f[0], "T") == 0);
  // The tag decides the layout for good: a record tagged T with the wrong number of fields is
  // refused and not tried as a turnover.
  if (isT) {
    if (n != 5) return false;
    const int pnr = keImpPnr(f[1]);
    if (pnr < 0) return false;
    // Shares the entry with turnover records of the same number, so day counts and turnovers may
    // come in either order.
    l_xml2_el_personal *p = persLookupOrAdd(pnr, f[1]);
    ke_xml_set_text(&p->st_tage, present_DataImpFilter(f[2]) ? f[2] : nullptr);
    ke_xml_set_text(&p->sv_tage, present_DataImpFilter(f[3]) ? f[3] : nullptr);
    ke_xml_set_text(&p->u_gen, present_DataImpFilter(f[4]) ? f[4] : nullptr);
    return true;
  }
  const bool isU = f[0] && std::strcmp(f[0], "U") == 0;
  if (isU ? n != 8 : n != 7) return false;
  // Skipping the tag brings both turnover layouts to the same seven positions, so the checks below
  // serve both.
  char **r = isU ? f + 1 : f;  // personnel number, wage type, amount, hours, ...
  const int pnr = keImpPnr(r[0]);
  if (pnr < 0 || !keImpDigits(r[1])) return false;
  std::string betrag, std;
  if (!keImpDecimal(r[2], betrag) || !keImpDecimal(r[3], std)) return false;
  // Both numbers may pass keImpDecimal() as empty, so a turnover with neither is caught here. All
  // checks stand before the list is touched, so a refused record adds no entry.
  if (betrag.empty() && std.empty()) return false;
  addUms(persLookupOrAdd(pnr, r[0]), r[1], betrag.c_str(), std.c_str(), text(r[4]), text(r[5]),
         text(r[6]));
  return true;
}

l_xml2_el_personal *tevqKesaDataImpFilter::persLookup(int pnr) const {
  auto it = index_.find(pnr);
  return it == index_.end() ? nullptr : it->second;
}

l_xml2_el_personal *tevqKesaDataImpFilter::persLookupOrAdd(int pnr, const char *pnrText) {
  if (l_xml2_el_personal *p = persLookup(pnr)) return p;
  if (!mp_) newList();
  auto *p = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  // The first spelling wins: "00123" followed by "123" gives one entry whose number reads "00123",
  // because the index compares the numeric value.
  ke_xml_set_text(&p->pnr, pnrText);
  tev_xml2_el_list_append(&mp_->personal_list, p);
  // The list owns the entry; the index only refers to it.
  index_[pnr] = p;
  return p;
}

l_xml2_el_personal_ums *tevqKesaDataImpFilter::addUms(l_xml2_el_personal *p, const char *la,
                                                     const char *betrag, const char *std,
                                                     const char *zuschlag, const char *kost,
                                                     const char *kotr) {
  auto *u = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
  // Padding gives "20" as "020", the form used by the wage types in the employee files; longer
  // numbers stay as they are.
  std::string l = la ? la : "";
  while (l.size() < 3) l.insert(l.begin(), '0');
  ke_xml_set_text(&u->la, l.c_str());
  auto set = [](char **f, const char *v) {
    if (present_DataImpFilter(v)) ke_xml_set_text(f, v);
  };
  set(&u->betrag, betrag);
  set(&u->std, std);
  set(&u->zuschlag, zuschlag);
  set(&u->kost, kost);
  set(&u->kotr, kotr);
  tev_xml2_el_list_append(&p->ums_list, u);
  return u;
}

l_xml2_el_personal_ufz *tevqKesaDataImpFilter::ufzMonth(l_xml2_el_personal *p, int year, int mo) {
  for (xml2_list *n = p->ufz_list; n; n = n->next) {
    auto *f = static_cast<l_xml2_el_personal_ufz *>(n->v);
    // Compared as numbers, so a month stored as "03" is found for 3. Without that a second entry
    // for the same month would be appended.
    if (f && ke_xml_dec_value(f->year) == year && ke_xml_dec_value(f->mo) == mo) return f;
  }
  auto *f = static_cast<l_xml2_el_personal_ufz *>(l_xml2_el_personal_ufz_new(nullptr, nullptr));
  ke_xml_set_text(&f->year, std::to_string(year).c_str());
  ke_xml_set_text(&f->mo, std::to_string(mo).c_str());
  // One position per day, always 31 whatever the month's length; "." stands for a day without an
  // entry.
  ke_xml_set_text(&f->days, std::string(31, '.').c_str());
  tev_xml2_el_list_append(&p->ufz_list, f);
  return f;
}

// Needs a list from a successful match(). Findings are appended to messages, which is not cleared
// here, and the return value stays 0 for them, so the caller has to look at ok as well.
int tevqKesaDataImpFilter::validate(bool &ok, QString &messages) {
  TEVQ_ASSERT(mp_);
  ok = true;
  const int fkn = kesa->currentFkn(), year = kesa->currentYear(), mo = kesa->currentMo();
  auto add = [&](const QString &li) {
    messages += li;
    ok = false;
  };

  // The header names company and period. A header with a period but without
  // company number is still checked against the open period.
  if (const ke_xml_info *info = mp_->info) {
    // With the wrong company or period the check ends at once, since the employee files looked up
    // below would be those of the open company and period.
    if (present_DataImpFilter(info->fkn) && ke_xml_dec_value(info->fkn) != fkn) {
      add(QStringLiteral("<li>Diese Importdatei enthält Daten für eine andere Firma (%1)</li>")
              .arg(ke_xml_dec_value(info->fkn), 6, 10, QLatin1Char('0')));
      return 0;
    }
    const bool hasYear = present_DataImpFilter(info->zr_year), hasMo = present_DataImpFilter(info->zr_mo);
    if ((hasYear && ke_xml_dec_value(info->zr_year) != year) ||
        (hasMo && ke_xml_dec_value(info->zr_mo) != mo)) {
      // Gives "03.2024" when the header has both parts, "Monat 03" or "Jahr 2024" when it has one.
      char period[32] = "";
      if (hasMo)
        std::snprintf(period, sizeof period, "%s%02d", hasYear ? "" : "Monat ",
                      ke_xml_dec_value(info->zr_mo) % 100);
      if (hasYear) {
        size_t len = std::strlen(period);
        std::snprintf(period + len, sizeof period - len, "%s%04d", hasMo ? "." : "Jahr ",
                      ke_xml_dec_value(info->zr_year) % 10000);
      }
      add(QStringLiteral("<li>Diese Importdatei enthält Daten für einen anderen Zeitraum (%1)</li>")
              .arg(QString::fromLatin1(period)));
      return 0;
    }
  }

  for (xml2_list *n = mp_->personal_list; n; n = n->next) {
    auto *entry = static_cast<l_xml2_el_personal *>(n->v);
    TEVQ_ASSERT(entry && entry->pnr);
    const int pnr = ke_xml_dec_value(entry->pnr);
    const std::string path = mainFile(kesa, pnr);
    // A link or anything but the employee's own file in its place (below a
    // shared data directory) is named, neither followed nor read.
    if (const std::string refusal = tev_nofollow_refused_text(path.c_str()); !refusal.empty()) {
      add(QStringLiteral("<li>%1</li>").arg(QString::fromLatin1(refusal.c_str()).toHtmlEscaped()));
      // From here on a finding skips only the employee or turnover concerned, so the user sees all
      // of them in one pass.
      continue;
    }
    struct stat st;
    if (tev_nofollow_lstat(path.c_str(), &st) != 0) {
      add(QStringLiteral("<li>Personalnummer %1 existiert nicht</li>")
              .arg(pnr, 6, 10, QLatin1Char('0')));
      continue;
    }
    ke_xml_personal *doc = readMain(kesa, path.c_str());
    if (!doc) return 1;
    l_xml2_el_personal *emp = doc->personal;
    // Any value except "*" marks the employee as deleted.
    if (present_DataImpFilter(emp->is_del) && std::strcmp(emp->is_del, "*") != 0) {
      add(QStringLiteral("<li>Personalnummer %1 ist gelöscht</li>")
              .arg(pnr, 6, 10, QLatin1Char('0')));
      ke_xml_personal_free(doc);
      continue;
    }
    for (xml2_list *u = entry->ums_list; u; u = u->next) {
      auto *ums = static_cast<l_xml2_el_personal_ums *>(u->v);
      TEVQ_ASSERT(ums && ums->la);
      const int la = ke_xml_dec_value(ums->la);
      const l_xml2_el_firma_la *fla = kesa->getFirmaLa(la);
      if (!fla)
        add(QStringLiteral("<li>Lohnart %1 ist nicht angelegt  (Personalnummer %2)</li>")
                .arg(la, 3, 10, QLatin1Char('0'))
                .arg(pnr, 4, 10, QLatin1Char('0')));
      // Nothing is looked up when the amount is given or the wage type has fl_auto_schnitt set. An
      // unknown wage type does go on, so one turnover can yield two findings.
      if (present_DataImpFilter(ums->betrag) || (fla && present_DataImpFilter(fla->fl_auto_schnitt))) continue;
      // Hours without amount: the hourly rate goes into the turnover. The
      // fixed wage type of the same number: the employee's are written with
      // three digits, some formats write the number as it stands ("20").
      const l_xml2_el_personal_la2 *fix =
          l_xml2_el_personal_la2_find(emp->la2_list, ums->la, year, mo);
      // The number was first sought as written; "20" is now tried as "020". The range keeps the
      // text at three digits.
      if (!fix && la >= 0 && la < 1000) {
        char la3[8];
        std::snprintf(la3, sizeof la3, "%03d", la);
        fix = l_xml2_el_personal_la2_find(emp->la2_list, la3, year, mo);
      }
      // A surcharge from the file takes precedence, then the employee's fixed wage type, then the
      // company's wage type. Finding none is no error.
      if (!present_DataImpFilter(ums->zuschlag)) {
        if (fix && present_DataImpFilter(fix->zuschlag))
          ke_xml_set_text(&ums->zuschlag, fix->zuschlag);
        else if (fla && present_DataImpFilter(fla->proz_zuschlag))
          ke_xml_set_text(&ums->zuschlag, fla->proz_zuschlag);
      }
      const l_xml2_el_personal_la2 *f099 =
          l_xml2_el_personal_la2_find(emp->la2_list, "099", year, mo);
      const l_xml2_el_personal_la2 *f199 =
          l_xml2_el_personal_la2_find(emp->la2_list, "199", year, mo);
      const char *rate = nullptr;
      // The first non-empty rate wins: the employee's fixed wage type, the company's wage type,
      // the employee's general rate, then wage types 099 and 199.
      for (const char *c : {fix ? fix->std_satz : nullptr, fla ? fla->std_satz : nullptr,
                            emp->std_stdsatz, f099 ? f099->std_satz : nullptr,
                            f199 ? f199->std_satz : nullptr})
        if (present_DataImpFilter(c)) {
          rate = c;
          break;
        }
      if (rate)
        ke_xml_set_text(&ums->betrag, rate);
      else
        add(QStringLiteral("<li>der Stundensatz für die Lohnart %1 konnte nicht ermittelt werden "
                           "(Personalnummer %2)</li>")
                .arg(la, 3, 10, QLatin1Char('0'))
                .arg(pnr, 4, 10, QLatin1Char('0')));
    }
    ke_xml_personal_free(doc);
  }
  return 0;
}

// Needs the list as validate() left it. Files are saved one after the other, so a failure returns
// 1 with the employees before it already written; the same number in two entries works, as the
// second reads what the first saved.
int tevqKesaDataImpFilter::process(int &changed, int &created, int &imported) {
  TEVQ_ASSERT(mp_);
  changed = created = imported = 0;
  const int fkn = kesa->currentFkn(), year = kesa->currentYear(), mo = kesa->currentMo();
  for (xml2_list *n = mp_->personal_list; n; n = n->next) {
    auto *entry = static_cast<l_xml2_el_personal *>(n->v);
    TEVQ_ASSERT(entry && entry->pnr);
    const std::string path = mainFile(kesa, ke_xml_dec_value(entry->pnr));
    ke_xml_personal *doc = readMain(kesa, path.c_str());
    if (!doc) return 1;
    l_xml2_el_personal *emp = doc->personal;
    if (present_DataImpFilter(entry->u_gen)) ke_xml_set_text(&emp->u_gen, entry->u_gen);

    // Absence days of the current month: laid over the days from before
    // the first import, so that a repeated import replaces the earlier one.
    // An employee without any absence month yet (one entered in this
    // period) gets the month, as every other one does.
    {
      l_xml2_el_personal_ufz *in = nullptr;
      for (xml2_list *f = entry->ufz_list; f; f = f->next) {
        auto *u = static_cast<l_xml2_el_personal_ufz *>(f->v);
        if (u && ke_xml_dec_value(u->year) == year && ke_xml_dec_value(u->mo) == mo) {
          in = u;
          break;
        }
      }
      if (in && in->days) {
        l_xml2_el_personal_ufz *own = ufzMonth(emp, year, mo);
        if (!own->days) ke_xml_set_text(&own->days, std::string(31, '.').c_str());
        // The backup is taken once, at the first import into this month; later imports start from
        // it again. With "..K" saved, importing "U.." gives "U.K", and a later "..." brings back
        // "..K".
        if (present_DataImpFilter(own->days_bak_imp))
          ke_xml_set_text(&own->days, own->days_bak_imp);
        else
          ke_xml_set_text(&own->days_bak_imp, own->days ? own->days : "");
        std::string days = own->days ? own->days : "";
        // The shorter text sets the limit, so neither is read or written past its end; days beyond
        // it keep their value.
        const size_t len = std::min(std::strlen(in->days), days.size());
        for (size_t i = 0; i < len; ++i)
          if (in->days[i] != '.') days[i] = in->days[i];
        ke_xml_set_text(&own->days, days.c_str());
      }
    }
    ++changed;

    long seq = 0;
    // New turnovers continue after the highest number in the file, not after their count: with 1,
    // 2 and 7 present the next gets 8.
    for (xml2_list *u = emp->ums_list; u; u = u->next) {
      auto *ums = static_cast<l_xml2_el_personal_ums *>(u->v);
      if (ums && ums->seqnr) seq = std::max(seq, std::strtol(ums->seqnr, nullptr, 10));
    }
    for (xml2_list *u = entry->ums_list; u; u = u->next) {
      auto *src = static_cast<l_xml2_el_personal_ums *>(u->v);
      TEVQ_ASSERT(src && src->la);
      // A new element for the employee file, because the import list keeps and later frees its
      // own.
      auto *dst = static_cast<l_xml2_el_personal_ums *>(l_xml2_el_personal_ums_new(nullptr, nullptr));
      tev_xml2_el_desc_el_copy(dst, src, l_xml2_el_personal_ums_desc, 0);
      ke_xml_set_text(&dst->seqnr, std::to_string(++seq).c_str());
      // Marks the turnover as imported, which tells it from those already in the file.
      ke_xml_set_text(&dst->imp, "on");
      tev_xml2_el_list_append(&emp->ums_list, dst);
      ++imported;
    }
    if (savePersonalXML(emp, path.c_str(), fkn, nullptr, wd_err_anchor()) != 0) {
      ke_xml_personal_free(doc);
      tevq_err("%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
    logSaved(kesa, path.c_str());
    ke_xml_personal_free(doc);
  }
  return 0;
}
