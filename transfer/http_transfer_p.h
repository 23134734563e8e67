#pragma once
// Shared helpers of the transfer object's sources.

#include <exception>
#include <string>

#include "http_transfer.h"

// Throws the text with the location suffix " [<file>#<line>]".
#define KE_HT_THROW(text) \
  throw std::string(text) + " [" + __FILE_NAME__ + "#" + std::to_string(__LINE__) + "]"

namespace tevDocuments {

template <class F>
inline bool HttpTransfer::guarded(F f) {
  try {
    f();
    return true;
  } catch (const std::string &text) {
    setInternalError(text);
  } catch (const char *text) {
    setInternalError(text ? text : "");
  } catch (const std::exception &e) {
    setInternalError(e.what());
  }
  return false;
}

}  // namespace tevDocuments
