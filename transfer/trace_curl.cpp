#include "trace_curl.h"

#include <string>

#include "http_transfer.h"
#include "tevqKesaLog.h"

namespace {

// libcurl's own messages name the value of every cookie it keeps
// ("Added cookie name="value" for domain ..."): the value is masked before
// the log's callback sees the text.
std::string maskCookieValues(const char *data, size_t size) {
  std::string text(data, size);
  size_t at = 0;
  while ((at = text.find("cookie ", at)) != std::string::npos) {
    size_t open = text.find("=\"", at);
    size_t lineEnd = text.find('\n', at);
    if (open == std::string::npos || (lineEnd != std::string::npos && open > lineEnd)) {
      at += 7;
      continue;
    }
    size_t close = text.find('"', open + 2);
    if (close == std::string::npos) close = lineEnd == std::string::npos ? text.size() : lineEnd;
    text.replace(open + 2, close - open - 2, "***");
    at = open + 5;
  }
  return text;
}

int trace(CURL *handle, curl_infotype type, char *data, size_t size, void *log) {
  if (type == CURLINFO_TEXT && data && size) {
    std::string masked = maskCookieValues(data, size);
    return tevqKesaLog::curlDebugCallback(handle, static_cast<int>(type), masked.data(),
                                          masked.size(), log);
  }
  return tevqKesaLog::curlDebugCallback(handle, static_cast<int>(type), data, size, log);
}

}  // namespace

void traceCurl(tevqKesaLog &log, tevDocuments::HttpTransfer &transfer) {
  transfer.setDebugFunction(trace, &log);
}
