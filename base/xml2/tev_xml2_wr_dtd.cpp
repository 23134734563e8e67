// DTD of an element table: as an internal subset of a written document
// (namespaces with the DTD flag) or as a file of its own.
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "tev_xml2_cel.h"
#include "tev_xml2_util.h"
#include "tev_xml2_wr.h"
#include "tev_xml2_wr_dtd.h"

namespace {

std::string list_tag(const char *name) {
  const char *c = strchr(name, ':');
  return c ? std::string(name, c) : std::string(name);
}
std::string member_tag(const char *name) {
  const char *c = strchr(name, ':');
  return c ? std::string(c + 1) : std::string();
}

std::string structure_name(const tev_xml2_el_desc *table, const char *fallback) {
  const tev_xml2_el_desc *end = tev_xml2_el_desc_end(table);
  return end ? end->name : fallback;
}

bool is_header_row(const tev_xml2_el_desc *row) {
  return row->type == TEV_XML2_EL_RECORD && strcmp(row->name, TEV_XML2_MAIN) == 0;
}

}  // namespace

void tev_xml2_dtd_attrlist_text(std::string &out, const char *element,
                                const tev_xml2_el_desc *table, const tev_xml2_el_desc *ns_end,
                                int ns) {
  bool any = false;
  for (const tev_xml2_el_desc *row = table; row && row->name; ++row)
    if (row->type == TEV_XML2_EL_ATTR_STRING && !(row->flags & TEV_XML2_FL_NO_WRITE)) any = true;
  if (!any) return;
  out += "<!-- \n";
  for (const tev_xml2_el_desc *row = table; row->name; ++row)
    if (row->type == TEV_XML2_EL_ATTR_STRING && row->description && *row->description)
      out += "\t" + std::string(row->name) + ": " + row->description + "\n";
  out += "-->\n";
  out += "<!ATTLIST " + std::string(element) + "\n";
  if (ns)
    out += std::string("\txmlns") + (ns_end ? ":" : "") + (ns_end ? ns_end->name : "") +
           " CDATA #IMPLIED\n";
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type != TEV_XML2_EL_ATTR_STRING || (row->flags & TEV_XML2_FL_NO_WRITE)) continue;
    out += "\t" + std::string(row->name) + " CDATA #" +
           ((row->flags & TEV_XML2_FL_MANDATORY) ? "REQUIRED" : "IMPLIED") + "\n";
  }
  out += ">\n";
}

void tev_xml2_dtd_text(std::string &out, const char *element, const tev_xml2_el_desc *table,
                       int ns, std::set<std::string> &declared, bool header) {
  const bool root = element == nullptr;
  if (root) element = TEV_XML2_MAIN;
  const tev_xml2_el_desc *end = tev_xml2_el_desc_end(table);
  if (end && end->description && *end->description)
    out += "<!-- " + std::string(end->description) + " -->\n";
  if (root && header) {
    time_t t = time(nullptr);
    struct tm tm;
    localtime_r(&t, &tm);
    char when[32];
    strftime(when, sizeof when, "%d.%m.%Y %H:%M", &tm);
    out += "<!--\n\ttev_xml2\n\trelease: " TEV_XML2_RELEASE_TEXT "\n\tcreated: " + std::string(when) +
           "\n-->\n";
  }
  std::string model;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type == TEV_XML2_EL_END || row->type >= TEV_XML2_EL_ATTR_STRING || is_header_row(row))
      continue;
    if (!model.empty()) model += ",";
    model += (row->type == TEV_XML2_EL_LIST || row->type == TEV_XML2_EL_STRLIST) ? list_tag(row->name)
                                                                                 : row->name;
    if (!(row->flags & TEV_XML2_FL_MANDATORY)) model += "?";
  }
  out += "<!ELEMENT " + std::string(element) + " (" + (model.empty() ? "#PCDATA" : model) + ")>\n";
  const tev_xml2_el_desc *header_row = root ? I_tev_xml2_el_desc_lookup(TEV_XML2_MAIN, table, 0) : nullptr;
  if (header_row && header_row->type == TEV_XML2_EL_RECORD) {
    std::string head = "\t" TEV_XML_RELEASE " CDATA #IMPLIED\n\tCREATED CDATA #IMPLIED\n"
                       "\tCRYPTINFO CDATA #IMPLIED\n\tDATA CDATA #IMPLIED\n";
    std::string attrs;
    tev_xml2_dtd_attrlist_text(attrs, element, header_row->sub_table, ns ? end : nullptr, ns);
    size_t close = attrs.rfind(">\n");
    if (close != std::string::npos) attrs.insert(close, head);
    out += attrs;
  } else {
    tev_xml2_dtd_attrlist_text(out, element, table, ns ? end : nullptr, ns);
  }
  const std::string sname = structure_name(table, element);
  if (!declared.insert(sname).second) return;
  for (const tev_xml2_el_desc *row = table; row->name; ++row) {
    if (row->type == TEV_XML2_EL_END || row->type >= TEV_XML2_EL_ATTR_STRING || is_header_row(row))
      continue;
    if (row->description && *row->description) out += "<!-- " + std::string(row->description) + " -->\n";
    switch (row->type) {
      case TEV_XML2_EL_RECORD:
        tev_xml2_dtd_text(out, row->name, row->sub_table, ns, declared, false);
        break;
      case TEV_XML2_EL_LIST:
      case TEV_XML2_EL_STRLIST: {
        std::string lt = list_tag(row->name), mt = member_tag(row->name);
        std::string member = ns ? sname + "_" + lt + ":" + mt : mt;
        out += "<!ELEMENT " + lt + " (" + member + ")*>\n";
        if (ns) out += "<!ATTLIST " + lt + "\n\txmlns:" + sname + "_" + lt + " CDATA #IMPLIED\n>\n";
        if (row->type == TEV_XML2_EL_LIST)
          tev_xml2_dtd_text(out, member.c_str(), row->sub_table, ns, declared, false);
        else
          out += "<!ELEMENT " + member + " (#PCDATA)>\n";
        break;
      }
      default:  // strings and numbers
        out += "<!ELEMENT " + std::string(row->name) + " (#PCDATA)>\n";
        break;
    }
  }
}

int tev_xml2_wr_dtd_f(FILE *f, const char *element_name, const tev_xml2_el_desc *table, int ns,
                      int header, tev_el_estack *estack) {
  TEV_ASSERT(estack && f && table);
  std::string out;
  std::set<std::string> declared;
  tev_xml2_dtd_text(out, element_name, table, ns, declared, header != 0);
  if (fwrite(out.data(), 1, out.size(), f) != out.size()) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fwrite()"));
    return 1;
  }
  return 0;
}

int tev_xml2_wr_dtd_attrlist(FILE *f, const char *element_name, const tev_xml2_el_desc *table,
                             const tev_xml2_el_desc *ns_end, int ns, tev_el_estack *estack) {
  TEV_ASSERT(estack && f && table);
  std::string out;
  tev_xml2_dtd_attrlist_text(out, element_name, table, ns_end, ns);
  if (fwrite(out.data(), 1, out.size(), f) != out.size()) {
    tev_err_push(estack, -1, "%s: %s", TEV_LOC, tev_err_errno_text("fwrite()"));
    return 1;
  }
  return 0;
}

int tev_xml2_wr_dtd(const char *path, const char *element_name, const tev_xml2_el_desc *table,
                    int ns, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  FILE *f = fopen(path, "wb");
  if (!f) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return 1;
  }
  int rc = tev_xml2_wr_dtd_f(f, element_name, table, ns, 1, estack);
  if (fclose(f) != 0 && !rc) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  return rc;
}
