// Feeds arbitrary files to the whole opening of an import file (keImpOpen,
// with its checks keImpCheckPack and keImpCheckListpack) with a fixed company
// key, and imports what it accepts into a fresh scratch data directory: a data
// package through doImp, a list package through imp_listpack twice (the second
// import meets the files of the first, so preImpDel has work). Nothing may end
// the program, and nothing may be written or deleted outside the data
// directory: beside it lies a file that must stay as it was, and the scratch
// folder must hold nothing new.
//
// Input: byte 0 chooses how the rest becomes the import file: 0 the file as
// it stands; 1 and 2 a plain data or list package document, which is read
// and written again enciphered with the key and its authentication code, as
// the exporting program writes packages (mutations of the enciphered file
// itself rarely get past the authentication code).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <strings.h>

#include "globals.h"
#include "ke_fuzz_company.h"
#include "ke_fuzz_util.h"
#include "ke_imp_data.h"
#include "ke_imp_env.h"
#include "ke_imp_listpack.h"
#include "ke_imp_open.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"
#include "common_xml.h"
#include "ke_xml_listpack.h"
#include "ke_xml_pack.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kImportSentinel = "must stay as it is\n";

// A data directory below root, standing in for the main window.
class ImportFuzzOwner : public tevqKesaSpoolOwner {
 public:
  explicit ImportFuzzOwner(const std::string &home)
      : home_(home), spool_dir_(home + "/spool25"), spool_(new tevqKesaSpool(this, nullptr)) {}
  ~ImportFuzzOwner() override { delete spool_; }
  const char *datHome() const override { return home_.c_str(); }
  const char *spoolDir() const override { return spool_dir_.c_str(); }
  long processId() const override { return 4242; }
  int currentFkn() const override { return 0; }
  int currentYear() const override { return 0; }
  int currentMo() const override { return 0; }
  tevqKesaSpool *spool() const override { return spool_; }
  void errMessage(const tev_el_estack *) override {}

 private:
  std::string home_, spool_dir_;
  tevqKesaSpool *spool_;
};

std::string import_slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A logged-in user with an empty key ring, fresh for every input and
// dropped after it (the import gives companies their keys and saves the key
// ring).
void import_login() {
  Globals *g = ke_fuzz::company_globals();
  ke_xml_keyring_free(g->keyring);
  g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  g->keyring->user_name = tev_strdup(ke_fuzz::kUser);
  if (!g->user) {
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup(ke_fuzz::kUser);
    g->user->keyring_key = tev_strdup(ke_fuzz::kKeyringKey);
  }
}

void import_into_scratch(keImpOpened &o) {
  const std::string root = ke_fuzz::scratch_dir() + "/imp";
  ke_fuzz::remove_tree(root);
  const std::string home = root + "/kedat";
  for (const char *sub : {"etc/users10", "spool25", "archive", "tmp"})
    fs::create_directories(home + "/" + sub);
  {
    std::ofstream(root + "/sentinel", std::ios::binary) << kImportSentinel;
  }
  import_login();
  {
    ImportFuzzOwner owner(home);
    keImpEnv env;
    env.owner = &owner;
    env.moduleActive = [](const char *, int) { return false; };
    env.activateModule = [](const char *, int, tev_el_estack *) { return 0; };
    env.setNewKey = [&owner](int fkn, const char *key, const char *name, bool *created,
                             tev_el_estack *st) {
      *created = false;
      ke_xml_key_firma *e = keyringGetFirma(glob->keyring, fkn);
      if (!e) {
        *created = true;
        return owner.spool()->addFirstKey(fkn, key, name, st);
      }
      if (keyringSameKey(e->data_key, key)) return 0;
      return owner.spool()->setNewKey(fkn, nullptr, key, st);
    };
    env.confirmRekey = [](int) { return true; };
    env.askReplaceNotes = [] { return true; };
    ke_fuzz::Stack st;
    if (o.pack) {
      doImp(env, o.pack, ke_fuzz::kImportKey, o.type.c_str(), o.fkn, st);
    } else if (o.listpack) {
      for (int pass = 0; pass < 2; ++pass)
        imp_listpack(env, o.listpack, ke_fuzz::kImportKey, "Fuzz GmbH", o.type.c_str(), o.fkn, o.year, o.mo,
                     o.n, st);
    }
  }
  ke_xml_keyring_free(glob->keyring);
  glob->keyring = nullptr;
  // Nothing beside the data directory was written or removed.
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(root)) names.insert(e.path().filename().string());
  if (names != std::set<std::string>{"kedat", "sentinel"}) abort();
  if (import_slurp(root + "/sentinel") != kImportSentinel) abort();
  for (const auto &e : fs::directory_iterator(ke_fuzz::scratch_dir())) {
    const std::string n = e.path().filename().string();
    if (n != "imp" && n != "in.ke2") abort();
  }
}

// Reads a plain package document and writes it enciphered to path as the
// exporting program does; false when it does not read.
bool import_encipher(const char *text, size_t len, bool data_pack, const std::string &path) {
  ke_fuzz::Stack st;
  const tev_xml2_el_desc *desc = data_pack ? ke_xml_pack_desc : ke_xml_listpack_desc;
  void *rec = data_pack ? ke_xml_pack_new(nullptr, st) : ke_xml_listpack_new(nullptr, st);
  bool ok = tev_xml2_parse_buf(text, static_cast<int>(len), rec, desc,
                               data_pack ? TEV_XML2_PARSE_FL_IGN_UNKNOWN : 0u, 0, st) == 0;
  if (ok) {
    tev_crypt_stream *cs = tev_crypt_stream_new(
        TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_KEYGEN | TEV_CRYPT_STREAM_FL_ENCRYPT, st);
    ok = cs && commonInitCS1(cs, ke_fuzz::kImportKey, st) == 0 &&
         tev_xml2_wr_crypt(path.c_str(), nullptr, rec, desc,
                           TEV_XML2_WR_FL_ENCRYPT_ALL | TEV_XML2_WR_FL_MAC_ALL, cs, st) == 0;
    tev_crypt_stream_free(cs);
  }
  if (data_pack)
    ke_xml_pack_free(rec);
  else
    ke_xml_listpack_free(rec);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  ke_fuzz::company_globals();
  const int choice = data[0] % 3;
  std::string in;
  if (choice == 0) {
    in = ke_fuzz::write_input("in.ke2", data + 1, size - 1);
  } else {
    in = ke_fuzz::scratch_dir() + "/in.ke2";
    if (!import_encipher(reinterpret_cast<const char *>(data + 1), size - 1, choice == 1, in)) {
      remove(in.c_str());
      return 0;
    }
  }
  ke_fuzz::Stack st;
  keImpOpened o;
  if (keImpOpen(in.c_str(), ke_fuzz::kImportKey, false, &o, st) == 0 &&
      o.fileError == KE_IMP_FILE_OK && !o.keyWrong && !o.notExists) {
    // The checks the opening ran must hold for what it handed out.
    if (o.pack && !keImpCheckPack(o.pack, o.type.c_str(), o.fkn, o.year, o.mo).empty()) abort();
    if (o.listpack &&
        !keImpCheckListpack(o.listpack, o.type.c_str(), o.fkn, o.year, o.mo, o.n).empty())
      abort();
    if (o.pack || o.listpack) import_into_scratch(o);
  }
  return 0;
}
