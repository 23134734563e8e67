#pragma once
// Date parsing and word wrapping the widgets need from the base library:
// small private versions until the base library's date and text helpers are
// merged; they follow the same rules and messages.

#include <ctime>
#include <string>
#include <vector>

namespace tevq_strfn {

// Word-wraps text into lines of at most width characters (line feeds end lines).
std::vector<std::string> wrap(const std::string &text, size_t width);

// German date parser: text against a format of %d %m %Y %y %H %M %S and
// literals; 0 on success with the normalised text, 1 with a German message.
int str2time_ex(const char *text, const char *format, std::string *normalised,
                std::string *message, time_t *result, int pivot);
// Formats t with a format of the same tokens.
std::string time_strftime(time_t t, const char *format);

}  // namespace tevq_strfn
