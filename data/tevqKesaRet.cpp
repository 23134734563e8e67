/*
 * Keeps one parsed result set in memory and answers lookups by employee, month or year from it.
 * sync() decides which set that is: in batch mode a given file, otherwise the encrypted
 * list_ret.ke2 of a payroll run in the archive, which is decrypted in memory and parsed. The
 * lookups never load anything, so sync() has to run first; without a set they give null or 0.0.
 * The pointers they return lead into the loaded tree and end with the next clear().
 */
#include "tevqKesaRet.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "globals.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_ret.h"
#include "tev_estack.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_parse.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

namespace {

// Null and non-numeric text both give 0, and leading zeros do not matter: "007" is 7.
int num(const char *text) { return text ? std::atoi(text) : 0; }

// The error_code form does not throw; a path that cannot be examined counts as absent.
bool fileExists(const std::string &path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Wipes the plain text of the results once parsed.
struct Wiped {
  std::string text;
  ~Wiped() {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  }
};

}  // namespace

tevqKesaRet::tevqKesaRet(tevqKesaSpoolOwner *owner, InfoSource info)
    : owner_(owner), info_(std::move(info)) {}

tevqKesaRet::~tevqKesaRet() { clear(); }

// Stores the settings only; the file is read by the next sync() that finds no set loaded.
void tevqKesaRet::setBatch(bool batch, std::string retFile) {
  batch_ = batch;
  retFile_ = std::move(retFile);
}

void tevqKesaRet::clear() {
  if (ret_) ke_xml_ret_free(ret_);
  ret_ = nullptr;
  fkn_ = 0;
  seqnr_ = 0;
  path_.clear();
}

// The old set is dropped before parsing, so a failure leaves the object empty; ret_ takes
// ownership only of a completely parsed tree.
int tevqKesaRet::ldFile(const char *path, tev_el_estack *estack) {
  clear();
  auto *r = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
  if (tev_xml2_parse(path, r, ke_xml_ret_desc, 0, 0, estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    ke_xml_ret_free(r);
    return 1;
  }
  ret_ = r;
  return 0;
}

int tevqKesaRet::ldBuffer(const std::string &text, tev_el_estack *estack) {
  clear();
  auto *r = static_cast<ke_xml_ret *>(ke_xml_ret_new(nullptr, nullptr));
  if (tev_xml2_parse_buf(text.data(), static_cast<int>(text.size()), r, ke_xml_ret_desc, 0, 0,
                         estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse() fails", TEV_LOC);
    ke_xml_ret_free(r);
    return 1;
  }
  ret_ = r;
  return 0;
}

// A return of 0 means no error, not that a set is loaded: with no company, run number, spool or
// file the object is left empty.
int tevqKesaRet::sync(bool current, tev_el_estack *estack) {
  if (batch_) {
    if (!ret_ && !retFile_.empty() && ldFile(retFile_.c_str(), estack)) {
      tev_err_push(estack, -1, "%s: ldFile() fails", TEV_LOC);
      clear();
      return 1;
    }
    return 0;
  }
  const int fkn = owner_ ? owner_->currentFkn() : 0;
  const ke_xml_info *info = info_ ? info_() : nullptr;
  const char *seq = info ? (current ? info->seqnr : info->seqnr_prev) : nullptr;
  if (fkn <= 0 || !info || !seq || !*seq) {
    clear();
    return 0;
  }
  const int n = num(seq);
  // Same company and run number as the loaded set: keep it and spare the decryption.
  if (ret_ && fkn_ == fkn && seqnr_ == n) return 0;
  clear();

  int year = owner_->currentYear();
  int mo = owner_->currentMo();
  // For month 1 of 2024 the calendar default is month 12 of 2023; getPrevZr replaces it when it
  // reports a listed period.
  if (!current) {
    // The period before, or the calendar month before when none is listed.
    int py = mo > 1 ? year : year - 1;
    int pm = mo > 1 ? mo - 1 : 12;
    int ly = py, lm = pm;
    if (owner_->spool() && owner_->spool()->getPrevZr(fkn, year, mo, &ly, &lm)) {
      py = ly;
      pm = lm;
    }
    year = py;
    mo = pm;
  }
  tevqKesaSpool *spool = owner_->spool();
  if (!spool) return 0;
  std::string path;
  // For the current period the newest existing file wins: with n = 3 the runs 3, 2, 1 and 0 are
  // tried in turn.
  for (int run = n; run >= 0; --run) {
    std::string candidate = std::string(spool->archiveDir(fkn, year, mo, run, false)) +
                            "/list_ret.ke2";
    if (fileExists(candidate)) {
      path = candidate;
      break;
    }
    if (!current) break;  // the last run before has its file or there is none
  }
  if (path.empty()) return 0;

  // A keyring set on this object takes precedence over the global one. A missing key is an error
  // here, because an encrypted file has been found.
  ke_xml_keyring *ring = keyring_ ? keyring_ : (glob ? glob->keyring : nullptr);
  ke_xml_key_firma *entry = ring ? keyringGetFirma(ring, fkn) : nullptr;
  if (!entry || !entry->data_key || !*entry->data_key) {
    tev_err_push(estack, -1, "%s: keyringGetFirma(%d) fails", TEV_LOC, fkn);
    return 1;
  }
  // Declared outside the decryption call so that its destructor wipes the text on each return
  // below.
  Wiped plain;
  if (tev_xml2_decrypt2_mem(path.c_str(), plain.text, entry->data_key, 1, 0, nullptr, 0,
                            estack)) {
    tev_err_push(estack, -1, "%s: tev_xml2_decrypt() fails", TEV_LOC);
    clear();
    return 1;
  }
  if (ldBuffer(plain.text, estack)) {
    tev_err_push(estack, -1, "%s: ldFile() fails; %s", TEV_LOC, path.c_str());
    clear();
    return 1;
  }
  // Set only now because ldBuffer() calls clear(), which resets these fields. After a failure they
  // stay 0, so the next sync() tries again.
  fkn_ = fkn;
  seqnr_ = n;
  path_ = path;
  return 0;
}

// Compares as numbers and returns the first match; an entry without a number counts as 0.
const ke_xml_ret_personal *tevqKesaRet::personal(int pnr) const {
  if (!ret_) return nullptr;
  for (const xml2_list *l = ret_->personal_list; l; l = l->next) {
    auto *p = static_cast<const ke_xml_ret_personal *>(l->v);
    if (p && num(p->pnr) == pnr) return p;
  }
  return nullptr;
}

double tevqKesaRet::ugen(int pnr, bool runningYear) const {
  // Month 1 has no earlier month in the running year, so the loaded value is not used.
  if (runningYear && owner_ && owner_->currentMo() == 1) return 0.0;
  const ke_xml_ret_personal *p = personal(pnr);
  if (!p || !p->ugen) return 0.0;
  return std::strtod(p->ugen, nullptr);
}

const char *tevqKesaRet::svnr(int pnr) const {
  const ke_xml_ret_personal *p = personal(pnr);
  return p ? p->svnr : nullptr;
}

const ke_xml_ret_personal_mo *tevqKesaRet::personalMo(int pnr, int mo) const {
  const ke_xml_ret_personal *p = personal(pnr);
  if (!p) return nullptr;
  for (const xml2_list *l = p->mo_list; l; l = l->next) {
    auto *m = static_cast<const ke_xml_ret_personal_mo *>(l->v);
    if (m && num(m->mo) == mo) return m;
  }
  return nullptr;
}

const ke_xml_ret_personal_mo_elstam *tevqKesaRet::personalMoElstam(int pnr, int mo) const {
  const ke_xml_ret_personal_mo *m = personalMo(pnr, mo);
  return m ? m->elstam : nullptr;
}

const xml2_list *tevqKesaRet::personalEauAntwortList(int pnr) const {
  const ke_xml_ret_personal *p = personal(pnr);
  return p ? p->eau_antwort_list : nullptr;
}

// bn must match character for character, while the year is compared as a number.
const ke_xml_ret_bg *tevqKesaRet::bgJahr(const char *bn, int year) const {
  if (!ret_ || !bn) return nullptr;
  for (const xml2_list *l = ret_->bg_list; l; l = l->next) {
    auto *b = static_cast<const ke_xml_ret_bg *>(l->v);
    if (b && b->bn && std::strcmp(b->bn, bn) == 0 && num(b->jahr) == year) return b;
  }
  return nullptr;
}
