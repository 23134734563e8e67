// Configuration defaults, loading and writing, and the window list.

#include <cstdlib>
#include <filesystem>

#include <QUuid>
#include <QWriteLocker>

#include "common_xml.h"
#include "globals.h"
#include "ke_main_profile.h"
#include "ke_snapshot_lock.h"
#include "ke_xml_config.h"
#include "ke_xml_config_module.h"
#include "ke_xml_keyring.h"
#include "ke_xml_text_value.h"
#include "ke_xml_user.h"
#include "tevQApplication.h"
#include "tev_coll.h"
#include "tev_estack.h"
#include "tev_xml2_desc.h"
#include "tev_xml2_wr.h"
#include "tevqKesaState.h"

namespace {

// Keeps the configuration and the window list as XML trees in memory and moves them between there
// and their files. Each load parses into a fresh tree and replaces config_ or winlist_ after
// success, so a file that can't be parsed leaves the old tree in use. A missing configuration is
// built from defaults and written at once, while a missing window list just becomes an empty tree.
// Window positions are read and changed in memory; wrWinlist() has to run before they reach the
// disk. The int methods return 0 for success and 1 for failure.
constexpr const char *kConfigName = "config10.xml";
constexpr const char *kWinlistName = "winlist.xml";
constexpr unsigned kReadFlags = 1;

bool flag_on(const char *value) { return ke_xml_same_text(value, "1"); }

}  // namespace

std::string tevqKesaState::configPath() const {
  if (!configFname_.empty()) return configFname_;
  return keDatHome_ + "/etc/" + kConfigName;
}

std::string tevqKesaState::winlistPath() const {
  if (!configFname_.empty()) {
    // The -c file without its last extension, then ".winlist.xml".
    std::filesystem::path p(configFname_);
    // Just the last extension goes: "/data/my.cfg.xml" becomes "/data/my.cfg" and then
    // "/data/my.cfg.winlist.xml".
    p.replace_extension();
    return p.string() + "." + kWinlistName;
  }
  // Each user name gets its own window list, e.g. "anna.winlist.xml"; without a loaded user or
  // name the file is "ke.winlist.xml".
  const char *user = glob_ && glob_->user && glob_->user->name ? glob_->user->name : "ke";
  return std::string(usersDir()) + "/" + user + "." + kWinlistName;
}

ke_xml_config *tevqKesaState::defaultConfig() const {
  auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  // The one value taken over from a configuration already in memory; the other settings start from
  // the table below.
  ke_xml_set_text(&c->tevlohn, config_ ? config_->tevlohn : nullptr);
  const struct {
    char **field;
    const char *value;
  } defaults[] = {
      {&c->fl_disp_notes_complete, "1"},  {&c->fl_disp_notes_current, "0"},
      {&c->fl_disp_notes_start, "1"},     {&c->fl_disp_abst_br, "1"},
      {&c->fl_disp_list_all_fkn, "0"},    {&c->disp_ma_sort, "pnr"},
      {&c->disp_la_sort, "text"},         {&c->fl_dta_send_http, "1"},
      {&c->fl_dta_send_http_url_default, "1"},
      {&c->fl_dta_def_dir_default, "1"},  {&c->fl_dta_dir_expimp_default, "1"},
      {&c->fl_dta_backup_notes, "1"},     {&c->fl_dta_live_update, "1"},
      {&c->fl_ke_update_url_default, "1"},
      {&c->fl_in_nav, "0"},               {&c->fl_in_nav_leave_aw, "1"},
      {&c->fl_in_no_ask_del, "0"},        {&c->fl_in_no_beep, "0"},
      {&c->fl_in_auto_dec, "0"},          {&c->fl_in_no_autoskip, "1"},
      {&c->fl_in_no_multi_plz, "0"},      {&c->fl_in_no_ask_kost, "0"},
      {&c->fl_backup_dir_default, "1"},
  };
  for (const auto &d : defaults) ke_xml_set_text(d.field, d.value);
  ke_xml_config_module_enable(c, -1, "https");
  return c;
}

namespace {

// Whether the file is missing; a folder closed to the user is no missing
// file but a failure (pushed).
bool config_missing(const std::string &path, bool *failed, tev_el_estack *estack) {
  std::error_code ec;
  // With an error code, exists() doesn't throw. A path that isn't there returns false with ec
  // clear; a path that can't be examined sets ec.
  const bool there = std::filesystem::exists(path, ec);
  *failed = static_cast<bool>(ec);
  if (ec)
    tev_err_push(estack, -1, "%s: %s; stat() (%d; %s)", TEV_LOC, path.c_str(), ec.value(),
                 ec.message().c_str());
  // Without the test of ec, a file that can't be examined would count as missing, and loadConfig()
  // would go on to write defaults in its place.
  return !there && !ec;
}

}  // namespace

