#pragma once
// The text form of a secret in the portal's printouts: the secret itself only
// when the caller asks to show it, else "********" (nothing for an empty one).

#include <string>

std::string portalMaskSecret(const std::string &secret, bool show);
