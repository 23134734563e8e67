/*
 * Returns a secret unchanged or as a fixed mask that hides its length.
 */
#include "TevPortalMask.h"

std::string portalMaskSecret(const std::string &secret, bool show) {
  if (show) return secret;
  return secret.empty() ? std::string() : std::string("********");
}
