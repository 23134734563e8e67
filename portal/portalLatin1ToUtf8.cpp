/*
 * Forwards to tev_latin1_to_utf8; bytes from 0x80 up become two bytes.
 */
#include "portalLatin1ToUtf8.h"

#include "tev_utf8.h"

std::string portalLatin1ToUtf8(const std::string &latin1) { return tev_latin1_to_utf8(latin1); }
