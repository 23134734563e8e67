/*
 * Checks, on plain input structs, which commands are offered and enabled, how the menus are laid
 * out and what the window caption reads. Each command case begins with the fully permitted input
 * from open_period and changes a few fields, so a result can be traced to those fields and the run
 * mode. The flags come from ke_cmd_state_compute and are indexed by command number, while the
 * order of entries comes from the flat list of ke_cmd_layout. Captions have their own input struct
 * and are compared as whole strings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ke_cmd_state.h"

namespace {

// A company with a loaded open period, every right, no window open.
ke_cmd_input open_period(int runMode) {
  ke_cmd_input in;
  in.runMode = runMode;
  in.fkn = 100;
  in.month = 1;
  in.info = true;
  // The loop variable must be a reference; a plain bool would set copies and leave the rights as
  // they were.
  for (bool &r : in.rights) r = true;
  in.root = true;
  in.configLoaded = true;
  in.userCount = 2;
  // False keeps the SEPA wizard enabled in the base input; the row for a company with IBAN sets it
  // to true and expects the wizard disabled.
  in.sepa = false;
  in.readyForNewZr = in.zrDeletable = in.zrRestoreable = true;
  in.onlineHelp = true;
  // The lock rows depend on this number: a lockOwner of 4711 counts as this process and 999 as
  // another one. Changing it here means changing the row with the own lock as well.
  in.ownPid = 4711;
  return in;
}

// Flattens the end of one menu into numbers, so that a single vector comparison covers entries,
// order and separators. A separator becomes -2; any other item gives its cmd, which may be -1, as
// the last element of the list with modDevelop shows.
std::vector<int> extras_tail(const ke_cmd_input &in) {
  // The commands of "&Extras" after "Schreibsperre aufheben".
  std::vector<int> out;
  bool inExtras = false, after = false;
  for (const ke_cmd_item &it : ke_cmd_layout(in)) {
    // The list is flat: a Menu item starts a menu, and the items behind it belong to it until the
    // next Menu item. Testing the title at each Menu item therefore also ends the collection when
    // the menu after "&Extras" begins.
    if (it.kind == ke_cmd_item::Menu) inExtras = !strcmp(it.text, "&Extras");
    if (!inExtras) continue;
    if (after) out.push_back(it.kind == ke_cmd_item::Separator ? -2 : it.cmd);
    // Set only after the push above, so the unlock entry itself stays out of the result.
    if (it.cmd == KE_CMD_FKN_UNLOCK) after = true;
  }
  return out;
}

// One case of the table below. A command named in none of the three lists is not checked for that
// row, so a new command has to be entered in the rows that matter to it.
struct Row {
  const char *what;
  // Gets the fresh input by reference and edits it in place; an empty body tests the run mode
  // alone.
  std::function<void(ke_cmd_input &)> change;
  // Commands that must be enabled / disabled / absent after the change.
  std::vector<int> on, off, absent;
};

TEST(CommandState, TableOfRunModesRightsModulesAndLock) {
  // The int is the run mode passed to open_period; the row's change is applied on top of it.
  const std::vector<std::pair<int, Row>> rows = {
      {0, {"interactive, open period",
           [](ke_cmd_input &) {},
           {KE_CMD_NEW_FIRMA, KE_CMD_NEW_PNR, KE_CMD_NEW_ABRECHNUNG, KE_CMD_CLOSE_ABRECHNUNG,
            KE_CMD_K_CHECK, KE_CMD_SHOW_DIFF_PROT, KE_CMD_ABST, KE_CMD_LV, KE_CMD_LOGOUT,
            KE_CMD_SEPA_WIZARD, KE_CMD_FKN_RENAME, KE_CMD_ZR_RENAME, KE_CMD_BACKUP,
            KE_CMD_WIN_LV, KE_CMD_TB_CHECK, KE_CMD_FKN_UNLOCK},
           {},
           {KE_CMD_PAUSE, KE_CMD_PRF, KE_CMD_DLS_IMPORT, KE_CMD_DATA_IMP, KE_CMD_DATA_EXP,
            KE_CMD_DEVELOP}}},
      {1, {"mode E",
           [](ke_cmd_input &) {},
           {KE_CMD_PAUSE, KE_CMD_NEW_PNR, KE_CMD_K_CHECK, KE_CMD_SHOW_DIFF_PROT,
            KE_CMD_SEPA_WIZARD, KE_CMD_COMPLETE},
           {KE_CMD_NEW_FIRMA, KE_CMD_SELECT_FIRMA, KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_LV,
            KE_CMD_WIN_LV, KE_CMD_IMPORT},
           {KE_CMD_LOGOUT, KE_CMD_PRF, KE_CMD_FKN_RENAME, KE_CMD_BACKUP, KE_CMD_KE_UPDATE}}},
      {2, {"mode P: check entry, no change protocol",
           [](ke_cmd_input &) {},
           {KE_CMD_PAUSE, KE_CMD_PRF, KE_CMD_K_CHECK},
           {KE_CMD_SHOW_DIFF_PROT, KE_CMD_NEW_ABRECHNUNG},
           {KE_CMD_LOGOUT, KE_CMD_TEAM_VIEWER}}},
      {3, {"mode A", [](ke_cmd_input &) {}, {KE_CMD_ABST, KE_CMD_SHOW_DIFF_PROT}, {KE_CMD_LV},
           {KE_CMD_PAUSE, KE_CMD_LOGOUT, KE_CMD_PRF}}},
      {4, {"mode R", [](ke_cmd_input &) {}, {KE_CMD_COMPLETE}, {KE_CMD_CLOSE_ABRECHNUNG},
           {KE_CMD_PAUSE, KE_CMD_LOGOUT}}},
      {0, {"no company",
           [](ke_cmd_input &in) {
             // The number alone does not describe a missing company: the flags that open_period
             // derived from a loaded period are reset with it. The month stays 1.
             in.fkn = 0;
             in.info = false;
             in.sepa = true;
             in.readyForNewZr = in.zrDeletable = in.zrRestoreable = false;
           },
           {KE_CMD_NEW_FIRMA, KE_CMD_SELECT_FIRMA, KE_CMD_IMPORT, KE_CMD_COMPLETE,
            KE_CMD_START_WIZARD, KE_CMD_TEAM_VIEWER, KE_CMD_KE_UPDATE},
           {KE_CMD_NEW_PNR, KE_CMD_EDIT_FIRMA, KE_CMD_EDIT_PERSONAL, KE_CMD_K_CHECK,
            KE_CMD_NEW_ABRECHNUNG, KE_CMD_DELETE_ABRECHNUNG, KE_CMD_RESTORE_ABRECHNUNG,
            KE_CMD_SEPA_WIZARD, KE_CMD_WIN_NAV, KE_CMD_TB_NEW_PNR, KE_CMD_TB_EDIT_PERSONAL,
            KE_CMD_FKN_RENAME},
           {}}},
      {0, {"navigation window with an empty field counts as open window",
           [](ke_cmd_input &in) { in.navWindow = in.navAwEmpty = true; },
           {KE_CMD_NEW_PNR, KE_CMD_EDIT_FIRMA, KE_CMD_SEPA_WIZARD},
           {KE_CMD_NEW_FIRMA, KE_CMD_SELECT_FIRMA, KE_CMD_COMPLETE, KE_CMD_IMPORT,
            KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_LOGOUT},
           {}}},
      {0, {"navigation window with a selection does not",
           [](ke_cmd_input &in) { in.navWindow = true; },
           {KE_CMD_NEW_FIRMA, KE_CMD_COMPLETE},
           {},
           {}}},
      {0, {"employee window open",
           [](ke_cmd_input &in) { in.persWindow = true; },
           {KE_CMD_K_CHECK, KE_CMD_EDIT_PERSONAL},
           {KE_CMD_COMPLETE, KE_CMD_SEPA_WIZARD, KE_CMD_TEAM_VIEWER},
           {}}},
      {0, {"imported period",
           [](ke_cmd_input &in) { in.exported = true; },
           {KE_CMD_SHOW_DIFF_PROT, KE_CMD_TB_CHECK},
           {KE_CMD_K_CHECK, KE_CMD_ABST, KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_NEW_PNR,
            KE_CMD_TB_NEW_PNR, KE_CMD_SEPA_WIZARD},
           {}}},
      {0, {"completed provisional run",
           [](ke_cmd_input &in) { in.complete = true; },
           {KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_K_CHECK},
           {KE_CMD_NEW_PNR, KE_CMD_TB_NEW_PNR},
           {}}},
      {0, {"final run",
           [](ke_cmd_input &in) { in.complete = in.isFinal = true; },
           {},
           {KE_CMD_CLOSE_ABRECHNUNG},
           {}}},
      {0, {"no period info",
           [](ke_cmd_input &in) { in.info = false; },
           {KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_NEW_PNR, KE_CMD_TB_CHECK},
           {KE_CMD_K_CHECK, KE_CMD_SHOW_DIFF_PROT, KE_CMD_ABST},
           {}}},
      {0, {"no rights",
           [](ke_cmd_input &in) {
             for (bool &r : in.rights) r = false;
             // root is a field of its own beside the rights array, so the loop above does not
             // reach it.
             in.root = false;
           },
           {KE_CMD_NEW_FIRMA, KE_CMD_NEW_PNR, KE_CMD_EDIT_PERSONAL, KE_CMD_LV,
            KE_CMD_START_WIZARD},
           {KE_CMD_NEW_ABRECHNUNG, KE_CMD_DELETE_FIRMA, KE_CMD_DELETE_ABRECHNUNG,
            KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_RESTORE_ABRECHNUNG, KE_CMD_K_CHECK,
            KE_CMD_SHOW_DIFF_PROT, KE_CMD_ABST, KE_CMD_WIN_LV, KE_CMD_TB_CHECK,
            KE_CMD_FKN_RENAME, KE_CMD_MV_DATA, KE_CMD_BACKUP, KE_CMD_RESTORE, KE_CMD_SEND_AGAIN},
           {}}},
      {0, {"only the check right",
           [](ke_cmd_input &in) {
             // root stays true here, unlike in the row before. Closing and "Abstimmen" are still
             // expected to be disabled, so root does not stand in for a missing right with these
             // commands.
             for (bool &r : in.rights) r = false;
             in.rights[3] = true;
           },
           {KE_CMD_K_CHECK, KE_CMD_TB_CHECK},
           {KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_ABST},
           {}}},
      {0, {"one user only",
           [](ke_cmd_input &in) { in.userCount = 1; }, {}, {KE_CMD_LOGOUT}, {}}},
      {0, {"modules on",
           [](ke_cmd_input &in) {
             in.modDlsImp = in.modImp = in.modExp = in.modDevelop = true;
           },
           {KE_CMD_DLS_IMPORT, KE_CMD_DATA_IMP, KE_CMD_DATA_IMP_IMP, KE_CMD_DATA_EXP,
            KE_CMD_DEVELOP_WIKI},
           {KE_CMD_DATA_IMP_STAMM_DEL},
           {}}},
      {0, {"customer import module, read-only period",
           [](ke_cmd_input &in) {
             // modImp stays off, so the data import entries, absent in the base case, appear
             // through this module. The two commands checked here come out the opposite way from
             // the row with all modules on.
             in.modKundeQuellmark = true;
             in.readOnly = true;
           },
           {KE_CMD_DATA_IMP_STAMM_DEL},
           {KE_CMD_DATA_IMP},
           {}}},
      // The other program writes the company: nothing here may write it.
      {0, {"lock module, locked by another process",
           [](ke_cmd_input &in) {
             in.modFknLock = true;
             // Differs from ownPid, 4711: unlocking is offered, and commands that write the
             // company are disabled although all rights are set.
             in.lockOwner = 999;
           },
           {KE_CMD_FKN_UNLOCK, KE_CMD_SELECT_FIRMA, KE_CMD_CHANGE_ABRECHNUNG, KE_CMD_K_CHECK},
           {KE_CMD_NEW_ABRECHNUNG, KE_CMD_DELETE_FIRMA, KE_CMD_DELETE_ABRECHNUNG,
            KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_RESTORE_ABRECHNUNG, KE_CMD_FKN_RENAME,
            KE_CMD_ZR_RENAME},
           {}}},
      {0, {"lock module, lock held by this process",
           [](ke_cmd_input &in) {
             in.modFknLock = true;
             // Equals ownPid, so the same writing commands stay enabled and there is nothing to
             // unlock.
             in.lockOwner = 4711;
           },
           {KE_CMD_NEW_ABRECHNUNG, KE_CMD_DELETE_FIRMA, KE_CMD_DELETE_ABRECHNUNG,
            KE_CMD_CLOSE_ABRECHNUNG, KE_CMD_RESTORE_ABRECHNUNG, KE_CMD_FKN_RENAME,
            KE_CMD_ZR_RENAME},
           {KE_CMD_FKN_UNLOCK},
           {}}},
      {0, {"lock module, no lock file",
           [](ke_cmd_input &in) { in.modFknLock = true; }, {}, {KE_CMD_FKN_UNLOCK}, {}}},
      {0, {"company that already uses IBAN",
           [](ke_cmd_input &in) { in.sepa = true; }, {}, {KE_CMD_SEPA_WIZARD}, {}}},
      {0, {"month 0", [](ke_cmd_input &in) { in.month = 0; }, {KE_CMD_FKN_RENAME},
           {KE_CMD_ZR_RENAME}, {}}},
      {0, {"no help folder", [](ke_cmd_input &in) { in.onlineHelp = false; }, {KE_CMD_ABOUT},
           {KE_CMD_ONLINE_HELP}, {}}},
  };
  for (const auto &[mode, row] : rows) {
    SCOPED_TRACE(row.what);
    // A new input for each row, so no change carries over into the next one.
    ke_cmd_input in = open_period(mode);
    row.change(in);
    ke_cmd_state st = ke_cmd_state_compute(in);
    for (int c : row.on) {
      // Presence and enablement are checked separately because a command can be shown but greyed
      // out. The command's name is added to the message, as the bare number would say little.
      EXPECT_TRUE(st.present[c]) << ke_cmd_describe(c)->name;
      EXPECT_TRUE(st.enabled[c]) << ke_cmd_describe(c)->name;
    }
    for (int c : row.off) {
      // Without this check a command that had vanished from the menus would pass as disabled.
      EXPECT_TRUE(st.present[c]) << ke_cmd_describe(c)->name;
      EXPECT_FALSE(st.enabled[c]) << ke_cmd_describe(c)->name;
    }
    for (int c : row.absent) {
      EXPECT_FALSE(st.present[c]) << ke_cmd_describe(c)->name;
      // An absent command must report disabled too, so enabled can be read without looking at
      // present first.
      EXPECT_FALSE(st.enabled[c]) << ke_cmd_describe(c)->name;
    }
  }
}

TEST(CommandState, ExtrasTailFollowsTheRunMode) {
  ke_cmd_input in = open_period(2);
  // In mode P just the SEPA wizard and the configuration follow the unlock entry, with one
  // separator between them.
  EXPECT_EQ(extras_tail(in), (std::vector<int>{KE_CMD_SEPA_WIZARD, -2, KE_CMD_CONFIG}));
  in.modDevelop = true;
  EXPECT_EQ(extras_tail(in), (std::vector<int>{KE_CMD_SEPA_WIZARD, -2, KE_CMD_CONFIG, -2,
                                               KE_CMD_DEVELOP, KE_CMD_DEVELOP_WIKI, -1}));
  in = open_period(0);
  // The input was replaced as a whole, which also drops modDevelop; hence no development entries
  // at the end.
  EXPECT_EQ(extras_tail(in),
            (std::vector<int>{-2, KE_CMD_FKN_RENAME, KE_CMD_ZR_RENAME, KE_CMD_MV_DATA,
                              KE_CMD_START_WIZARD, KE_CMD_SEND_AGAIN, KE_CMD_SEPA_WIZARD,
                              KE_CMD_TEAM_VIEWER, -2, KE_CMD_BACKUP, KE_CMD_RESTORE, -2,
                              KE_CMD_KE_UPDATE, KE_CMD_CONFIG}));
}

TEST(CommandState, MenusInOrderWithTheirTitles) {
  std::vector<std::string> titles;
  for (const ke_cmd_item &it : ke_cmd_layout(open_period(0)))
    if (it.kind == ke_cmd_item::Menu) titles.push_back(it.text);
  EXPECT_EQ(titles, (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Extras", "&Fenster", "&?"}));
  // Each description must sit at the index equal to its own command number. The name lookups in
  // the table test rely on this, and an entry inserted at the wrong place fails here.
  for (int c = 0; c < KE_CMD_COUNT; ++c) EXPECT_EQ(ke_cmd_describe(c)->cmd, c);
}

// Holds what varies between the captions; year and month are the same for all cases and are set in
// the loop.
struct CaptionCase {
  int runMode;
  int fkn;
  bool window;
  const char *name;
  bool exported;
  bool locked;
  const char *expected;
};

// Company 0 gives the bare title even if a name is set. Otherwise the number is padded to six
// digits (7 becomes 000007) and the month to two (3 becomes 03). Mode 0 without a window has no
// activity word, and a null name counts as empty; both leave two spaces in a row. The long name is
// cut after 30 characters, at "Komm", with each umlaut counting as one. The import mark comes
// before the lock mark.
TEST(CommandState, GoldenCaptions) {
  const CaptionCase cases[] = {
      {0, 0, false, "Muster", false, false, "t.e.v. KesaOnline"},
      {0, 100, false, "Muster GmbH", false, false,
       "t.e.v. KesaOnline -  000100 / Muster GmbH 03.2025"},
      {0, 100, true, "Muster GmbH", false, false,
       "t.e.v. KesaOnline - Bearbeiten 000100 / Muster GmbH 03.2025"},
      {1, 100, false, "Muster GmbH", false, false,
       "t.e.v. KesaOnline - Erfassen 000100 / Muster GmbH 03.2025"},
      {2, 100, false, "Muster GmbH", true, false,
       "t.e.v. KesaOnline - Prüfen 000100 / Muster GmbH 03.2025 (Importiert)"},
      {3, 7, false, nullptr, false, false, "t.e.v. KesaOnline - Abstimmen 000007 /  03.2025"},
      {4, 100, false, "Muster GmbH", false, false,
       "t.e.v. KesaOnline - Abrechnen 000100 / Muster GmbH 03.2025"},
      {0, 100, false, "Bäckerei Müller und Söhne Kommanditgesellschaft", true, true,
       "t.e.v. KesaOnline -  000100 / Bäckerei Müller und Söhne Komm 03.2025 (Importiert)"
       " *** schreiben gesperrt **"},
  };
  for (const CaptionCase &c : cases) {
    ke_caption_input in;
    in.runMode = c.runMode;
    in.fkn = c.fkn;
    in.year = 2025;
    in.month = 3;
    in.windowOpen = c.window;
    in.name = c.name;
    in.exported = c.exported;
    in.lockedByOther = c.locked;
    EXPECT_EQ(ke_caption(in), c.expected);
  }
}

// Mode 5 is one above the highest mode in the caption cases. EXPECT_EXIT runs the call in a child
// process, so ending with code 3 does not stop the other tests; GoogleTest runs suites whose names
// end in DeathTest first.
TEST(CommandStateDeathTest, RunModeOutsideTheRangeEndsTheProgram) {
  ke_caption_input in;
  in.fkn = 100;
  in.runMode = 5;
  EXPECT_EXIT(ke_caption(in), ::testing::ExitedWithCode(3), "");
}

}  // namespace
