/*
 * Parses a tagged text format in which employee blocks enclose an employee line and turnover
 * blocks, and fills the base class's import list from it. match() probes the first line for the
 * signature, rewinds and then reads line by line, tracking the open blocks in flags. An entry
 * belongs to match() until its closing tag hands it to the list, so each error exit has to free
 * it. Where the module "kunde_quellmark" is active, employee numbers are first translated through
 * a map built once from the employee files of the current period.
 */
#include "tevqKesaDataImpFilterDtaus1.h"

#include <QDir>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ke_imp_split.h"
#include "ke_xml_info.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_personal_lists.h"
#include "ke_xml_text_value.h"
#include "personal_files.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tevqKesaIf.h"
#include "tevqKesaLog.h"
#include "tevqKesaSpool.h"

namespace {

const char kLocDtaus1[] = "tevqKesaDataImpFilterDtaus1::match()";
const char kLocDtaus1Conv[] = "tevqKesaDataImpFilterDtaus1::kundeQuellmarkDorvinConvPnr()";
// Compared as a prefix only, so the signature line may go on after it.
const char kDtaus1Signature[] = "<Id>TEV-DTAUS-01";

bool dtaus1StartsWith(const std::string &s, const char *prefix) {
  // A line shorter than the prefix compares unequal, so no length test is needed.
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// A number of at most nine digits (so that it fits an int), else -1.
long dtaus1Number(const std::string &s) {
  // The largest value, 999999999, fits an int, which match() relies on when it casts the result.
  if (s.empty() || s.size() > 9 || !keImpDigits(s.c_str())) return -1;
  return std::strtol(s.c_str(), nullptr, 10);
}

}  // namespace

QString tevqKesaDataImpFilterDtaus1::description() const {
  return QStringLiteral("DTAUS1-Format");
}

QString tevqKesaDataImpFilterDtaus1::formatName() const {
  return QStringLiteral("DTAUS1-Datei (erste Zeile \"<Id>TEV-DTAUS-01\")");
}

int tevqKesaDataImpFilterDtaus1::buildPnrMap() {
  pnrMap_.clear();
  QDir dp(QString::fromLocal8Bit(kesa->currentZrDir()));
  const QStringList names = dp.entryList(QDir::Files, QDir::Name);
  for (const QString &name : names) {
    // The directory holds other kinds of files too; only employee files are parsed.
    if (tevqKesaSpool::fileType(name) != SPOOL_FT_PERSONAL) continue;
    const QByteArray path = dp.filePath(name).toLocal8Bit();
    ke_xml_personal *doc = personalParse(path.constData(), kesa->currentFkn(), estack());
    if (!doc || !doc->personal) {
      if (doc) ke_xml_personal_free(doc);
      tev_err_push(estack(), -1, "%s: personalParse() fails", kLocDtaus1Conv);
      // mapBuilt_ stays false here, so the next lookup clears the partial map and reads the
      // directory again.
      return -1;
    }
    if (kesa->log()) kesa->log()->fileLoaded(path.constData());
    const l_xml2_el_personal *p = doc->personal;
    if (p->kunde_quellmark_dorvin_pnr && *p->kunde_quellmark_dorvin_pnr) {
      const int pnr = keImpPnr(p->pnr ? p->pnr : "");
      const long customer = dtaus1Number(p->kunde_quellmark_dorvin_pnr);
      if (pnr < 1 || pnr > TEVQ_KESA_DATA_IMP_FILTER_DTAUS1_KUNDE_DORVIN_MAX_TEVPNR) {
        // A damaged file must not stop the import of the others.
        if (kesa->log())
          kesa->log()->warning("%s: %s: personnel number '%s' out of range, skipped",
                               kLocDtaus1Conv, path.constData(), p->pnr ? p->pnr : "");
      } else if (customer >= 0) {
        auto it = pnrMap_.find(customer);
        // When several employees carry the same customer number, the lowest personnel number wins,
        // whatever the order of the files.
        if (it == pnrMap_.end() || pnr < it->second) pnrMap_[customer] = pnr;
      }
    }
    ke_xml_personal_free(doc);
  }
  mapBuilt_ = true;
  return 0;
}

int tevqKesaDataImpFilterDtaus1::kundeQuellmarkDorvinConvPnr(int customer) {
  // Built at the first lookup, so a file without employee blocks costs no reading of employee
  // files. -1 means that the map could not be built.
  if (!mapBuilt_ && buildPnrMap() != 0) return -1;
  auto it = pnrMap_.find(customer);
  // A number without a mapping passes through unchanged and is then taken as the personnel number
  // itself.
  return it == pnrMap_.end() ? customer : it->second;
}

int tevqKesaDataImpFilterDtaus1::match(FILE *fp, bool &found) {
  found = false;
  tev_el_estack *es = estack();
  std::string line;
  int r = readLine(fp, line);
  if (r == 0) {
    tev_err_push(es, -1, "%s: empty file", kLocDtaus1);
    return 0;
  }
  if (r < 0 || !dtaus1StartsWith(line, kDtaus1Signature)) {
    tev_err_push(es, -1, "%s: no matching signature", kLocDtaus1);
    return 0;
  }
  // The signature line is read again below, which keeps the line numbers in error messages
  // starting at 1. It matches no block tag and is passed over.
  std::rewind(fp);

  // The parser can run without a main window; kesa is then null and numbers are taken as written.
  const bool convert = kesa && kesa->isModuleActivate("kunde_quellmark", kesa->currentFkn());
  ke_xml_pack *mp = pack();
  l_xml2_el_personal *entry = nullptr;  // the open employee block's entry
  bool inPerson = false, inUms = false, wantEmployee = false;
  int lineNo = 0;
  auto fail = [&](int at) {
    tev_err_push(es, -1, "%s: parse error at line #%d", kLocDtaus1, at);
    // The open entry is not in the list yet, so nothing else would free it. The result 0 with
    // found still false means "not this format".
    if (entry) l_xml2_el_personal_free(entry);
    return 0;
  };
  std::vector<std::string> f;
  while ((r = readLine(fp, line)) != 0) {
    ++lineNo;
    if (r < 0) {
      tev_err_push(es, -1, "%s: line too long", kLocDtaus1);
      return fail(lineNo);
    }
    if (line.empty()) continue;
    // Rewrites the slash of closing tags to a backslash, so both spellings are accepted; the
    // comparisons below therefore look for the backslash only. It applies to the whole line, which
    // the search for the closing tag of the header text needs.
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i] == '<' && line[i + 1] == '/') line[i + 1] = '\\';

