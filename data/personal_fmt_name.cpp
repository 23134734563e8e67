/*
 * Joins a record's two name fields into text that the same thread's next call overwrites.
 */
#include "personal_fmt_name.h"

#include <cstdio>

#include "ke_xml_personal.h"

const char *personalFmtName(const l_xml2_el_personal *p) {
  thread_local char buf[256];
  buf[0] = '\0';
  if (!p) return buf;
  const char *name = p->name ? p->name : "";
  const char *vname = p->vname ? p->vname : "";
  // Longer text is cut to 255 bytes plus the terminator.
  snprintf(buf, sizeof buf, "%s%s%s", name, *name && *vname ? ", " : "", vname);
  return buf;
}
