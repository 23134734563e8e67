#pragma once
// printf-style formatting for texts that may come from outside: a text longer
// than its limit is cut (ending in "...") instead of stopping the program.

#include <cstdarg>
#include <string>

// Formats fmt with ap; at most limit - 1 bytes are kept.
std::string tevq_vformat(size_t limit, const char *fmt, va_list ap);
std::string tevq_format(size_t limit, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