int tevqKesaState::loadConfig(tev_el_estack *estack) {
  std::string path = configPath();
  bool failed = false;
  const bool missing = config_missing(path, &failed, estack);
  if (failed) return 1;
  if (missing) {
    // Built before the old tree is freed, because defaultConfig() reads tevlohn from config_.
    ke_xml_config *c = defaultConfig();
    ke_xml_config_free(config_);
    config_ = c;
    // wrConfig() asserts config_, so the defaults are put in place first. This write also gives
    // them their UUID.
    if (wrConfig(true, estack) != 0) {
      tev_err_push(estack, -1, "%s: wrConfig() fails", TEV_LOC);
      return 1;
    }
    log_.info("default configuration created");
  } else {
    auto *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
    if (commonParseXML2(path.c_str(), c, ke_xml_config_desc, KE_COMMON_READWRITE_PARSE_FKN_CONFIG,
                        kReadFlags, estack) != 0) {
      ke_xml_config_free(c);
      tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
      return 1;
    }
    ke_xml_config_free(config_);
    config_ = c;
    log_.fileLoaded(path.c_str());
    log_.info("UUID: %s", config_->uuid ? config_->uuid : "");
    // The module sets the run-mode flag here and never clears it; clearing happens in
    // writeConfigLocked().
    if (ke_xml_config_module_is_active(config_, 0, "dis_mac")) {
      flags_ |= KE_START_FL_RUN_MODE;
      if (glob_) glob_->flags |= KE_GLOBALS_FL_NO_MAC;
    }
    // "erweiterte Protokollierung": the timing profile of the run in the data
    // directory's etc (unless -X writes one already).
    if (ke_xml_config_module_is_active(config_, 0, "profile") && !ke_main_profile_running())
      profile_ = ke_main_profile_start(keDatHome_ + "/etc/profile.txt",
                                       tevQApplication::instance(), "tevqKesa::loadConfig()");
  }
  if (tevQApplication *app = tevQApplication::instance()) {
    // The setting is negative: "1" in fl_in_no_beep turns the beep off, so the flag is inverted.
    app->setBeep(!flag_on(config_->fl_in_no_beep));
    app->setConfigString(config_->uuid);
  }
  return 0;
}

int tevqKesaState::wrConfig(bool notify, tev_el_estack *estack) {
  TEV_ASSERT(config_);
  {
    // The portal thread copies from the configuration under the read lock.
    QWriteLocker snapshotGuard(&keSnapshotLock());
    // The guard's block ends before the signal is sent, so a directly connected slot can take the
    // snapshot lock itself without waiting for this thread. A failed write sends no signal.
    if (writeConfigLocked(estack) != 0) return 1;
  }
  if (notify) emit configChanged();
  return 0;
}

