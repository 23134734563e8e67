#include "ke_sample.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <openssl/rand.h>
#include <system_error>

#include "common_settings.h"
#include "common_xml.h"
#include "firma_files.h"
#include "globals.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "personal_files.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"

namespace fs = std::filesystem;

namespace {

// Reference files of the data directory's etc folder.
const char *const kDataEtcFiles[] = {KE_GLOBALS_BANKEN, KE_GLOBALS_SKR03, KE_GLOBALS_SKR04,
                                     KE_GLOBALS_KK, KE_GLOBALS_BG, KE_GLOBALS_BV};

std::string random_key() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) return {};
  return tev_crypt_stream_md5_hex(b);
}

std::string num(int v) { return std::to_string(v); }

}  // namespace

struct ke_sample_writer::Impl {
  std::string data, reference, program;
  Globals *g = nullptr;     // owned; published as glob while writing
  Globals *saved = nullptr;  // the glob before
  std::map<int, std::string> keys;
  tevqKesaSpool *spool = nullptr;  // owned
};

ke_sample_company ke_sample_default_company() {
  return {100, "Muster GmbH", 2025, 1, {{1, "Mustermann", "Max"}, {2, "Beispiel", "Erika"}}};
}

ke_sample_writer::ke_sample_writer(std::string dataDir, std::string referenceDir,
                                   std::string programDir)
    : d_(new Impl) {
  d_->data = std::move(dataDir);
  d_->reference = std::move(referenceDir);
  d_->program = std::move(programDir);
  d_->g = newGlobals();
  tev_el_estack *st = tev_err_new();
  if (!d_->program.empty()) commonSettingsLoad(d_->program.c_str(), st);
  d_->g->cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_RC4, TEV_CRYPT_STREAM_FL_KEYGEN, st);
  d_->g->cs_wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES,
                                      TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
  d_->g->cs_rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_err_free(st);
  d_->g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  d_->saved = glob;
  glob = d_->g;
  d_->spool = new tevqKesaSpool(nullptr, (d_->data + "/spool25").c_str());
}

ke_sample_writer::~ke_sample_writer() {
  delete d_->spool;
  if (glob == d_->g) glob = d_->saved;
  freeGlobals(d_->g);
  if (!d_->program.empty()) commonSettingsReset();
  delete d_;
}

std::string ke_sample_writer::companyKey(int fkn) const {
  auto it = d_->keys.find(fkn);
  return it == d_->keys.end() ? std::string() : it->second;
}

