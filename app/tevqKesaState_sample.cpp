// The sample company of "mit Musterdaten arbeiten", written into the data
// directory when it has none.

#include <string>

#include <openssl/crypto.h>

#include "globals.h"
#include "ke_sample.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_estack.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"

namespace {

// Passed as c.fkn to the writer, the key ring and the period switch, so the number is set in this
// one place.
constexpr int kSampleCompany = 299998;

}  // namespace

// Returns 0, or 1 with the reason pushed on estack. The company files come first, then the key
// ring entry, then the spool's sync, and only after all three does the program switch to the new
// company, so a failed step leaves the current period as it was.
int tevqKesaState::writeSampleFirma(tev_el_estack *estack) {
  if (!glob_ || !glob_->keyring || !glob_->user || !spool_) {
    tev_err_push(estack, -1, "%s: no user logged in", TEV_LOC);
    return 1;
  }
  const ke_xml_user *u = glob_->user;
  // The key of the user's access entry wins; the user's own keyring_key serves when there is no
  // such entry or it holds no key.
  const char *ringKey =
      u->access && u->access->keyring_key ? u->access->keyring_key : u->keyring_key;
  if (!ringKey) {
    tev_err_push(estack, -1, "%s: the user's key ring has no key", TEV_LOC);
    return 1;
  }
  ke_sample_company c = ke_sample_default_company();
  c.fkn = kSampleCompany;
  c.name = "Muster GmbH (Musterdaten)";
  std::string key;
  {
    // The writer's own key ring and cipher streams while it writes; the
    // installation settings stay those the program loaded.
    ke_sample_writer w(keDatHome_, keHome_);
    if (w.writeCompany(c, estack) != 0) {
      tev_err_push(estack, -1, "%s: the sample company cannot be written", TEV_LOC);
      return 1;
    }
    // Copied out while the writer still exists, as the block's end destroys it.
    key = w.companyKey(c.fkn);
  }
  keyringAddFirma(glob_->keyring, c.fkn, key.c_str(), c.name.c_str());
  // The local copy is overwritten once the ring entry is made, before any return that follows.
  OPENSSL_cleanse(key.data(), key.size());
  if (keyringSave(keDatHome_.c_str(), glob_->keyring, ringKey, glob_->cs_wr, estack) != 0) {
    tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
    return 1;
  }
  if (spool_->sync() != 0) {
    tev_err_push(estack, -1, "%s: tevqKesaSpool::sync() fails", TEV_LOC);
    return 1;
  }
  spool_->syncNames(0);
  log_.info("sample company %06d written", c.fkn);
  setCurrent(c.fkn, c.year, c.mo);
  if (tevQApplication *app = tevQApplication::instance()) app->setFkn(c.fkn);
  logPeriodLine();
  syncCurrent(true);
  return 0;
}
