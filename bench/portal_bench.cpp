// Document retrieval: TevPortalEasy::getDocuments of 1 document of 5 MB, 100
// of 500 KB and 1,000 of 50 KB from the loopback portal stand-in (HTTP, one
// RSA role key), beside the same decryptions (key_enc with the role key,
// data_enc with its password) by the key manager without HTTP. Counters:
// documents and MB per second (wall clock: the stand-in works in its own
// threads). The ratio line: 1,000 documents of 50 KB at half the MB/s of one
// of 5 MB at least.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KePortalFixtures.h"
#include "ke_bench_ratio.h"
#include "KePortalStandIn.h"
#include "TevPortalDocument.h"
#include "TevPortalDocumentList.h"
#include "TevPortalEasy.h"
#include "TevPortalKeyValues.h"
#include "TevPortalKeyValuesList.h"

namespace {

constexpr int32_t kFkn = 100;

// A stand-in with count documents of size bytes, its encrypted texts made
// once, and the key_enc/data_enc pairs as the client receives them.
struct Setup {
  std::unique_ptr<KePortalStandIn> portal;
  std::vector<std::pair<std::string, std::string>> encrypted;  // key_enc, data_enc
};

TevPortalConfig config(const std::string &url) {
  TevPortalConfig c(16, url, "");
  c.setCredentials("kesa", kePortalFixturePassword());
  return c;
}

// The stand-ins live until main ends them: each holds an OpenPGP context,
// which must go before the OpenPGP library's own statics do.
std::map<std::pair<int, size_t>, Setup> &portal_bench_setups() {
  static auto *all = new std::map<std::pair<int, size_t>, Setup>;
  return *all;
}

Setup &setup(int count, size_t size) {
  std::map<std::pair<int, size_t>, Setup> &setups = portal_bench_setups();
  auto key = std::make_pair(count, size);
  auto it = setups.find(key);
  if (it != setups.end()) return it->second;
  Setup &s = setups[key];
  s.portal = std::make_unique<KePortalStandIn>();
  s.portal->addUser("kesa", kePortalFixturePassword());
  s.portal->addRole("kesa", kePortalFixtureRole("role1", kFkn));
  for (int i = 1; i <= count; ++i) {
    KePortalDocument d;
    d.did = i;
    d.fkn = kFkn;
    d.afn = 1 + i % 10;
    d.fname = "doc" + std::to_string(i) + ".ke2";
    d.data = kePortalDocumentBytes(i, size);
    s.portal->addDocument(d);
  }
  if (!s.portal->start()) abort();
  // One pass through the protocol collects what the client decrypts.
  TevPortalEasy easy(config(s.portal->url()), false);
  int32_t code = 0;
  if (!easy.login(&code)) abort();
  bool found = false;
  easy.keyManager().initializeRnpByIndex(0, &found, true, true);
  TevPortalKeyValuesList *afns = easy.protocol().getAfnsForFkn(&easy.keyManager(), kFkn);
  std::vector<int32_t> orders;
  for (const std::string &n : afns->names()) orders.push_back(atoi(n.c_str()));
  TevPortalKeyValuesList *keyring = easy.protocol().getKeyring(&easy.keyManager(), orders, nullptr);
  for (size_t i = 0; i < keyring->size(); ++i) {
    TevPortalKeyValues *entry = keyring->at(i);
    TevPortalKeyValuesList *doc =
        easy.protocol().getDoc(&easy.keyManager(), atoi(entry->name().c_str()));
    s.encrypted.emplace_back(entry->get("key_enc")->text(), doc->at(0)->get("data_enc")->text());
    delete doc;
  }
  delete keyring;
  delete afns;
  if (static_cast<int>(s.encrypted.size()) != count) abort();
  return s;
}

void report(benchmark::State &state, int count, size_t size) {
  state.counters["docs"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                              benchmark::Counter::kIsRate);
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count * size / 1e6,
                         benchmark::Counter::kIsRate);
}

void BM_GetDocuments(benchmark::State &state) {
  int count = static_cast<int>(state.range(0));
  size_t size = static_cast<size_t>(state.range(1));
  Setup &s = setup(count, size);
  TevPortalEasy easy(config(s.portal->url()), false);
  int32_t code = 0;
  if (!easy.login(&code)) abort();
  for (auto _ : state) {
    std::unique_ptr<TevPortalDocumentList> list(easy.getDocuments(kFkn, "KE2", 0));
    if (static_cast<int>(list->size()) != count) abort();
    easy.log().clear();
    easy.protocol().clearLog();
  }
  report(state, count, size);
}

void BM_DecryptOnly(benchmark::State &state) {
  int count = static_cast<int>(state.range(0));
  size_t size = static_cast<size_t>(state.range(1));
  Setup &s = setup(count, size);
  KePortalRole role = kePortalFixtureRole("role1", kFkn);
  TevPortalKeyManager keys(kePortalFixturePassword());
  keys.addKey(TevPortalKey("role1", std::to_string(kFkn), role.secretKey, role.publicKey));
  for (auto _ : state) {
    bool found = false;
    keys.initializeRnpByIndex(0, &found, true, true);  // as getDocuments does per key
    for (const auto &e : s.encrypted) {
      std::string password;
      if (keys.decryptToString(e.first, password).hasErrors()) abort();
      TevPortalDocument doc;
      if (TevPortalKeyManager::decryptWithPassword(password, e.second, &doc).hasErrors()) abort();
      if (doc.size() != size) abort();
    }
  }
  report(state, count, size);
}

#define KE_PORTAL_BENCH(fn)                                                               \
  BENCHMARK(fn)                                                                           \
      ->Args({1, 5 << 20})                                                                \
      ->Args({100, 500 << 10})                                                            \
      ->Args({1000, 50 << 10})                                                            \
      ->Unit(benchmark::kMillisecond)                                                     \
      ->UseRealTime()                                                                     \
      ->MinTime(2.0)

KE_PORTAL_BENCH(BM_GetDocuments);
KE_PORTAL_BENCH(BM_DecryptOnly);

}  // namespace

int main(int argc, char **argv) {
  int rc = ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.fasterPer("BM_GetDocuments/1000/51200", 1000.0 * (50 << 10), "BM_GetDocuments/1/5242880",
                5 << 20, 0.5);
  });
  portal_bench_setups().clear();
  return rc;
}
