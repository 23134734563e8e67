/*
 * Reads and writes the period info through one descriptor table and adds entries to its history. A
 * load either returns a complete record, which the caller releases with ke_xml_info_free, or null
 * with nothing left allocated or open. ke_xml_info_log_add changes only the record in memory, so
 * an entry reaches the file with the next ke_xml_info_wr. Both directions report errors on estack.
 */
#include "ke_xml_info.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "tev_file_nofollow.h"
#include "tev_xml2_parse.h"
#include "tev_xml2_wr.h"

#define INFO_TEXT(NAME, FIELD)                                                          \
  TEV_XML2_ROW(NAME, TEV_XML2_EL_STRING, ke_xml_info, FIELD, nullptr, nullptr, nullptr, 0, \
               nullptr, nullptr)

const tev_xml2_el_desc ke_xml_info_log_desc[] = {
    TEV_XML2_ROW("ACTION", TEV_XML2_EL_STRING, ke_xml_info_log, action, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_ROW("SEQNR", TEV_XML2_EL_STRING, ke_xml_info_log, seqnr, nullptr, nullptr, nullptr,
                 0, nullptr, nullptr),
    TEV_XML2_ROW("TIMESTAMP", TEV_XML2_EL_STRING, ke_xml_info_log, timestamp, nullptr, nullptr,
                 nullptr, 0, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_info_log", "history entry of a period"),
    TEV_XML2_NULL_ROW,
};
static_assert(sizeof(ke_xml_info_log) == 3 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_info_log, ke_xml_info_log_desc)

const tev_xml2_el_desc ke_xml_info_desc[] = {
    INFO_TEXT("FKN", fkn),
    INFO_TEXT("ZR_YEAR", zr_year),
    INFO_TEXT("ZR_MO", zr_mo),
    INFO_TEXT("CREATE", create),
    INFO_TEXT("COMPLETE", complete),
    INFO_TEXT("IS_FINAL", is_final),
    INFO_TEXT("FL_PRE_BA", fl_pre_ba),
    INFO_TEXT("AUTO_RUN", auto_run),
    INFO_TEXT("TEV_MSG", tev_msg),
    INFO_TEXT("RETURN_MAIL", return_mail),
    INFO_TEXT("FL_RETURN_MAIL", fl_return_mail),
    INFO_TEXT("KE_EXPORT", ke_export),
    INFO_TEXT("REOPEN", reopen),
    INFO_TEXT("SEQNR", seqnr),
    INFO_TEXT("SEQNR_PREV", seqnr_prev),
    INFO_TEXT("FL_EIL", fl_eil),
    TEV_XML2_ROW(TEV_XML2_MAIN, TEV_XML2_EL_RECORD, ke_xml_info, tev_xml2_main,
                 tev_xml2_cel_main_new, tev_xml2_cel_main_free, tev_xml2_cel_main_desc, 0,
                 nullptr, nullptr),
    TEV_XML2_ROW("LOG_LIST:LOG", TEV_XML2_EL_LIST, ke_xml_info, log_list, ke_xml_info_log_new,
                 ke_xml_info_log_free, ke_xml_info_log_desc, 0, nullptr, nullptr),
    TEV_XML2_ROW("MOD_LIST:MOD", TEV_XML2_EL_STRLIST, ke_xml_info, mod_list, nullptr, nullptr,
                 nullptr, TEV_XML2_FL_CRYPT, nullptr, nullptr),
    TEV_XML2_END_ROW("ke_xml_info", "period info"),
    TEV_XML2_NULL_ROW,
};
// The 19 pointers are 16 texts, two lists and the header. The size cannot show a difference in
// order, and there is one: CREATE comes before COMPLETE in the table but after it in the struct.
// This works because each row names its member.
static_assert(sizeof(ke_xml_info) == 19 * sizeof(void *), "one pointer per field");
TEV_XML2_DEFINE_RECORD(ke_xml_info, ke_xml_info_desc)

ke_xml_info *ke_xml_info_load(const char *path, int *nodatafound, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(nodatafound);
  // A null path is a caller's mistake here and is not reported as a missing file, unlike in
  // ke_xml_import_load.
  TEV_ASSERT(path);
  *nodatafound = 0;
  FILE *f = tev_nofollow_fopen_read(path, estack);
  if (!f) {
    // Only ENOENT counts as "no data". This has to be tested before any other call can change
    // errno; other causes, such as missing access rights, are pushed as errors.
    if (errno == ENOENT) {
      *nodatafound = 1;
      return nullptr;
    }
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fopen()"));
    return nullptr;
  }
  auto *info = static_cast<ke_xml_info *>(ke_xml_info_new(nullptr, estack));
  int rc = 0;
  if (tev_xml2_parse_f(f, info, ke_xml_info_desc, 0, 0, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_parse_f() fails", TEV_LOC);
    rc = 1;
  }
  // Runs after a failed parse as well, so the stream is closed on each path. A close error alone
  // also discards the parsed record.
  if (fclose(f) != 0) {
    tev_err_push(estack, -1, "%s: %s; %s", TEV_LOC, path, tev_err_errno_text("fclose()"));
    rc = 1;
  }
  if (rc != 0) {
    ke_xml_info_free(info);
    return nullptr;
  }
  return info;
}

int ke_xml_info_wr(const char *path, ke_xml_info *info, unsigned flags, tev_el_estack *estack) {
  TEV_ASSERT(estack);
  TEV_ASSERT(info);
  // The header and its type are set in the caller's record and stay there even when the write
  // below fails.
  if (!info->tev_xml2_main) {
    info->tev_xml2_main = static_cast<tev_xml2_cel_main *>(tev_xml2_cel_main_new(nullptr, estack));
  }
  tev_free(info->tev_xml2_main->type);
  info->tev_xml2_main->type = tev_strdup(KE_XML_INFO_TYPE);
  if (tev_xml2_wr(path, info, ke_xml_info_desc, flags, estack) != 0) {
    tev_err_push(estack, -1, "%s: tev_xml2_wr() fails", TEV_LOC);
    return 1;
  }
  return 0;
}

// Goes through ke_xml_info_wr, so header and type are set here too.
int ke_xml_info_wr0(const char *path, ke_xml_info *info, tev_el_estack *estack) {
  return ke_xml_info_wr(path, info, 0, estack);
}

void ke_xml_info_log_add(ke_xml_info *info, const char *action, const char *seqnr) {
  TEV_ASSERT(info);
  auto *log = static_cast<ke_xml_info_log *>(ke_xml_info_log_new(nullptr, nullptr));
  // Both texts are copied, so the caller keeps its own. A null argument stays null in the entry.
  log->action = action ? tev_strdup(action) : nullptr;
  log->seqnr = seqnr ? tev_strdup(seqnr) : nullptr;
  time_t now = time(nullptr);
  struct tm tm_now;
  // Local time, not UTC. localtime_r fills the struct given here instead of a buffer shared
  // between threads. With a four-digit year the stamp has 19 characters, well within the 64 bytes.
  localtime_r(&now, &tm_now);
  char stamp[64];
  strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &tm_now);
  log->timestamp = tev_strdup(stamp);
  // From here the entry belongs to the list, whose table row names ke_xml_info_log_free for it, so
  // it must not be freed separately.
  tev_xml2_el_list_append(&info->log_list, log);
}
