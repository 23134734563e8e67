#include "ke_fixture_import.h"

#include <cstdio>
#include <filesystem>

#include "common_xml.h"
#include "ke_fixture_company.h"
#include "ke_tempdir.h"
#include "ke_xml_firma.h"
#include "ke_xml_info.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "ke_xml_personal.h"
#include "ke_xml_text_value.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_xml2_cel.h"
#include "tev_xml2_wr.h"

ke_xml_pack *ke_fixture_data_pack_new(const KeFixtureCompany &company, int year, int mo) {
  auto *pack = static_cast<ke_xml_pack *>(ke_xml_pack_new(nullptr, nullptr));
  pack->ke_version = tev_strdup(KE_COMMON_RELEASE);
  pack->info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%d", company.fkn());
  pack->info->fkn = tev_strdup(num);
  snprintf(num, sizeof num, "%d", year);
  pack->info->zr_year = tev_strdup(num);
  snprintf(num, sizeof num, "%d", mo);
  pack->info->zr_mo = tev_strdup(num);
  pack->info->seqnr = tev_strdup("1");
  pack->firma = static_cast<l_xml2_el_firma *>(l_xml2_el_firma_new(nullptr, nullptr));
  tev_xml2_el_desc_el_copy(pack->firma, company.firma(), l_xml2_el_firma_desc, 0);
  for (const l_xml2_el_personal *p : company.employees()) {
    auto *copy = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
    tev_xml2_el_desc_el_copy(copy, p, l_xml2_el_personal_desc, 0);
    tev_xml2_el_list_append(&pack->personal_list, copy);
  }
  return pack;
}

void ke_fixture_data_pack_add_nb(ke_xml_pack *pack, int pnr, const char *type, int mo,
                                 const char *jbtr) {
  auto *nb = static_cast<ke_xml_pack_nb_lsum *>(ke_xml_pack_nb_lsum_new(nullptr, nullptr));
  char num[16];
  snprintf(num, sizeof num, "%d", pnr);
  nb->pnr = tev_strdup(num);
  snprintf(num, sizeof num, "%d", mo);
  nb->mo = tev_strdup(num);
  nb->type = tev_strdup(type);
  nb->personal = static_cast<l_xml2_el_personal *>(l_xml2_el_personal_new(nullptr, nullptr));
  for (const xml2_list *l = pack->personal_list; l; l = l->next) {
    auto *p = static_cast<const l_xml2_el_personal *>(l->v);
    if (p->pnr && atoi(p->pnr) == pnr)
      tev_xml2_el_desc_el_copy(nb->personal, p, l_xml2_el_personal_desc, 0);
  }
  if (!nb->personal->pnr) nb->personal->pnr = tev_strdup(nb->pnr);
  ke_xml_set_text(&nb->personal->jbtr, jbtr);
  tev_xml2_el_list_append(&pack->nb_lsum_list, nb);
}

int ke_fixture_data_pack_write(const std::string &path, ke_xml_pack *pack, const char *type,
                               int fkn, int year, int mo, tev_el_estack *estack) {
  tev_xml2_cel_main_free(pack->tev_xml2_main);
  pack->tev_xml2_main = commonNewHeader(KE_PACK_TYPE);
  const char *ud = ke_xml_listpack_encode_userdata(type, fkn, year, mo, 0);
  pack->tev_xml2_main->userdata = tev_strdup(ud);
  if (commonWriteXML(path.c_str(), pack, ke_xml_pack_desc, fkn,
                     TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

int ke_fixture_list_pack_write(const std::string &path, const std::string &userdata,
                               const std::string &hexKey, const std::vector<ke_fixture_list> &files,
                               tev_el_estack *estack) {
  std::string dir = path + ".files";
  std::filesystem::create_directories(dir);
  std::vector<std::string> specs;
  int i = 0;
  for (const ke_fixture_list &f : files) {
    std::string name = dir + "/f" + std::to_string(i++);
    if (!ke_write_file(name, f.content)) {
      tev_err_push(estack, -1, "%s: %s; cannot be written", TEV_LOC, name.c_str());
      return 1;
    }
    specs.push_back(name + ":" + f.userdata);
  }
  std::vector<const char *> argv;
  for (const std::string &s : specs) argv.push_back(s.c_str());
  argv.push_back(nullptr);
  int rc = process_pack(path.c_str(), userdata.c_str(), hexKey.c_str(), true, 1, 0, argv.data(),
                        estack);
  std::filesystem::remove_all(dir);
  return rc;
}

std::string ke_fixture_without_mac(std::string bytes) {
  const std::string open = "<TEV_XML2_CRYPT_MAC", close = "</TEV_XML2_CRYPT_MAC>";
  size_t from = bytes.find(open);
  size_t to = bytes.find(close, from == std::string::npos ? 0 : from);
  if (from == std::string::npos || to == std::string::npos) return bytes;
  to += close.size();
  while (from > 0 && bytes[from - 1] == '\t') --from;
  if (bytes.compare(to, 2, "\r\n") == 0)
    to += 2;
  else if (bytes.compare(to, 1, "\n") == 0)
    to += 1;
  return bytes.erase(from, to - from);
}