int ke_sample_writer::writeFolders(tev_el_estack *estack) {
  std::error_code ec;
  for (const char *sub : {"etc/" KE_USERS_DIR, "spool25", "tmp", "archive", "mail", "backup"}) {
    fs::create_directories(d_->data + "/" + sub, ec);
    if (ec) {
      tev_err_push(estack, -1, "%s: %s/%s: %s", TEV_LOC, d_->data.c_str(), sub,
                   ec.message().c_str());
      return 1;
    }
  }
  for (const char *name : kDataEtcFiles) {
    std::string from = d_->reference + "/etc/" + name, to = d_->data + "/etc/" + name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      tev_err_push(estack, -1, "%s: %s: %s", TEV_LOC, from.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return 0;
}

int ke_sample_writer::writeCompany(const ke_sample_company &c, tev_el_estack *estack) {
  std::string key = random_key();
  if (key.empty()) {
    tev_err_push(estack, -1, "%s: RAND_bytes() fails", TEV_LOC);
    return 1;
  }
  d_->keys[c.fkn] = key;
  keyringAddFirma(d_->g->keyring, c.fkn, key.c_str(), c.name.c_str());

  std::string dir = d_->spool->dirName(c.fkn, c.year, c.mo);
  if (d_->spool->mkdir(dir.c_str(), estack) != 0) return 1;
  l_xml2_el_firma *firma = firmaNewDefault(nullptr);
  ke_xml_set_text(&firma->fkn, num(c.fkn).c_str());
  ke_xml_set_text(&firma->firma, c.name.c_str());
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0, dir.c_str());
  int rc = saveFirmaXML(firma, path.c_str(), c.fkn, estack);
  l_xml2_el_firma_free(firma);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: saveFirmaXML() fails", TEV_LOC);
    return 1;
  }
  for (const ke_sample_employee &e : c.employees) {
    l_xml2_el_personal *p = personalNewDefault(false, c.year, true);
    ke_xml_set_text(&p->pnr, num(e.pnr).c_str());
    ke_xml_set_text(&p->name, e.name.c_str());
    ke_xml_set_text(&p->vname, e.first_name.c_str());
    ke_xml_set_text(&p->gdat, "15.06.1980");
    ke_xml_set_text(&p->edat, "01.01.2020");
    path = tevqKesaSpool::fileName(SPOOL_FT_PERSONAL, e.pnr, 0, 0, dir.c_str());
    rc = savePersonalXML(p, path.c_str(), c.fkn, nullptr, estack);
    l_xml2_el_personal_free(p);
    if (rc != 0) {
      tev_err_push(estack, -1, "%s: savePersonalXML() fails", TEV_LOC);
      return 1;
    }
  }
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  ke_xml_set_text(&info->fkn, num(c.fkn).c_str());
  ke_xml_set_text(&info->zr_year, num(c.year).c_str());
  ke_xml_set_text(&info->zr_mo, num(c.mo).c_str());
  ke_xml_info_log_add(info, "create", "0");
  path = tevqKesaSpool::fileName(SPOOL_FT_INFO, 0, 0, 0, dir.c_str());
  // Enciphered with the period-info passphrase, as the program writes it.
  info->tev_xml2_main = commonNewHeader(KE_XML_INFO_TYPE);
  rc = commonWriteXML(path.c_str(), info, ke_xml_info_desc, KE_COMMON_READWRITE_PARSE_FKN_INFO, 0,
                      estack);
  ke_xml_info_free(info);
  if (rc != 0) tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
  return rc;
}

int ke_sample_writer::writeUser(const ke_sample_user &u, tev_el_estack *estack) {
  std::string ring_key = random_key();
  auto *user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  ke_xml_set_text(&user->name, u.name.c_str());
  ke_xml_set_text(&user->fullname, u.fullname.c_str());
  user->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
  ke_xml_set_text(&user->access->keyring_key, ring_key.c_str());
  std::string password = u.password.empty() ? commonDefaultPassword() : u.password;
  int rc = userSave(d_->data.c_str(), user, password.c_str(), d_->g->cs_wr, true, estack);
  ke_xml_user_free(user);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: userSave() fails", TEV_LOC);
    return 1;
  }
  auto *ring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  ke_xml_set_text(&ring->user_name, u.name.c_str());
  // The password the user file is enciphered with (the default password for
  // a user without one of their own).
  ke_xml_set_text(&ring->user_password, password.c_str());
  for (int fkn : u.companies) {
    auto it = d_->keys.find(fkn);
    if (it != d_->keys.end()) keyringAddFirma(ring, fkn, it->second.c_str(), "");
  }
  rc = keyringSave(d_->data.c_str(), ring, ring_key.c_str(), d_->g->cs_wr, estack);
  ke_xml_keyring_free(ring);
  if (rc != 0) tev_err_push(estack, -1, "%s: keyringSave() fails", TEV_LOC);
  return rc;
}

int ke_sample_write_default(const std::string &dataDir, const std::string &referenceDir,
                            tev_el_estack *estack) {
  ke_sample_writer w(dataDir, referenceDir);
  ke_sample_company c = ke_sample_default_company();
  if (w.writeFolders(estack) != 0 || w.writeCompany(c, estack) != 0 ||
      w.writeUser({"ke", "Administrator", "", {c.fkn}}, estack) != 0)
    return 1;
  return 0;
}
