#include "ke_fixture_pack.h"

#include <cstdio>
#include <filesystem>
#include <openssl/rand.h>

#include "common_xml.h"
#include "globals.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_note.h"
#include "ke_xml_pack.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_file.h"
#include "tev_mem.h"
#include "tev_xml2_crypt.h"
#include "tev_xml2_wr.h"
#include "tevqKesaSpool.h"

namespace {

std::string archive_folder(const tevqKesaSpool &spool, int fkn, int year, int mo, int n) {
  std::string dir = spool.archiveDir(fkn, year, mo, n < 0 ? -1 : n, n < 0);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

std::string ke_fixture_archive_list(const tevqKesaSpool &spool, int fkn, int year, int mo, int n,
                                    const char *type, const std::string &content,
                                    const std::string &hex_key, tev_el_estack *estack) {
  std::string dir = archive_folder(spool, fkn, year, mo, n);
  std::string plain = dir + "/" + type + ".plain";
  std::string path = dir + "/" + type + KE_LISTPACK_EXT;
  if (!ke_write_file(plain, content)) {
    tev_err_push(estack, -1, "%s: %s; cannot be written", TEV_LOC, plain.c_str());
    return {};
  }
  std::string ud = ke_xml_listpack_encode_userdata(type, fkn, year, mo, n < 0 ? 0 : n);
  char *userdata = ud.data();
  int rc = tev_xml2_encrypt2(plain.c_str(), path.c_str(), hex_key.c_str(), 1,
                             TEV_CRYPT_STREAM_AES, TEV_XML2_WR_FL_MAC_ALL, &userdata, 0, estack);
  std::remove(plain.c_str());
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_encrypt() fails", TEV_LOC);
    return {};
  }
  return path;
}

std::string ke_fixture_archive_run(const tevqKesaSpool &spool, int fkn, int year, int mo, int n,
                                   const char *firma_name, tev_el_estack *estack) {
  std::string dir = archive_folder(spool, fkn, year, mo, n);
  std::string path = dir + "/run" + KE_LISTPACK_EXT;
  auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
  pack->tev_xml2_main = commonNewHeader(KE_PACK_TYPE);
  pack->ke_version = tev_strdup(KE_COMMON_RELEASE);
  pack->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%06d", fkn);
  pack->firma->fkn = tev_strdup(num);
  pack->firma->firma = tev_strdup(firma_name);
  tev_xml2_el_list_append(&pack->mod_list, tev_strdup("dat_home_tmp"));
  int rc = commonWriteXML(path.c_str(), pack, ke_xml_pack_desc, fkn, TEV_XML2_WR_FL_ENCRYPT_ALL,
                          estack);
  ke_xml_pack_free(pack);
  if (rc != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return {};
  }
  return path;
}

int ke_fixture_notes(const tevqKesaSpool &spool, int fkn, const char *text, int pnr,
                     tev_el_estack *estack) {
  auto *box = static_cast<ke_xml_note_box *>(ke_xml_note_box_new(nullptr, nullptr));
  box->note_firma = static_cast<ke_xml_note_firma *>(ke_xml_note_firma_new(nullptr, nullptr));
  box->note_firma->id_seqnr = tev_strdup("1");
  auto *note = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  note->id = tev_strdup("1");
  note->year = tev_strdup("2025");
  note->mo = tev_strdup("1");
  note->text = tev_strdup(text);
  tev_xml2_el_list_append(&box->note_firma->note_list, note);
  auto *np = static_cast<ke_xml_note_personal *>(ke_xml_note_personal_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%d", pnr);
  np->pnr = tev_strdup(num);
  np->id_seqnr = tev_strdup("1");
  auto *pn = static_cast<ke_xml_note *>(ke_xml_note_new(nullptr, nullptr));
  pn->id = tev_strdup("1");
  pn->text = tev_strdup("Notiz zum Mitarbeiter");
  tev_xml2_el_list_append(&np->note_list, pn);
  tev_xml2_el_list_append(&box->note_personal_list, np);
  std::string dir = spool.dirName(fkn, 0, 0);
  std::string path = tevqKesaSpool::fileName(SPOOL_FT_NOTES, 0, 0, 0, dir.c_str());
  int rc = saveNotes(path.c_str(), fkn, box, estack);
  ke_xml_note_box_free(box);
  if (rc != 0) tev_err_push(estack, -1, "%s: saveNotes() fails", TEV_LOC);
  return rc;
}

std::string ke_fixture_login(Globals *g, const char *user) {
  unsigned char b[16];
  RAND_bytes(b, sizeof b);
  std::string key = tev_crypt_stream_md5_hex(b);
  tev_free(g->keyring->user_name);
  g->keyring->user_name = tev_strdup(user);
  ke_xml_user_free(g->user);
  g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
  g->user->name = tev_strdup(user);
  g->user->keyring_key = tev_strdup(key.c_str());
  return key;
}