    // Handled before the tag tests: whatever follows the opening tag, blank lines aside, is read
    // as the employee line. So entry is set before any turnover or closing tag can use it.
    if (wantEmployee) {  // the line after the opening tag
      wantEmployee = false;
      const int n = keImpSplit(line, ";", 10, f, es, '\'');
      if (n < 0) {
        tev_err_push(es, -1, "%s: tev_split() fails (#%d)", kLocDtaus1, lineNo);
        return fail(lineNo);
      }
      if (n < 3) return fail(lineNo);
      int pnr = keImpPnr(f[0].c_str());
      if (convert) {
        const long customer = dtaus1Number(f[0]);
        // Text that is no number yields -1 and falls to the range test below; only a failed
        // conversion gets its own message.
        pnr = customer < 0 ? -1 : kundeQuellmarkDorvinConvPnr(static_cast<int>(customer));
        if (pnr == -1 && customer >= 0) {
          tev_err_push(es, -1, "%s: kundeQuellmarkDorvinConvPnr('%s') fails", kLocDtaus1,
                       f[0].c_str());
          return fail(lineNo);
        }
      }
      if (pnr < 1 || pnr > 999999) {
        tev_err_push(es, -1, "%s: personnel number '%s' out of range", kLocDtaus1, f[0].c_str());
        return fail(lineNo);
      }
      char text[16];
      std::snprintf(text, sizeof text, "%06d", pnr);
      entry = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
      // A translated number is written with six digits, 123 as "000123"; an untranslated one keeps
      // the spelling of the file.
      ke_xml_set_text(&entry->pnr, convert ? text : f[0].c_str());
      if (!f[1].empty()) ke_xml_set_text(&entry->st_tage, f[1].c_str());
      if (!f[2].empty()) ke_xml_set_text(&entry->sv_tage, f[2].c_str());
      if (n > 3 && !f[3].empty()) ke_xml_set_text(&entry->u_gen, f[3].c_str());
      continue;
    }

