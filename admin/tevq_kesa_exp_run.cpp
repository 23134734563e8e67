#include "tevq_kesa_exp_run.h"

#include <cstring>

#include <QFile>

#include "ke_xml_config.h"
#include "ke_xml_personal.h"
#include "tev_estack.h"
#include "tev_file_atomic.h"
#include "tev_xml2_desc.h"
#include "tevq_kesa_csv_value.h"
#include "tevq_kesa_exp_desc.h"

QString tevq_kesa_exp_default_dir(const ke_xml_config *config, const char *mailDir) {
  if (config && !(config->fl_dta_dir_expimp_default &&
                  std::strcmp(config->fl_dta_dir_expimp_default, "1") == 0) &&
      config->fl_dta_dir && *config->fl_dta_dir)
    return QString::fromLatin1(config->fl_dta_dir);
  return QFile::decodeName(mailDir ? mailDir : "");
}

QString tevq_kesa_exp_default_name(const QString &dir, const char *descName, int fkn) {
  std::string name;
  for (const char *p = descName ? descName : ""; *p; ++p)
    if (*p != ' ' && *p != '.' && *p != '/' && *p != '\\') name += *p;
  char buf[32];
  std::snprintf(buf, sizeof buf, "-%06d.csv", fkn);
  return dir + QLatin1Char('/') + QString::fromLatin1(name.c_str()) + QLatin1String(buf);
}

namespace {

bool put(FILE *f, const char *s) { return std::fputs(s, f) >= 0; }

// The value of one field of a record: 0 with *v (null for an absent
// sub-record), or 1 with a line pushed.
int lookup(const l_xml2_el_personal *pp, const tevq_kesa_exp_field &fd, const char **v, bool *absent,
           tev_el_estack *st) {
  *v = nullptr;
  *absent = false;
  const tev_xml2_el_desc *row = I_tev_xml2_el_desc_lookup(fd.lv1_tag, l_xml2_el_personal_desc, 0);
  if (!row) {
    tev_err_push(st, -1, "%s: lv1_tag '%s' unknown", TEV_LOC, fd.lv1_tag);
    return 1;
  }
  const char *base = reinterpret_cast<const char *>(pp);
  if (row->type == TEV_XML2_EL_RECORD) {
    const void *sub = *reinterpret_cast<void *const *>(base + row->offset);
    if (!sub) {
      *absent = true;
      return 0;
    }
    const tev_xml2_el_desc *row2 = I_tev_xml2_el_desc_lookup(fd.lv2_tag, row->sub_table, 0);
    if (!row2) {
      tev_err_push(st, -1, "%s: lv2_tag '%s' ('%s') unknown", TEV_LOC, fd.lv2_tag ? fd.lv2_tag : "",
                   fd.lv1_tag);
      return 1;
    }
    row = row2;
    base = static_cast<const char *>(sub);
  }
  if (row->type != TEV_XML2_EL_STRING && row->type != TEV_XML2_EL_ATTR_STRING) {
    tev_err_push(st, -1, "%s: unsupported type %d", TEV_LOC, row->type);
    return 1;
  }
  *v = *reinterpret_cast<char *const *>(base + row->offset);
  return 0;
}

}  // namespace

int tevq_kesa_exp_write_f(FILE *f, const tevq_kesa_exp_desc *desc,
                          const std::vector<const l_xml2_el_personal *> &rows, tev_el_estack *st,
                          const tevq_kesa_exp_field *tab) {
  TEV_ASSERT(f && desc);
  const char *sepName = desc->separator ? desc->separator : "";
  const char *sep = std::strcmp(sepName, "Komma") == 0        ? ","
                    : std::strcmp(sepName, "Doppelpunkt") == 0 ? ":"
                                                               : ";";
  const bool apostrophes = desc->fl_apostroph && std::strcmp(desc->fl_apostroph, "on") == 0;
  std::vector<const tevq_kesa_exp_field *> fields;
  for (const tevq_kesa_exp_field *fd = tab ? tab : tevq_kesa_exp_field_tab; fd->caption; ++fd)
    if (tevq_kesa_exp_desc_field_find(desc->field_list, fd->lv1_tag, fd->lv2_tag)) fields.push_back(fd);
  bool ok = true;
  for (size_t i = 0; i < fields.size(); ++i) ok = ok && (i == 0 || put(f, sep)) && put(f, fields[i]->caption);
  ok = ok && put(f, "\r\n");
  for (const l_xml2_el_personal *pp : rows) {
    TEV_ASSERT(pp);
    for (size_t i = 0; ok && i < fields.size(); ++i) {
      const char *v = nullptr;
      bool absent = false;
      if (lookup(pp, *fields[i], &v, &absent, st) != 0) return 1;
      if (i > 0) ok = put(f, sep);
      if (!absent) ok = ok && put(f, tevq_kesa_csv_value(v, *sep, apostrophes).c_str());
    }
    ok = ok && put(f, "\r\n");
  }
  if (!ok) {
    tev_err_push(st, -1, "%s: cannot write the export file", TEV_LOC);
    return 1;
  }
  return 0;
}

int tevq_kesa_exp_write(const char *path, const tevq_kesa_exp_desc *desc,
                        const std::vector<const l_xml2_el_personal *> &rows, tev_el_estack *st,
                        const tevq_kesa_exp_field *tab) {
  tev_file_atomic file;
  FILE *f = file.open(path, 0644, st);
  if (!f) {
    tev_err_push(st, -1, "%s: %s; cannot create the export file", TEV_LOC, path);
    return 1;
  }
  if (tevq_kesa_exp_write_f(f, desc, rows, st, tab) != 0) return 1;  // the old file stays
  if (file.commit(st) != 0) {
    tev_err_push(st, -1, "%s: %s; cannot write the export file", TEV_LOC, path);
    return 1;
  }
  return 0;
}
