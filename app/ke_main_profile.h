#pragma once
// The timing profile of a start with -X: the profiler writes its marks into
// the file named there, from the start of the program to its end, and the
// loaders of the reference data mark their steps in it.

#include <string>

struct tev_profile;
class tevQApplication;

// Null without a file name; a profiler that cannot be made is reported
// ("Ooops! ...") and the program goes on without one. Opens the mark (the
// whole run: "main()") and hands the profiler to the reference data.
tev_profile *ke_main_profile_start(const std::string &fname, tevQApplication *app,
                                   const char *mark = "main()");
// Closes the mark and the file.
void ke_main_profile_end(tev_profile *profile, const char *mark = "main()");
// The profiler that runs (-X, or module "profile"), null when none.
tev_profile *ke_main_profile_running();
