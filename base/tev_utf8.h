#pragma once
// The UTF-8 form of an ISO-8859-1 text (every byte is one character): the
// records hold Latin-1, the web services speak UTF-8.

#include <string>

std::string tev_latin1_to_utf8(const std::string &latin1);
