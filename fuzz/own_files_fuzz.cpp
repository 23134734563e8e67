// Feeds arbitrary files to the readers of the password-enciphered own files:
// the user file (userLoad: the form keyed by a derivation whose parameters
// stand in its header, which the reader checks against its limits before it
// derives; the older form keyed with the password itself; and the read-once
// path of a file an earlier release wrote in the clear, which opens the
// user's key ring), the key ring
// (keyringLoadFname), and the re-keying read of a company's files, which
// tries the company key, the key of a cut-off key change and, for a file
// written before the company had a key, the plain file (setArchiveNewKey for
// an archived file, setNewKey for a company file of a period). Nothing may
// end the program.
//
// Input: byte 0 chooses the file (0 user file, 1 key ring, 2 archived list,
// 3 company file); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ke_fuzz_company.h"
#include "ke_fuzz_util.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_mem.h"
#include "tevqKesaSpool.h"
#include "tevqKesaSpoolOwner.h"

namespace fs = std::filesystem;

namespace {

using ke_fuzz::kKeyringKey;
using ke_fuzz::kUser;
using ke_fuzz::kUserPassword;

class OwnFilesOwner : public tevqKesaSpoolOwner {
 public:
  explicit OwnFilesOwner(const std::string &home)
      : home_(home), spool_dir_(home + "/spool25"), spool_(new tevqKesaSpool(this, nullptr)) {}
  ~OwnFilesOwner() override { delete spool_; }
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

// The logged-in user's key ring with company 1 in the middle of a key
// change, made for every input and dropped after it (so that the leak check
// sees what an input leaves behind).
void own_files_keyring() {
  Globals *g = ke_fuzz::company_globals();
  ke_xml_keyring_free(g->keyring);
  g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  g->keyring->user_name = tev_strdup(kUser);
  keyringAddFirma(g->keyring, ke_fuzz::kCompany, ke_fuzz::kCompanyKey, "Fuzz GmbH");
  keyringGetFirma(g->keyring, ke_fuzz::kCompany)->data_key_new = tev_strdup(ke_fuzz::kCompanyNewKey);
  if (!g->user) {
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup(kUser);
    g->user->keyring_key = tev_strdup(kKeyringKey);
  }
}

std::string own_files_write(const std::string &path, const uint8_t *data, size_t size) {
  fs::create_directories(fs::path(path).parent_path());
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  if (fclose(f) != 0) abort();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  Globals *g = ke_fuzz::company_globals();
  const std::string home = ke_fuzz::scratch_dir() + "/own";
  ke_fuzz::remove_tree(home);
  for (const char *sub : {"etc/users10", "spool25", "archive", "tmp"})
    fs::create_directories(home + "/" + sub);
  own_files_keyring();
  ke_fuzz::Stack st;
  const int choice = data[0] % 4;
  if (choice == 0) {
    // The user's key ring, for a user file of an earlier release.
    if (keyringSave(home.c_str(), g->keyring, kKeyringKey, g->cs_wr, st) != 0) abort();
    own_files_write(userFname(home.c_str(), kUser), data + 1, size - 1);
    int wrong = 0;
    ke_xml_user *u = userLoad(home.c_str(), kUser, kUserPassword, &wrong, g->cs_rd, st);
    ke_xml_user_free(u);
  } else if (choice == 1) {
    const std::string path =
        own_files_write(keyringFname(home.c_str(), kUser), data + 1, size - 1);
    ke_xml_keyring *ring = keyringLoadFname(path.c_str(), kKeyringKey, g->cs_rd, st);
    ke_xml_keyring_free(ring);
  } else {
    OwnFilesOwner owner(home);
    tevqKesaSpool *spool = owner.spool();
    if (choice == 2) {
      const std::string path = own_files_write(
          std::string(spool->archiveDir(ke_fuzz::kCompany, 2025, 3, 1, false)) + "/misc_pdf_0.ke2",
          data + 1, size - 1);
      spool->setArchiveNewKey(ke_fuzz::kCompany, path.c_str(), st);
    } else {
      own_files_write(tevqKesaSpool::fileName(SPOOL_FT_FIRMA, 0, 0, 0,
                                              spool->dirName(ke_fuzz::kCompany, 2025, 3)),
                      data + 1, size - 1);
      spool->sync();
      spool->setNewKey(ke_fuzz::kCompany, nullptr, ke_fuzz::kCompanyNewKey, st);
    }
  }
  ke_xml_keyring_free(g->keyring);
  g->keyring = nullptr;
  return 0;
}