    if (dtaus1StartsWith(line, "<cont>")) {
      // The header text ends at its closing tag (or the end of the line).
      std::string text = line.substr(6);
      const size_t close = text.find("<\\cont>");
      if (close != std::string::npos) text.resize(close);
      const int n = keImpSplit(text, ";", 10, f, es, '\'');
      if (n < 0) {
        tev_err_push(es, -1, "%s: tev_split() fails (#%d)", kLocDtaus1, lineNo);
        return fail(lineNo);
      }
      auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
      // Company, year and month come from the first, third and fourth field; the second is not
      // used. Fields left empty stay absent, and validate() then skips their check.
      if (n > 0 && !f[0].empty()) ke_xml_set_text(&info->fkn, f[0].c_str());
      if (n > 2 && !f[2].empty()) {
        long y = dtaus1Number(f[2]);
        if (y < 0) {
          // info is not attached to the list until its fields are read, so it has to be freed
          // here.
          ke_xml_info_free(info);
          tev_err_push(es, -1, "%s: year '%s' is no number", kLocDtaus1, f[2].c_str());
          return fail(lineNo);
        }
        // Two-digit years turn at 70: "69" becomes 2069, "70" becomes 1970 and "24" becomes 2024.
        // Larger numbers stay as they are.
        if (y <= 99) y += y >= 70 ? 1900 : 2000;
        ke_xml_set_text(&info->zr_year, std::to_string(y).c_str());
      }
      if (n > 3 && !f[3].empty()) ke_xml_set_text(&info->zr_mo, f[3].c_str());
      // A second header replaces the first, which must be freed before its pointer is overwritten.
      if (mp->info) ke_xml_info_free(mp->info);
      mp->info = info;
    } else if (dtaus1StartsWith(line, "<lohn-ze-person>")) {
      if (inPerson) return fail(lineNo);
      inPerson = wantEmployee = true;
    } else if (dtaus1StartsWith(line, "<\\lohn-ze-person>")) {
      if (!inPerson) return fail(lineNo);
      inPerson = false;
      // The list takes over the entry, and clearing the pointer keeps the later clean-up from
      // freeing it twice. It is appended without going through the index, so persLookup() does not
      // find it and two blocks for one number stay two entries.
      tev_xml2_el_list_append(&mp->personal_list, entry);
      entry = nullptr;
    } else if (dtaus1StartsWith(line, "<lohn-ze-person-umsatz>")) {
      if (inUms) return fail(lineNo);
      inUms = true;
    } else if (dtaus1StartsWith(line, "<\\lohn-ze-person-umsatz>")) {
      if (!inUms) return fail(lineNo);
      inUms = false;
    } else if (inPerson && inUms) {
      // Inside a turnover block any unknown tag is an error; outside one, lines that match no tag
      // are ignored.
      if (line[0] == '<') return fail(lineNo);
      const int n = keImpSplit(line, ";", 10, f, es, '\'');
      if (n < 0) {
        tev_err_push(es, -1, "%s: tev_split() fails (#%d)", kLocDtaus1, lineNo);
        return fail(lineNo);
      }
      // The fields are wage type, hours, amount, surcharge and kost, with kotr as an optional
      // sixth. Hours stand before the amount here, the reverse of the argument order of addUms().
      if (n < 5) return fail(lineNo);
      std::string std, betrag, zuschlag;
      // An empty number passes keImpDecimal(), so the test that one of hours and amount is given
      // has to follow separately.
      if (!keImpDigits(f[0].c_str()) || f[0].size() > 4 || !keImpDecimal(f[1].c_str(), std) ||
          !keImpDecimal(f[2].c_str(), betrag) || !keImpDecimal(f[3].c_str(), zuschlag)) {
        tev_err_push(es, -1, "%s: turnover '%s' is no wage type with decimal numbers", kLocDtaus1,
                     line.c_str());
        return fail(lineNo);
      }
      if (std.empty() && betrag.empty()) {
        tev_err_push(es, -1, "%s: turnover without hours and amount", kLocDtaus1);
        return fail(lineNo);
      }
      l_xml2_el_personal_ums *u = addUms(entry, f[0].c_str(), betrag.c_str(), std.c_str(),
                                         zuschlag.c_str(), f[4].c_str(),
                                         n > 5 ? f[5].c_str() : "");
      // addUms() has padded the number, so "20" would otherwise stay "020"; validate() tries the
      // three-digit form itself when it looks for the fixed wage type.
      ke_xml_set_text(&u->la, f[0].c_str());  // this format keeps it as written
    }
  }
  // The file ended right after an opening tag. No entry exists yet at this point, so there is
  // nothing to free.
  if (wantEmployee) {
    tev_err_push(es, -1, "%s: unexpected end of the file", kLocDtaus1);
    return 0;
  }
  if (entry) l_xml2_el_personal_free(entry);  // a block still open is dropped
  // Reached with an empty list too, since a file holding only the signature line counts as this
  // format.
  found = true;
  return 0;
}
