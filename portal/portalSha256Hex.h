#pragma once
// The SHA-256 of a text's bytes in hexadecimal: the base of the portal
// login's challenge solution.

#include <string>

// 64 lower-case hexadecimal digits; *ok true. On a failure of the digest the
// empty text and *ok false (ok may be null).
std::string portalSha256Hex(const std::string &text, bool *ok);
