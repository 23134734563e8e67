// The run transmission's hot paths: the Base64 data block of the run
// descriptor written for a 50 MB data file (MB/s) beside the base64 tool on
// the same file, and a 200 MB plain upload through the file-transfer layer
// beside the curl command line sending the same file to the same server.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ke_bench_files.h"
#include "ke_bench_http_sink.h"
#include "ke_bench_ratio.h"
#include "ke_ft.h"
#include "tevqKesaRunSend.h"

namespace {

// Sets two send paths beside command line tools doing like work on the same input: the data block
// writer beside base64, the upload call beside curl. The noise files are written once, at the
// first call of files(), and removed when the program ends. Three of the four benchmarks name the
// same result file, out, so they must not run at the same time. Both uploads go to one server
// object, whose received count is checked after each request.
constexpr size_t kBlockBytes = 50u << 20;
constexpr size_t kUploadBytes = 200u << 20;

struct RunSendFiles {
  std::string root, small, large;
  RunSendFiles() {
    root = keBenchTempDir("/tmp/ke-run-send-bench-XXXXXX");
    small = root + "/data50.ke2";
    large = root + "/data200.ke2";
    keBenchWriteNoise(small, kBlockBytes, 4711);
    keBenchWriteNoise(large, kUploadBytes, 4711);
  }
  // rmdir takes only an empty folder, so a further file created under root has to be unlinked here
  // too, or the folder stays behind.
  ~RunSendFiles() {
    unlink(small.c_str());
    unlink(large.c_str());
    unlink((root + "/out").c_str());
    rmdir(root.c_str());
  }
};

// Built at the first call, which each benchmark makes before its loop, so writing the 250 MiB of
// noise is not timed.
RunSendFiles &files() {
  static RunSendFiles f;
  return f;
}

void BM_DescriptorBlock(benchmark::State &state) {
  RunSendFiles &f = files();
  const std::string out = f.root + "/out";
  for (auto _ : state) {
    FILE *in = fopen(f.small.c_str(), "rb");
    FILE *o = fopen(out.c_str(), "wb");
    long datalen = 0;
    // SkipWithError does not leave the loop body, so the two closes below still run and have to
    // test for a file that did not open.
    if (!in || !o || tevqKesaRunSend::writeDataBlock(in, o, &datalen) != 0)
      state.SkipWithError("block failed");
    if (in) fclose(in);
    if (o) fclose(o);
    benchmark::DoNotOptimize(datalen);
  }
  // Counts input bytes, not the longer Base64 text. One iteration is 52,428,800 bytes, or 52.4 MB;
  // ten iterations in one second show as 524.3 MB/s.
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kBlockBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_Base64Tool(benchmark::State &state) {
  RunSendFiles &f = files();
  const std::string command = "base64 " + f.small + " > " + f.root + "/out";
  for (auto _ : state)
    if (system(command.c_str()) != 0) state.SkipWithError("base64 failed");
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kBlockBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

keBenchHttpSink &sink() {
  static keBenchHttpSink s;
  return s;
}

void BM_PlainUpload(benchmark::State &state) {
  RunSendFiles &f = files();
  const std::string url = sink().url() + "?type=abr_raw&fkn=000100";
  const std::string answer = f.root + "/out";
  for (auto _ : state) {
    ke_ft_state st;
    if (ke_ft_upload(&st, url.c_str(), f.large.c_str(), answer.c_str(), nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, 600000) != 0 ||
        sink().received < kUploadBytes)
      state.SkipWithError("upload failed");
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kUploadBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_UploadCurlCommandLine(benchmark::State &state) {
  RunSendFiles &f = files();
  // The empty Expect header keeps curl from waiting for a "100 Continue" answer before it sends
  // the body. "<" sends the file's content as a plain form field, where "@" would attach it as a
  // file. The single quotes keep the shell from acting on "<" and "&".
  const std::string command = "curl -s -o /dev/null -H 'Expect:' -F 'file_content=<" + f.large +
                              "' '" + sink().url() + "?type=abr_raw&fkn=000100'";
  for (auto _ : state)
    if (system(command.c_str()) != 0 || sink().received < kUploadBytes)
      state.SkipWithError("curl failed");
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kUploadBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

// Wall-clock time is needed on both sides of a pair: a child process's work does not show in this
// process's CPU time.
BENCHMARK(BM_DescriptorBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Base64Tool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadCurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // Wall-clock time: the tools run as child processes.
  return ke_bench::runWithRatios(argc, argv, true, [](const ke_bench::RatioReporter &r) {
    r.slower("BM_DescriptorBlock", "BM_Base64Tool", 3.0);
    r.faster("BM_PlainUpload", "BM_UploadCurlCommandLine", 0.8);
  });
}
