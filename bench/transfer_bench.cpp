// The document-server client's heavy work: enciphering a 200 MB document and
// its MD5 digest (MB/s), beside openssl enc and md5sum on the same file in the
// same run; reading an answer of 10,000 objects with json::read beside
// jansson's json_loads of the same text.

#include <benchmark/benchmark.h>
#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "http_transfer.h"
#include "json.h"
#include "ke_bench_files.h"
#include "ke_bench_ratio.h"

namespace {

// Three pairs of benchmarks, each setting one of the client's own functions beside a known tool or
// library on the same input: file encryption, MD5 digest and JSON reading. They share one fixture,
// built on first use ahead of the timed loop, with a 200 MiB noise file on disk and a JSON text in
// memory. The commands run through run(), and their rates, like those of the functions they are
// compared with, come from fileRate(); the JSON pair counts the bytes of the text instead.
constexpr size_t kFileBytes = 200u << 20;
const std::string kSecret = "0123456789abcdef0123456789ABCDEF";
// The 32 characters of kSecret as 64 hex digits, the form openssl takes for a 256-bit key. Change
// both together, or the two sides no longer use the same secret.
const char kSecretHex[] = "3031323334353637383961626364656630313233343536373839414243444546";

struct Fixture {
  std::string root;
  std::string plain;
  std::string answer;  // JSON array of 10,000 binary records

  Fixture() {
    root = keBenchTempDir("/tmp/ke-transfer-bench-XXXXXX");
    plain = root + "/plain.pdf";
    keBenchWriteNoise(plain, kFileBytes, 12345);
    answer = "[";
    for (int i = 0; i < 10000; ++i) {
      if (i) answer += ",";
      // Record 10, for example, has id 100010, content_type 3 (10 % 7) and size 1370 (1000 + 370).
      // The escaped slash in the comment makes both readers handle an escape in each record.
      answer += "{\"id\":" + std::to_string(100000 + i) + ",\"name\":\"Lohnjournal " + std::to_string(i) +
                ".pdf\",\"content_type\":" + std::to_string(i % 7) +
                ",\"size\":" + std::to_string(1000 + i * 37) +
                ",\"md5\":\"0123456789abcdef0123456789abcdef\",\"created_at\":\"2025-01-31T12:00:00Z\""
                ",\"imported\":false,\"tags\":[\"abr\",\"2025\"],\"comment\":\"Januar \\/ Februar\"}";
    }
    answer += "]";
  }
  // Removes the whole folder, because the encryption benchmarks leave their output files in it. A
  // failure is just reported, as nothing else depends on the folder by then.
  ~Fixture() {
    std::string cmd = "rm -rf '" + root + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root.c_str());
  }
};

Fixture &fixture() {
  static Fixture f;
  return f;
}

// Call it after the loop, when iterations() holds the final count. One iteration is 209.7 MB, so
// five in two seconds show as 524.3 MB/s.
void fileRate(benchmark::State &state) {
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kFileBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

// Aborts on any non-zero status, so that a tool that is not installed cannot pass for a very fast
// one.
void run(const std::string &command) {
  if (system(command.c_str()) != 0) abort();
}

void BM_EncryptFile(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state) tevDocuments::HttpTransfer::encryptFile(kSecret, f.plain, f.root + "/ours.enc");
  fileRate(state);
}

void BM_OpensslEnc(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state)
    run("openssl enc -aes-256-cbc -K " + std::string(kSecretHex) +
        " -iv 000102030405060708090a0b0c0d0e0f -in '" + f.plain + "' -out '" + f.root + "/openssl.enc'");
  fileRate(state);
}

void BM_Md5File(benchmark::State &state) {
  Fixture &f = fixture();
  std::string digest;
  for (auto _ : state) tevDocuments::md5File(f.plain, digest);
  fileRate(state);
}

void BM_Md5sum(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state) run("md5sum '" + f.plain + "' > /dev/null");
  fileRate(state);
}

void BM_JsonRead(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state) {
    // The value is destroyed at the end of each iteration, so its release is timed, just as
    // json_decref is for Jansson.
    json::Value v = json::read(f.answer);
    if (v.Size() != 10000) state.SkipWithError("not read");
    benchmark::DoNotOptimize(v);
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(f.answer.size()) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_JanssonLoads(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state) {
    json_error_t error;
    json_t *j = json_loads(f.answer.c_str(), 0, &error);
    if (!j || json_array_size(j) != 10000) state.SkipWithError("not read");
    // Also reached after a failed load, since SkipWithError does not leave the body; json_decref
    // accepts a null pointer.
    json_decref(j);
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(f.answer.size()) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EncryptFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpensslEnc)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5File)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JanssonLoads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // Wall-clock time: openssl and md5sum run as child processes.
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.faster("BM_EncryptFile", "BM_OpensslEnc", 0.8);
    r.faster("BM_Md5File", "BM_Md5sum", 0.8);
    r.slower("BM_JsonRead", "BM_JanssonLoads", 3.0);
  });
}
