// Feature-module activation rules and suppressed information messages of the
// configuration.

#include "ke_xml_config_module.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "ke_tempdir.h"
#include "tev_file_share.h"

namespace {

struct Config {
  // The tree is owned here: the destructor frees it with the modules added to it, so pointers from
  // add() last only as long as the Config.
  ke_xml_config *c = static_cast<ke_xml_config *>(ke_xml_config_new(nullptr, nullptr));
  ~Config() { ke_xml_config_free(c); }
  ke_xml_config_module *add(const char *module, const char *val,
                            std::vector<const char *> fkns = {}) {
    auto *m = static_cast<ke_xml_config_module *>(ke_xml_config_module_new(nullptr, nullptr));
    m->module = tev_strdup(module);
    m->val = val ? tev_strdup(val) : nullptr;
    // A null number is still appended, as an entry without text; "broken" below depends on that.
    for (const char *f : fkns) tev_xml2_el_list_append(&m->fkn_list, f ? tev_strdup(f) : nullptr);
    tev_xml2_el_list_append(&c->module_list, m);
    return m;
  }
};

// Each entry must hold a text, because a std::string cannot be made from null.
std::vector<std::string> texts(const xml2_list *l) {
  std::vector<std::string> r;
  for (; l; l = l->next) r.push_back(static_cast<const char *>(l->v));
  return r;
}

// A company number of 0 asks whether the module is on for at least one company, and -1 whether it
// is on for all. So "some", listed for 000123 only, gives 1 for 123 and 0, but 0 for 124 and -1.
TEST(ConfigModule, ActivationRules) {
  Config cfg;
  cfg.add("all", "enb");
  cfg.add("some", "fkn", {"000123"});
  // The company is listed, yet VAL is "off": the list counts only when VAL is "fkn".
  cfg.add("odd", "off", {"000123"});
  cfg.add("twice", "fkn", {"000001"});
  // A second entry of the same name. Company 2 is found only here, so the search must not stop at
  // the first "twice" entry that does not match.
  cfg.add("twice", "fkn", {"000002"});
  // Neither entry is a usable number. Company 5 matches nothing, but the question for 0 is still
  // answered with 1, because the list is not empty.
  cfg.add("broken", "fkn", {nullptr, ""});
  struct Case {
    const char *module;
    int fkn;
    int want;
  } cases[] = {
      {"all", 123, 1},   {"all", 0, 1},   {"all", -1, 1},   {"some", 123, 1},
      {"some", 124, 0},  {"some", 0, 1},  // on for at least one company
      {"some", -1, 0},   {"odd", 123, 0}, {"odd", 0, 0},    {"twice", 2, 1},
      {"twice", 1, 1},   {"twice", 3, 0},  // second entry consulted
      {"missing", 0, 0}, {"ALL", 1, 0},   {"broken", 0, 1}, {"broken", 5, 0},
  };
  for (const Case &t : cases) {
    SCOPED_TRACE(std::string(t.module) + " " + std::to_string(t.fkn));
    EXPECT_EQ(ke_xml_config_module_is_active(cfg.c, t.fkn, t.module), t.want);
  }
}

// The company lock of a shared data directory is on unless the
// administrator switched it off; elsewhere, and for other modules, a module
// never switched is off.
TEST(ConfigModule, CompanyLockIsOnInASharedDataDirectoryUnlessSwitchedOff) {
  KeTempDir dir;
  const std::string shared = dir.file("shared"), own = dir.file("own");
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  // The mode is set by chmod because mkdir's mode is cut by the umask. 02770 is the set-group-ID
  // bit plus full rights for owner and group; this mode is what sets the folder apart from "own",
  // which stays at 0700.
  ASSERT_EQ(chmod(shared.c_str(), 02770), 0);
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  struct Case {
    const char *dir;     // the data directory, null: none set
    const char *module;
    const char *val;     // the stored entry's VAL, null: no entry
    int want;
  } cases[] = {
      {"shared", "fkn_lock", nullptr, 1}, {"shared", "fkn_lock", "dis", 0},
      {"shared", "fkn_lock", "enb", 1},   {"shared", "develop", nullptr, 0},
      {"own", "fkn_lock", nullptr, 0},    {"own", "fkn_lock", "enb", 1},
      {nullptr, "fkn_lock", nullptr, 0},
  };
  for (const Case &t : cases) {
    SCOPED_TRACE(std::string(t.dir ? t.dir : "-") + " " + t.module + " " + (t.val ? t.val : "-"));
    // The data directory is process-wide state. Without the reset the case with a null directory
    // would still see the one set by the case before it.
    tev_file_share_reset();
    if (t.dir) ASSERT_EQ(tev_file_share_set_dir(dir.file(t.dir).c_str(), nullptr), 0);
    Config cfg;
    if (t.val) cfg.add(t.module, t.val);
    EXPECT_EQ(ke_xml_config_module_is_active(cfg.c, 100, t.module), t.want);
    EXPECT_EQ(ke_xml_config_module_is_active(cfg.c, 0, t.module), t.want);
    // The default for a shared directory is worked out on asking and not stored: find() still
    // returns null when no entry was added, though is_active() gives 1.
    EXPECT_EQ(ke_xml_config_module_find(cfg.c, t.module) != nullptr, t.val != nullptr);
  }
  tev_file_share_reset();
}

TEST(ConfigModule, EnableForCompaniesThenAll) {
  Config cfg;
  EXPECT_EQ(ke_xml_config_module_enable(cfg.c, 123, "kuerzung_nach_kalendertagen"), 0);
  // Enabling the same company again is accepted and adds its number a second time, which the list
  // checked below shows as 000123, 000123, 000007. Numbers are stored with six digits.
  EXPECT_EQ(ke_xml_config_module_enable(cfg.c, 123, "kuerzung_nach_kalendertagen"), 0);
  EXPECT_EQ(ke_xml_config_module_enable(cfg.c, 7, "kuerzung_nach_kalendertagen"), 0);
  ASSERT_EQ(tev_xml2_el_list_count(cfg.c->module_list), 1);
  auto *m = static_cast<ke_xml_config_module *>(cfg.c->module_list->v);
  EXPECT_STREQ(m->val, "fkn");
  EXPECT_EQ(texts(m->fkn_list), (std::vector<std::string>{"000123", "000123", "000007"}));
  EXPECT_EQ(ke_xml_config_module_is_active(cfg.c, 123, "kuerzung_nach_kalendertagen"), 1);
  EXPECT_EQ(ke_xml_config_module_is_active(cfg.c, 8, "kuerzung_nach_kalendertagen"), 0);

  // -1 switches the module on for all companies. The existing entry is changed in place, so m
  // stays valid: VAL goes from "fkn" to "enb" and the company list is dropped.
  EXPECT_EQ(ke_xml_config_module_enable(cfg.c, -1, "kuerzung_nach_kalendertagen"), 0);
  EXPECT_STREQ(m->val, "enb");
  EXPECT_EQ(m->fkn_list, nullptr);
  EXPECT_EQ(ke_xml_config_module_is_active(cfg.c, 8, "kuerzung_nach_kalendertagen"), 1);

  // A second module is appended at the end.
  ke_xml_config_module_enable(cfg.c, 1, "imp_w_mac");
  // Enabling the first module four times made one entry; only the new name adds another.
  ASSERT_EQ(tev_xml2_el_list_count(cfg.c->module_list), 2);
  EXPECT_STREQ(static_cast<ke_xml_config_module *>(cfg.c->module_list->next->v)->module,
               "imp_w_mac");
}

TEST(ConfigModule, CinfoFind) {
  xml2_list *head = nullptr;
  // IDs are compared as numbers, so "0120" and "120" both match 120 and the earlier one is
  // returned.
  for (const char *id : std::vector<const char *>{"5", "0120", "120", nullptr}) {
    auto *p = static_cast<ke_xml_config_cinfo *>(ke_xml_config_cinfo_new(nullptr, nullptr));
    p->id = id ? tev_strdup(id) : nullptr;
    tev_xml2_el_list_append(&head, p);
  }
  ke_xml_config_cinfo *p = ke_xml_config_cinfo_find(head, 120);
  ASSERT_TRUE(p);
  EXPECT_STREQ(p->id, "0120");
  EXPECT_EQ(ke_xml_config_cinfo_find(head, 0), nullptr);  // an entry without ID is no 0
  EXPECT_EQ(ke_xml_config_cinfo_find(nullptr, 5), nullptr);
  tev_xml2_el_list_free(head, ke_xml_config_cinfo_free);
}

}  // namespace
