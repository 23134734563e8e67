// The further services of the main-window interface: notes, conditional
// boxes, keys, temporary files, the shared HTTPS transfer object. Services
// whose windows belong to later layers (company and employee windows, the
// control check, the bank chooser) answer here as "nothing
// open" or "not available" until those layers take them over.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "globals.h"
#include "common_settings.h"
#include "http_transfer.h"
#include "tev_file_nofollow.h"
#include "tev_file_share.h"
#include "trace_curl.h"
#include "win32_registry_ini.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "ke_xml_note.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tevqKesaPrf.h"
#include "tevqKesaSpool.h"
#include "tevqKesaState.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "ke_xml_config_proxy.h"


// The re-entry check of the whole period (run mode P); reply: three result
// bytes of the caller, or null.
int tevqKesaState::prf(void *reply) {
  if (tevqKesaPrf::run(this, 0, static_cast<unsigned char *>(reply), 0, 0, 0,
                       windowParent_.data()) != 0)
    return 1;
  return 0;
}


// The transfer object is made once; later changes of the configuration reach
// it through hdlTransferConfig (address, time-out, proxy). The installation
// settings "[transfer]" of etc/kesa.ini give a CA bundle trusted besides the
// system's store (CA_BUNDLE, relative to etc) and the passphrase of the
// client certificate's key (CLIENT_KEY_PASSPHRASE; never logged), and the
// time allowed to connect in milliseconds (CONNECT_TIMEOUT, 30 s without).
tevDocuments::HttpTransfer *tevqKesaState::httpTransfer() {
  if (httpTransfer_) return httpTransfer_.get();
  std::string etc = keHome_ + "/etc";
  Win32RegistryIni ini;
  tev_el_estack *estack = tev_err_new();
  ini.load(etc + "/" + KE_SETTINGS_FILE, estack);  // unreadable: no settings
  tev_err_free(estack);
  std::string caBundle;
  if (const std::string *v = ini.value("transfer", "CA_BUNDLE"); v && !v->empty())
    caBundle = (*v)[0] == '/' ? *v : etc + "/" + *v;
  if (const std::string *v = ini.value("transfer", "CLIENT_KEY_PASSPHRASE"); v && !v->empty())
    tevDocuments::HttpTransfer::setClientKeyPassphrase(*v);
  int connectTimeout = 0;
  if (const std::string *v = ini.value("transfer", "CONNECT_TIMEOUT"); v && !v->empty())
    connectTimeout = atoi(v->c_str());

  // The session files of the document server are the user's alone, in a
  // shared data directory (as the users' files there) its group's.
  std::string users = usersDir_.empty() ? keDatHome_ + "/etc/users10" : usersDir_;
  const mode_t usersMode = tev_file_share_own_dir_mode(users.c_str());
  // Made, or given its mode and group, on a descriptor: a link in its place
  // is refused (the document server then finds no folder of its own).
  if (tev_nofollow_mkdir(users.c_str(), usersMode, nullptr) != 0 && errno == EEXIST)
    if (tev_file_share_applies(users.c_str())) tev_nofollow_share(users.c_str(), nullptr);

  httpTransfer_ = decltype(httpTransfer_)(nullptr, [](tevDocuments::HttpTransfer *t) { delete t; });
  try {
    httpTransfer_.reset(new tevDocuments::HttpTransfer(users, etc, true, false));
    tevDocuments::HttpTransfer *t = httpTransfer_.get();
    applyTransferConfig(t);
    if (!caBundle.empty()) t->setCaFile(caBundle);
    t->setConnectTimeout(connectTimeout);
    traceCurl(log_, *t);
  } catch (const std::string &text) {
    log_.error("%s: tevqKesa::httpTransfer() fails: %s", TEV_LOC, text.c_str());
    httpTransfer_.reset();
    throw;
  } catch (const std::exception &e) {
    log_.error("%s: tevqKesa::httpTransfer() fails: %s", TEV_LOC, e.what());
    httpTransfer_.reset();
    throw;
  }
  return httpTransfer_.get();
}

void tevqKesaState::applyTransferConfig(tevDocuments::HttpTransfer *t) {
  const ke_xml_config *c = config_;
  if (c && !ke_xml_same_text(c->fl_dta_send_http_url_default, "1") && c->fl_dta_send_http_url)
    t->setUrl(c->fl_dta_send_http_url);
  else
    t->setUrl(defTransferUrl().c_str());
  // Without a time-out of its own a transfer ends after 60 seconds.
  t->setTimeout(c && c->dta_timeout ? atoi(c->dta_timeout) : 0);
  std::string host, user;
  if (c && ke_xml_same_text(c->fl_dta_proxy, "1") && c->fl_dta_proxy_addresse &&
      *c->fl_dta_proxy_addresse) {
    host = ke_xml_config_proxy(c);
    user = c->fl_dta_proxy_username ? c->fl_dta_proxy_username : "";
    if (!user.empty() && c->fl_dta_proxy_userpwd && *c->fl_dta_proxy_userpwd)
      user += std::string(":") + c->fl_dta_proxy_userpwd;
  }
  // A proxy switched off in the settings is switched off here too.
  t->setProxy(host.c_str(), user.c_str());
}

void tevqKesaState::hdlTransferConfig() {
  // The transfer object takes the new settings once made; a running
  // transfer keeps the ones it started with.
  if (!httpTransfer_ || httpTransfer_->isRunning()) return;
  try {
    applyTransferConfig(httpTransfer_.get());
  } catch (const std::string &text) {
    // The new configuration stands; the program goes on.
    log_.error("%s: the transfer settings cannot be applied: %s", TEV_LOC, text.c_str());
    tevq_stdError("Die Einstellungen der Datenübertragung können nicht übernommen werden:\n%s",
                  text.c_str());
  } catch (const std::exception &e) {
    log_.error("%s: the transfer settings cannot be applied: %s", TEV_LOC, e.what());
    tevq_stdError("Die Einstellungen der Datenübertragung können nicht übernommen werden:\n%s",
                  e.what());
  }
}

