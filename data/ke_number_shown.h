#pragma once
// A personnel or company number as the clerk reads it everywhere: six digits
// padded with "0" on the left ("000001"), as the employee list and the main
// window's title show it. A stored text that is no number of up to six
// digits (empty, a letter in it) is shown as it stands.

#include <string>

std::string ke_number_shown(const char *stored);