int tevqKesaState::writeConfigLocked(tev_el_estack *estack) {
  // Release, last user and UUID are put into the tree before it is written, and they stay in
  // memory even if the write fails.
  ke_xml_set_text(&config_->ke_version, KE_COMMON_RELEASE);
  if (glob_ && glob_->user && glob_->user->name)
    ke_xml_set_text(&config_->last_user, glob_->user->name);
  // A null and an empty UUID both count as not set; an existing one is kept.
  if (!config_->uuid || !*config_->uuid) {
    // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", lower case; never changed later.
    QByteArray uuid = QUuid::createUuid().toString(QUuid::WithBraces).toLower().toLatin1();
    ke_xml_set_text(&config_->uuid, uuid.constData());
    log_.info("set new UUID %s", config_->uuid);
  }
  std::string path = configPath();
  // Just the text "1" in fl_dis_xml_sec drops the temporary-file flag; with "0" the flag is
  // passed.
  unsigned flags = flag_on(config_->fl_dis_xml_sec) ? 0u : unsigned(TEV_XML2_WR_FL_TMPFILE);
  if (commonWriteXML(path.c_str(), config_, ke_xml_config_desc,
                     KE_COMMON_READWRITE_PARSE_FKN_CONFIG, flags, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  log_.fileSaved(path.c_str());
  // Only in RUN_MODE_NONE do both flags follow the module, so switching it on or off takes effect
  // with the next write. In other run modes a write leaves them as they are.
  if (runMode_ == RUN_MODE_NONE) {
    if (ke_xml_config_module_is_active(config_, 0, "dis_mac")) {
      flags_ |= KE_START_FL_RUN_MODE;
      if (glob_) glob_->flags |= KE_GLOBALS_FL_NO_MAC;
    } else {
      flags_ &= ~KE_START_FL_RUN_MODE;
      if (glob_) glob_->flags &= ~unsigned(KE_GLOBALS_FL_NO_MAC);
    }
  }
  return 0;
}

// Same write, with the errors collected on the stack from wd_err_anchor().
int tevqKesaState::wrConfig(bool notify) { return wrConfig(notify, wd_err_anchor()); }

int tevqKesaState::loadWinlist(tev_el_estack *estack) {
  std::string path = winlistPath();
  bool failed = false;
  const bool missing = config_missing(path, &failed, estack);
  if (failed) return 1;
  auto *w = static_cast<ke_xml_winlist *>(ke_xml_winlist_new(nullptr, nullptr));
  if (missing) {
    // The empty tree takes over at once, and no file is made until wrWinlist() is called.
    ke_xml_winlist_free(winlist_);
    winlist_ = w;
    log_.info("empty winlist created");
    return 0;
  }
  if (commonParseXML2(path.c_str(), w, ke_xml_winlist_desc, KE_COMMON_READWRITE_PARSE_FKN_CONFIG,
                      kReadFlags, estack) != 0) {
    ke_xml_winlist_free(w);
    tev_err_push(estack, -1, "%s: commonParseXML() fails", TEV_LOC);
    return 1;
  }
  ke_xml_winlist_free(winlist_);
  winlist_ = w;
  log_.fileLoaded(path.c_str());
  return 0;
}

int tevqKesaState::wrWinlist(tev_el_estack *estack) {
  // Nothing is pushed here: without a window list the caller gets 1 and no reason on the stack.
  if (!winlist_) return 1;
  std::string path = winlistPath();
  // The window list can be written before a configuration is loaded; the temporary-file flag is
  // then set.
  unsigned flags = config_ && flag_on(config_->fl_dis_xml_sec) ? 0u
                                                               : unsigned(TEV_XML2_WR_FL_TMPFILE);
  if (commonWriteXML(path.c_str(), winlist_, ke_xml_winlist_desc,
                     KE_COMMON_READWRITE_PARSE_FKN_CONFIG, flags, estack) != 0) {
    tev_err_push(estack, -1, "%s: commonWriteXML() fails", TEV_LOC);
    return 1;
  }
  log_.fileSaved(path.c_str());
  return 0;
}

// Updates the window's entry, or appends one if the name is new, so repeated calls don't pile up
// entries. Without a window list or a name nothing is stored.
void tevqKesaState::saveWinPos(const char *name, QPoint pos, QSize size) {
  if (!winlist_ || !name) return;
  ke_xml_config_win *win = nullptr;
  for (xml2_list *l = winlist_->win_list; l; l = l->next) {
    auto *w = static_cast<ke_xml_config_win *>(l->v);
    TEV_ASSERT(w);
    if (ke_xml_same_text(w->name, name)) {
      win = w;
      break;
    }
  }
  if (!win) {
    win = static_cast<ke_xml_config_win *>(ke_xml_config_win_new(nullptr, nullptr));
    ke_xml_set_text(&win->name, name);
    tev_xml2_el_list_append(&winlist_->win_list, win);
  }
  // Numbers are kept as decimal text, sign included: x = -8 is stored as "-8", which atoi() in
  // getWinPos() turns back into -8.
  ke_xml_set_text(&win->x, std::to_string(pos.x()).c_str());
  ke_xml_set_text(&win->y, std::to_string(pos.y()).c_str());
  ke_xml_set_text(&win->width, std::to_string(size.width()).c_str());
  ke_xml_set_text(&win->height, std::to_string(size.height()).c_str());
}

// Returns true once the name is found. Otherwise *rect is left untouched, so the caller's preset
// stays valid. A null rect just asks whether there is an entry.
bool tevqKesaState::getWinPos(const char *name, QRect *rect) const {
  if (!winlist_ || !name) return false;
  for (xml2_list *l = winlist_->win_list; l; l = l->next) {
    auto *w = static_cast<ke_xml_config_win *>(l->v);
    TEV_ASSERT(w);
    if (tev_str_coll(w->name, name) != 0) continue;
    // A value missing in the file counts as 0: x "10" without y gives the corner (10, 0).
    auto num = [](const char *t) { return t ? atoi(t) : 0; };
    if (rect) *rect = QRect(num(w->x), num(w->y), num(w->width), num(w->height));
    return true;
  }
  return false;
}
