#include "trace_curl.h"

#include "http_transfer.h"
#include "tevqKesaLog.h"

namespace {

int trace(CURL *handle, curl_infotype type, char *data, size_t size, void *log) {
  return tevqKesaLog::curlDebugCallback(handle, static_cast<int>(type), data, size, log);
}

}  // namespace

void traceCurl(tevqKesaLog &log, tevDocuments::HttpTransfer &transfer) {
  transfer.setDebugFunction(trace, &log);
}
