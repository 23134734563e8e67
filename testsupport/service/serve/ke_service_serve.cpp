// Serves the stand-in of the computing service by hand, so that a run can
// make the whole round trip on one machine:
//
//   ke_service_serve [--port N] [--key FILE] [--out DIR]
//
// It takes runs on the transfer server's upload (the program's etc/kesa.ini
// pointing TRANSFER_SERVER_HTTP and TRANSFER_SERVER at the printed address),
// deciphers each with the service's private key (default: "tev.key" of the
// build's program directory) and writes its list package into DIR (default:
// "service-answers" in the current folder), where "Datei > Daten von t.e.v.
// importieren" reads it. Runs until interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "KeServiceStandIn.h"

namespace {

volatile std::sig_atomic_t serviceStopRequested = 0;

void onServiceSignal(int) { serviceStopRequested = 1; }

}  // namespace

int main(int argc, char **argv) {
  int port = 0;
  std::string key = KE_SERVICE_DEFAULT_KEY;
  std::string out = "service-answers";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      port = atoi(argv[++i]);
    } else if (a == "--key" && i + 1 < argc) {
      key = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      fprintf(stderr, "usage: %s [--port N] [--key FILE] [--out DIR]\n", argv[0]);
      return 1;
    }
  }
  if (!std::filesystem::exists(key)) {
    fprintf(stderr, "no private key %s (give one with --key)\n", key.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  out = std::filesystem::absolute(out, ec).string();
  KeServiceStandIn service(key, out, port);
  if (!service.ok()) {
    fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  service.setReporter([](const std::string &line) {
    printf("%s\n", line.c_str());
    fflush(stdout);
  });
  printf("computing-service stand-in at %s, list packages go to %s\n", service.url().c_str(),
         out.c_str());
  fflush(stdout);
  signal(SIGINT, onServiceSignal);
  signal(SIGTERM, onServiceSignal);
  while (!serviceStopRequested) pause();
  return 0;
}
