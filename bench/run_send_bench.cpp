// The run transmission's hot paths: the Base64 data block of the run
// descriptor written for a 50 MB data file (MB/s) beside the base64 tool on
// the same file, and a 200 MB plain upload through the file-transfer layer
// beside the curl command line sending the same file to the same server.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

#include "ke_bench_ratio.h"
#include "ke_ft.h"
#include "tevqKesaRunSend.h"

namespace {

constexpr size_t kBlockBytes = 50u << 20;
constexpr size_t kUploadBytes = 200u << 20;

struct RunSendSink {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  std::atomic<size_t> received{0};
  RunSendSink() {
    server.Post("/upload", [this](const httplib::Request &req, httplib::Response &res,
                                  const httplib::ContentReader &reader) {
      size_t n = 0;
      reader([](const httplib::MultipartFormData &) { return true; },
             [&](const char *, size_t len) {
               n += len;
               return true;
             });
      received = n;
      res.set_content("ok\n", "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RunSendSink() {
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/upload"; }
};

struct RunSendFiles {
  std::string root, small, large;
  RunSendFiles() {
    char tmpl[] = "/tmp/ke-run-send-bench-XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    root = tmpl;
    small = root + "/data50.ke2";
    large = root + "/data200.ke2";
    write(small, kBlockBytes);
    write(large, kUploadBytes);
  }
  ~RunSendFiles() {
    unlink(small.c_str());
    unlink(large.c_str());
    unlink((root + "/out").c_str());
    rmdir(root.c_str());
  }
  static void write(const std::string &path, size_t bytes) {
    FILE *out = fopen(path.c_str(), "wb");
    if (!out) abort();
    std::string block(1 << 20, '\0');
    unsigned x = 4711;
    for (size_t done = 0; done < bytes; done += block.size()) {
      for (char &c : block) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
      fwrite(block.data(), 1, block.size(), out);
    }
    fclose(out);
  }
};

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
    if (!in || !o || tevqKesaRunSend::writeDataBlock(in, o, &datalen) != 0)
      state.SkipWithError("block failed");
    if (in) fclose(in);
    if (o) fclose(o);
    benchmark::DoNotOptimize(datalen);
  }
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

RunSendSink &sink() {
  static RunSendSink s;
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
  const std::string command = "curl -s -o /dev/null -H 'Expect:' -F 'file_content=<" + f.large +
                              "' '" + sink().url() + "?type=abr_raw&fkn=000100'";
  for (auto _ : state)
    if (system(command.c_str()) != 0 || sink().received < kUploadBytes)
      state.SkipWithError("curl failed");
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(kUploadBytes) * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DescriptorBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Base64Tool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainUpload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadCurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  ke_bench::initialize(&argc, argv);
  ke_bench::RatioReporter reporter(true);  // the tools run as child processes
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.slower("BM_DescriptorBlock", "BM_Base64Tool", 3.0);
  reporter.faster("BM_PlainUpload", "BM_UploadCurlCommandLine", 0.8);
  benchmark::Shutdown();
  return 0;
}
