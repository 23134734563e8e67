#pragma once
// String, number and date helpers the widgets need from the base library.
// Small private versions until the base library's own are merged; they follow
// the same rules (money values compared and rounded through "%18.8f").

#include <ctime>
#include <string>
#include <vector>

namespace tevq_strfn {

// x rounded half away from zero to n decimals.
double dbl_round(int n, double x);
// Amounts equal to eight decimals.
bool dbl_equal(double a, double b);
// Text filled to n characters before (left) or after (right) it; longer stays.
std::string pad_left(const std::string &text, size_t n, char fill);
std::string pad_right(const std::string &text, size_t n, char fill);
// Non-empty and digits only.
bool is_digits(const char *text);
// Splits at sep; false when more than max pieces.
bool split(const std::string &text, char sep, size_t max, std::vector<std::string> *out);
// Word-wraps text into lines of at most width characters (line feeds end lines).
std::vector<std::string> wrap(const std::string &text, size_t width);

// German date parser: text against a format of %d %m %Y %y %H %M %S and
// literals; 0 on success with the normalised text, 1 with a German message.
int str2time_ex(const char *text, const char *format, std::string *normalised,
                std::string *message, time_t *result, int pivot);
// Formats t with a format of the same tokens.
std::string time_strftime(time_t t, const char *format);

}  // namespace tevq_strfn
