// Feeds arbitrary archives to the restore: the open run (unpacking into the
// data directory's tmp folder, the checks, the archive's key ring under the
// backup password, its companies), and for an archive that opens, the
// restore run of all its companies into a scratch data directory (with the
// archive's configuration tail read). Nothing may end the program, nothing
// may be written or removed outside the data directory (beside it lies a file
// that must stay as it was), nothing but folders and regular files may come
// out of the archive, and no unpacked tree stays in the tmp folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "globals.h"
#include "ke_fuzz_company.h"
#include "ke_fuzz_util.h"
#include "ke_xml_keyring.h"
#include "ke_xml_user.h"
#include "tev_mem.h"
#include "tevqKesaRestoreWorker.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kRestoreSentinel = "must stay as it is\n";

std::string restoreSlurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The logged-in user with an empty key ring of their own, fresh per input.
Globals *restoreLogin() {
  Globals *g = ke_fuzz::company_globals();
  ke_xml_keyring_free(g->keyring);
  g->keyring = static_cast<ke_xml_keyring *>(ke_xml_keyring_new(nullptr, nullptr));
  g->keyring->user_name = tev_strdup(ke_fuzz::kUser);
  if (!g->user) {
    g->user = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
    g->user->name = tev_strdup(ke_fuzz::kUser);
    g->user->keyring_key = tev_strdup(ke_fuzz::kKeyringKey);
  }
  return g;
}

void restoreCheckTree(const std::string &home) {
  const std::set<std::string> top = {"etc", "spool25", "archive", "tmp"};
  for (const auto &e : fs::directory_iterator(home))
    if (!top.count(e.path().filename().string())) {
      fprintf(stderr, "restore wrote %s\n", e.path().c_str());
      abort();
    }
  for (const auto &e : fs::recursive_directory_iterator(home)) {
    const fs::file_status st = e.symlink_status();
    if (!fs::is_directory(st) && !fs::is_regular_file(st)) {
      fprintf(stderr, "restore made a special file: %s\n", e.path().c_str());
      abort();
    }
  }
  for (const auto &e : fs::directory_iterator(home + "/tmp"))
    if (e.path().filename().string().rfind("TEVQKESA_", 0) == 0) {
      fprintf(stderr, "unpacked tree left behind: %s\n", e.path().c_str());
      abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string &scratch = ke_fuzz::scratch_dir();
  const std::string archive = ke_fuzz::write_input("backup.zip", data, size);
  const std::string root = scratch + "/res", home = root + "/kedat";
  ke_fuzz::remove_tree(root);
  for (const char *sub : {"etc/users10", "spool25", "archive", "tmp"})
    fs::create_directories(home + "/" + sub);
  std::ofstream(root + "/sentinel", std::ios::binary) << kRestoreSentinel;

  Globals *g = restoreLogin();
  {
    tevqKesaRestoreWorker worker(nullptr, home, g, ke_fuzz::kBackupPassword);
    worker.setFname(archive);
    worker.setOpenMode();
    if (worker.open() == tevqKesaRestoreWorker::OpenOk) {
      if (worker.tmpDir().rfind(home + "/tmp/", 0) != 0) abort();
      std::vector<std::string> chosen;
      for (const tevqKesaRestoreFirma &c : worker.companies()) {
        if (c.fkn.size() != 6 || c.fkn.find_first_not_of("0123456789") != std::string::npos)
          abort();
        chosen.push_back(c.fkn);
      }
      worker.setChosen(chosen);
      worker.setRestoreMode();
      worker.restore();
      if (worker.restoredCount() > static_cast<int>(chosen.size())) abort();
    }
    worker.removeTmpDir();
  }
  ke_xml_keyring_free(g->keyring);
  g->keyring = nullptr;

  restoreCheckTree(home);
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(root)) names.insert(e.path().filename().string());
  if (names != std::set<std::string>{"kedat", "sentinel"}) abort();
  if (restoreSlurp(root + "/sentinel") != kRestoreSentinel) abort();
  for (const auto &e : fs::directory_iterator(scratch)) {
    const std::string n = e.path().filename().string();
    if (n != "res" && n != "backup.zip") abort();
  }
  ke_fuzz::remove_tree(root);
  return 0;
}
