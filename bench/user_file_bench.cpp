// What opening a user file costs: userLoad of a file written now (its key
// derived from the password by Argon2id at the installation's cost) with the
// right and with a wrong password, the derivation alone, and the same file in
// the older form (keyed with the password's digest), which shows how many
// passwords a clerk could try per second against each form. The reader keeps
// the key it derived last for the saves of the same user and password: the
// opens and saves here alternate between two users (and two wrong passwords),
// so that each one derives, as a login does.
//
//   taskset -c 0,1 ke_user_file_bench [--benchmark_filter=...]
// Figures: milliseconds per open; opens/s as items.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ke_bench_files.h"
#include "ke_xml_user.h"
#include "tev_crypt_stream.h"
#include "tev_estack.h"
#include "tev_mem.h"
#include "tev_pw_kdf.h"
#include "tev_xml2_wr.h"

namespace {

constexpr const char *kPassword = "Sommer-Regen-2025";

struct UserFileBench {
  std::string home = keBenchTempDir("/tmp/ke-user-bench-XXXXXX");
  tev_el_estack *st = tev_err_new();
  tev_crypt_stream *rd = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
  tev_crypt_stream *wr = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, TEV_CRYPT_STREAM_FL_ENCRYPT, st);

  // older: keyed with the password itself, as releases before the derivation wrote it.
  explicit UserFileBench(bool older) {
    std::filesystem::create_directories(home + "/etc/users10");
    for (const char *name : {"anna", "bert"}) {
      auto *u = static_cast<ke_xml_user *>(ke_xml_user_new(nullptr, nullptr));
      u->name = tev_strdup(name);
      u->fullname = tev_strdup("Anna Muster");
      u->access = static_cast<ke_xml_user_access *>(ke_xml_user_access_new(nullptr, nullptr));
      u->access->keyring_key = tev_strdup("00112233445566778899aabbccddeeff");
      int rc;
      if (older) {
        rc = tev_crypt_stream_init(wr, kPassword, static_cast<unsigned>(strlen(kPassword))) != 0 ||
             tev_xml2_wr_crypt_nons(userFname(home.c_str(), name), u, ke_xml_user_desc,
                                    TEV_XML2_WR_FL_TMPFILE | TEV_XML2_WR_FL_MAC_ALL, wr, st) != 0;
      } else {
        rc = userSave(home.c_str(), u, kPassword, wr, true, st);
      }
      ke_xml_user_free(u);
      if (rc != 0) {
        tev_err_print(st, stderr);
        abort();
      }
    }
  }
  ~UserFileBench() {
    tev_crypt_stream_free(rd);
    tev_crypt_stream_free(wr);
    tev_err_free(st);
    std::filesystem::remove_all(home);
  }
  // 1 for the right password, 0 for a wrong one; aborts on any other outcome.
  int open(const char *name, const char *password) {
    int wrong = 0;
    ke_xml_user *u = userLoad(home.c_str(), name, password, &wrong, rd, st);
    if (!u && !wrong) {
      tev_err_print(st, stderr);
      abort();
    }
    ke_xml_user_free(u);
    return u ? 1 : 0;
  }
};

const char *other(int64_t n) { return n % 2 ? "bert" : "anna"; }

void BM_OpenUserFile(benchmark::State &state) {
  UserFileBench b(false);
  int64_t n = 0;
  for (auto _ : state)
    if (b.open(other(n++), kPassword) != 1) abort();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenUserFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenUserFileWrongPassword(benchmark::State &state) {
  UserFileBench b(false);
  int64_t n = 0;
  for (auto _ : state)
    if (b.open("anna", n++ % 2 ? "Sommer-Regen-2024" : "Sommer-Regen-2023") != 0) abort();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenUserFileWrongPassword)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeriveKeyAlone(benchmark::State &state) {
  tev_el_estack *st = tev_err_new();
  tev_pw_kdf_params p{};
  if (tev_pw_kdf_params_new(&p, st) != 0) abort();
  unsigned char key[16];
  for (auto _ : state) {
    if (tev_pw_kdf_derive(&p, kPassword, strlen(kPassword), key, sizeof key, st) != 0) abort();
    benchmark::DoNotOptimize(key);
  }
  tev_err_free(st);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeriveKeyAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenUserFileOlderForm(benchmark::State &state) {
  UserFileBench b(true);
  int64_t n = 0;
  for (auto _ : state)
    if (b.open(other(n++), kPassword) != 1) abort();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenUserFileOlderForm)->Unit(benchmark::kMillisecond)->UseRealTime();

// A save right after the read of the same user keeps the parameters (no
// derivation); a save after another user's read derives new ones.
void BM_SaveUserFile(benchmark::State &state) {
  UserFileBench b(false);
  const bool after_own_read = state.range(0) != 0;
  int wrong = 0;
  ke_xml_user *u = userLoad(b.home.c_str(), "anna", kPassword, &wrong, b.rd, b.st);
  if (!u) abort();
  for (auto _ : state) {
    if (!after_own_read) {
      state.PauseTiming();
      if (b.open("bert", kPassword) != 1) abort();
      state.ResumeTiming();
    }
    if (userSave(b.home.c_str(), u, kPassword, b.wr, true, b.st) != 0) abort();
  }
  ke_xml_user_free(u);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveUserFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
