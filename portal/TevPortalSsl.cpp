#include "TevPortalSsl.h"

TevPortalSsl::TevPortalSsl(const std::string &caCertificate, bool use)
    : caCertificate_(caCertificate), use_(use) {}

void TevPortalSsl::set(const std::string &caCertificate, bool use) {
  caCertificate_ = caCertificate;
  use_ = use;
}

std::string TevPortalSsl::toString() const {
  return std::string("Use: ") + (use_ ? "yes" : "no") + ", CA certificate: " + caCertificate_;
}
