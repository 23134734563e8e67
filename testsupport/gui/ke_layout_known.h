#pragma once
// Findings of the layout check that are known and not mended yet: each stays
// a warning (the test passes) until its window is mended, and then the entry
// goes. A finding the list does not name fails the test as before.

#include <QString>

// The reason when the finding is on the list, else null.
const char *ke_layout_known(const QString &finding);
