/*
 * Creates a company under a free number: first its key, then the files of its first period.
 * keFirmaCreate has keFirmaNumberRefused judge the number, checks the period, enters a random key
 * through setNewKey, fills the company and info records in memory and passes them to
 * keSpoolFirstPeriod. If that step fails, dropKey takes the key-ring entry out again. Errors are
 * pushed on estack and give 1; success gives 0.
 */
#include "ke_firma_create.h"

#include <sys/stat.h>

#include <openssl/rand.h>

#include "firma_files.h"
#include "globals.h"
#include "globals_company.h"
#include "ke_spool_first_period.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_file_stamp.h"
#include "tev_time.h"
#include "tevqKesaIf.h"
#include "tevqKesaSpool.h"
#include "tevq_format.h"

namespace {

bool pathExists(const std::string &p) {
  struct stat st {};
  // An empty path and a failing stat() both count as not there.
  return !p.empty() && stat(p.c_str(), &st) == 0;
}

// Turns 16 random bytes into 32 hex digits, high half first: byte 0xA7 becomes "a7". An empty
// result means that no random bytes were to be had, and the caller must stop.
std::string randomKey() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  static const char hex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char c : b) {
    key += hex[c >> 4];
    key += hex[c & 15];
  }
  return key;
}

void setText(char **field, const std::string &v) {
  ke_xml_set_text(field, v.empty() ? nullptr : v.c_str());
}

// Takes the key-ring entry of a company that could not be created out again.
void dropKey(tevqKesaIf *kesa, int fkn, tev_el_estack *estack) {
  Globals *g = kesa->globals();
  if (!g || !g->keyring || !keyringGetFirma(g->keyring, fkn)) return;
  // The entry goes from memory first and then from the saved ring. A failed save only adds a
  // message, since the caller is already returning an error.
  keyringDelFirma(g->keyring, fkn);
  if (kesa->spool()->saveKeyring(g->keyring, estack) != 0)
    tev_err_push(estack, -1, "%s: company %06d: the key ring keeps its entry", TEV_LOC, fkn);
}

}  // namespace

std::string keFirmaNumberRefused(tevqKesaIf *kesa, int fkn) {
  if (fkn < 1 || fkn > 999999) return "Die Firmennummer muss zwischen 1 und 999999 liegen.";
  tevqKesaSpool *spool = kesa->spool();
  // A folder with the company's name blocks the number even when exists() reports nothing.
  if (spool->exists(fkn, 0, 0) || pathExists(spool->dirName(fkn, 0, 0)))
    return tevq_format(256, "Die Firmennummer %06d ist bereits vergeben.", fkn);
  Globals *g = kesa->globals();
  if (g && g->keyring && keyringGetFirma(g->keyring, fkn))
    return tevq_format(256,
                       "Die Firmennummer %06d hat noch einen Eintrag im Schlüsselbund und kann "
                       "nicht neu vergeben werden.",
                       fkn);
  if (pathExists(spool->archiveDir(fkn, -1, -1, -1, false)))
    return tevq_format(256,
                       "Für die Firmennummer %06d sind noch Listen gespeichert; die Nummer kann "
                       "nicht neu vergeben werden.",
                       fkn);
  // Empty text means the number is free.
  return {};
}

int keFirmaCreate(tevqKesaIf *kesa, const keFirmaNewArgs &a, tev_el_estack *estack) {
  tevqKesaSpool *spool = kesa->spool();
  const std::string refused = keFirmaNumberRefused(kesa, a.fkn);
  if (!refused.empty()) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, refused.c_str());
    return 1;
  }
  if (a.mo < 1 || a.mo > 12 || a.year < 1900 || a.year > 9999) {
    tev_err_push(estack, -1, "%s: invalid period %02d.%04d", TEV_LOC, a.mo, a.year);
    return 1;
  }
  // The key comes first: nothing of the company is ever written in the clear.
  const std::string key = randomKey();
  if (key.empty()) {
    tev_err_push(estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
    return 1;
  }
  bool created = false;
  if (kesa->setNewKey(a.fkn, key.c_str(), a.name.c_str(), &created) != 0) {
    // Another program made the company since the number was checked: its
    // files stay as they are (the key change touches none it cannot read).
    tev_file_stamp made;
    // The stamp only decides whether a more exact message comes first; either way the call fails
    // and the key ring is left alone.
    if (tev_file_stamp_take(spool->dirName(a.fkn, 0, 0), false, &made, nullptr) == 0 &&
        made.exists)
      tev_err_push(estack, TEV_ERR_FILE_CHANGED,
                   "Die Firma %06d wurde inzwischen in einem anderen Programm angelegt (%s)",
                   a.fkn, tev_file_stamp_change_text(made).c_str());
    tev_err_push(estack, -1, "%s: setNewKey() fails", TEV_LOC);
    return 1;
  }
  Globals *g = kesa->globals();
  // Success of setNewKey() is not taken as enough: the entry must be found in the ring before any
  // file is written.
  if (!g || !g->keyring || !keyringGetFirma(g->keyring, a.fkn)) {
    tev_err_push(estack, -1, "%s: company %06d has no key in the key ring", TEV_LOC, a.fkn);
    return 1;
  }

  // Built in a folder of this program's own and renamed into place: a
  // company that another program made with the number meanwhile stays as
  // it is, and the clerk is told who made it.
  l_xml2_el_firma *firma = firmaNewDefault(g->def_la ? defLaForYear(g->def_la, a.year) : nullptr);
  // Stored without leading zeros, so company 42 is "42" here but 000042 in messages.
  ke_xml_set_text(&firma->fkn, std::to_string(a.fkn).c_str());
  setText(&firma->firma, a.name);
  setText(&firma->bula, a.bula);
  setText(&firma->btnr, a.btnr);
  // One given part is enough to need an address; the parts left empty are then set to null. With
  // none given, the address of the default record stays as it is.
  if (!a.str.empty() || !a.plz.empty() || !a.ort.empty()) {
    if (!firma->adr)
      firma->adr = static_cast<tev_xml2_cel_adr *>(tev_xml2_cel_adr_new(nullptr, nullptr));
    setText(&firma->adr->str, a.str);
    setText(&firma->adr->plz, a.plz);
    setText(&firma->adr->ort, a.ort);
  }
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, std::to_string(a.fkn).c_str());
  ke_xml_set_text(&info->zr_year, std::to_string(a.year).c_str());
  ke_xml_set_text(&info->zr_mo, std::to_string(a.mo).c_str());
  ke_xml_set_text(&info->create, tev_time_now_str("%d.%m.%Y %H:%M"));
  // The result is kept so that both records, which still belong to this function, are freed on
  // success and failure alike.
  const int rc = keSpoolFirstPeriod(spool, a.fkn, a.year, a.mo, firma, info, estack);
  l_xml2_el_firma_free(firma);
  ke_xml_info_free(info);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: keSpoolFirstPeriod() fails", TEV_LOC);
    // Only what this program made goes: its key-ring entry.
    dropKey(kesa, a.fkn, estack);
    return 1;
  }
  // The company's files exist by now, so the key stays even if this fails: without it they could
  // no longer be read.
  if (spool->sync() != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::sync() fails", TEV_LOC);
    return 1;
  }
  spool->syncNames(a.fkn);
  return 0;
}
