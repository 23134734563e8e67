#pragma once
// The program log's trace of a transfer object: every request of the object
// is written into the log through the log's masking libcurl callback
// (cookies, authorization headers and request bodies never reach the file).
// It stands beside the transfer object because the log belongs to the lower
// data layer, which knows no transfer object.

class tevqKesaLog;

namespace tevDocuments {
class HttpTransfer;
}

// Attaches tevqKesaLog::curlDebugCallback with the log as its data.
void traceCurl(tevqKesaLog &log, tevDocuments::HttpTransfer &transfer);
