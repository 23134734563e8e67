/*
 * Returns string literals, which callers may keep but never free.
 */
#include "tevq_version.h"

const char *ke_build_id() { return "230125.736de24b7e"; }
const char *ke_version_tag() { return "ke-ke25.0.4"; }
const char *ke_version() { return "25.0.4"; }
