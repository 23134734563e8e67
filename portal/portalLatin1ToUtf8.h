#pragma once
// The UTF-8 form of an ISO-8859-1 text (every byte is one character). The
// portal speaks UTF-8; user names and passwords are held in Latin-1.

#include <string>

std::string portalLatin1ToUtf8(const std::string &latin1);
