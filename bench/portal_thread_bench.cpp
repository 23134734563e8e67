// The portal thread: one pass filing 1, 100 and 1,000 list packages (one
// entry of 4 KB each, every package its own run folder) from the loopback
// stand-in into a fresh archive, beside the retrieval alone
// (TevPortalEasy::getDocuments of the same documents) and the filing alone
// (parse and unpack of the same packages into the archive, as the list-package
// import does). Counter: documents per second (wall clock).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KePortalFixtures.h"
#include "KePortalStandIn.h"
#include "TevPortalDocumentList.h"
#include "TevPortalEasy.h"
#include "globals.h"
#include "ke_fake_kesa.h"
#include "ke_fixture_company.h"
#include "ke_gui_app.h"
#include "ke_xml_keyring.h"
#include "ke_xml_listpack.h"
#include "ke_xml_text_value.h"
#include "tev_crypt_stream.h"
#include "tev_xml2_parse.h"
#include "common_xml.h"
#include "tevqKesaSpool.h"
#include "tevqPortalThread.h"

namespace fs = std::filesystem;

namespace {

// Measures how fast documents get from a loopback portal into the archive, as a whole pass and
// split into its retrieval and filing halves. portalThreadBenchSetup prepares one environment per
// document count, with key, portal and package files, and all three benchmarks of that count share
// it. The pass and the filing write to the same archive folder, so both empty it with the timer
// stopped before each iteration. The retrieval keeps its documents in memory and leaves the
// archive alone.
constexpr int kBenchFkn = 456789;

struct PortalThreadBenchSetup {
  std::unique_ptr<KeFixtureGlobals> globals;
  std::unique_ptr<keFakeKesa> kesa;
  std::unique_ptr<KePortalStandIn> portal;
  std::string key;
  std::vector<std::string> packs;  // the package files
};

// Returns the environment for count documents and builds it on the first request. The reference
// stays valid when other counts are added later, because std::map does not move its elements.
PortalThreadBenchSetup &portalThreadBenchSetup(int count) {
  // Kept until the process ends (the application object goes first).
  static auto *setups = new std::map<int, PortalThreadBenchSetup>;
  auto it = setups->find(count);
  if (it != setups->end()) return it->second;
  ke_gui_app();
  PortalThreadBenchSetup &s = (*setups)[count];
  s.globals = std::make_unique<KeFixtureGlobals>();
  s.key = s.globals->addCompanyKey(kBenchFkn, "Bench GmbH");
  ke_xml_key_firma *kf = keyringGetFirma(s.globals->globals()->keyring, kBenchFkn);
  ke_xml_set_text(&kf->portal_user, "bench");
  ke_xml_set_text(&kf->portal_pass, kePortalFixturePassword().c_str());
  s.kesa = std::make_unique<keFakeKesa>();
  s.kesa->setGlobals(s.globals->globals());
  s.portal = std::make_unique<KePortalStandIn>();
  s.portal->addUser("bench", kePortalFixturePassword());
  s.portal->addRole("bench", kePortalFixtureRole("role3", kBenchFkn));
  const std::string in = std::string(s.kesa->datHome()) + "/tmp/bench_list";
  // The stream is a temporary, so it is closed at the end of this statement and the 4,096 bytes
  // are in the file before process_pack reads it.
  std::ofstream(in) << std::string(4096, 'x');
  for (int i = 1; i <= count; ++i) {
    // The last field is the running number, so the first package gets ...;2025;6;1 and the next
    // ...;2025;6;2. The same input file serves all packages.
    const std::string spec = in + ":list_a;456789;2025;6;" + std::to_string(i);
    const char *files[] = {spec.c_str(), nullptr};
    const std::string out = std::string(s.kesa->datHome()) + "/bench_" + std::to_string(i) + ".ke2";
    KeFixtureStack st;
    if (process_pack(out.c_str(), "listpack", s.key.c_str(), true, 1, 0, files, st) != 0) abort();
    std::ifstream f(out, std::ios::binary);
    KePortalDocument d;
    d.did = i;
    d.fkn = kBenchFkn;
    d.afn = 1;
    d.data = std::string(std::istreambuf_iterator<char>(f), {});
    s.portal->addDocument(d);
    // The finished package stays on disk as well as in the portal, because BM_PortalFilingOnly
    // parses it from there.
    s.packs.push_back(out);
  }
  // The input can go only now, after the last package has been built from it.
  fs::remove(in);
  if (!s.portal->start()) abort();
  s.kesa->setPortalUrl(s.portal->url());
  return s;
}

// Removes the archive of the benchmark company. The number in the path has to match kBenchFkn. A
// folder that does not exist yet, as before the first pass, is no error for remove_all.
void portalThreadBenchClear(const PortalThreadBenchSetup &s) {
  fs::remove_all(std::string(s.kesa->datHome()) + "/archive/456789");
}

void portalThreadBenchReport(benchmark::State &state, int count) {
  state.counters["docs"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                              benchmark::Counter::kIsRate);
}

void BM_PortalThreadPass(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  PortalThreadBenchSetup &s = portalThreadBenchSetup(count);
  for (auto _ : state) {
    state.PauseTiming();
    portalThreadBenchClear(s);
    // A new thread object per iteration, constructed while the timer is stopped. Its destructor
    // runs at the end of the loop body and is therefore timed.
    tevqPortalThread t(s.kesa.get(), nullptr);
    state.ResumeTiming();
    t.startPass();
    // The pass runs in the background, so the errors are read only after wait has returned.
    t.wait();
    if (t.getErrors(true).hasErrors()) abort();
  }
  portalThreadBenchReport(state, count);
}

void BM_PortalRetrievalOnly(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  PortalThreadBenchSetup &s = portalThreadBenchSetup(count);
  TevPortalConfig config(16, s.portal->url(), "");
  config.setCredentials("bench", kePortalFixturePassword());
  for (auto _ : state) {
    // Client and login are made anew in each iteration, so the login counts towards the measured
    // time, most visibly with a single document.
    TevPortalEasy easy(config, false);
    int32_t code = 0;
    if (!easy.login(&code)) abort();
    std::unique_ptr<TevPortalDocumentList> list(easy.getDocuments(kBenchFkn, "KE2", 1));
    if (!list || static_cast<int>(list->size()) != count) abort();
  }
  portalThreadBenchReport(state, count);
}

void BM_PortalFilingOnly(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  PortalThreadBenchSetup &s = portalThreadBenchSetup(count);
  KeFixtureStack st;
  for (auto _ : state) {
    state.PauseTiming();
    portalThreadBenchClear(s);
    state.ResumeTiming();
    // Run number within the iteration. It is raised before use, so the packages go to runs 1 to
    // count, each with its own archive folder.
    int n = 0;
    for (const std::string &p : s.packs) {
      // Stream and package tree are made for one package and freed at the end of the loop body;
      // the stream gets its key before the parser uses it.
      tev_crypt_stream *cs = tev_crypt_stream_new(TEV_CRYPT_STREAM_AES, 0, st);
      commonInitCS1(cs, s.key.c_str(), st);
      auto *pack = static_cast<ke_xml_listpack *>(ke_xml_listpack_new(nullptr, st));
      if (tev_xml2_parse_crypt(p.c_str(), pack, ke_xml_listpack_desc, TEV_XML2_PARSE_FL_MAC_ALL, cs,
                               0, st) != 0)
        abort();
      const std::string dir = s.kesa->spool()->archiveDir(kBenchFkn, 2025, 6, ++n, false);
      s.kesa->spool()->mkdir(dir.c_str(), st);
      // Takes the first list element only, which is enough because each package was built from a
      // single file.
      auto *el = static_cast<ke_xml_listpack_el *>(pack->p_list->v);
      ke_xml_set_text(&el->fname, "list_a.ke2");
      if (ke_xml_listpack_unpack_mp(pack, dir.c_str(), s.key.c_str(), true, TEV_CRYPT_STREAM_AES,
                                    KE_UNPACK_FL_KEEP_CRYPT, st) != 0)
        abort();
      ke_xml_listpack_free(pack);
      tev_crypt_stream_free(cs);
    }
  }
  portalThreadBenchReport(state, count);
}

// Registers a benchmark for 1, 100 and 1,000 documents. Wall-clock time is needed because the pass
// works in another thread, whose work the CPU time of the calling thread would not show.
#define KE_PORTAL_THREAD_BENCH(fn) \
  BENCHMARK(fn)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()

KE_PORTAL_THREAD_BENCH(BM_PortalThreadPass);
KE_PORTAL_THREAD_BENCH(BM_PortalRetrievalOnly);
KE_PORTAL_THREAD_BENCH(BM_PortalFilingOnly);

}  // namespace

BENCHMARK_MAIN();
